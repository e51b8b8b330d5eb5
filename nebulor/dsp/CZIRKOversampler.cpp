/*
 * Raises the rate of a stereo block by repeating samples and lowers it again, through the
 * decimator's 512-tap FIR at factor 4 and by plain copying at factor 1. reset() loads the taps and
 * returns to factor 1; setFactor4() then switches the filtering on without loading taps itself, so
 * reset() has to come first. Across blocks, the decimator holds the filter history and quietInputs
 * tracks how much of it is zeros, which lets downsampleBlock leave out the filter during lasting
 * silence with no change in the output.
 */
#include "nebulor/dsp/CZIRKOversampler.h"

#include <algorithm>

namespace
{
    // First half of the symmetric 512-tap low-pass for the four-times rate: Parks-McClellan,
    // bands 0..0.1133873 and 0.1247193..0.5 of the rate, stop band weighted 730:1, rounded to
    // float. Pass band within +-0.003 dB (taps summing to 0.99966), -1.42 dB at 0.116,
    // -18.38 dB at 0.120, at least 126 dB down from 0.125.
    constexpr float firHalfTable[CZIRKOversampler::tapCount / 2] = {
    5.52078575e-07f, 5.84090344e-07f, -1.87077021e-07f, -2.77916683e-06f, -7.95907636e-06f, -1.58111307e-05f,
    -2.5285266e-05f, -3.41162631e-05f, -3.93143964e-05f, -3.81975951e-05f, -2.96346279e-05f, -1.49533789e-05f,
    2.02039564e-06f, 1.60368818e-05f, 2.23569004e-05f, 1.88132854e-05f, 7.05114098e-06f, -7.78061167e-06f,
    -1.8982857e-05f, -2.12085342e-05f, -1.30445351e-05f, 2.01877879e-06f, 1.68953447e-05f, 2.40983045e-05f,
    1.94345157e-05f, 4.39450923e-06f, -1.41098208e-05f, -2.67995329e-05f, -2.65911913e-05f, -1.24645885e-05f,
    9.4423076e-06f, 2.83629706e-05f, 3.40988881e-05f, 2.24244559e-05f, -2.12224904e-06f, -2.7795395e-05f,
    -4.11542424e-05f, -3.40061379e-05f, -8.23971186e-06f, 2.42236492e-05f, 4.68087892e-05f, 4.66496131e-05f,
    2.17690467e-05f, -1.68628721e-05f, -4.9974773e-05f, -5.94933481e-05f, -3.82764083e-05f, 5.09809433e-06f,
    4.94999222e-05f, 7.14010748e-05f, 5.72154095e-05f, 1.14164177e-05f, -4.42859855e-05f, -8.10557394e-05f,
    -7.77241221e-05f, -3.27476555e-05f, 3.33194803e-05f, 8.69705837e-05f, 9.85883889e-05f, 5.86001806e-05f,
    -1.57720442e-05f, -8.75604237e-05f, -0.000118246287f, -8.82460299e-05f, -8.88371324e-06f, 8.12509606e-05f,
    0.000134840433f, 0.000120496086f, 4.07805455e-05f, -6.65876578e-05f, -0.00014628272f, -0.000153682457f,
    -7.9559657e-05f, 4.23686324e-05f, 0.000150360414f, 0.000185686644f, 0.000124308572f, -7.76239631e-06f,
    -0.000144844365f, -0.000213976571f, -0.000173500564f, -3.75580094e-05f, 0.000127632578f, 0.000235685889f,
    0.000224965392f, 9.32864787e-05f, -9.69174216e-05f, -0.000247738179f, -0.000275908416f, -0.000158388386f,
    5.13458435e-05f, 0.000246985874f, 0.000322949607f, 0.000231010097f, 9.79792276e-06f, -0.000230397811f,
    -0.000362222054f, -0.000308435876f, -8.64249014e-05f, 0.000195269939f, 0.00038951973f, 0.000387095992f,
    0.000177503782f, -0.0001394391f, -0.000400476623f, -0.000462615106f, -0.00028094693f, 6.15071767e-05f,
    0.000390789268f, 0.000529917772f, 0.000393541064f, 3.89464476e-05f, -0.000356464443f, -0.000583381683f,
    -0.000510921003f, -0.00016116428f, 0.000294097525f, 0.000617052487f, 0.000627606642f, 0.000303045323f,
    -0.000201161034f, -0.00062490959f, -0.000737108756f, -0.000461031334f, 7.62836862e-05f, 0.000601168373f,
    0.000832094462f, 0.000630042632f, 8.04798256e-05f, -0.000540622917f, -0.000904627901f, -0.00080348982f,
    -0.000267419382f, 0.000439002964f, 0.000946471817f, 0.000973359973f, 0.000480989955f, -0.00029333221f,
    -0.000949440058f, -0.00113037752f, -0.000715688919f, 0.000102279024f, 0.000905800785f, 0.00126425014f,
    0.000964012521f, 0.000133525537f, -0.000808708253f, -0.00136399094f, -0.00121649541f, -0.000411216053f,
    0.000652652001f, 0.00141831359f, 0.00146184384f, 0.000725488586f, -0.000433898618f, -0.00141608517f,
    -0.00168716174f, -0.00106847601f, 0.00015090777f, 0.00134681957f, 0.00187826122f, 0.00142970786f, 0.00019528954f,
    -0.00120120158f, -0.00202006148f, -0.00179617165f, -0.000600777799f, 0.000971614965f, 0.00209705415f,
    0.00215246994f, 0.00105851935f, -0.000652653573f, -0.00209382246f, -0.00248107174f, -0.00155820302f,
    0.000241599235f, 0.00199559424f, 0.0027626527f, 0.0020861919f, 0.000261163776f, -0.00178879977f, -0.00297649903f,
    -0.00262556435f, -0.000851808931f, 0.00146160659f, 0.00310095516f, 0.0031562408f, 0.00152281916f, -0.00100439973f,
    -0.00311387493f, -0.00365517591f, -0.00226283493f, 0.000410175067f, 0.0029930356f, 0.00409658067f, 0.0030565972f,
    0.000325190515f, -0.00271645538f, -0.00445212889f, -0.00388497557f, -0.00120283815f, 0.00226252666f,
    0.00469105784f, 0.00472505158f, 0.00222104252f, -0.00160985324f, -0.00478004478f, -0.00555019733f,
    -0.00337561104f, 0.000736612128f, 0.00468266197f, 0.00633006217f, 0.00466066971f, 0.000380842976f,
    -0.00435807277f, -0.007030298f, -0.00607000478f, -0.00177063665f, 0.00375838508f, 0.00761172827f, 0.00759927556f,
    0.00347021944f, -0.00282353861f, -0.00802839268f, -0.00924973749f, -0.00553530641f, 0.00147141551f,
    0.00822329149f, 0.0110348612f, 0.00805706624f, 0.000421986042f, -0.00811915006f, -0.0129931346f, -0.0111976406f,
    -0.00306512695f, 0.00759738777f, 0.0152157629f, 0.0152714672f, 0.00685242936f, -0.00644535106f, -0.0179160405f,
    -0.0209605936f, -0.012646623f, 0.00420085946f, 0.0216417462f, 0.0300208703f, 0.0227744635f, 0.000443855795f,
    -0.0281644203f, -0.0485931039f, -0.0463667102f, -0.0134195723f, 0.0474610031f, 0.122293793f, 0.190132082f,
    0.230386496f,
    };

