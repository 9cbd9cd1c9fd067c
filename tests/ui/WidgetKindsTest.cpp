// Buttons, check boxes, radio groups, labels, the typewriter, edit boxes and text areas,
// driven through their window's message handling where a person would click or type.
#include "UITestSupport.h"

#include "ui/UIButton.h"
#include "ui/UICheckBox.h"
#include "ui/UIEditBox.h"
#include "ui/UIHotZone.h"
#include "ui/UILabel.h"
#include "ui/UIPage.h"
#include "ui/UIPicture.h"
#include "ui/UISpriteButton.h"
#include "engine/CSprite.h"
#include "ui/UITextArea.h"

#include <algorithm>

namespace {

// Counts the calls to Record and keeps a copy of the event passed on the latest one, so assertions
// can read its button, character and value.
struct Recorded {
    int calls = 0;
    CUIEvent last;
};
// Record is a plain function with no context argument, so what it sees goes into this
// namespace-scope object; the fixture's SetUp resets it before every test.
Recorded g_Recorded;
void Record(const char*, CUIEvent* e)
{
    ++g_Recorded.calls;
    // Copies the whole event by value, so later assertions read the fields of the most recent
    // call.
    g_Recorded.last = *e;
}

// A page that builds nothing by itself: tests call its factory.
class TestPage : public CUIPage {
public:
    // Only the root window is made; each test adds the widgets it needs through the page's Add
    // factories.
    void Build() override { CreateRootWindow("page", -1, 0, 0, 0); }
};

} // namespace

// Gives every test a shown page on the fake backend, a reset record of callbacks and a fixed
// string table.
class WidgetKindsTest : public UITest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the manager and the virtual clock exist before the page is
        // built and shown.
        UITest::SetUp();
        g_Recorded = {};
        m_Page.Build();
        // The window spans 1024 x 768, so the points the tests send, such as (500, 500) used to
        // leave a widget, all lie on the page.
        m_Page.Window()->SetSize(1024, 768);
        m_Page.Show(true);
        // Clearing before parsing keeps entries loaded by earlier tests out of this one.
        StringTable::Instance().Clear();
        StringTable::Instance().Parse("1 \"|_caret\"\n2 \"Yes\"\n3 \"No\"\n");
    }
    TestPage m_Page;
};

TEST_F(WidgetKindsTest, ButtonFramesFollowPressReleaseAndLeave)
{
    // A 200 x 40 image: the button below takes one quarter of it, so its frames start at 0, 50,
    // 100 and 150.
    int image = m_Backend.AddImage(200, 40);
    // The last two numbers are sounds: the expectations below hear 12 on hover and 11 on the
    // click.
    CUIButton* button = m_Page.AddButton("but", image, 100, 100, 11, 12);
    button->SetCallback(0, &Record, 0);
    EXPECT_EQ(button->Width(), 50);
    EXPECT_EQ(button->Height(), 40);
    // Each step is an action and the source rectangle the button must show right after it.
    struct Step {
        const char* what;
        std::function<void()> act;
        int left, right;
    } steps[] = {
        {"enter", [&] { Move(120, 120); }, 50, 100},
        {"press", [&] { Send(WM_LBUTTONDOWN, 120, 120); }, 100, 150},
        {"release", [&] { Send(WM_LBUTTONUP, 120, 120); }, 50, 100},
        {"leave", [&] { Move(500, 500); }, 0, 50},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(button->SourceRect().left, s.left) << s.what;
        EXPECT_EQ(button->SourceRect().right, s.right) << s.what;
    }
    // Press and release together give exactly one callback.
    EXPECT_EQ(g_Recorded.calls, 1);
    // Entering plays 12, the click plays 11, and leaving adds nothing.
    EXPECT_EQ(m_Backend.m_Sounds, (std::vector<int>{12, 11})) << "hover, click; the leave sound is silent";
    // After the leave the button is drawn once in its normal frame, at its position 100 and 50
    // wide.
    m_Backend.m_Draws.clear();
    Manager().DrawLayer(0);
    ASSERT_EQ(m_Backend.DrawsOf("rect").size(), 1u);
    EXPECT_EQ(m_Backend.DrawsOf("rect")[0].dest.left, 100);
    EXPECT_EQ(m_Backend.DrawsOf("rect")[0].dest.right, 150);
}

