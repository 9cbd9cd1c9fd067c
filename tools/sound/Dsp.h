// Small deterministic synthesis kit for the sound-effect generator: curves, noise, biquad
// filters, a formant voice (harmonics shaped by a vocal-tract response), tones and mixing.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace sfx {

constexpr double kRate = 44100.0;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Signal = std::vector<double>;

inline size_t Samples(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

// A value over time: straight lines between (time, value) points, held before the first and
// after the last.
class Curve {
public:
    Curve(double value = 0.0) : m_Points{{0.0, value}} {}
    Curve(std::initializer_list<std::pair<double, double>> points) : m_Points(points) {}
    double operator()(double t) const
    {
        if (t <= m_Points.front().first)
            return m_Points.front().second;
        for (size_t i = 1; i < m_Points.size(); ++i) {
            if (t <= m_Points[i].first) {
                const auto& a = m_Points[i - 1];
                const auto& b = m_Points[i];
                double span = b.first - a.first;
                double x = span > 0 ? (t - a.first) / span : 1.0;
                // Smoothstep between points: no corners that could be heard as clicks.
                x = x * x * (3.0 - 2.0 * x);
                return a.second + (b.second - a.second) * x;
            }
        }
        return m_Points.back().second;
    }

private:
    std::vector<std::pair<double, double>> m_Points;
};

// xorshift noise: the same seed gives the same sound on every machine.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_nState(seed ? seed : 1) {}
    double White()
    {
        m_nState ^= m_nState << 13;
        m_nState ^= m_nState >> 17;
        m_nState ^= m_nState << 5;
        return static_cast<double>(m_nState) / 2147483648.0 - 1.0;
    }
    // Roughly Gaussian, unit variance.
    double Gauss() { return (White() + White() + White() + White()) * 0.8660254; }
    double Uniform(double low, double high) { return low + (high - low) * (White() * 0.5 + 0.5); }

private:
    uint32_t m_nState;
};

// Noise slowly wandering around 0 (low-passed), for jitter and drift.
class Drift {
public:
    Drift(uint32_t seed, double hz) : m_Noise(seed), m_fCoef(1.0 - std::exp(-kTwoPi * hz / kRate)) {}
    double Next()
    {
        m_fA += m_fCoef * (m_Noise.Gauss() * 3.0 - m_fA);
        m_fB += m_fCoef * (m_fA - m_fB);
        return m_fB;
    }

private:
    Noise m_Noise;
    double m_fCoef;
    double m_fA = 0.0;
    double m_fB = 0.0;
};

// Second-order filter (RBJ cookbook forms), coefficients may change every sample.
class Biquad {
public:
    void LowPass(double hz, double q) { Design(0, hz, q); }
    void HighPass(double hz, double q) { Design(1, hz, q); }
    // Peak gain 1 at the centre.
    void BandPass(double hz, double q) { Design(2, hz, q); }
    double Process(double x)
    {
        double y = m_fB0 * x + m_fB1 * m_fX1 + m_fB2 * m_fX2 - m_fA1 * m_fY1 - m_fA2 * m_fY2;
        m_fX2 = m_fX1;
        m_fX1 = x;
        m_fY2 = m_fY1;
        m_fY1 = y;
        return y;
    }

private:
    void Design(int kind, double hz, double q)
    {
        hz = std::clamp(hz, 10.0, kRate * 0.45);
        double w = kTwoPi * hz / kRate;
        double cw = std::cos(w);
        double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1 + alpha;
        const double a1 = -2 * cw;
        const double a2 = 1 - alpha;
        double b0, b1, b2;
        switch (kind) {
        case 0: // low pass
            b0 = b2 = (1 - cw) / 2;
            b1 = 1 - cw;
            break;
        case 1: // high pass
            b0 = b2 = (1 + cw) / 2;
            b1 = -(1 + cw);
            break;
        default: // band pass, 0 dB at the centre
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            break;
        }
        m_fB0 = b0 / a0; m_fB1 = b1 / a0; m_fB2 = b2 / a0; m_fA1 = a1 / a0; m_fA2 = a2 / a0;
    }
    double m_fB0 = 1, m_fB1 = 0, m_fB2 = 0, m_fA1 = 0, m_fA2 = 0;
    double m_fX1 = 0, m_fX2 = 0, m_fY1 = 0, m_fY2 = 0;
};

