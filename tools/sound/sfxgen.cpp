// Generates the game's sixteen sound effects as 16-bit mono WAV files (44.1 kHz).
// Usage: sfxgen OUTPUT_FOLDER [NAME ...]   (no names: all of them)
// Every sound is synthesised here; the same program always writes the same bytes.
#include "Dsp.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

using namespace sfx;

namespace {

// ---- building blocks ------------------------------------------------------------------------

// A thud: a low sine that drops in pitch, with a little low-passed noise for the impact.
Signal Thud(double hz, double endHz, double decay, uint32_t seed)
{
    Signal s(Samples(decay * 8.0), 0.0);
    Noise noise(seed);
    Biquad lp;
    lp.LowPass(900.0, 0.7);
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = endHz + (hz - endHz) * std::exp(-t / (decay * 0.6));
        phase += kTwoPi * f / kRate;
        double env = std::exp(-t / decay) * std::min(1.0, t / 0.002);
        double hit = lp.Process(noise.Gauss()) * std::exp(-t / 0.012);
        s[i] = env * std::sin(phase) + 0.6 * hit;
    }
    return s;
}

// Filtered noise with an envelope; the band's centre may move.
Signal NoiseBand(double duration, const Curve& centre, double q, const Curve& level, uint32_t seed)
{
    Signal s(Samples(duration), 0.0);
    Noise noise(seed);
    Biquad bp1, bp2;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        if (i % 16 == 0) {
            bp1.BandPass(centre(t), q);
            bp2.BandPass(centre(t), q);
        }
        s[i] = level(t) * bp2.Process(bp1.Process(noise.Gauss())) * 2.0;
    }
    return s;
}

// A short noise grain at a resonance: one crackle of straw, a scale on the ground, a drop.
void AddGrain(Signal& out, double at, double hz, double q, double decay, double level, Noise& noise)
{
    Biquad bp;
    bp.BandPass(hz, q);
    const size_t first = Samples(at);
    const size_t n = Samples(decay * 6.0);
    if (out.size() < first + n)
        out.resize(first + n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::exp(-t / decay) * std::min(1.0, t / 0.0005);
        out[first + i] += level * bp.Process(noise.Gauss() * env);
    }
}

// A water bubble: a decaying sine whose pitch rises as it closes.
void AddBubble(Signal& out, double at, double hz, double decay, double level)
{
    const size_t first = Samples(at);
    const size_t n = Samples(decay * 6.0);
    if (out.size() < first + n)
        out.resize(first + n, 0.0);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        phase += kTwoPi * hz * (1.0 + 4.0 * t) / kRate;
        double env = std::exp(-t / decay) * std::min(1.0, t / 0.001);
        out[first + i] += level * env * std::sin(phase);
    }
}

// A loop of the given length from a longer signal: the part past the end is faded into the
// start, so the last sample runs on into the first.
Signal MakeLoop(const Signal& s, double loopSeconds, double fadeSeconds)
{
    const size_t length = Samples(loopSeconds);
    const size_t fade = Samples(fadeSeconds);
    Signal out(s.begin(), s.begin() + static_cast<ptrdiff_t>(length));
    for (size_t i = 0; i < fade; ++i) {
        double x = static_cast<double>(i) / static_cast<double>(fade);
        out[i] = s[i] * std::sin(0.5 * kPi * x) + s[length + i] * std::cos(0.5 * kPi * x);
    }
    return out;
}

void Fit(Signal& s, double seconds)
{
    s.resize(Samples(seconds), 0.0);
}

// ---- the sixteen sounds ---------------------------------------------------------------------

