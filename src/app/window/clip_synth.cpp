/*
 * Builds sound clips from formulas instead of recordings. recipes() pairs each name with a
 * function of time and clip length, put together from the oscillators, envelopes and noise defined
 * before it. synthesizeClip finds the recipe, evaluates it once per sample and fades both ends.
 * Recipes keep no state between samples, so equal arguments give an equal clip.
 */
#include "app/window/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace rl::app {
namespace {

constexpr double kTau = 6.283185307179586;

// A sound as a function of time (seconds) and its length.
using Recipe = std::function<double(double t, double length)>;

double sine(double f, double t) { return std::sin(kTau * f * t); }
// `f * t` counts cycles and its fraction picks the half. Time must not be negative, as fmod keeps
// the sign.
double square(double f, double t) { return std::fmod(f * t, 1.0) < 0.5 ? 1.0 : -1.0; }
// Fades in over `attack` seconds and decays with time constant `decay`.
double envelope(double t, double attack, double decay) {
    // An attack of 0 starts at full level and avoids dividing by zero. With attack 0.01 and decay
    // 0.3, the level at 0.3 s is about 0.37.
    const double a = attack > 0.0 ? std::min(t / attack, 1.0) : 1.0;
    return a * std::exp(-t / decay);
}
// Zero at both ends, so a clip never clicks when it starts or stops.
double edges(double t, double length) {
    // 4 ms, or half of anything shorter than 8 ms, so the two ramps never overlap.
    const double fade = std::min(0.004, length * 0.5);
    return std::min({1.0, t / fade, std::max(0.0, length - t) / fade});
}

// White noise that repeats exactly for the same sample index.
double noise(std::uint32_t i) {
    // A hash of the index rather than a running generator, so samples can be computed in any
    // order. Unsigned overflow wraps and is intended.
    std::uint32_t x = i * 747796405u + 2891336453u;
    x = ((x >> ((x >> 28u) + 4u)) ^ x) * 277803737u;
    x = (x >> 22u) ^ x;
    // The divisor is half the largest 32-bit value, which maps the result onto -1 to 1.
    return static_cast<double>(x) / 2147483647.5 - 1.0;
}

// Notes one after another, each `step` seconds, ringing on.
double arpeggio(std::initializer_list<double> notes, double step, double t, double decay) {
    double out = 0.0;
    int k = 0;
    for (double f : notes) {
        const double start = step * k++;
        // Earlier notes keep sounding under later ones: with a step of 0.07, two are heard at 0.1
        // s. Each counts time from its own start, so it begins at phase zero.
        if (t >= start) out += sine(f, t - start) * envelope(t - start, 0.003, decay) * 0.6;
    }
    return out;
}

struct Named {
    std::string_view name;
    Recipe recipe;
};

const std::vector<Named>& recipes() {
    // Built on the first call and shared by later ones.
    static const std::vector<Named> list = {
        {"coin",
         [](double t, double) {
             // The pitch jumps at 70 ms while the envelope runs on from 0, so the second note is
             // not struck anew.
             return (t < 0.07 ? square(988.0, t) : square(1319.0, t)) * 0.35 * envelope(t, 0.002, 0.12);
         }},
        {"star",
         [](double t, double) {
             return arpeggio({523.3, 659.3, 784.0, 1046.5}, 0.07, t, 0.25);
         }},
        {"checkpoint",
         [](double t, double) {
             return arpeggio({659.3, 880.0}, 0.12, t, 0.2);
         }},
        {"magnet",
         [](double t, double length) {
             const double f = 300.0 + 500.0 * t / length + 40.0 * sine(18.0, t);
             return sine(f, t) * 0.5 * envelope(t, 0.01, length * 0.6);
         }},
        {"fuelcan",
         [](double t, double) {
             const double glug = 0.5 + 0.5 * sine(9.0, t);
             // The phase is frequency times t, so the pitch heard is its slope: 150t - 60t² falls
             // as 150 - 120t, twice as fast as the argument suggests.
             return sine(150.0 - 60.0 * t, t) * glug * 0.7 * envelope(t, 0.01, 0.3);
         }},
        {"explosion",
         [](double t, double length) {
             const auto i = static_cast<std::uint32_t>(t * 22050.0);  // coarse noise: a low rumble
             return (noise(i) * 0.8 + sine(45.0, t) * 0.4) * envelope(t, 0.005, length * 0.3);
         }},
        {"finish",
         [](double t, double length) {
             double fanfare = arpeggio({392.0, 523.3, 659.3, 784.0}, 0.15, t, length * 0.5);
             // The chord enters after four steps of 0.15 s; a clip of 0.6 s or less ends without
             // it.
             if (t > 0.6)
                 fanfare += (sine(523.3, t) + sine(659.3, t) + sine(784.0, t)) * 0.2 *
                            envelope(t - 0.6, 0.02, length * 0.4);
             return fanfare * 0.6;
         }},
        {"starreveal",
         [](double t, double) {
             return (sine(1568.0, t) + 0.4 * sine(2349.3, t)) * 0.45 * envelope(t, 0.002, 0.12);
         }},
        {"click",
         [](double t, double) {
             // Indexed by time at a fixed 48000 a second, because a recipe is not told the sample
             // rate.
             const auto i = static_cast<std::uint32_t>(t * 48000.0);
             return (noise(i) * 0.3 + sine(2000.0, t) * 0.4) * envelope(t, 0.0005, 0.012);
         }},
        {"lowfuel",
         [](double t, double length) {
             // Two beeps per play; the clip loops while the tank is low.
             const double phase = std::fmod(t, length * 0.5);
             // For a 1 s clip the beeps run from 0 to 0.25 and from 0.5 to 0.75; edges() fades
             // each one separately.
             return phase < length * 0.25 ? square(880.0, t) * 0.25 * edges(phase, length * 0.25) : 0.0;
         }},
        {"counting",
         [](double t, double) {
             const double phase = std::fmod(t, 0.05);  // twenty ticks a second
             return sine(1760.0, phase) * 0.35 * envelope(phase, 0.0005, 0.01);
         }},
        {"music",
         [](double t, double length) {
             // A calm loop: four chords of two seconds, a soft pad under a slow arpeggio.
             static const double chords[4][3] = {
                 {220.0, 277.2, 329.6}, {196.0, 246.9, 293.7}, {174.6, 220.0, 261.6}, {196.0, 246.9, 329.6}};
             const double bar = length / 4.0;
             // The cap keeps rounding near the clip's end from reading past the fourth chord.
             const int k = std::min(3, static_cast<int>(t / bar));
             const double in = t - bar * k;
             const double* c = chords[k];
             double pad = 0.0;
             for (int n = 0; n < 3; ++n) pad += sine(c[n], t) * 0.12;
             // The pad falls to zero at each bar's ends, which hides the jump in its frequencies
             // as the chord changes.
             pad *= std::min({1.0, in / 0.3, (bar - in) / 0.3});
             const double step = bar / 4.0;
             const int note = static_cast<int>(in / step);
             // In an 8 s clip a step is 0.5 s. The fourth note returns to the chord's first tone
             // an octave up: over 220 Hz the plucks start at 440 and end at 880, counting the
             // doubling below.
             const double f = c[note % 3] * (note == 3 ? 2.0 : 1.0);
             const double since = in - step * note;
             const double pluck = sine(f * 2.0, since) * 0.18 * envelope(since, 0.005, 0.25);
             return pad + pluck;
         }},
        {"claim",
         [](double t, double) {
             const double bell = arpeggio({1046.5, 1318.5, 1568.0, 2093.0}, 0.06, t, 0.3);
             const auto i = static_cast<std::uint32_t>(t * 48000.0);
             return bell + noise(i) * 0.1 * envelope(t, 0.001, 0.05);
         }},
        {"thump",
         [](double t, double) {
             // A landing: a low body blow that drops in pitch, with a short crunch of the springs.
             const double body = std::sin(kTau * (70.0 * t - 40.0 * t * t)) * envelope(t, 0.002, 0.09);
             const auto i = static_cast<std::uint32_t>(t * 48000.0);
             return 0.8 * body + noise(i) * 0.25 * envelope(t, 0.0005, 0.02);
         }},
    };
    return list;
}

}  // namespace

bool knownClip(std::string_view name) {
    const auto& list = recipes();
    return std::any_of(list.begin(), list.end(), [&](const Named& n) { return n.name == name; });
}

std::vector<float> synthesizeClip(std::string_view name, double seconds, int sampleRate) {
    // The lower bound keeps recipes that divide by the length from meeting zero; the upper one
    // caps the buffer, at 1.44 million samples for 48000 Hz.
    const double length = std::clamp(seconds, 0.01, 30.0);
    // An unknown name yields a plain 440 Hz tone, not an error; knownClip tells the two apart.
    Recipe recipe = [](double t, double) { return sine(440.0, t) * 0.3; };
    for (const Named& n : recipes())
        if (n.name == name) recipe = n.recipe;
    const auto count = static_cast<std::size_t>(length * sampleRate);
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // Overlapping notes can sum past 1, hence the clamp. The first sample is exactly 0, as
        // edges() is 0 at t = 0.
        samples[i] = static_cast<float>(std::clamp(recipe(t, length) * edges(t, length), -1.0, 1.0));
    }
    return samples;
}

}  // namespace rl::app
