// Sprites: ".spt" lines and their junk, frame timing at different speeds, end modes, lookup.
#include "engine/CSprite.h"
#include "engine/CSpriteManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One SPRITE_ANIM as plain values, so whole parsed lists can be compared with EXPECT_EQ.
struct AnimFields {
    std::string name;
    int frames, time, endMode, next;
};

// Parses into a fresh sprite and copies each animation out in list order.
std::vector<AnimFields> Parse(const std::string& text)
{
    CSprite sprite;
    sprite.ParseAnimations(text);
    std::vector<AnimFields> result;
    for (const SPRITE_ANIM* a : sprite.m_Anims)
        result.push_back({a->name, a->nFrames, a->nFrameTime, a->nEndMode, a->nNext});
    return result;
}

// Found by EXPECT_EQ through argument lookup in this namespace, as PrintTo is for failure
// messages.
bool operator==(const AnimFields& a, const AnimFields& b)
{
    return a.name == b.name && a.frames == b.frames && a.time == b.time && a.endMode == b.endMode && a.next == b.next;
}

void PrintTo(const AnimFields& a, std::ostream* out)
{
    *out << "{" << a.name << " " << a.frames << " " << a.time << " " << a.endMode << " " << a.next << "}";
}

TEST(SpriteFile, LinesGiveAnimations)
{
    struct Case {
        const char* label;
        std::string text;
        std::vector<AnimFields> anims;
    };
    // The cases show the defaults: 1 frame, 30 ms, end mode 0, next -1. With hyphens as
    // separators, "-40" reads as 40 and "-1" as 1.
    const Case cases[] = {
        {"all fields, any separator run", "default\t4, 100 - 2 -- 1\r\n",
         {{"default", 4, 100, 2, 1}}},
        {"missing fields keep defaults", "walk 8\nidle\n", {{"walk", 8, 30, 0, -1}, {"idle", 1, 30, 0, -1}}},
        {"empty lines and separator-only lines make nothing", "\r\n\r\n , - \t\n\nwin 2 50\n\n",
         {{"win", 2, 50, 0, -1}}},
        {"no line break at the end", "a 3 40 1", {{"a", 3, 40, 1, -1}}},
        {"junk words read as numbers give 0; a row has at least one frame", "### abc 70 zz\n",
         {{"###", 1, 70, 0, -1}}},
        {"a hyphen is a separator, never a sign", "die 3 -40 2 -1\n", {{"die", 3, 40, 2, 1}}},
        {"extra fields are ignored", "eat 2 10 0 1 99 98\n", {{"eat", 2, 10, 0, 1}}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.text), c.anims) << c.label;
}

TEST(SpriteFile, AtMost45LinesOf255Characters)
{
    std::string text;
    // Fifty named lines, each followed by an empty one; only the first 45 named lines are kept, so
    // the last is "a44".
    for (int i = 0; i < 50; ++i)
        text += "a" + std::to_string(i) + " 2\n\n";
    const std::vector<AnimFields> anims = Parse(text);
    ASSERT_EQ(anims.size(), 45u); // empty lines do not count
    EXPECT_EQ(anims.back().name, "a44");

    // A long line is cut after 255 characters: the frame count that starts at 256 is lost.
    const std::string longName(254, 'n');
    // 254 characters of name and a blank make 255, so the "7" would start at 256 and is cut;
    // frames falls back to 1, and the next line is still read.
    const std::vector<AnimFields> cut = Parse(longName + " 7\nnext 3\n");
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].name, longName);
    EXPECT_EQ(cut[0].frames, 1);
    EXPECT_EQ(cut[1].name, "next");
}

class SpriteTiming : public ::testing::Test {
protected:
    // Animation 0: 4 frames of 100 ms with the given end mode; animation 1: 3 frames.
    void Make(int endMode, int next = -1)
    {
        // A hyphen separates fields, so a negative next is written by leaving it out.
        m_Sprite.ParseAnimations("run 4 100 " + std::to_string(endMode) +
                                 (next >= 0 ? " " + std::to_string(next) : std::string()) + "\nother 3 100\n");
        // Called again for each case of the loops below, each time reparsing and making "run"
        // current.
        m_Sprite.SetAnimation(0);
    }
    CSprite m_Sprite;
};

