// Spinners, scroll bars, list boxes, item lists and option spinners, clicked and dragged
// through their window's message handling.
#include "UITestSupport.h"

#include "ui/UIListBox.h"
#include "ui/UIOptionSpinner.h"
#include "ui/UIPage.h"
#include "ui/UIScrollBar.h"
#include "ui/UISpinner.h"

#include <algorithm>

namespace {

// Each recorded callback's m_nValue is appended here in firing order. SetUp clears it, so every
// test starts from an empty record.
std::vector<int> g_Values;
// The widget name is ignored. Tests compare the whole vector, so how many times a callback fires
// counts as much as the values it carries.
void RecordValue(const char*, CUIEvent* e) { g_Values.push_back(e->m_nValue); }

// The root window is created at size zero. SetUp then sets it to 1024 x 768 so that the widgets
// placed at the tests' coordinates fall inside it and receive the sent messages.
class TestPage : public CUIPage {
public:
    void Build() override { CreateRootWindow("page", -1, 0, 0, 0); }
};

} // namespace

class ListKindsTest : public UITest {
protected:
    void SetUp() override
    {
        // The base fixture runs first. Then the page is built, sized and shown, in that order, so
        // that Click, Move and Send reach its window.
        UITest::SetUp();
        g_Values.clear();
        m_Page.Build();
        m_Page.Window()->SetSize(1024, 768);
        m_Page.Show(true);
    }
    // A vertical bar at (100, 100): track 20 x 100, thumb 20 x 50 (travel 50), arrows 20 x 10.
    CUIScrollBar* VerticalBar(int minimum, int maximum)
    {
        int track = m_Backend.AddImage(20, 100);
        // The thumb image is twice the thumb's width: a disabled bar draws its thumb from source x
        // 20, so the image holds two 20-wide frames.
        int thumb = m_Backend.AddImage(40, 50);
        int arrows = m_Backend.AddImage(80, 20);
        // The bar is placed at 100, 100 with the given range. The final true asks for the vertical
        // layout traced in the layout test.
        return m_Page.AddScrollBar("scroll", track, thumb, arrows, 100, 100, minimum, maximum, 1, true);
    }
    TestPage m_Page;
};

TEST_F(ListKindsTest, ScrollBarLayoutPutsOneArrowBeforeAndOneAfterTheTrack)
{
    CUIScrollBar* bar = VerticalBar(0, 100);
    // The track starts below the upper arrow's 10 pixels: 100 + 10 = 110, and it ends 100 lower at
    // 210. Height is 10 + 100 + 10 = 120, and Travel is the track's 100 less the thumb's 50.
    EXPECT_EQ(bar->m_TrackRect.top, 110);
    EXPECT_EQ(bar->m_TrackRect.bottom, 210);
    EXPECT_EQ(bar->Height(), 120);
    EXPECT_EQ(bar->Spinner()->ArrowRect(0).top, 100);
    EXPECT_EQ(bar->Spinner()->ArrowRect(0).bottom, 110);
    EXPECT_EQ(bar->Spinner()->ArrowRect(1).top, 210);
    EXPECT_EQ(bar->Spinner()->ArrowRect(1).bottom, 220);
    EXPECT_EQ(bar->Travel(), 50);
}

TEST_F(ListKindsTest, ScrollBarArrowsStepOnReleaseAndRepeatAfterTheDelay)
{
    CUIScrollBar* bar = VerticalBar(0, 100);
    bar->SetRange(0, 100, 1);
    // The position is written directly, so no callback or clamping runs before the clicks.
    bar->m_nPosition = 50;
    // Click is a press and a release. A vertical bar steps only on the release, so one click gives
    // exactly one step.
    Click(110, 105); // upper arrow
    EXPECT_EQ(bar->GetPosition(), 49);
    Click(110, 215); // lower arrow
    EXPECT_EQ(bar->GetPosition(), 50);
    // Held: nothing for 400 ms, then one step per frame, never past the range.
    Send(WM_LBUTTONDOWN, 110, 215);
    Frames(24); // the repeat delay elapses at the 24th frame (400 ms)
    EXPECT_EQ(bar->GetPosition(), 50);
    Frames(10); // then every frame steps once
    EXPECT_EQ(bar->GetPosition(), 60);
    // A hundred more steps would reach 160, but the position stops at the maximum of 100.
    Frames(100);
    EXPECT_EQ(bar->GetPosition(), 100);
    Send(WM_LBUTTONUP, 110, 215);
    EXPECT_EQ(bar->GetPosition(), 100);
    // Upper arrow held down to the minimum.
    Send(WM_LBUTTONDOWN, 110, 105);
    // From 100, the 24 delay frames and then 176 steps run far past the minimum; the position
    // stays clamped at 0.
    Frames(200);
    EXPECT_EQ(bar->GetPosition(), 0);
    // A mouse move over the spinner ends the repeat.
    Move(111, 105);
    Frames(5);
    EXPECT_EQ(bar->Spinner()->Held(), 0);
}

