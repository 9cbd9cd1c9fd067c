// The widget manager: shown list, message routing, modal loop, update and layer drawing.
#include "ui/UIManager.h"

#include "ui/UIBackend.h"
#include "ui/UIWidget.h"
#include "ui/UIWindow.h"

namespace {

UIBackend& NullBackend()
{
    static UIBackend backend;
    return backend;
}

bool IsMouseMessage(plat::MessageId message)
{
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
}

} // namespace

UIManager::UIManager(UIBackend* backend) : Singleton<UIManager>(this), m_pBackend(backend) {}

UIManager::~UIManager()
{
    for (UIShownNode* node = m_pHead; node;) {
        UIShownNode* next = node->pNext;
        node->pWindow->m_pNode = nullptr;
        delete node;
        node = next;
    }
    m_pHead = m_pTail = m_pRouting = nullptr;
    m_pModal = nullptr;
    for (size_t i = m_Windows.size(); i-- > 0;)
        delete m_Windows[i];
}

UIBackend& UIManager::Backend()
{
    if (Exists() && Get()->m_pBackend)
        return *Get()->m_pBackend;
    return NullBackend();
}

CUIWindow* UIManager::CreateWindow(const char* name, int x, int y, int w, int h, int layer)
{
    CUIWindow* window = new CUIWindow(name);
    m_Windows.push_back(window);
    window->m_Rect = {x, y, x + w, y + h};
    window->m_nLayer = layer;
    return window;
}

void UIManager::ShowWindow(CUIWindow* window)
{
    if (!window)
        return;
    UIShownNode* node = new UIShownNode;
    node->pWindow = window;
    node->pPrev = m_pTail;
    if (m_pTail)
        m_pTail->pNext = node;
    else
        m_pHead = node;
    m_pTail = node;
    window->m_pNode = node;
}

void UIManager::HideWindow(CUIWindow* window)
{
    if (!window || !window->m_pNode)
        return;
    UIShownNode* node = window->m_pNode;
    if (node->pPrev)
        node->pPrev->pNext = node->pNext;
    else
        m_pHead = node->pNext;
    if (node->pNext)
        node->pNext->pPrev = node->pPrev;
    else
        m_pTail = node->pPrev;
    // A window hidden while its message is being routed ends the walk.
    if (m_pRouting == node)
        m_pRouting = nullptr;
    delete node;
    window->m_pNode = nullptr;
}

std::vector<CUIWindow*> UIManager::ShownWindows() const
{
    std::vector<CUIWindow*> windows;
    for (UIShownNode* node = m_pHead; node; node = node->pNext)
        windows.push_back(node->pWindow);
    return windows;
}

void UIManager::HandleMessage(plat::Window*, plat::MessageId message, plat::WParam wParam, plat::LParam lParam)
{
    if (IsMouseMessage(message))
        m_Cursor = {MouseX(lParam), MouseY(lParam)};
    // Input switched off.
    if (!m_bInputEnabled)
        return;
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE) && PressKeyButton(wParam == VK_RETURN))
        return;
    // A modal window takes every message.
    if (m_pModal) {
        m_pModal->HandleMessage(message, wParam);
        UpdateTooltip();
        return;
    }
    // Walk from the topmost window down.
    m_pRouting = m_pTail;
    while (m_pRouting) {
        if (m_bRoutingStopped) {
            m_bRoutingStopped = false;
            return;
        }
        CUIWindow* window = m_pRouting->pWindow;
        if (message == WM_MOUSEMOVE) {
            plat::Rect r = window->DeviceRect();
            int x = MouseX(lParam);
            int y = MouseY(lParam);
            if (!(r.left < x && x < r.right && r.top < y && y < r.bottom)) {
                m_pRouting = m_pRouting->pPrev;
                continue;
            }
        }
        if (window->HandleMessage(message, wParam))
            break;
        // Hiding the routed window (or a nested walk) may have cleared the cursor.
        if (m_pRouting)
            m_pRouting = m_pRouting->pPrev;
    }
    m_pRouting = nullptr;
    // The tooltip of the widget now under the cursor.
    UpdateTooltip();
}