TEST(SpriteFrames, ElapsedTimeAdvancesWholeFramesAtTheSpeed)
{
    struct Case {
        float speed;
        uint32_t elapsed;
        int frame;
        uint32_t kept;
    };
    // A frame lasts 100 / speed real milliseconds, and the kept time is real time: at 0.5 a frame
    // is 200 ms, so 350 gives 1 frame and 150 kept; at 3 a frame is 33 ms, so 100 gives 3 frames
    // and 1 kept.
    const Case cases[] = {
        {1.0f, 250, 2, 50}, {2.0f, 250, 5, 0}, {1.0f, 99, 0, 99}, {0.5f, 350, 1, 150}, {3.0f, 100, 3, 1},
    };
    for (const Case& c : cases) {
        CSprite sprite;
        sprite.ParseAnimations("long 10 100\n");
        sprite.SetAnimation(0);
        sprite.m_fSpeed = c.speed;
        sprite.Advance(c.elapsed);
        EXPECT_EQ(sprite.m_nFrame, c.frame) << "speed " << c.speed;
        EXPECT_EQ(sprite.m_nElapsed, c.kept) << "speed " << c.speed;
    }
}

TEST_F(SpriteTiming, TimeAccumulatesAcrossUpdates)
{
    // 4 x 30 = 120 ms: one 100 ms frame, 20 ms kept.
    Make(0);
    for (int i = 0; i < 4; ++i)
        m_Sprite.Advance(30);
    EXPECT_EQ(m_Sprite.m_nFrame, 1);
    EXPECT_EQ(m_Sprite.m_nElapsed, 20u);
}

TEST_F(SpriteTiming, EndModes)
{
    struct Case {
        const char* label;
        int endMode, next, startFrame;
        uint32_t elapsed;
        int anim, frame;
    };
    // From frame 3 of 4, 300 ms counted round the loop would reach frame 2; 0 shows the time left
    // at the wrap is not carried on. Next 7 lies past the two animations.
    const Case cases[] = {
        {"loop wraps to 0, not to frame 2", 0, -1, 3, 300, 0, 0},
        {"loop far past the end still wraps to 0", 0, -1, 0, 100000, 0, 0},
        {"mode 1 holds the last frame", 1, -1, 2, 500, 0, 3},
        {"mode 5 holds the last frame", 5, -1, 2, 500, 0, 3},
        {"mode 2 continues with next at frame 0", 2, 1, 3, 100, 1, 0},
        {"mode 2 with next 0 restarts itself", 2, 0, 3, 250, 0, 0},
        {"mode 2 with no next holds the last frame", 2, -1, 3, 100, 0, 3},
        {"mode 2 with a next past the list holds the last frame", 2, 7, 3, 100, 0, 3},
    };
    for (const Case& c : cases) {
        Make(c.endMode, c.next);
        // Set after Make, which selects animation 0.
        m_Sprite.SetFrame(c.startFrame);
        m_Sprite.Advance(c.elapsed);
        EXPECT_EQ(m_Sprite.m_nAnim, c.anim) << c.label;
        EXPECT_EQ(m_Sprite.m_nFrame, c.frame) << c.label;
    }
}

TEST_F(SpriteTiming, FrozenSpritesDoNotMove)
{
    Make(0);
    // Speed 0 and the pause flag each stop frames from advancing.
    m_Sprite.m_fSpeed = 0.0f;
    m_Sprite.Advance(1000);
    EXPECT_EQ(m_Sprite.m_nFrame, 0);

    Make(0);
    m_Sprite.m_bPaused = 1;
    m_Sprite.Advance(1000);
    EXPECT_EQ(m_Sprite.m_nFrame, 0);

    // A frame time of 0 gives frames of no duration: the sprite stays on the frame it reached.
    m_Sprite.ParseAnimations("zero 4 0\n");
    m_Sprite.SetAnimation(0);
    m_Sprite.SetFrame(2);
    m_Sprite.Advance(1000);
    EXPECT_EQ(m_Sprite.m_nFrame, 2);

    // No current animation: nothing happens.
    m_Sprite.SetAnimation(-1);
    m_Sprite.Advance(1000);
    EXPECT_EQ(m_Sprite.m_nAnim, -1);
}

