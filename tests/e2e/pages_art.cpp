// The pages on the game folder's interface art and strings: the art and string walk over both
// page tables, the HUD's scroll pointers, a page that gives its textures back, and golden images
// of the level page at the start of a puzzle and of the rules dialog.
#include "support/RenderFixture.h"

#include "frontend/ScorePage.h"

#include "core/StringTable.h"
#include "platform/Clock.h"
#include "pages/ComicPage.h"
#include "pages/ExtraInfoRenderer.h"
#include "app/GameMenu.h"
#include "pages/LevelButtonsPage.h"
#include "pages/LevelPage.h"
#include "app/MainMenu.h"
#include "pages/RulesPage.h"
#include "puzzle/PuzzelManager.h"
#include "ui/FakeUIBackend.h"
#include "ui/RendererUIBackend.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIListBox.h"
#include "ui/UIManager.h"
#include "ui/UIPicture.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <tuple>

namespace fs = std::filesystem;
using namespace enginetest;

namespace {

const fs::path kGame = TIDEWICK_GAME_DIR;

// The fake backend draws nothing. It records every loaded path in m_Loaded and reports picture
// sizes from m_PathSizes, which is enough to check the pages' layout without a renderer.
class PagesArtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(kGame / "eng.lang")) << "build the game folder first";
        plat::Clock::Instance().UseVirtualTime(true);
        StringTable::Instance().Clear();
        StringTable::Instance().Load((kGame / "eng.lang").string().c_str());
        // The manager keeps a pointer to the member backend, so TearDown resets the manager first.
        m_pManager = std::make_unique<UIManager>(&m_Backend);
    }
    void TearDown() override
    {
        m_pManager.reset();
        StringTable::Instance().Clear();
    }
    FakeUIBackend m_Backend;
    std::unique_ptr<UIManager> m_pManager;
};

} // namespace

// Every page of both tables: its pictures are files of the game folder, its texts are in the
// string table, and its window and widgets lie on the screen (the level buttons live in the world).
TEST_F(PagesArtTest, EveryPageUsesTheGameArtAndStringsAndStaysOnTheScreen)
{
    // The fake backend gives every picture its real size (PNG header).
    for (const auto& entry : fs::directory_iterator(kGame / "Resource")) {
        // A PNG file begins with an 8-byte signature and then the IHDR chunk's length and type, so
        // its big-endian width and height sit at bytes 16 and 20. The buffer starts zeroed, so a
        // shorter file leaves zeros in the bytes it could not fill.
        std::ifstream file(entry.path(), std::ios::binary);
        unsigned char header[24] = {};
        file.read(reinterpret_cast<char*>(header), sizeof header);
        // Assembles four bytes, most significant first, into one 32-bit value.
        auto be = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
        // The key uses a backslash because that is how the pages name their pictures.
        m_Backend.m_PathSizes["Resource\\" + entry.path().filename().string()] = {be(16), be(20)};
    }

    // Creating the pages loads their pictures through the fake backend, which fills m_Loaded.
    MainMenu menu;
    menu.CreatePages();
    GameMenu pages;
    pages.CreatePages();

    for (std::string path : m_Backend.m_Loaded) {
        // A path recorded with the " (later)" suffix is checked without it.
        const size_t later = path.find(" (later)");
        if (later != std::string::npos)
            path.erase(later);
        // Backslashes become slashes so the path can be looked up in the real folder.
        std::replace(path.begin(), path.end(), '\\', '/');
        EXPECT_TRUE(fs::exists(kGame / path)) << path;
    }
    std::vector<CMenuPage*> all;
    for (CMenuPage* page : menu.m_pPages)
        all.push_back(page);
    for (CMenuPage* page : pages.m_pPages)
        all.push_back(page);
    int windows = 0;
    for (CMenuPage* page : all) {
        // Empty slots in the page tables are skipped and not counted.
        if (!page)
            continue;
        const CUIWindow* window = page->Window();
        ASSERT_NE(window, nullptr);
        ++windows;
        const plat::Rect w = window->m_Rect;
        const std::string name = window->Name();
        // Only the "ingame" window is exempt from the screen bounds; instead it must scroll with
        // the world on layer 1.
        if (name != "ingame") {
            EXPECT_TRUE(w.left >= 0 && w.top >= 0 && w.right <= 1024 && w.bottom <= 768) << name;
        } else {
            EXPECT_TRUE(window->m_bScrollsWithWorld);
            EXPECT_EQ(window->m_nLayer, 1);
        }
        for (int i = 0; i < window->WidgetCount(); ++i) {
            CUIWidget* widget = window->Widget(i);
            const char* text = widget->GetText();
            if (text) {
                EXPECT_STRNE(text, "<string not loaded>") << name << " " << widget->Name();
            }
            // The play menu's flock flies in from above the screen and out at its side.
            if (name == "ingame" || std::string(widget->Name()) == "sg")
                continue;
            const plat::Rect r = widget->ScreenRect();
            // The mission panels' presenter, banner and title stand out over their window's edge;
            // they stay on the screen.
            const auto* panel = dynamic_cast<const CScorePage*>(page);
            // Only the score pages may place these three widgets past their window's edge, and
            // even then they must stay inside the 1024x768 screen.
            const bool overEdge = panel && (std::string(widget->Name()) == "avatar" ||
                                            std::string(widget->Name()) == "ovl" ||
                                            widget == static_cast<const CUIWidget*>(panel->m_pTitle));
            const plat::Rect room = overEdge ? plat::Rect{0, 0, 1024, 768} : w;
            EXPECT_TRUE(r.left >= room.left && r.top >= room.top && r.right <= room.right && r.bottom <= room.bottom)
                << name << " " << widget->Name() << " " << r.left << "," << r.top << "-" << r.right << ","
                << r.bottom;
        }
    }
    // The count covers every non-null page of both tables, so adding or removing a page changes
    // this number and the list in the message.
    EXPECT_EQ(windows, 33) << "the options, help, credits, transition, level, level buttons, rules and comic pages; "
                              "the main and play menus, the two profile dialogs, the splash, the win screen and "
                              "the high scores; "
                              "the file dialog, the puzzle creator, the backdrop editor and its canvas; "
                              "both mission maps, the two briefings, the two result panels and the generated puzzle's; "
                              "the upload, e-mail, rate and request progress dialogs; "
                              "the download browser, its detail dialog and the menus' progress dialog";
}

