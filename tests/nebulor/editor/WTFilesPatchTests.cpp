// A playable patch made from the sample's selection.
#include <gtest/gtest.h>

#include <cmath>

#include "WTFilesSupport.h"
#include "nebulor/engine/ZIRKSynthesiserSound.h"

using namespace controltest;
using namespace wtfiles;

namespace
{
const double twoPi = juce::MathConstants<double>::pi * 2.0;

struct WTFilesPatch : Fixture
{
    // Hands the engine a sine with a period of 441 samples, which is 100 Hz at 44100, at a quarter
    // of full level and upside down on the second channel. The caller keeps the returned sound to
    // set its pending loop before the patch is made.
    ZIRKSamplerSound::Ptr giveSample (int channels, int length)
    {
        juce::AudioBuffer<float> audio (channels, length);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < length; ++i)
                audio.setSample (c, i, (float) (0.25 * std::sin (twoPi * i / 441.0) * (c == 0 ? 1.0 : -1.0)));
        juce::BigInteger notes;
        notes.setRange (0, 128, true);
        ZIRKSamplerSound::Ptr sound = new ZIRKSamplerSound ("choir.wav", audio, length, 44100, notes, 60);
        p.getEngine().getPoly().getSynthSound()->addSamplerSoundChanged (sound.get());
        return sound;
    }
    float raw (const char* id) { return p.getParameterTree().getRawParameterValue (id)->load(); }
    juce::String text (const char* id) { return p.getParameterTree().getParameter (id)->getCurrentValueAsText(); }
};
} // namespace

TEST_F (WTFilesPatch, ASecondOfSampleBecomesASweptTableWithAnLfoOrAnEnvelope)
{
    auto sound = giveSample (2, 88200);
    sound->setLoopPending (10000, 10000 + 44100); // one second
    // Asks for 20 cycles from the selection; the check below accepts 19.
    p.setParameterText ("m_iWavWTPos", "20", true);

    // Both flags true give a stereo patch swept by LFO5: the left channel goes to bank 0 and the
    // right to bank 1, with their oscillators panned apart. The call below with both false sweeps
    // with MSEG5 instead.
    wt().createPatchFromSample (true, true);
    EXPECT_FLOAT_EQ (raw ("m_fLFOFreq_LFO5"), 0.5f);
    EXPECT_EQ (text ("m_uLFOWave_LFO5"), "Saw");
    EXPECT_EQ (text ("m_uModMatSrce1"), "LFO5");
    EXPECT_EQ (text ("m_uModMatDest1"), "OscAWTPos");
    EXPECT_EQ (text ("m_uModMatSrce2"), "LFO5");
    EXPECT_EQ (text ("m_uModMatDest2"), "OscBWTPos");
    EXPECT_EQ (raw ("m_fOscPan_OscA"), -100.0f);
    EXPECT_EQ (raw ("m_fOscPan_OscB"), 100.0f);
    EXPECT_EQ (raw ("m_iOscOct_OscB"), -2.0f);
    EXPECT_EQ (text ("m_bSamplerOnOff"), "Off");
    EXPECT_EQ (wt().getEditedBank(), 0);
    // Blocks are played before the banks are read, so that the tables checked are those the engine
    // has taken over.
    playBlock (p);
    playBlock (p);
    for (int b : { 0, 1 })
    {
        SCOPED_TRACE (b);
        auto t = bank (b).getWavetable();
        EXPECT_GE (t->getNumPositions(), 19);
        EXPECT_EQ (t->getWaveTableName(), b == 0 ? "choir.wav (L)" : "choir.wav (R)");
        // The source peaks at 0.25, so a peak of 1 shows that the level was raised.
        EXPECT_NEAR (peakOf (*t), 1.0f, 1.0e-4f) << "normalized over the whole table";
        EXPECT_TRUE (t->isMultiSelect());
        EXPECT_EQ (t->getSelectionEnd(), t->getNumPositions() - 1);
    }

    wt().createPatchFromSample (false, false);
    EXPECT_EQ (text ("m_uModMatSrce1"), "MSEG5Env");
    // The selection's 44100 samples last 1000 ms, and that is the time expected for attack and
    // release.
    EXPECT_FLOAT_EQ (raw ("m_fAttackTime_MSEG5"), 1000.0f);
    EXPECT_FLOAT_EQ (raw ("m_fReleaseTime_MSEG5"), 1000.0f);
    // The array counts from 0, so index 4 is MSEG5. The editor's copy of the envelope must agree
    // with the parameters.
    auto& envelope = p.getEngine().getSettings().msegEditor[4];
    EXPECT_EQ (envelope.getEnvMode(), 1);
    EXPECT_NEAR (envelope.getAttackTime(), 1000.0, 1.0e-3);
    EXPECT_TRUE (envelope.isChanged());
}

TEST_F (WTFilesPatch, AnEmptySelectionMakesNoPatch)
{
    auto sound = giveSample (1, 1000);
    // Start and end are equal, so the selection holds no samples.
    sound->setLoopPending (500, 500);
    const auto lfoBefore = raw ("m_fLFOFreq_LFO5");
    const auto tableBefore = bank (0).getWavetable();
    wt().createPatchFromSample (false, true);
    EXPECT_EQ (raw ("m_fLFOFreq_LFO5"), lfoBefore);
    // A table made by mistake would be picked up during this block. Comparing the pointers
    // afterwards shows that the old one is still in place.
    playBlock (p);
    EXPECT_EQ (bank (0).getWavetable(), tableBefore);
}
