// Fuzz target: the typed data file loader on any file, read by a sequence of field reads that the
// input chooses. Input: a count n, n read kinds, then the file's bytes.
#include "core/Files.h"
#include "core/common.h"
#include "core/gfx_meta.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string g_strFolder;

void RemoveFolder()
{
    ::unlink((g_strFolder + "/fuzz.dat").c_str());
    ::rmdir(g_strFolder.c_str());
}

// The loader reads through the file service, so the input goes to a file in a folder of our own.
const char* PrepareFile(const uint8_t* data, size_t size)
{
    if (g_strFolder.empty()) {
        // scripts/fuzz names a folder of its own (memory-backed, removed even after a crash);
        // otherwise one is made here. Rewriting a file on disk for every input would be slow.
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
        SetFolders(g_strFolder, g_strFolder, true);
    }
    std::FILE* file = std::fopen((g_strFolder + "/fuzz.dat").c_str(), "wb");
    if (!file)
        std::abort();
    if (size && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
    return "fuzz.dat";
}

void ReadField(CGFXFileLoader& loader, uint8_t kind)
{
    switch (kind % 7) {
    case 0: loader.ReadInteger(); break;
    case 1: delete[] loader.ReadString(); break;
    case 2: loader.ReadStdString(); break;
    case 3: {
        // The way the owners read a block: a buffer of the stored size.
        std::vector<unsigned char> block(static_cast<size_t>(loader.ReadBinarySize()));
        loader.ReadBinary(block.data(), block.size());
        break;
    }
    case 4: {
        // A fixed buffer: a longer stored block must not overrun it.
        auto block = std::make_unique<unsigned char[]>(16);
        loader.ReadBinarySize();
        loader.ReadBinary(block.get(), 16);
        break;
    }
    case 5: {
        auto block = std::make_unique<unsigned char[]>(4);
        loader.ReadBinary(block.get(), 4);
        break;
    }
    default: {
        auto raw = std::make_unique<unsigned char[]>(3);
        loader.ReadRaw(raw.get(), 3);
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    size_t reads = data[0] % 16;
    if (size < 1 + reads)
        return 0;
    const uint8_t* kinds = data + 1;
    const char* path = PrepareFile(data + 1 + reads, size - 1 - reads);
    CGFXFileLoader loader;
    try {
        loader.Open(path, "PLYPF");
        for (size_t i = 0; i < reads; ++i)
            ReadField(loader, kinds[i]);
    } catch (Exception* e) {
        // Damaged files are reported; the record must be complete.
        if (e->Description().empty() || e->SourceClass().empty())
            __builtin_trap();
        delete e;
    }
    return 0;
}
