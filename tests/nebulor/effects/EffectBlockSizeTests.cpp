// Every effect of a bus renders the same samples however the host cuts its blocks: its controls
// move on the engine's absolute control grid, not once per call.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "../engine/PlayRig.h"
#include "support/ScratchHome.h"

namespace
{
// Notes at odd sample positions; the last voice's release ends well inside the render, so the
// oversampled effects' decimator tail and the effects' own tails are compared as well.
std::vector<playrig::Note> phrase()
{
    return { { 48, 0.0123, 0.0711 }, { 72, 0.0517, 0.1093 }, { 60, 0.0899, 0.1351 } };
}
constexpr double renderSeconds = 0.3;

struct EffectCase
{
    const char* name;
    const char* onOff;   // empty: no effect switched on (the bus alone)
    std::vector<std::pair<const char*, float>> settings;
    // Moved by the global LFO 1 through matrix slots 1 and 2.
    std::vector<const char*> modulated;
};

const std::vector<EffectCase>& cases()
{
    static const std::vector<EffectCase> all {
        { "equalizer", "m_bEQOnOff", { { "m_fEQ1", 6.0f }, { "m_fEQ5", -8.0f } }, { "m_fEQGain" } },
        { "chorus", "m_bChorusOnOff", {}, { "m_fChorusDepth", "m_fChorusGain" } },
        { "phaser", "m_bPhaserOnOff", {}, { "m_fPhaserWidth", "m_fPhaserGain" } },
        { "flanger", "m_bFlangerOnOff", {}, { "m_fFlangerDelay", "m_fFlangerGain" } },
        { "atomizer", "m_bAtomizerOnOff", {}, { "m_fAtomizerHighcut", "m_fAtomizerGain" } },
        { "distortion", "m_bDistortionOnOff", {}, { "m_fDistDrive", "m_fDistGain" } },
        { "bitcrush", "m_bBitcrushOnOff", {}, { "m_fBitcrushBitdepth", "m_fBitcrushGain" } },
        { "comb filter", "m_bCombOnOff", {}, { "m_fCombFrequOffset", "m_fCombGain" } },
        { "formant filter", "m_bFormantOnOff", {}, { "m_fFormantVowelMix", "m_fFormantGain" } },
        { "compressor", "m_bMBCompOffOn", {}, { "m_fMBCompFcLow", "m_fMBCompFcHigh" } },
        { "limiter", "m_bLimiterOffOn", {}, { "m_fLimiterThreshold", "m_fLimiterMakeupGain" } },
        { "delay", "m_bDelayOnOff", {}, { "m_fDelayFeedback", "m_fDelayGain" } },
        { "reverb", "m_bReverbOnOff", {}, { "m_fReverbSize", "m_fReverbGain" } },
        { "waveshaper", "m_bWaveshaperOnOff", {}, { "m_fWaveshaperDrive", "m_fWaveshaperGain" } },
        { "mono cut", "", { { "m_fMBMonoFrequency", 180.0f } }, { "m_fMBMonoFrequency" } },
    };
    return all;
}

juce::AudioBuffer<float> render (const EffectCase& c, bool modulate, double rate, int block)
{
    playrig::Player p (rate, block);
    if (*c.onOff != 0)
        p.set (c.onOff, 1.0f);
    for (const auto& [id, value] : c.settings)
        p.set (id, value);
    if (modulate)
    {
        // A global LFO fast enough to move the controls many times within a note.
        p.set ("m_bLFOPerVoice_LFO1", 0.0f);
        p.set ("m_fLFOFreq_LFO1", 9.0f);
        for (size_t slot = 0; slot < c.modulated.size(); ++slot)
        {
            const juce::String n (slot + 1);
            p.set ("m_uModMatSrce" + n, 9.0f);
            const int destination = p.processor->getModDestinationIndex (c.modulated[slot]);
            EXPECT_GT (destination, 0) << c.modulated[slot];
            p.set ("m_uModMatDest" + n, (float) destination);
            p.set ("m_fModMatVal" + n, slot == 0 ? 45.0f : -30.0f);
        }
    }
    return p.play (phrase(), renderSeconds);
}
// The largest difference between two renders that the engine's silence rule does not explain.
// The engine writes a block whose samples all lie within +-1.175494351e-7 as zeros, so a quiet
// tail cut into other blocks may read 0 in one render where the other keeps a sample that small.
float unexplainedDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    constexpr float silence = 1.175494351e-7f;
    float peak = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < juce::jmin (a.getNumSamples(), b.getNumSamples()); ++i)
        {
            const float x = a.getSample (c, i), y = b.getSample (c, i);
            const bool silenced = (x == 0.0f && std::abs (y) <= silence) || (y == 0.0f && std::abs (x) <= silence);
            if (! silenced)
                peak = juce::jmax (peak, std::abs (x - y));
        }
    return peak;
}
} // namespace

// Each effect alone in bus 1, still and with its main controls moved by an LFO, at three rates:
// the blocks a host might use against 512. A cell of the grid ends mid-block for all of them
// but 4096, and blocks of 1 and 7 start most calls inside a cell.
TEST (EffectBlockSize, EveryEffectRendersTheSameSamplesAtEveryBlockSize)
{
    const testsupport::NestedScratchHome home ("NEBULOR_HOME");
    const int blocks[] = { 1, 7, 64, 100, 4096 };
    const bool verbose = std::getenv ("NEBULOR_BLOCK_SIZE_FIGURES") != nullptr;
    const bool fullGrid = std::getenv ("NEBULOR_FULL_BLOCK_GRID") != nullptr;

    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (size_t e = 0; e < cases().size(); ++e)
            for (bool modulate : { false, true })
            {
                if (! fullGrid && ! modulate && rate != 48000.0)
                    continue;
                const auto& c = cases()[e];
                const auto what = juce::String (c.name) + (modulate ? " (LFO)" : "") + " at " + juce::String (rate) + " Hz";
                const auto reference = render (c, modulate, rate, 512);
                ASSERT_GT (reference.getMagnitude (0, reference.getNumSamples()), 0.01f) << what << " plays";

                for (int block : blocks)
                {
                    // Each render builds an instrument: every case at every block at 48 kHz, and at
                    // the other rates the moving controls at blocks 7 (calls starting inside cells)
                    // and 4096 (calls of many cells); one-sample blocks at one rate per case.
                    // NEBULOR_FULL_BLOCK_GRID plays every pair.
                    const double oneSampleRate = e % 3 == 0 ? 44100.0 : e % 3 == 1 ? 48000.0 : 96000.0;
                    const bool played = fullGrid || (block == 1 ? modulate && rate == oneSampleRate
                                                                : rate == 48000.0 || (modulate && (block == 7 || block == 4096)));
                    if (! played)
                        continue;
                    const float difference = unexplainedDifference (render (c, modulate, rate, block), reference);
                    if (verbose)
                        std::printf ("%-28s block %4d: %.3g\n", what.toRawUTF8(), block, (double) difference);
                    EXPECT_EQ (difference, 0.0f) << what << ", block " << block;
                }
            }
}