// Bull: "mmm-OOOH-ooh", a low rough voice opening from a hummed m into a wide vowel.
Signal Bull()
{
    VoiceSpec v;
    v.duration = 1.5;
    v.pitch = {{0.0, 92}, {0.25, 118}, {0.7, 124}, {1.1, 112}, {1.5, 82}};
    v.level = {{0.0, 0.0}, {0.12, 0.45}, {0.32, 1.0}, {1.05, 0.95}, {1.5, 0.0}};
    v.formant[0] = {{0.0, 250}, {0.3, 520}, {0.9, 580}, {1.3, 380}, {1.5, 320}};
    v.formant[1] = {{0.0, 750}, {0.3, 950}, {0.9, 1000}, {1.3, 760}, {1.5, 700}};
    v.formant[2] = Curve(2300);
    v.formant[3] = Curve(3200);
    v.formant[4] = Curve(4100);
    v.bandwidth[0] = Curve(110);
    v.tilt = {{0.0, 15.0}, {0.3, 8.0}, {1.0, 8.5}, {1.5, 13.0}};
    v.breath = Curve(0.06);
    v.growl = Curve(0.2);
    v.jitter = 0.012;
    v.vibrato = Curve(0.008);
    v.maxHarmonicHz = 6000;
    v.seed = 11;
    Signal s = RenderVoice(v);
    return s;
}

// Cat: "mi-a-ow", a high voice gliding up then down while the mouth opens and rounds.
Signal Cat()
{
    VoiceSpec v;
    v.duration = 0.85;
    v.pitch = {{0.0, 520}, {0.2, 760}, {0.36, 810}, {0.62, 640}, {0.85, 460}};
    v.level = {{0.0, 0.0}, {0.05, 0.7}, {0.16, 1.0}, {0.58, 0.9}, {0.85, 0.0}};
    v.formant[0] = {{0.0, 350}, {0.14, 480}, {0.3, 950}, {0.56, 820}, {0.85, 560}};
    v.formant[1] = {{0.0, 1900}, {0.14, 2200}, {0.3, 1750}, {0.56, 1350}, {0.85, 1000}};
    v.formant[2] = {{0.0, 3100}, {0.85, 2800}};
    v.formant[3] = Curve(4300);
    v.formant[4] = Curve(5400);
    v.bandwidth[0] = Curve(130);
    v.bandwidth[1] = Curve(150);
    v.tilt = {{0.0, 9.0}, {0.3, 6.5}, {0.85, 9.5}};
    v.breath = {{0.0, 0.05}, {0.6, 0.08}, {0.85, 0.18}};
    v.jitter = 0.008;
    v.vibratoHz = 6.0;
    v.vibrato = Curve(0.012);
    v.maxHarmonicHz = 9500;
    v.seed = 23;
    return RenderVoice(v);
}

// One bark of a dog or a fox: a sudden loud rough call that opens and closes quickly.
Signal Bark(double pitchScale, double formantScale, double length, double growl, uint32_t seed)
{
    VoiceSpec v;
    v.duration = length;
    const double L = length;
    const double p = pitchScale;
    const double f = formantScale;
    v.pitch = {{0.0, 330 * p}, {0.15 * L, 480 * p}, {0.45 * L, 430 * p}, {L, 290 * p}};
    v.level = {{0.0, 0.0}, {0.06 * L, 1.0}, {0.4 * L, 0.8}, {L, 0.0}};
    v.formant[0] = {{0.0, 420 * f}, {0.15 * L, 760 * f}, {0.5 * L, 700 * f}, {L, 460 * f}};
    v.formant[1] = {{0.0, 1100 * f}, {0.2 * L, 1450 * f}, {L, 1050 * f}};
    v.formant[2] = Curve(2500 * f);
    v.formant[3] = Curve(3400 * f);
    v.formant[4] = Curve(4500 * f);
    v.bandwidth[0] = Curve(160);
    v.bandwidth[1] = Curve(200);
    v.tilt = {{0.0, 8.0}, {0.15 * L, 4.0}, {L, 9.0}};
    v.breath = {{0.0, 0.3}, {0.2 * L, 0.18}, {L, 0.35}};
    v.growl = Curve(growl);
    v.jitter = 0.035;
    v.jitterHz = 60.0;
    v.maxHarmonicHz = 8000;
    v.seed = seed;
    Signal s = RenderVoice(v);
    Normalize(s, 1.0);
    Saturate(s, 2.0);
    return s;
}

