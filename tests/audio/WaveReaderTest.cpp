// The RIFF WAVE reader: accepted and rejected files, extra format bytes, reads that stop at the
// bytes the file really holds.
#include "audio/WaveReader.h"
#include "audio/WaveFiles.h"
#include "core/Files.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace wavetest;

namespace {

// Copies the file's characters byte for byte into the vector that OpenMemory takes.
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// A 16-byte PCM record: mono, 16 bits, 22050 Hz, block alignment 1 × 16 / 8 = 2.
const std::string kPcmFormat = Format(1, 1, 22050, 16);
// Six bytes: three whole 16-bit samples for kPcmFormat.
const std::string kSamples = "\x01\x02\x03\x04\x05\x06";

struct ParseCase {
    const char* name;
    std::string file;
    bool accepted;
};

} // namespace

TEST(WaveReaderTest, AcceptsOrRejectsFiles)
{
    const std::string adpcmExtra(32, '\x07');
    // Chunk order is free, and unknown chunks are skipped with their pad byte. A chunk stating
    // more bytes than remain is refused, except the data chunk, which may run past the end if it
    // states at most 16 MiB. A fmt record must hold its 16 bytes and any extra bytes it announces.
    // An empty data chunk, or a missing fmt or data chunk, is refused.
    const ParseCase cases[] = {
        {"plain PCM", Riff(Chunk("fmt ", kPcmFormat) + Chunk("data", kSamples)), true},
        {"data before fmt", Riff(Chunk("data", kSamples) + Chunk("fmt ", kPcmFormat)), true},
        {"odd chunk before data is skipped with its pad byte",
         Riff(Chunk("fmt ", kPcmFormat) + Chunk("LIST", "abc") + Chunk("data", kSamples)), true},
        {"PCM record of 18 bytes",
         Riff(Chunk("fmt ", Format(1, 1, 22050, 16, "", true)) + Chunk("data", kSamples)), true},
        {"fmt chunk of 14 bytes", Riff(Chunk("fmt ", kPcmFormat.substr(0, 14)) + Chunk("data", kSamples)), false},
        {"fmt chunk stating 16 bytes but cut short by the end of the file",
         Riff(Chunk("data", kSamples) + Chunk("fmt ", kPcmFormat.substr(0, 10), 16)), false},
        {"empty data chunk", Riff(Chunk("fmt ", kPcmFormat) + Chunk("data", "")), false},
        {"no data chunk", Riff(Chunk("fmt ", kPcmFormat)), false},
        {"no fmt chunk", Riff(Chunk("data", kSamples)), false},
        {"not RIFF", "RIFX" + Riff(Chunk("fmt ", kPcmFormat) + Chunk("data", kSamples)).substr(4), false},
        {"not WAVE", Riff(Chunk("fmt ", kPcmFormat) + Chunk("data", kSamples)).replace(8, 4, "AVI "), false},
        {"header only", "RIFF", false},
        {"empty file", "", false},
        {"extra bytes announced beyond the fmt chunk",
         Riff(Chunk("fmt ", Format(2, 1, 22050, 4, "", true).substr(0, 16) + std::string("\x40\x00" "abcd", 6)) +
              Chunk("data", kSamples)),
         false},
        {"chunk size that runs far past the end",
         Riff(Chunk("fmt ", kPcmFormat) + Chunk("JUNK", "xy", 0xFFFFFFF0u) + Chunk("data", kSamples)), false},
        {"data stating more than 16 MiB",
         Riff(Chunk("fmt ", kPcmFormat) + Chunk("data", kSamples, (16 << 20) + 2)), false},
        {"data stating 16 MiB, most of it missing",
         Riff(Chunk("fmt ", kPcmFormat) + Chunk("data", kSamples, 16 << 20)), true},
        {"ADPCM with extra bytes",
         Riff(Chunk("fmt ", Format(2, 1, 22050, 4, adpcmExtra)) + Chunk("data", kSamples)), true},
    };
    for (const ParseCase& c : cases) {
        CWaveReader reader;
        EXPECT_EQ(reader.OpenMemory(Bytes(c.file)), c.accepted) << c.name;
        // A refused file must leave Size at 0.
        if (!c.accepted) {
            EXPECT_EQ(reader.Size(), 0u) << c.name;
        }
    }
}

