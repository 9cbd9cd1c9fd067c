// The built game folder as the generator's tests use it: its backdrops and unit types are read
// from there, anything written goes to a temporary data folder.
#pragma once

#include "core/Files.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <string>

namespace generatortest {

class GameFolderUse {
public:
    GameFolderUse() : m_strProgram(ProgramFolder()), m_strData(DataFolder()), m_bWritable(IsProgramFolderWritable())
    {
        SetFolders(TIDEWICK_GAME_DIR, (m_Temp.Path() / "data").string(), false);
    }
    ~GameFolderUse() { SetFolders(m_strProgram, m_strData, m_bWritable); }
    GameFolderUse(const GameFolderUse&) = delete;
    GameFolderUse& operator=(const GameFolderUse&) = delete;

    static bool Built() { return std::filesystem::exists(std::filesystem::path(TIDEWICK_GAME_DIR) / "Template" / "Wolf.puzz"); }
    // Writes bytes under the temporary folder and gives the absolute path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path path = m_Temp.Path() / name;
        testsupport::WriteFile(path, bytes);
        return path.string();
    }

private:
    testsupport::TempFolder m_Temp;
    std::string m_strProgram, m_strData;
    bool m_bWritable;
};

} // namespace generatortest
