/*
 * Compares a filter's output sum with the per-voice buffers that feed it, and follows a filter's
 * ringing after its note has ended. Each test sets routing and dry/wet, plays notes, renders, and
 * then reads the pool. The pool holds the block rendered last, so both sides of a comparison must
 * be read before the next render. A fully dry filter passes its input through, which makes that
 * input visible at the output.
 */
#include "SynthTestFixture.h"

#include <cmath>

// The voices' sources go to a filter by their routing; the filter's dry part, its chained
// inputs and its tail after the voice's envelopes end are what the routing decides.
class FilterRouting : public SynthTestFixture
{
protected:
    void SetUp() override
    {
        SynthTestFixture::SetUp();
        setPolyphony (4);
        set ("m_bOscOnOff_OscA", 1.0f);
        set ("m_uOscRouting1_OscA", 1.0f); // Filter1
        set ("m_uOscRouting2_OscA", 0.0f);
        set ("m_bOnOff_Filter1", 1.0f);
        set ("m_uFilterRouting_Filter1", 7.0f); // Master
        set ("m_uFilterRouting2_Filter1", 0.0f);
        set ("m_bOnOff_Filter2", 0.0f);
        set ("m_bOnOff_Filter3", 0.0f);
    }

    // Both notes start at sample 0 of one block. The tests render a second block before they
    // compare, so they look at sounding voices and not at the onset.
    void playChord()
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
        midi.addEvent (juce::MidiMessage::noteOn (1, 55, (juce::uint8) 100), 0);
        render (midi);
    }

    // Sum over the voices of one per-voice buffer, one channel.
    std::vector<float> voiceSum (bool filterBuffer, int index, int channel, int n = blockSize)
    {
        std::vector<float> sum ((size_t) n, 0.0f);
        // Idle voices are added too, so the comparison also relies on their buffers holding
        // silence.
        for (int v = 0; v < synth->getNumVoices(); ++v)
        {
            auto& b = filterBuffer ? pool->getVoiceFilterBuffer (index, v) : pool->getVoiceSourceBuffer (index, v);
            for (int i = 0; i < n; ++i)
                sum[(size_t) i] += b.getSample (channel, i);
        }
        return sum;
    }

    // The louder of the two channels counts, so a result of 0 means that both are exactly silent.
    static float peak (const juce::AudioBuffer<float>& b, int n = blockSize)
    {
        return juce::jmax (b.getMagnitude (0, 0, n), b.getMagnitude (1, 0, n));
    }

    void expectEqualSignals (const juce::AudioBuffer<float>& out, int channel, const std::vector<float>& expected, float gain)
    {
        float maxError = 0.0f, maxExpected = 0.0f;
        for (int i = 0; i < blockSize; ++i)
        {
            maxError = std::max (maxError, std::abs (out.getSample (channel, i) - gain * expected[(size_t) i]));
            maxExpected = std::max (maxExpected, std::abs (gain * expected[(size_t) i]));
        }
        // Without this floor two silent signals would count as equal. The tolerance grows with
        // signals above 1: a peak of 2.5 allows 2.5e-5, a peak of 0.3 still 1e-5.
        ASSERT_GT (maxExpected, 1.0e-3f) << "the voices rendered nothing";
        EXPECT_LT (maxError, 1.0e-5f * std::max (1.0f, maxExpected)) << "channel " << channel;
    }
};

TEST_F (FilterRouting, FullyDryFilterPassesTheSumOfItsSources)
{
    set ("m_fFilterDryWet_Filter1", 0.0f);
    playChord();
    render();

    const auto& out = pool->getSourceBuffer (ZIRKBlockBuffers::filter1);
    for (int ch = 0; ch < 2; ++ch)
        expectEqualSignals (out, ch, voiceSum (false, 0, ch), 1.0f);
}