    // Unfolds the stored half into the full symmetric filter, in the contiguous layout
    // setFIRCoefficients copies from.
    struct FIRTable
    {
        FIRTable()
        {
            constexpr int half = CZIRKOversampler::tapCount / 2;
            for (int i = 0; i < half; ++i)
            {
                // Index 0 fills taps 0 and 511, index 255 the middle pair 255 and 256. The mirror
                // symmetry gives the filter linear phase.
                taps[i] = firHalfTable[i];
                taps[CZIRKOversampler::tapCount - 1 - i] = firHalfTable[i];
            }
        }

        alignas (16) float taps[CZIRKOversampler::tapCount];
    };
}

// The table is built on the first call, under the thread-safe initialisation of local statics, and
// shared by all instances. Callers may keep the pointer until the program ends but do not own it.
const float* CZIRKOversampler::getFIRTable() noexcept
{
    static const FIRTable table;
    return table.taps;
}

CZIRKOversampler::CZIRKOversampler (CZIRKSettings* settingsToUse)
    : settings (settingsToUse)
{
    // Builds the table now, so that a later reset() finds it ready.
    getFIRTable();
}

// No step here can report failure, so the result is true in every case.
bool CZIRKOversampler::reset()
{
    factor = 1;
    decimator.setFIRCoefficients (getFIRTable());
    // setFIRCoefficients has just cleared the history, so it counts as a full run of zeros and a
    // silent first block can skip the filter.
    quietInputs = tapCount;
    std::fill (std::begin (stagingLeft), std::end (stagingLeft), 0.0f);
    std::fill (std::begin (stagingRight), std::end (stagingRight), 0.0f);
    return true;
}

void CZIRKOversampler::setFactor4()
{
    factor = 4;
    // Clears the history but keeps the taps, so output after the switch holds nothing from before
    // it.
    decimator.reset();
    quietInputs = tapCount;
}

