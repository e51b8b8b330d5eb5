/*
 * Computes the factory wavetables and noise samples from formulas and writes them to WAV files. A
 * table recipe is evaluated at evenly spaced positions from 0 to 1; each position gives one cycle,
 * by summing harmonics or by sampling a shape, which is freed of DC, scaled and appended to the
 * table. A noise recipe is instead called once per sample in time order, so it can carry filter
 * state from one call to the next. Random seeds are fixed numbers or come from the name, so a
 * rerun gives the same samples. The two writers take the finished designs and do not alter them.
 */
#include "FactoryWaves.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <functional>

namespace factory
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
// With 8 positions the recipe sees 0, 1/7, 2/7 and so on up to 1, and a table holds 8 * 2048 =
// 16384 samples.
constexpr int positionsPerTable = 8;

// One cycle from harmonic amplitudes (sine phase), up to the partial count given.
std::vector<float> additive (const std::function<double (int harmonic)>& amplitude, int partials,
                             const std::function<double (int harmonic)>& phase = {})
{
    // Partials are summed in double and narrowed to float only when the finished cycle is copied
    // out.
    std::vector<double> cycle ((size_t) cycleLength, 0.0);
    for (int k = 1; k <= partials; ++k)
    {
        // A silent harmonic skips 2048 sine calls. The test uses the absolute value because
        // recipes such as the pulse return negative amplitudes, which flip the partial and must be
        // kept.
        const double a = amplitude (k);
        if (std::abs (a) < 1.0e-6)
            continue;
        // An empty function tests false, so a recipe without a phase argument gets plain sines
        // that start at zero.
        const double ph = phase ? phase (k) : 0.0;
        // k is whole, so each partial completes k full periods within the cycle and the end joins
        // the start without a step.
        for (int i = 0; i < cycleLength; ++i)
            cycle[(size_t) i] += a * std::sin (twoPi * k * i / cycleLength + ph);
    }
    return { cycle.begin(), cycle.end() };
}

// Samples the shape at x = i / 2048, so x starts at 0 and stops just short of 1, the point where
// the next repeat begins.
std::vector<float> timeDomain (const std::function<double (double x)>& shape)
{
    std::vector<float> cycle ((size_t) cycleLength);
    for (int i = 0; i < cycleLength; ++i)
        cycle[(size_t) i] = (float) shape ((double) i / cycleLength);
    return cycle;
}

// DC removed and peak at 0.9, so all positions play at a like level.
void normalise (std::vector<float>& cycle)
{
    // The peak is measured after the mean is taken off, because that changes the largest
    // excursion: a cycle running from 0 to 1 with mean 0.5 peaks at 0.5 afterwards and is scaled
    // by 1.8.
    double mean = 0.0;
    for (auto s : cycle)
        mean += s;
    mean /= (double) cycle.size();
    float peak = 0.0f;
    for (auto& s : cycle)
    {
        s = (float) (s - mean);
        peak = std::max (peak, std::abs (s));
    }
    // A silent cycle stays silent instead of being divided by a peak of zero.
    if (peak > 1.0e-6f)
        for (auto& s : cycle)
            s *= 0.9f / peak;
}

// Calls the recipe with both end points included and scales each cycle by itself, so level
// differences between positions that a recipe produces do not survive. A count of 1 passes 0 and
// avoids dividing by zero.
TableDesign makeTable (const juce::String& name, const std::function<std::vector<float> (double t)>& position,
                       int count = positionsPerTable)
{
    TableDesign table { name + ".wav", {} };
    for (int p = 0; p < count; ++p)
    {
        auto cycle = position (count > 1 ? (double) p / (count - 1) : 0.0);
        normalise (cycle);
        table.samples.insert (table.samples.end(), cycle.begin(), cycle.end());
    }
    return table;
}

// Falls from 1 to -1 over each unit of x. The floor wraps larger arguments, so saw (2.25) equals
// saw (0.25) = 0.5; the sync tables depend on this.
double saw (double x) { return 1.0 - 2.0 * (x - std::floor (x)); }
double lerp (double a, double b, double t) { return a + (b - a) * t; }

