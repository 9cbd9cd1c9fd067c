// The puzzle files: unit types, level files, backdrop files, decoration files and info files,
// including damaged and hostile ones.
#include "core/Files.h"
#include "core/common.h"
#include "core/gfx_meta.h"
#include "puzzle/BackdropFile.h"
#include "puzzle/Decorations.h"
#include "puzzle/LevelControls.h"
#include "puzzle/LevelFile.h"
#include "support/PuzzleFixture.h"
#include "puzzle/PuzzleInfo.h"

#include <gtest/gtest.h>

#include <cstring>

using puzzletest::GameFolder;
using puzzletest::LevelTest;

namespace {

// Builds level file bytes with version 1000, the given backdrop path and unit records, through
// LevelFileBytes.
std::string LevelBytes(const std::string& backdrop, const std::vector<LEVEL_RECORD>& records)
{
    LEVEL_FILE level;
    level.nVersion = 1000;
    level.strBackdrop = backdrop;
    level.Records = records;
    return LevelFileBytes(level);
}

TEST(UnitTypeFile, EveryTokenLandsInItsMember)
{
    GameFolder folder;
    // After the slash remark the tokens are sprite, icon, value, type name, label and note; then
    // walk speed, offset x and y, required, selectable, eats-favourite, three tint channels and
    // the select, walk and idle sounds; then the rule count and the rules. Tint 16 32 48 packs as
    // 0xFF102030 with full alpha.
    folder.Write("Template/fox.puzz",
                 "/a fox/ \"Resource\\fox.spt\" \"Resource\\fox_icon.pic\" 7 \"Red Fox\" \"The fox\" \"sly\"\n"
                 "3.5 -4 12 0 1 0 16 32 48 5 6 -1\n"
                 "2\n"
                 "1, \"hen\", 1, 0.25, \"eats hens\"\n"
                 "0 \"dog\" 0 2.5 \"not with a dog\"\n");
    CAnimal fox;
    ASSERT_TRUE(fox.LoadType("Template\\fox.puzz", false));
    EXPECT_STREQ(fox.m_szTypeFile, "Template\\fox.puzz");
    EXPECT_EQ(fox.m_nValue, 7);
    EXPECT_STREQ(fox.TypeName(), "Red Fox");
    EXPECT_STREQ(fox.m_szLabel, "The fox");
    EXPECT_STREQ(fox.m_szNote, "sly");
    EXPECT_FLOAT_EQ(fox.m_fWalkSpeed, 3.5f);
    EXPECT_EQ(fox.m_nOffsetX, -4);
    EXPECT_EQ(fox.m_nOffsetY, 12);
    EXPECT_FALSE(fox.m_bRequired);
    EXPECT_TRUE(fox.m_bSelectable);
    EXPECT_FALSE(fox.m_bEatsFavourite);
    EXPECT_EQ(fox.m_nTint, 0xFF102030u);
    EXPECT_EQ(fox.m_nSelectSound, 5);
    EXPECT_EQ(fox.m_nWalkSound, 6);
    EXPECT_EQ(fox.m_nIdleSound, -1);
    // Both rules land in m_Rules[0], the first written with commas between its tokens, and
    // m_Rules[1] stays empty.
    ASSERT_EQ(fox.m_Rules[0].size(), 2u);
    EXPECT_TRUE(fox.m_Rules[1].empty());
    const EatRule& eat = *fox.m_Rules[0][0];
    EXPECT_FALSE(eat.m_bNot);
    EXPECT_EQ(eat.m_strVictim, "hen");
    // Each rule takes its owner's type name, not the file name.
    EXPECT_EQ(eat.m_strOwn, "Red Fox");
    EXPECT_EQ(eat.m_nMargin, 1);
    EXPECT_FLOAT_EQ(eat.m_fWeight, 0.25f);
    EXPECT_EQ(eat.m_strDescription, "eats hens");
    EXPECT_TRUE(fox.m_Rules[0][1]->m_bNot);
    EXPECT_EQ(fox.m_Rules[0][1]->m_strVictim, "dog");
}

TEST(UnitTypeFile, LongTextsAreCutToTheirFieldsAndShortFilesStop)
{
    GameFolder folder;
    std::string longName(300, 'n');
    folder.Write("Template/long.puzz", "a.spt b.pic 1 \"" + longName + "\" \"" + std::string(600, 'l') +
                                           "\" note 1 0 0 1 1 1 0 0 0 -1 -1 -1 1000000 1 sheep 0");
    CAnimal unit;
    ASSERT_TRUE(unit.LoadType("Template\\long.puzz", true));
    // The 300-character name and the 600-character label are cut to their buffer size less one,
    // leaving room for the terminator.
    EXPECT_EQ(std::strlen(unit.TypeName()), CAnimal::kTypeNameSize - 1);
    EXPECT_EQ(std::strlen(unit.m_szLabel), sizeof(unit.m_szLabel) - 1);
    // The rule count promises a million rules; the file holds part of one.
    EXPECT_TRUE(unit.m_Rules[0].empty());
    // Tint channels out of range are held to 0..255.
    folder.Write("Template/tint.puzz", "a.spt b.pic 1 t l n 1 0 0 1 1 1 999 -5 128 -1 -1 -1 0");
    CAnimal tinted;
    ASSERT_TRUE(tinted.LoadType("Template\\tint.puzz", true));
    // Channel 999 is held to 255 (FF), -5 to 0 and 128 kept (80), giving 0xFFFF0080.
    EXPECT_EQ(tinted.m_nTint, 0xFFFF0080u);
}

TEST(UnitTypeFile, AGuardTypeNameMakesAGuard)
{
    // A wolf that eats sheep, a sheep and a unit of type name GUARD share dock 0, and FindEating
    // must find nothing.
    LevelTest t(1, 1);
    t.m_Folder.AddType("wolf", true, true, {{1, "sheep", 0}});
    t.m_Folder.AddType("sheep");
    t.m_Folder.Write("Template/shepherd.puzz", puzzletest::TypeFileText("GUARD", true, false, {}));
    t.Add("wolf", 0);
    t.Add("sheep", 0);
    t.m_pLevel->CreateUnit("Template\\shepherd.puzz", 0);
    EXPECT_FALSE(t.m_pLevel->FindEating());
}

TEST(LevelFile, RoundTripKeepsStoredPlacesAndLeavesOutSeatedUnits)
{
    LevelTest t(0, 0);
    t.m_Folder.AddType("goat");
    t.m_Folder.AddType("wolf");
    t.m_Folder.Write("Background/two.bkf", std::string("\x01\0\0\0\0\0\0\0\0\0\0\0", 12)); // layout 1
    PuzzelManager& level = *t.m_pLevel;
    level.SetBackdrop("Background\\two.bkf");
    // The backdrop's first int is 1, and layout 1 gives two docks.
    ASSERT_EQ(level.DockCount(), 2);
    CAnimal* goat = t.Add("goat", 0);
    level.PlaceUnit(goat, 0, 5);
    CAnimal* wolf = t.Add("wolf", 1);
    level.PlaceUnit(wolf, 1, 3);
    CAnimal* seated = t.Add("goat", 0);
    // The third unit is taken off its dock place and put in boat seat 0 by hand, so it has no dock
    // place when saved.
    level.m_Docks[0][level.FindUnit(seated).nPlace] = nullptr;
    level.m_Boat[0] = seated;

    level.SaveLevel("Puzzle\\mine.puz");
    std::string bytes = testsupport::ReadFile(t.m_Folder.Path("data/Puzzle/mine.puz"));
    ASSERT_EQ(bytes.size(), kLevelHeaderSize + 3 * kLevelRecordSize);
    auto at = [&](size_t offset) { return GetInt32(reinterpret_cast<const unsigned char*>(bytes.data()) + offset); };
    // Version int32 at 0, 512-byte backdrop field at 4, record count at 516, records from 520;
    // each record is a 256-byte type path, dock at +256 and place at +260, 264 bytes in all, as
    // the second record at 520 + 264 shows.
    EXPECT_EQ(at(0), 1000);
    EXPECT_EQ(GetField(reinterpret_cast<const unsigned char*>(bytes.data()) + 4, 512), "Background\\two.bkf");
    EXPECT_EQ(at(516), 3);
    EXPECT_EQ(GetField(reinterpret_cast<const unsigned char*>(bytes.data()) + 520, 256), "Template\\goat.puzz");
    EXPECT_EQ(at(520 + 256), 0);
    EXPECT_EQ(at(520 + 260), 5);
    EXPECT_EQ(at(520 + 264 + 256), 1);
    EXPECT_EQ(at(520 + 264 + 260), 3);
    // The seated unit is stored with dock and place -1; loading drops it, leaving two units on
    // their stored places and an empty boat seat.
    EXPECT_EQ(at(520 + 528 + 256), -1);
    EXPECT_EQ(at(520 + 528 + 260), -1);

    level.LoadLevel("Puzzle\\mine.puz");
    EXPECT_EQ(level.DockCount(), 2);
    EXPECT_STREQ(level.m_szBackdrop, "Background\\two.bkf");
    ASSERT_EQ(level.m_Units.size(), 2u);
    ASSERT_NE(level.m_Docks[0][5], nullptr);
    EXPECT_STREQ(level.m_Docks[0][5]->TypeName(), "goat");
    ASSERT_NE(level.m_Docks[1][3], nullptr);
    EXPECT_STREQ(level.m_Docks[1][3]->TypeName(), "wolf");
    EXPECT_EQ(level.m_Docks[1][3]->m_fX, level.PlacePosition(1, 3).first);
    EXPECT_EQ(level.m_Boat[0], nullptr);
}

TEST(LevelFile, ALevelWithoutUnitsHasTheBoatmanAtDockZero)
{
    LevelTest t;
    t.m_Folder.Write("Puzzle/empty.puz", LevelBytes("Background\\none.bkf", {}));
    t.m_pLevel->LoadLevel("Puzzle\\empty.puz");
    EXPECT_TRUE(t.m_pLevel->m_Units.empty());
    EXPECT_EQ(t.m_pLevel->m_nCurrentDock, 0);
    EXPECT_EQ(t.m_pLevel->DockCount(), 4); // a backdrop that cannot be read gives layout 0
}

TEST(LevelFile, AFileThatCannotBeOpenedThrows)
{
    LevelTest t;
    // LoadLevel throws an Exception by pointer; the handler checks its description, class,
    // parameters, line and file, then deletes it.
    try {
        t.m_pLevel->LoadLevel("Puzzle\\nowhere.puz");
        FAIL() << "no exception";
    } catch (Exception* e) {
        EXPECT_EQ(e->Description(), "Cannot open puzzle file");
        EXPECT_EQ(e->SourceClass(), "PuzzelManager");
        EXPECT_STREQ(e->Parameters(), "File: Puzzle\\nowhere.puz");
        EXPECT_EQ(e->Line(), 2866);
        EXPECT_EQ(e->File(), "unit");
        delete e;
    }
    EXPECT_TRUE(t.m_pLevel->m_Units.empty());
}

TEST(LevelFile, DamagedAndHostileRecordsAreSkipped)
{
    LevelTest t;
    t.m_Folder.AddType("goat");
    t.m_Folder.Write("Background/four.bkf", std::string(12, '\0')); // layout 0: four docks of ten places
    // Dock 4 and place 10 fall outside layout 0's docks 0 to 3 and places 0 to 9; of the ten
    // records, only the two on place 4 and the one at dock 2, place 9 are kept.
    std::vector<LEVEL_RECORD> records = {
        {"Template\\goat.puzz", 0, 4},  {"Template\\goat.puzz", 0, 4},  // same place twice: both kept
        {"Template\\goat.puzz", 4, 0},  {"Template\\goat.puzz", 0, 10}, // outside the layout
        {"Template\\goat.puzz", -1, 0}, {"Template\\goat.puzz", 1, -1},
        {"..\\Template\\goat.puzz", 1, 0}, {"/tmp/goat.puzz", 1, 1},     // outside the game folder
        {"Template\\missing.puzz", 1, 2}, {"Template\\goat.puzz", 2, 9},
    };
    std::string bytes = LevelBytes("Background\\four.bkf", records);
    // A type path that fills its whole field without a terminator is read within its width.
    std::string unterminated = LevelBytes("Background\\four.bkf", {{std::string(256, 'x'), 1, 0}});
    t.m_Folder.Write("Puzzle/hostile.puz", bytes);
    t.m_pLevel->LoadLevel("Puzzle\\hostile.puz");
    PuzzelManager& level = *t.m_pLevel;
    EXPECT_EQ(level.m_Units.size(), 3u);
    EXPECT_NE(level.m_Docks[0][4], nullptr);
    EXPECT_NE(level.m_Docks[0][0], nullptr); // the second record of place 4 keeps its first free place
    EXPECT_NE(level.m_Docks[2][9], nullptr);

    // Cut in the middle of the fourth record, or with a count far beyond the file, negative or
    // above any layout: the count is checked against the file's size before any record is read.
    std::string cut = bytes.substr(0, kLevelHeaderSize + 3 * kLevelRecordSize + 100);
    // The count at offset 516 is overwritten low byte first. The file holds three whole records
    // and 100 bytes of a fourth, so each count here must be refused, leaving no units and no
    // partly read records.
    for (int32_t count : {10, INT32_MAX, -1, INT32_MIN, kMaxLevelRecords + 1}) {
        for (int i = 0; i < 4; ++i)
            cut[516 + i] = static_cast<char>(static_cast<uint32_t>(count) >> (8 * i));
        t.m_Folder.Write("Puzzle/cut.puz", cut);
        level.LoadLevel("Puzzle\\cut.puz");
        EXPECT_TRUE(level.m_Units.empty()) << count;
        // ReadLevelFile is also called directly on an open handle, which is closed after each
        // count.
        FileHandle* file = OpenFile("Puzzle\\cut.puz", FILE_READ, false);
        LEVEL_FILE read;
        EXPECT_FALSE(ReadLevelFile(file, read)) << count;
        EXPECT_TRUE(read.Records.empty()) << count;
        CloseFile(file);
    }

    // Files shorter than the header, down to empty, load no units.
    for (size_t length : {size_t(0), size_t(3), size_t(100), kLevelHeaderSize - 1}) {
        t.m_Folder.Write("Puzzle/short.puz", bytes.substr(0, length));
        level.LoadLevel("Puzzle\\short.puz");
        EXPECT_TRUE(level.m_Units.empty()) << length;
    }
    // The 256 'x' path fills its field with no terminator; loading it gives no unit.
    t.m_Folder.Write("Puzzle/field.puz", unterminated);
    level.LoadLevel("Puzzle\\field.puz");
    EXPECT_TRUE(level.m_Units.empty());
}

TEST(BackdropFile, RoundTripAndShortFiles)
{
    GameFolder folder;
    BACKDROP_FILE file;
    file.nLayout = 5;
    file.nPicture = 2;
    file.Records = {{"Object\\tree.obj", 10.5f, 20.0f, -1, 1.5f}, {"Object\\bird.obj", -3.0f, 4.0f, 1, 0.5f}};
    ASSERT_TRUE(WriteBackdropFile("Background\\mine.bkf", file));
    std::string bytes = testsupport::ReadFile(folder.Path("data/Background/mine.bkf"));
    // A 12-byte header, then kBackdropRecordSize bytes per record; layout, picture and each
    // record's path, x, facing and scale come back unchanged.
    ASSERT_EQ(bytes.size(), 12 + 2 * kBackdropRecordSize);
    BACKDROP_FILE back;
    ASSERT_TRUE(ReadBackdropFile("Background\\mine.bkf", back));
    EXPECT_EQ(back.nLayout, 5);
    EXPECT_EQ(back.nPicture, 2);
    ASSERT_EQ(back.Records.size(), 2u);
    EXPECT_EQ(back.Records[0].strPath, "Object\\tree.obj");
    EXPECT_EQ(back.Records[0].fX, 10.5f);
    EXPECT_EQ(back.Records[0].nFacing, -1);
    EXPECT_EQ(back.Records[1].fScale, 0.5f);

    // Shorter than its count: an empty backdrop with layout 0.
    folder.Write("Background/short.bkf", bytes.substr(0, bytes.size() - 1));
    // One byte short of the last record fails as a whole and resets back, though it held a read
    // backdrop just before.
    EXPECT_FALSE(ReadBackdropFile("Background\\short.bkf", back));
    EXPECT_EQ(back.nLayout, 0);
    EXPECT_TRUE(back.Records.empty());
    // Seven bytes is shorter than the header; a missing file and a path climbing out of the game
    // folder fail too.
    folder.Write("Background/tiny.bkf", bytes.substr(0, 7));
    EXPECT_FALSE(ReadBackdropFile("Background\\tiny.bkf", back));
    EXPECT_FALSE(ReadBackdropFile("Background\\missing.bkf", back));
    EXPECT_FALSE(ReadBackdropFile("../Background/mine.bkf", back));

    // A record naming a file outside the game folder is left out, the rest stays.
    file.Records[0].strPath = "..\\..\\etc\\tree.obj";
    ASSERT_TRUE(WriteBackdropFile("Background\\hostile.bkf", file));
    ASSERT_TRUE(ReadBackdropFile("Background\\hostile.bkf", back));
    ASSERT_EQ(back.Records.size(), 1u);
    EXPECT_EQ(back.Records[0].strPath, "Object\\bird.obj");
}

TEST(DecorationFile, OptionalMovementTokens)
{
    GameFolder folder;
    struct Case {
        const char* text;
        int kind;
        bool moving;
        float dirX, dirY;
    } cases[] = {
        {"0 0 \"Resource\\tree.pic\" 1 2", 0, false, 0, 0},                 // exactly five tokens
        {"1 1 Resource\\man.spt 0 0", 1, false, 0, 0},
        {"3 0 Resource\\smoke.pic 0 1 Chimney 500 900", 3, false, 0, 0},   // emitter: five plus three
        {"0 0 Resource\\bird.pic 0 1 1 2.5 3 4", 0, true, 0.6f, 0.8f},     // moving, direction normalised
        {"3 0 Resource\\smoke.pic 0 1 Chimney 500 900 1 1 0 0", 3, true, 0, 0}, // zero direction stays zero
    };
    // After kind, a second token, the picture or sprite path, the not-pickable flag and the layer,
    // an emitter adds a name and its shortest and longest pause; then optionally a moving flag,
    // one more number and the direction, which 3 4 normalises to 3 / 5 and 4 / 5.
    for (const Case& c : cases) {
        folder.Write("Object/d.obj", c.text);
        std::unique_ptr<CSceneObject> d(NewDecoration(c.kind));
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->Load("Object\\d.obj")) << c.text;
        EXPECT_EQ(d->m_nKind, c.kind);
        EXPECT_EQ(d->m_bMoving, c.moving) << c.text;
        EXPECT_NEAR(d->m_fDirX, c.dirX, 1e-6) << c.text;
        EXPECT_NEAR(d->m_fDirY, c.dirY, 1e-6) << c.text;
    }
    folder.Write("Object/d.obj", "0 0 \"Resource\\tree.pic\" 1 2");
    CPlainDecoration plain;
    ASSERT_TRUE(plain.Load("Object\\d.obj"));
    // m_szPath keeps the decoration file's path, not the picture's.
    EXPECT_TRUE(plain.m_bNotPickable);
    EXPECT_EQ(plain.m_nLayer, 2);
    EXPECT_STREQ(plain.m_szPath, "Object\\d.obj");

