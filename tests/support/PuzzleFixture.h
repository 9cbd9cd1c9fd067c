// Test fixtures for the puzzle world: a temporary game folder with unit type files written by
// the tests, and a fresh level in it.
#pragma once

#include "core/Files.h"
#include "puzzle/Animal.h"
#include "puzzle/PuzzelManager.h"
#include "support/TestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace puzzletest {

struct RULE_SPEC {
    int nKind;           // 0 not rule, else eating rule
    std::string strName; // victim (or, for a not rule, the stopping unit)
    int nMargin;
};

// The text of a unit type file.
std::string TypeFileText(const std::string& name, bool required, bool eatsFavourite,
                         const std::vector<RULE_SPEC>& rules, bool selectable = true);

// A game folder in a temporary folder, made the program folder for the test's lifetime.
class GameFolder {
public:
    GameFolder();
    ~GameFolder();
    // Writes "Template\\<name>.puzz" and returns that path.
    std::string AddType(const std::string& name, bool required = true, bool eatsFavourite = true,
                        const std::vector<RULE_SPEC>& rules = {}, bool selectable = true);
    void Write(const std::string& relative, const std::string& bytes);
    std::string Path(const std::string& relative) const;

private:
    testsupport::TempFolder m_Temp;
    std::string m_strProgram, m_strData;
    bool m_bWritable;
};

// A level on a fresh game folder, in the given layout with the boatman at a dock.
class LevelTest {
public:
    explicit LevelTest(int layout = 1, int boatmanDock = 1);
    // Creates a unit of the type on the dock's first free place.
    CAnimal* Add(const std::string& type, int dock);

    GameFolder m_Folder;
    std::unique_ptr<PuzzelManager> m_pLevel;
};

} // namespace puzzletest
