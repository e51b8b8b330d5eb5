/*
 * Runs each channel through two ten-pole vowel filters, blends their outputs by the vowel mix and
 * then blends the result with the dry input. prepareToPlay clears the filter memories and sets the
 * smoothers to the live values; processBlock then steps the fade and calls processStereoSample
 * once per sample. The filters are recursive, so their memory must carry over between blocks, and
 * reset is the way out when the output runs away.
 */
#include "nebulor/effects/CZIRKFormantFilter.h"

#include "nebulor/effects/ZIRKEffectConverters.h"
#include "nebulor/engine/CZIRKSettings.h"

CZIRKFormantFilter::CZIRKFormantFilter (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree,
                                        CZIRKSettings* settings, int busIndex)
    : CZIRKBusEffect (host, tree, settings, busIndex, "FORMANT FILTER", "m_bFormantOnOff")
{
}

const juce::StringArray& CZIRKFormantFilter::getVowelNames()
{
    // The position of a name is also its row in vowelCoefficients and the parameter's value, so
    // the order must match that table.
    static const juce::StringArray names { "A", "E", "I", "O", "U" };
    return names;
}

bool CZIRKFormantFilter::init()
{
    initParameters();
    reset();
    return true;
}

void CZIRKFormantFilter::initParameters()
{
    // Whole steps from 0 to 4, one for each name and coefficient row.
    const juce::NormalisableRange<float> vowel (0.0f, 4.0f, 1.0f);
    auto vowelToText = [] (float value) { return effectListIndexToText (getVowelNames(), value); };
    auto textToVowel = [] (const juce::String& text) { return textToEffectListIndex (getVowelNames(), text); };

    addOnOffParameter (&m_pOnOff, "Formant filter on / off");
    addParameter (&m_pDryWet, "m_fFormantDryWet", "Formant filter dry wet", "DryWet", 1, ZIRKEffectDest::formantDryWet,
                  juce::NormalisableRange<float> (0.0f, 100.0f), 100.0f,
                  floatValueToText, textToFloatValue);
    // The vowels are read every sample, so the effect does not listen to them.
    addParameter (&m_pVowelOne, "m_fFormantVowelOne", "Formant filter first formant vowel", "Vowel1", 2, ZIRKEffectDest::formantVowelOne,
                  vowel, 0.0f, vowelToText, textToVowel, continuous.withoutListener());
    addParameter (&m_pVowelTwo, "m_fFormantVowelTwo", "Formant filter second formant vowel", "Vowel2", 3, ZIRKEffectDest::formantVowelTwo,
                  vowel, 0.0f, vowelToText, textToVowel, continuous.withoutListener());
    addParameter (&m_pVowelMix, "m_fFormantVowelMix", "Formant filter vowel mix", "Mix", 4, ZIRKEffectDest::formantVowelMix,
                  juce::NormalisableRange<float> (0.0f, 100.0f), 0.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pGain, "m_fFormantGain", "Formant filter gain", "Gain", 5, ZIRKEffectDest::formantGain,
                  juce::NormalisableRange<float> (0.0f, 200.0f), 100.0f,
                  floatValueToText, textToFloatValue);
}

namespace
{
// One row per vowel: entry 0 scales the input, entries 1 to 10 weight the past ten outputs, newest
// first.
constexpr double vowelCoefficients[5][11] = {
    { 8.11044e-06, 8.943665402, -36.83889529, 92.01697887, -154.337906, 181.6233289, -151.8651235, 89.09614114, -35.10298511, 8.388101016, -0.923313471 },
    { 4.36215e-06, 8.90438318, -36.55179099, 91.05750846, -152.422234, 179.1170248, -149.6496211, 87.78352223, -34.60687431, 8.282228154, -0.914150747 },
    { 3.33819e-06, 8.893102966, -36.49532826, 90.96543286, -152.4545478, 179.4835618, -150.315433, 88.43409371, -34.98612086, 8.407803364, -0.932568035 },
    { 1.13572e-06, 8.994734087, -37.2084849, 93.22900521, -156.6929844, 184.596544, -154.3755513, 90.49663749, -35.58964535, 8.478996281, -0.929252233 },
    { 4.09431e-07, 8.997322763, -37.20218544, 93.11385476, -156.2530937, 183.7080141, -153.2631681, 89.59539726, -35.12454591, 8.338655623, -0.910251753 },
};

// One step of an all-pole filter: the new output is the scaled input plus the weighted past
// outputs in m.
float vowelStep (double* m, const double* c, float x)
{
    double sum = c[0] * x;
    for (int k = 0; k < 10; ++k)
        sum += c[k + 1] * m[k];
    const float y = (float) sum;
    // Shifts from the oldest end down; going upwards would copy m[0] into every slot.
    for (int k = 9; k > 0; --k)
        m[k] = m[k - 1];
    m[0] = y;
    return y;
}
} // namespace

