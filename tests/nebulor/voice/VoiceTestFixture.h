#pragma once

#include <gtest/gtest.h>

#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

#include <memory>

// A processor for its parameter tree and settings; voice parts are built standalone on top.
class VoiceTestFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<ZIRKAudioProcessor>();
        settings = &processor->getEngine().getSettings();
        settings->sampleRate = 48000;
    }

    void set (const juce::String& id, float plain)
    {
        auto* p = processor->getParameterTree().getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    std::unique_ptr<ZIRKAudioProcessor> processor;
    CZIRKSettings* settings = nullptr;
};
