// The callout bubble: layout inside a picture's opaque inside, growth, line rules, placement and
// the pop-up.
#include "play/CalloutBubble.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kCharWidth = 8;
constexpr int kTextHeight = 12; // a line is 14 pixels: the text's height and 2

// A bubble picture of 400 x 300: a body from (20, 10) to (380, 250) and a tail below it whose tip,
// the lowest opaque pixel, is at (60, 289). Without the body and tail, nothing is opaque.
HitTestBuffer BubbleMask(bool withBody = true)
{
    std::vector<uint32_t> pixels(400 * 300, 0);
    if (withBody) {
        for (int y = 10; y < 250; ++y)
            for (int x = 20; x < 380; ++x)
                pixels[static_cast<size_t>(y) * 400 + x] = 0xFFFFFFFFu;
        for (int y = 250; y < 290; ++y)
            for (int x = 60; x < 100 - (y - 250); ++x)
                pixels[static_cast<size_t>(y) * 400 + x] = 0xFF000000u;
    }
    HitTestBuffer mask;
    mask.m_nWidth = 400;
    mask.m_nHeight = 300;
    mask.m_Mask.assign(400 * 300, 0);
    mask.BuildFromPixels(pixels.data(), 400, 300, 400, false);
    return mask;
}

CALLOUT_BUBBLE MakeBubble(bool withBody = true)
{
    CALLOUT_BUBBLE bubble;
    bubble.m_Measure = [](int, const char* text) {
        return plat::Point{static_cast<int>(std::string(text).size()) * kCharWidth, kTextHeight};
    };
    const HitTestBuffer mask = BubbleMask(withBody);
    bubble.TakePicture(7, &mask);
    return bubble;
}

std::string Joined(const CALLOUT_BUBBLE& bubble)
{
    std::string all;
    for (const CALLOUT_LINE& line : bubble.m_Lines)
        if (line.szText[0])
            all += (all.empty() ? "" : " ") + std::string(line.szText);
    return all;
}

TEST(CalloutTest, TheTailTipIsTheAnchorFromScaleOneWhateverCameBefore)
{
    CALLOUT_BUBBLE bubble = MakeBubble();
    EXPECT_FLOAT_EQ(bubble.m_fScale, 0.5f);
    EXPECT_FLOAT_EQ(bubble.m_fAnchorX, 30.0f);
    EXPECT_FLOAT_EQ(bubble.m_fAnchorY, 144.5f);
    EXPECT_EQ(bubble.m_nWidth, 200);
    EXPECT_EQ(bubble.m_nHeight, 150);
    // Taking the picture again after a layout at another scale finds the same anchor.
    bubble.SetText("Hi");
    const HitTestBuffer mask = BubbleMask();
    bubble.TakePicture(7, &mask);
    EXPECT_FLOAT_EQ(bubble.m_fAnchorX, 30.0f);
    EXPECT_FLOAT_EQ(bubble.m_fAnchorY, 144.5f);
}

struct LayoutCase {
    const char* what;
    bool withBody;
    std::string text;
    bool fits;
    float scale;                     // expected scale; 0: larger than the first, smallest that fits
    std::vector<std::string> lines;  // expected texts of the non-empty lines; empty: not checked
};

class CalloutLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CalloutLayoutTest, LaysTheTextOutInsideTheBubble)
{
    const LayoutCase& c = GetParam();
    CALLOUT_BUBBLE bubble = MakeBubble(c.withBody);
    EXPECT_EQ(bubble.SetText(c.text.c_str()), c.fits);
    if (c.scale > 0.0f) {
        EXPECT_NEAR(bubble.m_fScale, c.scale, 1e-4);
    } else {
        EXPECT_GT(bubble.m_fScale, 0.36f);
        // The scale is the smallest that fits: one step less does not.
        CALLOUT_BUBBLE smaller = MakeBubble(c.withBody);
        smaller.m_strText = c.text;
        smaller.ApplyScale(bubble.m_fScale - 0.05f);
        EXPECT_FALSE(smaller.LayOut());
    }
    // The anchor follows the scale.
    EXPECT_NEAR(bubble.m_fAnchorX, c.withBody ? 60.0f * bubble.m_fScale : 0.0f, 1e-3);
    if (c.fits) {
        // Every word is placed, in order.
        std::string words, word;
        for (char ch : c.text + " ") {
            if (ch == ' ' || ch == '\n') {
                if (!word.empty())
                    words += (words.empty() ? "" : " ") + word;
                word.clear();
            } else {
                word += ch;
            }
        }
        EXPECT_EQ(Joined(bubble), words);
    }
    if (!c.lines.empty()) {
        std::vector<std::string> got;
        for (const CALLOUT_LINE& line : bubble.m_Lines)
            if (line.szText[0])
                got.push_back(line.szText);
        EXPECT_EQ(got, c.lines);
    }
    const float middle = static_cast<float>(bubble.m_nWidth / 2);
    for (const CALLOUT_LINE& line : bubble.m_Lines) {
        const float width = static_cast<float>(std::string(line.szText).size() * kCharWidth);
        // Centred in the bubble, within its body, and above its bottom.
        EXPECT_NEAR(line.fX + width / 2.0f, middle, 1.0f) << line.szText;
        EXPECT_GE(line.fX, 20.0f * bubble.m_fScale) << line.szText;
        EXPECT_LE(line.fX + width, 380.0f * bubble.m_fScale) << line.szText;
        EXPECT_LT(line.fY + kTextHeight, static_cast<float>(bubble.m_nHeight));
    }
}

