// Reading particle templates: "ADD" name kind, "DATA" keyword values; anything else is skipped
// two tokens at a time.
#include "engine/ParticleTemplate.h"

#include "core/gfx_meta.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace {

bool Is(const std::string& token, const char* word) { return strcasecmp(token.c_str(), word) == 0; }

// Clamps each channel to a byte; for example, 300 becomes 255 and -5 becomes 0.
uint8_t ColorChannel(int32_t value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

uint32_t ReadColor(CTokenReader& reader)
{
    const uint8_t r = ColorChannel(reader.NextInteger());
    const uint8_t g = ColorChannel(reader.NextInteger());
    const uint8_t b = ColorChannel(reader.NextInteger());
    // Alpha is always opaque. Values 300, -5, 128 give 0xFFFF0080.
    return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

// Values a template can mean; a value that is not a number, infinite or beyond this keeps the
// parameter's value, so that nothing unbounded reaches the particle arithmetic and drawing.
constexpr float kMaxParameter = 1.0e6f;

// For example, NaN, infinity or 2e6 leave the previous value in place.
float Bounded(float value, float keep) { return std::isfinite(value) && std::fabs(value) <= kMaxParameter ? value : keep; }

// Each component is checked on its own, so one bad number keeps only that axis.
plat::Vector3 ReadVector(CTokenReader& reader, const plat::Vector3& keep)
{
    plat::Vector3 v;
    v.x = Bounded(reader.NextFloat(), keep.x);
    v.y = Bounded(reader.NextFloat(), keep.y);
    v.z = Bounded(reader.NextFloat(), keep.z);
    return v;
}

// Matching ignores case. The index equals the ParticleKind value, and an unknown word gives -1.
int KindOf(const std::string& word)
{
    static const char* const kKinds[kParticleKindCount] = {"Emitter", "Killer", "Renderer", "Action", "Spawner"};
    for (int i = 0; i < kParticleKindCount; ++i)
        if (Is(word, kKinds[i]))
            return i;
    return -1;
}

// Sets one parameter; false for a keyword the template format does not know (its values, if
// any, are then read as further pairs and skipped).
bool ReadParameter(const std::string& keyword, CTokenReader& reader, PARTICLE_PARAMS& p)
{
    // Size is clamped to 0..kMaxParticleCapacity and Texture is cut to 255 characters. Integer
    // settings such as EmitTimer, EmitCount and the blend factors are stored as read. Float
    // settings go through Bounded.
    if (Is(keyword, "Size"))
        p.nSize = std::clamp(reader.NextInteger(), 0, kMaxParticleCapacity);
    else if (Is(keyword, "Texture"))
        p.strTexture = reader.NextStdString().substr(0, 255);
    else if (Is(keyword, "SrcBlend"))
        p.nSrcBlend = reader.NextInteger();
    else if (Is(keyword, "DestBlend"))
        p.nDestBlend = reader.NextInteger();
    else if (Is(keyword, "Sort"))
        p.bSort = reader.NextInteger() != 0 ? 1 : 0;
    else if (Is(keyword, "EmitterPos"))
        p.vEmitterPos = ReadVector(reader, p.vEmitterPos);
    else if (Is(keyword, "EmitterDir"))
        p.vEmitterDir = ReadVector(reader, p.vEmitterDir);
    else if (Is(keyword, "EmitterUp"))
        p.vEmitterUp = ReadVector(reader, p.vEmitterUp);
    else if (Is(keyword, "EmitterSize"))
        p.vEmitterSize = ReadVector(reader, p.vEmitterSize);
    else if (Is(keyword, "EmitterTurblance"))
        p.fEmitterTurbulence = Bounded(reader.NextFloat(), p.fEmitterTurbulence);
    else if (Is(keyword, "EmitTimer"))
        p.nEmitTimer = reader.NextInteger();
    else if (Is(keyword, "EmitFuzzy"))
        p.nEmitFuzzy = reader.NextInteger();
    else if (Is(keyword, "EmitCount"))
        p.nEmitCount = reader.NextInteger();
    else if (Is(keyword, "Damping"))
        p.fDamping = Bounded(reader.NextFloat(), p.fDamping);
    else if (Is(keyword, "Mass"))
        p.fMass = Bounded(reader.NextFloat(), p.fMass);
    else if (Is(keyword, "ParticleSize"))
        p.fParticleSize = Bounded(reader.NextFloat(), p.fParticleSize);
    else if (Is(keyword, "SizeFuzzy"))
        p.fSizeFuzzy = Bounded(reader.NextFloat(), p.fSizeFuzzy);
    else if (Is(keyword, "Age"))
        p.fAge = Bounded(reader.NextFloat(), p.fAge);
    else if (Is(keyword, "DecayLimit"))
        p.fDecayLimit = Bounded(reader.NextFloat(), p.fDecayLimit);
    else if (Is(keyword, "Speed"))
        p.fSpeed = Bounded(reader.NextFloat(), p.fSpeed);
    else if (Is(keyword, "SpeedFuzzy"))
        p.fSpeedFuzzy = Bounded(reader.NextFloat(), p.fSpeedFuzzy);
    else if (Is(keyword, "InitColor"))
        p.InitColor = ReadColor(reader);
    else if (Is(keyword, "FinalColor"))
        p.FinalColor = ReadColor(reader);
    else if (Is(keyword, "NextParticleSystem"))
        p.strNextSystem = reader.NextStdString();
    else
        return false;
    return true;
}

// For example, "Template\fire.tpl" gives "fire". The extension is cut only after the folder part
// is removed.
std::string NameOf(const char* path)
{
    std::string name = path;
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

} // namespace

bool CParticleTemplate::Load(const char* path)
{
    // The name comes from the path even when the file is not found, so the cache still finds it.
    m_strName = NameOf(path);
    CTokenReader reader;
    // Read runs whether or not the file was found; the result is only returned.
    const bool found = reader.Load(path, "PARTL");
    Read(reader);
    return found;
}

void CParticleTemplate::Read(CTokenReader& reader)
{
    // Each step reads two tokens, and ADD reads a third. "ADD PointRender3D Renderer" lists a
    // renderer; "DATA Size 200" sets Size to 200. Any other leading token skips its pair. An
    // unknown DATA keyword leaves its values to be read as further pairs.
    while (reader.TokensLeft() > 0) {
        const std::string first = reader.NextStdString();
        const std::string second = reader.NextStdString();
        if (Is(first, "ADD")) {
            const std::string kindWord = reader.NextStdString();
            const int kind = KindOf(kindWord);
            // An unknown kind word drops the entry. Component names are not checked here; one that
            // makes no component is dropped when the system is built.
            if (kind >= 0)
                m_Components[kind].push_back(second);
        } else if (Is(first, "DATA")) {
            ReadParameter(second, reader, m_Params);
        }
    }
}