TEST_F(WidgetKindsTest, DisabledButtonIgnoresEverythingButTakesFocusAndConsumesThePress)
{
    int image = m_Backend.AddImage(200, 40);
    // Added first, the zone starts with the window's focus, as the assertion below checks.
    CUIWidget* first = m_Page.AddHotZone("zone", 0, 0, 10, 10, -1);
    CUIButton* button = m_Page.AddButton("but", image, 100, 100, 1, 2);
    button->SetCallback(0, &Record, 0);
    button->SetEnabled(false);
    ASSERT_EQ(m_Page.Window()->m_pFocus, first);
    Move(120, 120);
    Click(120, 120);
    Move(500, 500);
    // The disabled frame starts at 150, and neither hover nor press changes it.
    EXPECT_EQ(button->SourceRect().left, 150) << "frame 3 throughout";
    EXPECT_EQ(g_Recorded.calls, 0);
    EXPECT_TRUE(m_Backend.m_Sounds.empty());
    // The press still moves focus from the zone to the disabled button.
    EXPECT_EQ(m_Page.Window()->m_pFocus, button);
}

TEST_F(WidgetKindsTest, TextButtonCentresEachLineAndCaptionColourFollowsHoverEvenWhenDisabled)
{
    // The font is set on the page before the button is added.
    m_Page.m_nFont = 1;
    // A 400 x 60 image makes the button 100 x 60 at (10, 20); (30, 30) below lies inside it.
    CUITextButton* button = m_Page.AddTextButton("but", m_Backend.AddImage(400, 60), "OK\nCancel", 10, 20, -1, -1);
    ASSERT_EQ(button->LineCount(), 2);
    button->SetEnabled(false);
    Move(30, 30);
    // The caption's colour changes on hover although the button is disabled.
    EXPECT_EQ(button->TextColour(), 0xFFFF8A00u);
    m_Backend.m_Draws.clear();
    Manager().DrawLayer(0);
    auto texts = m_Backend.DrawsOf("text");
    // One text draw per caption line.
    ASSERT_EQ(texts.size(), 2u);
    // Button 100 x 60, caption 48 x 32: first line top 20 + (60 - 32) / 2 = 34.
    EXPECT_FLOAT_EQ(texts[0].at.x, 10 + (100 - 16) / 2);
    // With 8 x 16 glyphs "OK" is 16 wide and "Cancel" 48: x is 10 + 42 = 52 for the first line and
    // 10 + 26 = 36 for the second.
    EXPECT_FLOAT_EQ(texts[0].at.y, 34);
    EXPECT_FLOAT_EQ(texts[1].at.x, 10 + (100 - 48) / 2);
    // The second line sits one line height, 16, below the first: 34 + 16 = 50.
    EXPECT_FLOAT_EQ(texts[1].at.y, 50);
    Move(700, 700);
    EXPECT_EQ(button->TextColour(), 0xFFFFFFFFu);
    button->SetText("\r\n\r\n");
    EXPECT_EQ(button->LineCount(), 0) << "runs of separators make no empty lines";
}

TEST_F(WidgetKindsTest, CheckBoxTogglesAndReportsTheNewState)
{
    CUICheckBox* box = m_Page.AddCheckBox("chk", m_Backend.AddImage(100, 20), 10, 10, "Sound", -1);
    // The check box reports its change through callback slot 1.
    box->SetCallback(1, &Record, 0);
    struct Case {
        int value;
        int frameLeft; // hover frame after the press
    } cases[] = {{1, 60}, {0, 40}, {1, 60}};
    for (const Case& c : cases) {
        // Only a button-down is sent: the toggle and its report happen on the press, with the
        // cursor left over the box.
        Send(WM_LBUTTONDOWN, 15, 15);
        EXPECT_EQ(g_Recorded.last.m_nValue, c.value);
        EXPECT_EQ(box->IsChecked(), c.value == 1);
        // The hover frame is 60 when checked and 40 when unchecked.
        EXPECT_EQ(box->SourceRect().left, c.frameLeft);
    }
    EXPECT_EQ(g_Recorded.calls, 3);
    box->SetEnabled(false);
    // Disabling switches straight to the frame at 80, and the press below is ignored.
    EXPECT_EQ(box->SourceRect().left, 80);
    Send(WM_LBUTTONDOWN, 15, 15);
    EXPECT_EQ(g_Recorded.calls, 3);
}