// Dog: "woof woof", two barks, the second a little lower.
Signal Dog()
{
    Signal s;
    Mix(s, Bark(1.0, 1.0, 0.2, 0.35, 31), 0.0);
    Mix(s, Bark(0.93, 0.97, 0.22, 0.4, 37), 0.3);
    Fit(s, 0.62);
    return s;
}

// Fox: three quick high yaps, thinner and higher than a dog.
Signal Fox()
{
    Signal s;
    Mix(s, Bark(2.0, 1.3, 0.12, 0.15, 41), 0.0, 0.9);
    Mix(s, Bark(2.1, 1.3, 0.12, 0.15, 43), 0.2, 0.95);
    Mix(s, Bark(2.25, 1.32, 0.17, 0.2, 47), 0.4);
    Fit(s, 0.62);
    return s;
}

// Sheep: "baa-a-a", a nasal bleat with the quaver of a sheep's voice.
Signal Sheep()
{
    VoiceSpec v;
    v.duration = 1.0;
    v.pitch = {{0.0, 250}, {0.08, 305}, {0.6, 290}, {1.0, 235}};
    v.level = {{0.0, 0.0}, {0.04, 0.6}, {0.12, 1.0}, {0.75, 0.85}, {1.0, 0.0}};
    v.formant[0] = {{0.0, 260}, {0.06, 720}, {0.7, 760}, {1.0, 600}};
    v.formant[1] = {{0.0, 1000}, {0.06, 1700}, {0.7, 1650}, {1.0, 1450}};
    v.formant[2] = Curve(2650);
    v.formant[3] = Curve(3600);
    v.formant[4] = Curve(4500);
    v.bandwidth[0] = Curve(140);
    v.tilt = Curve(6.5);
    v.breath = Curve(0.12);
    v.growl = Curve(0.22);
    v.jitter = 0.02;
    v.vibratoHz = 8.5;
    v.vibrato = {{0.0, 0.0}, {0.15, 0.03}, {1.0, 0.045}};
    v.tremolo = {{0.0, 0.0}, {0.15, 0.5}, {1.0, 0.7}};
    v.maxHarmonicHz = 8000;
    v.seed = 53;
    return RenderVoice(v);
}

// Tiger: a roar, a low growl swelling into a wide open, rough "aaoow", kept below the hiss
// range so it stays heavy.
Signal Tiger()
{
    VoiceSpec v;
    v.duration = 1.6;
    v.pitch = {{0.0, 75}, {0.25, 120}, {0.55, 165}, {1.0, 125}, {1.6, 72}};
    v.level = {{0.0, 0.0}, {0.15, 0.35}, {0.42, 1.0}, {1.0, 0.8}, {1.6, 0.0}};
    v.formant[0] = {{0.0, 400}, {0.45, 680}, {1.0, 620}, {1.6, 420}};
    v.formant[1] = {{0.0, 780}, {0.45, 1100}, {1.0, 980}, {1.6, 740}};
    v.formant[2] = Curve(1950);
    v.formant[3] = Curve(2750);
    v.formant[4] = Curve(3600);
    v.bandwidth[0] = Curve(180);
    v.bandwidth[1] = Curve(220);
    v.bandwidth[2] = Curve(300);
    v.tilt = {{0.0, 10.0}, {0.45, 6.0}, {1.6, 9.0}};
    v.breath = {{0.0, 0.15}, {0.4, 0.2}, {1.6, 0.35}};
    v.growl = {{0.0, 0.8}, {0.45, 0.55}, {1.6, 0.85}};
    v.jitter = 0.05;
    v.jitterHz = 35.0;
    v.maxHarmonicHz = 4500;
    v.seed = 61;
    Signal s = RenderVoice(v);
    Normalize(s, 1.0);
    Saturate(s, 1.8);
    Biquad lp1, lp2;
    lp1.LowPass(2600.0, 0.7);
    lp2.LowPass(2600.0, 0.7);
    for (double& x : s)
        x = lp2.Process(lp1.Process(x));
    // Chest rumble under the voice.
    Signal rumble = NoiseBand(1.6, Curve(90.0), 1.0, {{0.0, 0.0}, {0.4, 0.5}, {1.0, 0.4}, {1.6, 0.0}}, 67);
    Mix(s, rumble, 0.0, 0.4);
    // The rasp of the open roar: a band of breath above 4 kHz, strongest at the peak, so the
    // growl has bite.
    Signal rasp = NoiseBand(1.6, {{0.0, 4800}, {0.5, 5600}, {1.6, 4600}}, 1.4,
                            {{0.0, 0.0}, {0.3, 0.2}, {0.5, 1.0}, {1.0, 0.7}, {1.6, 0.0}}, 69);
    Mix(s, rasp, 0.0, 0.05);
    return s;
}

