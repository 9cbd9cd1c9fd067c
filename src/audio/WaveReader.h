// CWaveReader: reads the format and the sound data of a RIFF WAVE file, checking every chunk
// against the bytes that are really there.
#pragma once

#include "platform/desktop/AudioDevice.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One chunk of a RIFF file: its id, its stated size and where its data starts in the file.
struct RIFF_CHUNK {
    uint32_t ckid = 0;
    uint32_t cksize = 0;
    size_t offset = 0;
};

class CWaveReader {
public:
    // Largest file the reader accepts, and largest stated sound (over three minutes of CD-quality
    // stereo); anything larger is taken as damage.
    static constexpr size_t kMaxFileBytes = 64u << 20;
    static constexpr uint32_t kMaxSoundBytes = 16u << 20;

    CWaveReader() = default;
    CWaveReader(const CWaveReader&) = delete;
    CWaveReader& operator=(const CWaveReader&) = delete;

    // Opens a file through the file service (program folder, then data folder). False when it is
    // missing or is not a usable WAVE file.
    bool Open(const char* path);
    // The same for file bytes already in memory.
    bool OpenMemory(std::vector<uint8_t> bytes);

    const plat::WaveFormat& Format() const { return m_Format; }
    // Bytes of sound data as the "data" chunk states them; the file may hold fewer.
    uint32_t Size() const { return m_dwSize; }
    // Back to the start of the sound data.
    void ResetFile() { m_nPosition = 0; }
    // Up to size bytes of sound data from the current position; returns how many were read.
    uint32_t Read(uint8_t* buffer, uint32_t size);

private:
    bool Parse();
    // Finds the chunk with the id among the chunks from offset up to end.
    bool Descend(uint32_t id, size_t offset, size_t end, RIFF_CHUNK& out) const;

    std::vector<uint8_t> m_Bytes; // the whole file
    plat::WaveFormat m_Format;
    RIFF_CHUNK m_ckRiff;
    RIFF_CHUNK m_ckData;
    uint32_t m_dwSize = 0;
    uint32_t m_nPosition = 0; // within the sound data
};