namespace {

// The unit type file text of a type with one icon and eating rules (kind, other type, margin).
std::string TypeText(const std::string& name, const std::vector<std::tuple<int, std::string, int>>& rules,
                     const std::string& description)
{
    // For TypeText("corn", {}, "") the rule count is written as 0 and no rule lines follow. Each
    // rule adds one line holding its kind, the other type's quoted name, its margin, 1.0 and the
    // quoted description.
    std::string text = "/unit type/ \"Resource\\" + name + ".spt\" \"Resource\\" + name + "_icon.pic\" 1 \"" + name +
                       "\" \"label\" \"note\" 2.5 0 0 1 1 1 255 255 255 -1 -1 -1 " + std::to_string(rules.size()) +
                       "\n";
    for (const auto& [kind, other, margin] : rules)
        text += std::to_string(kind) + " \"" + other + "\" " + std::to_string(margin) + " 1.0 \"" + description + "\"\n";
    return text;
}

} // namespace

// The real renderer and widget backend on a program folder holding the game's interface art.
class PagesRenderTest : public RenderTest {
protected:
    // The art and fonts are copied into the program folder, so the renderer finds them by relative
    // path. The fonts are loaded before any page is created.
    void SetUp() override
    {
        RenderTest::SetUp();
        ASSERT_TRUE(fs::exists(kGame / "eng.lang")) << "build the game folder first";
        plat::Clock::Instance().UseVirtualTime(true);
        for (const char* folder : {"Resource", "Font"})
            fs::copy(kGame / folder, Program() / folder, fs::copy_options::recursive);
        for (const char* font : {"Font\\normal_eng.font", "Font\\big_eng.font", "Font\\medium_eng.font"})
            R()->LoadFont(font);
        StringTable::Instance().Clear();
        StringTable::Instance().Load((kGame / "eng.lang").string().c_str());
        m_pBackend = std::make_unique<RendererUIBackend>(RendererUIBackend::Hooks{}, R());
        m_pManager = std::make_unique<UIManager>(m_pBackend.get());
        m_pMenu = std::make_unique<MainMenu>();
        m_pMenu->CreatePages();
        m_pPages = std::make_unique<GameMenu>();
        m_pPages->CreatePages();
        m_pOverlay = std::make_unique<ExtraInfoRenderer>();
    }
    void TearDown() override
    {
        // The level is detached from the page controls before it is destroyed. The other members
        // are released in the reverse of their creation order.
        if (m_pLevel)
            m_pLevel->SetControls(nullptr);
        m_pLevel.reset();
        m_pOverlay.reset();
        m_pPages.reset();
        m_pMenu.reset();
        m_pManager.reset();
        StringTable::Instance().Clear();
        RenderTest::TearDown();
    }
    // One frame drawn in the application's order: widget layer 0, layer 1 in the world, the
    // overlay, layer 2.
    void Frame()
    {
        BeginFrame();
        m_pManager->DrawLayer(0);
        // The view offset is on only while layer 1 is drawn, so only the world-scrolling widgets
        // move with the view. The overlay and layer 2 stay in screen coordinates.
        R()->m_bUseViewOffset = 1;
        m_pManager->DrawLayer(1);
        R()->m_bUseViewOffset = 0;
        m_pOverlay->Draw();
        m_pManager->DrawLayer(2);
        EndFrame();
    }
    // Presenting swaps the buffers: the state is drawn twice before it is read.
    void Frames()
    {
        Frame();
        Frame();
    }
    void StartLevel()
    {
        // The level is wired to the level page's controls before its layout is set.
        m_pLevel = std::make_unique<PuzzelManager>();
        m_pLevel->SetControls(m_pPages->LevelControls());
        m_pLevel->SetLayout(1);
    }
    // The cast is unchecked, so the slot must hold a page of type T.
    template <class T>
    T* Page(int slot)
    {
        return static_cast<T*>(m_pPages->Page(slot));
    }