// Resonant two-pole low-pass magnitude at harmonic k for a cutoff in harmonics.
double resonantLowpass (double k, double cutoff, double q)
{
    // At the cutoff r is 1, the first term vanishes and the result is q itself, so q = 5 lifts
    // that harmonic five times. Far below the cutoff the result approaches 1.
    const double r = k / cutoff;
    return 1.0 / std::sqrt ((1.0 - r * r) * (1.0 - r * r) + (r / q) * (r / q));
}

// Formant envelope: three resonances at harmonic positions for a fundamental of about 110 Hz.
double vowel (double k, double t, int base)
{
    // Each row holds three resonance centres in Hz; t walks through the five rows and blends
    // neighbouring ones.
    static const double f[5][3] = { { 800, 1150, 2900 }, { 400, 1600, 2700 }, { 270, 2300, 3000 },
                                    { 450, 800, 2830 }, { 325, 700, 2530 } };
    // For t = 0.6, pos is 2.4, so rows 2 and 3 are mixed with frac 0.4. At t = 1 both indices are
    // 4 and frac is 0, which keeps the read inside the array.
    const double pos = t * 4.0;
    const int a = juce::jlimit (0, 4, (int) pos);
    const int b = juce::jmin (4, a + 1);
    const double frac = pos - a;
    // base 0, 1 and 2 give 55, 110 and 220 Hz. Dividing by f0 turns Hz into harmonic numbers, so
    // 800 Hz lies near harmonic 14.5 for base 0 and near 3.6 for base 2.
    const double f0 = 55.0 * (1 << base);
    double sum = 0.0;
    for (int i = 0; i < 3; ++i)
    {
        const double fc = lerp (f[a][i], f[b][i], frac) / f0;
        const double bw = (60.0 + 40.0 * i) / f0;
        // The three resonances weigh 1, 0.6 and 0.3. Each gives its full weight at fc and half of
        // it at a distance of bw.
        sum += (i == 0 ? 1.0 : 0.6 / i) / (1.0 + std::pow ((k - fc) / bw, 2.0));
    }
    return sum;
}
} // namespace