// Hay: the crunch and rustle of dry straw, dense at first and thinning out.
Signal Hay()
{
    Signal s = NoiseBand(0.7, Curve(3200.0), 0.7, {{0.0, 0.0}, {0.04, 0.25}, {0.3, 0.12}, {0.7, 0.0}}, 71);
    Noise noise(73);
    Curve rate = {{0.0, 900.0}, {0.25, 500.0}, {0.55, 80.0}, {0.62, 0.0}};
    double t = 0.005;
    while (t < 0.6) {
        double r = std::max(rate(t), 20.0);
        t += -std::log(std::max(1e-6, noise.Uniform(0.0, 1.0))) / r;
        if (t >= 0.6)
            break;
        AddGrain(s, t, noise.Uniform(1800.0, 6500.0), 2.0, noise.Uniform(0.0008, 0.003),
                 noise.Uniform(0.3, 1.0) * (1.0 - t / 0.7), noise);
    }
    Mix(s, Thud(120.0, 70.0, 0.03, 79), 0.0, 0.25);
    Fit(s, 0.7);
    return s;
}

// Skunk: two warning stomps of the front paws, then the spray, a hard sputtering "pssshh".
Signal Skunk()
{
    Signal s;
    Mix(s, Thud(100.0, 55.0, 0.03, 211), 0.0, 1.6);
    Mix(s, Thud(95.0, 50.0, 0.03, 223), 0.16, 1.7);
    Signal puff = NoiseBand(0.15, Curve(700.0), 0.8, {{0.0, 0.0}, {0.005, 1.0}, {0.15, 0.0}}, 227);
    Mix(s, puff, 0.34, 0.5);
    Signal spray = NoiseBand(0.65, {{0.0, 2500.0}, {0.1, 4800.0}, {0.65, 4200.0}}, 0.9,
                             {{0.0, 0.0}, {0.015, 1.0}, {0.3, 0.7}, {0.65, 0.0}}, 229);
    Drift sputter(233, 30.0);
    for (double& x : spray)
        x *= std::clamp(1.0 + 0.6 * sputter.Next(), 0.2, 1.8);
    Mix(s, spray, 0.34, 0.6);
    Fit(s, 1.0);
    return s;
}

// Snake: a long hiss, breathy at first, then a sharp "sss".
Signal Snake()
{
    Signal s = NoiseBand(1.1, {{0.0, 3200.0}, {0.15, 6000.0}, {1.1, 6600.0}}, 1.1,
                         {{0.0, 0.0}, {0.08, 0.7}, {0.2, 1.0}, {0.8, 0.85}, {1.1, 0.0}}, 83);
    Signal breath = NoiseBand(1.1, Curve(1800.0), 0.8, {{0.0, 0.0}, {0.05, 0.5}, {0.25, 0.15}, {1.1, 0.05}}, 89);
    Mix(s, breath, 0.0, 0.5);
    Drift wobble(97, 4.0);
    for (double& x : s)
        x *= 1.0 + 0.15 * wobble.Next();
    return s;
}

