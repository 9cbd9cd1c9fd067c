// Fuzz target: the readers of the game's smaller data files on any bytes. Input: one byte choosing
// the reader, then the file's bytes: image headers, font files, cursor records, the string table,
// the settings file, sprite animation lists and particle templates.
#include "core/Files.h"
#include "core/StringTable.h"
#include "core/SystemOptions.h"
#include "core/common.h"
#include "engine/EngineRecords.h"
#include "engine/ParticleTemplate.h"
#include "engine/SpriteList.h"
#include "core/gfx_meta.h"
#include "platform/desktop/ImageHeader.h"
#include "platform/SettingsStore.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// A failed condition traps, so the fuzzer records the input as a crash.
void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The settings file lives in a folder of our own, as the other targets' inputs do.
std::string SettingsPath()
{
    // The path is static and worked out once per process, so the folder made on the first call is
    // used by every later input.
    static std::string path;
    if (path.empty()) {
        std::string folder;
        // A folder named in the environment is used as given. Otherwise a unique folder is made
        // under /dev/shm when it is writable, or under /tmp, and a failure to make it aborts.
        if (const char* given = std::getenv("TIDEWICK_FUZZ_DIR"); given && *given) {
            folder = given;
        } else {
            std::string pattern = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/tidewick-fuzz-XXXXXX";
            if (!::mkdtemp(pattern.data()))
                std::abort();
            folder = pattern;
        }
        path = folder + "/settings.ini";
    }
    return path;
}

bool Finite(const plat::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void ImageHeader(const std::string& bytes)
{
    uint32_t width = 0, height = 0;
    plat::PixelFormat format = plat::PixelFormat::Unknown;
    // Only a header that was read and judged usable is checked. The product is taken in 64 bits,
    // because 70000 × 70000 does not fit in 32.
    if (plat::ReadImageHeaderBytes(bytes, width, height, format) && plat::ImageSizeIsUsable(width, height))
        Check(width > 0 && height > 0 && uint64_t{width} * height <= plat::kMaxImagePixels);
}

void FontFile(const std::string& bytes)
{
    // The input needs the full font data plus the two bytes after it that give the width.
    if (bytes.size() < kFontFileSize + 2)
        return;
    char name[kFontNameLength];
    int32_t edges[kFontGlyphCount];
    DecodeFontFile(reinterpret_cast<const uint8_t*>(bytes.data()), name, edges);
    // The decoded name must end with a zero byte inside its buffer.
    Check(std::memchr(name, 0, sizeof name) != nullptr);
    // The width is read high byte first from the two bytes after the font data: bytes 0x01 and
    // 0x2C give 300.
    const int width = static_cast<unsigned char>(bytes[kFontFileSize]) * 256 + static_cast<unsigned char>(bytes[kFontFileSize + 1]);
    ClampFontEdges(edges, width);
    // After clamping, the edges never go down, start at 0 or more, and never exceed the width.
    for (int g = 0; g < kFontGlyphCount; ++g)
        Check(edges[g] >= (g ? edges[g - 1] : 0) && edges[g] <= width);
}

void CursorFile(const std::string& bytes)
{
    // Only whole records are decoded: an input holding two and a half records yields two, and the
    // tail is ignored.
    for (size_t at = 0; at + sizeof(CURSOR_RECORD) <= bytes.size(); at += sizeof(CURSOR_RECORD)) {
        const CURSOR_RECORD record = DecodeCursorRecord(reinterpret_cast<const uint8_t*>(bytes.data()) + at);
        Check(std::memchr(record.szFileName, 0, sizeof record.szFileName) != nullptr);
        // Both hotspot coordinates must lie within ±4096.
        Check(record.nHotX >= -4096 && record.nHotX <= 4096 && record.nHotY >= -4096 && record.nHotY <= 4096);
    }
}

void StringTableText(const std::string& bytes)
{
    StringTable table;
    try {
        table.Parse(bytes);
    } catch (Exception* e) {
        delete e;
    }
    // A lookup runs even after a failed parse, so a partly built table is exercised too.
    table.Get(1);
}

void SettingsFile(const std::string& bytes)
{
    const std::string path = SettingsPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    // An empty input skips the write and leaves an empty settings file.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        std::abort();
    std::fclose(file);
    // The raw store and the options both load the same file, so each reader sees the fuzzed bytes.
    plat::SettingsStore store(path, "SOFTWARE\\Tidewick");
    store.Load();
    SystemOptions options;
    options.SetStorePath(path);
    options.Load();
    // Whatever the file held, the settings in force are usable.
    Check(options.m_nScrWidth >= SystemOptions::kMinScreenWidth && options.m_nScrWidth <= SystemOptions::kMaxScreenSide);
    Check(options.m_nScrHeight >= SystemOptions::kMinScreenHeight && options.m_nScrHeight <= SystemOptions::kMaxScreenSide);
    // Whatever depth the file named, only 16, 24 or 32 may be in force.
    Check(options.m_nBitDepth == 16 || options.m_nBitDepth == 24 || options.m_nBitDepth == 32);
    Check(options.m_nMusicVolume >= 0 && options.m_nMusicVolume <= 100);
    Check(options.m_nSoundVolume >= 0 && options.m_nSoundVolume <= 100);
    Check(std::isfinite(options.m_fGameSpeed));
    Check(IsUsableLanguageName(options.m_szLanguage));
}

void SpriteListText(const std::string& bytes)
{
    // Every parsed animation must have a name and at least one frame.
    for (const SPRITE_ANIM& anim : ParseSpriteList(bytes))
        Check(anim.nFrames >= 1 && !anim.name.empty());
}

void ParticleTemplateText(const std::string& bytes)
{
    CTokenReader reader;
    // c_str ends at the first zero byte, so the tokenizer sees only the text before it.
    reader.Tokenize(bytes.c_str());
    CParticleTemplate tpl;
    tpl.Read(reader);
    const PARTICLE_PARAMS& p = tpl.m_Params;
    // The stored size must lie between 0 and kMaxParticleCapacity.
    Check(p.nSize >= 0 && p.nSize <= kMaxParticleCapacity);
    for (float f : {p.fDamping, p.fMass, p.fParticleSize, p.fSizeFuzzy, p.fAge, p.fDecayLimit, p.fSpeed, p.fSpeedFuzzy,
                    p.fEmitterTurbulence})
        Check(std::isfinite(f));
    Check(Finite(p.vEmitterPos) && Finite(p.vEmitterDir) && Finite(p.vEmitterUp) && Finite(p.vEmitterSize));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty input is skipped. Otherwise the first byte picks the reader and the rest is the
    // file.
    if (size < 1)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    // The reader is chosen by the first byte modulo 7: byte 12 gives 5, the sprite list, and both
    // 6 and 13 go to the particle template.
    switch (data[0] % 7) {
    case 0: ImageHeader(bytes); break;
    case 1: FontFile(bytes); break;
    case 2: CursorFile(bytes); break;
    case 3: StringTableText(bytes); break;
    case 4: SettingsFile(bytes); break;
    case 5: SpriteListText(bytes); break;
    default: ParticleTemplateText(bytes); break;
    }
    return 0;
}