TEST_F(WidgetKindsTest, RadioGroupChecksOneMember)
{
    int image = m_Backend.AddImage(100, 20);
    CUIRadioButton* r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = m_Page.AddRadioButton("radio", image, 10, 10 + 30 * i, "x", false, -1);
    // Passing true starts a group of its own, as the Group comparisons below show.
    CUIRadioButton* other = m_Page.AddRadioButton("radio", image, 200, 10, "y", true, -1);
    r[2]->SetCallback(1, &Record, 0);
    EXPECT_TRUE(r[0]->IsChecked());
    EXPECT_TRUE(other->IsChecked()) << "first of its own group";
    EXPECT_EQ(r[0]->Group(), r[2]->Group());
    EXPECT_NE(other->Group(), r[0]->Group());
    for (int press = 0; press < 2; ++press) {
        // (15, 75) lies in r[2], placed at (10, 70) with a 20-high image.
        Send(WM_LBUTTONDOWN, 15, 75);
        EXPECT_TRUE(r[2]->IsChecked());
        EXPECT_FALSE(r[0]->IsChecked());
        EXPECT_FALSE(r[1]->IsChecked());
        // Pressing the member that is already checked still reports value 1.
        EXPECT_EQ(g_Recorded.last.m_nValue, 1);
    }
    // The unchecked first member shows the frame at 0.
    EXPECT_EQ(r[0]->SourceRect().left, 0);
    EXPECT_TRUE(other->IsChecked());
}

TEST_F(WidgetKindsTest, LabelWrapsWhenTheLineWouldReachTheAvailableWidth)
{
    // Words of 4 characters are 32 wide, a space 8: "aaaa bbbb" is 72 wide.
    struct Case {
        float margin;
        const char* text;
        const char* laidOut;
    } cases[] = {
        {0.0f, "aaaa bbbb cccc", "aaaa bbbb\ncccc"},  // 40 + 32 = 72 < 100; 80 + 32 >= 100
        {10.0f, "aaaa bbbb cccc", "aaaa bbbb\ncccc"}, // available 80: 40 + 32 = 72 < 80
        {14.0f, "aaaa bbbb cccc", "aaaa\nbbbb\ncccc"}, // available 72: 40 + 32 reaches it
        {0.0f, "aaaa  bbbb  ", "aaaa  bbbb  "},      // spaces kept, trailing too
        {0.0f, "aaaa\nbb cc", "aaaa\nbb cc"},        // a line feed inside a word
        {0.0f, "abcdefghijklm", "\nabcdefghijklm"}, // one word too wide: starts a new line
    };
    for (const Case& c : cases) {
        CUILabel label("lbl");
        // The margin comes off both sides: 10 leaves 80 of the 100, 14 leaves 72.
        label.m_fMarginX = c.margin;
        // The size is set before the text, so wrapping measures against 100.
        label.SetSize(100, 100);
        label.SetWrap(true);
        label.SetText(c.text);
        EXPECT_STREQ(label.LaidOutText(), c.laidOut) << c.text << " margin " << c.margin;
        // A wrapping label keeps its set width instead of growing to the text.
        EXPECT_EQ(label.Width(), 100);
    }
    CUILabel plain("lbl");
    plain.SetText("abc");
    // Three glyphs of 8 give 24, and one line gives the height 16.
    EXPECT_EQ(plain.Width(), 24) << "without wrap the label takes the text's width";
    EXPECT_EQ(plain.Height(), 16);
}

TEST_F(WidgetKindsTest, TypewriterRevealsOneCharacterPerElapsedUpdate)
{
    auto* typewriter = new CUITypewriter("text");
    m_Page.Window()->AddWidget(typewriter);
    typewriter->SetText("abc");
    auto drawnText = [&] {
        m_Backend.m_Draws.clear();
        Manager().DrawLayer(0);
        auto texts = m_Backend.DrawsOf("text");
        return texts.empty() ? std::string("<none>") : texts[0].text;
    };
    // Before any update a text draw happens, but with nothing revealed.
    EXPECT_EQ(drawnText(), "");
    Frames(1);
    EXPECT_EQ(drawnText(), "a");
    // Two more updates reveal "b" and "c".
    Frames(2);
    EXPECT_EQ(drawnText(), "abc");
    Frames(3);
    // Further updates never reveal past the text's length.
    EXPECT_EQ(typewriter->ShownCount(), 3);
}

