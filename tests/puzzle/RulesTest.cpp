// Who eats whom, the win test, survival scoring and the par score.
#include "puzzle/LevelControls.h"
#include "support/PuzzleFixture.h"

#include <gtest/gtest.h>

using puzzletest::LevelTest;
using puzzletest::RULE_SPEC;

namespace {

// One dock set-up (dock 0 of layout 1, boatman on dock 1) and the type the eater finds, if any.
struct EatCase {
    const char* name;
    std::vector<std::string> units; // in place order; the eater is the first "wolf"
    std::vector<RULE_SPEC> wolfRules;
    const char* expectedVictim;     // null: no eating
    // False gives the wolf a type file that does not eat favourites.
    bool wolfEatsFavourite = true;
};

class EatingCases : public ::testing::TestWithParam<EatCase> {};

// Every type other than wolf is required, has no rules and does not eat favourites, so the actor
// found is expected to be a wolf.
TEST_P(EatingCases, FindEatingFindsTheRightVictim)
{
    const EatCase& c = GetParam();
    LevelTest t(1, 1);
    t.m_Folder.AddType("wolf", true, c.wolfEatsFavourite, c.wolfRules);
    for (const char* other : {"sheep", "dog", "GUARD", "FAV"})
        t.m_Folder.AddType(other, true, false);
    for (const std::string& unit : c.units)
        ASSERT_NE(t.Add(unit, 0), nullptr) << unit;
    PuzzelManager& level = *t.m_pLevel;
    bool found = level.FindEating();
    if (!c.expectedVictim) {
        EXPECT_FALSE(found);
        EXPECT_EQ(level.m_pVictim, nullptr);
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_STREQ(level.m_pVictim->TypeName(), c.expectedVictim);
    EXPECT_STREQ(level.m_pActor->TypeName(), "wolf");
    // The eater is sent toward its victim: its target x is the victim's current x.
    EXPECT_EQ(level.m_pActor->m_fTargetX, level.m_pVictim->m_fX);
}

// The first field is 1 for an eating rule and 0 for a not-rule (m_bNot in RuleFires below); the
// last field is the margin.
const RULE_SPEC kEatSheep{1, "sheep", 0};
const RULE_SPEC kEatGuard{1, "GUARD", 0};
const RULE_SPEC kNotWithDog{0, "dog", 0};
const RULE_SPEC kEatSheepMargin1{1, "sheep", 1};

// Rules are tried in order: a not-rule listed before the eating rule blocks it when the not-rule's
// unit is on the dock, but one listed after it comes too late. With margin 1, two wolves and two
// sheep differ by 0 and nothing is eaten; three wolves and two sheep differ by 1 and a sheep goes.
INSTANTIATE_TEST_SUITE_P(
    Rules, EatingCases,
    ::testing::Values(
        EatCase{"WolfEatsSheep", {"wolf", "sheep"}, {kEatSheep}, "sheep"},
        EatCase{"GuardProtectsSheep", {"wolf", "sheep", "GUARD"}, {kEatSheep}, nullptr},
        EatCase{"RuleNamingTheGuardEatsIt", {"wolf", "sheep", "GUARD"}, {kEatGuard, kEatSheep}, "GUARD"},
        EatCase{"NotRuleFirstStopsEating", {"wolf", "sheep", "dog"}, {kNotWithDog, kEatSheep}, nullptr},
        EatCase{"NotRuleAfterEatingRuleHasNoEffect", {"wolf", "sheep", "dog"}, {kEatSheep, kNotWithDog}, "sheep"},
        EatCase{"NotRuleWithoutItsUnitLetsEat", {"wolf", "sheep"}, {kNotWithDog, kEatSheep}, "sheep"},
        EatCase{"MarginTwoEatersTwoVictims", {"wolf", "wolf", "sheep", "sheep"}, {kEatSheepMargin1}, nullptr},
        EatCase{"MarginThreeEatersTwoVictims", {"wolf", "wolf", "wolf", "sheep", "sheep"}, {kEatSheepMargin1}, "sheep"},
        EatCase{"FavouriteEatenFirst", {"wolf", "sheep", "FAV"}, {kEatSheep}, "FAV"},
        EatCase{"EatsFavouriteOffIgnoresIt", {"wolf", "FAV"}, {}, nullptr, false},
        EatCase{"GuardProtectsFavourite", {"wolf", "FAV", "GUARD"}, {}, nullptr},
        EatCase{"NoRulesNoEating", {"wolf", "sheep"}, {}, nullptr}),
    [](const ::testing::TestParamInfo<EatCase>& param) { return std::string(param.param.name); });

// Two wolves and one sheep stand on dock 0, so the eaters exceed the victims by 1.
TEST(Rules, RuleFiresCountsAgainstTheMargin)
{
    LevelTest t(1, 1);
    t.m_Folder.AddType("wolf");
    t.m_Folder.AddType("sheep");
    PuzzelManager& level = *t.m_pLevel;
    for (int i = 0; i < 2; ++i)
        t.Add("wolf", 0);
    t.Add("sheep", 0);
    EatRule rule;
    rule.m_strOwn = "wolf";
    rule.m_strVictim = "sheep";
    // For an eating rule this table fires while 1 (wolves minus sheep) is at least the margin:
    // margins 0, 1 and -3 fire, and 2 does not.
    struct { bool notRule; int margin; bool fires; } cases[] = {
        {false, 0, true}, {false, 1, true}, {false, 2, false}, {true, 0, true}, {true, 1, true}, {true, -1, false},
        {false, -3, true}, // no named units needed when the eaters outnumber by the margin
    };
    for (auto c : cases) {
        rule.m_bNot = c.notRule;
        rule.m_nMargin = c.margin;
        EXPECT_EQ(level.RuleFires(rule, 0), c.fires) << c.notRule << " " << c.margin;
    }
    // An empty victim name does not fire.
    rule.m_strVictim.clear();
    rule.m_nMargin = 0;
    EXPECT_FALSE(level.RuleFires(rule, 0));
    // Step 4 fires with no victim present; the victim search then finds nobody.
    rule.m_strVictim = "goat";
    rule.m_nMargin = -1;
    rule.m_bNot = false;
    EXPECT_TRUE(level.RuleFires(rule, 0));
}

// Layout 0 with the boatman on dock 0: his own dock is skipped, so the wolf eats only once he
// moves to dock 1.
TEST(Rules, TheBoatmansDockIsNeverSearched)
{
    LevelTest t(0, 0);
    t.m_Folder.AddType("wolf", true, true, {kEatSheep});
    t.m_Folder.AddType("sheep");
    t.Add("wolf", 0);
    t.Add("sheep", 0);
    PuzzelManager& level = *t.m_pLevel;
    EXPECT_FALSE(level.FindEating());
    level.m_nCurrentDock = 1;
    EXPECT_TRUE(level.FindEating());
}

// The fox, whose type lacks the required flag, is chosen as the eater although the wolf was placed
// first.
TEST(Rules, UnitsWithoutTheRequiredFlagEatFirst)
{
    LevelTest t(1, 1);
    t.m_Folder.AddType("wolf", true, true, {kEatSheep});
    t.m_Folder.AddType("fox", false, true, {kEatSheep});
    t.m_Folder.AddType("sheep");
    t.Add("wolf", 0);
    t.Add("sheep", 0);
    t.Add("fox", 0);
    PuzzelManager& level = *t.m_pLevel;
    ASSERT_TRUE(level.FindEating());
    EXPECT_STREQ(level.m_pActor->TypeName(), "fox");
}

// A lone FAV that eats favourites and a lone wolf whose rule names wolf each have only themselves
// to eat, so nothing happens.
TEST(Rules, AUnitNeverEatsItself)
{
    LevelTest t(1, 1);
    t.m_Folder.AddType("FAV", true, true);                        // a favourite that likes favourites
    t.m_Folder.AddType("wolf", true, false, {RULE_SPEC{1, "wolf", 0}}); // a rule naming its own type
    CAnimal* fav = t.Add("FAV", 0);
    t.Add("wolf", 0);
    PuzzelManager& level = *t.m_pLevel;
    EXPECT_FALSE(level.FindEating());
    // A second wolf is fair game.
    t.Add("wolf", 0);
    ASSERT_TRUE(level.FindEating());
    // With two wolves, one eats the other, and the FAV is not the actor.
    EXPECT_NE(level.m_pActor, level.m_pVictim);
    EXPECT_NE(level.m_pActor, fav);
}

// Layout 0 with the boatman on dock 3, the last dock. Two required goats there and an optional
// cabbage on dock 0 count as solved, so the loose cabbage need not be delivered.
TEST(Rules, WinNeedsEveryRequiredUnitOnTheLastDockAndAnEmptyBoat)
{
    LevelTest t(0, 3);
    t.m_Folder.AddType("goat");
    t.m_Folder.AddType("cabbage", false);
    PuzzelManager& level = *t.m_pLevel;
    t.Add("goat", 3);
    t.Add("goat", 3);
    CAnimal* loose = t.Add("cabbage", 0);
    EXPECT_TRUE(level.IsSolved());
    level.AfterLanding();
    EXPECT_EQ(level.m_nState, kStateWon);

    level.m_nState = kStateIdle;
    // The cabbage is moved into seat 1 by hand, leaving its dock place empty, so it is only in the
    // boat; a loaded boat blocks the win even when the unit is optional.
    level.m_Boat[1] = loose;
    level.m_Docks[0][0] = nullptr;
    EXPECT_FALSE(level.IsSolved());
    level.AfterLanding();
    EXPECT_EQ(level.m_nState, kStateIdle);

    level.m_Boat[1] = nullptr;
    // A required goat on dock 2 instead of the last dock also blocks the win.
    CAnimal* goat = t.Add("goat", 2);
    EXPECT_FALSE(level.IsSolved());
    level.RemoveUnit(goat);
    EXPECT_TRUE(level.IsSolved());
    // Survival: waiting units keep the level going even when it is solved.
    level.m_bSurvival = true;
    level.m_Waiting.push_back(t.Add("goat", -1));
    level.AfterLanding();
    EXPECT_EQ(level.m_nState, kStateIdle);
}

TEST(Rules, ParScore)
{
    {
        LevelTest t;
        t.m_Folder.AddType("a");
        t.m_Folder.AddType("b");
        for (int i = 0; i < 3; ++i)
            t.Add("a", 0);
        t.Add("b", 0);
        t.m_pLevel->m_Waiting.push_back(t.Add("b", -1)); // waiting units count too
        EXPECT_EQ(t.m_pLevel->ComputeParScore(), 450);
    }
    {
        LevelTest t(2);
        for (char c = 'a'; c < 'h'; ++c) {
            std::string name(1, c);
            t.m_Folder.AddType(name);
            t.Add(name, c < 'e' ? 0 : 3);
            t.Add(name, 1);
        }
        EXPECT_EQ(t.m_pLevel->ComputeParScore(), 1200);
    }
}

// Records what the level reports: the total score, whether every AddScore call asked for at-once
// display, and the latest dismiss state.
struct ScoreSink : ILevelControls {
    void OnLayoutSet() override {}
    void OnLevelLoaded(float, float) override {}
    void OnSurvivalSetUp() override {}
    void SetDismissEnabled(bool enabled) override { dismiss = enabled; }
    void AddScore(int score, bool atOnce) override
    {
        total += score;
        allAtOnce = allAtOnce && atOnce;
    }
    int total = 0;
    bool allAtOnce = true;
    bool dismiss = false;
};

// Layout 1 with the boatman on dock 0; dock 1 is the layout's last dock.
TEST(Rules, ScoreLastDockCountsUnitsOfOneType)
{
    LevelTest t(1, 0);
    ScoreSink sink;
    t.m_pLevel->SetControls(&sink);
    t.m_Folder.AddType("a");
    t.m_Folder.AddType("b");
    for (int i = 0; i < 3; ++i)
        t.Add("a", 1);
    t.Add("b", 1);
    t.m_pLevel->ScoreLastDock(false);
    // The three a units score 150 each, and the lone b scores 50.
    EXPECT_EQ(sink.total, 450 + 50);
    EXPECT_FALSE(sink.allAtOnce);
    // There is one score text per unit; the first carries its type's value and count and sits 98
    // above the dock height.
    ASSERT_EQ(t.m_pLevel->m_ScoreTexts.size(), 4u);
    EXPECT_EQ(t.m_pLevel->m_ScoreTexts.front().nValue, 150);
    EXPECT_EQ(t.m_pLevel->m_ScoreTexts.front().nCount, 3);
    EXPECT_EQ(t.m_pLevel->m_ScoreTexts.front().fY, 440.0f - 98.0f);
    EXPECT_EQ(t.m_pLevel->m_ScoreTexts.back().nValue, 50);
    t.m_pLevel->ScoreLastDock(true);
    // Calling again with true adds no texts.
    EXPECT_EQ(t.m_pLevel->m_ScoreTexts.size(), 4u);
    // The dismiss button follows the last dock's count after a landing.
    t.m_pLevel->m_bSurvival = true;
    // Four units stand on the last dock: a dismiss count of 4 enables the button, and 5 does not.
    t.m_pLevel->m_nDismissCount = 4;
    t.m_pLevel->m_Waiting.push_back(t.Add("a", -1));
    t.m_pLevel->AfterLanding();
    EXPECT_TRUE(sink.dismiss);
    t.m_pLevel->m_nDismissCount = 5;
    t.m_pLevel->AfterLanding();
    EXPECT_FALSE(sink.dismiss);
    // The sink was declared after the fixture and is destroyed first, so the level is detached
    // from it here.
    t.m_pLevel->SetControls(nullptr);
}

} // namespace