// Snake walking (a loop): a soft rustle of scales over the ground, swelling twice per loop.
Signal SnakeWalk()
{
    const double loop = 1.2;
    const double fade = 0.15;
    Signal s = NoiseBand(loop + fade, Curve(2400.0), 0.8, Curve(0.25), 101);
    Noise noise(103);
    for (double t = 0.002; t < loop + fade - 0.02; t += noise.Uniform(0.008, 0.03))
        AddGrain(s, t, noise.Uniform(2500.0, 5000.0), 3.0, 0.002, noise.Uniform(0.1, 0.4), noise);
    s.resize(Samples(loop + fade));
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double swell = std::sin(kPi * 2.0 * t / loop); // two swells per loop, periodic
        s[i] *= 0.45 + 0.55 * swell * swell;
    }
    HighPassBoth(s, 200.0);
    return MakeLoop(s, loop, fade);
}

// One footstep: a soft heel thud and a scuff of grit.
Signal Step(double level, uint32_t seed)
{
    Signal s = Thud(140.0, 60.0, 0.025, seed);
    Signal scuff = NoiseBand(0.12, Curve(1700.0), 0.9, {{0.0, 0.0}, {0.012, 0.0}, {0.02, 0.5}, {0.12, 0.0}}, seed + 1);
    Mix(s, scuff, 0.0, 0.8);
    for (double& x : s)
        x *= level;
    return s;
}

// Walking (a loop): two steps with silence at both ends, so the loop joins without a seam.
Signal Walk()
{
    Signal s;
    Mix(s, Step(1.0, 107), 0.04);
    Mix(s, Step(0.85, 109), 0.44);
    Fit(s, 0.8);
    return s;
}

// A bright mallet tone (celesta-like).
void Mallet(Signal& s, double at, double hz, double level, double ring = 0.6)
{
    AddTone(s, at, hz, level,
            {{1.0, 1.0, ring}, {2.0, 0.3, ring * 0.4}, {3.0, 0.12, ring * 0.2}, {4.07, 0.08, ring * 0.1}}, 0.002,
            ring * 3.0);
}

// Win: a quick rising arpeggio landing on a ringing major chord, with a sparkle on top.
Signal Win()
{
    Signal s;
    const double c5 = 523.25, e5 = 659.26, g5 = 783.99, c6 = 1046.5, e6 = 1318.51, g6 = 1567.98, c7 = 2093.0;
    Mallet(s, 0.00, c5, 0.6, 0.25);
    Mallet(s, 0.09, e5, 0.6, 0.25);
    Mallet(s, 0.18, g5, 0.6, 0.25);
    Mallet(s, 0.27, c6, 0.7, 0.3);
    Mallet(s, 0.40, c6, 0.6, 0.7);
    Mallet(s, 0.40, e6, 0.5, 0.7);
    Mallet(s, 0.40, g6, 0.45, 0.7);
    Mallet(s, 0.40, c5 / 2.0, 0.5, 0.6);
    Mallet(s, 0.58, g6, 0.25, 0.3);
    Mallet(s, 0.66, c7, 0.25, 0.35);
    Fit(s, 1.9);
    return s;
}