TEST_F(WidgetKindsTest, EditBoxKeepsToItsMaximumAndReportsEachChange)
{
    // The box's final argument, 5, is the sound heard below on a backspace in an empty box.
    CUIEditBox* box = m_Page.AddEditBox("edit", m_Backend.AddImage(100, 24), 10, 10, nullptr, 5);
    box->SetCallback(1, &Record, 0);
    box->SetMaxLength(5);
    // The box is the page's only widget and holds its focus, so WM_CHAR routed by the manager
    // reaches it; each accepted character fires one callback.
    for (char c : std::string("abcde"))
        Key(WM_CHAR, c);
    EXPECT_STREQ(box->GetText(), "abcde");
    EXPECT_EQ(g_Recorded.calls, 5);
    Key(WM_CHAR, 'f');   // past the maximum
    Key(WM_CHAR, 0x01);  // not printable
    Key(WM_CHAR, 0xA4);  // a code-page sign the fonts do not draw
    EXPECT_STREQ(box->GetText(), "abcde");
    EXPECT_EQ(g_Recorded.calls, 5);
    // Character 8 is a backspace: it removes the last character and is reported with m_cChar 8.
    Key(WM_CHAR, 8);
    EXPECT_STREQ(box->GetText(), "abcd");
    EXPECT_EQ(g_Recorded.calls, 6);
    EXPECT_EQ(g_Recorded.last.m_cChar, 8);
    box->SetText("");
    m_Backend.m_Sounds.clear();
    Key(WM_CHAR, 8);
    EXPECT_STREQ(box->GetText(), "");
    EXPECT_EQ(g_Recorded.calls, 7) << "backspace on an empty box still reports";
    EXPECT_EQ(m_Backend.m_Sounds, (std::vector<int>{5}));
    box->SetText("a very long text");
    // SetText cuts the text to the maximum of 5.
    EXPECT_STREQ(box->GetText(), "a ver");
    box->SetMaxLength(2);
    // Lowering the maximum cuts the text already there.
    EXPECT_STREQ(box->GetText(), "a ");
}

TEST_F(WidgetKindsTest, TextFieldsTakeTheGameLettersAndSoundARefusedCharacter)
{
    // Set before the fields are made; sound 9 marks a refused character.
    Manager().m_nRefusedSound = 9;
    CUIEditBox* box = m_Page.AddEditBox("edit", m_Backend.AddImage(100, 24), 10, 10, nullptr, -1);
    box->SetMaxLength(4);
    CUITextArea* area = m_Page.AddTextArea("area", m_Backend.AddImage(200, 100), 0, 40, "", -1);
    // The same input goes to both kinds of field, straight to OnChar, so focus plays no part.
    for (CUIWidget* field : {static_cast<CUIWidget*>(box), static_cast<CUIWidget*>(area)}) {
        m_Backend.m_Sounds.clear();
        // "Zoë", a refused character (a keyboard's character the code page lacks), "é".
        for (int c : {int{'Z'}, int{'o'}, 0xEB, static_cast<int>(CHAR_REFUSED), 0xE9})
            field->OnChar(c);
        // Four characters kept in a box whose maximum is 4, so the limit never refuses any of
        // them.
        EXPECT_STREQ(field->GetText(), "Zo\xEB\xE9") << field->Name();
        // Counts sound 9 only: it is played once, for the refused character.
        EXPECT_EQ(std::count(m_Backend.m_Sounds.begin(), m_Backend.m_Sounds.end(), 9), 1) << field->Name();
    }
    // A full edit box refuses silently, as before: the limit is no keyboard fault.
    m_Backend.m_Sounds.clear();
    box->SetText("abcd");
    // The box already holds four characters, so the fifth is dropped without sound 9.
    box->OnChar(0xE9);
    EXPECT_STREQ(box->GetText(), "abcd");
    EXPECT_TRUE(m_Backend.m_Sounds.empty());
}

TEST_F(WidgetKindsTest, FocusedEditBoxShowsTheEndOfAWideText)
{
    CUIEditBox* box = m_Page.AddEditBox("edit", m_Backend.AddImage(100, 24), 10, 10, "0123456789abcdef", -1);
    // Text 128 wide, caret 16, margins 8: excess 128 + 16 + 16 - 100 = 60.
    box->OnFocusLost();
    // Unfocused, the text starts at the box's x 10 plus the margin 8.
    EXPECT_EQ(box->TextStart(0, 0).x, 18);
    box->OnFocusGained();
    // Focused, the text moves left by the excess 60 so its end and the caret stay visible.
    EXPECT_EQ(box->TextStart(0, 0).x, 18 - 60);
    Frames(37); // 600 ms: the caret shows
    m_Backend.m_Draws.clear();
    Manager().DrawLayer(0);
    auto texts = m_Backend.DrawsOf("text");
    ASSERT_EQ(texts.size(), 2u);
    // The second draw is the caret.
    EXPECT_EQ(texts[1].text, "|_");
    // The caret sits right after the text: 18 - 60 + 128 = 86.
    EXPECT_FLOAT_EQ(texts[1].at.x, 18 - 60 + 128);
}

