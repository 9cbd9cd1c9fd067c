// Message routing of the widget manager and its windows: consumption, focus, hover, capture,
// hit tests, modal windows, the routing-stopped flag and layer drawing.
#include "UITestSupport.h"

#include "ui/UIPage.h"

using Log = std::vector<std::string>;

namespace {

// Two stacked windows: "low" (0,0)-(400,300) under "top" (100,100)-(300,250).
struct Stack {
    // Both windows are on layer 0. Their order comes from the order in which they are shown.
    CUIWindow* low;
    CUIWindow* top;
};

} // namespace

class RoutingTest : public UITest {
protected:
    // "top" is shown after "low" and therefore lies above it. With topBackground set, "top" gets a
    // 200 x 150 background image.
    Stack MakeStack(bool topBackground)
    {
        Stack s;
        s.low = Manager().CreateWindow("low", 0, 0, 400, 300, 0);
        s.top = Manager().CreateWindow("top", 100, 100, 200, 150, 0);
        if (topBackground) {
            s.top->m_nBackground = m_Backend.AddImage(200, 150);
        }
        Manager().ShowWindow(s.low);
        Manager().ShowWindow(s.top);
        return s;
    }
};

TEST_F(RoutingTest, PressOnEmptySpotIsConsumedOnlyByAWindowWithBackground)
{
    struct Case {
        bool background;
        Log expected;
    } cases[] = {
        {true, {"t:lost"}},
        {false, {"t:lost", "l:down0", "l:gained"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background);
        // A second live manager is refused, as the singleton test shows, so the old one is reset
        // before the new one is built.
        m_pManager.reset();
        m_pManager = std::make_unique<UIManager>(&m_Backend);
        m_Log.clear();
        Stack s = MakeStack(c.background);
        // The probe covers screen 140..180 x 200..240, inside "top" (100..300 x 100..250) but
        // under no widget of "top".
        AddProbe(s.low, "l", {140, 200, 180, 240});     // under the empty spot of "top"
        ProbeWidget* t = AddProbe(s.top, "t", {0, 0, 20, 20}); // the focus of "top"
        ASSERT_EQ(s.top->m_pFocus, t);
        // The press lands at local (60, 120) in "top", on no widget. Only a background stops it
        // there. Without one, the press falls through to "low", whose probe is pressed and gains
        // focus.
        Send(WM_LBUTTONDOWN, 160, 220);
        EXPECT_EQ(m_Log, c.expected);
        EXPECT_EQ(s.top->m_pFocus, nullptr) << "an empty spot takes the focus away";
    }
}

TEST_F(RoutingTest, KeysAndCharactersReachEveryShownWindowsFocusTopFirst)
{
    Stack s = MakeStack(true);
    AddProbe(s.low, "l", {0, 0, 10, 10});
    AddProbe(s.top, "t", {0, 0, 10, 10});
    Key(WM_KEYDOWN, VK_LEFT);
    Key(WM_CHAR, 'a');
    // 37 is VK_LEFT. Each message reaches the focus of every shown window, "top" before "low", and
    // neither window consumes it.
    EXPECT_EQ(m_Log, (Log{"t:key37", "l:key37", "t:chara", "l:chara"}));
}

TEST_F(RoutingTest, CaptureTakesKeysBeforeTheFocus)
{
    Stack s = MakeStack(true);
    AddProbe(s.top, "f", {0, 0, 10, 10});
    // Capture is set by hand. The character goes to "c" only, and the focus "f" never sees it.
    ProbeWidget* c = AddProbe(s.top, "c", {20, 0, 30, 10});
    s.top->m_pCapture = c;
    Key(WM_CHAR, 'x');
    EXPECT_EQ(m_Log, (Log{"c:charx"}));
}

TEST_F(RoutingTest, MouseMoveReachesEveryWindowUnderTheCursorAndHoverStaysWhenLeft)
{
    Stack s = MakeStack(true);
    AddProbe(s.low, "l", {150, 150, 250, 250}); // overlaps "top" at screen (150..250)
    // Move(160, 160) lies inside both probes, so each window gets enter and move, "top" first.
    AddProbe(s.top, "t", {40, 40, 100, 100});   // screen (140..200)
    Move(160, 160);
    EXPECT_EQ(m_Log, (Log{"t:enter", "t:move", "l:enter", "l:move"}));
    // Outside "top" but inside "low": "top" keeps its hover, no leave.
    m_Log.clear();
    // (350, 280) is outside "top" (bottom-right 300, 250) but inside "low". Only "low" learns that
    // the cursor left its probe.
    Move(350, 280);
    EXPECT_EQ(m_Log, (Log{"l:leave"}));
    EXPECT_NE(s.top->m_pHover, nullptr);
    EXPECT_EQ(s.low->m_pHover, nullptr);
    EXPECT_EQ(m_Backend.m_Cursors, (std::vector<int>{0, 0, 0})) << "hit cursor, hit cursor, reset on leave";
}

TEST_F(RoutingTest, ReleaseOutsideTheWindowReachesNoWidgetNotEvenTheCapture)
{
    CUIWindow* w = Manager().CreateWindow("w", 100, 100, 100, 100, 0);
    Manager().ShowWindow(w);
    ProbeWidget* p = AddProbe(w, "p", {10, 10, 50, 50});
    w->m_pCapture = p;
    // Both messages lie outside the window's rect. They are dropped before the capture is
    // considered.
    Send(WM_LBUTTONUP, 500, 500);
    Send(WM_RBUTTONDBLCLK, 500, 500);
    EXPECT_TRUE(m_Log.empty());
    Send(WM_LBUTTONUP, 190, 190); // inside the window, outside the widget: the capture gets it
    EXPECT_EQ(m_Log, (Log{"p:up0"}));
}

TEST_F(RoutingTest, HitTestFirstAddedWinsAndEdgesAreStrict)
{
    // The backbuffer is twice the logical size, so HitTest halves its arguments. For example, (80,
    // 100) is logical (40, 50), which is local (30, 30) in the window at (10, 20).
    m_Backend.m_nBackWidth = 2048; // window pixels are twice the logical ones
    m_Backend.m_nBackHeight = 1536;
    CUIWindow* w = Manager().CreateWindow("w", 10, 20, 300, 300, 0);
    ProbeWidget* first = AddProbe(w, "first", {0, 0, 50, 50});
    ProbeWidget* second = AddProbe(w, "second", {25, 25, 100, 100});
    ProbeWidget* hidden = AddProbe(w, "hidden", {200, 200, 250, 250});
    hidden->SetVisible(false);
    ProbeWidget* clear = AddProbe(w, "clear", {150, 0, 200, 50});
    clear->m_bMouseTransparent = true;
    struct Case {
        int x, y;
        CUIWidget* expected;
    } cases[] = {
        {2 * 40, 2 * 50, first},      // overlap: the first added wins
        {2 * 10, 2 * 30, nullptr},    // exactly on the left edge
        {2 * 11, 2 * 20, nullptr},    // exactly on the top edge
        {2 * 11, 2 * 21, first},
        {2 * 60, 2 * 70, second},     // right edge of "first" is 60: strict
        {2 * 59 + 1, 2 * 69 + 1, first},
        {2 * 230, 2 * 240, nullptr},  // hidden
        {2 * 170, 2 * 40, nullptr},   // mouse-transparent
        {2 * 109, 2 * 119, second},
        {2 * 110, 2 * 120, nullptr},  // bottom-right corner of "second"
    };
    for (const Case& c : cases)
        EXPECT_EQ(w->HitTest(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(RoutingTest, HiddenFocusIsDroppedWithoutFocusLost)
{
    CUIWindow* w = Manager().CreateWindow("w", 0, 0, 100, 100, 0);
    Manager().ShowWindow(w);
    ProbeWidget* p = AddProbe(w, "p", {10, 10, 50, 50});
    p->SetVisible(false);
    // The key drops the hidden focus without calling its lost handler. No probe logs anything.
    Key(WM_CHAR, 'q');
    EXPECT_EQ(w->m_pFocus, nullptr);
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(RoutingTest, PressMovesFocusAndDisabledInputOrInactiveWindowIgnoresAll)
{
    CUIWindow* w = Manager().CreateWindow("w", 0, 0, 100, 100, 0);
    Manager().ShowWindow(w);
    AddProbe(w, "a", {0, 0, 40, 40});
    AddProbe(w, "b", {50, 50, 90, 90});
    Send(WM_RBUTTONDOWN, 60, 60);
    // 2 is the right button. The pressed widget is told of the press before focus moves from "a"
    // to "b".
    EXPECT_EQ(m_Log, (Log{"b:down2", "a:lost", "b:gained"}));
    m_Log.clear();
    Send(WM_LBUTTONDOWN, 60, 60);
    // A press on the widget that already has focus still sends "gained".
    EXPECT_EQ(m_Log, (Log{"b:down0", "b:gained"})) << "gained again although already the focus";
    m_Log.clear();
    Manager().m_bInputEnabled = false;
    Click(20, 20);
    Manager().m_bInputEnabled = true;
    w->m_bActive = false;
    // Both clicks hit "a" but are ignored: the first because input is off, the second because the
    // window is inactive.
    Click(20, 20);
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(RoutingTest, WorldScrollingWindowShiftsTheCursorByTheViewOffset)
{
    CUIWindow* w = Manager().CreateWindow("w", 0, 0, 1024, 768, 1);
    w->m_bScrollsWithWorld = true;
    Manager().ShowWindow(w);
    AddProbe(w, "p", {300, 300, 340, 340});
    // The fractions are dropped: 110 + 200 = 310 and 210 + 100 = 310, inside the probe.
    m_Backend.m_ViewOffset = {200.7f, 100.2f};
    Send(WM_LBUTTONDOWN, 110, 210); // + (200, 100) = (310, 310)
    EXPECT_EQ(m_Log.front(), "p:down0");
}

namespace {
// The callback is a plain function pointer with no captures. The window to hide is therefore
// passed through this global.
CUIWindow* g_pHideTarget = nullptr;
void HideOnActivate(const char*, CUIEvent*) { UIManager::Get()->HideWindow(g_pHideTarget); }
} // namespace

TEST_F(RoutingTest, CallbackHidingItsWindowEndsTheWalk)
{
    // A key message is never consumed, so without the hide it would reach "low" too.
    Stack s = MakeStack(false);
    AddProbe(s.low, "l", {0, 0, 10, 10});
    // Hider forwards a key-down straight to its slot 0 callback. The test needs no mouse hit to
    // trigger it.
    class Hider : public CUIWidget {
    public:
        using CUIWidget::CUIWidget;
        void OnKeyDown(int) override { FireCallback(0, &m_Event); }
        CUIEvent m_Event;
    };
    auto* hider = new Hider("h");
    hider->SetCallback(0, &HideOnActivate, 0);
    s.top->AddWidget(hider);
    // The target must be set before the key is sent, because the callback reads it during routing.
    g_pHideTarget = s.top;
    Key(WM_KEYDOWN, 'A');
    EXPECT_TRUE(m_Log.empty());
    EXPECT_FALSE(s.top->IsShown());
    // "top" is hidden now, so the same key reaches "low", whose probe logs 65, the code of 'A'.
    Key(WM_KEYDOWN, 'A');
    EXPECT_EQ(m_Log, (Log{"l:key65"}));
}

TEST_F(RoutingTest, RunModalRoutesOnlyToTheModalWindowAndEndModalReturnsTheResult)
{
    Stack s = MakeStack(false);
    AddProbe(s.low, "l", {0, 0, 50, 50});
    CUIWindow* dialog = Manager().CreateWindow("dlg", 500, 500, 100, 100, 2);
    AddProbe(dialog, "d", {0, 0, 50, 50});
    int nested = 0;
    m_Backend.m_Pump = [&] {
        // The nested loop: a character and a click reach only the dialog; then it is ended.
        Key(WM_CHAR, 'z');
        // (20, 20) is not on the dialog at (500, 500). Modal routing keeps the click from "low" as
        // well, so nothing logs it.
        Click(20, 20);
        nested = Manager().RunModal(s.top); // a second modal window is refused
        Manager().EndModal(7);
        return true;
    };
    m_Log.clear();
    int result = Manager().RunModal(dialog);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(nested, -1);
    EXPECT_EQ(m_Backend.m_nModalDonePosts, 1);
    EXPECT_EQ(m_Backend.m_nQuits, 0);
    EXPECT_EQ(Manager().m_pModal, nullptr);
    // Entering the modal loop takes focus from "low". Ending it takes focus from the dialog's
    // probe.
    EXPECT_EQ(m_Log, (Log{"l:lost", "d:charz", "d:lost"}));
    // The flag stays set after the loop returns. It swallows one later message, as the
    // routing-stopped test shows.
    EXPECT_TRUE(Manager().RoutingStopped());
}

TEST_F(RoutingTest, EnterAndEscapePressTheKeyButtonsOfTheModalOrTheTopmostWindowThatHasThem)
{
    // "low" has both key buttons, "top" only a cancel button; "dlg" is run modally.
    Stack s = MakeStack(true);
    auto button = [&](CUIWindow* window, const char* name) {
        CUIWidget* widget = AddProbe(window, name, {0, 0, 10, 10});
        widget->SetCallback(kCallbackActivated, [](const char* n, CUIEvent* e) {
            // The lambda captures nothing, so the log is reached through the user value given with
            // the callback.
            reinterpret_cast<Log*>(e->m_nUser)->push_back(std::string("pressed ") + n);
        }, reinterpret_cast<intptr_t>(&m_Log));
        return widget;
    };
    CUIWidget* lowOk = button(s.low, "lowOk");
    CUIWidget* lowBack = button(s.low, "lowBack");
    CUIWidget* topBack = button(s.top, "topBack");
    s.low->SetKeyButtons(lowOk, lowBack);
    s.top->SetKeyButtons(nullptr, topBack);
    m_Log.clear();
    Key(WM_KEYDOWN, VK_ESCAPE); // the topmost window's cancel
    Key(WM_KEYDOWN, VK_RETURN); // "top" has no default: the next window's
    topBack->SetEnabled(false);
    Key(WM_KEYDOWN, VK_ESCAPE); // a disabled button is passed over
    topBack->SetEnabled(true);
    topBack->SetVisible(false);
    // A disabled or a hidden cancel button of "top" is skipped, and "low"'s cancel button is
    // pressed instead.
    Key(WM_KEYDOWN, VK_ESCAPE); // and so is a hidden one
    EXPECT_EQ(m_Log, (Log{"pressed topBack", "pressed lowOk", "pressed lowBack", "pressed lowBack"}));
    // A pressed key goes no further: the focus never sees it. Another key is routed as before.
    m_Log.clear();
    Key(WM_KEYDOWN, VK_LEFT);
    // The key reaches "low"'s focus, the first probe added to it. "top"'s hidden focus receives
    // nothing.
    EXPECT_EQ(m_Log, (Log{"lowOk:key37"}));

    // A modal window without key buttons takes the keys itself; nothing below is pressed.
    CUIWindow* dialog = Manager().CreateWindow("dlg", 500, 500, 100, 100, 2);
    CUIWidget* dialogOk = button(dialog, "dlgOk");
    m_Backend.m_Pump = [&] {
        Key(WM_KEYDOWN, VK_ESCAPE);
        // The first Escape reaches the dialog's focus as key 27. After the buttons are set, Enter
        // presses "dlgOk" itself, and nothing below the dialog is pressed.
        dialog->SetKeyButtons(dialogOk, nullptr);
        Key(WM_KEYDOWN, VK_RETURN);
        Manager().EndModal(0);
        return true;
    };
    m_Log.clear();
    Manager().RunModal(dialog);
    EXPECT_EQ(m_Log, (Log{"lowOk:lost", "dlgOk:key27", "pressed dlgOk", "dlgOk:lost"}));
}

TEST_F(RoutingTest, QuitDuringModalQuitsAgainAndFreesTheModalSlot)
{
    CUIWindow* dialog = Manager().CreateWindow("dlg", 0, 0, 100, 100, 2);
    // A pump that returns false stands for a quit message. RunModal returns -1, posts the quit
    // again and empties the modal slot.
    m_Backend.m_Pump = [] { return false; };
    EXPECT_EQ(Manager().RunModal(dialog), -1);
    EXPECT_EQ(m_Backend.m_nQuits, 1);
    EXPECT_EQ(Manager().m_pModal, nullptr);
}

TEST_F(RoutingTest, RoutingStoppedFlagSwallowsTheNextWalkedMessageOnce)
{
    CUIWindow* w = Manager().CreateWindow("w", 0, 0, 100, 100, 0);
    Manager().ShowWindow(w);
    AddProbe(w, "p", {0, 0, 50, 50});
    CUIWindow* dialog = Manager().CreateWindow("dlg", 0, 0, 10, 10, 2);
    m_Backend.m_Pump = [&] {
        Manager().EndModal(1);
        return true;
    };
    EXPECT_EQ(Manager().RunModal(dialog), 1);
    m_Log.clear();
    // The flag left by RunModal swallows this one character and is then cleared. The next
    // character is routed normally.
    Key(WM_CHAR, 'a');
    EXPECT_TRUE(m_Log.empty()) << "swallowed";
    EXPECT_FALSE(Manager().RoutingStopped());
    Key(WM_CHAR, 'b');
    EXPECT_EQ(m_Log, (Log{"p:charb"}));
}

TEST_F(RoutingTest, DrawLayerDrawsOneLayerOrAllAndTheModalWindowLast)
{
    int images[3];
    CUIWindow* windows[3];
    for (int layer = 0; layer < 3; ++layer) {
        images[layer] = m_Backend.AddImage(10, 10);
        windows[layer] = Manager().CreateWindow("w", 0, 0, 10, 10, layer);
        windows[layer]->m_nBackground = images[layer];
    }
    // The windows are shown in the order 2, 0, 1. Drawing every layer follows that order rather
    // than the layer numbers.
    Manager().ShowWindow(windows[2]);
    Manager().ShowWindow(windows[0]);
    Manager().ShowWindow(windows[1]);
    auto drawn = [&] {
        std::vector<int> ids;
        for (const DrawCall& d : m_Backend.m_Draws)
            ids.push_back(d.id);
        m_Backend.m_Draws.clear();
        return ids;
    };
    Manager().DrawLayer(1);
    EXPECT_EQ(drawn(), (std::vector<int>{images[1]}));
    Manager().DrawLayer(-1);
    EXPECT_EQ(drawn(), (std::vector<int>{images[2], images[0], images[1]}));
    // A modal window is drawn once, after the others, also when it is shown.
    Manager().m_pModal = windows[0];
    Manager().DrawLayer(-1);
    EXPECT_EQ(drawn(), (std::vector<int>{images[2], images[1], images[0]}));
    Manager().m_pModal = nullptr;
}

TEST_F(RoutingTest, WindowDrawUsesFadeForWidgetsAndTransparencyForTheBackground)
{
    CUIWindow* w = Manager().CreateWindow("w", 5, 6, 100, 100, 0);
    w->m_nBackground = m_Backend.AddImage(100, 100);
    w->m_nTransparency = 55;
    CUIWidget* widget = new CUIWidget("img");
    widget->SetImage(m_Backend.AddImage(10, 10));
    widget->m_nExtraTransparency = 5;
    w->AddWidget(widget);
    Manager().ShowWindow(w);
    Manager().DrawLayer(0);
    ASSERT_EQ(m_Backend.m_Draws.size(), 2u);
    // The background is drawn at 255 - 55 = 200. The widget at 255 - 5 = 250, and it is shifted by
    // the window's x of 5.
    EXPECT_EQ(m_Backend.m_Draws[0].alpha, 200);
    EXPECT_EQ(m_Backend.m_Draws[1].alpha, 250) << "no fade: only the extra transparency";
    EXPECT_EQ(m_Backend.m_Draws[1].dest.left, 5);
    m_Backend.m_Draws.clear();
    w->SetFade(300);
    // A fade above 255 is stored as 255.
    EXPECT_EQ(w->m_nFade, 255);
    w->SetFade(100);
    Manager().DrawLayer(0);
    // With a fade of 100, the background draws at 155 and the widget at 150, five below it because
    // of its extra transparency.
    EXPECT_EQ(m_Backend.m_Draws[0].alpha, 155);
    EXPECT_EQ(m_Backend.m_Draws[1].alpha, 150);
}

TEST_F(RoutingTest, TooltipLabelFollowsTheWidgetUnderTheCursor)
{
    CUIWindow* w = Manager().CreateWindow("w", 0, 0, 300, 300, 0);
    Manager().ShowWindow(w);
    ProbeWidget* p = AddProbe(w, "p", {10, 10, 50, 50});
    p->SetTooltip("Tip");
    CUIWidget* label = new CUIWidget("tip");
    w->AddWidget(label);
    Manager().SetTooltipLabel(label);
    Move(20, 20);
    EXPECT_STREQ(label->GetText(), "Tip");
    EXPECT_TRUE(label->IsVisible());
    Move(200, 200);
    // Away from any widget with a tooltip, the label's text is emptied and the label is hidden.
    EXPECT_STREQ(label->GetText(), "");
    EXPECT_FALSE(label->IsVisible());
}

TEST_F(RoutingTest, CallbacksCarryTheUserValueAndNamesAreCut)
{
    // The callback lambda captures nothing, so it reports through these statics.
    static intptr_t seen = 0;
    static std::string seenName;
    CUIWidget widget("a_name_longer_than_nineteen");
    // The name keeps only its first 19 characters, and the callback receives that cut name.
    EXPECT_STREQ(widget.Name(), "a_name_longer_than_");
    int object = 0;
    widget.SetCallback(0, [](const char* name, CUIEvent* e) {
        seen = e->m_nUser;
        seenName = name;
    }, reinterpret_cast<intptr_t>(&object));
    // A mouse release fires slot 0 with the user value given to SetCallback.
    widget.OnMouseUp(0, 0, 0);
    EXPECT_EQ(seen, reinterpret_cast<intptr_t>(&object));
    EXPECT_EQ(seenName, "a_name_longer_than_");
    widget.SetCallback(9, nullptr, 0); // outside the six slots: ignored
}

TEST_F(RoutingTest, ManagerIsASingleton)
{
    try {
        // Building the manager throws a heap-allocated Exception pointer. The handler must delete
        // it.
        UIManager second(&m_Backend);
        ADD_FAILURE() << "a second manager was built";
    } catch (Exception* e) {
        EXPECT_EQ(e->Description(), "Singleton class already exists. No two singleton classes could be instantiated");
        delete e;
    }
}