// Holds each input for f outputs: 1, 2 at factor 4 becomes 1, 1, 1, 1, 2, 2, 2, 2. A constant
// keeps its level, so no make-up gain is needed. The blocks must not share memory, because the
// first writes would replace in[1] before it is read.
void CZIRKOversampler::upsampleBlock (juce::dsp::AudioBlock<float> source, juce::dsp::AudioBlock<float> destination, int n)
{
    // Keeps a factor of 0 or less from reaching the division below.
    const int f = juce::jmax (1, factor);
    const int channels = (int) juce::jmin ((size_t) 2, source.getNumChannels(), destination.getNumChannels());
    // n counts input samples, so a destination of 1000 samples at factor 4 takes at most 250 of
    // them.
    n = juce::jmin (n, (int) source.getNumSamples(), (int) destination.getNumSamples() / f);

    for (int ch = 0; ch < channels; ++ch)
    {
        const float* in = source.getChannelPointer ((size_t) ch);
        float* out = destination.getChannelPointer ((size_t) ch);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < f; ++j)
                out[i * f + j] = in[i];
    }
}

// Here n counts samples at the high rate, the reverse of upsampleBlock. If either block has fewer
// than two channels, the destination is left untouched.
void CZIRKOversampler::downsampleBlock (juce::dsp::AudioBlock<float> source, juce::dsp::AudioBlock<float> destination, int n)
{
    const int f = juce::jmax (1, factor);
    if (source.getNumChannels() < 2 || destination.getNumChannels() < 2)
        return;

    n = juce::jmin (n, (int) source.getNumSamples());
    // At factor 4, 258 samples give 64 outputs and the last 2 never reach the filter, so n should
    // be a multiple of 4 for an unbroken stream.
    const int outputs = juce::jmin (n / f, (int) destination.getNumSamples());

    // A silent block skips the filter only once the history holds nothing but zeros: before that
    // the filter still owes the delayed end of the sound, and cutting it would make the output
    // depend on where the host's blocks end.
    bool silent = true;
    // Tests all source channels, not just the two that are filtered, and stops at the first
    // non-zero sample. NaN differs from 0 and so counts as sound.
    for (size_t ch = 0; ch < source.getNumChannels() && silent; ++ch)
    {
        const float* in = source.getChannelPointer (ch);
        for (int i = 0; i < n; ++i)
            if (in[i] != 0.0f)
            {
                silent = false;
                break;
            }
    }

    const float* inLeft = source.getChannelPointer (0);
    const float* inRight = source.getChannelPointer (1);
    float* outLeft = destination.getChannelPointer (0);
    float* outRight = destination.getChannelPointer (1);

    // quietInputs is the length of the run of zeros at the end of the filter history, capped at
    // tapCount. It is tested before the update below, so the block that completes the run is still
    // filtered.
    const bool skipFilter = silent && quietInputs >= tapCount;
    if (f == 4 && ! skipFilter)
    {
        int trailingZeros = 0;
        // Counts back from the last sample the filter will be fed until either channel is
        // non-zero. Zeros beyond tapCount make no difference, so the count stops there.
        for (int i = outputs * f - 1; i >= 0 && inLeft[i] == 0.0f && inRight[i] == 0.0f && trailingZeros < tapCount; --i)
            ++trailingZeros;
        // An all-zero block adds its length to the run; any other block starts a new run from its
        // own trailing zeros. If sound stops exactly at a block's end, silent blocks of 256 bring
        // the count to 256 and then 512, and the third one is skipped.
        quietInputs = silent || trailingZeros == outputs * f ? juce::jmin (tapCount, quietInputs + outputs * f)
                                                              : trailingZeros;
    }

    for (int k = 0; k < outputs; ++k)
    {
        // These are the zeros the filter would have produced. The rings do not advance meanwhile,
        // which changes nothing because they hold only zeros.
        if (skipFilter)
        {
            outLeft[k] = 0.0f;
            outRight[k] = 0.0f;
        }
        else if (f != 4)
        {
            // At factor 1 there are as many outputs as inputs, which makes this a straight copy.
            outLeft[k] = inLeft[k];
            outRight[k] = inRight[k];
        }
        else
        {
            for (int j = 0; j < 4; ++j)
            {
                stagingLeft[j] = inLeft[k * f + j];
                stagingRight[j] = inRight[k * f + j];
            }
            // The groups of four follow each other without gap or overlap, so the decimator sees
            // one continuous stream, also from one block to the next. Its output k belongs to the
            // first sample of group k.
            decimator.decimateStereo (stagingLeft, stagingRight, outLeft[k], outRight[k]);
        }
    }
}