    CEmitter emitter;
    folder.Write("Object/e.obj", "3 0 Resource\\smoke.pic 0 1 Chimney 500 900");
    ASSERT_TRUE(emitter.Load("Object\\e.obj"));
    EXPECT_EQ(emitter.m_nShortestPause, 500);
    EXPECT_EQ(emitter.m_nLongestPause, 900);
    EXPECT_FALSE(emitter.m_bMoving);

    // Kind 2 makes no decoration; a picture at an absolute drive path and a decoration file
    // outside the game folder both fail to load.
    EXPECT_EQ(NewDecoration(2), nullptr);
    folder.Write("Object/bad.obj", "0 0 \"C:\\evil.pic\" 0 0");
    CPlainDecoration bad;
    EXPECT_FALSE(bad.Load("Object\\bad.obj"));
    EXPECT_FALSE(bad.Load("/etc/passwd"));
}

TEST(PuzzleInfoFile, TutorialAndComicPieces)
{
    GameFolder folder;
    // The info file sits beside the puzzle file with .spz changed to .inf.
    EXPECT_EQ(InfoPathFor("Campaign\\sp_3.spz"), "Campaign\\sp_3.inf");
    folder.Write("Campaign/sp_3.inf", "0 1 \"Resource\\comic1.pic\"");
    CTokenReader reader;
    ASSERT_TRUE(OpenPuzzleInfo("Campaign\\sp_3.spz", reader));
    std::string path;
    // Parts are read in order from one reader: the tutorial flag 0 is consumed with no path, then
    // the comic flag 1 and its path.
    EXPECT_FALSE(ReadTutorialPart(reader, path)); // flag 0: no path token follows
    EXPECT_TRUE(ReadComicPart(reader, path));
    EXPECT_EQ(path, "Resource\\comic1.pic");

    folder.Write("Campaign/sp_4.inf", "1 \"..\\..\\script.txt\" 0");
    CTokenReader hostile;
    ASSERT_TRUE(OpenPuzzleInfo("Campaign\\sp_4.spz", hostile));
    // A tutorial path leaving the game folder is refused, and the comic flag after it is 0.
    EXPECT_FALSE(ReadTutorialPart(hostile, path));
    EXPECT_FALSE(ReadComicPart(hostile, path));
    CTokenReader none;
    EXPECT_FALSE(OpenPuzzleInfo("Campaign\\sp_5.spz", none));
}

