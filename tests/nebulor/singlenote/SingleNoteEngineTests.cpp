/*
 * Plays one note-on through 100 processor blocks, joins the left channel of each and measures its
 * frequency from interpolated upward zero crossings. The processor is prepared before the bank A
 * parameters are set and the first block is rendered.
 */
#include <gtest/gtest.h>

#include "nebulor/processor/ZIRKAudioProcessor.h"

#include <cmath>
#include <vector>

namespace
{
void set (ZIRKAudioProcessor& p, const juce::String& id, float plain)
{
    auto* param = p.getParameterTree().getParameter (id);
    ASSERT_NE (param, nullptr) << id;
    param->setValueNotifyingHost (param->convertTo0to1 (plain));
}
} // namespace

// The whole road: a MIDI note through the processor's block comes out of bank A's saw at its pitch.
TEST (SingleNoteEngine, NoteThroughTheProcessorSoundsAtItsPitch)
{
    constexpr double rate = 48000.0;
    constexpr int block = 480;
    auto processor = std::make_unique<ZIRKAudioProcessor>();
    processor->setRateAndBufferSizeDetails (rate, block);
    processor->prepareToPlay (rate, block);
    set (*processor, "m_bOscOnOff_OscA", 1.0f);
    set (*processor, "m_iNumOscs_OscA", 1.0f);

    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, block);
    for (int b = 0; b < 100; ++b)
    {
        juce::MidiBuffer midi;
        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0);
        buffer.clear();
        processor->processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
    }

    double first = -1.0, last = -1.0;
    int crossings = 0;
    // The first 4800 samples, 0.1 s, are left out so that the note's onset does not enter the
    // measurement.
    for (size_t i = 4801; i < out.size(); ++i)
        if (out[i - 1] < 0.0f && out[i] >= 0.0f)
        {
            // Linear interpolation between the two samples: values -0.2 and 0.6 put the crossing
            // at i - 1 + 0.25.
            const double t = (double) (i - 1) + out[i - 1] / (double) (out[i - 1] - out[i]);
            first = first < 0.0 ? t : first;
            last = t;
            ++crossings;
        }
    ASSERT_GT (crossings, 100);
    // N crossings span N - 1 periods; the assertion above also keeps the divisor from being zero.
    EXPECT_NEAR ((crossings - 1) * rate / (last - first), 440.0, 1.0);
}
