// CCalloutBubble: a widget that shows a short text inside a speech bubble picture whose tail
// points at the widget's position; the bubble grows in small steps until the text fits its opaque
// inside, and pops up from a small size when it appears at a new place.
#pragma once

#include "engine/HitTestBuffer.h"
#include "platform/gfx/DeviceTypes.h"
#include "ui/UIWidget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One laid-out line, relative to the bubble's top-left corner.
struct CALLOUT_LINE {
    static constexpr size_t kMaxText = 255;
    float fX = 0.0f;
    float fY = 0.0f;
    char szText[kMaxText + 1] = {};
};

// Where the picture is drawn: its corner, its size at the pop scale, and mirrored or not.
struct CALLOUT_PLACE {
    float fLeft = 0.0f;
    float fTop = 0.0f;
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    bool bMirrored = false;
};

// The bubble record: picture, mask, scale, pop-up and the laid-out text. It draws nothing itself,
// so that its layout can be checked on any mask.
class CALLOUT_BUBBLE {
public:
    // Width and height of a text in the bubble's font at scale 1.
    using Measure = std::function<plat::Point(int font, const char* text)>;

    // Takes the picture and a copy of its mask (at the picture's size), finds the tail's tip and
    // sets the scale 0.5. The lines and the text are dropped.
    void TakePicture(int image, const HitTestBuffer* mask);
    // Lays the text out at scale 0.35, then larger by 0.05 until it fits. The bubble never grows
    // past the screen: at the largest scale that fits the screen it keeps the lines that found a
    // place. True when every word found a place. Starts the pop-up.
    bool SetText(const char* text);
    // One layout at the current scale; the lines laid out so far stay even when it fails.
    bool LayOut();
    // The span of the bubble's inside in the band of rows [top, bottom): false (and 0, 0) when the
    // band is not wholly inside the bubble about its middle.
    bool FindSpan(int top, int bottom, int& left, int& right) const;
    // Fills one line from position pos of the text within width; pos moves past what it took.
    void FillLine(size_t& pos, int width, CALLOUT_LINE& line) const;
    // Changes the scale, carrying the anchor and the size along.
    void ApplyScale(float scale);
    // Steps the pop-up for a draw at (x, y): a new place starts it again.
    void StepPop(float x, float y, float frameStep);
    // Where the picture goes for a tail at (x, y) with the current pop scale; near the right edge
    // of the screen it is mirrored.
    CALLOUT_PLACE Placement(float x, float y) const;
    bool Opaque(int column, int row) const;
    int TextWidth(const char* text) const;

    int m_nFont = 0;
    uint32_t m_nTextColour = 0xFF000000;
    int m_nImage = -1;
    std::vector<CALLOUT_LINE> m_Lines;
    std::string m_strText;
    float m_fAnchorX = 0.0f;
    float m_fAnchorY = 0.0f;
    HitTestBuffer m_Mask;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nMinLineWidth = 90;
    float m_fMarginX = 5.0f;
    float m_fMarginY = 5.0f;
    float m_fScale = 1.0f;
    float m_fPopScale = 0.1f;
    int m_nPopState = 1; // 1 start, 3 growing, 0 done
    int m_nScreenWidth = 1024;
    int m_nScreenHeight = 768;
    float m_fPopSpeed = 0.14f;
    float m_fLastX = -1.0f;
    float m_fLastY = -1.0f;
    Measure m_Measure;
};

class CCalloutBubble : public CUIWidget {
public:
    static constexpr const char* kPicture = "Resource\\Callout1.pic";

    explicit CCalloutBubble(const char* name);
    ~CCalloutBubble() override;

    void SetText(const char* text) override;
    void Draw(int x, int y, int transparency) override;

    // Drops the text and loads the picture again with the font.
    void Reset(int font);
    CALLOUT_BUBBLE& Bubble() { return m_Bubble; }

private:
    CALLOUT_BUBBLE m_Bubble;
};