TEST(Sprite, FindAnimationIgnoresCaseAndFrameRectFollowsTheSheet)
{
    CSprite sprite;
    sprite.ParseAnimations("default 4\nwalk 5\nwin 2\n");
    // The match ignores case but must cover the whole name: "walking" finds nothing, nor does
    // nullptr.
    EXPECT_EQ(sprite.FindAnimation("Walk"), 1);
    EXPECT_EQ(sprite.FindAnimation("WIN"), 2);
    EXPECT_EQ(sprite.FindAnimation("walking"), -1);
    EXPECT_EQ(sprite.FindAnimation(nullptr), -1);

    sprite.m_nFrameWidth = 64;
    sprite.m_nFrameHeight = 48;
    sprite.SetAnimation(1);
    sprite.SetFrame(3);
    // Frame 3 of animation 1: left 3 x 64 = 192, top 1 x 48 = 48, one frame wide and high.
    const plat::Rect r = sprite.GetFrameRect();
    EXPECT_EQ(r.left, 192);
    EXPECT_EQ(r.top, 48);
    EXPECT_EQ(r.right, 256);
    EXPECT_EQ(r.bottom, 96);
}

TEST(SpriteManager, AdvancesEveryLiveSprite)
{
    // Sprites made after the manager join its list, as Count shows, and a deleted one leaves it.
    CSpriteManager manager;
    auto* a = new CSprite();
    CSprite b;
    a->ParseAnimations("x 10 100\n");
    b.ParseAnimations("y 10 50\n");
    a->SetAnimation(0);
    b.SetAnimation(0);
    EXPECT_EQ(manager.Count(), 2u);
    // 200 ms: a's 100 ms frames reach 2, b's 50 ms frames reach 4; 100 more ms take b to 6.
    manager.AdvanceAll(200);
    EXPECT_EQ(a->m_nFrame, 2);
    EXPECT_EQ(b.m_nFrame, 4);
    delete a; // leaves the list; the next update must not touch it
    EXPECT_EQ(manager.Count(), 1u);
    manager.AdvanceAll(100);
    EXPECT_EQ(b.m_nFrame, 6);
}

} // namespace

// ---- Sprites on the renderer ----

#include "support/RenderFixture.h"

