/*
 * Simulates overdrive circuits in double precision and makes the test signals to play through
 * them. Circuit::process() sends a signal through input filters, one or two clippers, tone filters
 * and an output level, and the settings for each circuit come from catalogue(). phrase() builds a
 * repeatable signal from a seed together with a drive curve of the same length, which process()
 * reads sample by sample for circuits with a gain range. Filter states live only within a call, so
 * a result depends on the arguments and settings alone.
 */
#include "OverdriveCircuits.h"

#include <algorithm>
#include <cmath>

namespace overdrivecircuits
{
namespace
{
// Filter corners and note times are both converted with this rate, so the signals given to
// process() have to be at 44.1 kHz.
constexpr double fs = 44100.0;

struct Biquad
{
    // Already divided by a0, which is why there are five coefficients and not six.
    double b0, b1, b2, a1, a2;

    // RBJ cookbook, as circuits.py designs them.
    static Biquad design (const char kind, double f, double q, double gainDb = 0.0)
    {
        // The square root of the linear gain; the peak and shelf formulas reach A squared. For 6
        // dB, A is 1.413 and the full gain 1.995. The lowpass and highpass do not use it.
        const double A = std::pow (10.0, gainDb / 40.0);
        const double w0 = 2.0 * M_PI * f / fs, cw = std::cos (w0), sw = std::sin (w0);
        const double alpha = sw / (2.0 * q);
        double b[3], a[3];
        switch (kind)
        {
            case 'l': b[0] = (1 - cw) / 2; b[1] = 1 - cw; b[2] = (1 - cw) / 2; a[0] = 1 + alpha; a[1] = -2 * cw; a[2] = 1 - alpha; break;
            case 'h': b[0] = (1 + cw) / 2; b[1] = -(1 + cw); b[2] = (1 + cw) / 2; a[0] = 1 + alpha; a[1] = -2 * cw; a[2] = 1 - alpha; break;
            case 'p':
                b[0] = 1 + alpha * A; b[1] = -2 * cw; b[2] = 1 - alpha * A;
                a[0] = 1 + alpha / A; a[1] = -2 * cw; a[2] = 1 - alpha / A;
                break;
            // The gain is A squared at 0 Hz and falls to 1 at half the sample rate; the high shelf
            // below is the mirror image.
            case 'L':
            {
                const double sq = 2 * std::sqrt (A) * alpha;
                b[0] = A * ((A + 1) - (A - 1) * cw + sq);
                b[1] = 2 * A * ((A - 1) - (A + 1) * cw);
                b[2] = A * ((A + 1) - (A - 1) * cw - sq);
                a[0] = (A + 1) + (A - 1) * cw + sq;
                a[1] = -2 * ((A - 1) + (A + 1) * cw);
                a[2] = (A + 1) + (A - 1) * cw - sq;
                break;
            }
            default: // 'H', high shelf
            {
                const double sq = 2 * std::sqrt (A) * alpha;
                b[0] = A * ((A + 1) + (A - 1) * cw + sq);
                b[1] = -2 * A * ((A - 1) + (A + 1) * cw);
                b[2] = A * ((A + 1) + (A - 1) * cw - sq);
                a[0] = (A + 1) - (A - 1) * cw + sq;
                a[1] = 2 * ((A - 1) - (A + 1) * cw);
                a[2] = (A + 1) - (A - 1) * cw - sq;
                break;
            }
        }
        return { b[0] / a[0], b[1] / a[0], b[2] / a[0], a[1] / a[0], a[2] / a[0] };
    }

    // First order, bilinear with the corner prewarped (b2 = a2 = 0).
    static Biquad highpass1 (double f)
    {
        // The tangent puts the corner exactly at f in spite of the bilinear transform's frequency
        // warping. For 720 Hz, k is 0.0513, b0 is 0.951 and a1 is -0.902.
        const double k = std::tan (M_PI * f / fs);
        return { 1.0 / (1.0 + k), -1.0 / (1.0 + k), 0.0, (k - 1.0) / (k + 1.0), 0.0 };
    }