// Lost: a muted trombone's "wah wah wah waaah", four falling notes, the last one wobbling.
Signal Lost()
{
    VoiceSpec v;
    v.duration = 2.2;
    const double notes[4] = {392.0, 369.99, 349.23, 329.63};
    const double starts[4] = {0.0, 0.42, 0.84, 1.26};
    const double ends[4] = {0.36, 0.78, 1.2, 2.15};
    v.pitch = {{0.0, notes[0]}, {0.39, notes[0]}, {0.41, notes[1]}, {0.81, notes[1]}, {0.83, notes[2]},
               {1.23, notes[2]}, {1.25, notes[3]}, {2.2, notes[3] * 0.985}};
    v.level = {{starts[0], 0.0}, {starts[0] + 0.04, 1.0}, {ends[0] - 0.05, 0.9}, {ends[0], 0.0},
               {starts[1], 0.0}, {starts[1] + 0.04, 1.0}, {ends[1] - 0.05, 0.9}, {ends[1], 0.0},
               {starts[2], 0.0}, {starts[2] + 0.04, 1.0}, {ends[2] - 0.05, 0.9}, {ends[2], 0.0},
               {starts[3], 0.0}, {starts[3] + 0.05, 1.0}, {1.9, 0.85}, {ends[3], 0.0}};
    // The mute opening on each note: a low first resonance that rises ("wah").
    v.formant[0] = {{0.0, 350}, {0.2, 900}, {0.4, 350}, {0.62, 900}, {0.82, 350}, {1.04, 900}, {1.24, 350},
                    {1.55, 950}, {2.2, 700}};
    v.formant[1] = {{0.0, 900}, {0.2, 1400}, {0.4, 900}, {0.62, 1400}, {0.82, 900}, {1.04, 1400}, {1.24, 900},
                    {1.55, 1450}, {2.2, 1200}};
    v.formant[2] = Curve(2500);
    v.formant[3] = Curve(3300);
    v.formant[4] = Curve(4200);
    v.tilt = {{0.0, 12.0}, {0.2, 5.0}, {0.4, 12.0}, {0.62, 5.0}, {0.82, 12.0}, {1.04, 5.0}, {1.24, 12.0},
              {1.55, 4.5}, {2.2, 8.0}};
    v.breath = Curve(0.02);
    v.jitter = 0.002;
    v.vibratoHz = 5.5;
    v.vibrato = {{0.0, 0.0}, {1.4, 0.0}, {1.7, 0.012}, {2.2, 0.02}};
    v.maxHarmonicHz = 7000;
    v.seed = 113;
    return RenderVoice(v);
}

// One oar stroke: the creak of the oarlock, the blade's swish through the water, a small
// splash and the bubbles it leaves.
Signal OarStroke(uint32_t seed)
{
    Noise noise(seed);
    Signal s = NoiseBand(0.6, {{0.0, 450.0}, {0.22, 900.0}, {0.6, 500.0}}, 1.0,
                         {{0.0, 0.0}, {0.1, 0.45}, {0.3, 0.25}, {0.6, 0.0}}, seed + 1);
    Signal splash = NoiseBand(0.2, Curve(1800.0), 0.7, {{0.0, 0.0}, {0.006, 0.25}, {0.08, 0.05}, {0.2, 0.0}}, seed + 2);
    Mix(s, splash, 0.06);
    for (int i = 0; i < 22; ++i)
        AddBubble(s, noise.Uniform(0.07, 0.45), noise.Uniform(500.0, 1500.0), noise.Uniform(0.015, 0.04),
                  noise.Uniform(0.12, 0.3));
    // Oarlock creak: a train of ticks speeding up, through a woody resonance.
    Signal creak(Samples(0.16), 0.0);
    double t = 0.0;
    while (t < 0.15) {
        AddGrain(creak, t, 900.0, 6.0, 0.003, 0.5, noise);
        AddGrain(creak, t, 1900.0, 8.0, 0.002, 0.3, noise);
        t += 1.0 / (40.0 + 500.0 * t);
    }
    Mix(s, creak, 0.0, 0.5);
    return s;
}

