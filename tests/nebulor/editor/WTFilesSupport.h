#pragma once

// Files as other programs write them, the editor's message boxes as a user sees them, and
// waiting for the editor's worker jobs.
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include <unistd.h>

namespace wtfiles
{
// An audio file written by JUCE's own writers: channel c, sample i = value (c, i).
inline bool writeAudioFile (const juce::File& file, bool aiff, int channels, int numSamples, double rate, int bits,
                            const std::function<float (int, int)>& value,
                            const juce::StringPairArray& metadata = {})
{
    file.deleteFile();
    std::unique_ptr<juce::AudioFormat> format;
    if (aiff)
        format = std::make_unique<juce::AiffAudioFormat>();
    else
        format = std::make_unique<juce::WavAudioFormat>();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format->createWriterFor (stream.get(), rate, (unsigned int) channels, bits, metadata, 0));
    if (writer == nullptr)
        return false;
    stream.release();
    juce::AudioBuffer<float> buffer (channels, juce::jmax (1, numSamples));
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (c, i, value (c, i));
    return writer->writeFromAudioSampleBuffer (buffer, 0, numSamples);
}

// A distinct value for every sample of every cycle, exactly representable in 16 bits.
inline float rampValue (int channel, int i)
{
    return (float) (((i * 7 + channel * 3000) % 32768) - 16384) / 32768.0f;
}

// The asynchronous message boxes open on the desktop.
struct ShownMessage
{
    juce::String title, text, button;
};

inline std::vector<juce::AlertWindow*> openAlerts()
{
    std::vector<juce::AlertWindow*> found;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
            found.push_back (alert);
    return found;
}

// Title and message of every open box (JUCE keeps "title. message" as its description), each
// one closed with its button, as a user does.
inline std::vector<ShownMessage> takeMessages()
{
    std::vector<ShownMessage> shown;
    for (auto* alert : openAlerts())
    {
        const auto title = alert->getName();
        juce::String button;
        for (auto* child : alert->getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child))
                button = b->getButtonText();
        shown.push_back ({ title, alert->getDescription().fromFirstOccurrenceOf (title + ". ", false, false), button });
        if (button.isNotEmpty())
            alert->triggerButtonClick (button);
        else
            alert->exitModalState (0);
    }
    controltest::pump (20);
    return shown;
}

inline bool waitUntil (const std::function<bool()>& done, int ms = 10000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + ms;
    while (! done())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        controltest::pump (5);
    }
    return true;
}
// The value the tests put at sample i of position p: every position different, negative
// values, a negative zero and denormal-free.
inline float cycleValue (int p, int i)
{
    if (i == 5)
        return -0.0f;
    return (float) std::sin (2.0 * juce::MathConstants<double>::pi * (p + 1) * i / CZIRKWaveTable::cycleLength) * (1.0f - 0.002f * (float) p);
}

// The loudest sample over all positions.
inline float peakOf (CZIRKWaveTable& t)
{
    float peak = 0;
    for (int pos = 0; pos < t.getNumPositions(); ++pos)
        for (float s : t.getNaiveTable (pos))
            peak = std::max (peak, std::abs (s));
    return peak;
}

struct Fixture : ::testing::Test
{
    void SetUp() override
    {
        nebulortest::ignoreXErrors();
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("zirk-tests")
                     .getNonexistentChildFile ("wtfiles-" + juce::String ((int) getpid()), "", false);
        ASSERT_TRUE (folder.createDirectory());
        p.setRateAndBufferSizeDetails (48000.0, 256);
        p.prepareToPlay (48000.0, 256);
    }

    void TearDown() override
    {
        takeMessages();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        p.releaseResources();
        folder.deleteRecursively();
    }

    ZIRKWaveTableEditorComponent& wt() { return *e.editor->getMainComponent()->getWaveTableEditor(); }
    CZIRKOscillatorBank& bank (int b) { return p.getEngine().getPoly().getOscillatorBank (b); }

    // A table whose sample i of position p is cycleValue (p, i).
    std::shared_ptr<CZIRKWaveTable> makeTable (int positions)
    {
        auto t = std::make_shared<CZIRKWaveTable> (p.getEngine().getSettings());
        t->addPositions (positions);
        for (int pos = 0; pos < positions; ++pos)
        {
            std::vector<float> cycle ((size_t) CZIRKWaveTable::cycleLength);
            for (int i = 0; i < CZIRKWaveTable::cycleLength; ++i)
                cycle[(size_t) i] = cycleValue (pos, i);
            t->setNaiveTable (pos, cycle, false, p.getWTmode());
        }
        return t;
    }

    // The edited bank plays a table of cycleValue positions (as after an edit and two blocks).
    void changeTable (int positions)
    {
        auto t = makeTable (positions);
        auto& b = bank (wt().getEditedBank());
        b.beginBackgroundEdit();
        b.setWavetable (t);
        b.endBackgroundEdit();
        controltest::playBlock (p);
        controltest::playBlock (p);
    }

    bool jobsDone() { return waitUntil ([&] { return wt().getRunningFileJobs() == 0; }); }
    controltest::OpenEditor e;
    ZIRKAudioProcessor& p = *e.processor;
    juce::File folder;
};
} // namespace wtfiles
