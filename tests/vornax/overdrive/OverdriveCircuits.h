#pragma once

#include <vector>

// The circuits the built-in overdrive models were trained on or built from, and the held-out
// phrase they are measured with, rebuilt from tools/overdrive-models (circuits.py, catalogue.py,
// signals.py) so that a test measures the shipped weights against the circuits themselves.
namespace overdrivecircuits
{
enum class Clip
{
    tanh,
    hard,
    cubic,
    diode,
    bias,
    atan,
    fold,
    rectify
};

struct Circuit
{
    double gainLow = 1.0, gainHigh = 1.0; // equal for a fixed gain; a range for a conditioned one
    bool conditioned = false;
    Clip clip = Clip::tanh;
    double hp = 40.0;
    double preLow = 0.0, preHigh = 0.0;
    double bias = 0.0;
    bool secondStage = false;
    Clip secondClip = Clip::tanh;
    double secondGain = 1.0, secondLowpass = 1.0;
    double midHz = 700.0, lows = 0.0, mids = 0.0, highs = 0.0;
    double lp = 9000.0, level = 0.5;
    double legHp = 0.0; // nonzero: a mid-hump stage clips a first-order high-passed copy and adds it back

    // In order; drive (0..1 per sample) is read by a conditioned circuit only.
    std::vector<double> process (const std::vector<double>& x, const std::vector<double>& drive) const;
};

// The 37 circuits in menu order.
const std::vector<Circuit>& catalogue();

struct Phrase
{
    std::vector<double> x, drive;
};

Phrase phrase (unsigned int seed, double seconds, bool conditioned);
Phrase heldOut (bool conditioned);
} // namespace overdrivecircuits
