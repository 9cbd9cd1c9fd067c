// Tutorial scripts: reading pages and boxes (also from short or overfull scripts), placing the
// boxes, and moving on only on each page's own message.
#include "core/MessageQueue.h"
#include "core/StringTable.h"
#include "support/PuzzleFixture.h"
#include "play/Tutorial.h"
#include "ui/UILabel.h"
#include "ui/UIManager.h"
#include "ui/UIPicture.h"

#include <gtest/gtest.h>

namespace {

using puzzletest::GameFolder;

// Each test writes a script into a fresh game folder and drives the tutorial by posting numbered
// messages to the queue, one Frame at a time. Members are built in declaration order and destroyed
// in reverse, so the tutorial is torn down before the UI manager, the queue and the folder.
class TutorialTest : public ::testing::Test {
protected:
    void Load(const std::string& script)
    {
        // The script goes to disk under the folder path with '/', while the tutorial gets the
        // backslash form of the same game path; each Load replaces the pages of the one before,
        // which the table of scripts further down relies on.
        m_Folder.Write("Template/tour.txt", script);
        m_Tutorial.Load("Template\\tour.txt");
    }
    // One pass of the main loop.
    void Frame()
    {
        // Update runs before Tick, so a message posted just before a Frame is seen by that Frame's
        // Update, as the page checks after each single Frame expect.
        m_Tutorial.Update();
        m_Queue.Tick();
    }

