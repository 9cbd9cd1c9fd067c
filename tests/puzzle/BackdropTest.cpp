// The backdrop manager and its decorations: pictures, loading and replacing decorations,
// moving decorations wrapping round the level, onlookers reacting to the end of a level.
#include "platform/Clock.h"
#include "puzzle/BackdropFile.h"
#include "puzzle/BackgroundManager.h"
#include "puzzle/Decorations.h"
#include "support/PuzzleFixture.h"

#include <gtest/gtest.h>

#include <cstring>

using puzzletest::GameFolder;

namespace {

// Writes a backdrop file with the given layout, picture number and decoration records. ASSERT_TRUE
// inside a void helper returns only from the helper on failure; the calling test keeps running.
void WriteBackdrop(const char* path, int layout, int picture, const std::vector<BACKDROP_RECORD>& records)
{
    BACKDROP_FILE file;
    file.nLayout = layout;
    file.nPicture = picture;
    file.Records = records;
    ASSERT_TRUE(WriteBackdropFile(path, file));
}

TEST(BackgroundManager, PictureNumberShowsThatPictureAndWraps)
{
    GameFolder folder;
    for (const char* name : {"back_a.pic", "back_b.pic", "back_c.pic", "other.pic"})
        folder.Write(std::string("Resource/") + name, "");
    BackgroundManager manager;
    // The three back_ pictures are listed and other.pic is not.
    ASSERT_EQ(manager.m_Pictures, (std::vector<std::string>{"back_a.pic", "back_b.pic", "back_c.pic"}));
    WriteBackdrop("Background\\last.bkf", 3, 2, {});
    manager.LoadBackdrop("Background\\last.bkf");
    EXPECT_EQ(manager.m_nPictureNumber, 2);
    EXPECT_EQ(manager.m_nLayout, 3);
    // With three pictures, NextPicture from number 2 wraps round to 0.
    manager.NextPicture();
    EXPECT_EQ(manager.m_nPictureNumber, 0);
    // A number beyond the list starts again at the first picture.
    WriteBackdrop("Background\\far.bkf", 0, 40, {});
    manager.LoadBackdrop("Background\\far.bkf");
    EXPECT_EQ(manager.m_nPictureNumber, 0);
}

TEST(BackgroundManager, LoadingReplacesTheDecorationsAndSavesThemBack)
{
    GameFolder folder;
    // Decoration files begin with their kind: tree and bird are kind 0 and odd is kind 2, for
    // which NewDecoration returns null in the decoration file tests; gone.obj is never written.
    folder.Write("Object/tree.obj", "0 0 Resource\\tree.pic 0 0");
    folder.Write("Object/bird.obj", "0 1 Resource\\bird.spt 0 3 1 2.0 -1 0");
    folder.Write("Object/odd.obj", "2 0 Resource\\odd.pic 0 0");
    BackgroundManager manager;
    // Record fields are path, x, y, facing and scale; the tree's facing -1 and scale 1.5 are
    // copied onto its decoration.
    WriteBackdrop("Background\\one.bkf", 2, 0,
                  {{"Object\\tree.obj", 100, 200, -1, 1.5f}, {"Object\\odd.obj", 0, 0, 1, 1},
                   {"Object\\bird.obj", 300, 50, 1, 1}, {"Object\\gone.obj", 0, 0, 1, 1}});
    manager.LoadBackdrop("Background\\one.bkf");
    ASSERT_EQ(manager.m_Decorations.size(), 2u); // the odd kind and the missing file are skipped
    CSceneObject* tree = manager.m_Decorations.front();
    EXPECT_EQ(tree->m_fX, 100.0f);
    EXPECT_EQ(tree->m_nFacing, -1);
    EXPECT_EQ(tree->m_fScale, 1.5f);
    // The bird's fifth token, 3, becomes its layer, and the 1 after it makes it a moving
    // decoration.
    EXPECT_EQ(manager.m_Decorations.back()->m_nLayer, 3);
    EXPECT_TRUE(manager.m_Decorations.back()->m_bMoving);

    // MoveForward puts the decoration last in the list and MoveBackward first; the save below
    // writes the decorations in this order, the tree first.
    manager.MoveForward(tree);
    EXPECT_EQ(manager.m_Decorations.back(), tree);
    manager.MoveBackward(tree);
    EXPECT_EQ(manager.m_Decorations.front(), tree);

    manager.SaveBackdrop("Background\\saved.bkf");
    BACKDROP_FILE saved;
    ASSERT_TRUE(ReadBackdropFile("Background\\saved.bkf", saved));
    EXPECT_EQ(saved.nLayout, 2);
    ASSERT_EQ(saved.Records.size(), 2u);
    EXPECT_EQ(saved.Records[0].strPath, "Object\\tree.obj");
    EXPECT_EQ(saved.Records[1].fX, 300.0f);

    // A second load replaces the decorations instead of adding to them: one record gives one
    // decoration.
    WriteBackdrop("Background\\two.bkf", 1, 0, {{"Object\\tree.obj", 5, 6, 1, 1}});
    manager.LoadBackdrop("Background\\two.bkf");
    ASSERT_EQ(manager.m_Decorations.size(), 1u);
    EXPECT_EQ(manager.m_Decorations.front()->m_fX, 5.0f);

    // A file that cannot be read gives an empty backdrop with layout 0.
    manager.LoadBackdrop("Background\\none.bkf");
    EXPECT_TRUE(manager.m_Decorations.empty());
    EXPECT_EQ(manager.m_nLayout, 0);
}

TEST(BackgroundManager, SetBackdropAppliesTheLayoutAndMovesPlacedUnits)
{
    puzzletest::LevelTest t(0, 0);
    // This manager is expected to show layout 2 after the level's SetBackdrop, with no call made
    // on it in between.
    BackgroundManager manager;
    t.m_Folder.AddType("goat");
    CAnimal* goat = t.Add("goat", 1);
    // The goat stands at dock 1, place 2 before the new layout and must end on that place's
    // position in the six-dock layout.
    t.m_pLevel->PlaceUnit(goat, 1, 2);
    WriteBackdrop("Background\\six.bkf", 2, 0, {});
    t.m_pLevel->SetBackdrop("Background\\six.bkf");
    EXPECT_EQ(t.m_pLevel->DockCount(), 6);
    EXPECT_EQ(manager.m_nLayout, 2);
    EXPECT_EQ(goat->m_fX, t.m_pLevel->PlacePosition(1, 2).first);
    EXPECT_STREQ(t.m_pLevel->m_szBackdrop, "Background\\six.bkf");
}

TEST(Decorations, MovingDecorationsWrapAroundTheLevel)
{
    // Move shifts the decoration by its direction times the step, and one that passes an edge
    // reappears just beyond the other: x = 3 - 0.6 * 10 = -3 comes back between 1024 and 1030.
    CPlainDecoration d;
    d.m_bMoving = true;
    d.m_fDirX = -0.6f;
    d.m_fDirY = 0.8f;
    d.m_fX = 3.0f;
    d.m_fY = 100.0f;
    d.Move(10.0f, 1024.0f); // x 3 - 6 = -3: past the left edge
    EXPECT_GE(d.m_fX, 1024.0f);
    EXPECT_LT(d.m_fX, 1024.0f + 6.0f);
    // Moved back along its direction: y went back by as many steps.
    EXPECT_LT(d.m_fY, 100.0f);
    float y = d.m_fY;
    d.Move(10.0f, 1024.0f); // still beyond the right edge, but moving left: no wrap
    EXPECT_NEAR(d.m_fY, y + 8.0f, 1e-3);
    EXPECT_LT(d.m_fX, 1024.0f);

    // Moving right from 1020 by 10 reaches 1030, past the right edge, so it reappears in (-10, 0].
    CPlainDecoration right;
    right.m_fDirX = 1.0f;
    right.m_fX = 1020.0f;
    right.Move(10.0f, 1024.0f);
    EXPECT_LE(right.m_fX, 0.0f);
    EXPECT_GT(right.m_fX, -10.0f);
    // A tiny step far outside is settled at once.
    right.m_fX = -1.0e7f;
    right.m_fDirX = -1.0f;
    right.Move(1.0e-3f, 1024.0f);
    EXPECT_GE(right.m_fX, 1024.0f);
}

TEST(Decorations, OnlookerReactsAtMostThreeTimesFirstAfterOneSecond)
{
    plat::Clock& clock = plat::Clock::Instance();
    bool wasVirtual = clock.IsVirtual();
    // Virtual time lets AdvanceFrame drive the clock frame by frame; the earlier mode is kept to
    // be restored at the end.
    clock.UseVirtualTime(true);
    COnlooker onlooker;
    // Each frame advances the clock first, then lets the onlooker react to the given level state.
    auto runFor = [&](int frames, int state) {
        for (int i = 0; i < frames; ++i) {
            clock.AdvanceFrame();
            onlooker.React(state, false);
        }
    };
    // While the level is idle the count stays -1; the first won state sets it to 0 and starts the
    // wait.
    runFor(10, kStateIdle);
    EXPECT_EQ(onlooker.m_nReactions, -1);
    onlooker.React(kStateWon, false); // the level just ended
    EXPECT_EQ(onlooker.m_nReactions, 0);
    runFor(58, kStateWon); // 58 frames: just under a second
    EXPECT_EQ(onlooker.m_nReactions, 0);
    // 58 + 3 = 61 frames after the win, past one second at the 60 frames a second this test
    // counts, the first reaction comes.
    runFor(3, kStateWon);
    EXPECT_EQ(onlooker.m_nReactions, 1);
    // Thirty more seconds of frames leave the count at 3, its ceiling.
    runFor(60 * 30, kStateWon);
    EXPECT_EQ(onlooker.m_nReactions, 3);
    clock.UseVirtualTime(wasVirtual);
}

} // namespace
