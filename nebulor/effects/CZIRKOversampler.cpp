/*
 * Raises audio to four times its rate by repeating samples, and brings it back down through a
 * 512-tap low-pass that yields one output for four inputs. Call reset first, since it hands the
 * decimator its taps and sets the factor to 1; setFactor4 then turns the rate change on. At factor
 * 1 both block methods copy samples straight through. The tap table is built once and shared by
 * all instances, while the decimator and its history belong to one instance.
 */
#include "nebulor/effects/CZIRKOversampler.h"

#include <algorithm>

namespace
{
    // First half of the symmetric 512-tap low-pass for the four-times rate: Parks-McClellan,
    // bands 0..0.1125 and 0.1245..0.5 of the rate, stop band weighted 800:1, rounded to float.
    // Pass band within +-0.0018 dB, stop band at least 131 dB down, taps summing to 0.9998.
    constexpr float firHalfTable[CZIRKOversampler::tapCount / 2] = {
    -9.78372938e-08f, -1.06122809e-06f, -3.01615023e-06f, -6.45772616e-06f, -1.12277867e-05f, -1.6558286e-05f,
    -2.10348317e-05f, -2.29509515e-05f, -2.09392492e-05f, -1.46723987e-05f, -5.31011847e-06f, 4.6068767e-06f,
    1.19136175e-05f, 1.40294915e-05f, 1.01458209e-05f, 1.82404688e-06f, -7.39445568e-06f, -1.3347907e-05f,
    -1.30890285e-05f, -6.37691664e-06f, 3.94923654e-06f, 1.30487806e-05f, 1.62638062e-05f, 1.14563472e-05f,
    3.37505469e-07f, -1.20017157e-05f, -1.93374617e-05f, -1.73858007e-05f, -6.21888285e-06f, 9.3088056e-06f,
    2.15691653e-05f, 2.38364391e-05f, 1.38945534e-05f, -4.32141496e-06f, -2.21319206e-05f, -3.01641812e-05f,
    -2.3204675e-05f, -3.37878487e-06f, 2.02023402e-05f, 3.55201992e-05f, 3.36898811e-05f, 1.39710955e-05f,
    -1.50149381e-05f, -3.8900318e-05f, -4.45961596e-05f, -2.73445658e-05f, 5.94477933e-06f, 3.92186557e-05f,
    5.49026117e-05f, 4.30690816e-05f, 7.42550856e-06f, -3.53696705e-05f, -6.33359086e-05f, -6.03406443e-05f,
    -2.51964902e-05f, 2.63512356e-05f, 6.84585757e-05f, 7.80045666e-05f, 4.71113926e-05f, -1.13324913e-05f,
    -6.87117063e-05f, -9.45298234e-05f, -7.24544007e-05f, -1.01993655e-05f, 6.2549203e-05f, 0.000108077831f,
    0.000100029094f, 3.83485749e-05f, -4.85413257e-05f, -0.000116550298f, -0.000128108586f, -7.26657017e-05f,
    2.55627037e-05f, 0.000117748001f, 0.000154503519f, 0.000112110625f, 7.10231416e-06f, -0.00010946847f,
    -0.000176579677f, -0.000154953654f, -4.95700115e-05f, 8.97143036e-05f, 0.000191396306f, 0.000198789552f,
    0.000101251659f, -5.68486976e-05f, -0.000195814355f, -0.000240516747f, -0.000160684343f, 9.86218947e-06f,
    0.000186757752f, 0.000276492065f, 0.000225527881f, 5.1496485e-05f, -0.000161377931f, -0.000302615081f,
    -0.00029249693f, -0.000126506493f, 0.000117325013f, 0.000314529432f, 0.00035738849f, 0.000213305524f,
    -5.30430843e-05f, -0.000307908223f, -0.000415225135f, -0.000308826508f, -3.20006111e-05f, 0.000278724387f,
    0.000460417388f, 0.000408758351f, 0.000137084804f, -0.000223557086f, -0.000486982812f, -0.000507546705f,
    -0.000259991182f, 0.000139984098f, 0.000488912163f, 0.000598568295f, 0.000396911404f, -2.68818876e-05f,
    -0.000460512354f, -0.000674326671f, -0.000542382011f, -0.000115269526f, 0.000396796822f, 0.000726718223f,
    0.000689264503f, 0.000284056063f, -0.000293999095f, -0.000747506972f, -0.000828977791f, -0.000475038425f,
    0.000149899875f, 0.000728673127f, 0.000951633905f, 0.000681543199f, 3.566335e-05f, -0.000663019018f,
    -0.00104647654f, -0.000894744357f, -0.000260506204f, 0.000544657407f, 0.00110228884f, 0.0011037495f,
    0.000519783818f, -0.000369594869f, -0.00110797037f, -0.00129588682f, -0.000805845833f, 0.000136230257f,
    0.00105312397f, 0.00145706162f, 0.00110815384f, 0.00015413783f, -0.000928752299f, -0.00157229952f,
    -0.00141339959f, -0.000496944645f, 0.000727917184f, 0.00162635173f, 0.00170572812f, 0.000884066918f,
    -0.000446415477f, -0.00160441641f, -0.00196713558f, -0.00130368653f, 8.33837476e-05f, 0.00149289961f,
    0.00217798492f, 0.00174027949f, 0.000358152291f, -0.00128023338f, -0.00231767632f, -0.00217479235f,
    -0.000870865013f, 0.000957665616f, 0.00236540288f, 0.00258496613f, 0.00144284463f, -0.000520000875f,
    -0.0023009642f, -0.00294579449f, -0.00205745455f, -3.37209167e-05f, 0.00210563024f, 0.00323012332f,
    0.00269336277f, 0.000699684024f, -0.00176295638f, -0.00340930652f, -0.00332468911f, -0.00146885694f,
    0.00125958351f, 0.00345396181f, 0.00392136211f, 0.00232683169f, -0.000585749745f, -0.00333448639f,
    -0.00444930745f, -0.00325353956f, -0.000264055707f, 0.00302181952f, 0.004871062f, 0.00422361353f,
    0.00129126979f, -0.00248729647f, -0.00514555909f, -0.0052061202f, -0.00249302643f, 0.0017028033f,
    0.00522833085f, 0.00616505835f, 0.00386313768f, -0.000639445963f, -0.00507036457f, -0.00705914479f,
    -0.0053932718f, -0.000734747329f, 0.00461585401f, 0.00784121733f, 0.00707509974f, 0.00245928578f,
    -0.00379766454f, -0.0084568318f, -0.00890432857f, -0.00459014205f, 0.00252770609f, 0.00884032995f,
    0.0108875148f, 0.0072168801f, -0.000677402015f, -0.00890597422f, -0.0130550973f, -0.0104981242f,
    -0.00196454697f, 0.00852740556f, 0.0154895131f, 0.0147430263f, 0.00579346856f, -0.00748532405f,
    -0.0183950551f, -0.020626884f, -0.0116710616f, 0.00531230774f, 0.0223106481f, 0.0298976041f,
    0.0219211169f, -0.000697049196f, -0.0289995857f, -0.0486872494f, -0.0456696227f, -0.0122929001f,
    0.0484315269f, 0.122603126f, 0.189618886f, 0.229317397f,
    };

