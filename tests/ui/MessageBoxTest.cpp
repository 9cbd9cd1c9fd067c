// The message box: its layout, the button choices, and ShowMessage run through a nested
// message loop that clicks like a person would.
#include "UITestSupport.h"

#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIMessageBox.h"

class MessageBoxTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // The backend answers these paths with fixed image sizes. The box's layout is derived from
        // these sizes, not from files.
        m_Backend.m_PathSizes["Resource\\button.pic"] = {400, 40};
        m_Backend.m_PathSizes["Resource\\PageBk.pic"] = {200, 200};
        StringTable::Instance().Clear();
        // The table is cleared first so ids left over from other tests cannot answer. Id 40 is the
        // message that ShowMessage is given below.
        StringTable::Instance().Parse("1 \"|\"\n2 \"OK\"\n3 \"Cancel\"\n40 \"Quit the game now?\"\n");
    }
};

TEST_F(MessageBoxTest, ButtonPlacesComeFromTheButtonImage)
{
    CUIMessageBox box;
    box.Build();
    CUIWindow* window = box.Window();
    EXPECT_EQ(window->m_Rect.left, 272);
    EXPECT_EQ(window->m_Rect.top, 274);
    EXPECT_EQ(window->Width(), 480);
    EXPECT_EQ(window->m_nLayer, 2);
    EXPECT_FALSE(window->IsShown());
    // A button is one 100-wide frame of the 400-wide button image.
    EXPECT_EQ(box.m_pFirst->Width(), 100);
    struct Case {
        void (CUIMessageBox::*show)();
        bool firstVisible, secondVisible;
        // firstX and secondX are left edges inside the 480-wide window. Both shown: 35 and 345
        // leave 35 pixels at each side. One shown: (480 - 100) / 2 = 190 centres it.
        int firstX, secondX;
    } cases[] = {
        {&CUIMessageBox::ShowBothButtons, true, true, 35, 345},
        {&CUIMessageBox::ShowFirstButton, true, false, 190, 345},
        {&CUIMessageBox::ShowSecondButton, false, true, 190, 190},
    };
    for (const Case& c : cases) {
        (box.*c.show)();
        EXPECT_EQ(box.m_pFirst->IsVisible(), c.firstVisible);
        EXPECT_EQ(box.m_pSecond->IsVisible(), c.secondVisible);
        if (c.firstVisible) {
            EXPECT_EQ(box.m_pFirst->m_Rect.left, c.firstX);
        }
        if (c.secondVisible) {
            EXPECT_EQ(box.m_pSecond->m_Rect.left, c.secondX);
        }
        EXPECT_EQ(box.m_pFirst->m_Rect.top, 155);
        EXPECT_EQ(box.m_pSecond->m_Rect.top, 155);
    }
    EXPECT_EQ(std::string(box.m_pFirst->Line(0)), "OK");
    box.SetMessage("A message long enough to need more than one line of the box's label");
    // The long message is laid out over more than one line within the label's 420 width.
    EXPECT_NE(std::string(box.m_pLabel->LaidOutText()).find('\n'), std::string::npos);
    EXPECT_EQ(box.m_pLabel->Width(), 420);
}

TEST_F(MessageBoxTest, ShowMessageReturnsWhichButtonWasClicked)
{
    struct Case {
        bool first, second;
        // The added 50 is half a button width, so each click lands in the middle of the chosen
        // button.
        int clickX; // window pixels of the button to click (window at 272, 274)
        bool expected;
    } cases[] = {
        {true, true, 272 + 35 + 50, true},
        {true, true, 272 + 345 + 50, false},
        {true, false, 272 + 190 + 50, true},
        {false, true, 272 + 190 + 50, false},
    };
    for (const Case& c : cases) {
        // The nested loop calls this pump. The click answers the box, and returning true lets the
        // loop read the message that ends it.
        m_Backend.m_Pump = [&] {
            Click(c.clickX, 274 + 155 + 20);
            return true; // the modal-done message that EndModal posted
        };
        int posts = m_Backend.m_nModalDonePosts;
        EXPECT_EQ(ShowMessage(40, c.first, c.second, nullptr, nullptr), c.expected) << c.clickX;
        // Each ShowMessage ends with exactly one modal-done post.
        EXPECT_EQ(m_Backend.m_nModalDonePosts, posts + 1);
        EXPECT_EQ(Manager().m_pModal, nullptr);
        // After a modal loop the next routed message is swallowed once. This key spends that
        // swallow so the next case starts clean.
        Key(WM_CHAR, 'x'); // clears the routing-stopped flag left by the dialog
    }
}

TEST_F(MessageBoxTest, EnterAnswersWithTheFirstShownButtonAndEscapeWithTheLast)
{
    struct Case {
        bool first, second;
        int key;
        // The expected answers: Enter returns the first shown button's answer and Escape the last
        // shown one's. With a single button, both keys give that button's answer.
        bool expected;
    } cases[] = {
        {true, true, VK_RETURN, true},  {true, true, VK_ESCAPE, false}, {true, false, VK_RETURN, true},
        {true, false, VK_ESCAPE, true}, {false, true, VK_RETURN, false}, {false, true, VK_ESCAPE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << c.second << " key " << c.key);
        bool openAfterOtherKey = false;
        m_Backend.m_Pump = [&] {
            // A key nothing answers to is passed over; the box stays open for the next one.
            Key(WM_KEYDOWN, 'Q');
            // The box must still be modal after the unanswered key. Otherwise the second key would
            // reach no dialog.
            openAfterOtherKey = Manager().m_pModal != nullptr;
            Key(WM_KEYDOWN, c.key);
            return true;
        };
        EXPECT_EQ(ShowMessage(40, c.first, c.second, nullptr, nullptr), c.expected);
        EXPECT_TRUE(openAfterOtherKey);
        EXPECT_EQ(Manager().m_pModal, nullptr);
        Key(WM_CHAR, 'x');
    }
}

TEST_F(MessageBoxTest, ShowMessageWhileAnotherModalRunsReturnsFalseAtOnce)
{
    CUIWindow* other = Manager().CreateWindow("dlg", 0, 0, 10, 10, 2);
    bool result = true;
    int pumps = 0;
    // The outer pump calls ShowMessage on its first call only. Then it ends the outer modal loop
    // with 0.
    m_Backend.m_Pump = [&] {
        if (++pumps == 1)
            result = ShowMessage(40, true, false, "Yes", nullptr);
        Manager().EndModal(0);
        return true;
    };
    EXPECT_EQ(Manager().RunModal(other), 0);
    EXPECT_FALSE(result);
    // The refused inner box returned false at once without pumping. That leaves the count at one.
    EXPECT_EQ(pumps, 1) << "the inner box never ran a loop";
}