    GameFolder m_Folder;
    CMessageQueue m_Queue;
    UIManager m_UI{nullptr};
    CTutorial m_Tutorial;
};

TEST_F(TutorialTest, PagesAndBoxesAreReadAsTheScriptGivesThem)
{
    // After the slash-enclosed remark comes the page count; each page is its message, its box
    // count and nine tokens per box: text, width, x, y, four more numbers and a world flag. The
    // second box, 701 400 500 50 1 2 3 4 1, gives fHeadY from the last of the four (4) and bWorld
    // 1.
    Load("/ two pages / 2\n"
         "101 2   700 300 100 120 10 20 30 40 0   701 400 500 50 1 2 3 4 1\n"
         "205 0\n");
    ASSERT_EQ(m_Tutorial.PageCount(), 2);
    EXPECT_FALSE(m_Tutorial.Finished());
    const TUTORIAL_PAGE* first = m_Tutorial.Page(0);
    ASSERT_EQ(first->Boxes.size(), 2u);
    EXPECT_EQ(first->nMessage, 101);
    const TUTORIAL_BOX& box = first->Boxes[1];
    EXPECT_EQ(box.nText, 701);
    EXPECT_EQ(box.nWidth, 400);
    EXPECT_FLOAT_EQ(box.fX, 500.0f);
    EXPECT_FLOAT_EQ(box.fY, 50.0f);
    EXPECT_FLOAT_EQ(box.fHeadY, 4.0f);
    EXPECT_EQ(box.bWorld, 1);
    EXPECT_EQ(m_Tutorial.Page(1)->nMessage, 205);
    EXPECT_TRUE(m_Tutorial.Page(1)->Boxes.empty());
}

TEST_F(TutorialTest, BoxesArePlacedInsideTheirPanelsAndUnusedSlotsHide)
{
    // One box with width 300 at x 100, y 120. The label sits 35 pixels inside the panel on each
    // side: left 100 + 35 = 135, top 120 + 35 = 155, width 300 - 2 * 35 = 230.
    Load("1 101 1 700 300 100 120 10 20 30 40 0\n");
    CUIFrame* panel = m_Tutorial.Panel(0);
    CUITypewriter* label = m_Tutorial.Label(0);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_TRUE(label->IsVisible());
    EXPECT_EQ(panel->m_Rect.left, 100);
    EXPECT_EQ(panel->m_Rect.top, 120);
    EXPECT_EQ(panel->Width(), 300);
    EXPECT_EQ(panel->Height(), 150) << "a short text keeps the panel 150 high";
    EXPECT_EQ(label->m_Rect.left, 135);
    EXPECT_EQ(label->m_Rect.top, 155);
    EXPECT_EQ(label->Width(), 230);
    // With a single box only slot 0 shows; slots 1 up to kMaxBoxes - 1 keep hidden panels and
    // labels.
    for (int slot = 1; slot < CTutorial::kMaxBoxes; ++slot) {
        EXPECT_FALSE(m_Tutorial.Panel(slot)->IsVisible()) << slot;
        EXPECT_FALSE(m_Tutorial.Label(slot)->IsVisible()) << slot;
    }
}

TEST_F(TutorialTest, APageStaysUntilItsOwnMessageArrives)
{
    // Three pages with no boxes, waiting for messages 300, 101 and 101 in that order.
    Load("3  300 0  101 0  101 0\n");
    m_Queue.Post(101, 0, 0);
    for (int frame = 0; frame < 4; ++frame)
        Frame();
    EXPECT_EQ(m_Tutorial.CurrentPage(), 0) << "a click does not move a page that waits for 300";
    m_Queue.Post(300, 0, 0);
    Frame();
    EXPECT_EQ(m_Tutorial.CurrentPage(), 1);
    EXPECT_EQ(m_Queue.Size(), 0u) << "the message is consumed";
    m_Queue.Post(101, 0, 0);
    Frame();
    EXPECT_EQ(m_Tutorial.CurrentPage(), 2);
    m_Queue.Post(101, 0, 0);
    Frame();
    EXPECT_TRUE(m_Tutorial.Finished());
    m_Queue.Post(101, 0, 0);
    Frame();
    EXPECT_EQ(m_Queue.Size(), 1u) << "a finished tutorial takes nothing";
}

TEST_F(TutorialTest, AClickOnATypingTextShowsItWholeAndTheNextTurnsThePage)
{
    StringTable::Instance().Clear();
    StringTable::Instance().Parse("700 \"Welcome to the river, where the ferryman works all day.\"\n");
    // Two clicked pages with a text; a last one that waits for another message.
    Load("3  101 1 700 300 10 10 50 50 90 90 0  101 1 700 300 10 10 50 50 90 90 0  205 1 700 300 10 10 50 50 90 90 0\n");
    CUITypewriter* label = m_Tutorial.Label(0);
    Frame();
    // After one Frame the text has begun typing but is still short of its full length.
    ASSERT_GT(label->m_nLength, 10);
    ASSERT_LT(label->ShownCount(), label->m_nLength) << "the text types a letter a frame";
    m_Queue.Post(101, 0, 0);
    Frame();
    EXPECT_EQ(m_Tutorial.CurrentPage(), 0) << "the click showed the text; it did not turn the page";
    EXPECT_EQ(label->ShownCount(), label->m_nLength);
    EXPECT_STREQ(label->LaidOutText(), label->m_szFull);
    m_Queue.Post(101, 0, 0);
    Frame();
    EXPECT_EQ(m_Tutorial.CurrentPage(), 1);
    // A page whose text has typed out turns at the first click.
    for (int frame = 0; frame <= label->m_nLength; ++frame)
        Frame();
    // The loop before ran m_nLength + 1 frames, enough to type every letter at one a frame, so
    // this single click turns the page.
    m_Queue.Post(101, 0, 0);
    Frame();
    EXPECT_EQ(m_Tutorial.CurrentPage(), 2);
    // Another message turns its page while the text still types.
    m_Queue.Post(205, 0, 0);
    Frame();
    EXPECT_TRUE(m_Tutorial.Finished());
    StringTable::Instance().Clear();
}

TEST_F(TutorialTest, ShortEmptyOrOverfullScriptsAreReadSafely)
{
    struct Case {
        const char* script;
        int pages;
        int boxesOnFirst;
    };
    // A page is kept only when all of its tokens are present: a page whose box count outruns the
    // tokens, or one cut by the end of the script, is dropped, and a zero or negative page count
    // gives no pages.
    const Case cases[] = {
        {"", 0, 0},
        {"0", 0, 0},
        {"5 101 1 700 300", 0, 0},                      // a box count larger than the tokens that follow
        {"3 101 0 205 2 1 2 3", 1, 0},                  // the script ends inside the second page
        {"1 101 7 " "1 2 3 4 5 6 7 8 0 " "1 2 3 4 5 6 7 8 0 " "1 2 3 4 5 6 7 8 0 " "1 2 3 4 5 6 7 8 0 "
         "1 2 3 4 5 6 7 8 0 " "1 2 3 4 5 6 7 8 0 " "1 2 3 4 5 6 7 8 0", 1, 5}, // at most five boxes
        {"-3 101 1", 0, 0},
    };
    for (const Case& c : cases) {
        Load(c.script);
        EXPECT_EQ(m_Tutorial.PageCount(), c.pages) << c.script;
        EXPECT_EQ(m_Tutorial.Finished(), c.pages == 0) << c.script;
        if (c.pages > 0) {
            EXPECT_EQ(static_cast<int>(m_Tutorial.Page(0)->Boxes.size()), c.boxesOnFirst) << c.script;
        }
    }
    // A missing script leaves the tutorial finished with no pages; Update and Draw are still
    // called on it.
    m_Tutorial.Load("Template\\missing.txt");
    EXPECT_TRUE(m_Tutorial.Finished());
    m_Tutorial.Update();
    m_Tutorial.Draw();
}

} // namespace
