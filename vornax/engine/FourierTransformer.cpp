/*
 * Transforms blocks of real samples to a packed spectrum and back with a radix-2 FFT. setBlockSize
 * must accept a size first; it builds the sine, cosine and bit-reversal tables and the work arrays
 * that both directions share. Each transform sets its direction, which fixes the scale factor,
 * loads re and im, runs complexTransform and copies the result out. Input is read in full before
 * output is written, so both may be the same array.
 */
#include "vornax/engine/FourierTransformer.h"

#include <cmath>

FourierTransformer::FourierTransformer() = default;

void FourierTransformer::setBlockSize (int newBlockSize)
{
    // A size that is not a power of two, or is already set, leaves the tables as they are.
    if (newBlockSize < 2 || (newBlockSize & (newBlockSize - 1)) != 0 || newBlockSize == blockSize)
        return;

    blockSize = newBlockSize;
    log2BlockSize = 0;
    while ((1 << log2BlockSize) < blockSize)
        ++log2BlockSize;

    const auto half = (size_t) blockSize / 2;
    cosTable.resize (half);
    sinTable.resize (half);
    for (size_t k = 0; k < half; ++k)
    {
        const double w = 2.0 * M_PI * (double) k / (double) blockSize;
        cosTable[k] = std::cos (w);
        sinTable[k] = std::sin (w);
    }

    bitReversed.resize ((size_t) blockSize);
    for (int i = 0; i < blockSize; ++i)
    {
        // Mirrors the lowest log2BlockSize bits of i: with 8 points, 1 (001) maps to 4 (100).
        int r = 0;
        for (int b = 0; b < log2BlockSize; ++b)
            if ((i >> b) & 1)
                r |= 1 << (log2BlockSize - 1 - b);
        bitReversed[(size_t) i] = r;
    }

    re.assign ((size_t) blockSize, 0.0);
    im.assign ((size_t) blockSize, 0.0);
    updateNormalizationFactor();
}

void FourierTransformer::setNormalizationMode (int mode)
{
    if (mode >= normalizeForward && mode <= normalizeBoth)
    {
        normalizationMode = mode;
        updateNormalizationFactor();
    }
}

void FourierTransformer::updateNormalizationFactor()
{
    const double n = (double) (blockSize > 0 ? blockSize : 1);
    const bool forward = lastDirection == Direction::forward;
    // In each mode the forward and inverse factors multiply to 1 / n, so a round trip returns the
    // input; the modes differ only in where the scaling is applied.
    switch (normalizationMode)
    {
        case normalizeForward: normalizationFactor = forward ? 1.0 / n : 1.0; break;
        case normalizeInverse: normalizationFactor = forward ? 1.0 : 1.0 / n; break;
        default:               normalizationFactor = 1.0 / std::sqrt (n); break;
    }
}

void FourierTransformer::setDirection (Direction d)
{
    if (d != lastDirection)
    {
        lastDirection = d;
        updateNormalizationFactor();
    }
}

// In-place radix-2 transform of re/im; sign -1 is the forward kernel e^{-i...}.
void FourierTransformer::complexTransform (double sign)
{
    const int n = blockSize;
    for (int i = 0; i < n; ++i)
    {
        const int j = bitReversed[(size_t) i];
        // Reversal pairs up indices, so testing j > i swaps each pair once; without the test the
        // second swap would undo the first.
        if (j > i)
        {
            std::swap (re[(size_t) i], re[(size_t) j]);
            std::swap (im[(size_t) i], im[(size_t) j]);
        }
    }

    for (int len = 2; len <= n; len <<= 1)
    {
        const int halfLen = len >> 1;
        // The tables are spaced for the full block, so shorter stages skip through them: with n =
        // 2048, len = 8 takes each 256th entry.
        const int stride = n / len;
        for (int start = 0; start < n; start += len)
        {
            for (int k = 0; k < halfLen; ++k)
            {
                const double wr = cosTable[(size_t) (k * stride)];
                const double wi = sign * sinTable[(size_t) (k * stride)];
                const auto a = (size_t) (start + k);
                const auto b = a + (size_t) halfLen;
                const double tr = re[b] * wr - im[b] * wi;
                const double ti = re[b] * wi + im[b] * wr;
                re[b] = re[a] - tr;
                im[b] = im[a] - ti;
                re[a] += tr;
                im[a] += ti;
            }
        }
    }
}

void FourierTransformer::transformRealSignal (const double* input, double* output)
{
    if (blockSize == 0)
        return;

    setDirection (Direction::forward);
    const int n = blockSize;
    for (int i = 0; i < n; ++i)
    {
        re[(size_t) i] = input[i] * normalizationFactor;
        im[(size_t) i] = 0.0;
    }

    complexTransform (-1.0);

    // For real input, bins 0 and n / 2 have no imaginary part, so their real parts share the first
    // two slots and the spectrum fits in n values. With n = 8, bin 3 lands in slots 6 and 7.
    output[0] = re[0];
    output[1] = re[(size_t) n / 2];
    for (int k = 1; k < n / 2; ++k)
    {
        output[2 * k] = re[(size_t) k];
        output[2 * k + 1] = im[(size_t) k];
    }
}

void FourierTransformer::transformSpectrumToReal (const double* input, double* output)
{
    if (blockSize == 0)
        return;

    setDirection (Direction::inverse);
    const int n = blockSize;
    const double f = normalizationFactor;

    // Rebuild the full Hermitian spectrum from the packed half.
    re[0] = input[0] * f;
    im[0] = 0.0;
    re[(size_t) n / 2] = input[1] * f;
    im[(size_t) n / 2] = 0.0;
    for (int k = 1; k < n / 2; ++k)
    {
        re[(size_t) k] = input[2 * k] * f;
        im[(size_t) k] = input[2 * k + 1] * f;
        re[(size_t) (n - k)] = re[(size_t) k];
        im[(size_t) (n - k)] = -im[(size_t) k];
    }

    complexTransform (1.0);

    // The mirrored spectrum makes the result real, so im holds only rounding error and is dropped.
    for (int i = 0; i < n; ++i)
        output[i] = re[(size_t) i];
}