    std::unique_ptr<RendererUIBackend> m_pBackend;
    std::unique_ptr<UIManager> m_pManager;
    std::unique_ptr<MainMenu> m_pMenu;
    std::unique_ptr<GameMenu> m_pPages;
    std::unique_ptr<ExtraInfoRenderer> m_pOverlay;
    std::unique_ptr<PuzzelManager> m_pLevel;
};

// Half of the 1024-pixel screen width is 512, so a view centre of 512 shows the world's left edge.
// The left pointer stays hidden up to 532 and appears at 533.
TEST_F(PagesRenderTest, TheLeftScrollPointerAppearsOnlyPastViewCentre532)
{
    StartLevel();
    // Full alpha makes the pointer opaque, so its pixels differ plainly from the background.
    m_pOverlay->m_nPointerAlpha = 255;
    const int width = R()->GetImage(m_pOverlay->m_nScrollPointer)->nWidth;
    const int height = R()->GetImage(m_pOverlay->m_nScrollPointer)->nHeight;
    auto leftPixels = [&] {
        std::vector<uint32_t> pixels;
        // Samples every fourth pixel in each direction over the pointer's area at the left edge,
        // starting at y 175.
        for (int y = 175; y < 175 + height; y += 4)
            for (int x = 0; x < width; x += 4)
                pixels.push_back(Pixel(x, y));
        return pixels;
    };
    R()->m_ViewCentre.x = 512.0f;
    Frames();
    const auto nothing = leftPixels();
    R()->m_ViewCentre.x = 532.0f;
    Frames();
    EXPECT_EQ(leftPixels(), nothing) << "at 532 there is no more world to the left";
    R()->m_ViewCentre.x = 533.0f;
    Frames();
    EXPECT_NE(leftPixels(), nothing);

    // On the right: shown until the view reaches the level's width - 532.
    const int right = m_pLevel->LevelWidth() - 532;
    R()->m_ViewCentre.x = static_cast<float>(right);
    Frames();
    // This pixel is the middle of the pointer's area flush with the right edge. At LevelWidth -
    // 532 the pointer is hidden, and one pixel less must change it.
    const uint32_t edge = Pixel(1024 - width / 2, 175 + height / 2);
    R()->m_ViewCentre.x = static_cast<float>(right - 1);
    Frames();
    EXPECT_NE(Pixel(1024 - width / 2, 175 + height / 2), edge);
}

