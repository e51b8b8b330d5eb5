#pragma once

// Coefficient record of one filter stage: turns (frequency, resonance, family, subtype, scale)
// into the eight values a stage kernel reads, and glides towards new values over 128
// oversampled samples so that per-chunk control changes do not click.
class FilterCoefficients
{
public:
    FilterCoefficients() = default;

    void prepare (double baseRate, int oversamplingFactor, double a4) noexcept;

    // For the DQF families (7..14) frequency is a note number relative to A4.
    void make (float frequency, float resonance, int family, int subtype, float scale) noexcept;
    void setDirect (const float (&N)[8]) noexcept;
    void setNormalizedLattice (double a0inv, double a1, double a2, double b0, double b1, double b2, double clip) noexcept;

    void makeBiquad (float frequency, float q, int subtype, float scale) noexcept;
    void makeDoubleSampledSvf (float note, float resonance, bool fourPole) noexcept;

    // 2^(n/12) over the range the engine's pitch table covers.
    static double pitch (double note) noexcept;
    // (sin, cos) of 2 pi min(A4 2^(n/12) / oversampled rate, 0.5).
    void noteToOmega (double note, double& sn, double& cs) const noexcept;

    void setFirstTime() noexcept;
    void clearCoefficients() noexcept;

    double getA4() const noexcept { return a4; }
    int getOversamplingFactor() const noexcept { return factor; }
    bool isFirstTime() const noexcept { return firstTime; }

    float baseRate = 0.0f;
    double a4 = 440.0;
    double overRate = 0.0;
    double overRateInv = 0.0;
    double baseRateInv = 0.0;
    int factor = -1;
    float C[8] {};
    float dC[8] {};
    float T[8] {};
    bool firstTime = true;
};
