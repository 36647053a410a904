// SPDX-License-Identifier: MIT
// Elementary functions built from + - * / only, so that the stored files come out the same bit
// for bit whatever libm the build machine has. Accurate to about 1e-12, far below 16-bit audio.
#pragma once

#include <cmath>
#include <cstdint>

namespace art {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// Sine of x radians.
inline double Sine(double x) {
    x -= kTwoPi * std::floor(x / kTwoPi + 0.5); // now in [-pi, pi]
    if (x > kPi / 2) {
        x = kPi - x;
    } else if (x < -kPi / 2) {
        x = -kPi - x;
    }
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 10; ++n) {
        term *= -x2 / ((2.0 * n) * (2.0 * n + 1.0));
        sum += term;
    }
    return sum;
}

inline double Cosine(double x) {
    return Sine(x + kPi / 2);
}

// e to the power x.
inline double Expo(double x) {
    constexpr double kLn2 = 0.69314718055994530942;
    const double k = std::floor(x / kLn2 + 0.5);
    const double r = x - k * kLn2; // |r| <= ln2 / 2
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 16; ++n) {
        term *= r / n;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

// Frequency of a MIDI note number (69 = A 440 Hz).
inline double NoteHz(double note) {
    return 440.0 * Expo((note - 69.0) / 12.0 * 0.69314718055994530942);
}

// Small deterministic noise source (xorshift), the same sequence on every machine.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [-1, 1).
    double Bipolar() { return static_cast<double>(Next()) / 2147483648.0 - 1.0; }

  private:
    std::uint32_t state_;
};

} // namespace art