TEST_F(WidgetKindsTest, TextAreaCursorMovesAndInsertsAtTheCursor)
{
    CUITextArea* area = m_Page.AddTextArea("area", m_Backend.AddImage(200, 100), 0, 0, "abc", -1);
    // Called directly; three steps right from 0 reach the end of "abc".
    for (int i = 0; i < 3; ++i)
        area->OnKeyDown(VK_RIGHT);
    EXPECT_EQ(area->Cursor(), 3);
    // Through the manager: two steps left from 3 reach 1, and 'X' goes in at index 1.
    Key(WM_KEYDOWN, VK_LEFT);
    Key(WM_KEYDOWN, VK_LEFT);
    Key(WM_CHAR, 'X');
    EXPECT_STREQ(area->GetText(), "aXbc");
    // The cursor moves past the inserted character, from 1 to 2.
    EXPECT_EQ(area->Cursor(), 2);
    Key(WM_CHAR, '\r');
    EXPECT_STREQ(area->GetText(), "aXbc") << "enter inserts nothing";
    // Delete removes the character at the cursor, the 'b' at index 2.
    Key(WM_KEYDOWN, VK_DELETE);
    EXPECT_STREQ(area->GetText(), "aXc");
    // Backspace removes the character before the cursor, the 'X' at 1, and moves the cursor to 1.
    Key(WM_KEYDOWN, VK_BACK);
    EXPECT_STREQ(area->GetText(), "ac");
    EXPECT_EQ(area->Cursor(), 1);
    Key(WM_KEYDOWN, VK_END);
    EXPECT_EQ(area->Cursor(), 2);
    Key(WM_KEYDOWN, VK_HOME);
    // Left at position 0 leaves the cursor at 0.
    Key(WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(area->Cursor(), 0);
    EXPECT_EQ(area->Height(), 100) << "sized to its image again after every change";
}

TEST_F(WidgetKindsTest, TextAreaCaretCountsSourceCharactersThroughInsertedLineFeeds)
{
    CUITextArea area("area");
    area.SetMargins(0, 0);
    area.SetSize(100, 100);
    area.SetText("aaaa bbbb cccc");
    // Width 100 with no margins: "aaaa bbbb" is 72 wide and adding " cccc" would reach 112, so the
    // third word wraps.
    ASSERT_STREQ(area.LaidOutText(), "aaaa bbbb\ncccc");
    area.m_nCursor = 12; // "aaaa bbbb cc": the inserted line feed is skipped, not counted
    plat::PointF caret = area.CaretPoint({0.0f, 0.0f});
    // Twelve source characters, the inserted line feed skipped, end after "ccc" on the second
    // line: x is 3 x 8 = 24, y one line of 16.
    EXPECT_FLOAT_EQ(caret.x, 24.0f);
    EXPECT_FLOAT_EQ(caret.y, 16.0f);
}

TEST_F(WidgetKindsTest, HotZoneReportsButtonAndTypedCharacter)
{
    CUIHotZone* zone = m_Page.AddHotZone("zone", 0, 0, 1024, 768, -1);
    zone->SetCallback(0, &Record, 0);
    // Slot 0 takes the mouse report and slot 2 the typed character.
    zone->SetCallback(2, &Record, 0);
    Send(WM_RBUTTONDOWN, 100, 100);
    // Right press and release make one call, which names button 2.
    Send(WM_RBUTTONUP, 100, 100);
    EXPECT_EQ(g_Recorded.last.m_nButton, 2);
    Key(WM_CHAR, 'k');
    EXPECT_EQ(g_Recorded.last.m_cChar, 'k');
    // One call for the right click and one for 'k'.
    EXPECT_EQ(g_Recorded.calls, 2);
}

TEST_F(WidgetKindsTest, FrameDrawsNinePartsFittedToTheWindow)
{
    m_Page.Window()->SetPosition(100, 50);
    m_Page.Window()->SetSize(480, 220);
    // Corners of 55 are cut from a 200 x 150 image, and the frame is fitted to the window at (100,
    // 50) sized 480 x 220.
    CUIFrame* frame = m_Page.AddFrame("bk", m_Backend.AddImage(200, 150), 0, 0, 10, 10, 55, 55, true);
    EXPECT_TRUE(frame->m_bMouseTransparent);
    m_Backend.m_Draws.clear();
    // Drawn at the window's origin with 128 passed in; every part is still expected at alpha 255
    // below.
    frame->Draw(100, 50, 128);
    auto parts = m_Backend.DrawsOf("rect");
    ASSERT_EQ(parts.size(), 9u);
    // Centre: source (55,55)-(145,95) stretched to (155,105)-(525,215).
    const DrawCall& centre = parts[4];
    // The centre's source is the image minus its corners: 200 - 55 = 145 wide, 150 - 55 = 95 high.
    EXPECT_EQ(centre.source.left, 55);
    EXPECT_EQ(centre.source.bottom, 95);
    // The destination insets the window by 55 on each side: 100 + 55 = 155, 100 + 480 - 55 = 525,
    // 50 + 220 - 55 = 215.
    EXPECT_EQ(centre.dest.left, 155);
    EXPECT_EQ(centre.dest.right, 525);
    EXPECT_EQ(centre.dest.bottom, 215);
    // The last part reaches the window's right edge, 100 + 480 = 580.
    EXPECT_EQ(parts[8].dest.right, 580);
    for (const DrawCall& part : parts)
        EXPECT_EQ(part.alpha, 255);
}

TEST_F(WidgetKindsTest, PageHidingReleasesImagesUnlessKept)
{
    TestPage page;
    page.m_bKeepImages = false;
    page.Build();
    int a = page.LoadImage("Resource\\a.pic");
    int b = page.LoadImage("Resource\\b.pic");
    EXPECT_EQ(m_Backend.m_Loaded.back(), "Resource\\b.pic (later)");
    page.Show(true);
    page.Show(true); // already shown: the window is not shown twice
    // Two windows: the fixture's page and this one, since the repeated Show added none.
    EXPECT_EQ(Manager().ShownWindows().size(), 2u);
    page.Show(false);
    // Hiding releases both images in load order.
    EXPECT_EQ(m_Backend.m_Released, (std::vector<int>{a, b}));
    // The page keeps both handles in its list after releasing them.
    EXPECT_EQ(page.Images().size(), 2u);
}

TEST_F(WidgetKindsTest, SpriteButtonReversesItsHoverAnimationSmoothly)
{
    auto* sprite = new CSprite;
    // The order fixes the indices m_nAnim takes below: 0 hover, 1 leave, 2 normal.
    for (const char* name : {"hover", "leave", "normal"}) {
        auto* anim = new SPRITE_ANIM;
        anim->name = name;
        anim->nFrames = 6;
        sprite->m_Anims.push_back(anim);
    }
    sprite->m_nFrameWidth = 40;
    sprite->m_nFrameHeight = 20;
    sprite->m_fScaleX = 1.5f;
    auto* button = new CUISpriteButton("menu");
    button->SetSprite(sprite);
    button->SetAnimatedHover(true);
    button->SetCallback(0, &Record, 0);
    m_Page.Window()->AddWidget(button);
    button->SetPosition(100, 100);
    // The frame width times the scale: 40 x 1.5 = 60.
    EXPECT_EQ(button->Width(), 60);
    Move(110, 110);
    EXPECT_TRUE(button->IsHovering());
    EXPECT_EQ(sprite->m_nAnim, 0);
    sprite->SetFrame(4); // the hover animation has played to frame 4 when the cursor leaves
    Move(500, 500);
    // Leaving switches to the leave animation at the mirrored frame.
    EXPECT_EQ(sprite->m_nAnim, 1);
    EXPECT_EQ(sprite->m_nFrame, 1) << "6 - 4 - 1";
    sprite->SetFrame(2);
    Move(110, 110);
    EXPECT_EQ(sprite->m_nAnim, 0);
    // Re-entering at leave frame 2 mirrors back to hover frame 6 - 2 - 1 = 3.
    EXPECT_EQ(sprite->m_nFrame, 3);
    // Only a right button-up is sent, and it alone fires the callback with button 2.
    Send(WM_RBUTTONUP, 110, 110);
    EXPECT_EQ(g_Recorded.calls, 1);
    EXPECT_EQ(g_Recorded.last.m_nButton, 2);
}
