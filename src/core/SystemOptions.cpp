// Settings: load, save and first-run defaults.
#include "core/SystemOptions.h"

#include "core/Files.h"
#include "core/LocaleLanguage.h"
#include "platform/SettingsStore.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <strings.h>

namespace {

// Both Load and WriteAll open the store under this key, so the two always address the same values.
constexpr const char* kKeyName = "SOFTWARE\\Tidewick";
constexpr const char* kDefaultLanguage = "eng.lang";
constexpr const char* kDefaultExchangeHost = "localhost";
constexpr int kDefaultExchangePort = 8080;

// A host name or address of at most 253 characters: letters, digits, dots, hyphens, and the
// colons and brackets of an IPv6 address; nothing that could end a header line or a URL part.
bool IsUsableHostName(const std::string& host)
{
    // The length is checked before the characters, so an empty name or one over 253 characters is
    // refused without scanning it.
    if (host.empty() || host.size() > 253)
        return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']')
            return false;
    return true;
}

// Reads one value into member when it is present and passes the check; otherwise the member takes
// its first-run value and the file is marked for rewriting.
class ValueReader {
public:
    explicit ValueReader(const plat::SettingsStore& store) : m_Store(store) {}

    // The stored 32-bit value is read as signed, so a stored 0xFFFFFFFF reads as -1; low and high
    // are both inclusive.
    void Int(const char* name, int& member, int firstRun, int low, int high)
    {
        auto value = m_Store.GetDword(name);
        const auto number = value ? static_cast<int32_t>(*value) : 0;
        if (value && number >= low && number <= high)
            member = number;
        else
            Heal(member, firstRun);
    }
    void Bool(const char* name, bool& member, bool firstRun)
    {
        // Any nonzero stored value counts as true; only a missing value takes the first-run value.
        if (auto value = m_Store.GetDword(name))
            member = *value != 0;
        else
            Heal(member, firstRun);
    }
    void Float(const char* name, float& member, float firstRun, float low, float high)
    {
        float number = 0.0f;
        auto bits = m_Store.GetDword(name);
        // The stored value is the float's bit pattern, as FloatBits writes it; NaN and infinity
        // are refused before the range check.
        if (bits)
            std::memcpy(&number, &*bits, sizeof number);
        if (bits && std::isfinite(number) && number >= low && number <= high)
            member = number;
        else
            Heal(member, firstRun);
    }
    bool NeedsRewrite() const { return m_bRewrite; }
    void MarkForRewrite() { m_bRewrite = true; }

private:
    // Each fallback only marks the rewrite, so Load writes the file once at its end instead of
    // once per bad value.
    template <typename T> void Heal(T& member, T firstRun)
    {
        member = firstRun;
        m_bRewrite = true;
    }
    const plat::SettingsStore& m_Store;
    bool m_bRewrite = false;
};

uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

bool IsUsableLanguageName(const std::string& name)
{
    // A file name of the game folder ("eng.lang"): its first three characters name the fonts, and
    // nothing in it may lead elsewhere.
    constexpr std::string_view kExtension = ".lang";
    // At least three characters must come before ".lang", so "x.lang" fails and "eng.lang" passes;
    // a name starting with a dot is refused.
    if (name.size() < 3 + kExtension.size() || name.size() > 255 || name[0] == '.')
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    // The extension is compared without regard to case, so "ENG.LANG" is accepted.
    return strcasecmp(name.c_str() + name.size() - kExtension.size(), ".lang") == 0;
}

SystemOptions::SystemOptions() : Singleton<SystemOptions>(this), m_strStorePath(plat::DefaultSettingsPath()) {}