// Boat: two oar strokes pulling away from the dock.
Signal Boat()
{
    Signal s;
    Mix(s, OarStroke(127), 0.03);
    Mix(s, OarStroke(131), 0.68, 0.9);
    Signal lap = NoiseBand(1.4, Curve(300.0), 0.7, {{0.0, 0.0}, {0.2, 0.12}, {1.2, 0.1}, {1.4, 0.0}}, 137);
    Mix(s, lap, 0.0);
    Fit(s, 1.4);
    return s;
}

// A whoosh: noise whose band sweeps up and back down.
Signal Whoosh(double length, uint32_t seed)
{
    return NoiseBand(length, {{0.0, 400.0}, {length * 0.5, 2200.0}, {length, 600.0}}, 1.5,
                     {{0.0, 0.0}, {length * 0.5, 0.6}, {length, 0.0}}, seed);
}

// A slap: a short bright crack.
Signal Slap(uint32_t seed)
{
    return NoiseBand(0.08, Curve(2600.0), 0.8, {{0.0, 0.0}, {0.002, 1.0}, {0.03, 0.2}, {0.08, 0.0}}, seed);
}

// Fight: a cartoon scuffle of whooshes, thumps and slaps with a snarl in the middle.
Signal Fight()
{
    Signal s;
    Mix(s, Whoosh(0.18, 139), 0.00);
    Mix(s, Thud(210.0, 55.0, 0.06, 149), 0.15, 1.8);
    Mix(s, Slap(151), 0.32, 0.7);
    Mix(s, Whoosh(0.15, 157), 0.38);
    Mix(s, Thud(190.0, 50.0, 0.07, 163), 0.53, 1.8);
    Mix(s, Slap(167), 0.62, 0.8);
    Mix(s, Thud(230.0, 60.0, 0.05, 173), 0.78, 1.6);
    Mix(s, Slap(179), 0.93, 0.6);
    Mix(s, Whoosh(0.2, 181), 0.98);
    Mix(s, Thud(180.0, 45.0, 0.09, 191), 1.12, 2.0);
    Signal snarl = Bark(0.6, 0.85, 0.3, 0.7, 193);
    Mix(s, snarl, 0.45, 0.35);
    Fit(s, 1.45);
    return s;
}

// Cling: a small bright bell struck twice, the second higher.
Signal Cling()
{
    Signal s;
    const std::initializer_list<Partial> bell = {
        {1.0, 1.0, 0.35}, {2.0, 0.3, 0.18}, {2.76, 0.35, 0.12}, {5.4, 0.15, 0.06}, {8.93, 0.06, 0.03}};
    AddTone(s, 0.0, 1318.51, 0.7, bell, 0.0015, 1.0);
    AddTone(s, 0.09, 1975.53, 0.5, bell, 0.0015, 0.9);
    Fit(s, 1.0);
    return s;
}

// Refused: a soft wooden "tock-tock", two low knocks, the second lower, for a typed character
// the game cannot show.
Signal Refused()
{
    Signal s;
    const std::initializer_list<Partial> wood = {{1.0, 1.0, 0.03}, {2.3, 0.4, 0.015}, {3.9, 0.15, 0.008}};
    AddTone(s, 0.0, 392.0, 0.8, wood, 0.001, 0.15);
    AddTone(s, 0.11, 330.0, 0.8, wood, 0.001, 0.15);
    Fit(s, 0.35);
    return s;
}

// ---- output ---------------------------------------------------------------------------------

struct Effect {
    const char* file;
    std::function<Signal()> make;
    double level;  // loudness: the RMS of the loudest 300 ms in dB of full scale (see LoudestLevel)
    bool loop;     // loops are left exactly as made: no fades, no filtering that could break the seam
};