TEST_F(ListKindsTest, DraggingTheThumbMovesTwoPerPixelAndReportsEveryMove)
{
    CUIScrollBar* bar = VerticalBar(0, 100);
    // Slot 1 receives the position after each thumb move, with user value 0.
    bar->SetCallback(1, &RecordValue, 0);
    Send(WM_LBUTTONDOWN, 110, 130); // on the thumb (110..160)
    ASSERT_TRUE(bar->IsDragging());
    EXPECT_EQ(m_Page.Window()->m_pCapture, bar);
    // The range of 100 over a travel of 50 gives 2 per pixel. Moving 10 pixels down from the press
    // point 130 gives 20.
    Move(110, 140);
    EXPECT_EQ(bar->GetPosition(), 20);
    // 15 pixels from the press point times 2 gives 30. The captured bar gets the move although the
    // cursor is far from it.
    Move(500, 145); // far outside the window's widgets: the capture still follows
    EXPECT_EQ(bar->GetPosition(), 30);
    // The same point again still fires the callback, which is why g_Values holds 30 twice.
    Move(500, 145);
    Move(110, 1000); // outside the window: the window sees no move at all
    EXPECT_EQ(bar->GetPosition(), 30);
    // 570 pixels times 2 is 1140, cut to the maximum of 100.
    Move(110, 700); // clamped
    EXPECT_EQ(bar->GetPosition(), 100);
    EXPECT_EQ(g_Values, (std::vector<int>{20, 30, 30, 100}));
    Send(WM_LBUTTONUP, 800, 600);
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_EQ(m_Page.Window()->m_pCapture, nullptr);
    // The thumb is drawn at value x travel / range: 100 x 50 / 100 = 50 below its start.
    m_Backend.m_Draws.clear();
    bar->Draw(0, 0, 0);
    // The thumb's top is the track top 110 plus the offset 50, giving 160.
    EXPECT_EQ(m_Backend.DrawsOf("rect").back().dest.top, 160);
    bar->SetEnabled(false);
    m_Backend.m_Draws.clear();
    bar->Draw(0, 0, 0);
    EXPECT_EQ(m_Backend.DrawsOf("rect").back().dest.top, 110) << "disabled: drawn at the minimum";
    EXPECT_EQ(m_Backend.DrawsOf("rect").back().source.left, 20) << "disabled frame";
}

TEST_F(ListKindsTest, ThumbOffsetIsMeasuredFromTheMinimum)
{
    // The range is 50..150. The offset is (value - minimum) x travel / range, so (150 - 50) x 50 /
    // 100 = 50, the full travel, and the minimum gives 0.
    CUIScrollBar* bar = VerticalBar(50, 150);
    // ThumbOffset works from its argument. The stored position does not change the two results.
    bar->m_nPosition = 150;
    EXPECT_EQ(bar->ThumbOffset(150), bar->Travel());
    EXPECT_EQ(bar->ThumbOffset(50), 0);
}

TEST_F(ListKindsTest, HorizontalSpinnerStepsOnPressVerticalOnRelease)
{
    // One 80 x 20 image serves both spinners. Per the arrow ranges below, each arrow is 20 wide
    // and 10 high in the vertical case.
    int image = m_Backend.AddImage(80, 20);
    int value = 5;
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical);
        auto* spinner = new CUISpinner("spinner", vertical);
        spinner->SetImage(image);
        spinner->SetPosition(vertical ? 600 : 500, 500);
        // The spinner reads and writes the bound int, so the test checks value instead of asking
        // the spinner.
        spinner->Bind(&value);
        spinner->SetRange(0, 10, 1);
        m_Page.Window()->AddWidget(spinner);
        // Both passes share value, so it is reset after the spinner is added and before its press.
        value = 5;
        // The second arrow: right (520..540) or lower (510..520).
        int x = vertical ? 605 : 525;
        int y = vertical ? 515 : 505;
        Send(WM_LBUTTONDOWN, x, y);
        // On the press a horizontal spinner has already stepped to 6, while a vertical one is
        // still at 5. After the release both read 6.
        EXPECT_EQ(value, vertical ? 5 : 6);
        Send(WM_LBUTTONUP, x, y);
        EXPECT_EQ(value, 6);
    }
}