// Builds 48 tables, 24 with "analog" and 24 with "digital" in the name. In the loops v selects the
// variant, and p is the position handed in by makeTable.
std::vector<TableDesign> makeFactoryTables()
{
    std::vector<TableDesign> t;

    // Analog-modelled shapes.
    for (int v = 0; v < 3; ++v)
        t.push_back (makeTable ("analog saw sweep " + juce::String (v + 1), [v] (double p) {
            // The exponent spends more positions on low cutoffs: the fourth position, p = 3/7, is
            // only at about harmonic 52 of 180. A larger v makes the roll-off above the cutoff
            // steeper.
            const double cutoff = lerp (2.0, 180.0, std::pow (p, 1.5));
            return additive ([=] (int k) { return (1.0 / k) / (1.0 + std::pow (k / cutoff, 1.0 + v)); }, 256);
        }));
    for (int v = 0; v < 3; ++v)
        t.push_back (makeTable ("analog pwm pulse " + juce::String (v + 1), [v] (double p) {
            // The width shrinks from a square at 0.5, where the even harmonics vanish, to 0.04,
            // 0.07 or 0.10 depending on v.
            const double width = lerp (0.5, 0.04 + 0.03 * v, p);
            const int partials = 48 << v;
            // The phase turns each sine into a cosine centred at half the width. The partials then
            // add up to one pulse whose first edge stays at the start of the cycle while the
            // second moves with the width.
            return additive ([=] (int k) { return 2.0 * std::sin (juce::MathConstants<double>::pi * k * width) / k; }, partials,
                             [=] (int k) { return juce::MathConstants<double>::halfPi - juce::MathConstants<double>::pi * k * width; });
        }));
    for (int v = 0; v < 3; ++v)
        t.push_back (makeTable ("analog sync sweep " + juce::String (v + 1), [v] (double p) {
            // The ratio is the number of oscillator periods that fit in the cycle, rising to 3, 5
            // or 7. Since x restarts with every cycle, a ratio of 2.5 cuts the third period off
            // halfway, which is the sync sound.
            const double ratio = 1.0 + p * (2.0 + 2.0 * v);
            return timeDomain ([=] (double x) {
                const double s = saw (x * ratio);
                // Variant 1 fades the saw to zero towards the end of the cycle; variant 2 uses a
                // sine and fades it to half.
                return v == 1 ? s * (1.0 - x) : (v == 2 ? std::sin (twoPi * x * ratio) * (1.0 - x * 0.5) : s);
            });
        }));
    for (int v = 0; v < 3; ++v)
        t.push_back (makeTable ("analog drift " + juce::String (v + 1), [v] (double p) {
            // The generator is seeded anew at every position, so all positions of a table share
            // one set of jitter values and p only scales their effect. Seeding once outside would
            // make the positions unrelated. 129 values let harmonics 1 to 128 index directly.
            juce::Random rnd (1000 + v);
            std::vector<double> jitter (129);
            for (auto& j : jitter)
                j = rnd.nextDouble();
            return additive ([=] (int k) {
                const double sawAmp = 1.0 / k;
                const double triAmp = (k % 2) ? 1.0 / (k * k) : 0.0;
                // The blend swings once between saw and triangle amplitudes over the table, and v
                // shifts its start by a quarter turn: 0.5 for the first variant, 1 for the second.
                const double blend = 0.5 + 0.5 * std::sin (twoPi * (p + 0.25 * v));
                return lerp (sawAmp, triAmp * 3.0, blend) * (1.0 + 0.25 * (jitter[(size_t) k] - 0.5)) / (1.0 + k / (30.0 + 40.0 * v));
            }, 128, [=] (int k) { return p * jitter[(size_t) k] * 0.8 * (v + 1); });
        }));
    for (int v = 0; v < 3; ++v)
        t.push_back (makeTable ("analog filtered reso " + juce::String (v + 1), [v] (double p) {
            // The cutoff moves up through the harmonics while q stays at 2, 5 or 8 for the whole
            // table. Only the middle variant drops the even harmonics and so filters a square.
            const double cutoff = lerp (2.5, 60.0, p);
            const double q = 2.0 + 3.0 * v;
            const bool square = v == 1;
            return additive ([=] (int k) {
                if (square && k % 2 == 0)
                    return 0.0;
                return (1.0 / k) * resonantLowpass (k, cutoff, q);
            }, 200);
        }));
    t.push_back (makeTable ("analog square to saw", [] (double p) {
        // p is the level of the even harmonics alone: none gives a square, full level gives the
        // saw.
        return additive ([=] (int k) { return (k % 2 ? 1.0 : p) / k; }, 200);
    }));
    for (int v = 0; v < 2; ++v)
        t.push_back (makeTable ("analog triangle fold " + juce::String (v + 1), [v] (double p) {
            const double drive = 1.0 + p * (3.0 + 3.0 * v);
            return timeDomain ([=] (double x) {
                // The triangle runs from -1 at the start to 1 in the middle and back. With drive 1
                // the sine only rounds it; with drive 4 the sine peaks at tri = 0.25 and returns
                // to 0 at tri = 1, so the slopes fold over.
                const double tri = 1.0 - 4.0 * std::abs (x - 0.5);
                return std::sin (juce::MathConstants<double>::halfPi * tri * drive);
            });
        }));
    for (int v = 0; v < 2; ++v)
        t.push_back (makeTable ("analog ladder sweep " + juce::String (v + 1), [v] (double p) {
            const double cutoff = lerp (1.5, 40.0, p * p);
            return additive ([=] (int k) {
                const double base = v == 0 ? (k % 2 ? 1.0 / k : 0.0) : 1.0 / k;
                // The squared term falls with the fourth power of k far above the cutoff. The
                // exponential adds a bump a few harmonics wide that triples the level exactly at
                // the cutoff, in place of a resonance.
                return base / std::pow (1.0 + std::pow (k / cutoff, 2.0), 2.0) * (1.0 + 2.0 * std::exp (-std::pow (k - cutoff, 2.0) / 4.0));
            }, 200);
        }));
    t.push_back (makeTable ("analog stacked saw", [] (double p) {
        // The cosine factor equals adding two copies of the saw, each at half of p and shifted by
        // 0.7 radians to either side. The phase grows in proportion to k, so it moves the whole
        // cycle in time without changing its shape.
        return additive ([=] (int k) { return (1.0 / k) * (1.0 + p * std::cos (k * 0.7)); }, 160,
                         [=] (int k) { return p * k * 0.37; });
    }));
    for (int v = 0; v < 2; ++v)
        t.push_back (makeTable ("analog sub octave " + juce::String (v + 1), [v] (double p) {
            // The cycle's fundamental is the sub; the main oscillator sits on the even harmonics.
            return additive ([=] (int k) {
                // Harmonic 1 is odd too, so it has to be caught before the odd test below. Its
                // level falls from 1.2 to 0.48 as p rises.
                if (k == 1)
                    return 1.2 * (1.0 - p * 0.6);
                if (k % 2 != 0)
                    return v == 1 ? 0.15 / k : 0.0;
                // m counts harmonics of the main oscillator, an octave above the sub: k = 6 is its
                // third harmonic.
                const int m = k / 2;
                return (v == 0 ? 1.0 / m : (m % 2 ? 1.0 / m : 0.0)) * (0.3 + p) / (1.0 + m / 25.0);
            }, 200);
        }));
    t.push_back (makeTable ("analog soft clip ramp", [] (double p) {
        const double drive = 1.0 + 8.0 * p;
        return timeDomain ([=] (double x) { return std::tanh (drive * saw (x)) ; });
    }));

    // Digital shapes.
    t.push_back (makeTable ("digital additive odd", [] (double p) {
        // The falling exponent brightens the table: harmonic 9 rises from 1/81 to about 0.27 of
        // the first.
        return additive ([=] (int k) { return k % 2 ? std::pow (1.0 / k, lerp (2.0, 0.6, p)) : 0.0; }, 100);
    }));
    t.push_back (makeTable ("digital additive even", [] (double p) {
        // The fundamental is kept at full level because even harmonics alone would repeat twice
        // per cycle and sound an octave higher.
        return additive ([=] (int k) { return k == 1 ? 1.0 : (k % 2 == 0 ? std::pow (1.0 / k, lerp (2.0, 0.7, p)) : 0.0); }, 100);
    }));
    t.push_back (makeTable ("digital bell partials", [] (double p) {
        return additive ([=] (int k) {
            static const int partials[] = { 1, 3, 5, 8, 11, 14, 19, 23, 29 };
            // The decay follows the place in the list, not the harmonic number, and flattens with
            // p: the ninth entry goes from exp (-9.6) to exp (-1.6). Harmonics outside the list
            // are silent.
            for (int i = 0; i < 9; ++i)
                if (partials[i] == k)
                    return std::exp (-i * lerp (1.2, 0.2, p));
            return 0.0;
        }, 40);
    }));
    t.push_back (makeTable ("digital organ drawbars", [] (double p) {
        return additive ([=] (int k) {
            // Harmonics 1, 2 and 4 sound at every position. The rest fade in with p, and the
            // tenth, which goes with p squared, comes in later.
            switch (k)
            {
                case 1: return 1.0;
                case 2: return 0.8;
                case 3: return 0.6 * p;
                case 4: return 0.7;
                case 6: return 0.5 * p;
                case 8: return 0.6 * p;
                case 10: return 0.3 * p * p;
                case 12: return 0.4 * p;
                case 16: return 0.3 * p;
                default: return 0.0;
            }
        }, 20);
    }));
    for (int v = 0; v < 3; ++v)
        t.push_back (makeTable ("digital formant vowels " + juce::String (v + 1), [v] (double p) {
            // v is the octave passed to vowel, so from one table to the next the same formants sit
            // at half the harmonic numbers.
            return additive ([=] (int k) { return vowel (k, p, v) / std::sqrt ((double) k); }, 300);
        }));
    for (int r : { 1, 2, 3, 4, 5, 7 })
        t.push_back (makeTable ("digital fm ratio " + juce::String (r), [r] (double p) {
            // The index starts at 0, a pure sine, and grows with the square of p to 8. The whole
            // ratio r lets the modulator close with the cycle.
            const double index = 8.0 * p * p;
            return timeDomain ([=] (double x) { return std::sin (twoPi * x + index * std::sin (twoPi * r * x)); });
        }));
    for (int v = 0; v < 3; ++v)
        t.push_back (makeTable ("digital bitcrush " + juce::String (v + 1), [v] (double p) {
            // levels runs from 128 down to 2. At 2 the output can take only the values -1, -0.5,
            // 0, 0.5 and 1.
            const double levels = std::pow (2.0, lerp (7.0, 1.0, p));
            return timeDomain ([=] (double x) {
                const double s = v == 0 ? std::sin (twoPi * x) : (v == 1 ? saw (x) : std::sin (twoPi * x) * 0.6 + 0.4 * std::sin (6 * juce::MathConstants<double>::pi * x));
                return std::round (s * levels) / levels;
            });
        }));
    for (int v = 0; v < 2; ++v)
        t.push_back (makeTable ("digital sample steps " + juce::String (v + 1), [v] (double p) {
            // Rounded to a whole number, 256 down to 4, so that equal steps fill the cycle
            // exactly. With 4 steps, x = 0.3 is held at 0.25.
            const double steps = std::round (std::pow (2.0, lerp (8.0, 2.0, p)));
            return timeDomain ([=] (double x) {
                const double held = std::floor (x * steps) / steps;
                return v == 0 ? std::sin (twoPi * held) : saw (held) * std::sin (twoPi * held * 2.0);
            });
        }));
    for (int v = 0; v < 3; ++v)
        t.push_back (makeTable ("digital random spectrum " + juce::String (v + 1), [v] (double p) {
            // The fixed seed gives each position the same two spectra, and p only blends from a to
            // b. The product of two draws in b favours small values, so fewer partials stand out.
            juce::Random rnd (77 + v);
            std::vector<double> a (65), b (65);
            for (size_t k = 0; k < a.size(); ++k)
            {
                a[k] = rnd.nextDouble() / std::sqrt ((double) k + 1.0);
                b[k] = rnd.nextDouble() * rnd.nextDouble() / ((double) k * 0.1 + 1.0);
            }
            return additive ([=] (int k) { return lerp (a[(size_t) k], b[(size_t) k], p); }, 64);
        }));
    for (int v = 0; v < 2; ++v)
        t.push_back (makeTable ("digital comb spectrum " + juce::String (v + 1), [v] (double p) {
            // At spacing 0.05 the cosine is zero at harmonics 10, 30 and 50. Widening the spacing
            // moves these notches through the spectrum.
            const double spacing = lerp (0.05, 0.45, p);
            return additive ([=] (int k) { return std::abs (std::cos (juce::MathConstants<double>::pi * k * spacing)) / std::pow (k, 0.7 + 0.4 * v); }, 128);
        }));
    t.push_back (makeTable ("digital sinc pulse", [] (double p) {
        const double width = lerp (2.0, 40.0, p);
        return timeDomain ([=] (double x) {
            const double u = (x - 0.5) * width * juce::MathConstants<double>::pi;
            // The sample at x = 0.5 is hit exactly and would give 0 / 0, so the limit 1 is
            // returned there.
            return std::abs (u) < 1.0e-9 ? 1.0 : std::sin (u) / u;
        });
    }));
    return t;
}