void SystemOptions::Load()
{
    plat::SettingsStore store(m_strStorePath, kKeyName);
    // A store that cannot be loaded gets the whole first-run set, including the language the
    // locale chooses, written at once.
    if (!store.Load()) {
        WriteDefaults();
        return;
    }
    // A value that is missing, out of range or unsafe counts as missing: it takes its first-run
    // value and the file is written again whole, so a bad file heals instead of stopping every start.
    ValueReader read(store);
    read.Int("ScrWidth", m_nScrWidth, 1024, kMinScreenWidth, kMaxScreenSide);
    read.Int("ScrHeight", m_nScrHeight, 768, kMinScreenHeight, kMaxScreenSide);
    read.Int("BitDepth", m_nBitDepth, 32, 16, 32);
    // The range 16 to 32 lets values such as 20 through; this check keeps only 16, 24 and 32, so a
    // stored 20 becomes 32 and the file is rewritten.
    if (m_nBitDepth != 16 && m_nBitDepth != 24 && m_nBitDepth != 32) {
        m_nBitDepth = 32;
        read.MarkForRewrite();
    }
    // These keys must match the ones WriteAll uses, spelled exactly as they stand.
    read.Int("MusicVolumn", m_nMusicVolume, 70, 0, 100);
    read.Int("SoundVolumn", m_nSoundVolume, 100, 0, 100);
    read.Bool("MusicOn", m_bMusicOn, true);
    read.Bool("SoundOn", m_bSoundOn, true);
    // The member is its own fallback, so a missing FirstRun keeps what the member already holds
    // and only marks the rewrite.
    read.Bool("FirstRun", m_bFirstRun, m_bFirstRun);
    read.Bool("Autosaved", m_bAutosaved, true);
    read.Float("GameSpeed", m_fGameSpeed, 1.0f, 0.01f, 100.0f);
    read.Bool("SmoothImage", m_bSmoothImage, true);
    read.Bool("Verbose", m_bVerbose, true);
    // The full int range accepts every stored value; only a missing value takes 0 and marks the
    // rewrite.
    read.Int("TextureDetail", m_nTextureDetail, 0, INT32_MIN, INT32_MAX);
    read.Int("WorldDetail", m_nWorldDetail, 0, INT32_MIN, INT32_MAX);
    read.Int("ShadowDetail", m_nShadowDetail, 0, INT32_MIN, INT32_MAX);
    read.Int("MeshDetail", m_nMeshDetail, 0, INT32_MIN, INT32_MAX);
    auto language = store.GetString("Language");
    if (language && IsUsableLanguageName(*language)) {
        // The buffer is cleared first so it stays terminated; IsUsableLanguageName caps the name
        // at 255 characters, well inside the 513-byte buffer.
        std::memset(m_szLanguage, 0, sizeof m_szLanguage);
        std::memcpy(m_szLanguage, language->data(), language->size());
    } else {
        // Not saved here: the rewrite at the end of Load writes it together with the other values.
        UseLanguage(kDefaultLanguage, false);
        read.MarkForRewrite();
    }
    read.Bool("Video", m_bVideo, true);
    read.Bool("EditorHelp", m_bEditorHelp, true);
    auto host = store.GetString("ExchangeHost");
    if (host && IsUsableHostName(*host)) {
        m_strExchangeHost = *host;
    } else {
        m_strExchangeHost = kDefaultExchangeHost;
        read.MarkForRewrite();
    }
    // A port outside 1 to 65535, including 0, takes the default 8080.
    read.Int("ExchangePort", m_nExchangePort, kDefaultExchangePort, 1, 65535);
    read.Bool("FullScreen", m_bFullScreen, true);
    // Files written before the screen could be matched keep the size they name.
    const auto match = store.GetDword("MatchScreen");
    // This value is not healed: a missing value reads as false and does not mark the file for
    // rewriting.
    m_bMatchScreen = match && *match != 0;
    // The launcher checks the site base before it opens anything built on it.
    if (auto site = store.GetString("SiteBase")) {
        m_strSiteBase = *site;
    } else {
        m_strSiteBase = kDefaultSiteBase;
        read.MarkForRewrite();
    }
    if (auto address = store.GetString("SupportAddress")) {
        m_strSupportAddress = *address;
    } else {
        m_strSupportAddress = kDefaultSupportAddress;
        read.MarkForRewrite();
    }
    // One write covers every value that fell back; a file whose values were all present and valid
    // is left untouched.
    if (read.NeedsRewrite())
        WriteAll();
}

void SystemOptions::UseLanguage(const char* name, bool save)
{
    std::memset(m_szLanguage, 0, sizeof m_szLanguage);
    // At most 255 characters are copied into the cleared buffer, so the name stays terminated even
    // when it is longer.
    std::strncpy(m_szLanguage, name, 255);
    if (save)
        WriteAll();
}

