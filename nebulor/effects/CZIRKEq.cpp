/*
 * Runs eight fixed-frequency biquad bands in series on each channel, blends the result with the
 * dry signal by the on/off fade, then applies an output gain. init() registers the parameters and
 * prepareToPlay() computes the coefficients for the current rate; after that, processBlock()
 * recomputes a band only when its gain parameter has moved. Gains are refreshed where a control
 * cell starts, and m_cellGain carries the output gain into a block that begins inside a cell.
 */
#include "nebulor/effects/CZIRKEq.h"

#include "nebulor/engine/CZIRKSettings.h"

CZIRKEq::CZIRKEq (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree,
                  CZIRKSettings* settings, int busIndex)
    : CZIRKBusEffect (host, tree, settings, busIndex, "EQUALIZER", "m_bEQOnOff")
{
}

bool CZIRKEq::init()
{
    initParameters();
    reset();
    return true;
}

void CZIRKEq::initParameters()
{
    // The default of 0.0 keeps a band out of the signal path, since processStereoSample() skips
    // it. The bands have no modulation destination; the output gain has one, which processBlock()
    // passes on when it asks for the modulated value.
    const juce::NormalisableRange<float> band (-20.0f, 20.0f);

    addOnOffParameter (&m_pOnOff, "EQ on / off");
    addParameter (&m_pBand1, "m_fEQ1", "EQ low shelf", "Low", 1, ZIRKEffectDest::none, band, 0.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pBand2, "m_fEQ2", "EQ notch at +/- 250hz", "250hz", 2, ZIRKEffectDest::none, band, 0.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pBand3, "m_fEQ3", "EQ notch at +/- 500hz", "500hz", 3, ZIRKEffectDest::none, band, 0.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pBand4, "m_fEQ4", "EQ notch at +/- 1kHz", "1kHz", 4, ZIRKEffectDest::none, band, 0.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pBand5, "m_fEQ5", "EQ notch at +/- 2kHz", "2kHz", 5, ZIRKEffectDest::none, band, 0.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pBand6, "m_fEQ6", "EQ notch at +/- 4kHz", "4kHz", 6, ZIRKEffectDest::none, band, 0.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pBand7, "m_fEQ7", "EQ notch at +/- 8kHz", "8kHz", 7, ZIRKEffectDest::none, band, 0.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pBand8, "m_fEQ8", "EQ high shelf", "High", 8, ZIRKEffectDest::none, band, 0.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pGain, "m_fEQGain", "EQ output gain", "Gain", 9, ZIRKEffectDest::eqGain,
                  juce::NormalisableRange<float> (0.0f, 200.0f), 100.0f,
                  floatValueToText, textToFloatValue);
}

namespace
{
// Indexed like the band parameters: entry 0 belongs to m_pBand1, entry 7 to m_pBand8.
constexpr float bandFrequencies[8] = { 50.0f, 250.0f, 500.0f, 1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f };
} // namespace

// The gain is loaded once and that same value goes into m_bandGains, so a parameter that moves
// meanwhile still differs from the stored one and is picked up at the next cell.
void CZIRKEq::updateBand (int band)
{
    std::atomic<float>* const values[numBands] = { m_pBand1, m_pBand2, m_pBand3, m_pBand4,
                                                   m_pBand5, m_pBand6, m_pBand7, m_pBand8 };
    const float gain = values[band]->load();
    const int type = band == 0 ? CZIRKBiQuad::lowShelf : band == numBands - 1 ? CZIRKBiQuad::highShelf : CZIRKBiQuad::peak;
    // At low rates the upper bands would sit at or above half the rate, where tan() turns over.
    const double frequency = juce::jmin ((double) bandFrequencies[band], sampleRate * 0.45);
    // At a rate of 22050 the limit is 9922.5, so the 16000 band is computed there while the 8000
    // band keeps its place.
    m_left[band].calcBiquad (type, frequency, (double) sampleRate, (double) 0.70710677f, (double) gain);
    m_right[band].copyCoefficients (m_left[band]);
    m_bandGains[band] = gain;
}

void CZIRKEq::updateAllBands()
{
    // Before initParameters() has run, the band pointers that updateBand() dereferences are null
    // as well.
    if (m_pOnOff == nullptr)
        return;
    for (int band = 0; band < numBands; ++band)
        updateBand (band);
}

void CZIRKEq::reset()
{
    for (int band = 0; band < numBands; ++band)
    {
        m_left[band].clearState();
        m_right[band].clearState();
    }
    restartFadeIn();
}

void CZIRKEq::prepareToPlay (double, int blockSize)
{
    samplesPerBlock = blockSize;
    // The rate comes from the inherited sampleRate, not from the unnamed first argument, so it
    // must be current before this call. The ramp of 0.02 s is 882 samples at 44100.
    m_gain.reset ((double) sampleRate, 0.02);
    if (m_pGain != nullptr)
        m_gain.setCurrentAndTargetValue (m_cellGain = m_pGain->load());
    // A change of rate alone leaves the gains equal to m_bandGains, which processBlock() takes as
    // nothing to do, so the bands are recomputed here.
    updateAllBands();
    reset();
}

void CZIRKEq::processStereoSample (float inL, float inR, float& yL, float& yR)
{
    float l = inL, r = inR;
    for (int band = 0; band < numBands; ++band)
    {
        if (m_bandGains[band] == 0.0f)
            continue;
        l = m_left[band].processSample (l);
        r = m_right[band].processSample (r);
    }
    yL = l;
    yR = r;
}

void CZIRKEq::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (isFullyOff() || m_pOnOff == nullptr || buffer.getNumChannels() < 2)
        return;
    juce::ScopedNoDenormals noDenormals;
    m_modContext.voiceNo = modulationVoice();
    m_modContext.sampleIndex = 0;

    std::atomic<float>* const values[numBands] = { m_pBand1, m_pBand2, m_pBand3, m_pBand4,
                                                   m_pBand5, m_pBand6, m_pBand7, m_pBand8 };
    numSamples = juce::jmin (numSamples, buffer.getNumSamples());
    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    const int cell = controlCellLength();

    // The bands and the output gain move once per control cell (they moved once per block before).
    forEachControlCell (numSamples, [&] (int start, int length, bool startsCell)
    {
        if (startsCell)
        {
            for (int band = 0; band < numBands; ++band)
                if (values[band]->load() != m_bandGains[band])
                    updateBand (band);
            m_modContext.sampleIndex = oversampled ? start / 4 : start;
            m_gain.setTargetValue (modulatedValue (m_settings, m_pGain, ZIRKEffectDest::eqGain, m_modContext));
            m_cellGain = m_gain.getNextValue();
            // getNextValue() has taken one step, so skipping cell - 1 more moves the ramp by one
            // whole cell.
            m_gain.skip (cell - 1);
        }

        // The gain is a percentage: 100 gives 1.0, which skips the multiplication below, and 200
        // gives 2.0.
        const float factor = m_cellGain * 0.01f;
        for (int i = start; i < start + length; ++i)
        {
            stepOnOffFade();
            float yL, yR;
            processStereoSample (left[i], right[i], yL, yR);
            // A counter of 2000 is fully wet; 500 gives 0.25, a quarter equalized and three
            // quarters dry.
            const float w = (float) fadeCounter.load() * 0.0005f;
            left[i] = (1.0f - w) * left[i] + w * yL;
            right[i] = (1.0f - w) * right[i] + w * yR;
            if (factor != 1.0f)
            {
                left[i] *= factor;
                right[i] *= factor;
            }
        }
    });
}