TEST_F (FilterRouting, FilterOneRoutedTwiceToFilterTwoFeedsItTwice)
{
    set ("m_fFilterDryWet_Filter1", 100.0f);
    set ("m_uFilterRouting_Filter1", 2.0f);  // Filter2
    set ("m_uFilterRouting2_Filter1", 2.0f); // Filter2 again
    set ("m_bOnOff_Filter2", 1.0f);
    // Filter 2 is fully dry, so its output is its plain input. With both of filter 1's routings
    // pointing at it, that is twice the sum of filter 1's voice buffers, hence the gain of 2.
    set ("m_fFilterDryWet_Filter2", 0.0f);
    set ("m_uFilterRouting_Filter2", 7.0f);
    playChord();
    render();

    const auto& out = pool->getSourceBuffer (ZIRKBlockBuffers::filter2);
    for (int ch = 0; ch < 2; ++ch)
        expectEqualSignals (out, ch, voiceSum (true, 0, ch), 2.0f);
}

TEST_F (FilterRouting, FilterTailRingsOutAfterTheEnvelopesEnd)
{
    set ("m_fFilterDryWet_Filter1", 100.0f);
    // A low cutoff with some resonance lets the filter ring on after its input stops.
    set ("m_fFilterCutoff_Filter1", 300.0f);
    set ("m_fFilterReso_Filter1", 40.0f);
    juce::MidiBuffer on;
    on.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
    render (on);
    render();
    // The voice is looked up while the note is still held, since its index is needed after the
    // note has ended.
    const int v = voicePlaying (48);
    ASSERT_GE (v, 0);
    synth->noteOff (1, 48, 0.0f, false);

    // True when at least one envelope of this voice was active on at least one sample of the block
    // rendered last, so a block in which an envelope ends still counts as enveloped.
    auto enveloped = [&]
    {
        for (int k = 0; k < ZIRKBlockBuffers::numMSEGs; ++k)
        {
            for (int i = 0; i < blockSize; ++i)
                if (pool->isMSEGActive (k, v, i))
                    return true;
        }
        return false;
    };

    bool tailAfterEnvelopes = false;
    int silentBlock = -1;
    for (int b = 0; b < 400 && silentBlock < 0; ++b)
    {
        render();
        const float out = peak (pool->getSourceBuffer (ZIRKBlockBuffers::filter1));
        // Only a block with no envelope activity at all and some output proves a tail.
        if (! enveloped() && out > 0.0f)
            tailAfterEnvelopes = true;
        if (voice (v).filterSilent[0] != 0)
            silentBlock = b;
    }

    EXPECT_TRUE (tailAfterEnvelopes);
    ASSERT_GE (silentBlock, 0);
    // The voice may end only once its filter is silent; ending with the envelopes would cut the
    // tail off.
    EXPECT_FALSE (voice (v).isVoiceActive());
    // What the slot's decimator still holds drains to exact silence within a few blocks, and stays.
    int drained = -1;
    for (int b = 0; b < 64 && drained < 0; ++b)
    {
        render();
        if (peak (pool->getSourceBuffer (ZIRKBlockBuffers::filter1)) == 0.0f)
            drained = b;
    }
    ASSERT_GE (drained, 0);
    // One more block shows that the silence lasts and was not a single quiet block.
    render();
    EXPECT_EQ (peak (pool->getSourceBuffer (ZIRKBlockBuffers::filter1)), 0.0f);
}

TEST_F (FilterRouting, FilterOffLeavesItsOutputSilentAndMarksVoicesSilent)
{
    set ("m_bOnOff_Filter1", 0.0f);
    playChord();
    render();
    EXPECT_EQ (peak (pool->getSourceBuffer (ZIRKBlockBuffers::filter1)), 0.0f);
    // The flag must be set for idle voices as well as for the two that play, since the filter is
    // off for all of them.
    for (int v = 0; v < synth->getNumVoices(); ++v)
        EXPECT_EQ (voice (v).filterSilent[0], 1);
}