bool SystemOptions::Save() { return WriteAll(); }

void SystemOptions::WriteDefaults()
{
    SetFirstRunValues();
    WriteAll();
}

void SystemOptions::SetFirstRunValues()
{
    m_nScrWidth = 1024;
    m_nScrHeight = 768;
    m_nBitDepth = 32;
    m_nMusicVolume = 70;
    m_nSoundVolume = 100;
    m_bMusicOn = true;
    m_bSoundOn = true;
    // The system's locale picks the language when the game folder has its string table.
    const std::string language =
        FirstStartLanguage([](const char* name) { return std::getenv(name); },
                           [](const std::string& file) { return IsUsableLanguageName(file) && FileExists(file.c_str()); });
    UseLanguage(language.c_str(), false);
    m_fGameSpeed = 1.0f;
    m_bAutosaved = true;
    m_fStep = 0.1f;
    m_nTextureDetail = m_nWorldDetail = m_nShadowDetail = m_nMeshDetail = 0;
    m_bVideo = true;
    m_bSmoothImage = true;
    m_bVerbose = true;
    m_bEditorHelp = true;
    m_strExchangeHost = kDefaultExchangeHost;
    m_nExchangePort = kDefaultExchangePort;
    m_bFullScreen = true;
    // A first run matches the display's size; a file without this value keeps its stored ScrWidth
    // x ScrHeight, as Load reads it.
    m_bMatchScreen = true;
    m_strSiteBase = kDefaultSiteBase;
    m_strSupportAddress = kDefaultSupportAddress;
}

bool SystemOptions::WriteAll()
{
    // The store is filled from the members without loading the file, so what is written does not
    // depend on what the file held before.
    plat::SettingsStore store(m_strStorePath, kKeyName);
    store.SetDword("ScrWidth", static_cast<uint32_t>(m_nScrWidth));
    store.SetDword("ScrHeight", static_cast<uint32_t>(m_nScrHeight));
    store.SetDword("BitDepth", static_cast<uint32_t>(m_nBitDepth));
    store.SetDword("MusicVolumn", static_cast<uint32_t>(m_nMusicVolume));
    store.SetDword("SoundVolumn", static_cast<uint32_t>(m_nSoundVolume));
    store.SetDword("MusicOn", m_bMusicOn ? 1 : 0);
    store.SetDword("SoundOn", m_bSoundOn ? 1 : 0);
    store.SetDword("FirstRun", m_bFirstRun ? 1 : 0);
    store.SetDword("Autosaved", m_bAutosaved ? 1 : 0);
    // The float is stored as its 32-bit pattern; Load's Float copies the same bits back.
    store.SetDword("GameSpeed", FloatBits(m_fGameSpeed));
    store.SetDword("SmoothImage", m_bSmoothImage ? 1 : 0);
    store.SetDword("Verbose", m_bVerbose ? 1 : 0);
    store.SetDword("TextureDetail", static_cast<uint32_t>(m_nTextureDetail));
    store.SetDword("WorldDetail", static_cast<uint32_t>(m_nWorldDetail));
    store.SetDword("ShadowDetail", static_cast<uint32_t>(m_nShadowDetail));
    store.SetDword("MeshDetail", static_cast<uint32_t>(m_nMeshDetail));
    // strnlen stops at the buffer's end, so the length never exceeds 513 characters even without a
    // terminator.
    store.SetString("Language", std::string(m_szLanguage, strnlen(m_szLanguage, sizeof m_szLanguage)));
    store.SetDword("Video", m_bVideo ? 1 : 0);
    store.SetDword("EditorHelp", m_bEditorHelp ? 1 : 0);
    store.SetString("ExchangeHost", m_strExchangeHost);
    store.SetDword("ExchangePort", static_cast<uint32_t>(m_nExchangePort));
    store.SetDword("FullScreen", m_bFullScreen ? 1 : 0);
    store.SetDword("MatchScreen", m_bMatchScreen ? 1 : 0);
    store.SetString("SiteBase", m_strSiteBase);
    store.SetString("SupportAddress", m_strSupportAddress);
    // Save returns this same result, so callers learn whether the file could be written.
    return store.Save();
}
