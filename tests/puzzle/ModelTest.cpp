// The level model: the layout table, places, islands, finding, creating and removing units.
#include "support/PuzzleFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using puzzletest::LevelTest;

// Layouts come in three groups of three: within a group the dock count cycles 4, 2, 6, and the
// group fixes the seats at 2, then 1, then 3. Layout 4, for example, has two docks and one seat,
// so it has eight places and a width of 1024.
TEST(LayoutTable, DockCountsSeatsPlacesAndWidths)
{
    const int docks[kLayoutCount] = {4, 2, 6, 4, 2, 6, 4, 2, 6};
    const int seats[kLayoutCount] = {2, 2, 2, 1, 1, 1, 3, 3, 3};
    for (int i = 0; i < kLayoutCount; ++i) {
        const PUZZLE_LAYOUT& layout = GetLayout(i);
        EXPECT_EQ(layout.nDocks, docks[i]) << i;
        EXPECT_EQ(layout.nSeats, seats[i]) << i;
        // Only two-dock layouts have eight places per dock; four- and six-dock layouts have ten.
        EXPECT_EQ(layout.nPlaces, docks[i] == 2 ? 8 : 10) << i;
        EXPECT_EQ(layout.nWidth, docks[i] == 2 ? 1024 : docks[i] == 4 ? 2020 : 2810) << i;
        for (int d = 0; d < kMaxDocks; ++d) {
            const DOCK_INFO& dock = layout.Docks[d];
            // Slots past nDocks must be zero in every field; OR-ing the fields gives zero only
            // when each one is zero.
            if (d >= layout.nDocks) {
                EXPECT_EQ(dock.nX | dock.nY | dock.nStopX | dock.nStopY | dock.nSide, 0) << i << " " << d;
                continue;
            }
            EXPECT_EQ(dock.nY, 440);
            EXPECT_EQ(dock.nStopY, 440);
            // Even docks get kSideRiverRight and odd docks kSideRiverLeft, so the sides alternate
            // along the layout.
            EXPECT_EQ(dock.nSide, d % 2 == 0 ? kSideRiverRight : kSideRiverLeft);
            // The boat stop lies on the water side of the dock.
            EXPECT_EQ(dock.nStopX > dock.nX, dock.nSide == kSideRiverRight) << i << " " << d;
        }
    }
    EXPECT_EQ(GetLayout(1).Docks[0].nX, 283);
    EXPECT_EQ(GetLayout(1).Docks[1].nStopX, 687);
    EXPECT_EQ(GetLayout(2).Docks[4].nX, 2000);
    EXPECT_EQ(GetLayout(2).Docks[5].nStopX, 2405);
}

// In six-dock layout 2, docks 1 and 2 are the two ends of one island, as are docks 3 and 4. Place
// k on one end must lie within a pixel of place 9 - k on the other, so a unit handed across keeps
// its spot.
TEST(LayoutTable, IslandEndsCoverTheSameGround)
{
    LevelTest t(2);
    PuzzelManager& level = *t.m_pLevel;
    for (int island : {1, 3})
        for (int k = 0; k < kMaxPlaces; ++k)
            EXPECT_LE(std::fabs(level.PlacePosition(island, k).first - level.PlacePosition(island + 1, 9 - k).first), 1.0f)
                << island << " " << k;
}

TEST(PuzzelManager, PlacePositionRunsAwayFromTheWater)
{
    LevelTest t(0);
    EXPECT_EQ(t.m_pLevel->PlacePosition(1, 3), std::make_pair(942.0f, 440.0f));
    EXPECT_EQ(t.m_pLevel->PlacePosition(0, 3), std::make_pair(233.0f, 440.0f));
}

// With the boatman on dock 2 and the units on dock 1, MoveIslandUnits carries them to his end,
// with place k going to place 9 - k. So a, at place 0, lands on place 9, and b, at place 1, lands
// on place 8.
TEST(PuzzelManager, MoveIslandUnitsHoldsTheIslandUnderTheBoatmansDock)
{
    LevelTest t(0);
    t.m_Folder.AddType("sheep");
    PuzzelManager& level = *t.m_pLevel;
    CAnimal* a = t.Add("sheep", 1);
    CAnimal* b = t.Add("sheep", 1);
    float ax = a->m_fX;
    level.m_nCurrentDock = 2;
    level.MoveIslandUnits();
    EXPECT_EQ(level.m_Docks[2][9], a);
    EXPECT_EQ(level.m_Docks[2][8], b);
    EXPECT_EQ(level.CountOnDock(1), 0);
    auto [x, y] = level.PlacePosition(2, 9);
    // The mirrored place keeps a's x within a pixel, so the unit does not jump on screen.
    EXPECT_LE(std::fabs(x - ax), 1.0f);
    // And back again when he walks to the other end.
    level.m_nCurrentDock = 1;
    level.MoveIslandUnits();
    EXPECT_EQ(level.m_Docks[1][0], a);
    EXPECT_EQ(level.CountOnDock(2), 0);
}

// Place 9 of dock 2 is already taken, so the unit from place 0 of dock 1 cannot use its mirror
// place; the test only asks that both units end on dock 2, not where.
TEST(PuzzelManager, MoveIslandUnitsKeepsUnitsWhenBothEndsHeldSome)
{
    LevelTest t(0);
    t.m_Folder.AddType("sheep");
    PuzzelManager& level = *t.m_pLevel;
    CAnimal* onOne = t.Add("sheep", 1);  // place 0 of dock 1 = place 9 of dock 2
    CAnimal* onTwo = level.CreateUnit("Template\\sheep.puzz", 2);
    level.PlaceUnit(onTwo, 2, 9);
    level.m_nCurrentDock = 2;
    level.MoveIslandUnits();
    EXPECT_EQ(level.FindUnit(onTwo).nDock, 2);
    EXPECT_EQ(level.FindUnit(onOne).nDock, 2);
    EXPECT_EQ(level.CountOnDock(2), 2);
}

