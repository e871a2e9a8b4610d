#include "app/window/drive_synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rl::app {
namespace {

constexpr double kTwoPi = 6.283185307179586;

constexpr std::array<EngineCharacter, 5> kCharacters{{
    {4, 0.55f, 0.35f},  // the old open jeep: a lumpy four
    {6, 0.25f, 0.45f},  // the pickup: a smooth six
    {4, 0.2f, 0.75f},   // the rally car: a buzzy turbo four
    {8, 0.45f, 0.5f},   // the expedition truck: a deep eight
    {4, 0.3f, 0.9f},    // the buggy: a high-revving four
}};

}  // namespace

EngineCharacter engineCharacter(int vehicleIndex) {
    if (vehicleIndex < 0 || vehicleIndex >= static_cast<int>(kCharacters.size())) return kCharacters[0];
    return kCharacters[static_cast<std::size_t>(vehicleIndex)];
}

DriveSynth::DriveSynth(int sampleRate) : m_sampleRate(std::max(sampleRate, 1)) {}

float DriveSynth::noise() {
    // xorshift32: white noise in -1..1
    m_noise ^= m_noise << 13;
    m_noise ^= m_noise >> 17;
    m_noise ^= m_noise << 5;
    return static_cast<float>(m_noise) / 2147483648.0f - 1.0f;
}

float DriveSynth::next() {
    const double sr = m_sampleRate;
    // Glides: about 40 ms for the revs and the load, 80 ms for the rest.
    const double fast = 1.0 - std::exp(-1.0 / (0.04 * sr));
    const double slow = 1.0 - std::exp(-1.0 / (0.08 * sr));
    m_rpm += (m_target.engineRpm - m_rpm) * fast;
    m_load += (m_target.engineLoad - m_load) * fast;
    m_engineGain += (m_target.engineGain - m_engineGain) * slow;
    m_squeal += (m_target.squealGain - m_squeal) * slow;
    m_wind += (m_target.windGain - m_wind) * slow;
    m_gravel += (m_target.gravelGain - m_gravel) * slow;
    m_speed += (m_target.speed - m_speed) * slow;

    double out = 0.0;
    if (m_engineGain > 1e-4 && m_rpm > 1.0) {
        // The crank turns at rpm / 60; the cylinders fire cylinders / 2 times a turn.
        const EngineCharacter& c = m_target.character;
        const double crank = m_rpm / 60.0;
        const double fire = crank * std::max(c.cylinders, 1) * 0.5;
        m_crankPhase = std::fmod(m_crankPhase + crank / sr, 1.0);
        m_firePhase = std::fmod(m_firePhase + fire / sr, 1.0);
        // Each firing a decaying pulse; a sharper pulse under load is a brighter, harder note.
        const double sharpness = 3.0 + 9.0 * (0.3 + 0.7 * m_load) * (0.4 + c.brightness);
        const double pulse = std::exp(-sharpness * m_firePhase) * std::sin(kTwoPi * m_firePhase * 1.5);
        // Uneven firing: the pulses swell and fade once a turn.
        const double lumps = 1.0 + c.roughness * std::sin(kTwoPi * m_crankPhase);
        const double intake = noise() * (0.05 + 0.25 * m_load) * std::exp(-4.0 * m_firePhase);
        // A sharper pulse carries less energy: made up so that load sounds louder, never thinner.
        double engine = pulse * lumps * std::sqrt(sharpness / 4.0) + intake;
        // A gentle low-pass keeps it from sounding like a buzzer at high revs.
        const double cutoff = 900.0 + 2600.0 * m_load * c.brightness + 0.25 * fire;
        const double a = 1.0 - std::exp(-kTwoPi * cutoff / sr);
        m_engineLow += (engine - m_engineLow) * a;
        out += m_engineLow * m_engineGain * (0.55 + 0.45 * m_load) * 1.3;
    }
    if (m_squeal > 1e-4) {
        // A rubbery screech: a resonant band of noise with a wavering tone inside it.
        m_vibratoPhase = std::fmod(m_vibratoPhase + 7.0 / sr, 1.0);
        const double tone = 1150.0 + 60.0 * std::sin(kTwoPi * m_vibratoPhase);
        m_squealPhase = std::fmod(m_squealPhase + tone / sr, 1.0);
        const double f = 2.0 * std::sin(3.141592653589793 * 1250.0 / sr);
        const double q = 0.08;
        m_bandLow += f * m_bandBand;
        const double high = noise() - m_bandLow - q * m_bandBand;
        m_bandBand += f * high;
        out += (0.5 * std::sin(kTwoPi * m_squealPhase) + 0.15 * m_bandBand) * m_squeal * 0.5;
    }
    if (m_wind > 1e-4 || m_gravel > 1e-4) {
        // Wind: noise through two low-passes whose corner rises with speed.
        const double cutoff = 250.0 + 40.0 * m_speed;
        const double a = 1.0 - std::exp(-kTwoPi * cutoff / sr);
        m_windLow += (noise() - m_windLow) * a;
        m_windLow2 += (m_windLow - m_windLow2) * a;
        out += m_windLow2 * m_wind * 1.2;
        // Gravel: short random crackles, more of them the faster the wheels turn.
        const double rate = 40.0 + 12.0 * m_speed;  // crackles a second
        if ((noise() * 0.5f + 0.5f) < rate / sr) m_gravelEnvelope = 1.0;
        m_gravelEnvelope *= 0.995;
        out += noise() * m_gravelEnvelope * m_gravel * 0.35;
    }
    return static_cast<float>(out);
}

void DriveSynth::render(float* out, std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i) {
        const float x = next();
        out[2 * i] += x;
        out[2 * i + 1] += x;
    }
}

std::vector<float> DriveSynth::renderMono(std::size_t frames) {
    std::vector<float> out(frames);
    for (float& x : out) x = next();
    return out;
}

}  // namespace rl::app