// The mix: the story's sounds (won, lost, the fight) lead; the voices a unit speaks when the
// mouse rests on it sit well below them; steps, the boat and the cling in between. A sound
// whose peak would pass kPeakCeiling at its level is made quieter instead.
constexpr double kStory = -10.0;
constexpr double kVoice = -18.0;
constexpr double kPeakCeiling = 0.9;
const Effect kEffects[] = {
    {"Walk.wav", Walk, -21.5, true},       {"Bull.wav", Bull, kVoice, false},
    {"Cat.wav", Cat, kVoice, false},       {"Hay.wav", Hay, kVoice - 2.0, false},
    {"Tiger.wav", Tiger, kVoice, false},   {"Fox.wav", Fox, kVoice, false},
    {"Dog.wav", Dog, kVoice, false},       {"Sheep.wav", Sheep, kVoice, false},
    {"Skunk.wav", Skunk, kVoice, false},   {"Snake.wav", Snake, kVoice, false},
    {"Win.wav", Win, kStory, false},       {"Lost.wav", Lost, kStory, false},
    {"Boat.wav", Boat, -16.0, false},      {"SnakeWalk.wav", SnakeWalk, -21.0, true},
    {"fight.wav", Fight, kStory, false},   {"cling.wav", Cling, -16.0, false},
    {"Refused.wav", Refused, -20.0, false},
};

// The RMS of the loudest 300 ms of a sound (all of it when shorter), in dB of full scale.
double LoudestLevel(const Signal& s)
{
    const size_t window = std::min(s.size(), Samples(0.3));
    if (window == 0)
        return -200.0;
    double sum = 0.0, most = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += s[i] * s[i];
        if (i >= window)
            sum -= s[i - window] * s[i - window];
        if (i + 1 >= window)
            most = std::max(most, sum);
    }
    return 10.0 * std::log10(std::max(most / static_cast<double>(window), 1e-20));
}

// Scales a sound to its level, or below it where its peak would pass the ceiling.
void Level(Signal& s, double level)
{
    const double gain = std::pow(10.0, (level - LoudestLevel(s)) / 20.0);
    const double peak = Peak(s) * gain;
    const double scale = peak > kPeakCeiling ? gain * kPeakCeiling / peak : gain;
    for (double& x : s)
        x *= scale;
}

void Put16(std::string& out, uint32_t v) { out.push_back(char(v & 0xFF)), out.push_back(char((v >> 8) & 0xFF)); }
void Put32(std::string& out, uint32_t v) { Put16(out, v & 0xFFFF), Put16(out, v >> 16); }

bool WriteWave(const std::string& path, const Signal& s)
{
    std::string bytes = "RIFF";
    const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
    Put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    Put32(bytes, 16);
    Put16(bytes, 1);
    Put16(bytes, 1);
    Put32(bytes, static_cast<uint32_t>(kRate));
    Put32(bytes, static_cast<uint32_t>(kRate) * 2);
    Put16(bytes, 2);
    Put16(bytes, 16);
    bytes += "data";
    Put32(bytes, dataBytes);
    for (double x : s) {
        long v = std::lround(std::clamp(x, -1.0, 1.0) * 32767.0);
        Put16(bytes, static_cast<uint32_t>(static_cast<int16_t>(v)) & 0xFFFF);
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: sfxgen OUTPUT_FOLDER [NAME ...]\n");
        return 2;
    }
    const std::string folder = argv[1];
    int written = 0;
    for (const Effect& effect : kEffects) {
        bool wanted = argc == 2;
        for (int i = 2; i < argc; ++i)
            wanted = wanted || std::strcmp(argv[i], effect.file) == 0;
        if (!wanted)
            continue;
        Signal s = effect.make();
        if (!effect.loop) {
            HighPassBoth(s, 40.0);
            FadeEnds(s, 0.004, 0.03);
        }
        Level(s, effect.level);
        const std::string path = folder + "/" + effect.file;
        if (!WriteWave(path, s)) {
            std::fprintf(stderr, "sfxgen: cannot write %s\n", path.c_str());
            return 1;
        }
        ++written;
    }
    return written > 0 ? 0 : 1;
}
