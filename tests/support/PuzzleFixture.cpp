// Test fixtures for the puzzle world.
#include "support/PuzzleFixture.h"

#include <filesystem>

namespace puzzletest {

// Builds one header line of space-separated fields, with the name in two quoted resource paths and
// as a quoted title, followed by one line per rule. The rule count goes at the end of the header,
// so it always matches the lines that follow. For example, required true, selectable false and
// eatsFavourite true give "... 2.5 0 0 1 0 1 255 255 255 -1 -1 -1 0".
std::string TypeFileText(const std::string& name, bool required, bool eatsFavourite,
                         const std::vector<RULE_SPEC>& rules, bool selectable)
{
    std::string text = "/unit type/ \"Resource\\" + name + ".spt\" \"Resource\\" + name + "_icon.pic\" 1 \"" + name +
                       "\" \"label\" \"note\" 2.5 0 0 " + (required ? "1" : "0") + (selectable ? " 1 " : " 0 ") + (eatsFavourite ? "1" : "0") +
                       " 255 255 255 -1 -1 -1 " + std::to_string(rules.size()) + "\n";
    // Each rule line holds the kind, the quoted name, the margin, a fixed 1.0 and a quoted "rule".
    for (const RULE_SPEC& rule : rules)
        text += std::to_string(rule.nKind) + " \"" + rule.strName + "\" " + std::to_string(rule.nMargin) + " 1.0 \"rule\"\n";
    return text;
}

// The current folders are read in the initializers before the body calls SetFolders, so the
// destructor can put them back. The data folder is a "data" folder inside the temporary folder,
// and the folders are marked writable.
GameFolder::GameFolder()
    : m_strProgram(ProgramFolder()), m_strData(DataFolder()), m_bWritable(IsProgramFolderWritable())
{
    SetFolders(m_Temp.Str(), (m_Temp.Path() / "data").string(), true);
}

// This runs before m_Temp's destructor deletes the temporary folder, so the folders are restored
// first.
GameFolder::~GameFolder() { SetFolders(m_strProgram, m_strData, m_bWritable); }

std::string GameFolder::AddType(const std::string& name, bool required, bool eatsFavourite,
                                const std::vector<RULE_SPEC>& rules, bool selectable)
{
    // The file is written through a forward-slash path, but the returned name uses a backslash,
    // the same form that LevelTest::Add builds.
    Write("Template/" + name + ".puzz", TypeFileText(name, required, eatsFavourite, rules, selectable));
    return "Template\\" + name + ".puzz";
}

void GameFolder::Write(const std::string& relative, const std::string& bytes)
{
    std::filesystem::path path = m_Temp.Path() / relative;
    std::filesystem::create_directories(path.parent_path());
    testsupport::WriteFile(path, bytes);
}

std::string GameFolder::Path(const std::string& relative) const { return (m_Temp.Path() / relative).string(); }

// m_Folder is declared before m_pLevel, so the temporary folders are active before the
// PuzzelManager is made, and the level is destroyed before they are restored.
LevelTest::LevelTest(int layout, int boatmanDock) : m_pLevel(std::make_unique<PuzzelManager>())
{
    m_pLevel->SetLayout(layout);
    m_pLevel->m_nCurrentDock = boatmanDock;
}

CAnimal* LevelTest::Add(const std::string& type, int dock)
{
    return m_pLevel->CreateUnit(("Template\\" + type + ".puzz").c_str(), dock);
}

} // namespace puzzletest