TEST_F(ListKindsTest, ListBoxVisibleRowsAndScrollBarEnabling)
{
    CUIScrollBar* bar = VerticalBar(0, 0);
    // A margin of 10 at the top and bottom of the 120-high image leaves an inner height of 100.
    m_Page.m_nListMarginY = 10; // 120 high image: inner 100
    CUIListBox* list = m_Page.AddListBox("list", m_Backend.AddImage(200, 120), 300, 100, bar, -1);
    EXPECT_EQ(list->RowHeight(), 16);
    // The bar's range is 0..0 until the list fills it.
    EXPECT_FALSE(bar->IsEnabled()) << "an empty list disables its bar";
    for (int i = 0; i < 10; ++i)
        list->AddItem(("item" + std::to_string(i)).c_str(), i * 10);
    EXPECT_TRUE(bar->IsEnabled());
    // 100 inner pixels hold 6 whole 16-pixel rows (96). The seventh row would be cut.
    EXPECT_EQ(list->VisibleRows(), 6);
    // The bar's maximum is the number of rows that cannot be seen: 10 items - 6 visible = 4.
    EXPECT_EQ(bar->Maximum(), 4);
    EXPECT_EQ(list->GetItemData(3), 30);
    // An index past the end reads as 0 rather than failing.
    EXPECT_EQ(list->GetItemData(10), 0);
    list->RemoveItem(42); // outside: ignored
    // A negative index is ignored. Neither call changes the count of 10.
    list->SetItemData(-1, 5);
    EXPECT_EQ(list->GetCount(), 10);
    list->ClearItems();
    EXPECT_FALSE(bar->IsEnabled());
}

