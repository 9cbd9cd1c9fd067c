// Builders of RIFF WAVE files for the audio tests: well-formed ones and damaged ones.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace wavetest {

inline void Put16(std::string& out, uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void Put32(std::string& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// One chunk: id, stated size (default: the body's size), body, pad byte for odd sizes.
inline std::string Chunk(const std::string& id, const std::string& body, int64_t statedSize = -1)
{
    std::string out = id;
    Put32(out, static_cast<uint32_t>(statedSize >= 0 ? statedSize : static_cast<int64_t>(body.size())));
    out += body;
    if (body.size() % 2)
        out.push_back('\0');
    return out;
}

// A format record: tag, channels, rate, bits; extra bytes are announced after the 16 bytes
// when withExtraSize is set.
inline std::string Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                          const std::string& extra = std::string(), bool withExtraSize = false)
{
    std::string out;
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    Put16(out, tag);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * align);
    Put16(out, align);
    Put16(out, bits);
    if (withExtraSize || !extra.empty()) {
        Put16(out, static_cast<uint32_t>(extra.size()));
        out += extra;
    }
    return out;
}

// "RIFF" size "WAVE" and the chunks; the stated RIFF size may be given.
inline std::string Riff(const std::string& chunks, int64_t statedSize = -1)
{
    std::string out = "RIFF";
    Put32(out, static_cast<uint32_t>(statedSize >= 0 ? statedSize : static_cast<int64_t>(chunks.size() + 4)));
    out += "WAVE";
    out += chunks;
    return out;
}

// Mono 16-bit PCM: a sine of the given frequency and length at 22050 Hz.
inline std::string SineSamples(double seconds, double hz, double level = 0.5, uint32_t rate = 22050)
{
    std::string out;
    const size_t n = static_cast<size_t>(seconds * rate);
    for (size_t i = 0; i < n; ++i) {
        double v = level * std::sin(2.0 * 3.14159265358979 * hz * static_cast<double>(i) / rate);
        Put16(out, static_cast<uint32_t>(static_cast<int16_t>(std::lround(v * 32767.0))) & 0xFFFF);
    }
    return out;
}

inline std::string SineWave(double seconds, double hz = 440.0, double level = 0.5)
{
    return Riff(Chunk("fmt ", Format(1, 1, 22050, 16)) + Chunk("data", SineSamples(seconds, hz, level)));
}

} // namespace wavetest