    // Holds the full impulse response, unfolded from the stored half. The mirror symmetry makes
    // the filter linear in phase, with a delay of (512 - 1) / 2 = 255.5 samples at the high rate,
    // about 64 at the low rate.
    struct FIRTable
    {
        FIRTable()
        {
            constexpr int half = CZIRKOversampler::tapCount / 2;
            for (int i = 0; i < half; ++i)
            {
                // Index 0 pairs with 511 and 255 with 256, so the two largest taps end up side by
                // side in the middle and no entry stays unset.
                taps[i] = firHalfTable[i];
                taps[CZIRKOversampler::tapCount - 1 - i] = firHalfTable[i];
            }
        }

        // The 16-byte alignment permits aligned loads of four floats at a time.
        alignas (16) float taps[CZIRKOversampler::tapCount];
    };
}

const float* CZIRKOversampler::getFIRTable() noexcept
{
    // The first call builds the table; C++ makes this initialisation thread-safe, and the pointer
    // stays valid for the life of the program.
    static const FIRTable table;
    return table.taps;
}

CZIRKOversampler::CZIRKOversampler (CZIRKSettings* settingsToUse)
    : settings (settingsToUse)
{
    // Called for its side effect: the table exists once an instance does, so reset merely fetches
    // the pointer.
    getFIRTable();
}

bool CZIRKOversampler::reset()
{
    // Back to pass-through, so setFactor4 is needed again after a reset wherever the four-times
    // rate is wanted.
    factor = 1;
    decimator.setFIRCoefficients (getFIRTable());
    std::fill (std::begin (stagingLeft), std::end (stagingLeft), 0.0f);
    std::fill (std::begin (stagingRight), std::end (stagingRight), 0.0f);
    return true;
}

void CZIRKOversampler::setFactor4()
{
    // The factor and the decimator reset belong together. Call this between streams, not per
    // block, because a reset in mid-stream would interrupt the filter.
    factor = 4;
    decimator.reset();
}

// Here n counts samples at the low rate, and factor times as many are written. Holding a sample
// keeps the level as it is, where inserting zeros would need a gain of 4. At factor 4 the two
// blocks must not overlap: the first input sample fills out[0] to out[3] before in[1] is read.
void CZIRKOversampler::upsampleBlock (juce::dsp::AudioBlock<float> source, juce::dsp::AudioBlock<float> destination, int n)
{
    const int f = juce::jmax (1, factor);
    const int channels = (int) juce::jmin ((size_t) 2, source.getNumChannels(), destination.getNumChannels());
    // The destination limit is converted to input samples: with factor 4 and room for 1000
    // samples, a request for 300 is cut to 250.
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

// Here n counts samples at the high rate, unlike in upsampleBlock. With fewer than two channels on
// either side the destination is left untouched. Working in place is possible, since output k is
// written after inputs 4k to 4k + 3 are read and later groups lie further on.
void CZIRKOversampler::downsampleBlock (juce::dsp::AudioBlock<float> source, juce::dsp::AudioBlock<float> destination, int n)
{
    const int f = juce::jmax (1, factor);
    if (source.getNumChannels() < 2 || destination.getNumChannels() < 2)
        return;

    n = juce::jmin (n, (int) source.getNumSamples());
    // Whole groups alone produce output: 1023 samples at factor 4 give 255 results, and the last
    // three samples are not filtered.
    const int outputs = juce::jmin (n / f, (int) destination.getNumSamples());

    // A silent block leaves the history alone, so the sound before the silence carries on after it.
    bool silent = true;
    // One non-zero sample in any source channel ends the search. A NaN also compares unequal to
    // zero, so it counts as sound.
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

    for (int k = 0; k < outputs; ++k)
    {
        if (silent)
        {
            outLeft[k] = 0.0f;
            outRight[k] = 0.0f;
        }
        else if (f != 4)
        {
            // Reached with factor 1, where outputs equals the clamped n and the samples map one to
            // one.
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
            // One call consumes a group of four stereo samples and returns one stereo sample, so
            // groups must arrive in time order.
            decimator.decimateStereo (stagingLeft, stagingRight, outLeft[k], outRight[k]);
        }
    }
}
