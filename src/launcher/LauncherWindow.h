// The launcher's closing window without its platform: the item list (background, image buttons,
// text labels), mouse routing with hot and pressed buttons, and the countdown that closes it.
// Drawing and the window go through LauncherHost, so tests drive it on a virtual clock.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace launcher {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    // Left and top inclusive, right and bottom exclusive.
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// One loaded picture; a missing one has no pixels and a size of 0 x 0.
struct Image {
    int width = 0;
    int height = 0;
    std::shared_ptr<void> pixels; // owned by the host
};

// What the window needs from the platform.
class LauncherHost {
public:
    virtual ~LauncherHost() = default;
    virtual Image LoadImage(const std::string& path) = 0;
    virtual void DrawImage(const Image& image, int x, int y) = 0;
    // Black text, wrapped at the rectangle's width; alignment 0 left, 1 centred, 2 right.
    virtual void DrawText(const std::string& text, const Rect& rect, int alignment) = 0;
    virtual void Invalidate(const Rect& rect) = 0;
    // Redraws what was invalidated now.
    virtual void UpdateWindow() = 0;
    virtual void PostQuit(int code) = 0;
};

class CLauncherItem {
public:
    enum State { kNormal = 0, kHot = 1, kPressed = 2 };
    virtual ~CLauncherItem() = default;

    // Operations in slot order.
    virtual void Draw(LauncherHost& host) = 0;
    virtual void Enter();
    virtual void Leave();
    virtual void Press();
    virtual void Release();
    virtual void Destroy() {}
    virtual void SetText(const std::string&) {}

    std::string m_strName; // for reports and tests
    Rect m_Rect;
    int m_nState = kNormal;
    bool m_bHover = false;
    bool m_bNoHitTest = false;
    std::function<void()> m_Action;
};

class CLauncherBackground : public CLauncherItem {
public:
    void Draw(LauncherHost& host) override;
    void Enter() override {}
    void Leave() override {}
    Image m_Image;
};

class CLauncherButton : public CLauncherItem {
public:
    void Draw(LauncherHost& host) override;
    Image m_Images[3]; // normal, hot, pressed
    std::string m_strCaption;
};

class CLauncherLabel : public CLauncherItem {
public:
    void Draw(LauncherHost& host) override;
    void SetText(const std::string& text) override { m_strText = text.substr(0, 511); }
    std::string m_strText;
    int m_nAlignment = 0;
};

class CLauncherWindow {
public:
    explicit CLauncherWindow(LauncherHost& host) : m_Host(host) {}
    ~CLauncherWindow();
    CLauncherWindow(const CLauncherWindow&) = delete;
    CLauncherWindow& operator=(const CLauncherWindow&) = delete;

    CLauncherBackground* AddBackground(const std::string& file, int left, int top);
    CLauncherButton* AddButton(const std::string& normal, const std::string& hot, const std::string& pressed,
                               int left, int top, const std::string& caption = {});
    // The rectangle is (left, top) to (left + width, top + 100).
    CLauncherLabel* AddLabel(const std::string& text, int left, int top, int width, int alignment);

    void Paint();
    void MouseMove(int x, int y);
    void LeftDown(int x, int y);
    void LeftUp(int x, int y);
    void DestroyItems();

    // The first item in list order that takes part in hit testing and holds the point.
    CLauncherItem* ItemAt(int x, int y) const;
    CLauncherItem* Hot() const { return m_pHot; }
    const std::vector<std::unique_ptr<CLauncherItem>>& Items() const { return m_Items; }

    // Every change of an item's state, in order ("enter close", "leave games", "press ...",
    // "release ..."), for the trace and for tests.
    std::vector<std::string> m_Events;

private:
    LauncherHost& m_Host;
    std::vector<std::unique_ptr<CLauncherItem>> m_Items;
    CLauncherItem* m_pHot = nullptr;
};

// The closing window's countdown: the counter starts at 20; each one-second tick lowers it and,
// while it is 0 or more, shows it; the tick that takes it below 0 (the 21st) posts the quit.
class CCountdown {
public:
    static constexpr int kStart = 20;
    CCountdown(CLauncherLabel* label, std::string format, LauncherHost& host);
    // Shows the starting text.
    void Show();
    // One timer tick; true when this tick ended the window.
    bool Tick();
    int Counter() const { return m_nCounter; }
    std::string Text() const;

private:
    CLauncherLabel* m_pLabel;
    std::string m_strFormat;
    LauncherHost& m_Host;
    int m_nCounter = kStart;
};

} // namespace launcher