    // Filters in place from a zero state on each call, so one design can be run over several
    // signals.
    void run (std::vector<double>& x) const
    {
        double z1 = 0.0, z2 = 0.0;
        for (auto& v : x)
        {
            const double in = v, y = b0 * in + z1;
            // z1 needs the z2 of the previous sample, so it has to be updated before z2.
            z1 = b1 * in - a1 * y + z2;
            z2 = b2 * in - a2 * y;
            v = y;
        }
    }
};

// Maps one sample through the chosen curve. Only Clip::bias reads the bias argument.
double clip (Clip kind, double x, double bias)
{
    switch (kind)
    {
        case Clip::tanh: return std::tanh (x);
        case Clip::hard: return std::clamp (x, -1.0, 1.0);
        case Clip::cubic:
        {
            // The curve meets the clamp without a corner: at 1.5 the slope 1 - 3 * 2.25 / 6.75 is
            // 0 and the value 1.5 - 3.375 / 6.75 is 1.
            const double y = std::clamp (x, -1.5, 1.5);
            return y - y * y * y / 6.75;
        }
        // Dividing by 1.6 keeps the slope at zero equal on both sides, while the negative side
        // levels off at -0.625 and the positive side at 1.
        case Clip::diode: return x >= 0 ? std::tanh (x) : std::tanh (1.6 * x) / 1.6;
        // Subtracting tanh(bias) keeps silence at zero. With a bias of 0.3 the limits are about
        // 0.71 and -1.29, hence the uneven clipping.
        case Clip::bias: return std::tanh (x + bias) - std::tanh (bias);
        case Clip::atan: return std::atan (x) * (2.0 / M_PI) * 1.4;
        // The output peaks at about 0.94 for an input near 1.75 and then folds back, down to about
        // 0.73 where the clamp holds it at 2.5.
        case Clip::fold: return std::sin (std::clamp (x, -2.5, 2.5) * 0.9) / 0.9 * 0.85;
        case Clip::rectify:
        {
            const double y = std::tanh (x);
            // Limits are 1.15 on the positive side and -0.85 on the negative one, and an input of
            // zero gives -0.15.
            return y + 0.3 * (std::abs (y) - 0.5);
        }
    }
    return x;
}

// catalogue.py's keyword arguments, one setter each.
struct C : Circuit
{
    // One gain means a fixed circuit, two gains one that follows the drive curve. This type adds
    // no data of its own, so copying it into a vector of Circuit loses nothing.
    explicit C (double g) { gainLow = gainHigh = g; }
    C (double lo, double hi) { gainLow = lo; gainHigh = hi; conditioned = true; }
    C& k (Clip c) { clip = c; return *this; }
    C& withHp (double f) { hp = f; return *this; }
    C& pre (double low, double high) { preLow = low; preHigh = high; return *this; }
    C& withBias (double b) { bias = b; return *this; }
    // Also switches the second stage on; its gain and lowpass are not used otherwise.
    C& second (Clip c, double g, double f) { secondStage = true; secondClip = c; secondGain = g; secondLowpass = f; return *this; }
    C& mid (double db, double hz = 700.0) { mids = db; midHz = hz; return *this; }
    C& low (double db) { lows = db; return *this; }
    C& high (double db) { highs = db; return *this; }
    C& out (double lowpass, double lvl) { lp = lowpass; level = lvl; return *this; }
    C& leg (double hz) { legHp = hz; return *this; }
};
} // namespace

// Works on a copy of x. For a conditioned circuit drive needs at least as many values as x; for
// the others it is not read and may be empty.
std::vector<double> Circuit::process (const std::vector<double>& x, const std::vector<double>& drive) const
{
    auto y = x;
    Biquad::design ('h', hp, 0.7071).run (y);
    // A shelf of 0 dB would change nothing, so zero stands for no filter, here and in the tone
    // stages below.
    if (preLow != 0.0)
        Biquad::design ('L', 250.0, 0.7071, preLow).run (y);
    if (preHigh != 0.0)
        Biquad::design ('H', 1500.0, 0.7071, preHigh).run (y);
    std::vector<double> legIn;
    if (legHp > 0.0)
    {
        // With a leg, only this highpassed copy is driven into the clipper and the result is added
        // to the unclipped signal. The lows therefore pass mostly clean.
        legIn = y;
        Biquad::highpass1 (legHp).run (legIn);
    }
    for (size_t i = 0; i < y.size(); ++i)
    {
        // The gain moves in equal ratios, so gainLow must not be zero. For 2 to 60, a drive of 0
        // gives 2, 0.5 gives about 10.95 and 1 gives 60.
        const double g = conditioned ? gainLow * std::pow (gainHigh / gainLow, drive[i]) : gainLow;
        // The namespace is spelled out because the member named clip hides the function here.
        y[i] = legHp > 0.0 ? y[i] + overdrivecircuits::clip (clip, legIn[i] * g, bias)
                           : overdrivecircuits::clip (clip, y[i] * g, bias);
    }
    if (secondStage)
    {
        // Comes before the second clipper, so the harmonics of the first are softened before they
        // are distorted again.
        Biquad::design ('l', secondLowpass, 0.7071).run (y);
        // The halved bias matters only to a second stage of kind Clip::bias; the catalogue's
        // second stages are tanh and hard, which ignore it.
        for (auto& v : y)
            v = overdrivecircuits::clip (secondClip, v * secondGain, bias * 0.5);
    }
    if (lows != 0.0)
        Biquad::design ('L', 180.0, 0.7071, lows).run (y);
    if (mids != 0.0)
        Biquad::design ('p', midHz, 0.9, mids).run (y);
    if (highs != 0.0)
        Biquad::design ('H', 2500.0, 0.7071, highs).run (y);
    // Runs for each circuit, unlike the optional tone filters above, so lp needs a usable
    // frequency.
    Biquad::design ('l', lp, 0.7071).run (y);
    for (auto& v : y)
        v *= level;
    return y;
}

const std::vector<Circuit>& catalogue()
{
    using K = Clip;
    // Built on the first call and shared by later ones. The entries carry no name, so their
    // position is what tells them apart, and inserting one shifts the rest.
    static const std::vector<Circuit> circuits {
        C (2.0, 60.0).k (K::diode).pre (-3, 4).mid (3).out (7000, 0.45),
        C (8.0).k (K::tanh).pre (-4, 3).mid (4, 800).out (6500, 0.5),
        C (22.0).k (K::tanh).pre (-4, 3).mid (4, 800).out (6500, 0.45),
        C (30.0).k (K::hard).withHp (60).second (K::tanh, 2.0, 4000).high (-6).out (5000, 0.4),
        C (30.0).k (K::hard).withHp (60).second (K::tanh, 2.0, 4000).high (3).out (8000, 0.4),
        C (2.5).k (K::cubic).withHp (30).high (2).out (12000, 0.7),
        C (1.0, 8.0).k (K::cubic).withHp (30).pre (0, 3).high (2).out (10000, 0.6),
        C (12.0).k (K::bias).withBias (0.3).low (-4).mid (2).out (7500, 0.5),
        C (12.0).k (K::bias).withBias (0.3).low (5).mid (2).out (7500, 0.45),
        C (1.5, 40.0).k (K::bias).withBias (0.3).low (2).mid (2).out (7500, 0.45),
        C (5.0).k (K::bias).withBias (0.15).pre (0, 2).mid (-3, 500).out (9000, 0.6),
        C (16.0).k (K::bias).withBias (0.15).pre (0, 2).mid (-3, 500).out (8000, 0.5),
        C (1.5, 30.0).k (K::bias).withBias (0.15).pre (0, 2).mid (-3, 500).out (8500, 0.5),
        C (14.0).k (K::diode).withHp (50).out (6000, 0.55),
        C (2.0, 50.0).k (K::diode).withHp (50).out (6000, 0.5),
        C (10.0).k (K::rectify).withHp (35).mid (-4, 650).low (3).out (7000, 0.5),
        C (28.0).k (K::rectify).withHp (35).mid (-6, 650).low (3).out (6500, 0.45),
        C (3.0, 40.0).k (K::rectify).withHp (35).mid (-5, 650).low (3).out (6800, 0.45),
        C (2.0).k (K::fold).withHp (40).out (8000, 0.6),
        C (4.0).k (K::fold).withHp (40).out (7000, 0.55),
        C (1.0, 4.0).k (K::fold).withHp (40).out (7500, 0.55),
        C (45.0).k (K::hard).withHp (80).pre (-6, 6).second (K::hard, 3.0, 5000).mid (-8, 750).low (4).out (6000, 0.35),
        C (5.0, 60.0).k (K::hard).withHp (80).pre (-6, 6).second (K::hard, 3.0, 5000).mid (-8, 750).low (4).out (6000, 0.35),
        C (9.0).k (K::atan).pre (-2, 2).mid (5, 1000).out (7000, 0.5),
        C (20.0).k (K::atan).pre (-2, 2).mid (5, 1000).out (6500, 0.45),
        C (2.0, 35.0).k (K::atan).pre (-2, 2).mid (5, 1000).out (6800, 0.45),
        C (4.0).k (K::tanh).withHp (25).low (4).high (-3).out (5000, 0.6),
        C (12.0).k (K::tanh).withHp (25).low (4).high (-3).out (5000, 0.5),
        C (1.5, 25.0).k (K::tanh).withHp (25).low (4).high (-3).out (5000, 0.5),
        C (25.0).k (K::tanh).pre (-5, 5).second (K::tanh, 1.5, 6000).mid (3, 900).out (7000, 0.4),
        C (5.0, 60.0).k (K::tanh).pre (-5, 5).second (K::tanh, 1.5, 6000).mid (3, 900).out (6500, 0.4),
        C (15.0).k (K::tanh).leg (720).mid (6, 720).out (5500, 0.5),
        C (2.0, 40.0).k (K::tanh).leg (720).mid (6, 720).out (5500, 0.5),
        C (5.0).k (K::bias).withBias (0.4).high (-4).out (6000, 0.6),
        C (14.0).k (K::bias).withBias (0.4).high (-4).out (5500, 0.5),
        C (1.0, 6.0).k (K::atan).withHp (30).low (2).high (-2).out (9000, 0.65),
        C (3.0).k (K::atan).withHp (30).pre (0, 4).high (3).out (12000, 0.6),
    };
    return circuits;
}

namespace
{
// signals.py's generator: the classic 15-bit step, two draws per uniform value.
struct Lcg
{
    unsigned int state;
    // Unsigned arithmetic wraps at 32 bits, which the sequence relies on. The result is bits 16 to
    // 30 of the state.
    unsigned int next15() { state = state * 214013u + 2531011u; return (state >> 16) & 0x7FFFu; }
    double uniform()
    {
        // Drawn in a statement of its own, since C++ does not fix which of two calls in one
        // expression runs first. The divisor is 2^30, so the result reaches 0 but stays below 1.
        const double hi = next15();
        return (hi * 32768.0 + next15()) / 1073741824.0;
    }
};
} // namespace

// Strings notes of random pitch, waveform, filter sweep and level together until the time is
// filled. The order of the draws is part of the result: adding, removing or moving one changes
// everything that follows for the same seed.
Phrase phrase (unsigned int seed, double seconds, bool conditioned)
{
    Lcg rng { seed };
    auto u = [&rng] { return rng.uniform(); };
    const int n = (int) (seconds * fs);
    Phrase p;
    p.x.assign ((size_t) n, 0.0);
    std::vector<double> target ((size_t) n, 0.0);
    const double lo = conditioned ? 0.05 : 0.01, hi = 1.0;
    int pos = 0;
    while (pos < n)
    {
        // Notes last from 0.08 to 0.5 s; the last one is cut off at the end of the phrase.
        const int length = (int) ((0.08 + 0.42 * u()) * fs);
        const int end = std::min (n, pos + length);
        // Covers 4.2 octaves, from 27.5 Hz to about 505 Hz.
        const double f0 = 27.5 * std::pow (2.0, 4.2 * u());
        const double phase0 = u();
        const int kind = std::min (4, (int) (u() * 5));
        // Drawn for all waveforms though only the pulse uses it, so the draws up to the gap are
        // the same in number for each note.
        const double width = 0.1 + 0.3 * u();
        const double fc0 = 200.0 + 5800.0 * u(), fcDecay = 1.0 + 19.0 * u(), fcBase = 80.0 + 320.0 * u();
        const double ampDecay = 0.5 + 11.5 * u();
        // Spread evenly in decibels, not in amplitude: with a floor of 0.01 a draw of 0.5 gives
        // 0.1, with a floor of 0.05 about 0.22.
        const double level = std::exp (std::log (lo) + (std::log (hi) - std::log (lo)) * u());
        const double drive = u();
        const int gap = (int) (0.05 * u() * fs);

        double s = 0.0;
        for (int i = 0; i < end - pos; ++i)
        {
            const double t = i / fs;
            const double ph = std::fmod (f0 * t + phase0, 1.0);
            double w;
            switch (kind)
            {
                case 0: w = 2.0 * ph - 1.0; break;
                case 1: w = ph < 0.5 ? 1.0 : -1.0; break;
                case 2: w = ph < width ? 1.0 : -1.0; break;
                case 3: w = std::sin (2.0 * M_PI * ph); break;
                // Noise takes a draw for each sample, so the length of such a note affects the
                // notes after it.
                default: w = (2.0 * u() - 1.0) * 0.866; break;
            }
            const double fc = fc0 * std::exp (-t * fcDecay) + fcBase;
            const double alpha = 1.0 - std::exp (-2.0 * M_PI * fc / fs);
            // The 2 ms rise starts each note at zero and so avoids a click at its first sample.
            const double env = std::exp (-t * ampDecay) * std::min (1.0, t / 0.002);
            s += alpha * (w - s);
            p.x[(size_t) (pos + i)] = s * env * level;
        }
        // The drive is held through the gap as well, so it only starts moving to its next value
        // when the next note begins.
        for (int i = pos; i < std::min (n, end + gap); ++i)
            target[(size_t) i] = drive;
        pos = end + gap;
    }

    // One-pole smoothing with a time constant of 10 ms or 441 samples: after that time a step in
    // the drive has covered about 63 % of its way.
    const double k = 1.0 - std::exp (-1.0 / (0.01 * fs));
    p.drive.resize ((size_t) n);
    // Starting at the first target avoids a ramp up from zero. The phrase must hold at least one
    // sample for this read.
    double s = target[0];
    for (size_t i = 0; i < (size_t) n; ++i)
    {
        s += k * (target[i] - s);
        p.drive[i] = s;
    }
    return p;
}

Phrase heldOut (bool conditioned)
{
    // The two variants use different seeds, so they differ in their notes and not just in their
    // level range. The drive curve is filled in for both.
    return phrase (20261226u + (conditioned ? 1u : 0u), 3.0, conditioned);
}
} // namespace overdrivecircuits