// Controls that record whether OnLevelLoaded and OnSurvivalSetUp were called; the -1 start tells
// an uncalled OnLevelLoaded apart.
struct SurvivalControls : ILevelControls {
    void OnLayoutSet() override {}
    void OnLevelLoaded(float x, float y) override { loadedAt = {x, y}; }
    void OnSurvivalSetUp() override { setUp = true; }
    void SetDismissEnabled(bool) override {}
    void AddScore(int, bool) override {}
    std::pair<float, float> loadedAt{-1, -1};
    bool setUp = false;
};

TEST(PuzzleInfoFile, SetupSurvivalCreatesTheWaitingUnits)
{
    LevelTest t;
    SurvivalControls controls;
    t.m_pLevel->SetControls(&controls);
    t.m_Folder.AddType("a");
    t.m_Folder.AddType("b");
    t.m_Folder.Write("Background/four.bkf", std::string(12, '\0'));
    t.m_Folder.Write("Campaign/tm_1.spz", LevelBytes("Background\\four.bkf", {{"Template\\a.puzz", 0, 0}}));
    // Five names promised, four given, one of them hostile; then the tutorial flag.
    t.m_Folder.Write("Campaign/tm_1.inf", "2 6 3 5 a b a ..\\x 0");
    PuzzelManager& level = *t.m_pLevel;
    level.LoadLevel("Campaign\\tm_1.spz");
    EXPECT_EQ(controls.loadedAt, std::make_pair(2020.0f - 80.0f, 250.0f));
    CTokenReader reader;
    ASSERT_TRUE(OpenPuzzleInfo("Campaign\\tm_1.spz", reader));
    // Read after the load: group size 2, crossing limit 6, dismiss count 3, then five promised
    // names, of which a, b and a are made and ..\x is refused.
    level.SetupSurvival(reader);
    EXPECT_TRUE(controls.setUp);
    EXPECT_TRUE(level.m_bSurvival);
    EXPECT_EQ(level.m_nGroupSize, 2);
    EXPECT_EQ(level.m_nCrossingLimit, 6);
    EXPECT_EQ(level.m_nDismissCount, 3);
    ASSERT_EQ(level.m_Waiting.size(), 3u);
    for (CAnimal* unit : level.m_Waiting)
        EXPECT_EQ(level.FindUnit(unit).nDock, -1);
    // a: 1 placed + 2 waiting = 3 -> 250; b: 1 -> 50.
    EXPECT_EQ(level.m_nParScore, 300);
    // controls is declared after t and so destroyed first; the level's pointer to it is cleared
    // before that.
    level.SetControls(nullptr);
}

} // namespace
