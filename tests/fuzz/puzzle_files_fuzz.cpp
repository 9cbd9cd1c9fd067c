// Fuzz target: the puzzle file readers (level, backdrop, unit type, decoration, info file) on
// any bytes. Input: one byte choosing the reader, then the file's bytes.
#include "core/Files.h"
#include "core/gfx_meta.h"
#include "puzzle/Animal.h"
#include "puzzle/BackdropFile.h"
#include "puzzle/LevelFile.h"
#include "puzzle/PuzzleInfo.h"
#include "puzzle/SceneObject.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder stays empty until the first WriteInput and is then kept for the rest of the process.
std::string g_strFolder;

void RemoveFolder()
{
    // Each file a case may write is removed, then both subfolders, then the folder itself. This
    // runs only for a folder made here, because a folder named in the environment registers no
    // cleanup.
    for (const char* name : {"/Template/fuzz.puzz", "/Object/fuzz.obj", "/fuzz.bkf", "/fuzz.puz", "/fuzz.inf"})
        ::unlink((g_strFolder + name).c_str());
    ::rmdir((g_strFolder + "/Template").c_str());
    ::rmdir((g_strFolder + "/Object").c_str());
    ::rmdir(g_strFolder.c_str());
}

// The readers go through the file service: the input becomes a file in a folder of our own.
void WriteInput(const char* name, const uint8_t* data, size_t size)
{
    // The folder is set up on the first call only.
    if (g_strFolder.empty()) {
        if (const char* given = std::getenv("TIDEWICK_FUZZ_DIR"); given && *given) {
            g_strFolder = given;
        } else {
            std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
            std::string pattern = base + "/tidewick-fuzz-XXXXXX";
            if (!::mkdtemp(pattern.data()))
                std::abort();
            g_strFolder = pattern;
            std::atexit(RemoveFolder);
        }
        ::mkdir((g_strFolder + "/Template").c_str(), 0700);
        ::mkdir((g_strFolder + "/Object").c_str(), 0700);
        // The program and data folders both point here, so OpenFile and the loaders resolve the
        // relative names inside this folder.
        SetFolders(g_strFolder, g_strFolder, true);
    }
    std::FILE* file = std::fopen((g_strFolder + "/" + name).c_str(), "wb");
    if (!file)
        std::abort();
    // A zero-length input leaves an empty file.
    if (size && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t* bytes = data + 1;
    size_t length = size - 1;
    // The first byte modulo 5 picks the reader. Values 4, 9 and every other remainder of 4 reach
    // the info file case.
    switch (data[0] % 5) {
    case 0: {
        WriteInput("fuzz.puz", bytes, length);
        FileHandle* file = OpenFile("fuzz.puz", FILE_READ, false);
        // The file was written just above, so opening it must succeed.
        Check(file != nullptr);
        LEVEL_FILE level;
        ReadLevelFile(file, level);
        CloseFile(file);
        // Never more records than the bytes could hold, each field within its width.
        Check(level.Records.size() * kLevelRecordSize <= length);
        // The backdrop name holds at most 512 characters.
        Check(level.strBackdrop.size() < 512 + 1);
        for (const LEVEL_RECORD& record : level.Records)
            Check(record.strTypeFile.size() <= 256);
        break;
    }
    case 1: {
        WriteInput("fuzz.bkf", bytes, length);
        BACKDROP_FILE backdrop;
        bool ok = ReadBackdropFile("fuzz.bkf", backdrop);
        Check(backdrop.Records.size() * kBackdropRecordSize <= length);
        // A failed read must leave the layout at 0 and no records, and even a successful one keeps
        // no more records than the bytes could hold.
        if (!ok)
            Check(backdrop.nLayout == 0 && backdrop.Records.empty());
        for (const BACKDROP_RECORD& record : backdrop.Records)
            Check(IsSafeDataPath(record.strPath.c_str()));
        break;
    }
    case 2: {
        WriteInput("Template/fuzz.puzz", bytes, length);
        // The type is loaded both with and without its sprite, and each loaded form must pass the
        // same checks.
        for (bool withoutSprite : {true, false}) {
            CAnimal unit;
            if (unit.LoadType("Template\\fuzz.puzz", withoutSprite)) {
                Check(std::strlen(unit.TypeName()) < CAnimal::kTypeNameSize);
                // Each rule must account for at least five input bytes, so 20 bytes allow at most
                // four rules.
                Check(unit.m_Rules[0].size() * 5 <= length);
                for (const EatRule* rule : unit.m_Rules[0])
                    Check(rule->m_strOwn == unit.TypeName());
            }
        }
        break;
    }
    case 3: {
        WriteInput("Object/fuzz.obj", bytes, length);
        CSceneObject decoration;
        if (decoration.Load("Object\\fuzz.obj")) {
            float norm = decoration.m_fDirX * decoration.m_fDirX + decoration.m_fDirY * decoration.m_fDirY;
            // The direction is either zero or of unit length within 1%: (0.6, 0.8) gives 0.36 +
            // 0.64 = 1.0.
            Check(norm == 0.0f || (norm > 0.99f && norm < 1.01f));
        }
        break;
    }
    default: {
        WriteInput("fuzz.inf", bytes, length);
        CTokenReader reader;
        // The tutorial part is read before the comic part from the same reader, and each path that
        // is returned must be a safe relative path.
        if (OpenPuzzleInfo("fuzz.puz", reader)) {
            std::string path;
            if (ReadTutorialPart(reader, path))
                Check(IsSafeDataPath(path.c_str()));
            if (ReadComicPart(reader, path))
                Check(IsSafeDataPath(path.c_str()));
        }
    }
    }
    return 0;
}