TEST_F(ListKindsTest, SelectScrollsOneStepAtATimeUntilTheItemIsTheLastVisibleRow)
{
    CUIScrollBar* bar = VerticalBar(0, 0);
    m_Page.m_nListMarginY = 10;
    CUIListBox* list = m_Page.AddListBox("list", m_Backend.AddImage(200, 120), 300, 100, bar, -1);
    for (int i = 0; i < 20; ++i)
        list->AddItem("item", 0);
    bar->SetCallback(1, &RecordValue, 0);
    // Item 9 becomes the last visible row once the top row is 9 - 6 + 1 = 4. The bar gets there
    // one step at a time and reports each of 1, 2, 3 and 4.
    list->Select(9);
    EXPECT_EQ(bar->GetPosition(), 4);
    EXPECT_EQ(g_Values, (std::vector<int>{1, 2, 3, 4}));
    // Item 2 is above the top row 4, so the list scrolls back until item 2 is the top row,
    // position 2.
    list->Select(2);
    EXPECT_EQ(bar->GetPosition(), 2);
    // Both indices are out of range for 20 items. The selection stays at 2.
    list->Select(20); // outside: nothing
    list->Select(-1);
    EXPECT_EQ(list->GetSelected(), 2);
    // A press on the second visible row selects it; keys move the selection.
    Send(WM_LBUTTONDOWN, 350, 100 + 10 + 16 + 5);
    EXPECT_EQ(list->GetSelected(), 3);
    Key(WM_KEYDOWN, VK_DOWN);
    Key(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(list->GetSelected(), 5);
    // Below the last whole visible row nothing is hit.
    Send(WM_LBUTTONDOWN, 350, 100 + 10 + 6 * 16 + 2);
    EXPECT_EQ(list->GetSelected(), 5);
}

TEST_F(ListKindsTest, ListBoxActivatesARowOnADoubleClickOnlyNeverOnARelease)
{
    m_Page.m_nListMarginY = 10;
    // No scroll bar is passed. Activation does not need one.
    CUIListBox* list = m_Page.AddListBox("list", m_Backend.AddImage(200, 120), 300, 100, nullptr, -1);
    for (int i = 0; i < 5; ++i)
        list->AddItem("item", 0);
    list->SetCallback(kCallbackActivated, &RecordValue, 0);
    // 100 + 10 + 2 x 16 + 5 = 147, which is inside the third row (142..158), index 2.
    const int thirdRow = 100 + 10 + 2 * 16 + 5;
    // A plain click selects; a release that activated would name row 0, a wrong row.
    Send(WM_LBUTTONDOWN, 350, thirdRow);
    Send(WM_LBUTTONUP, 350, thirdRow);
    EXPECT_EQ(list->GetSelected(), 2);
    EXPECT_TRUE(g_Values.empty());
    // Only the double click fires the activation callback, with the row index 2 as its value. The
    // release that follows adds nothing.
    Send(WM_LBUTTONDBLCLK, 350, thirdRow);
    Send(WM_LBUTTONUP, 350, thirdRow);
    EXPECT_EQ(g_Values, (std::vector<int>{2}));
}

TEST_F(ListKindsTest, ListBoxDrawsFromTheScrollPositionWithTheSelectionColour)
{
    CUIScrollBar* bar = VerticalBar(0, 0);
    m_Page.m_nListMarginY = 10;
    CUIListBox* list = m_Page.AddListBox("list", m_Backend.AddImage(200, 120), 300, 100, bar, -1);
    for (int i = 0; i < 10; ++i)
        list->AddItem(std::to_string(i).c_str(), 0);
    // Selecting 7 scrolls the top row to 7 - 6 + 1 = 2. Drawing therefore starts with "2".
    list->Select(7);
    m_Backend.m_Draws.clear();
    list->Draw(0, 0, 0);
    auto texts = m_Backend.DrawsOf("text");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().text, "2");
    EXPECT_EQ(texts.back().text, "8"); // the row starting at 206 is drawn, clipped; 222 is below 210
    for (const DrawCall& t : texts)
        EXPECT_EQ(t.colour, t.text == "7" ? 0xFFFF8A00u : 0xFFFFFFFFu);
    EXPECT_TRUE(m_Backend.DrawsOf("fill").empty()) << "no bar unless one is asked for";

    // With a bar, the selected row's whole width is filled before its text is drawn on it.
    list->SetSelectionBar(0xFF8E2F26);
    m_Backend.m_Draws.clear();
    list->Draw(0, 0, 0);
    const auto fills = m_Backend.DrawsOf("fill");
    ASSERT_EQ(fills.size(), 1u);
    // The text positions from the first draw still hold, because the scroll position has not
    // changed since.
    const DrawCall selected = *std::find_if(texts.begin(), texts.end(), [](const DrawCall& t) { return t.text == "7"; });
    EXPECT_EQ(fills[0].colour, 0xFF8E2F26u);
    EXPECT_EQ(fills[0].dest.top, static_cast<int>(selected.at.y));
    // The fill covers exactly one row height, starting at the selected text's y.
    EXPECT_EQ(fills[0].dest.bottom - fills[0].dest.top, list->RowHeight());
    EXPECT_EQ(fills[0].dest.right - fills[0].dest.left, 200) << "the panel's width, margins included";
    // Each loop keeps the last index of its kind. The check then proves the fill comes before the
    // selected row's text.
    size_t fillAt = 0, textAt = 0;
    for (size_t i = 0; i < m_Backend.m_Draws.size(); ++i) {
        if (m_Backend.m_Draws[i].kind == "fill")
            fillAt = i;
        if (m_Backend.m_Draws[i].kind == "text" && m_Backend.m_Draws[i].text == "7")
            textAt = i;
    }
    EXPECT_LT(fillAt, textAt);
}

TEST_F(ListKindsTest, ItemListHoverPressAndRemoval)
{
    // The list is placed at 100, 100 and is 200 wide and 100 high.
    CUIItemList* list = m_Page.AddItemList("items", 0, 100, 100, 200, 100);
    // With zero margins the whole 100-pixel height holds items: 100 / 30 = 3 whole rows of 30.
    list->SetMargins(0, 0);
    list->SetCallback(1, &RecordValue, 0);
    std::vector<std::string> log;
    for (int i = 0; i < 4; ++i) {
        auto* item = new ProbeWidget(("i" + std::to_string(i)).c_str(), &log);
        item->SetSize(200, 30);
        item->m_nImage = m_Backend.AddImage(200, 30);
        // Each item's data is its index i. After a removal the data shows which item moved into
        // which slot.
        list->AddItemWidget(item, i);
    }
    EXPECT_EQ(list->VisibleRows(), 3);
    Move(150, 145); // second item (130..160)
    // A second move inside the same item adds no second "gained" and no second callback.
    Move(151, 146);
    EXPECT_EQ(log, (std::vector<std::string>{"i1:gained"}));
    // Entering the second item fires slot 1 once, with value 1.
    EXPECT_EQ(g_Values, (std::vector<int>{1}));
    Move(150, 105);
    EXPECT_EQ(list->Hovered(), list->ItemWidget(0));
    // Removing the hovered item clears the hover, so the list holds no stale pointer.
    list->RemoveItem(0);
    EXPECT_EQ(list->Hovered(), nullptr);
    EXPECT_EQ(list->GetCount(), 3);
    // The remaining items move up one slot, so index 0 now holds the item whose data is 1.
    EXPECT_EQ(list->GetItemData(0), 1);
    m_Backend.m_Draws.clear();
    list->Draw(100, 100, 0);
    std::vector<int> tops;
    for (const DrawCall& d : m_Backend.DrawsOf("stretch"))
        tops.push_back(d.dest.top);
    // The three remaining 30-high items are drawn 30 apart, starting at 200 for origin arguments
    // 100, 100.
    EXPECT_EQ(tops, (std::vector<int>{200, 230, 260})) << "stacked from the inner top";
}

