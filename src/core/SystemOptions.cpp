// Settings: load, save and first-run defaults.
#include "core/SystemOptions.h"

#include "platform/SettingsStore.h"

#include <cstring>

namespace {

constexpr const char* kKeyName = "SOFTWARE\\Tidewick";

void ReadInt(const plat::SettingsStore& store, const char* name, int& member)
{
    if (auto value = store.GetDword(name))
        member = static_cast<int>(*value);
}

void ReadBool(const plat::SettingsStore& store, const char* name, bool& member)
{
    if (auto value = store.GetDword(name))
        member = *value != 0;
}

uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

SystemOptions::SystemOptions() : Singleton<SystemOptions>(this), m_strStorePath(plat::DefaultSettingsPath()) {}

void SystemOptions::Load()
{
    plat::SettingsStore store(m_strStorePath, kKeyName);
    if (!store.Load()) {
        WriteDefaults();
        return;
    }
    ReadInt(store, "ScrWidth", m_nScrWidth);
    ReadInt(store, "ScrHeight", m_nScrHeight);
    ReadInt(store, "BitDepth", m_nBitDepth);
    ReadInt(store, "MusicVolumn", m_nMusicVolume);
    ReadInt(store, "SoundVolumn", m_nSoundVolume);
    ReadBool(store, "MusicOn", m_bMusicOn);
    ReadBool(store, "SoundOn", m_bSoundOn);
    ReadBool(store, "FirstRun", m_bFirstRun);
    ReadBool(store, "Autosaved", m_bAutosaved);
    if (auto bits = store.GetDword("GameSpeed"))
        std::memcpy(&m_fGameSpeed, &*bits, sizeof m_fGameSpeed);
    ReadBool(store, "SmoothImage", m_bSmoothImage);
    ReadBool(store, "Verbose", m_bVerbose);
    ReadInt(store, "TextureDetail", m_nTextureDetail);
    ReadInt(store, "WorldDetail", m_nWorldDetail);
    ReadInt(store, "ShadowDetail", m_nShadowDetail);
    ReadInt(store, "MeshDetail", m_nMeshDetail);
    if (auto language = store.GetString("Language")) {
        // At most 255 bytes are read, as the stored value's limit.
        std::string text = language->substr(0, 255);
        std::memset(m_szLanguage, 0, sizeof m_szLanguage);
        std::memcpy(m_szLanguage, text.data(), text.size());
    }
    ReadBool(store, "Video", m_bVideo);
    ReadBool(store, "EditorHelp", m_bEditorHelp);
    if (auto host = store.GetString("ExchangeHost"))
        m_strExchangeHost = *host;
    ReadInt(store, "ExchangePort", m_nExchangePort);
    ReadBool(store, "FullScreen", m_bFullScreen);
    if (auto site = store.GetString("SiteBase"))
        m_strSiteBase = *site;
    if (auto address = store.GetString("SupportAddress"))
        m_strSupportAddress = *address;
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
    std::memset(m_szLanguage, 0, sizeof m_szLanguage);
    std::strcpy(m_szLanguage, "eng.lang");
    m_fGameSpeed = 1.0f;
    m_bAutosaved = true;
    m_fStep = 0.1f;
    m_nTextureDetail = m_nWorldDetail = m_nShadowDetail = m_nMeshDetail = 0;
    m_bVideo = true;
    m_bSmoothImage = true;
    m_bVerbose = true;
    m_bEditorHelp = true;
    m_strExchangeHost = "localhost";
    m_nExchangePort = 8080;
    m_bFullScreen = true;
    m_strSiteBase = kDefaultSiteBase;
    m_strSupportAddress = kDefaultSupportAddress;
}

bool SystemOptions::WriteAll()
{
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
    store.SetDword("GameSpeed", FloatBits(m_fGameSpeed));
    store.SetDword("SmoothImage", m_bSmoothImage ? 1 : 0);
    store.SetDword("Verbose", m_bVerbose ? 1 : 0);
    store.SetDword("TextureDetail", static_cast<uint32_t>(m_nTextureDetail));
    store.SetDword("WorldDetail", static_cast<uint32_t>(m_nWorldDetail));
    store.SetDword("ShadowDetail", static_cast<uint32_t>(m_nShadowDetail));
    store.SetDword("MeshDetail", static_cast<uint32_t>(m_nMeshDetail));
    store.SetString("Language", std::string(m_szLanguage, strnlen(m_szLanguage, sizeof m_szLanguage)));
    store.SetDword("Video", m_bVideo ? 1 : 0);
    store.SetDword("EditorHelp", m_bEditorHelp ? 1 : 0);
    store.SetString("ExchangeHost", m_strExchangeHost);
    store.SetDword("ExchangePort", static_cast<uint32_t>(m_nExchangePort));
    store.SetDword("FullScreen", m_bFullScreen ? 1 : 0);
    store.SetString("SiteBase", m_strSiteBase);
    store.SetString("SupportAddress", m_strSupportAddress);
    return store.Save();
}
