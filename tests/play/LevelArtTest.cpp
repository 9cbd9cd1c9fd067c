// Level play with pictures on the software renderer: idle animations and walking, the step
// hint's trial leaving animations and view alone, the view kept within the level, the boat
// arriving exactly at its stop, and the fight starting where the eater touches its victim.
#include "engine/CRenderer.h"
#include "engine/CSprite.h"
#include "engine/CSpriteManager.h"
#include "platform/Clock.h"
#include "puzzle/LevelFile.h"
#include "platform/desktop/ImageDecoder.h"
#include "platform/desktop/Window.h"
#include "puzzle/Boatman.h"
#include "support/LevelPlayFixture.h"
#include "puzzle/PuzzleArt.h"
#include "support/PuzzleFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using puzzletest::RunUntilSettled;

namespace {

class LevelArtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pRenderer = std::make_unique<CRenderer>();
        m_pRenderer->Init(&m_Window, 1024, 768, 32);
        // Every frame a nominal one.
        m_pRenderer->GetDevice()->m_fFrameTicks = 1.0f;
        std::filesystem::create_directories(m_Folder.Path("Resource"));
        // Units: an opaque 20 x 40 frame in four rows: default, idle2, walk, die.
        std::vector<uint32_t> unit(20 * 160, 0xFF808080u);
        ASSERT_TRUE(plat::WritePng(m_Folder.Path("Resource/goat.pic"), unit.data(), 20, 160, 20 * 4));
        m_Folder.Write("Resource/goat.spt", "default 1 100\nidle2 1 100\nwalk 1 100\ndie 1 100 1\n");
        for (const char* name : {"wolf", "cabbage"}) {
            std::filesystem::copy_file(m_Folder.Path("Resource/goat.pic"), m_Folder.Path(std::string("Resource/") + name + ".pic"));
            m_Folder.Write(std::string("Resource/") + name + ".spt", "default 1 100\nidle2 1 100\nwalk 1 100\ndie 1 100 1\n");
        }
        std::vector<uint32_t> boat(100 * 40, 0xFF402000u);
        ASSERT_TRUE(plat::WritePng(m_Folder.Path("Resource/boat1.pic"), boat.data(), 100, 40, 100 * 4));
        ASSERT_TRUE(plat::WritePng(m_Folder.Path("Resource/boatu1.pic"), boat.data(), 100, 40, 100 * 4));
        // The smoke: four frames played once.
        std::vector<uint32_t> smoke(4 * 10 * 10, 0x80FFFFFFu);
        ASSERT_TRUE(plat::WritePng(m_Folder.Path("Resource/Smoke.pic"), smoke.data(), 40, 10, 40 * 4));
        m_Folder.Write("Resource/Smoke.spt", "puff 4 30 1\n");
        m_Folder.AddType("wolf", true, false, {{1, "goat", 0}});
        m_Folder.AddType("goat", true, false, {{1, "cabbage", 0}});
        m_Folder.AddType("cabbage", true, false);
    }

    void TearDown() override
    {
        m_pLevel.reset();
        if (m_pRenderer->GetDevice())
            m_pRenderer->GetDevice()->Release();
        m_pRenderer.reset();
    }

    PuzzelManager& MakeLevel(int layout)
    {
        m_pLevel = std::make_unique<PuzzelManager>();
        m_pLevel->SetLayout(layout);
        return *m_pLevel;
    }
    CAnimal* Add(const char* type, int dock)
    {
        return m_pLevel->CreateUnit((std::string("Template\\") + type + ".puzz").c_str(), dock);
    }

    puzzletest::GameFolder m_Folder;
    plat::Window m_Window;
    std::unique_ptr<CRenderer> m_pRenderer;
    std::unique_ptr<PuzzelManager> m_pLevel;
};

TEST_F(LevelArtTest, IdleAnimationsNeverInterruptAWalk)
{
    PuzzelManager& level = MakeLevel(4);
    CAnimal* goat = Add("goat", 0);
    ASSERT_NE(goat->m_pSprite, nullptr);
    level.OnUnitClick(goat);
    level.Update(); // a seat is found
    level.Update(); // the first step of the walk
    ASSERT_EQ(level.m_nState, kStateWalkToSeat);
    ASSERT_TRUE(goat->IsShowing(kAnimWalk));
    // The idle timer runs out while it walks: the only unit is the candidate, and keeps walking.
    level.m_IdleTimer.Start(0);
    level.Update();
    EXPECT_TRUE(goat->IsShowing(kAnimWalk));
    ASSERT_GT(RunUntilSettled(level), 0);
    EXPECT_TRUE(goat->IsShowing(kAnimDefault));
    // Standing at rest, it plays its idle animation.
    level.m_IdleTimer.Start(0);
    level.Update();
    EXPECT_TRUE(goat->IsShowing(kAnimIdle2));
}

