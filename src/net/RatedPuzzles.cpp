// The rated-puzzles list: a typed data file of a count and that many paths.
#include "net/RatedPuzzles.h"

#include "core/Files.h"
#include "core/common.h"
#include "core/gfx_meta.h"
#include "platform/FileSystem.h"

#include <cstdio>

CRatedPuzzles::CRatedPuzzles(const char* path) : m_strPath(path ? path : kPath)
{
    bool whole = false;
    try {
        CGFXFileLoader loader;
        loader.Open(m_strPath.c_str(), kTag);
        const int32_t count = loader.ReadInteger();
        for (int32_t i = 0; i < count; ++i)
            Add(loader.ReadStdString().c_str());
        whole = count >= 0;
    } catch (Exception* e) {
        delete e;
    }
    if (!whole)
        Save();
}

CRatedPuzzles::~CRatedPuzzles()
{
    try {
        Save();
    } catch (...) {
        // Out of memory while naming the files: the earlier list stays on disk.
    }
}

bool CRatedPuzzles::Contains(const char* path) const
{
    if (!path)
        return false;
    for (const std::string& entry : m_Entries)
        if (entry == path)
            return true;
    return false;
}

void CRatedPuzzles::Add(const char* path)
{
    if (path && !Contains(path))
        m_Entries.emplace_back(path);
}

bool CRatedPuzzles::Save() const
{
    const std::string temporary = m_strPath + ".tmp";
    bool written = false;
    try {
        CGFXFileWriter writer;
        writer.Create(temporary.c_str(), kTag);
        writer.WriteInteger(static_cast<int32_t>(m_Entries.size()));
        for (const std::string& entry : m_Entries)
            writer.WriteString(entry);
        writer.Close();
        written = true;
    } catch (Exception* e) {
        delete e;
    } catch (...) {
    }
    // Both paths as the file service spells them on disk (writes always go to the data folder).
    const std::string from = plat::ResolveExisting(DataFolder(), temporary);
    if (!written) {
        std::remove(from.c_str());
        return false;
    }
    const std::string to = plat::ResolveExisting(DataFolder(), m_strPath);
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        std::remove(from.c_str());
        return false;
    }
    return true;
}
