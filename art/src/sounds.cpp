// SPDX-License-Identifier: MIT

#include "art/src/sounds.h"

#include "art/src/exact_math.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

constexpr double kNyquist = kRate / 2.0;

// Band-limited tone: a sum of harmonics up to just under the Nyquist frequency, so that high
// notes do not fold back into harsh alias tones. `shape(k)` gives harmonic k's amplitude.
template <typename Shape> double Tone(double phaseTurns, double hz, Shape shape) {
    double sum = 0;
    for (int k = 1; k * hz < kNyquist * 0.9 && k <= 40; ++k) {
        sum += shape(k) * Sine(kTwoPi * k * phaseTurns);
    }
    return sum;
}

double PulseHarmonic(int k) { // 25 % pulse, softened
    return Sine(kPi * k * 0.25) / k / (1.0 + k * k * 0.02);
}
double TriangleHarmonic(int k) {
    return k % 2 ? ((k / 2) % 2 ? -1.0 : 1.0) / (k * k) : 0.0;
}
double BrassHarmonic(int k) { // a bright sawtooth with its top rounded off
    return 1.0 / k / (1.0 + k * k * 0.01);
}

// Phase offset, in turns, of a gentle vibrato (5.5 Hz, about a twentieth of a tone) that fades in
// after `delay` seconds, so a held note comes alive without a jump in pitch.
double Vibrato(double t, double hz, double delay) {
    const double depth = std::clamp((t - delay) / 0.1, 0.0, 1.0);
    return depth * 0.004 * hz / (kTwoPi * 5.5) * Sine(kTwoPi * 5.5 * t);
}

// Linear attack, exponential decay towards `sustain`, exponential release after `length`.
double Envelope(double t, double length, double attack, double decay, double sustain,
                double release) {
    double level;
    if (t < attack) {
        level = t / attack;
    } else {
        level = sustain + (1 - sustain) * Expo(-(t - attack) / decay);
    }
    if (t > length) {
        level *= Expo(-(t - length) / release);
    }
    return level;
}

struct Stereo {
    std::vector<double> l, r;
    explicit Stereo(std::size_t n) : l(n, 0.0), r(n, 0.0) {}
    // Adds into the ring: whatever rings on past the end comes round at the start, so the
    // tune repeats without a seam.
    void Add(std::size_t i, double v, double panL, double panR) {
        i %= l.size();
        l[i] += v * panL;
        r[i] += v * panR;
    }
};