// A voiced call: a harmonic source (spectral tilt in dB per octave) shaped by a cascade of
// vocal-tract resonances, with pitch jitter, vibrato, period doubling (growl) and breath noise
// passed through the same resonances.
struct VoiceSpec {
    double duration = 1.0;
    Curve pitch{200.0};            // Hz
    Curve level{1.0};              // amplitude envelope of the voiced part
    Curve formant[5] = {Curve(700), Curve(1200), Curve(2600), Curve(3500), Curve(4500)};
    Curve bandwidth[5] = {Curve(90), Curve(110), Curve(160), Curve(250), Curve(300)};
    Curve tilt{6.0};               // dB per octave
    Curve breath{0.0};             // noise level relative to the voiced level
    Curve growl{0.0};              // 0..1: alternate glottal cycles weakened (subharmonic roughness)
    double jitter = 0.01;          // relative pitch wander
    double jitterHz = 18.0;
    double vibratoHz = 5.0;
    Curve vibrato{0.0};            // relative depth
    Curve tremolo{0.0};            // amplitude modulation depth at vibratoHz
    double maxHarmonicHz = 9000.0;
    uint32_t seed = 1;
};

// The vocal tract's gain at a frequency: a cascade of resonances, each 1 at 0 Hz.
inline double TractGain(double f, const double* F, const double* B)
{
    double gain = 1.0;
    for (int i = 0; i < 5; ++i) {
        double fi = F[i];
        double d = fi * fi - f * f;
        gain *= fi * fi / std::sqrt(d * d + (B[i] * f) * (B[i] * f));
    }
    return gain;
}

inline Signal RenderVoice(const VoiceSpec& v)
{
    const size_t n = Samples(v.duration);
    Signal out(n, 0.0);
    Drift jitter(v.seed * 7919u + 1u, v.jitterHz);
    Noise breath(v.seed * 104729u + 3u);
    Biquad noiseFilters[5];
    constexpr int kMaxHarmonics = 160;
    constexpr size_t kBlock = 32;
    double amp[kMaxHarmonics + 1] = {};
    double next[kMaxHarmonics + 1] = {};
    double phase = 0.0;
    double vibPhase = 0.0;
    double F[5], B[5];

    auto harmonics = [&](double t, double f0, double* dest) {
        for (int i = 0; i < 5; ++i) {
            F[i] = v.formant[i](t);
            B[i] = v.bandwidth[i](t);
        }
        const double slope = -v.tilt(t) / 6.0206;
        for (int k = 1; k <= kMaxHarmonics; ++k) {
            double f = k * f0;
            if (f > v.maxHarmonicHz || f > kRate * 0.45) {
                dest[k] = 0.0;
                continue;
            }
            // Fade the top harmonics out so a pitch glide never switches one on abruptly.
            double edge = std::clamp((v.maxHarmonicHz - f) / 800.0, 0.0, 1.0);
            dest[k] = std::pow(static_cast<double>(k), slope) * TractGain(f, F, B) * edge;
        }
    };

    harmonics(0.0, v.pitch(0.0), next);
    for (size_t start = 0; start < n; start += kBlock) {
        std::copy(next, next + kMaxHarmonics + 1, amp);
        double tEnd = static_cast<double>(std::min(start + kBlock, n)) / kRate;
        harmonics(tEnd, v.pitch(tEnd), next);
        for (size_t j = 0; j < kBlock && start + j < n; ++j) {
            const size_t i = start + j;
            const double t = static_cast<double>(i) / kRate;
            const double mix = static_cast<double>(j) / kBlock;
            vibPhase += kTwoPi * v.vibratoHz / kRate;
            double f0 = v.pitch(t) * (1.0 + v.jitter * jitter.Next()) * (1.0 + v.vibrato(t) * std::sin(vibPhase));
            phase += kTwoPi * f0 / kRate;
            if (phase > kTwoPi * 2.0)
                phase -= kTwoPi * 2.0; // two cycles, so the half-rate growl stays continuous
            double voiced = 0.0;
            for (int k = 1; k <= kMaxHarmonics; ++k) {
                double a = amp[k] + (next[k] - amp[k]) * mix;
                if (a != 0.0)
                    voiced += a * std::sin(k * phase);
            }
            // Growl: every other cycle weaker, which puts energy at half the pitch.
            double g = v.growl(t);
            voiced *= 1.0 - g * 0.5 * (1.0 + std::cos(phase * 0.5));
            double level = v.level(t) * (1.0 - v.tremolo(t) * 0.5 * (1.0 - std::cos(vibPhase)));
            double noise = 0.0;
            double b = v.breath(t);
            if (b > 0.0) {
                double w = breath.Gauss() * (0.7 + 0.3 * std::cos(phase));
                for (int f = 0; f < 4; ++f) {
                    if (i % 16 == 0) {
                        const double centre = v.formant[f](t);
                        noiseFilters[f].BandPass(centre, centre / std::max(60.0, v.bandwidth[f](t) * 1.5));
                    }
                    noise += noiseFilters[f].Process(w) / (1.0 + f * 0.6);
                }
            }
            out[i] = level * (voiced + b * noise * 6.0);
        }
    }
    return out;
}

