// CSceneObject: picture, position and the decoration file reader.
#include "puzzle/SceneObject.h"

#include "core/Files.h"
#include "core/gfx_meta.h"
#include "puzzle/PuzzleArt.h"

#include <cmath>
#include <cstring>
#include <string>

// Copies at most size - 1 bytes and stops at the text's terminator, so size 4 and "abcdef" give
// "abc". A null text gives an empty field, and size 0 writes nothing, not even the terminator.
void CopyField(char* field, size_t size, const char* text)
{
    if (size == 0)
        return;
    size_t length = text ? strnlen(text, size - 1) : 0;
    if (length)
        std::memcpy(field, text, length);
    field[length] = '\0';
}

CSceneObject::~CSceneObject()
{
    puzzleart::DestroySprite(m_pSprite);
    m_pSprite = nullptr;
}


void CSceneObject::Update() {}

namespace {
constexpr float kMaxDecorationSpeed = 1000.0f;
} // namespace

// Reads the tokens in this order: kind, animated flag, picture path, not-pickable flag, layer,
// then the kind's own LoadExtra tokens, then an optional motion tail. The path is stored before
// the picture check, so m_szPath is set even when Load then returns false.
bool CSceneObject::Load(const char* path)
{
    if (!IsSafeDataPath(path) || !FileExists(path))
        return false;
    CopyField(m_szPath, sizeof(m_szPath), path);
    CTokenReader reader;
    reader.Load(path, "OBJXX");
    m_nKind = reader.NextInteger();
    m_bAnimated = reader.NextInteger() != 0;
    std::string picture = reader.NextStdString();
    if (!IsSafeDataPath(picture.c_str()))
        return false;
    // An animated decoration holds a sprite and a still one an image index; PictureWidth and
    // PictureHeight choose between them by whether the sprite is set.
    if (m_bAnimated)
        m_pSprite = puzzleart::CreateSprite(picture.c_str());
    else
        m_nImage = puzzleart::LoadImage(picture.c_str());
    m_bNotPickable = reader.NextInteger() != 0;
    m_nLayer = reader.NextInteger();
    LoadExtra(reader);
    // The motion tail (moving flag, speed, direction x and y) is read only when tokens remain, so
    // files without it keep a still decoration with speed 0.
    if (reader.TokensLeft() > 0) {
        m_bMoving = reader.NextInteger() != 0;
        m_fSpeed = reader.NextFloat();
        // A speed that is not a number or would cross the level in a frame cannot be meant.
        if (!std::isfinite(m_fSpeed) || std::fabs(m_fSpeed) > kMaxDecorationSpeed)
            m_fSpeed = 0.0f;
        float dx = reader.NextFloat();
        float dy = reader.NextFloat();
        // The direction is scaled to unit length: (3, 4) has length 5 and becomes (0.6, 0.8).
        float length = std::sqrt(dx * dx + dy * dy);
        // A zero (or unusable) direction stays zero: the decoration then stands still.
        if (std::isfinite(length) && length > 0.0f) {
            m_fDirX = dx / length;
            m_fDirY = dy / length;
        } else {
            m_fDirX = m_fDirY = 0.0f;
        }
    }
    return true;
}

void CSceneObject::LoadExtra(CTokenReader&) {}

// The sprite takes precedence; a still picture is released only when an image index was loaded
// (not -1).
void CSceneObject::ReleaseImage()
{
    if (m_pSprite)
        puzzleart::ReleaseSprite(m_pSprite);
    else if (m_nImage >= 0)
        puzzleart::ReleaseImage(m_nImage);
}

int CSceneObject::PictureWidth() const
{
    return m_pSprite ? puzzleart::FrameWidth(m_pSprite) : puzzleart::ImageWidth(m_nImage);
}

int CSceneObject::PictureHeight() const
{
    return m_pSprite ? puzzleart::FrameHeight(m_pSprite) : puzzleart::ImageHeight(m_nImage);
}

// The picture size is scaled; when it is 0 the rectangle shrinks to the point (m_fX, m_fY).
SCENE_RECT CSceneObject::GetRect() const
{
    return {m_fX, m_fY, m_fX + PictureWidth() * m_fScale, m_fY + PictureHeight() * m_fScale};
}
