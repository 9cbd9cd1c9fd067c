// Fonts: the ".font" file and its damage, measuring with every escape, glyph drawing with the
// colour and scale escapes, the character table and the English counterpart of a font.
#include "support/RenderFixture.h"

#include "core/common.h"
#include "engine/CFont.h"
#include "engine/CharSet.h"
#include "platform/CodePage.h"

#include <memory>
#include <string>

using namespace enginetest;

namespace {

int Width(const std::string& letters)
{
    int w = 0;
    for (char c : letters)
        w += GlyphWidth(c);
    return w;
}

class FontTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        WriteFixtureFont(Program(), "normal_eng.font", "strip_eng.pic");
        m_nFont = R()->LoadFont("Font\\normal_eng.font");
    }
    CFont* Font() { return R()->GetFont(m_nFont); }
    int m_nFont = -1;
};

TEST_F(FontTest, LoadsTheFileAndTheStrip)
{
    EXPECT_EQ(m_nFont, 0);
    CFont* font = Font();
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->m_szImageName, "strip_eng.pic");
    EXPECT_EQ(font->m_szPath, "Font\\normal_eng.font");
    EXPECT_EQ(font->Edge(0), 3);
    EXPECT_EQ(font->Edge(1), 7);
    EXPECT_EQ(font->Height(), kGlyphHeight);
    EXPECT_TRUE(font->IsEnglish());
    EXPECT_EQ(R()->GetFont(1), nullptr);
    EXPECT_EQ(R()->GetFont(-1), nullptr);
}

TEST_F(FontTest, MeasuresTextWithEscapes)
{
    struct Case {
        const char* text;
        float scale;
        int width, height;
    };
    const int H = kGlyphHeight;
    const int hyphen = GlyphWidth('-');
    const Case cases[] = {
        {"a\nbcd", 1.0f, Width("bcd"), 2 * H},
        {"abcd\ne", 1.0f, Width("abcd"), 2 * H},
        {"", 1.0f, 0, H},
        {"", 1.5f, 0, 15},
        {" ", 1.0f, hyphen, H},
        {"\\s2x \\s", 1.0f, hyphen, H},                 // a blank does not grow with the scale escape
        {" ", 3.0f, hyphen, 3 * H},                     // nor with the caller's scale
        {"\\s2xab\\s", 1.0f, 2 * Width("ab"), H},
        {"\\s0.5xa\nb", 1.0f, GlyphWidth('a') / 2, H + H / 2}, // the line advance uses the current scale
        {"ab", 0.5f, GlyphWidth('a') / 2 + GlyphWidth('b') / 2, H / 2},
        {"ab\\h20xcd", 1.0f, Width("abcd") + 20, H},
        {"\\h-3xa", 1.0f, GlyphWidth('a') - 3, H},
        {"\\v5xa", 1.0f, GlyphWidth('a'), H},
        {"a\\nbc", 1.0f, Width("bc"), 2 * H},
        {"\\qab", 1.0f, Width("ab"), H},                // unknown escapes vanish with their letter
        {"\\c255x0x0xab\\cc", 1.0f, Width("abc"), H},
        {"a\\\\b", 1.0f, GlyphWidth('a') + GlyphWidth('\\'), H}, // then "\b" is an unknown escape
        {"ab\\", 1.0f, Width("ab"), H},
        {"ab\\c255x0", 1.0f, Width("ab"), H},           // the text ends inside the escape
        {"a\tb\x01" "c\xe9", 1.0f, Width("abc"), H},     // control and non-graphic characters
        {"\\ea", 1.0f, GlyphWidth('a'), H},             // an English font ignores the escape
    };
    for (const Case& c : cases) {
        const plat::Point size = Font()->Measure(c.text, c.scale);
        EXPECT_EQ(size.x, c.width) << "text: " << c.text << " scale " << c.scale;
        EXPECT_EQ(size.y, c.height) << "text: " << c.text << " scale " << c.scale;
    }
}

TEST_F(FontTest, DrawsGlyphsFromTheStripInTheEscapeColours)
{
    BeginFrame();
    // "A" in opaque red by the escape, then "B" in the caller's green.
    R()->DrawText(m_nFont, "\\c255x0x0xA\\cB", plat::PointF{100.0f, 50.0f}, 0xFF00FF00u, 1.0f);
    R()->DrawText(m_nFont, nullptr, plat::PointF{0.0f, 0.0f}, 0xFFFFFFFFu, 1.0f);
    R()->DrawText(7, "not a font", plat::PointF{0.0f, 0.0f}, 0xFFFFFFFFu, 1.0f);
    const int a = GlyphWidth('A');
    // Each glyph: transparent top-left pixel and right column, white elsewhere (tinted).
    EXPECT_EQ(Pixel(100, 50), kBackground);
    EXPECT_EQ(Pixel(101, 50), 0xFFFF0000u);
    EXPECT_EQ(Pixel(100, 59), 0xFFFF0000u);
    EXPECT_EQ(Pixel(100 + a - 2, 55), 0xFFFF0000u);
    EXPECT_EQ(Pixel(100 + a - 1, 55), kBackground);
    EXPECT_EQ(Pixel(100 + a, 50), kBackground);
    EXPECT_EQ(Pixel(101 + a, 50), 0xFF00FF00u);
    EXPECT_EQ(Pixel(100 + a, 60), kBackground);
    EXPECT_EQ(Pixel(0, 0), kBackground);
    EndFrame();
}