TEST_F(PagesRenderTest, APageThatGivesItsTexturesBackDrawsTheSameWhenShownAgain)
{
    // An opaque 64x64 picture in one colour makes any sampled pixel inside it predictable.
    Picture red = MakePicture(64, 64, 0xFFE01010u);
    WritePicture(Program() / "Resource" / "comic_test.pic", red);
    auto* comic = Page<CComicPage>(GameMenu::kComicPage);
    comic->ShowComic("Resource\\comic_test.pic");
    Frames();
    const uint32_t shown = Pixel(32, 32);
    EXPECT_EQ(shown, 0xFFE01010u);
    // Hiding the page gives its texture back, so the renderer's entry for the image has no texture
    // and the frame shows only the background.
    comic->Show(false);
    EXPECT_EQ(R()->FindEntry(comic->m_pComic->Image())->lpTexture, nullptr) << "the texture went back";
    Frames();
    EXPECT_EQ(Pixel(32, 32), kBackground);
    // Showing the page again must bring the same picture back.
    comic->Show(true);
    Frames();
    EXPECT_EQ(Pixel(32, 32), shown);
}

TEST_F(PagesRenderTest, GoldenLevelPageAtTheStartOfAPuzzle)
{
    StartLevel();
    m_pOverlay->Reset();
    m_pOverlay->m_bShowTime = true;
    m_pOverlay->m_bPaused = false;
    m_pOverlay->m_nDock = 0;
    auto* level = Page<CLevelPage>(GameMenu::kLevelPage);
    auto* buttons = Page<CLevelButtonsPage>(GameMenu::kLevelButtonsPage);
    // The controls are told about the loaded level with x at LevelWidth - 80 and y at 250.
    m_pPages->LevelControls()->OnLevelLoaded(static_cast<float>(m_pLevel->LevelWidth() - 80), 250.0f);
    level->ShowRateLink(false);
    level->Show(true);
    buttons->Show(true);
    // Where the boat at dock 0 puts its button.
    const DOCK_INFO& dock = m_pLevel->Dock(0);
    // The button is centred 60 pixels right of the dock's stop point and 5 below it: x = nStopX +
    // 60 - width / 2.
    buttons->MoveLevelButton(kNextDockButton1, dock.nStopX + 60 - buttons->LevelButtonWidth(kNextDockButton1) / 2,
                             dock.nStopY + 5);
    // The virtual clock moves 30 frames, with the overlay updated each time, so the golden image
    // is always taken at the same point in the overlay's timing.
    for (int i = 0; i < 30; ++i) {
        plat::Clock::Instance().AdvanceFrame();
        m_pOverlay->Update();
    }
    Frames();
    ExpectGolden("level_page_start", 0, 0, 1024, 768);
}

TEST_F(PagesRenderTest, GoldenRulesDialog)
{
    StartLevel();
    const struct {
        const char* name;
        uint32_t colour;
    } types[] = {{"fox", 0xFFD07020u}, {"goose", 0xFFF0F0F0u}, {"corn", 0xFFE0C020u}};
    // Each type gets a 36x36 icon in its own colour, so the rows can be told apart in the golden
    // image.
    for (const auto& type : types)
        WritePicture(Program() / "Resource" / (std::string(type.name) + "_icon.pic"), MakePicture(36, 36, type.colour));
    // The fox has two rules about the goose. The goose has one rule about corn and one about
    // turnip, and the corn has none.
    Put("Template/fox.puzz", TypeText("fox", {{1, "goose", 0}, {0, "goose", -2}}, "A fox eats a goose left alone with it, unless the geese are three."));
    Put("Template/goose.puzz", TypeText("goose", {{1, "corn", 0}, {1, "turnip", 0}}, "A goose eats corn."));
    Put("Template/corn.puzz", TypeText("corn", {}, ""));
    for (const auto& type : types)
        ASSERT_NE(m_pLevel->CreateUnit((std::string("Template\\") + type.name + ".puzz").c_str(), 0), nullptr);

    auto* rules = Page<CRulesPage>(GameMenu::kRulesPage);
    rules->Fill();
    // The fox's two rules and the goose's corn rule give three rows; the turnip rule is left out
    // because no turnip unit exists.
    ASSERT_EQ(rules->m_pRules->GetCount(), 3) << "the goose's turnip rule has no turnip";
    // Drawn as the modal window is, without running the loop.
    m_pManager->m_pModal = rules->Window();
    Frames();
    m_pManager->m_pModal = nullptr;
    const plat::Rect r = rules->Window()->m_Rect;
    ExpectGolden("rules_dialog", r.left, r.top, r.right - r.left, r.bottom - r.top);
}
