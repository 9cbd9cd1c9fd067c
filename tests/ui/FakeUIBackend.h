// A recording widget backend for the toolkit tests: images of chosen sizes, text measured as
// 8 x 16 pixels per character and line, a chosen back-buffer scale, and every draw, clip,
// sound and cursor call kept in order. The nested message loop runs a scripted function.
#pragma once

#include "ui/UIBackend.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

// One record per recorded call. Fields that a kind does not use keep their defaults, for example
// id -1 for "text" and "fill".
struct DrawCall {
    std::string kind; // "rect", "stretch", "at", "tint", "text", "fill"
    int id = -1;
    plat::Rect dest;
    plat::Rect source;
    int alpha = 0;
    std::string text;
    uint32_t colour = 0;
    plat::PointF at;
};

class FakeUIBackend : public UIBackend {
public:
    static constexpr int kCharWidth = 8;
    static constexpr int kLineHeight = 16;
    // Fonts measured with another character width than kCharWidth.
    std::map<int, int> m_FontCharWidths;

    // The id is the map size plus one. Entries are never erased (ReleaseImage only records), so
    // each call gets a new id: 1, 2, 3 and so on.
    int AddImage(int w, int h)
    {
        // Ids start at 1: the text area, item list and label icon treat id 0 as no image.
        int id = static_cast<int>(m_Sizes.size()) + 1;
        m_Sizes[id] = {w, h};
        return id;
    }

    // An unknown id reports a zero size.
    plat::Point ImageSize(int id) override
    {
        auto it = m_Sizes.find(id);
        return it == m_Sizes.end() ? plat::Point{} : it->second;
    }
    // Records the path, with " (later)" appended for deferred loads. The size comes from
    // m_PathSizes or defaults to 64 x 32. Every call creates a new id, even for a path already
    // loaded.
    int LoadImage(const char* path, bool loadNow) override
    {
        m_Loaded.push_back(std::string(path) + (loadNow ? "" : " (later)"));
        auto it = m_PathSizes.find(path);
        plat::Point size = it == m_PathSizes.end() ? plat::Point{64, 32} : it->second;
        return AddImage(size.x, size.y);
    }
    // Only records the id; its size stays known.
    void ReleaseImage(int id) override { m_Released.push_back(id); }
    void DrawImageRect(int id, const plat::Rect& dest, const plat::Rect& source, int alpha) override
    {
        m_Draws.push_back({"rect", id, dest, source, alpha, {}, 0, {}});
    }
    void DrawImageStretched(int id, const plat::Rect& dest, int alpha) override
    {
        m_Draws.push_back({"stretch", id, dest, {}, alpha, {}, 0, {}});
    }
    void DrawImageAt(int id, const plat::PointF& position, int alpha) override
    {
        m_Draws.push_back({"at", id, {}, {}, alpha, {}, 0, position});
    }
    void DrawImageColoured(int id, const plat::PointF& position, const plat::Rect& source, uint32_t colour) override
    {
        m_Draws.push_back({"tint", id, {}, source, 0, {}, colour, position});
    }
    void FillRect(const plat::Rect& rect, uint32_t colour) override
    {
        m_Draws.push_back({"fill", -1, rect, {}, 0, {}, colour, {}});
    }
    // A null clip is recorded as the sentinel -1, -1, -1, -1, so clearing the clip can be told
    // apart from setting one.
    void SetClipRect(const plat::Rect* rect) override { m_Clips.push_back(rect ? *rect : plat::Rect{-1, -1, -1, -1}); }

    // Width is the widest line at the font's character width, and height is 16 per line. "ab\ncde"
    // gives {24, 32}, an empty string gives {0, 16}, a null string gives {0, 0}, and a trailing
    // newline adds a line.
    plat::Point MeasureText(int font, const char* text) override
    {
        if (!text)
            return {};
        const auto wide = m_FontCharWidths.find(font);
        const int charWidth = wide == m_FontCharWidths.end() ? kCharWidth : wide->second;
        int widest = 0, line = 0, lines = 1;
        for (const char* p = text; *p; ++p) {
            if (*p == '\n') {
                widest = std::max(widest, line);
                line = 0;
                ++lines;
            } else {
                line += charWidth;
            }
        }
        return {std::max(widest, line), lines * kLineHeight};
    }
    // The font is ignored here, and null text is recorded as an empty string.
    void DrawText(int, const char* text, const plat::PointF& position, uint32_t colour) override
    {
        m_Draws.push_back({"text", -1, {}, {}, 0, text ? text : "", colour, position});
    }

    // Scales the 1024 x 768 logical screen to the back buffer with truncating integer division.
    // With a width of 1280, left 101 becomes 101 * 1280 / 1024 = 126.
    plat::Rect LogicalToDevice(const plat::Rect& r) override
    {
        return {r.left * m_nBackWidth / 1024, r.top * m_nBackHeight / 768, r.right * m_nBackWidth / 1024,
                r.bottom * m_nBackHeight / 768};
    }
    plat::PointF ViewOffsetInDevicePixels() override { return m_ViewOffset; }
    void SelectCursor(int id) override { m_Cursors.push_back(id); }
    void PlaySound(int id) override { m_Sounds.push_back(id); }

    // Counts every pump and returns the scripted function's result, or false when no script is
    // set.
    bool PumpMessages() override
    {
        ++m_nPumps;
        return m_Pump ? m_Pump() : false;
    }
    void Quit() override { ++m_nQuits; }
    void PostModalDone() override { ++m_nModalDonePosts; }

    // Returns copies in the order the calls were recorded.
    std::vector<DrawCall> DrawsOf(const std::string& kind) const
    {
        std::vector<DrawCall> out;
        for (const DrawCall& d : m_Draws)
            if (d.kind == kind)
                out.push_back(d);
        return out;
    }

    std::map<int, plat::Point> m_Sizes;
    std::map<std::string, plat::Point> m_PathSizes;
    std::vector<std::string> m_Loaded;
    std::vector<int> m_Released;
    std::vector<DrawCall> m_Draws;
    std::vector<plat::Rect> m_Clips;
    std::vector<int> m_Cursors;
    std::vector<int> m_Sounds;
    // With the defaults equal to the logical size, LogicalToDevice returns rectangles unchanged.
    int m_nBackWidth = 1024;
    int m_nBackHeight = 768;
    plat::PointF m_ViewOffset;
    std::function<bool()> m_Pump;
    int m_nPumps = 0;
    int m_nQuits = 0;
    int m_nModalDonePosts = 0;
};