// A unit whose type file sets the required flag is returned before an earlier loose unit of the
// same name; once it is removed, the loose one is found.
TEST(PuzzelManager, FindTypePrefersRequiredUnits)
{
    LevelTest t;
    t.m_Folder.AddType("cabbage", false);
    t.m_Folder.Write("Template/cabbage_req.puzz", puzzletest::TypeFileText("cabbage", true, true, {}));
    PuzzelManager& level = *t.m_pLevel;
    CAnimal* loose = t.Add("cabbage", 0);
    CAnimal* needed = level.CreateUnit("Template\\cabbage_req.puzz", 0);
    EXPECT_EQ(level.FindType(0, "cabbage"), needed);
    level.RemoveUnit(needed);
    EXPECT_EQ(level.FindType(0, "cabbage"), loose);
    EXPECT_EQ(level.FindType(1, "cabbage"), nullptr);
    EXPECT_EQ(level.FindType(0, "Cabbage"), nullptr); // names compare case-sensitively
}

TEST(PuzzelManager, CreateUnitKeepsOneTypeEntryAndFillsTheDock)
{
    LevelTest t; // layout 1: eight places per dock
    t.m_Folder.AddType("goat");
    t.m_Folder.AddType("wolf");
    PuzzelManager& level = *t.m_pLevel;
    CAnimal* first = t.Add("goat", 0);
    t.Add("goat", 0);
    t.Add("wolf", 0);
    // Three units of two types give two entries, each the first unit created of its type.
    ASSERT_EQ(level.m_Types.size(), 2u);
    EXPECT_EQ(level.m_Types[0], first);
    EXPECT_EQ(level.CountType(0, "goat"), 2);
    // Five more goats fill dock 0's eight places; the ninth Add returns null and creates no unit.
    for (int i = 3; i < 8; ++i)
        ASSERT_NE(t.Add("goat", 0), nullptr);
    size_t units = level.m_Units.size();
    EXPECT_EQ(t.Add("goat", 0), nullptr);
    EXPECT_EQ(level.m_Units.size(), units);
    // An unplaced unit (survival waiting) is created on no dock.
    CAnimal* waiting = t.Add("goat", -1);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(level.FindUnit(waiting).nDock, -1);
    EXPECT_EQ(level.FindTypeInLevel("wolf"), level.m_Types[1]);
}

// Removing the first unit of a type puts the next unit of that type into its m_Types entry, and
// removing the current actor clears m_pActor; removing the last unit drops the entry.
TEST(PuzzelManager, RemovingTheFirstUnitOfATypeKeepsTheTypeListValid)
{
    LevelTest t;
    t.m_Folder.AddType("goat");
    PuzzelManager& level = *t.m_pLevel;
    CAnimal* first = t.Add("goat", 0);
    CAnimal* second = t.Add("goat", 0);
    level.m_pActor = first;
    level.RemoveUnit(first);
    ASSERT_EQ(level.m_Types.size(), 1u);
    EXPECT_EQ(level.m_Types[0], second);
    EXPECT_EQ(level.m_pActor, nullptr);
    level.RemoveUnit(second);
    EXPECT_TRUE(level.m_Types.empty());
    EXPECT_EQ(level.CountOnDock(0), 0);
}

TEST(PuzzelManager, UnsafeOrMissingTypeFilesCreateNothing)
{
    LevelTest t;
    // The type file's first token climbs two folders up.
    t.m_Folder.Write("Template/bad.puzz", "\"..\\..\\x.spt\" \"icon.pic\" 1 \"bad\"");
    PuzzelManager& level = *t.m_pLevel;
    EXPECT_EQ(level.CreateUnit("Template\\bad.puzz", 0), nullptr);        // names a path outside
    EXPECT_EQ(level.CreateUnit("Template\\missing.puzz", 0), nullptr);    // no such file
    EXPECT_EQ(level.CreateUnit("/etc/passwd", 0), nullptr);               // absolute
    EXPECT_EQ(level.CreateUnit("..\\Template\\x.puzz", 0), nullptr);      // climbs out
    EXPECT_TRUE(level.m_Units.empty());
}

TEST(PuzzelManager, ClearResetsTheLevel)
{
    // The fixture is set to layout 2 with the boatman on dock 3. Clear still returns to layout 0,
    // dock 0 and a group size of 3, dropping the 7 set below.
    LevelTest t(2, 3);
    t.m_Folder.AddType("goat");
    PuzzelManager& level = *t.m_pLevel;
    level.m_bSurvival = true;
    level.m_nGroupSize = 7;
    t.Add("goat", 0);
    level.Clear();
    EXPECT_TRUE(level.m_Units.empty());
    EXPECT_TRUE(level.m_Types.empty());
    EXPECT_EQ(level.m_nCurrentDock, 0);
    EXPECT_EQ(level.DockCount(), 4); // layout 0
    EXPECT_FALSE(level.m_bSurvival);
    EXPECT_EQ(level.m_nGroupSize, 3);
    EXPECT_EQ(level.CountOnDock(0), 0);
}