std::vector<std::int16_t> ToPcm(const std::vector<double>& x, double peak) {
    double top = 0;
    for (double v : x) {
        top = std::max(top, std::fabs(v));
    }
    const double gain = top > 0 ? peak * 32767.0 / top : 0;
    std::vector<std::int16_t> out;
    out.reserve(x.size());
    for (double v : x) {
        out.push_back(static_cast<std::int16_t>(std::lround(v * gain)));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// The tune: eight bars in C major, I V vi IV I V IV-V I, at about 121 beats a minute. Lengths
// are in sixteenth notes; 0 as a pitch is a rest.

struct Note {
    int pitch;
    int sixteenths;
};

const Note kMelody[] = {
    {76, 2}, {79, 2}, {84, 4}, {79, 2}, {76, 2}, {79, 4},          // C
    {74, 2}, {79, 2}, {83, 4}, {81, 2}, {79, 2}, {74, 4},          // G
    {76, 2}, {81, 2}, {84, 4}, {83, 2}, {81, 2}, {76, 4},          // Am
    {77, 2}, {81, 2}, {84, 2}, {81, 2}, {79, 4}, {77, 2}, {76, 2}, // F
    {76, 2}, {79, 2}, {84, 4}, {86, 2}, {84, 2}, {79, 4},          // C
    {83, 2}, {81, 2}, {79, 2}, {74, 2}, {79, 4}, {83, 4},          // G
    {81, 2}, {84, 2}, {81, 2}, {77, 2}, {79, 2}, {83, 2}, {86, 4}, // F G
    {84, 6}, {79, 2}, {76, 2}, {74, 2}, {72, 3}, {0, 1},           // C
};

// Chord of each half bar: root for the bass, three notes for the arpeggio.
struct Chord {
    int root;
    int notes[3];
};
const Chord kC{48, {60, 64, 67}}, kG{43, {59, 62, 67}}, kAm{45, {57, 60, 64}}, kF{41, {57, 60, 65}};
const Chord kHarmony[16] = {kC, kC, kG, kG, kAm, kAm, kF, kF, kC, kC, kG, kG, kF, kG, kC, kC};

constexpr int kSteps = 128; // sixteenths in the eight bars
constexpr double kStepSeconds = static_cast<double>(kMusicFrames) / kSteps / kRate;

// The first frame of a sixteenth.
std::size_t StepStart(int step) {
    return static_cast<std::size_t>(
        std::llround(static_cast<double>(step) * kMusicFrames / kSteps));
}

// A voice plays one note: `length` in seconds, the tail rings on for `tail` seconds more.
struct Voice {
    double gain, panL, panR;
};

template <typename Sample>
void Play(Stereo& mix, const Voice& voice, std::size_t start, double hz, double length, double tail,
          Sample sample) {
    const auto count = static_cast<std::size_t>((length + tail) * kRate);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        mix.Add(start + i, voice.gain * sample(t, hz), voice.panL, voice.panR);
    }
}

// Lead: a soft square with a touch of late vibrato.
void AddLead(Stereo& mix) {
    int step = 0;
    for (const Note& note : kMelody) {
        if (note.pitch != 0) {
            const double len = note.sixteenths * kStepSeconds * 0.92;
            Play(mix, {0.30, 0.75, 0.55}, StepStart(step), NoteHz(note.pitch), len, 0.15,
                 [len](double t, double f) {
                     return Envelope(t, len, 0.006, 0.09, 0.65, 0.025) *
                            Tone(f * t + Vibrato(t, f, 0.15), f, PulseHarmonic);
                 });
        }
        step += note.sixteenths;
    }
}

// Bass: bouncing root and octave in eighths; `eighths` of them in the half bar.
void AddBass(Stereo& mix, int half, const Chord& ch, int eighths) {
    for (int e = 0; e < eighths; ++e) {
        const double len = 2 * kStepSeconds * 0.8;
        Play(mix, {0.42, 0.7, 0.7}, StepStart(half * 8 + e * 2), NoteHz(ch.root + (e % 2 ? 12 : 0)),
             len, 0.12, [len](double t, double f) {
                 return Envelope(t, len, 0.004, 0.2, 0.7, 0.02) * Tone(f * t, f, TriangleHarmonic);
             });
    }
}

// Arpeggio in sixteenths, plucked; `sixteenths` of them in the half bar.
void AddArpeggio(Stereo& mix, int half, const Chord& ch, int sixteenths) {
    for (int q = 0; q < sixteenths; ++q) {
        const int pitch = q % 4 == 3 ? ch.notes[0] + 12 : ch.notes[q % 4];
        const double len = kStepSeconds * 0.9;
        Play(mix, {0.12, 0.4, 0.8}, StepStart(half * 8 + q), NoteHz(pitch), len, 0.12,
             [len](double t, double f) {
                 const double env = Envelope(t, len, 0.002, 0.07, 0.0, 0.02);
                 return env * (Sine(kTwoPi * f * t) + 0.35 * Sine(kTwoPi * 2 * f * t) +
                               0.12 * Sine(kTwoPi * 3 * f * t));
             });
    }
}

void AddHarmony(Stereo& mix) {
    for (int half = 0; half < 16; ++half) {
        // The last half bar stops early: the tune takes a breath before it starts again, so
        // the repeat begins from quiet whichever way a player counts the final short block.
        const bool last = half == 15;
        AddBass(mix, half, kHarmony[half], last ? 3 : 4);
        AddArpeggio(mix, half, kHarmony[half], last ? 6 : 8);
    }
}

void AddKick(Stereo& mix, std::size_t s) {
    double phase = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.16 * kRate); ++i) {
        const double t = static_cast<double>(i) / kRate;
        mix.Add(s + i, 0.55 * Expo(-t / 0.07) * Sine(kTwoPi * phase), 0.7, 0.7);
        phase += (48 + 110 * Expo(-t / 0.025)) / kRate;
    }
}

void AddClap(Stereo& mix, std::size_t s, Noise& noise) {
    double lp = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.14 * kRate); ++i) {
        const double t = static_cast<double>(i) / kRate;
        lp += 0.45 * (noise.Bipolar() - lp);
        const double body = 0.4 * Expo(-t / 0.03) * Sine(kTwoPi * 190 * t);
        mix.Add(s + i, 0.20 * Expo(-t / 0.045) * lp + 0.15 * body, 0.6, 0.6);
    }
}

// Closed hat on every eighth, the off-beats softer.
void AddHats(Stereo& mix, Noise& noise) {
    for (int eighth = 0; eighth < 64; ++eighth) {
        const std::size_t s = StepStart(eighth * 2);
        double prev = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(0.06 * kRate); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double v = noise.Bipolar();
            const double hi = v - prev; // high frequencies only
            prev = v;
            mix.Add(s + i, (eighth % 2 ? 0.035 : 0.05) * Expo(-t / 0.012) * hi, 0.35, 0.5);
        }
    }
}

// Drums: kick on 1 and 3, a clap on 2 and 4, closed hat on every eighth.
void AddDrums(Stereo& mix) {
    Noise noise(2024);
    for (int beat = 0; beat < 32; ++beat) {
        if (beat % 2 == 0) {
            AddKick(mix, StepStart(beat * 4));
        } else {
            AddClap(mix, StepStart(beat * 4), noise);
        }
    }
    AddHats(mix, noise);
}