TEST_F(FontTest, GoldenTextWithColourAndScaleEscapes)
{
    BeginFrame();
    R()->DrawText(m_nFont, "Tide\\c255x64x0xwick\\c \\s2xBig\\s small\nline\\h12xtwo \\s0.5xhalf\\s!",
                  plat::PointF{8.0f, 6.0f}, 0xFF40C0FFu, 1.0f);
    R()->DrawText(m_nFont, "x2 \\c0x255x0xgreen", plat::PointF{8.0f, 40.0f}, 0xC0FFFFFFu, 2.0f);
    ExpectGolden("text_escapes", 0, 0, 240, 64);
    EndFrame();
}

TEST_F(FontTest, DamagedFontFilesAreErrors)
{
    struct Case {
        const char* label;
        std::string bytes; // none: the file does not exist
        bool exists;
        std::string description;
    };
    std::string unterminated(660, 'n'); // a name without its terminator
    const Case cases[] = {
        {"missing", "", false, "Cannot open font file."},
        {"empty", "", true, "Font file is damaged: it is shorter than 660 bytes."},
        {"one byte short", FontFileBytes("strip_eng.pic", {}).substr(0, 659), true,
         "Font file is damaged: it is shorter than 660 bytes."},
        {"image outside the folders", FontFileBytes("../strip_eng.pic", {3, 7}), true,
         "Font file names an image outside the game's folders."},
        {"absolute image", FontFileBytes("/etc/passwd", {3, 7}), true,
         "Font file names an image outside the game's folders."},
        {"image missing", FontFileBytes("none.pic", {3, 7}), true,
         "Cannot load image from file. Access denied or file does not exist."},
        {"name without terminator", unterminated, true,
         "Cannot load image from file. Access denied or file does not exist."},
    };
    for (const Case& c : cases) {
        if (c.exists)
            Put("Font/bad.font", c.bytes);
        else
            std::filesystem::remove(Program() / "Font" / "bad.font");
        const size_t fonts = R()->m_Fonts.size();
        try {
            R()->LoadFont("Font\\bad.font");
            ADD_FAILURE() << c.label << ": no error";
        } catch (Exception* e) {
            EXPECT_EQ(e->Description(), c.description) << c.label;
            delete e;
        }
        EXPECT_EQ(R()->m_Fonts.size(), fonts) << c.label;
    }
}

TEST_F(FontTest, HostileEdgesGiveNoNegativeWidths)
{
    // Edges that run backwards, below 0 and past the strip.
    std::vector<int32_t> edges(100, 0);
    edges[0] = 5;
    edges[1] = 2;
    edges[2] = -100;
    edges[3] = 1 << 30;
    for (int g = 4; g < 100; ++g)
        edges[g] = 3;
    Put("Font/odd_eng.font", FontFileBytes("strip_eng.pic", edges));
    const int id = R()->LoadFont("Font\\odd_eng.font");
    CFont* font = R()->GetFont(id);
    int previous = 0;
    const int stripWidth = R()->FindEntry(font->m_nImage)->nWidth;
    for (int g = 0; g < 100; ++g) {
        EXPECT_GE(font->Edge(g), previous) << g;
        EXPECT_LE(font->Edge(g), stripWidth) << g;
        previous = font->Edge(g);
    }
    EXPECT_EQ(font->Measure("\"#", 1.0f).x, 0); // glyphs 1 and 2 are empty now
    EXPECT_EQ(font->Measure("$", 1.0f).x, stripWidth - 5);
}

TEST_F(FontTest, NonEnglishFontsTakeTheirOwnGlyphsOnlyFromTheCodeTable)
{
    // The German font's glyphs are one pixel wider than the English ones.
    WriteFixtureFont(Program(), "normal_ger.font", "strip_ger.pic", 1);
    Put("ger.code", "xa");
    CharSet charSet;
    charSet.LoadCodes("ger");
    const int ger = R()->LoadFont("Font\\normal_ger.font");
    CFont* font = R()->GetFont(ger);
    EXPECT_FALSE(font->IsEnglish());
    EXPECT_EQ(font->EnglishPath(), "Font\\normal_eng.font");
    // "a" is in the table at position 1: German glyph 1 is 4 + 1 wide. "b" comes from the
    // English font, found already loaded (font 0).
    EXPECT_EQ(font->Measure("ab", 1.0f).x, 5 + GlyphWidth('b'));
    EXPECT_EQ(font->m_nEnglishFont, m_nFont);
    // The escape forces the English font until it is given again.
    EXPECT_EQ(font->Measure("\\eab\\ea", 1.0f).x, Width("ab") + 5);
    EXPECT_EQ(R()->m_Fonts.size(), 2u);
}