// Bell, mallet and plucked tones: partials (ratio, level, decay seconds) summed.
struct Partial {
    double ratio;
    double level;
    double decay;
};

inline void AddTone(Signal& out, double start, double hz, double level, std::initializer_list<Partial> partials,
                    double attack = 0.003, double length = -1.0)
{
    const size_t first = Samples(start);
    double longest = 0.0;
    for (const Partial& p : partials)
        longest = std::max(longest, p.decay);
    const double dur = length > 0 ? length : longest * 7.0;
    const size_t n = Samples(dur);
    if (out.size() < first + n)
        out.resize(first + n, 0.0);
    for (const Partial& p : partials) {
        const double f = hz * p.ratio;
        if (f > kRate * 0.45)
            continue;
        for (size_t i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / kRate;
            double env = std::exp(-t / p.decay) * std::min(1.0, t / attack);
            if (length > 0) // short release at a given length
                env *= std::clamp((dur - t) / 0.02, 0.0, 1.0);
            out[first + i] += level * p.level * env * std::sin(kTwoPi * f * t);
        }
    }
}

// Adds `part` into `out` at a time, growing `out` as needed.
inline void Mix(Signal& out, const Signal& part, double at, double gain = 1.0)
{
    const size_t first = Samples(at);
    if (out.size() < first + part.size())
        out.resize(first + part.size(), 0.0);
    for (size_t i = 0; i < part.size(); ++i)
        out[first + i] += gain * part[i];
}

inline double Peak(const Signal& s)
{
    double peak = 0.0;
    for (double x : s)
        peak = std::max(peak, std::fabs(x));
    return peak;
}

inline void Normalize(Signal& s, double peak)
{
    double p = Peak(s);
    if (p <= 0.0)
        return;
    for (double& x : s)
        x *= peak / p;
}

// Raised-cosine fades at both ends so a sound starts and stops at silence.
inline void FadeEnds(Signal& s, double in, double out)
{
    const size_t a = std::min(Samples(in), s.size());
    const size_t b = std::min(Samples(out), s.size());
    for (size_t i = 0; i < a; ++i)
        s[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(a));
    for (size_t i = 0; i < b; ++i)
        s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(b));
}

// Removes the constant part and rumble below the given frequency (forward and backward, so
// nothing is shifted in time).
inline void HighPassBoth(Signal& s, double hz)
{
    Biquad f1, f2;
    f1.HighPass(hz, 0.707);
    f2.HighPass(hz, 0.707);
    for (double& x : s)
        x = f1.Process(x);
    for (size_t i = s.size(); i-- > 0;)
        s[i] = f2.Process(s[i]);
}

// Gentle saturation for grit; keeps small signals nearly unchanged.
inline void Saturate(Signal& s, double drive)
{
    for (double& x : s)
        x = std::tanh(x * drive) / std::tanh(drive);
}

} // namespace sfx