bool UIManager::PressKeyButton(bool enter)
{
    auto buttonOf = [enter](const CUIWindow* window) { return enter ? window->m_pDefault : window->m_pCancel; };
    if (m_pModal) {
        CUIWidget* button = buttonOf(m_pModal);
        return button && button->Activate();
    }
    for (UIShownNode* node = m_pTail; node; node = node->pPrev) {
        CUIWidget* button = buttonOf(node->pWindow);
        if (button && button->IsVisible() && button->IsEnabled())
            return button->Activate();
    }
    return false;
}

void UIManager::UpdateTooltip()
{
    if (!m_pTooltipLabel)
        return;
    const char* tooltip = nullptr;
    if (m_pModal) {
        if (CUIWidget* widget = m_pModal->HitTest(m_Cursor.x, m_Cursor.y))
            tooltip = widget->GetTooltip();
    } else {
        for (UIShownNode* node = m_pHead; node && !tooltip; node = node->pNext) {
            if (CUIWidget* widget = node->pWindow->HitTest(m_Cursor.x, m_Cursor.y))
                tooltip = widget->GetTooltip();
        }
    }
    if (tooltip) {
        m_pTooltipLabel->SetText(tooltip);
        m_pTooltipLabel->SetVisible(true);
    } else {
        m_pTooltipLabel->SetText("");
        m_pTooltipLabel->SetVisible(false);
    }
}

void UIManager::Update()
{
    if (m_nCrossFade > 0 && --m_nCrossFade == 0) {
        m_nBackground[0] = m_nBackground[1];
        m_nBackground[1] = -1;
    }
    // Windows are never destroyed before the manager, so a snapshot stays valid even when an
    // update shows or hides windows. The modal window is updated once, also when shown.
    for (CUIWindow* window : ShownWindows()) {
        if (window == m_pModal)
            continue;
        for (size_t i = 0; i < window->m_Widgets.size(); ++i)
            if (window->m_Widgets[i])
                window->m_Widgets[i]->Update();
    }
    if (m_pModal)
        for (size_t i = 0; i < m_pModal->m_Widgets.size(); ++i)
            if (m_pModal->m_Widgets[i])
                m_pModal->m_Widgets[i]->Update();
}

void UIManager::DrawLayer(int layer)
{
    UIBackend& ui = Backend();
    if (m_nBackground[0] >= 0)
        ui.DrawImageAt(m_nBackground[0], {0.0f, 0.0f}, 255);
    if (m_nBackground[1] >= 0)
        ui.DrawImageAt(m_nBackground[1], {0.0f, 0.0f}, AlphaOf(m_nCrossFade));
    // The modal window is drawn once, last, on top of everything of its layer.
    for (CUIWindow* window : ShownWindows())
        if (window != m_pModal && (layer == -1 || window->m_nLayer == layer))
            window->Draw();
    if (m_pModal && (layer == -1 || m_pModal->m_nLayer == layer))
        m_pModal->Draw();
}

int UIManager::RunModal(CUIWindow* window)
{
    // One modal window at a time.
    if (m_pModal || !window)
        return -1;
    // The windows below lose their focus and hover (the pointers stay).
    for (CUIWindow* shown : ShownWindows()) {
        if (shown->m_pFocus)
            shown->m_pFocus->OnFocusLost();
        if (shown->m_pHover)
            shown->m_pHover->OnMouseLeave();
    }
    // The nested loop runs until EndModal posts the modal-done message.
    m_pModal = window;
    m_nModalResult = -1;
    if (!Backend().PumpMessages())
        Backend().Quit();
    // A loop that ended without EndModal (quit) must not leave the window modal, or no
    // message would ever reach another window again.
    if (m_pModal == window)
        m_pModal = nullptr;
    // The rest of the routing of the closing message is dropped.
    m_bRoutingStopped = true;
    return m_nModalResult;
}

void UIManager::EndModal(int result)
{
    if (!m_pModal)
        return;
    CUIWindow* modal = m_pModal;
    if (modal->m_pFocus)
        modal->m_pFocus->OnFocusLost();
    if (modal->m_pHover)
        modal->m_pHover->OnMouseLeave();
    m_pModal = nullptr;
    m_nModalResult = result;
    Backend().PostModalDone();
}