TEST(WaveReaderTest, ReadsFormatAndData)
{
    CWaveReader reader;
    // The odd-sized LIST chunk before fmt is skipped with its pad byte; Format(1, 2, 44100, 16)
    // gives block alignment 2 × 16 / 8 = 4 and 44100 × 4 bytes a second.
    ASSERT_TRUE(reader.OpenMemory(Bytes(Riff(Chunk("LIST", "abc") + Chunk("fmt ", Format(1, 2, 44100, 16)) +
                                             Chunk("data", kSamples)))));
    const plat::WaveFormat& f = reader.Format();
    EXPECT_EQ(f.formatTag, 1);
    EXPECT_EQ(f.channels, 2);
    EXPECT_EQ(f.samplesPerSec, 44100u);
    EXPECT_EQ(f.avgBytesPerSec, 44100u * 4);
    EXPECT_EQ(f.blockAlign, 4);
    EXPECT_EQ(f.bitsPerSample, 16);
    EXPECT_TRUE(f.extra.empty());
    ASSERT_EQ(reader.Size(), kSamples.size());

    // Reads continue where the last one stopped and end with the data; a reset starts over.
    uint8_t buffer[16] = {};
    EXPECT_EQ(reader.Read(buffer, 4), 4u);
    // Only 2 of the 6 data bytes remain after the first read, so asking for 10 returns 2.
    EXPECT_EQ(reader.Read(buffer + 4, 10), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 6), kSamples);
    EXPECT_EQ(reader.Read(buffer, 10), 0u);
    // ResetFile moves back to the first data byte, which is 1.
    reader.ResetFile();
    EXPECT_EQ(reader.Read(buffer, 1), 1u);
    EXPECT_EQ(buffer[0], 1);
}

TEST(WaveReaderTest, KeepsTheExtraBytesOfOtherFormats)
{
    std::string extra;
    for (int i = 0; i < 32; ++i)
        extra.push_back(static_cast<char>(0xA0 + i));
    CWaveReader reader;
    // For tag 2, the 32 bytes after the size field are kept as the format's extra bytes.
    ASSERT_TRUE(reader.OpenMemory(
        Bytes(Riff(Chunk("fmt ", Format(2, 1, 22050, 4, extra)) + Chunk("data", kSamples)))));
    EXPECT_EQ(reader.Format().formatTag, 2);
    EXPECT_EQ(std::string(reader.Format().extra.begin(), reader.Format().extra.end()), extra);
    EXPECT_EQ(reader.Size(), kSamples.size());

    // A float record of 16 bytes announces nothing: no extra bytes.
    ASSERT_TRUE(reader.OpenMemory(Bytes(Riff(Chunk("fmt ", Format(3, 1, 22050, 32)) + Chunk("data", "abcd")))));
    EXPECT_EQ(reader.Format().formatTag, 3);
    EXPECT_TRUE(reader.Format().extra.empty());
}

TEST(WaveReaderTest, TruncatedDataReadsOnlyWhatIsThere)
{
    // The data chunk states 100 bytes; the file ends after 10 of them.
    std::string file = Riff(Chunk("fmt ", Format(1, 1, 8000, 8)) + Chunk("data", std::string(10, 'x'), 100), 1000);
    CWaveReader reader;
    ASSERT_TRUE(reader.OpenMemory(Bytes(file)));
    // Size reports the stated 100, while Read stops at the 10 bytes present and then returns 0.
    EXPECT_EQ(reader.Size(), 100u);
    std::vector<uint8_t> buffer(100, 0);
    EXPECT_EQ(reader.Read(buffer.data(), 100), 10u);
    EXPECT_EQ(reader.Read(buffer.data(), 100), 0u);
}

TEST(WaveReaderTest, OpensThroughTheFileService)
{
    testsupport::TempFolder program;
    testsupport::TempFolder data;
    SetFolders(program.Str(), data.Str(), false);
    testsupport::WriteFile(program.Path() / "sound" / "Beep.wav", SineWave(0.1));
    // Cut.wav's 30 bytes end inside the fmt chunk: 12 bytes of RIFF header and 8 of chunk header
    // leave only 10 of its 16 record bytes.
    testsupport::WriteFile(data.Path() / "sound" / "Cut.wav", SineWave(0.1).substr(0, 30));

    CWaveReader reader;
    EXPECT_TRUE(reader.Open("sound\\Beep.wav"));
    EXPECT_TRUE(reader.Open("SOUND\\beep.WAV")); // components are looked up ignoring case
    EXPECT_FALSE(reader.Open("sound\\Missing.wav"));
    EXPECT_FALSE(reader.Open("sound\\Cut.wav"));
    EXPECT_FALSE(reader.Open(nullptr));
}
