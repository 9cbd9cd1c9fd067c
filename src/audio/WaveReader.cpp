// RIFF WAVE parsing: "RIFF"/"WAVE" header, "fmt " record with its extra bytes, "data" chunk.
#include "audio/WaveReader.h"

#include "core/Files.h"

#include <algorithm>
#include <cstring>

namespace {

// Packs the four characters little-endian, as chunk ids lie in the file, so FourCC("RIFF") equals
// Read32 of the bytes "RIFF".
constexpr uint32_t FourCC(const char (&text)[5])
{
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[3])) << 24;
}

// Reads are little-endian; the top byte is widened to unsigned before its 24-bit shift so the
// result cannot overflow int.
uint32_t Read32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// A chunk header is a four-byte id followed by a four-byte size.
constexpr size_t kChunkHeader = 8;
// The fixed part of the format record holds the tag, channels, sample rate, byte rate, block align
// and bits per sample.
constexpr size_t kFormatRecord = 16;

} // namespace

bool CWaveReader::Open(const char* path)
{
    FileHandle* file = path ? OpenFile(path, FILE_READ, false) : nullptr;
    if (!file)
        return false;
    int64_t length = BytesLeft(file);
    // Empty files, files whose size cannot be told and files over the limit are refused before any
    // reading.
    bool ok = length > 0 && static_cast<uint64_t>(length) <= kMaxFileBytes;
    std::vector<uint8_t> bytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(length));
        // A short read fails the open.
        ok = ReadBytes(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    CloseFile(file);
    return ok && OpenMemory(std::move(bytes));
}

bool CWaveReader::OpenMemory(std::vector<uint8_t> bytes)
{
    m_Bytes = std::move(bytes);
    // All state is reset before parsing, so a failed open leaves an empty reader with Size 0 and
    // no stale format.
    m_Format = plat::WaveFormat();
    m_nPosition = 0;
    m_dwSize = 0;
    // The size limit is checked again here for bytes handed in directly.
    if (m_Bytes.size() > kMaxFileBytes || !Parse()) {
        m_Bytes.clear();
        m_dwSize = 0;
        return false;
    }
    return true;
}

bool CWaveReader::Descend(uint32_t id, size_t offset, size_t end, RIFF_CHUNK& out) const
{
    // The walk stops when fewer than eight bytes remain before end. A matched chunk's data may
    // still run past end, and callers clamp it.
    while (offset + kChunkHeader <= end) {
        RIFF_CHUNK chunk;
        chunk.ckid = Read32(&m_Bytes[offset]);
        chunk.cksize = Read32(&m_Bytes[offset + 4]);
        chunk.offset = offset + kChunkHeader;
        if (chunk.ckid == id) {
            out = chunk;
            return true;
        }
        // Chunks are word aligned: an odd size is followed by a pad byte.
        uint64_t next = static_cast<uint64_t>(chunk.offset) + chunk.cksize + (chunk.cksize & 1);
        // A chunk that would run beyond end stops the search with no match. For example, a chunk
        // header at 12 with size 17 has its data at 20 and the next header at 20+17+1=38.
        if (next > end)
            return false;
        offset = static_cast<size_t>(next);
    }
    return false;
}

bool CWaveReader::Parse()
{
    const size_t fileSize = m_Bytes.size();
    // The first twelve bytes hold "RIFF", the size and "WAVE".
    if (fileSize < 12 || Read32(&m_Bytes[0]) != FourCC("RIFF") || Read32(&m_Bytes[8]) != FourCC("WAVE"))
        return false;
    m_ckRiff.ckid = FourCC("RIFF");
    m_ckRiff.cksize = Read32(&m_Bytes[4]);
    m_ckRiff.offset = kChunkHeader;
    // A stated size beyond the end of the file is cut to what is there.
    const size_t riffEnd = static_cast<size_t>(std::min<uint64_t>(kChunkHeader + uint64_t(m_ckRiff.cksize), fileSize));
    // Sub-chunks start right after the "WAVE" form type.
    const size_t riffData = 12;

    RIFF_CHUNK fmt;
    // Both searches start at the first sub-chunk, so "fmt " and "data" may come in either order.
    if (!Descend(FourCC("fmt "), riffData, riffEnd, fmt) || fmt.cksize < kFormatRecord)
        return false;
    // The format chunk is cut at the RIFF end, so a chunk that states 16 bytes but is cut short by
    // the end of the file fails the next test.
    const size_t fmtEnd = static_cast<size_t>(std::min<uint64_t>(uint64_t(fmt.offset) + fmt.cksize, riffEnd));
    if (fmt.offset + kFormatRecord > fmtEnd)
        return false;
    const uint8_t* record = &m_Bytes[fmt.offset];
    m_Format.formatTag = Read16(record);
    m_Format.channels = Read16(record + 2);
    m_Format.samplesPerSec = Read32(record + 4);
    m_Format.avgBytesPerSec = Read32(record + 8);
    m_Format.blockAlign = Read16(record + 12);
    m_Format.bitsPerSample = Read16(record + 14);
    // Extra bytes are ignored for PCM. A non-PCM record with no room for the two-byte extra size
    // is kept with no extra bytes.
    if (m_Format.formatTag != plat::kWaveFormatPcm && fmt.offset + kFormatRecord + 2 <= fmtEnd) {
        // Other formats announce their extra bytes; all of them must lie inside the chunk.
        const uint16_t extraSize = Read16(record + kFormatRecord);
        const size_t extraStart = fmt.offset + kFormatRecord + 2;
        if (extraStart + extraSize > fmtEnd)
            return false;
        m_Format.extra.assign(m_Bytes.begin() + static_cast<ptrdiff_t>(extraStart),
                              m_Bytes.begin() + static_cast<ptrdiff_t>(extraStart + extraSize));
    }

    // An empty data chunk, or one stating more than kMaxSoundBytes, fails the parse.
    if (!Descend(FourCC("data"), riffData, riffEnd, m_ckData) || m_ckData.cksize == 0 ||
        m_ckData.cksize > kMaxSoundBytes)
        return false;
    // Size is the stated size; Read limits itself to the bytes that are present.
    m_dwSize = m_ckData.cksize;
    return true;
}

uint32_t CWaveReader::Read(uint8_t* buffer, uint32_t size)
{
    // Only bytes that are both inside the stated data and inside the file.
    const size_t available = m_ckData.offset < m_Bytes.size() ? m_Bytes.size() - m_ckData.offset : 0;
    const uint32_t end = static_cast<uint32_t>(std::min<size_t>(m_dwSize, available));
    if (!buffer || m_nPosition >= end)
        return 0;
    // For example, with 100 bytes of data and the position at 90, a request for 64 copies 10.
    const uint32_t count = std::min(size, end - m_nPosition);
    std::memcpy(buffer, &m_Bytes[m_ckData.offset + m_nPosition], count);
    m_nPosition += count;
    return count;
}