TEST_F(FontTest, EnglishCounterpartIsLoadedOnFirstNeed)
{
    WriteFixtureFont(Program(), "big_ger.font", "big_ger.pic", 2);
    WriteFixtureFont(Program(), "big_eng.font", "big_eng.pic", 1);
    const int ger = R()->LoadFont("Font\\big_ger.font");
    EXPECT_EQ(R()->m_Fonts.size(), 2u);
    // No code table: every character comes from the English big font.
    EXPECT_EQ(R()->GetFont(ger)->Measure("ab", 1.0f).x, Width("ab") + 2);
    ASSERT_EQ(R()->m_Fonts.size(), 3u);
    EXPECT_EQ(R()->m_Fonts[2]->m_szPath, "Font\\big_eng.font");
}

TEST_F(FontTest, LettersAboveAsciiComeFromTheLettersFontOfTheSameKind)
{
    // Letters glyph g is (g % 5) + 3 + 10 wide: the game's letters start with the euro sign
    // (glyph 0), and in code order "\xE9" (e acute) is glyph 1 + ... counted by GameLetterIndex.
    WriteFixtureFont(Program(), "normal_ltn.font", "strip_ltn.pic", 10);
    auto lettersWidth = [](char ch) { return (plat::GameLetterIndex(static_cast<uint8_t>(ch)) % 5) + 3 + 10; };
    CFont* font = Font();
    EXPECT_EQ(font->LettersPath(), "Font\\normal_ltn.font");
    struct Case {
        const char* text;
        int width;
    } cases[] = {
        {"Zo\xEB", Width("Zo") + lettersWidth('\xEB')},
        {"\x84\x93", lettersWidth('\x84') + lettersWidth('\x93')},
        {"\xA4\xA0\x81", 0}, // characters the game does not draw: neither glyphs nor room
    };
    for (const Case& c : cases)
        EXPECT_EQ(font->Measure(c.text, 1.0f).x, c.width) << c.text;
    ASSERT_EQ(R()->m_Fonts.size(), 2u);
    EXPECT_EQ(R()->m_Fonts[1]->m_szPath, "Font\\normal_ltn.font");
}

TEST_F(FontTest, ALanguageFontKeepsItsOwnLettersAndBorrowsTheRest)
{
    WriteFixtureFont(Program(), "normal_ger.font", "strip_ger.pic", 1);
    WriteFixtureFont(Program(), "normal_ltn.font", "strip_ltn.pic", 10);
    Put("ger.code", "\xE4\xF6");
    CharSet charSet;
    charSet.LoadCodes("ger");
    CFont* font = R()->GetFont(R()->LoadFont("Font\\normal_ger.font"));
    const int ltnE = (plat::GameLetterIndex(0xE9) % 5) + 3 + 10;
    // a umlaut: German glyph 0 (3 + 1); e acute: the letters font; x: the English font.
    EXPECT_EQ(font->Measure("\xE4\xE9x", 1.0f).x, 4 + ltnE + GlyphWidth('x'));
    // The English escape sends the umlaut to the letters font too.
    EXPECT_EQ(font->Measure("\\e\xE4", 1.0f).x, (plat::GameLetterIndex(0xE4) % 5) + 3 + 10);
}

TEST_F(FontTest, WithoutALettersFontTheLettersAreLeftOut)
{
    EXPECT_EQ(Font()->Measure("caf\xE9!", 1.0f).x, Width("caf!"));
    EXPECT_EQ(R()->m_Fonts.size(), 1u);
}

TEST(CharSetTable, GlyphIndexes)
{
    GameFolders folders;
    folders.Put("pol.code", "abca\xb3");
    {
        CharSet set;
        EXPECT_EQ(set.GlyphIndex('!', false), 0); // no table: the code - 33
        EXPECT_EQ(set.GlyphIndex('a', false), 64);
        EXPECT_EQ(set.GlyphIndex('\xb3', false), -77 - 33);
        set.LoadCodes("pol");
        EXPECT_TRUE(set.HasCodes());
        EXPECT_EQ(set.GlyphIndex('a', false), 0);
        EXPECT_EQ(set.GlyphIndex('c', false), 2);
        EXPECT_EQ(set.GlyphIndex('\xb3', false), 4);
        EXPECT_EQ(set.GlyphIndex('z', false), 0);  // not listed
        EXPECT_EQ(set.GlyphIndex('c', true), 66);  // direct
        set.LoadCodes("xyz");                      // missing: the table is gone
        EXPECT_FALSE(set.HasCodes());
        EXPECT_EQ(set.GlyphIndex('c', false), 66);
        set.LoadCodes("../pol");                   // outside the game's folders: not read
        EXPECT_FALSE(set.HasCodes());
    }
}

} // namespace
