// Synthesises the game's sounds as 16-bit mono WAV files into the folder given as the only argument:
// click, pop, thud, win, fail, flipper, hit, bounce, knock and a short looping tune (music). Deterministic:
// the same build always writes the same bytes, so no audio binaries live in the repository.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

// A small deterministic noise source (xorshift), local to each sound.
struct Noise {
    uint32_t state = 0x9E3779B9u;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A soft, slightly hollow tone: sine plus a little third harmonic.
double Tone(double phase) {
    return std::sin(phase) + 0.2 * std::sin(3 * phase);
}

std::vector<double> Render(double seconds, const std::function<double(double)>& f) {
    std::vector<double> out(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = f(static_cast<double>(i) / kRate);
    }
    return out;
}

// Adds a note with a short attack and an exponential release that ends by `length`.
void AddNote(std::vector<double>& out, double start, double length, double freq, double gain, double decay) {
    const size_t begin = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    for (size_t i = 0; i < count && begin + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = std::min(1.0, t / 0.005);
        const double tail = std::min(1.0, (length - t) / 0.02);  // fade to zero before the end: no clicks
        out[begin + i] += gain * attack * tail * std::exp(-t * decay) * Tone(kTau * freq * t);
    }
}

void Write(const std::filesystem::path& folder, const char* name, const std::vector<double>& signal) {
    engine::audio::AudioClip clip;
    clip.name = name;
    clip.sampleRate = kRate;
    clip.channels = 1;
    double peak = 1e-9;
    for (double s : signal) {
        peak = std::max(peak, std::abs(s));
    }
    const double gain = 0.85 / peak;  // every sound normalised to the same headroom
    clip.samples.reserve(signal.size());
    for (double s : signal) {
        clip.samples.push_back(static_cast<int16_t>(std::lround(std::clamp(s * gain, -1.0, 1.0) * 32767)));
    }
    engine::audio::SaveWav((folder / (std::string(name) + ".wav")).string(), clip);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    try {
        std::filesystem::create_directories(folder);
        Noise noise;
        Write(folder, "click", Render(0.04, [&](double t) {
                  return std::exp(-t * 180) * (0.6 * std::sin(kTau * 2200 * t) + 0.4 * noise.Next());
              }));
        Write(folder, "pop", Render(0.12, [&](double t) {
                  const double f = 300 + 700 * std::exp(-t * 40);  // a falling blip
                  return std::exp(-t * 35) * std::sin(kTau * f * t);
              }));
        double thudPhase = 0;
        Write(folder, "thud", Render(0.45, [&](double t) {
                  thudPhase += kTau * (45 + 70 * std::exp(-t * 12)) / kRate;
                  return std::exp(-t * 9) * (std::sin(thudPhase) + 0.25 * noise.Next() * std::exp(-t * 40));
              }));
        double hitPhase = 0;
        Write(folder, "hit", Render(0.09, [&](double t) {
                  hitPhase += kTau * (220 - 600 * t) / kRate;
                  return std::exp(-t * 50) * (0.7 * std::sin(hitPhase) + 0.5 * noise.Next());
              }));
        Write(folder, "flipper", Render(0.06, [&](double t) {
                  return std::exp(-t * 120) * (0.5 * std::sin(kTau * 1250 * t) +
                                               0.3 * std::sin(kTau * 2630 * t) + 0.3 * noise.Next());
              }));

        std::vector<double> win(static_cast<size_t>(1.0 * kRate));
        const int winNotes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
        for (int i = 0; i < 4; ++i) {
            AddNote(win, 0.11 * i, i == 3 ? 0.85 : 0.3, Note(winNotes[i]), 1.0, i == 3 ? 3.5 : 8);
        }
        Write(folder, "win", win);

        std::vector<double> fail(static_cast<size_t>(1.1 * kRate));
        const int failNotes[] = {-2, -5, -9, -14};  // G4 E4 C4 G3, falling
        for (int i = 0; i < 4; ++i) {
            AddNote(fail, 0.18 * i, i == 3 ? 0.55 : 0.25, Note(failNotes[i]) * 0.995, 1.0, 5);
        }
        Write(folder, "fail", fail);

        // Four bars at 120 bpm (8 s): C G Am F, bass on every beat, a bouncy melody on eighths. Every note
        // ends inside the loop, so the loop point is seamless.
        constexpr double kBeat = 0.5;
        std::vector<double> music(static_cast<size_t>(16 * kBeat * kRate));
        const int roots[] = {-21, -26, -24, -28};  // C3 G2 A2 F2
        const int chordTones[4][3] = {{3, 7, 10}, {-2, 2, 5}, {0, 3, 7}, {-4, 0, 3}};
        const int pattern[] = {0, 1, 2, 1, 2, 1, 0, 2};
        for (int bar = 0; bar < 4; ++bar) {
            for (int beat = 0; beat < 4; ++beat) {
                AddNote(music, (bar * 4 + beat) * kBeat, kBeat * 0.9, Note(roots[bar]), 0.5, 4);
            }
            for (int e = 0; e < 8; ++e) {
                const int tone = chordTones[bar][pattern[e]] + (e == 7 ? 12 : 0);
                AddNote(music, (bar * 4) * kBeat + e * kBeat / 2, kBeat * 0.45, Note(tone), 0.3, 6);
            }
        }
        Write(folder, "music", music);

        // Drawn last, so the clips above keep their bytes.
        // A ball off the platform: a short rising "boing" (distinct from the figure's falling pop).
        double bouncePhase = 0;
        Write(folder, "bounce", Render(0.14, [&](double t) {
                  bouncePhase += kTau * (260 + 900 * (1 - std::exp(-t * 30))) / kRate;
                  return std::exp(-t * 28) * std::sin(bouncePhase);
              }));
        // A ball off a wall or ledge: a dry wooden knock, quiet and short (it happens often).
        Write(folder, "knock", Render(0.05, [&](double t) {
                  return std::exp(-t * 140) * (0.6 * std::sin(kTau * 520 * t) +
                                               0.35 * std::sin(kTau * 1370 * t) + 0.25 * noise.Next());
              }));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
