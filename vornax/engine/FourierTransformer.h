#pragma once

#include <vector>

// Real-signal FFT in double precision. Spectrum layout: out[0] = DC, out[1] = Nyquist,
// out[2k], out[2k + 1] = real and imaginary part of bin k (forward sign convention).
class FourierTransformer
{
public:
    enum NormalizationMode
    {
        normalizeForward = 0,
        normalizeInverse = 1,
        normalizeBoth = 2
    };

    FourierTransformer();

    // Sizes that are not a power of two are ignored.
    void setBlockSize (int newBlockSize);
    int getBlockSize() const noexcept { return blockSize; }

    void setNormalizationMode (int mode);
    void updateNormalizationFactor();

    void transformRealSignal (const double* input, double* output);
    void transformSpectrumToReal (const double* input, double* output);

private:
    enum class Direction
    {
        forward,
        inverse
    };

    void setDirection (Direction d);
    void complexTransform (double sign);

    int blockSize = 0;
    int log2BlockSize = 0;
    Direction lastDirection = Direction::forward;
    int normalizationMode = normalizeInverse;
    double normalizationFactor = 1.0;

    std::vector<double> cosTable, sinTable; // N / 2 twiddles
    std::vector<int> bitReversed;
    std::vector<double> re, im;             // complex work area
};