// Adds `seconds` of sample(t) into x from `at` seconds on; what falls past the end is cut off.
template <typename Sample>
void MixIn(std::vector<double>& x, double at, double seconds, Sample&& sample) {
    const auto start = static_cast<std::size_t>(at * kRate);
    for (std::size_t i = 0; i < static_cast<std::size_t>(seconds * kRate); ++i) {
        if (start + i < x.size()) {
            x[start + i] += sample(static_cast<double>(i) / kRate);
        }
    }
}

// Three crunchy chomps: a thump of the jaw and a crackle of bits.
void AddChomps(std::vector<double>& x, Noise& noise) {
    for (int c = 0; c < 3; ++c) {
        const double at = 0.02 + 0.13 * c;
        double lp = 0, lp2 = 0;
        MixIn(x, at, 0.11, [&](double t) {
            const double n = noise.Bipolar();
            // Sparse grains make it crackle rather than hiss.
            const double grain = (noise.Next() % 9 == 0) ? n * 2.2 : n * 0.35;
            lp += 0.5 * (grain - lp);
            lp2 += 0.5 * (lp - lp2);
            const double crackle = (lp - lp2) * 1.8 + lp2 * 0.6;
            const double thump = Sine(kTwoPi * (95 - 120 * t) * t) * Expo(-t / 0.035);
            return (0.75 * crackle * Expo(-t / 0.03) + 0.6 * thump) * (1 - 0.15 * c);
        });
    }
}

// The squeak: a falling whistle with a quick warble.
void AddSqueak(std::vector<double>& x) {
    double phase = 0;
    MixIn(x, 0.34, 0.36, [&](double t) {
        const double u = t / 0.36;
        const double hz = 1900 * Expo(-1.35 * u) * (1 + 0.05 * Sine(kTwoPi * 22 * t));
        phase += hz / kRate;
        const double env = std::min(1.0, t / 0.012) * std::min(1.0, (0.36 - t) / 0.05);
        return 0.5 * env * (Sine(kTwoPi * phase) + 0.18 * Sine(kTwoPi * 2 * phase));
    });
}

// A little gulp after it.
void AddGulp(std::vector<double>& x) {
    double phase = 0;
    MixIn(x, 0.78, 0.16, [&](double t) {
        const double hz = 320 - 800 * t;
        phase += hz / kRate;
        return 0.35 * Sine(kTwoPi * phase) * Sine(kPi * t / 0.16);
    });
}

void AddBrass(std::vector<double>& x, double at, int pitch, double length, double gain) {
    const double hz = NoteHz(pitch);
    MixIn(x, at, length + 0.5, [=](double t) {
        return gain * Envelope(t, length, 0.012, 0.15, 0.7, 0.12) *
               Tone(hz * t + Vibrato(t, hz, 0.2), hz, BrassHarmonic);
    });
}

// Sparkles over the chord.
void AddSparkles(std::vector<double>& x) {
    Noise noise(5);
    for (int s = 0; s < 16; ++s) {
        const double at = 0.95 + 0.09 * s + 0.03 * noise.Bipolar();
        const double hz = NoteHz(96 + static_cast<int>(noise.Next() % 12));
        MixIn(x, at, 0.25,
              [=](double t) { return 0.08 * Expo(-t / 0.05) * Sine(kTwoPi * hz * t); });
    }
}

} // namespace

std::vector<std::int16_t> Music() {
    Stereo mix(kMusicFrames);
    AddLead(mix);
    AddHarmony(mix);
    AddDrums(mix);
    std::vector<double> inter(2 * kMusicFrames);
    for (std::size_t i = 0; i < kMusicFrames; ++i) {
        inter[2 * i] = mix.l[i];
        inter[2 * i + 1] = mix.r[i];
    }
    return ToPcm(inter, 0.70);
}

std::vector<std::int16_t> EatSound() {
    std::vector<double> x(kEatSamples, 0.0);
    Noise noise(99);
    AddChomps(x, noise);
    AddSqueak(x);
    AddGulp(x);
    return ToPcm(x, 0.85);
}

std::vector<std::int16_t> AwardSound() {
    std::vector<double> x(kAwardSamples, 0.0);
    // A quick run up the C major chord...
    const int run[] = {60, 64, 67, 72, 76, 79};
    for (int i = 0; i < 6; ++i) {
        AddBrass(x, 0.075 * i, run[i], 0.09, 0.22);
    }
    // ...then ta-ta-taaa, the last chord held.
    AddBrass(x, 0.55, 79, 0.1, 0.3);
    AddBrass(x, 0.72, 79, 0.1, 0.3);
    for (int p : {72, 76, 79, 84}) {
        AddBrass(x, 0.90, p, 1.25, 0.2);
    }
    AddBrass(x, 0.90, 48, 1.25, 0.25);
    AddSparkles(x);
    return ToPcm(x, 0.85);
}

} // namespace art