const std::string kLong = "The classic missions teach you the river step by step, one crossing at a time, "
                          "and every wolf, goat and cabbage has its say before you reach the far bank.";

INSTANTIATE_TEST_SUITE_P(
    Cases, CalloutLayoutTest,
    ::testing::Values(
        LayoutCase{"one word fits at the first scale", true, "Hi", true, 0.35f, {"Hi"}},
        LayoutCase{"a long text grows the bubble", true, kLong, true, 0.0f, {}},
        LayoutCase{"a line break ends a line", true, "Go\nnow", true, 0.35f, {"Go", "now"}},
        LayoutCase{"blank lines and blanks", true, "  a \n\n b  ", true, 0.35f, {"a", "b"}},
        // No opaque inside: nothing ever fits, and the bubble stops at the screen (400 x 2.55 =
        // 1020 wide) instead of growing for ever.
        LayoutCase{"a picture with no opaque pixel", false, "Hi", false, 2.55f, {}},
        LayoutCase{"an empty text", true, "", true, 0.35f, {}}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) {
        std::string name;
        for (const char* p = param.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(CalloutTest, AWordLongerThanALineIsCutAt255Characters)
{
    CALLOUT_BUBBLE bubble = MakeBubble();
    bubble.m_Measure = [](int, const char*) { return plat::Point{0, kTextHeight}; }; // everything fits the width
    const std::string word(300, 'w');
    EXPECT_TRUE(bubble.SetText((word + " end").c_str()));
    ASSERT_EQ(bubble.m_Lines.size(), 2u);
    EXPECT_EQ(std::string(bubble.m_Lines[0].szText), word.substr(0, 255));
    EXPECT_EQ(std::string(bubble.m_Lines[1].szText), word.substr(255) + " end");
}

TEST(CalloutTest, PlacementKeepsTheTailAtThePointAndMirrorsNearTheRightEdge)
{
    CALLOUT_BUBBLE bubble = MakeBubble();
    bubble.SetText("Hi"); // scale 0.35: 140 x 105, anchor (21, 101.15)
    bubble.m_fPopScale = 1.0f;
    struct Case {
        float x, y;
        float left, top;
        bool mirrored;
    };
    const Case cases[] = {
        {500.0f, 400.0f, 500.0f + 20.0f - 21.0f, 400.0f - 101.15f, false},
        {0.0f, 50.0f, 10.0f, 10.0f, false},                       // pushed onto the screen
        {950.0f, 400.0f, 950.0f - 140.0f - 40.0f + 21.0f, 400.0f - 101.15f, true},
    };
    for (const Case& c : cases) {
        const CALLOUT_PLACE place = bubble.Placement(c.x, c.y);
        EXPECT_NEAR(place.fLeft, c.left, 1e-3) << c.x;
        EXPECT_NEAR(place.fTop, c.top, 1e-3) << c.x;
        EXPECT_EQ(place.bMirrored, c.mirrored) << c.x;
        EXPECT_FLOAT_EQ(place.fWidth, 140.0f);
    }
    bubble.m_fPopScale = 0.5f;
    EXPECT_FLOAT_EQ(bubble.Placement(500.0f, 400.0f).fHeight, 52.5f);
}

TEST(CalloutTest, MovingRestartsThePopUp)
{
    CALLOUT_BUBBLE bubble = MakeBubble();
    bubble.SetText("Hi");
    bubble.StepPop(100.0f, 100.0f, 0.3f);
    EXPECT_EQ(bubble.m_nPopState, 3);
    EXPECT_FLOAT_EQ(bubble.m_fPopScale, 0.1f);
    int draws = 1;
    while (bubble.m_nPopState != 0 && draws < 100) {
        bubble.StepPop(100.0f, 100.0f, 0.3f);
        ++draws;
    }
    EXPECT_EQ(draws, 4); // 0.1, 0.4, 0.7, then 1.0
    EXPECT_FLOAT_EQ(bubble.m_fPopScale, 1.0f);
    bubble.StepPop(100.0f, 100.0f, 0.3f);
    EXPECT_EQ(bubble.m_nPopState, 0);
    bubble.StepPop(180.0f, 100.0f, 0.3f);
    EXPECT_EQ(bubble.m_nPopState, 3);
    EXPECT_FLOAT_EQ(bubble.m_fPopScale, 0.1f);
    // A new text pops up again too.
    bubble.SetText("Again");
    EXPECT_EQ(bubble.m_nPopState, 1);
}

} // namespace
