#pragma once

#include <gtest/gtest.h>

#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/engine/CZIRKSingleNote.h"
#include "nebulor/engine/CZIRKXperience.h"
#include "nebulor/engine/ZIRKBlockBuffers.h"
#include "nebulor/engine/ZIRKSynthesiser.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

#include <memory>

// A prepared processor whose synthesiser is driven directly, block by block, without the engine's
// block around it: the tests pick the polyphony, the modulators in use and the MIDI.
class SynthTestFixture : public ::testing::Test
{
protected:
    static constexpr double rate = 48000.0;
    static constexpr int blockSize = 512;

    void SetUp() override
    {
        processor = std::make_unique<ZIRKAudioProcessor>();
        processor->setRateAndBufferSizeDetails (rate, blockSize);
        processor->prepareToPlay (rate, blockSize);
        engine = &processor->getEngine();
        settings = &engine->getSettings();
        poly = &engine->getPoly();
        synth = &poly->getSynthesiser();
        pool = &engine->getBlockBuffers();
        // MSEG 1 is the amplitude envelope: in use, so notes start and release it.
        pool->msegNeeded[0].store (true);
    }

    void setPolyphony (int voices)
    {
        settings->numberOfVoices = voices;
        settings->requestedNumberOfVoices = voices;
        poly->updatePolyphony();
        ASSERT_EQ (synth->getNumVoices(), voices);
    }

    void set (const juce::String& id, float plain)
    {
        auto* p = processor->getParameterTree().getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    void render (const juce::MidiBuffer& midi, int numSamples = blockSize)
    {
        pool->prepareForBlock (numSamples, true);
        synth->renderNextBlock (*pool, midi, numSamples);
    }

    void render (int numSamples = blockSize) { render (juce::MidiBuffer(), numSamples); }

    CZIRKSingleNote& voice (int i) { return *static_cast<CZIRKSingleNote*> (synth->getVoice (i)); }

    // Index of the voice playing note, -1 when none.
    int voicePlaying (int note)
    {
        for (int i = 0; i < synth->getNumVoices(); ++i)
            if (synth->getVoice (i)->getCurrentlyPlayingNote() == note)
                return i;
        return -1;
    }

    int activeVoices()
    {
        int n = 0;
        for (int i = 0; i < synth->getNumVoices(); ++i)
            n += synth->getVoice (i)->isVoiceActive() ? 1 : 0;
        return n;
    }

    std::unique_ptr<ZIRKAudioProcessor> processor;
    CZIRKXperience* engine = nullptr;
    CZIRKSettings* settings = nullptr;
    CZIRKPoly* poly = nullptr;
    ZIRKSynthesiser* synth = nullptr;
    ZIRKBlockBuffers* pool = nullptr;
};
