// The help dialog and the credits on the game folder's art, fonts and strings: every topic's
// texts fit their labels line by line (inside the picture, clear of each other), the arrows
// at the first and last topic, and golden images of each topic and of the credits.
#include "support/RenderFixture.h"

#include "core/StringTable.h"
#include "frontend/CreditsPage.h"
#include "frontend/HelpPage.h"
#include "frontend/OptionsPage.h"
#include "app/MainMenu.h"
#include "platform/Clock.h"
#include "ui/RendererUIBackend.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;
using namespace enginetest;

namespace {

const fs::path kGame = TIDEWICK_GAME_DIR;

class DialogsArtTest : public RenderTest {
protected:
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
    }
    void TearDown() override
    {
        m_pMenu.reset();
        m_pManager.reset();
        StringTable::Instance().Clear();
        RenderTest::TearDown();
    }
    // Drawn as the modal window is, without running the loop; presenting swaps the buffers, so
    // the state is drawn twice before it is read.
    void DrawModal(CUIWindow* window)
    {
        m_pManager->m_pModal = window;
        for (int i = 0; i < 2; ++i) {
            BeginFrame();
            m_pManager->DrawLayer(0);
            m_pManager->DrawLayer(2);
            EndFrame();
        }
        m_pManager->m_pModal = nullptr;
    }
    CHelpPage* Help() { return static_cast<CHelpPage*>(m_pMenu->Page(MainMenu::kHelpPage)); }

    std::unique_ptr<RendererUIBackend> m_pBackend;
    std::unique_ptr<UIManager> m_pManager;
    std::unique_ptr<MainMenu> m_pMenu;
};

} // namespace

// Each text, as the label lays it out in the game's font: every line within the label's width,
// the whole block inside the topic's picture (25..700 x 25..480, above the buttons) and clear
// of the other texts of its topic.
TEST_F(DialogsArtTest, EveryHelpTextFitsItsLabelLineByLine)
{
    CHelpPage* help = Help();
    ASSERT_NE(help, nullptr);
    for (int topic = 1; topic <= CHelpPage::kTopics; ++topic) {
        const auto& labels = help->m_Texts[topic];
        ASSERT_EQ(labels.size(), CHelpPage::kTopicTable[topic - 1].texts.size());
        std::vector<plat::Rect> blocks;
        for (size_t i = 0; i < labels.size(); ++i) {
            CUILabel* label = labels[i];
            const int string = CHelpPage::kTopicTable[topic - 1].texts[i].string;
            const plat::Rect r = label->m_Rect;
            std::istringstream lines(label->LaidOutText());
            std::string line;
            int count = 0;
            while (std::getline(lines, line)) {
                ++count;
                const int width = m_pBackend->MeasureText(label->Font(), line.c_str()).x;
                EXPECT_LE(width, r.right - r.left) << "string " << string << " line " << count << ": " << line;
            }
            EXPECT_GT(count, 0) << "string " << string;
            const plat::Rect block{r.left, r.top, r.right, r.top + label->TextHeight()};
            EXPECT_TRUE(block.left >= 25 && block.top >= 25 && block.right <= 700 && block.bottom <= 480)
                << "string " << string << " ends at y " << block.bottom << " after " << count << " lines";
            for (size_t j = 0; j < blocks.size(); ++j) {
                const plat::Rect& other = blocks[j];
                const bool overlap = block.left < other.right && other.left < block.right && block.top < other.bottom &&
                                     other.top < block.bottom;
                EXPECT_FALSE(overlap) << "string " << string << " runs into the topic's text " << j + 1;
            }
            blocks.push_back(block);
        }
    }
}

TEST_F(DialogsArtTest, ArrowsAndGroupsFollowTheTopic)
{
    CHelpPage* help = Help();
    struct Case {
        int asked, shown;
        bool previous, next;
    } cases[] = {{1, 1, false, true}, {4, 4, true, true}, {8, 8, true, false}, {0, 1, false, true}, {9, 8, true, false}};
    for (const Case& c : cases) {
        help->SetTopic(c.asked);
        EXPECT_EQ(help->Topic(), c.shown);
        EXPECT_EQ(help->m_pPrevious->IsVisible(), c.previous) << c.asked;
        EXPECT_EQ(help->m_pNext->IsVisible(), c.next) << c.asked;
        EXPECT_TRUE(help->m_pClose->IsVisible());
        for (int topic = 1; topic <= CHelpPage::kTopics; ++topic)
            for (CUIWidget* widget : help->m_Groups[topic])
                EXPECT_EQ(widget->IsVisible(), topic == c.shown) << c.asked << " " << topic;
    }
}

TEST_F(DialogsArtTest, GoldenHelpTopics)
{
    CHelpPage* help = Help();
    for (int topic = 1; topic <= CHelpPage::kTopics; ++topic) {
        help->SetTopic(topic);
        DrawModal(help->Window());
        const plat::Rect r = help->Window()->m_Rect;
        ExpectGolden("help_topic" + std::to_string(topic), r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
}

TEST_F(DialogsArtTest, GoldenCredits)
{
    CMenuPage* credits = m_pMenu->Page(MainMenu::kCreditsPage);
    ASSERT_NE(credits, nullptr);
    credits->Show(true);
    for (int i = 0; i < 2; ++i) {
        BeginFrame();
        m_pManager->DrawLayer(0);
        EndFrame();
    }
    ExpectGolden("credits", 0, 0, 1024, 768);
    // Every line stays inside its label, and the lines beside the right-hand tree (its crown from
    // y = 270 to its foot at 530, from x = 855) stay left of it.
    for (int i = 0; i < credits->Window()->WidgetCount(); ++i) {
        auto* label = dynamic_cast<CUILabel*>(credits->Window()->Widget(i));
        if (!label || !label->LaidOutText())
            continue;
        const plat::Point size = m_pBackend->MeasureText(label->Font(), label->LaidOutText());
        EXPECT_LE(size.x, label->m_Rect.right - label->m_Rect.left) << label->GetText();
        EXPECT_LE(label->m_Rect.left + size.x, 1024) << label->GetText();
        if (label->m_Rect.top + size.y > 270 && label->m_Rect.top < 530) {
            EXPECT_LE(label->m_Rect.left + size.x, 855) << label->GetText();
        }
    }
}

TEST_F(DialogsArtTest, GoldenOptionsDialog)
{
    CMenuPage* options = m_pMenu->Page(MainMenu::kOptionsPage);
    ASSERT_NE(options, nullptr);
    DrawModal(options->Window());
    const plat::Rect r = options->Window()->m_Rect;
    ExpectGolden("options_dialog", r.left, r.top, r.right - r.left, r.bottom - r.top);
}