void CZIRKFormantFilter::reset()
{
    for (auto& block : m_memory)
        for (auto& v : block)
            v = 0.0;
    // The fade restarts together with the memory, so filters that begin from zero are blended in
    // gradually.
    restartFadeIn();
}

void CZIRKFormantFilter::prepareToPlay (double, int blockSize)
{
    samplesPerBlock = blockSize;
    reset();
    for (auto* s : { &m_vowelMix, &m_dryWet, &m_gain })
        s->reset ((double) sampleRate, 0.02);
    if (m_pOnOff != nullptr)
    {
        // Start at the live values rather than ramping in from zero.
        m_vowelMix.setCurrentAndTargetValue (m_pVowelMix->load());
        m_dryWet.setCurrentAndTargetValue (m_pDryWet->load());
        m_gain.setCurrentAndTargetValue (m_pGain->load());
    }
}

void CZIRKFormantFilter::processStereoSample (float inL, float inR, float& outL, float& outR)
{
    m_vowelMix.setTargetValue (modulatedValue (m_settings, m_pVowelMix, ZIRKEffectDest::formantVowelMix, m_modContext));
    // Percent to a 0 to 1 share of the second vowel.
    const float d = m_vowelMix.getNextValue() * 0.01f;
    m_dryWet.setTargetValue (modulatedValue (m_settings, m_pDryWet, ZIRKEffectDest::formantDryWet, m_modContext));
    const float f = m_dryWet.getNextValue();
    m_gain.setTargetValue (modulatedValue (m_settings, m_pGain, ZIRKEffectDest::formantGain, m_modContext));
    const float g = m_gain.getNextValue() * 0.01f;

    // The vowels are not smoothed: a new value changes the coefficient row at once, while the
    // memory of past outputs carries on.
    const float p = modulatedValue (m_settings, m_pVowelOne, ZIRKEffectDest::formantVowelOne, m_modContext);
    const float q = modulatedValue (m_settings, m_pVowelTwo, ZIRKEffectDest::formantVowelTwo, m_modContext);
    // A vowel value outside the list (a modulated one, say) takes the nearest row.
    const double* rowP = vowelCoefficients[juce::jlimit (0, 4, (int) p)];
    const double* rowQ = vowelCoefficients[juce::jlimit (0, 4, (int) q)];

    // Both vowels run whatever the mix is, so each memory keeps following the input and a moving
    // mix finds both filters up to date.
    float aL = vowelStep (m_memory[0], rowP, inL);
    float aR = vowelStep (m_memory[1], rowP, inR);
    float bL = vowelStep (m_memory[2], rowQ, inL);
    float bR = vowelStep (m_memory[3], rowQ, inR);
    // The first vowel is turned down outside vowelStep; scaling inside it would put the reduced
    // value into the feedback and alter the filter.
    if (p == 0.0f)
    {
        aL *= 0.7f;
        aR *= 0.7f;
    }
    if (q == 0.0f)
    {
        bL *= 0.7f;
        bR *= 0.7f;
    }

    const float fL = (1.0f - d) * aL + d * bL;
    const float fR = (1.0f - d) * aR + d * bR;
    // The wet share does not reach 1 at the usual full setting: a fade counter of 2000 and DryWet
    // at 100 give 2000 * 100 * 0.000004 = 0.8, which leaves 0.2 of the dry signal.
    const float w = (float) fadeCounter.load() * f * 0.000004f;
    outL = g * (w * fL + (1.0f - w) * inL);
    outR = g * ((1.0f - w) * inR + w * fR);

    // Written as a negated range test so that NaN, for which both comparisons are false, also
    // triggers the reset. Without clearing the memory, a NaN or a runaway value would feed itself
    // forever.
    if (! (outL > -10.0f && outL < 10.0f) || ! (outR > -10.0f && outR < 10.0f))
        reset();
}

void CZIRKFormantFilter::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    // Returning here leaves the buffer as it came in, so the effect passes the dry signal.
    if (isFullyOff() || m_pOnOff == nullptr || buffer.getNumChannels() < 2)
        return;
    juce::ScopedNoDenormals noDenormals;
    m_modContext.voiceNo = modulationVoice();
    m_modContext.sampleIndex = 0;

    numSamples = juce::jmin (numSamples, buffer.getNumSamples());
    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    for (int i = 0; i < numSamples; ++i)
    {
        // Stepped before the sample is processed, as the wet share is computed from the counter.
        stepOnOffFade();
        m_modContext.sampleIndex = oversampled ? i / 4 : i;
        float outL, outR;
        processStereoSample (left[i], right[i], outL, outR);
        left[i] = outL;
        right[i] = outR;
    }
}