TEST_F(LevelArtTest, CenterOnKeepsTheViewWithinTheLevel)
{
    PuzzelManager& level = MakeLevel(0); // 2020 pixels wide
    const std::pair<float, float> cases[] = {{100.0f, 512.0f}, {1000.0f, 1000.0f}, {1900.0f, 1508.0f}};
    for (const auto& [x, centre] : cases) {
        level.CenterOn(x);
        EXPECT_EQ(m_pRenderer->m_ViewCentre.x, centre) << x;
    }
}

TEST_F(LevelArtTest, TheHintTrialLeavesAnimationsAndViewAlone)
{
    PuzzelManager& level = MakeLevel(3); // one seat, 2020 wide
    // Whichever unit leaves, the others eat: every trial finds eating, no hint is found.
    std::vector<CAnimal*> units{Add("wolf", 0), Add("goat", 0), Add("goat", 0), Add("cabbage", 0)};
    m_pRenderer->m_ViewCentre.x = 900.0f;
    level.ShowStepHint();
    EXPECT_TRUE(level.m_HintPoints.empty());
    EXPECT_EQ(m_pRenderer->m_ViewCentre.x, 900.0f);
    for (CAnimal* unit : units) {
        EXPECT_TRUE(unit->IsShowing(kAnimDefault)) << unit->TypeName();
        EXPECT_EQ(unit->m_nWalkDir, 1) << unit->TypeName();
    }
}

TEST_F(LevelArtTest, TheBoatStopsExactlyAtTheFacingStop)
{
    PuzzelManager& level = MakeLevel(4);
    ASSERT_EQ(level.m_pBoatman->m_nBoatWidth, 100);
    EXPECT_EQ(level.m_pBoatman->m_fX, static_cast<float>(level.Dock(0).nStopX) + 50.0f);
    m_pRenderer->GetDevice()->m_fFrameTicks = 1.7f; // uneven steps
    level.SailAcross();
    ASSERT_GT(RunUntilSettled(level), 0);
    EXPECT_EQ(level.m_nCurrentDock, 1);
    // The right edge (whole pixels) on dock 1's stop; and back, the left edge on dock 0's.
    EXPECT_EQ(static_cast<int>(level.m_pBoatman->m_fX) + 50, level.Dock(1).nStopX);
    level.SailAcross();
    ASSERT_GT(RunUntilSettled(level), 0);
    EXPECT_EQ(level.m_nCurrentDock, 0);
    EXPECT_EQ(static_cast<int>(level.m_pBoatman->m_fX) - 50, level.Dock(0).nStopX);
}

TEST_F(LevelArtTest, TheSmokeRisesWhereTheEaterTouchesItsVictim)
{
    // A level file (it brings the smoke): the wolf on place 0, the goat three places away.
    std::string backdrop(12, '\0');
    backdrop[0] = 4;
    m_Folder.Write("Background/b.bkf", backdrop);
    LEVEL_FILE file;
    file.strBackdrop = "Background\\b.bkf";
    file.Records = {{"Template\\wolf.puzz", 0, 0}, {"Template\\goat.puzz", 0, 3}};
    m_Folder.Write("Puzzle/p.puz", LevelFileBytes(file));
    plat::Clock::Instance().UseVirtualTime(true);
    CSpriteManager sprites;
    PuzzelManager& level = MakeLevel(4);
    level.LoadLevel("Puzzle\\p.puz");
    ASSERT_NE(level.m_pSmoke, nullptr);
    CAnimal* wolf = level.m_Docks[0][0];
    CAnimal* goat = level.m_Docks[0][3];
    ASSERT_NE(goat, nullptr);
    const float goatX = goat->m_fX;
    level.SailAcross();
    int frames = 0;
    while (!level.m_bSmokePlaying && level.m_nState != kStateLost && frames++ < 2000) {
        level.Update();
        sprites.Update();
        plat::Clock::Instance().AdvanceFrame();
    }
    // It touched before reaching the goat's foot point: 20-pixel frames meet 20 pixels apart.
    ASSERT_TRUE(level.m_bSmokePlaying);
    EXPECT_EQ(level.m_nState, kStateEaterWalking);
    EXPECT_EQ(level.m_fSmokeX, goatX);
    EXPECT_GT(wolf->m_fX - goatX, 0.0f);
    EXPECT_LE(wolf->m_fX - goatX, 20.0f);
    EXPECT_TRUE(goat->IsShowing(kAnimDie));
    // The smoke plays out: the goat is gone, the wolf on its place, the level lost.
    for (frames = 0; level.m_nState != kStateLost && frames < 2000; ++frames) {
        level.Update();
        sprites.Update();
        plat::Clock::Instance().AdvanceFrame();
    }
    plat::Clock::Instance().UseVirtualTime(false);
    EXPECT_EQ(level.m_nState, kStateLost);
    EXPECT_EQ(level.m_Docks[0][3], wolf);
    EXPECT_EQ(level.CountType(0, "goat"), 0);
    EXPECT_FALSE(level.m_bSmokePlaying);
}

} // namespace
