// CSceneObject: the base of units and backdrop decorations: a picture (image or sprite) at a
// position, with the decoration file reader.
#pragma once

#include "core/Timer.h"

#include <cstddef>
#include <cstdint>

class CSprite;
class CTokenReader;

struct SCENE_RECT {
    float fLeft, fTop, fRight, fBottom;
};

class CSceneObject {
public:
    CSceneObject() = default;
    CSceneObject(const CSceneObject&) = delete;
    CSceneObject& operator=(const CSceneObject&) = delete;

    virtual void Update();
    // Reads a decoration file. False (nothing usable) when the path is not a safe relative path,
    // the file is missing, or the picture it names is not a safe relative path.
    virtual bool Load(const char* path);
    // The kind's own tokens of a decoration file; nothing for units and plain decorations.
    virtual void LoadExtra(CTokenReader& reader);
    // Releases the image or the sprite's texture; they come back when drawn.
    virtual void ReleaseImage();
    // x, y, x + width * scale, y + height * scale.
    virtual SCENE_RECT GetRect() const;
    virtual ~CSceneObject();

    // Picture size (the sprite's frame, else the image); 0 headless.
    int PictureWidth() const;
    int PictureHeight() const;
    bool HasPicture() const { return m_bAnimated ? m_pSprite != nullptr : m_nImage >= 0; }

    char m_szPath[256] = {};
    int m_nImage = -1;
    CSprite* m_pSprite = nullptr;
    bool m_bAnimated = false;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    int m_nFacing = 1;
    float m_fScale = 1.0f;
    int m_nLayer = 0;

    // Decoration members.
    int m_nKind = 0;
    bool m_bNotPickable = false;
    bool m_bMoving = false;
    float m_fSpeed = 0.0f;
    float m_fDirX = 0.0f;
    float m_fDirY = 0.0f;
};

// Copies text into a fixed field of size bytes, always terminated (cut when too long).
void CopyField(char* field, size_t size, const char* text);
