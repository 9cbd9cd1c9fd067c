// The level file: LoadLevel, SaveLevel, and the survival part of the puzzle info file.
#include "core/Files.h"
#include "core/common.h"
#include "core/gfx_meta.h"
#include "puzzle/Animal.h"
#include "puzzle/BackdropFile.h"
#include "puzzle/LevelControls.h"
#include "puzzle/LevelFile.h"
#include "puzzle/PuzzelManager.h"
#include "puzzle/PuzzleArt.h"

#include <algorithm>
#include <cstdio>

void PuzzelManager::LoadLevel(const char* path)
{
    Clear();
    FileHandle* file = OpenFile(path, FILE_READ, false);
    if (!file)
        throw new Exception("Cannot open puzzle file", TypeNameOf<PuzzelManager>(), FormatParams("File: %s", path), 2866,
                            "unit");
    LEVEL_FILE level;
    ReadLevelFile(file, level);
    CloseFile(file);

    m_nFileVersion = level.nVersion;
    SetBackdrop(level.strBackdrop.c_str());
    for (const LEVEL_RECORD& record : level.Records) {
        // Places outside the layout (or a unit that was in the boat when saved) are left out.
        if (record.nDock < 0 || record.nDock >= DockCount() || record.nPlace < 0 ||
            record.nPlace >= std::min(PlacesPerDock(), kMaxPlaces))
            continue;
        CAnimal* unit = CreateUnit(record.strTypeFile.c_str(), record.nDock);
        // The stored place wins over the first free one, unless an earlier record took it.
        if (unit && !m_Docks[record.nDock][record.nPlace])
            PlaceUnit(unit, record.nDock, record.nPlace);
    }
    m_pSmoke = puzzleart::CreateSprite("Resource\\Smoke.spt");
    if (m_pControls)
        m_pControls->OnLevelLoaded(static_cast<float>(LevelWidth()) - 80.0f, 250.0f);
}

bool PuzzelManager::SaveLevel(const char* path) const
{
    LEVEL_FILE level;
    level.nVersion = 1000;
    level.strBackdrop = m_szBackdrop;
    for (const CAnimal* unit : m_Units) {
        DOCK_PLACE at = FindUnit(unit);
        level.Records.push_back({unit->m_szTypeFile, at.nDock, at.nPlace});
    }
    std::string bytes = LevelFileBytes(level);
    FileHandle* file = OpenFile(path, FILE_WRITE, true);
    if (!file)
        return false;
    const bool written = WriteBytes(bytes.data(), 1, bytes.size(), file) == bytes.size();
    CloseFile(file);
    return written;
}

void PuzzelManager::SetupSurvival(CTokenReader& reader)
{
    m_bSurvival = true;
    m_nGroupSize = reader.NextInteger();
    m_nCrossingLimit = reader.NextInteger();
    m_nDismissCount = reader.NextInteger();
    // A count larger than the names the file holds reads only those.
    int count = std::min(reader.NextInteger(), reader.TokensLeft());
    for (int i = 0; i < count; ++i) {
        std::string name = reader.NextStdString();
        char path[512];
        std::snprintf(path, sizeof(path), "Template\\%s.puzz", name.c_str());
        if (CAnimal* unit = CreateUnit(path, -1))
            m_Waiting.push_back(unit);
    }
    if (m_pControls)
        m_pControls->OnSurvivalSetUp();
    m_nParScore = ComputeParScore();
}
