// Temporary folders and file helpers for the unit tests.
#include "support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace testsupport {

TempFolder::TempFolder()
{
    // The folder name gets a random 64-bit suffix, so tests running at the same time get separate
    // folders.
    std::random_device seed;
    std::mt19937_64 random(seed());
    m_Path = std::filesystem::temp_directory_path() / ("tidewick-test-" + std::to_string(random()));
    std::filesystem::create_directories(m_Path);
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Owner permissions are added back first, so a folder a test made read-only can still be
    // removed. Errors are swallowed so the destructor never throws.
    std::filesystem::permissions(m_Path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_Path, ignored);
}

// The previous folder is captured in the initializer, before the body changes it.
CurrentFolder::CurrentFolder(const std::filesystem::path& folder) : m_Previous(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

CurrentFolder::~CurrentFolder() { std::filesystem::current_path(m_Previous); }

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_strName(name)
{
    // The old value is copied into a string because the pointer from getenv may not survive the
    // later setenv.
    if (const char* old = std::getenv(name))
        m_Old = old;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (m_Old)
        setenv(m_strName.c_str(), m_Old->c_str(), 1);
    else
        unsetenv(m_strName.c_str());
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    // Parent folders are made first. A bare file name has no parent, so this step is skipped for
    // it.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    // Binary mode writes the bytes untranslated. Open or write failures are not reported.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Copies the whole file through its stream buffer in one step.
    text << in.rdbuf();
    return text.str();
}

} // namespace testsupport
