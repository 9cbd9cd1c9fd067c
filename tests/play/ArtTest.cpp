// The level with pictures: units loaded with their sprites and masks on the software renderer,
// picking a unit with HitTest.
#include "core/Files.h"
#include "engine/CRenderer.h"
#include "engine/CSprite.h"
#include "platform/desktop/ImageDecoder.h"
#include "platform/desktop/Window.h"
#include "puzzle/PuzzleArt.h"
#include "support/PuzzleFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

class PuzzleArtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pRenderer = std::make_unique<CRenderer>();
        m_pRenderer->Init(&m_Window, 1024, 768, 32);
        // A 40 x 40 unit, opaque but for its left half's top rows; two animations.
        std::vector<uint32_t> pixels(40 * 80, 0xFF808080u);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                pixels[static_cast<size_t>(y) * 40 + x] = 0x00000000u;
        std::filesystem::create_directories(m_Folder.Path("Resource"));
        ASSERT_TRUE(plat::WritePng(m_Folder.Path("Resource/goat.pic"), pixels.data(), 40, 80, 40 * 4));
        ASSERT_TRUE(plat::WritePng(m_Folder.Path("Resource/goat_icon.pic"), pixels.data(), 40, 40, 40 * 4));
        m_Folder.Write("Resource/goat.spt", "default 1 100\ndie 1 100 1\n");
        m_Folder.AddType("goat");
        m_pLevel = std::make_unique<PuzzelManager>();
        m_pLevel->SetLayout(1);
    }

    void TearDown() override
    {
        m_pLevel.reset();
        if (m_pRenderer->GetDevice())
            m_pRenderer->GetDevice()->Release();
        m_pRenderer.reset();
    }

    puzzletest::GameFolder m_Folder;
    plat::Window m_Window;
    std::unique_ptr<CRenderer> m_pRenderer;
    std::unique_ptr<PuzzelManager> m_pLevel;
};

TEST_F(PuzzleArtTest, UnitsLoadTheirSpriteIconAndMask)
{
    ASSERT_TRUE(puzzleart::Available());
    CAnimal* goat = m_pLevel->CreateUnit("Template\\goat.puzz", 0);
    ASSERT_NE(goat, nullptr);
    ASSERT_NE(goat->m_pSprite, nullptr);
    EXPECT_NE(goat->m_pMask, nullptr);
    EXPECT_GE(goat->m_nIcon, 0);
    EXPECT_EQ(goat->m_nAnims[kAnimDefault], 0);
    EXPECT_EQ(goat->m_nAnims[kAnimDie], 1);
    EXPECT_EQ(goat->m_nAnims[kAnimWalk], -1);
    EXPECT_EQ(goat->m_pSprite->m_nAnim, 0);
    EXPECT_EQ(goat->PictureWidth(), 40);
    // Being found as a victim starts the die animation.
    m_Folder.AddType("wolf", true, false, {{1, "goat", 0}});
    m_pLevel->CreateUnit("Template\\wolf.puzz", 0);
    m_pLevel->m_nCurrentDock = 1;
    ASSERT_TRUE(m_pLevel->FindEating());
    EXPECT_EQ(goat->m_pSprite->m_nAnim, 1);
}

TEST_F(PuzzleArtTest, HitTestSkipsTheActorOnDocksWhoseRiverIsToTheRight)
{
    PuzzelManager& level = *m_pLevel;
    CAnimal* below = level.CreateUnit("Template\\goat.puzz", 0);
    CAnimal* actor = level.CreateUnit("Template\\goat.puzz", 0);
    level.PlaceUnit(below, 0, 2);
    level.PlaceUnit(actor, 0, 5);
    ASSERT_EQ(level.Dock(0).nSide, kSideRiverRight);
    // The actor walks over the other unit: same foot point.
    actor->m_fX = below->m_fX;
    float x = below->m_fX + 5.0f;
    float y = below->m_fY - 20.0f;
    EXPECT_EQ(level.HitTest(x, y), actor); // places 9 down to 0: the actor's place 5 comes first
    level.m_pActor = actor;
    EXPECT_EQ(level.HitTest(x, y), below);
    // Transparent pixels and points off the unit hit nothing.
    EXPECT_EQ(level.HitTest(below->m_fX - 15.0f, below->m_fY - 35.0f), nullptr);
    EXPECT_EQ(level.HitTest(below->m_fX, below->m_fY + 5.0f), nullptr);
    // A seated unit is found too.
    level.m_pActor = nullptr;
    level.m_Docks[0][5] = nullptr;
    level.m_Boat[0] = actor;
    actor->m_fX = 600.0f;
    actor->m_fY = 300.0f;
    EXPECT_EQ(level.HitTest(605.0f, 280.0f), actor);
}

TEST_F(PuzzleArtTest, MissingPicturesGiveAUnitWithoutPictures)
{
    m_Folder.Write("Template/ghost.puzz", puzzletest::TypeFileText("ghost", true, true, {}));
    CAnimal* ghost = m_pLevel->CreateUnit("Template\\ghost.puzz", 0);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->m_pSprite, nullptr);
    EXPECT_EQ(ghost->m_pMask, nullptr);
    EXPECT_EQ(ghost->m_nIcon, -1);
    EXPECT_EQ(m_pLevel->HitTest(ghost->m_fX, ghost->m_fY - 5.0f), nullptr);
}

} // namespace
