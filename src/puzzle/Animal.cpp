// CAnimal: the unit type file reader and the unit's animations.
#include "puzzle/Animal.h"

#include "core/Files.h"
#include "core/Random.h"
#include "core/gfx_meta.h"
#include "puzzle/PuzzleArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr const char* kAnimationNames[kUnitAnimCount] = {"default", "idle2", "select", "walk", "eat", "die"};
// Every rule takes five tokens.
constexpr int kRuleTokens = 5;
// A type file path must fit the 256-byte field of a level record.
constexpr size_t kMaxTypeFilePath = 255;

uint32_t Channel(int32_t value) { return static_cast<uint32_t>(std::clamp(value, 0, 255)); }

// Tokens 1 to 19 of a unit type file: up to the rule count.
constexpr int kTypeTokens = 19;
// Far above any unit type file of the game (a few hundred bytes).
constexpr size_t kMaxUnitTypeBytes = 64 * 1024;
// Units walk a few pixels per tick; a speed beyond this cannot be meant.
constexpr float kMaxWalkSpeed = 100.0f;
// Drawing offsets move the sprite within its place; beyond this the unit would leave the screen.
constexpr int kMaxDrawOffset = 1024;

// Reads the tokens of a unit type file and checks what would make the unit unplayable: a file that
// is missing, not a regular file, too large or binary, too few tokens, unsafe picture paths, or a
// walk speed that is not a positive number (the unit would never arrive and the level could never
// end).
bool ReadUnitType(const char* path, CTokenReader& reader)
{
    if (!IsSafeDataPath(path) || std::strlen(path) > kMaxTypeFilePath)
        return false;
    bool found = false;
    const std::string text = ReadWholeFile(path, &found, kMaxUnitTypeBytes);
    if (!found || text.find('\0') != std::string::npos)
        return false;
    reader.Clear();
    reader.Tokenize(text.c_str());
    if (reader.TokensLeft() < kTypeTokens)
        return false;
    CTokenReader probe;
    probe.Tokenize(text.c_str());
    const std::string sprite = probe.NextStdString();
    const std::string icon = probe.NextStdString();
    for (int token = 3; token <= 6; ++token)
        probe.NextStdString();
    const float speed = probe.NextFloat();
    return IsSafeDataPath(sprite.c_str()) && IsSafeDataPath(icon.c_str()) && std::isfinite(speed) && speed > 0.0f &&
           speed <= kMaxWalkSpeed;
}

} // namespace

bool UnitTypeFileIsUsable(const char* path)
{
    CTokenReader reader;
    return ReadUnitType(path, reader);
}

CAnimal::CAnimal() { m_HoverTimer.Start(300); }

CAnimal::~CAnimal() { FreeRules(); }

void CAnimal::FreeRules()
{
    for (auto& list : m_Rules) {
        for (EatRule* rule : list)
            delete rule;
        list.clear();
    }
}

bool CAnimal::IsType(const char* name) const { return name && std::strcmp(m_szTypeName, name) == 0; }

void CAnimal::StartAnimation(UnitAnimation which)
{
    int index = m_nAnims[which];
    if (m_pSprite && index >= 0 && !puzzleart::IsShowing(m_pSprite, index))
        puzzleart::StartAnimation(m_pSprite, index);
}

bool CAnimal::LoadType(const char* path, bool withoutSprite)
{
    CTokenReader reader;
    if (!ReadUnitType(path, reader))
        return false;
    CopyField(m_szTypeFile, sizeof(m_szTypeFile), path);

    std::string sprite = reader.NextStdString();
    std::string icon = reader.NextStdString();
    if (!IsSafeDataPath(sprite.c_str()) || !IsSafeDataPath(icon.c_str()))
        return false;
    if (!withoutSprite) {
        puzzleart::DestroySprite(m_pSprite);
        m_pSprite = puzzleart::CreateSprite(sprite.c_str());
        m_bAnimated = m_pSprite != nullptr;
        for (int i = 0; i < kUnitAnimCount; ++i)
            m_nAnims[i] = puzzleart::FindAnimation(m_pSprite, kAnimationNames[i]);
        if (m_nAnims[kAnimDefault] >= 0) {
            puzzleart::StartAnimation(m_pSprite, m_nAnims[kAnimDefault]);
            int frames = puzzleart::FrameCount(m_pSprite, m_nAnims[kAnimDefault]);
            puzzleart::SetFrame(m_pSprite, frames > 1 ? RandomInt(0, frames) : 0);
        }
    }
    m_nIcon = puzzleart::LoadImage(icon.c_str());

    m_nValue = reader.NextInteger();
    CopyField(m_szTypeName, sizeof(m_szTypeName), reader.NextStdString().c_str());
    CopyField(m_szLabel, sizeof(m_szLabel), reader.NextStdString().c_str());
    CopyField(m_szNote, sizeof(m_szNote), reader.NextStdString().c_str());
    m_fWalkSpeed = reader.NextFloat();
    m_nOffsetX = std::clamp(reader.NextInteger(), -kMaxDrawOffset, kMaxDrawOffset);
    m_nOffsetY = std::clamp(reader.NextInteger(), -kMaxDrawOffset, kMaxDrawOffset);
    m_bRequired = reader.NextInteger() != 0;
    m_bSelectable = reader.NextInteger() != 0;
    m_bEatsFavourite = reader.NextInteger() != 0;
    uint32_t red = Channel(reader.NextInteger());
    uint32_t green = Channel(reader.NextInteger());
    uint32_t blue = Channel(reader.NextInteger());
    m_nTint = 0xFF000000u + red * 65536u + green * 256u + blue;
    m_nSelectSound = reader.NextInteger();
    m_nWalkSound = reader.NextInteger();
    m_nIdleSound = reader.NextInteger();

    // A count larger than the rules the file holds reads only those.
    int count = std::min(reader.NextInteger(), reader.TokensLeft() / kRuleTokens);
    FreeRules();
    for (int i = 0; i < count; ++i) {
        auto* rule = new EatRule;
        rule->m_bNot = reader.NextInteger() == 0;
        rule->m_strVictim = reader.NextStdString();
        rule->m_nMargin = reader.NextInteger();
        rule->m_fWeight = reader.NextFloat();
        // A weight that is not a number counts as none.
        if (!std::isfinite(rule->m_fWeight))
            rule->m_fWeight = 0.0f;
        rule->m_strDescription = reader.NextStdString();
        rule->m_strOwn = m_szTypeName;
        m_Rules[0].push_back(rule);
    }

    if (!withoutSprite && m_pSprite)
        m_pMask = puzzleart::SpriteMask(m_pSprite);
    return true;
}
