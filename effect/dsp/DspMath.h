#pragma once

// Numbers and conversions shared by every part of the echo.

#include <cmath>
#include <complex>

namespace dsp
{
constexpr double pi = 3.141592653589793;
constexpr double twoPi = 6.283185307179586;

// Decibels to gain as e^(dB * decibelToNeper), that is 10^(dB / 20).
constexpr double decibelToNeper = 0.1151292546497;

// Coefficient k of a one-pole smoother s += (target - s) * k at a cut-off frequency.
inline double smoothingCoefficient (double cutoffHz, double sampleRate)
{
    return 1.0 - std::exp (-twoPi * cutoffHz / sampleRate);
}

// |b0 + b1 z + b2 z²| / |1 + a1 z + a2 z²| at z = e^(-jw): a filter's magnitude at a
// frequency.
inline double magnitude (double frequency, double sampleRate, double b0, double b1, double b2, double a1, double a2)
{
    const auto z1 = std::polar (1.0, -twoPi * frequency / sampleRate);
    const auto z2 = z1 * z1;
    return std::abs ((b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2));
}
} // namespace dsp
