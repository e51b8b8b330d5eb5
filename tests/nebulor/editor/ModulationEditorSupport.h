#pragma once

// What the modulation editor tests share: plain parameter values set as the host sets them,
// notes played through the processor on the calling thread, and a colour distance for pixels.
#include "TabPanelTestSupport.h"

#include <cstdlib>

namespace modtest
{
inline void setPlain (ZIRKAudioProcessor& p, const juce::String& id, float value)
{
    auto* parameter = p.getParameterTree().getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Largest difference of the three colour channels.
inline int distance (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()) });
}

// Runs the message loop until a display has rendered once more (at most two seconds: the
// machine may be loaded).
template <typename Display>
void waitForRender (Display& display)
{
    const int before = display.getRenderCount();
    const auto end = juce::Time::getMillisecondCounterHiRes() + 2000.0;
    while (display.getRenderCount() == before && juce::Time::getMillisecondCounterHiRes() < end)
        controltest::pump (5);
}

inline void playBlocks (ZIRKAudioProcessor& p, int blocks, juce::MidiBuffer midi = {})
{
    juce::AudioBuffer<float> buffer (2, 256);
    for (int i = 0; i < blocks; ++i)
    {
        buffer.clear();
        p.processBlock (buffer, midi);
        midi.clear();
    }
}

// Count notes from C2 upwards, a whole tone apart, then some blocks.
inline void playNotes (ZIRKAudioProcessor& p, int count, int blocks)
{
    juce::MidiBuffer midi;
    for (int k = 0; k < count; ++k)
        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + 2 * k, (juce::uint8) 100), k);
    playBlocks (p, blocks, midi);
}

inline void releaseNotes (ZIRKAudioProcessor& p, int count)
{
    juce::MidiBuffer midi;
    for (int k = 0; k < count; ++k)
        midi.addEvent (juce::MidiMessage::noteOff (1, 36 + 2 * k), k);
    playBlocks (p, 1, midi);
}
} // namespace modtest