TEST_F(ListKindsTest, OptionSpinnerFiresTwicePerClickAndStopsAtTheEnds)
{
    // Button 400 x 40 (100-wide frames), arrows 20 x 20, gap 5: arrows at 200..220 and 330..350.
    CUIOptionSpinner* option = m_Page.AddOptionSpinner("opt", 200, 300, m_Backend.AddImage(400, 40),
                                                       m_Backend.AddImage(80, 40), 5, -1, -1);
    // With no items the spinner starts disabled. Adding the first item enables it.
    EXPECT_FALSE(option->IsEnabled());
    // The width is arrow 20 + gap 5 + caption 100 (one 100-wide frame of the 400-wide image) + gap
    // 5 + arrow 20 = 150. The caption starts at 200 + 20 + 5 = 225.
    EXPECT_EQ(option->Width(), 150);
    EXPECT_EQ(option->CaptionRect().left, 225);
    option->SetCallback(1, &RecordValue, 0);
    for (const char* text : {"Low", "Medium", "High"})
        option->AddItem(text, 0);
    EXPECT_TRUE(option->IsEnabled());
    EXPECT_STREQ(option->GetText(), "Low");
    // x = 340 is inside the right arrow (330..350). One click moves Low to Medium.
    Click(340, 320);
    EXPECT_STREQ(option->GetText(), "Medium");
    // Slot 1 fires twice per click, both times with the new index 1.
    EXPECT_EQ(g_Values, (std::vector<int>{1, 1}));
    Click(340, 320);
    g_Values.clear();
    // Already at High, the last item: the text stays High, yet the callback still fires twice with
    // index 2.
    Click(340, 320);
    EXPECT_STREQ(option->GetText(), "High");
    EXPECT_EQ(g_Values, (std::vector<int>{2, 2}));
    // x = 210 is inside the left arrow (200..220). The click steps back to Medium.
    Click(210, 320);
    EXPECT_STREQ(option->GetText(), "Medium");
    // Index 7 is out of range for three items, so the selection stays at 1.
    option->SetSelected(7);
    EXPECT_EQ(option->GetSelected(), 1);
    option->RemoveItem(2);
    // Removing the selected item leaves only Low, and the text follows to it.
    option->RemoveItem(1);
    EXPECT_STREQ(option->GetText(), "Low");
    option->ClearItems();
    EXPECT_FALSE(option->IsEnabled());
    // With no items the text is the empty string, not a null pointer.
    EXPECT_STREQ(option->GetText(), "");
}

TEST_F(ListKindsTest, OwnedItemDataIsFreedOnRemoveAndDestruction)
{
    // Runs under the address sanitizer too: a leak or double free fails there.
    CUIListBox* list = m_Page.AddListBox("list", m_Backend.AddImage(200, 120), 0, 0, nullptr, -1);
    // With this flag set, the list treats each item's data as a malloc'd block it must release.
    list->m_bOwnsItemData = true;
    for (int i = 0; i < 3; ++i)
        list->AddItem("x", reinterpret_cast<intptr_t>(std::malloc(16)));
    list->RemoveItem(1);
    // The test frees no block itself. Every block, including the replaced one, must be released by
    // the list for the sanitizer run to pass.
    list->SetItemData(0, reinterpret_cast<intptr_t>(std::malloc(8)));
    EXPECT_EQ(list->GetCount(), 2);
}
