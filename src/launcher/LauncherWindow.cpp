// The closing window's items, routing and countdown.
#include "launcher/LauncherWindow.h"

#include <cstdio>

namespace launcher {

// Implements the closing window's item behaviour: items keep a state that Enter, Leave, Press and
// Release change, and Draw picks an image or text from it through the host. CLauncherWindow owns
// its items in list order and paints them in that order. It routes mouse moves, presses and
// releases to the first hit-testable item under the mouse, records each change in m_Events and
// asks the host to redraw changed rectangles. CCountdown rewrites its label once per tick and
// posts the quit when the counter drops below zero.
void CLauncherItem::Enter()
{
    m_nState = kHot;
    m_bHover = true;
}

void CLauncherItem::Leave()
{
    m_nState = kNormal;
    m_bHover = false;
}

void CLauncherItem::Press() { m_nState = kPressed; }

// The state returns to hot only while the mouse is still over the item. The action runs after the
// state change.
void CLauncherItem::Release()
{
    m_nState = m_bHover ? kHot : kNormal;
    if (m_Action)
        m_Action();
}

void CLauncherBackground::Draw(LauncherHost& host) { host.DrawImage(m_Image, m_Rect.left, m_Rect.top); }

void CLauncherButton::Draw(LauncherHost& host)
{
    const Image& image = m_nState == kHot ? m_Images[1] : m_nState == kPressed ? m_Images[2] : m_Images[0];
    host.DrawImage(image, m_Rect.left, m_Rect.top);
    if (!m_strCaption.empty()) {
        // The caption sits in the middle of the button, one pixel lower while pressed.
        Rect caption = m_Rect;
        const int down = m_nState == kPressed ? 1 : 0;
        // For a 40-pixel-high button the caption's top moves down 40/2 - 9 = 11 pixels, or 12
        // while pressed; the bottom shifts by the same press offset.
        caption.top += (m_Rect.bottom - m_Rect.top) / 2 - 9 + down;
        caption.bottom += down;
        host.DrawText(m_strCaption, caption, 1);
    }
}

void CLauncherLabel::Draw(LauncherHost& host) { host.DrawText(m_strText, m_Rect, m_nAlignment); }

CLauncherWindow::~CLauncherWindow() { DestroyItems(); }

CLauncherBackground* CLauncherWindow::AddBackground(const std::string& file, int left, int top)
{
    auto item = std::make_unique<CLauncherBackground>();
    item->m_strName = "background";
    item->m_Image = m_Host.LoadImage(file);
    // The rectangle takes the image's size, so a missing image gives an empty rectangle.
    item->m_Rect = {left, top, left + item->m_Image.width, top + item->m_Image.height};
    item->m_bNoHitTest = true;
    auto* raw = item.get();
    m_Items.push_back(std::move(item));
    return raw;
}

CLauncherButton* CLauncherWindow::AddButton(const std::string& normal, const std::string& hot,
                                            const std::string& pressed, int left, int top,
                                            const std::string& caption)
{
    auto item = std::make_unique<CLauncherButton>();
    item->m_Images[0] = m_Host.LoadImage(normal);
    item->m_Images[1] = m_Host.LoadImage(hot);
    item->m_Images[2] = m_Host.LoadImage(pressed);
    // The rectangle comes from the normal image only, and the name stays empty unless the caller
    // sets it.
    item->m_Rect = {left, top, left + item->m_Images[0].width, top + item->m_Images[0].height};
    item->m_strCaption = caption;
    auto* raw = item.get();
    m_Items.push_back(std::move(item));
    return raw;
}

CLauncherLabel* CLauncherWindow::AddLabel(const std::string& text, int left, int top, int width, int alignment)
{
    auto item = std::make_unique<CLauncherLabel>();
    item->m_strName = "label";
    item->SetText(text);
    item->m_Rect = {left, top, left + width, top + 100};
    item->m_nAlignment = alignment;
    item->m_bNoHitTest = true;
    auto* raw = item.get();
    m_Items.push_back(std::move(item));
    return raw;
}

void CLauncherWindow::Paint()
{
    // List order is drawing order, so later items paint over earlier ones.
    for (const auto& item : m_Items)
        item->Draw(m_Host);
}

CLauncherItem* CLauncherWindow::ItemAt(int x, int y) const
{
    for (const auto& item : m_Items)
        if (!item->m_bNoHitTest && item->m_Rect.Contains(x, y))
            return item.get();
    return nullptr;
}

void CLauncherWindow::MouseMove(int x, int y)
{
    CLauncherItem* under = ItemAt(x, y);
    // Staying over the same item, or over none, produces no events and no redraw.
    if (under == m_pHot)
        return;
    // The old item leaves before the new one enters.
    if (m_pHot) {
        m_pHot->Leave();
        m_Events.push_back("leave " + m_pHot->m_strName);
        m_Host.Invalidate(m_pHot->m_Rect);
    }
    m_pHot = under;
    if (m_pHot) {
        m_pHot->Enter();
        m_Events.push_back("enter " + m_pHot->m_strName);
        m_Host.Invalidate(m_pHot->m_Rect);
    }
    m_Host.UpdateWindow();
}

void CLauncherWindow::LeftDown(int x, int y)
{
    // A press does not change which item is hot, and nothing records which item was pressed.
    if (CLauncherItem* under = ItemAt(x, y)) {
        under->Press();
        m_Events.push_back("press " + under->m_strName);
        m_Host.Invalidate(under->m_Rect);
    }
}

void CLauncherWindow::LeftUp(int x, int y)
{
    // The button under the mouse acts, whichever one was pressed.
    if (CLauncherItem* under = ItemAt(x, y)) {
        // The release event is recorded before Release runs the action, so it precedes anything
        // the action causes.
        m_Events.push_back("release " + under->m_strName);
        under->Release();
    }
    if (m_pHot)
        m_Host.Invalidate(m_pHot->m_Rect);
    m_Host.UpdateWindow();
}

void CLauncherWindow::DestroyItems()
{
    for (const auto& item : m_Items)
        item->Destroy();
    m_Items.clear();
    // m_pHot pointed into the destroyed items, so it is reset.
    m_pHot = nullptr;
}

CCountdown::CCountdown(CLauncherLabel* label, std::string format, LauncherHost& host)
    : m_pLabel(label), m_strFormat(std::move(format)), m_Host(host)
{
}

// Example: the format "Closing in %d" with the counter at 20 gives "Closing in 20".
std::string CCountdown::Text() const
{
    // The format comes from the string table: only its first %d is filled, anything else is
    // shown as it stands.
    std::string text;
    bool filled = false;
    for (size_t i = 0; i < m_strFormat.size(); ++i) {
        if (m_strFormat[i] == '%' && i + 1 < m_strFormat.size()) {
            const char next = m_strFormat[i + 1];
            if (next == 'd' && !filled) {
                text += std::to_string(m_nCounter);
                filled = true;
                ++i;
                continue;
            }
            if (next == '%') {
                text += '%';
                ++i;
                continue;
            }
        }
        text += m_strFormat[i];
    }
    return text;
}

void CCountdown::Show()
{
    if (m_pLabel)
        m_pLabel->SetText(Text());
}

bool CCountdown::Tick()
{
    // From 20, the first tick shows 19 and the twentieth shows 0. The twenty-first drops the
    // counter to -1 and posts the quit. Without a label, the ticks still count down.
    --m_nCounter;
    if (m_nCounter >= 0) {
        Show();
        if (m_pLabel) {
            m_Host.Invalidate(m_pLabel->m_Rect);
            m_Host.UpdateWindow();
        }
        return false;
    }
    m_Host.PostQuit(0);
    return true;
}

} // namespace launcher
