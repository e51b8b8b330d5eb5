/*
 * Builds a prepared processor and one voice beside it, then lets tests start notes and render
 * blocks of any length up to blockSize. Data runs from the parameters into the settings and banks,
 * through the envelopes into the per-voice buffers, through the voice into the pool, and ends
 * appended to left and right. These two keep growing, so a test clears them before it measures a
 * new note. Parameters that shape a start are set before start(), which updates the banks first.
 */
#pragma once

#include <gtest/gtest.h>

#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/engine/CZIRKSingleNote.h"
#include "nebulor/engine/CZIRKXperience.h"
#include "nebulor/engine/ZIRKBlockBuffers.h"
#include "nebulor/engine/ZIRKSynthesiserSound.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

#include <cmath>
#include <memory>
#include <vector>

// One voice of a prepared processor, driven without the synthesiser: the fixture renders the
// voice's amplitude envelope (MSEG 1) into the per-voice buffers the way the synthesiser does,
// then the voice, and collects one source sum. Only bank A sounds unless a test switches more on.
class SingleNoteFixture : public ::testing::Test
{
protected:
    static constexpr double rate = 48000.0;
    static constexpr int blockSize = 512;
    static constexpr int voiceNumber = 3;

    void SetUp() override
    {
        processor = std::make_unique<ZIRKAudioProcessor>();
        processor->setRateAndBufferSizeDetails (rate, blockSize);
        processor->prepareToPlay (rate, blockSize);
        engine = &processor->getEngine();
        settings = &engine->getSettings();
        poly = &engine->getPoly();
        pool = &engine->getBlockBuffers();
        pool->prepareForBlock (blockSize, false);
        // Every envelope request is dropped and only the first is raised again, as MSEG 1 is the
        // one these tests rely on.
        for (auto& f : pool->msegNeeded)
            f.store (false);
        pool->msegNeeded[0].store (true);

        set ("m_bOscOnOff_OscA", 1.0f);
        set ("m_iNumOscs_OscA", 1.0f);
        for (auto id : { "m_bOscOnOff_OscB", "m_bOscOnOff_OscC", "m_bOscOnOff_OscD", "m_bNoiseOnOff", "m_bSamplerOnOff" })
            set (id, 0.0f);
        set ("m_fAttackTime_MSEG1", 0.0f);
        set ("m_fSustainLevel_MSEG1", 100.0f);

        voice = std::make_unique<CZIRKSingleNote> (settings, poly, voiceNumber);
        voice->setCurrentPlaybackSampleRate (rate);
        voice->init();
        sound = new ZIRKSynthesiserSound();
    }

    // The voice holds raw pointers into the processor's engine, so it goes before the processor
    // does.
    void TearDown() override
    {
        voice.reset();
        sound = nullptr;
        processor.reset();
    }

    // Takes the value in the parameter's own units and normalises it for the host call. The
    // assertion leaves only this helper, so after an unknown id the test itself runs on.
    void set (const juce::String& id, float plain)
    {
        auto* p = processor->getParameterTree().getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    // The banks are updated before the note starts, so parameters set just before this call reach
    // the new note. 8192 is the centred pitch wheel.
    void start (int note, bool legato = false)
    {
        voice->updateOscillatorBanks();
        voice->startNote (note, 100.0f, sound.get(), 8192, legato);
    }

    // One block of n samples: envelopes, then the voice. Appends the chosen source sum.
    void render (int n, int source = ZIRKBlockBuffers::oscA)
    {
        pool->prepareForBlock (n, true);
        for (int k = 0; k < CZIRKVca::numEnvelopes; ++k)
        {
            // Envelopes go first, because the voice reads their samples for the same range. An
            // unused or finished envelope is neither rendered nor marked active for this block.
            auto& e = voice->vca.envelopes[(size_t) k];
            if (! voice->vca.isInUse (k) || ! e.isActive())
                continue;
            e.renderSamples (settings->voiceMSEGBuffers[voiceNumber][(size_t) k].getWritePointer (0), 0, n, false);
            pool->markMSEGActive (k, voiceNumber, 0, n);
        }
        voice->renderNextBlock (*pool, 0, n);
        const auto& sum = pool->getSourceBuffer (source);
        left.insert (left.end(), sum.getReadPointer (0), sum.getReadPointer (0) + n);
        right.insert (right.end(), sum.getReadPointer (1), sum.getReadPointer (1) + n);
    }

    // Splits a long request into blocks: 1200 samples become 512, 512 and 176. A total of zero
    // renders nothing.
    void renderSamples (int total, int source = ZIRKBlockBuffers::oscA)
    {
        while (total > 0)
        {
            const int n = std::min (total, blockSize);
            render (n, source);
            total -= n;
        }
    }

    // Largest magnitude in [from, to), with the end cut to the vector's size; an empty range gives
    // 0, so a check for silence needs samples in its range to mean anything.
    static float peak (const std::vector<float>& x, size_t from, size_t to)
    {
        float m = 0.0f;
        for (size_t i = from; i < std::min (to, x.size()); ++i)
            m = std::max (m, std::abs (x[i]));
        return m;
    }

    // Frequency from the upward zero crossings after `from`, interpolated between samples.
    static double zeroCrossingFrequency (const std::vector<float>& x, size_t from)
    {
        double first = -1.0, last = -1.0;
        int crossings = 0;
        for (size_t i = from + 1; i < x.size(); ++i)
        {
            if (x[i - 1] < 0.0f && x[i] >= 0.0f)
            {
                const double t = (double) (i - 1) + x[i - 1] / (double) (x[i - 1] - x[i]);
                if (first < 0.0)
                    first = t;
                last = t;
                ++crossings;
            }
        }
        // Fewer than two crossings hold no full period, so the result is 0 instead of a division
        // by zero.
        return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
    }

    std::unique_ptr<ZIRKAudioProcessor> processor;
    CZIRKXperience* engine = nullptr;
    CZIRKSettings* settings = nullptr;
    CZIRKPoly* poly = nullptr;
    ZIRKBlockBuffers* pool = nullptr;
    std::unique_ptr<CZIRKSingleNote> voice;
    ZIRKSynthesiserSound::Ptr sound;
    std::vector<float> left, right;
};