namespace
{
// Second-order filter section that passes its input unchanged until a setter is called. The
// setters replace the coefficients, already divided by a0, but leave z1 and z2 alone, so a running
// filter can be retuned without losing its state. Each signal needs its own instance.
struct Biquad
{
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;

    void bandpass (double fc, double q, double fs)
    {
        // In this form the gain at fc is 1 whatever q is; q only sets how narrow the band is.
        const double w = twoPi * fc / fs, alpha = std::sin (w) / (2.0 * q), a0 = 1.0 + alpha;
        b0 = alpha / a0; b1 = 0.0; b2 = -alpha / a0;
        a1 = -2.0 * std::cos (w) / a0; a2 = (1.0 - alpha) / a0;
    }

    void highpass (double fc, double q, double fs)
    {
        const double w = twoPi * fc / fs, alpha = std::sin (w) / (2.0 * q), c = std::cos (w), a0 = 1.0 + alpha;
        // The three b coefficients add up to zero, so a constant input is removed completely.
        b0 = (1.0 + c) / 2.0 / a0; b1 = -(1.0 + c) / a0; b2 = b0;
        a1 = -2.0 * c / a0; a2 = (1.0 - alpha) / a0;
    }

    double process (double x)
    {
        // The order matters: z1 needs the z2 of the previous sample, so z2 is written last.
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Calls sample in order from i = 0, which lets a recipe keep state in its captures and set up its
// filters at i == 0. The seed is the hash of the name, so renaming a noise changes its random
// values. The result is scaled to a peak of 0.7; silence is left alone.
NoiseDesign makeNoise (const juce::String& name, double seconds, const std::function<double (juce::Random&, double t, int i)>& sample)
{
    NoiseDesign noise { name + ".wav", 44100.0, {} };
    juce::Random rnd (name.hashCode());
    const int n = (int) (seconds * noise.sampleRate);
    noise.samples.resize ((size_t) n);
    float peak = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        noise.samples[(size_t) i] = (float) sample (rnd, i / noise.sampleRate, i);
        peak = std::max (peak, std::abs (noise.samples[(size_t) i]));
    }
    if (peak > 0.0f)
        for (auto& s : noise.samples)
            s *= 0.7f / peak;
    return noise;
}

double white (juce::Random& r) { return r.nextDouble() * 2.0 - 1.0; }
} // namespace

std::vector<NoiseDesign> makeFactoryNoises()
{
    std::vector<NoiseDesign> n;
    n.push_back (makeNoise ("noise white", 3.0, [] (juce::Random& r, double, int) { return white (r); }));
    n.push_back (makeNoise ("noise pink", 3.0, [b = std::array<double, 7> {}] (juce::Random& r, double, int) mutable {
        // Paul Kellet's economy filter bank.
        const double w = white (r);
        // The poles close to 1 hold the slow part of the noise and the smaller ones the faster
        // part, so their sum falls off gently towards high frequencies.
        b[0] = 0.99886 * b[0] + w * 0.0555179; b[1] = 0.99332 * b[1] + w * 0.0750759;
        b[2] = 0.96900 * b[2] + w * 0.1538520; b[3] = 0.86650 * b[3] + w * 0.3104856;
        b[4] = 0.55000 * b[4] + w * 0.5329522; b[5] = -0.7616 * b[5] - w * 0.0168980;
        const double out = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + w * 0.5362;
        // Stored after the sum, so it adds a scaled copy of this white value to the next sample.
        b[6] = w * 0.115926;
        return out;
    }));
    n.push_back (makeNoise ("noise brown", 3.0, [y = 0.0] (juce::Random& r, double, int) mutable {
        // The factor 0.998 lets old values leak away; a plain running sum would wander without
        // limit.
        y = 0.998 * y + 0.04 * white (r);
        return y;
    }));
    n.push_back (makeNoise ("noise crackle vinyl", 3.0, [y = 0.0, hp = Biquad()] (juce::Random& r, double, int i) mutable {
        if (i == 0)
            hp.highpass (800.0, 0.7, 44100.0);
        const double hiss = 0.03 * white (r);
        // A chance of 0.0009 per sample gives about 40 clicks a second at 44100 Hz. A new click
        // replaces what is left of the last one, and the factor 0.6 lets it die within a few
        // samples.
        if (r.nextDouble() < 0.0009)
            y = (r.nextDouble() * 2.0 - 1.0) * (0.4 + r.nextDouble());
        y *= 0.6;
        return hp.process (hiss + y);
    }));
    for (int v = 0; v < 3; ++v)
        n.push_back (makeNoise ("noise breath " + juce::String (v + 1), 3.0, [v, bp = Biquad(), hp = Biquad()] (juce::Random& r, double t, int i) mutable {
            if (i == 0)
            {
                bp.bandpass (900.0 + 900.0 * v, 0.8 + 0.5 * v, 44100.0);
                hp.highpass (300.0, 0.7, 44100.0);
            }
            // The swell starts at 0.1, reaches 1 after 1.5 seconds and is back at 0.1 at the end,
            // so both ends of the sample have a like level.
            const double swell = 0.55 + 0.45 * std::sin (twoPi * t / 3.0 - juce::MathConstants<double>::halfPi);
            return hp.process (bp.process (white (r))) * swell;
        }));
    n.push_back (makeNoise ("noise wind", 4.0, [bp = Biquad()] (juce::Random& r, double t, int i) mutable {
        // The centre is moved every 64 samples, which saves most of the trigonometry. Index 0 is
        // included, so the filter is set before its first use.
        if (i % 64 == 0)
            bp.bandpass (500.0 + 400.0 * std::sin (twoPi * t * 0.35) + 200.0 * std::sin (twoPi * t * 0.9), 4.0, 44100.0);
        return bp.process (white (r));
    }));
    n.push_back (makeNoise ("noise air hiss", 3.0, [hp = Biquad()] (juce::Random& r, double, int i) mutable {
        if (i == 0)
            hp.highpass (6000.0, 0.7, 44100.0);
        return hp.process (white (r));
    }));
    n.push_back (makeNoise ("shot metal hit", 1.5, [] (juce::Random& r, double t, int) {
        double s = 0.0;
        // Higher partials die sooner: 431 Hz decays at about 2.5 per second and 3343 Hz at about
        // 5.7.
        for (double f : { 431.0, 1187.0, 1731.0, 2519.0, 3343.0 })
            s += std::sin (twoPi * f * t) * std::exp (-t * (2.0 + f / 900.0));
        return s + 0.4 * white (r) * std::exp (-t * 60.0);
    }));
    n.push_back (makeNoise ("shot snap", 0.4, [bp = Biquad()] (juce::Random& r, double t, int i) mutable {
        if (i == 0)
            bp.bandpass (2500.0, 1.2, 44100.0);
        return bp.process (white (r)) * std::exp (-t * 35.0);
    }));
    n.push_back (makeNoise ("shot rumble", 2.0, [y = 0.0] (juce::Random& r, double t, int) mutable {
        y = 0.995 * y + 0.05 * white (r);
        // The last factor fades the sound in over the first 20 ms, so it does not begin with a
        // step.
        return (y + 0.6 * std::sin (twoPi * 45.0 * t)) * std::exp (-t * 2.0) * std::min (1.0, t * 50.0);
    }));
    n.push_back (makeNoise ("shot noise riser", 2.5, [bp = Biquad()] (juce::Random& r, double t, int i) mutable {
        // The centre climbs 2.4 octaves a second, six octaves in 2.5 seconds, from 300 to 19200
        // Hz, which stays below half the sample rate.
        if (i % 64 == 0)
            bp.bandpass (300.0 * std::pow (2.0, t * 2.4), 2.0, 44100.0);
        return bp.process (white (r)) * (t / 2.5);
    }));
    n.push_back (makeNoise ("shot glass tick", 0.6, [] (juce::Random& r, double t, int) {
        // The noise burst decays in a few milliseconds and marks only the onset; the two tones
        // ring on behind it.
        return (std::sin (twoPi * 3150.0 * t) + 0.6 * std::sin (twoPi * 5230.0 * t)) * std::exp (-t * 18.0) + 0.2 * white (r) * std::exp (-t * 200.0);
    }));
    return n;
}

bool writeWavetableFile (const juce::File& file, const std::vector<float>& samples)
{
    juce::MemoryOutputStream out;
    // Writes four bytes without a terminator, so shorter chunk names carry a trailing space.
    auto tag = [&out] (const char* text) { out.write (text, 4); };
    const auto dataBytes = (int) (samples.size() * sizeof (float));

    tag ("RIFF");
    // The headers take 12 bytes for RIFF and WAVE, 24 for fmt, 56 for clm and 8 for data, 100 in
    // all. The RIFF size leaves out its own first 8 bytes: 65536 data bytes give 65628.
    out.writeInt (100 + dataBytes - 8);
    tag ("WAVE");
    tag ("fmt ");
    out.writeInt (16);
    // Format 3 is IEEE float. The fields after it must agree: one channel of 4 bytes at 44100 Hz
    // is 176400 bytes a second.
    out.writeShort (3);
    out.writeShort (1);
    out.writeInt (44100);
    out.writeInt (176400);
    out.writeShort (4);
    out.writeShort (32);
    tag ("clm ");
    out.writeInt (48);
    // 29 + 17 + 2 characters: the identifying text keeps its fixed length of 17.
    const juce::String clm = juce::String ("<!>2048 00000000 wavetable ( ") + "zirk-kinetra.com " + " )";
    // The chunk size and the write below are both fixed at 48 bytes; a shorter text would make the
    // write read past its end.
    jassert (clm.length() == 48);
    out.write (clm.toRawUTF8(), 48);
    tag ("data");
    out.writeInt (dataBytes);
    for (auto s : samples)
        out.writeFloat (s);
    return file.replaceWithData (out.getData(), out.getDataSize());
}

bool writeNoiseFile (const juce::File& file, const NoiseDesign& noise)
{
    // An output stream on an existing file appends to it, so the old file has to go first.
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
        return false;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), noise.sampleRate, 1, 24, {}, 0));
    if (writer == nullptr)
        return false;
    // The writer owns the stream once it has been created. Until then the unique_ptr keeps it, so
    // the failure path above still frees it.
    stream.release();
    const float* channels[] = { noise.samples.data() };
    return writer->writeFromFloatArrays (channels, 1, (int) noise.samples.size());
}
} // namespace factory