namespace {

using namespace enginetest;

class SpriteSheetTest : public RenderTest {
protected:
    // A 320 x 192 sheet of three rows (4, 5 and 2 frames of 64 x 64): frame (f, row) is filled
    // with a colour of its own, its top-left quarter left transparent.
    void WriteSheet()
    {
        // The background is all zero, alpha included, so anything not filled is transparent.
        Picture sheet = MakePicture(320, 192, 0x00000000u);
        for (int row = 0; row < 3; ++row)
            for (int f = 0; f < 5; ++f)
                for (int y = 0; y < 64; ++y)
                    for (int x = 0; x < 64; ++x)
                        if (x >= 16 || y >= 16)
                            sheet.At(f * 64 + x, row * 64 + y) = FrameColour(f, row) | (x < 32 ? 0 : 0x000080u);
        WritePicture(Program() / "Resource" / "fox.pic", sheet);
        // CRLF endings and a capitalised "DEFAULT" with end mode 2 and next 0.
        Put("Resource/fox.spt", "idle 4 100\r\nDEFAULT 5 50 2 0\r\nwin 2 200 1\r\n");
    }
    // Red from the frame index, green from the row: frame 2 of row 1 is red 120, green 120.
    static uint32_t FrameColour(int f, int row) { return 0xFF000000u | uint32_t(40 + 40 * f) << 16 | uint32_t(60 + 60 * row) << 8; }
};

TEST_F(SpriteSheetTest, LoadReadsTheSheetBesideTheFile)
{
    WriteSheet();
    CSpriteManager manager;
    CSprite sprite;
    // Load returns the index of the animation it selects; the backslash path is read from the game
    // folder.
    EXPECT_EQ(sprite.Load("Resource\\fox.spt", true), 1); // "default" ignoring case
    EXPECT_EQ(sprite.m_nAnim, 1);
    EXPECT_EQ(sprite.m_nFrameWidth, 64);
    EXPECT_EQ(sprite.m_nFrameHeight, 64);
    // 64 x 64 is the 320 x 192 sheet divided by its five columns and three rows.
    const IMAGE_ENTRY* sheet = R()->FindEntry(sprite.m_nImage);
    ASSERT_NE(sheet, nullptr);
    EXPECT_STREQ(sheet->szFileName, "Resource\\fox.pic");
    EXPECT_EQ(sheet->nWidth, 320);

    // An empty or missing file, or one outside the game's folders, gives a sprite with nothing to show.
    Put("Resource/empty.spt", "\r\n \r\n");
    CSprite empty;
    EXPECT_EQ(empty.Load("Resource\\empty.spt", true), -1);
    EXPECT_EQ(empty.m_nImage, -1);
    CSprite missing;
    EXPECT_EQ(missing.Load("Resource\\none.spt", true), -1);
    CSprite outside;
    // The ".." leaves the game's folders, so nothing loads.
    EXPECT_EQ(outside.Load("..\\Resource\\fox.spt", true), -1);
    BeginFrame();
    // A sprite without an image draws nothing, so the background stays.
    empty.Draw(0.0f, 0.0f, 0xFFFFFFFFu, 0);
    EXPECT_EQ(Pixel(20, 20), kBackground);
    EndFrame();
}

TEST_F(SpriteSheetTest, DrawsTheCurrentFrameScaledAndMirrored)
{
    WriteSheet();
    CSpriteManager manager;
    CSprite sprite;
    sprite.Load("Resource\\fox.spt", true);
    // The manager must exist for AdvanceAll; the loaded sprite is on "DEFAULT" with 50 ms frames.
    manager.AdvanceAll(120); // two frames of 50 ms, 20 ms kept
    EXPECT_EQ(sprite.m_nFrame, 2);

    BeginFrame();
    // x 10.5 draws from column 10: column 74 is already past the frame's 64 pixels.
    sprite.Draw(10.5f, 20.9f, 0xFFFFFFFFu, 0);
    EXPECT_EQ(Pixel(10 + 8, 20 + 8), kBackground);                 // transparent quarter
    EXPECT_EQ(Pixel(10 + 20, 20 + 20), FrameColour(2, 1));         // frame 2 of row 1
    EXPECT_EQ(Pixel(10 + 40, 20 + 40), FrameColour(2, 1) | 0x80u);
    EXPECT_EQ(Pixel(10 + 64, 20 + 40), kBackground);

    // Twice the size, mirrored left-right: the transparent quarter is now top-right.
    CSprite big;
    big.Load("Resource\\fox.spt", true);
    big.SetAnimation(big.FindAnimation("win"));
    big.SetFrame(1);
    big.m_fScaleX = big.m_fScaleY = 2.0f;
    big.m_fFlipX = -1.0f;
    // At twice the size the frame covers 128 x 128; the transparent 32 x 32 corner now sits at 96
    // to 127 across, and the blue half is on the left.
    big.Draw(200.0f, 100.0f, 0xFFFFFFFFu, 0);
    EXPECT_EQ(Pixel(200 + 120, 100 + 10), kBackground);
    EXPECT_EQ(Pixel(200 + 10, 100 + 10), FrameColour(1, 2) | 0x80u);
    EXPECT_EQ(Pixel(200 + 100, 100 + 100), FrameColour(1, 2));
    EXPECT_EQ(Pixel(200 + 129, 100 + 100), kBackground);
    // The sheet's own mirror flags are left as they were.
    EXPECT_EQ(R()->FindEntry(big.m_nImage)->bMirrorX, 0);
    // The drawn region from (0, 0) to (340, 240) is compared with a stored image.
    ExpectGolden("sprite_frame", 0, 0, 340, 240);
    EndFrame();
}

} // namespace
