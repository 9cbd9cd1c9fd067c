// Fuzz target: the WAV reader on any bytes; reads stay inside the file whatever its chunks say.
#include "audio/WaveReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CWaveReader reader;
    if (!reader.OpenMemory(std::vector<uint8_t>(data, data + size)))
        return 0;
    if (reader.Size() == 0 || reader.Format().extra.size() > size)
        __builtin_trap();
    // One read of the whole sound, as a buffer is filled, then the same again in small pieces.
    std::vector<uint8_t> whole(std::min<size_t>(reader.Size(), size + 64));
    const uint32_t got = reader.Read(whole.data(), static_cast<uint32_t>(whole.size()));
    if (got > whole.size() || got > size)
        __builtin_trap();
    reader.ResetFile();
    uint8_t piece[7];
    uint32_t total = 0;
    while (uint32_t n = reader.Read(piece, sizeof piece)) {
        if (n > sizeof piece || !std::equal(piece, piece + n, whole.begin() + total))
            __builtin_trap();
        total += n;
    }
    if (total != got)
        __builtin_trap();
    return 0;
}
