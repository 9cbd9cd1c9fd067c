// The built world content read by the game's own readers: every unit type, decoration file,
// backdrop file and particle template of the game folder loads, and says what it should.
#include "core/Files.h"
#include "engine/ParticleTemplate.h"
#include "puzzle/Animal.h"
#include "puzzle/BackdropFile.h"
#include "puzzle/Decorations.h"
#include "puzzle/EatRule.h"
#include "core/gfx_meta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The built game folder as the program and data folder while a test runs.
class WorldContent : public ::testing::Test {
protected:
    // The current folders are saved before the skip check, so TearDown restores them whether the
    // test runs or is skipped.
    void SetUp() override
    {
        m_strProgram = ProgramFolder();
        m_strData = DataFolder();
        m_bWritable = IsProgramFolderWritable();
        // Without this backdrop file the folder is taken to hold no world content and every test
        // is skipped.
        if (!fs::exists(fs::path(TIDEWICK_GAME_DIR) / "Background" / "default.tpl"))
            GTEST_SKIP() << "the game folder holds no world content";
        // Program and data folder both point at the game folder, marked not writable.
        SetFolders(TIDEWICK_GAME_DIR, TIDEWICK_GAME_DIR, false);
    }
    void TearDown() override { SetFolders(m_strProgram, m_strData, m_bWritable); }

    // Game names ("Template\\Fox.puzz") of the files of a folder with an extension, sorted.
    static std::vector<std::string> Files(const std::string& folder, const std::string& extension)
    {
        std::vector<std::string> names;
        // Names are built in the game's form, folder and file joined by a backslash, and sorted so
        // failures come out in a stable order.
        for (const auto& entry : fs::directory_iterator(fs::path(TIDEWICK_GAME_DIR) / folder))
            if (entry.path().extension() == extension)
                names.push_back(folder + "\\" + entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string m_strProgram, m_strData;
    bool m_bWritable = false;
};

TEST_F(WorldContent, UnitTypesLoadWithTheirRulesAndNameTheirFile)
{
    std::vector<std::string> types = Files("Template", ".puzz");
    ASSERT_GE(types.size(), 12u);
    std::set<std::string> names;
    for (const std::string& path : types) {
        CAnimal unit;
        // A type that fails to load stops this test, since the second pass below relies on all of
        // them.
        ASSERT_TRUE(unit.LoadType(path.c_str(), true)) << path;
        names.insert(unit.TypeName());
        // survival play builds "Template\\%s.puzz" from the type name
        EXPECT_EQ("Template\\" + std::string(unit.TypeName()) + ".puzz", path);
        EXPECT_GT(unit.m_nOffsetY, 0) << path << ": the boat's front hides no feet";
        for (int slot : {unit.m_nSelectSound, unit.m_nWalkSound, unit.m_nIdleSound})
            EXPECT_TRUE(slot >= -1 && slot <= 15) << path;
    }
    EXPECT_TRUE(names.count("GUARD") && names.count("FAV"));
    // every rule names a type that exists, and the special types are optional helpers
    for (const std::string& path : types) {
        CAnimal unit;
        // A second pass, since every rule's victim is checked against the full set of names
        // gathered in the first.
        unit.LoadType(path.c_str(), true);
        for (const EatRule* rule : unit.m_Rules[0])
            EXPECT_TRUE(names.count(rule->m_strVictim)) << path << " names " << rule->m_strVictim;
        if (std::string(unit.TypeName()) == "GUARD" || std::string(unit.TypeName()) == "FAV") {
            EXPECT_FALSE(unit.m_bRequired) << path;
        }
    }
}

TEST_F(WorldContent, BackdropsAndTheirDecorationsLoad)
{
    std::vector<std::string> backdrops = Files("Background", ".bkf");
    // The default backdrop is checked along with every backdrop file.
    backdrops.push_back("Background\\default.tpl");
    ASSERT_GE(backdrops.size(), 19u);
    std::set<std::string> seen;
    for (const std::string& path : backdrops) {
        BACKDROP_FILE file;
        ASSERT_TRUE(ReadBackdropFile(path.c_str(), file)) << path;
        EXPECT_TRUE(file.nLayout >= 0 && file.nLayout <= 8) << path;
        EXPECT_GE(file.Records.size(), 6u) << path;
        for (const BACKDROP_RECORD& record : file.Records) {
            // A decoration shared by several backdrops is checked only once.
            if (!seen.insert(record.strPath).second)
                continue;
            CTokenReader reader;
            reader.Load(record.strPath.c_str(), "OBJXX");
            // The first integer of the decoration file is its kind, which chooses the class
            // NewDecoration makes.
            int kind = reader.NextInteger();
            std::unique_ptr<CSceneObject> decoration(NewDecoration(kind));
            ASSERT_NE(decoration, nullptr) << record.strPath << " has kind " << kind;
            ASSERT_TRUE(decoration->Load(record.strPath.c_str())) << record.strPath;
            EXPECT_EQ(decoration->m_nKind, kind);
            if (decoration->m_bMoving) {
                // A moving decoration needs a positive speed.
                EXPECT_GT(decoration->m_fSpeed, 0.0f) << record.strPath;
            }
            if (kind == kDecorationEmitter) {
                auto* emitter = static_cast<CEmitter*>(decoration.get());
                // An emitter's pauses must be positive and form a range whose shortest is no
                // longer than its longest.
                EXPECT_GT(emitter->m_nShortestPause, 0) << record.strPath;
                EXPECT_LE(emitter->m_nShortestPause, emitter->m_nLongestPause) << record.strPath;
            }
        }
    }
}

TEST_F(WorldContent, ParticleTemplatesLoadWithAnEmitterARendererAndAKiller)
{
    std::vector<std::string> templates = Files("Template", ".tpl");
    // These templates must exist by name among those found.
    for (const char* name : {"DismissFull", "complete_missions", "new_missions", "firework1", "firework2", "firework3",
                             "firework4"})
        EXPECT_NE(std::find(templates.begin(), templates.end(), std::string("Template\\") + name + ".tpl"),
                  templates.end())
            << name;
    for (const std::string& path : templates) {
        CParticleTemplate tmpl;
        ASSERT_TRUE(tmpl.Load(path.c_str())) << path;
        // Every template needs at least one emitter, one renderer and one killer component.
        for (ParticleKind kind : {ParticleKind::Emitter, ParticleKind::Renderer, ParticleKind::Killer})
            EXPECT_FALSE(tmpl.m_Components[static_cast<size_t>(kind)].empty()) << path;
        // The texture a template names must exist in the game folder.
        EXPECT_TRUE(FileExists(tmpl.m_Params.strTexture.c_str())) << path << ": texture " << tmpl.m_Params.strTexture;
    }
}

} // namespace
