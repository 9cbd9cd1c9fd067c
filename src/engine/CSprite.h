// Sprites: a sheet whose rows are named animations and whose columns are frames, described by a
// ".spt" text file; one animation plays at a time, advanced by the sprite manager.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/DeviceTypes.h"

// One animation (one row of the sheet).
struct SPRITE_ANIM {
    std::string name;
    int nFrames = 1;
    int nFrameTime = 30; // milliseconds per frame at speed 1
    int nEndMode = 0;    // 0 loop, 2 continue with nNext, anything else hold the last frame
    int nNext = -1;
};

class CSprite {
public:
    // The most lines a ".spt" file contributes, and the longest line kept.
    static constexpr int kMaxLines = 45;
    static constexpr int kMaxLineLength = 255;

    CSprite();
    ~CSprite();
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    // Reads the animations and the sheet; selects "default". Returns its index or -1.
    int Load(const char* path, bool loadNow);
    // Parses the text of a ".spt" file into the animations (replacing any held).
    void ParseAnimations(const std::string& text);
    int FindAnimation(const char* name) const;
    void SetAnimation(int index);
    void SetFrame(int frame);
    plat::Rect GetFrameRect() const;
    // Moves the animation on by elapsed milliseconds (the sprite manager calls it).
    void Advance(uint32_t elapsed);
    void Draw(float x, float y, uint32_t colour, uint32_t addColour);

    int AnimationCount() const { return static_cast<int>(m_Anims.size()); }
    const SPRITE_ANIM* Animation(int index) const;

    std::vector<SPRITE_ANIM*> m_Anims;
    int m_nImage = -1;
    int m_nFrame = 0;
    int m_nAnim = -1;
    uint32_t m_nElapsed = 0;
    uint8_t m_bPaused = 0;
    int m_nFrameWidth = 1;
    int m_nFrameHeight = 1;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    float m_fSpeed = 1.0f;
    float m_fFlipX = 1.0f;
    float m_fFlipY = 1.0f;

private:
    void FreeAnimations();
};
