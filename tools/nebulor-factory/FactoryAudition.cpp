/*
 * Plays fixed note patterns through a processor offline and measures the audio that comes out.
 * renderAudition and renderKeyboard build lists of sample positions and messages; renderEvents
 * sorts such a list and feeds it to the processor block by block. The segments filled by
 * renderKeyboard belong to the buffer it returns and tell worstMeanOf where to measure.
 * fingerprintOf cuts its input at phraseStart, so it suits the layout of renderAudition, and
 * spectralDistance compares two such prints.
 */
#include "FactoryAudition.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "platform/Clock.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace factory
{
namespace
{
// The audition runs on these times: chord held to 1.2 s, released to 1.7 s, five steps to 2.7 s,
// tail to 3.2 s.
constexpr double chordSeconds = 1.2, releaseSeconds = 0.5, stepSeconds = 0.2, tailSeconds = 0.5;
constexpr int phraseNotes[] = { 60, 63, 67, 70, 72 };
constexpr int chordNotes[] = { 48, 55, 60, 64 };

int samplesFor (double seconds) { return (int) (seconds * auditionRate); }
int phraseStart() { return samplesFor (chordSeconds + releaseSeconds); }
} // namespace

namespace
{
using Events = std::vector<std::pair<int, juce::MidiMessage>>;

// Plays the events (sample, message; sorted) into `total` samples at the audition rate.
juce::AudioBuffer<float> renderEvents (ZIRKAudioProcessor& processor, Events& events, int total)
{
    // The loop below walks the list once, so it has to be in time order. Stable, so events on the
    // same sample keep the order in which they were added.
    std::stable_sort (events.begin(), events.end(), [] (auto& a, auto& b) { return a.first < b.first; });
    juce::AudioBuffer<float> out (2, total);
    out.clear();
    processor.setPlayConfigDetails (0, 2, auditionRate, auditionBlock);
    processor.prepareToPlay (auditionRate, auditionBlock);
    juce::AudioBuffer<float> block (2, auditionBlock);
    size_t next = 0;
    // A pinned clock follows the rendered audio, so the engine's wall-clock rules see real spacing.
    const bool pinned = platform::Clock::isManual();
    // A pinned clock counts on from its present time and does not restart at zero.
    const int64_t startMs = platform::Clock::nowMs();
    for (int start = 0; start < total; start += auditionBlock)
    {
        if (pinned)
            platform::Clock::setManualTime (startMs + (int64_t) start * 1000 / (int64_t) auditionRate);
        const int n = std::min (auditionBlock, total - start);
        block.setSize (2, n, false, false, true);
        block.clear();
        juce::MidiBuffer midi;
        // Positions become relative to the block: with start at 512, an event at 600 goes in at
        // 88. One at or beyond the total is never sent.
        while (next < events.size() && events[next].first < start + n)
        {
            midi.addEvent (events[next].second, events[next].first - start);
            ++next;
        }
        processor.processBlock (block, midi);
        for (int c = 0; c < 2; ++c)
            out.copyFrom (c, start, block, c, 0, n);
    }
    processor.releaseResources();
    return out;
}

// Turns the stored 0 to 1 value into the parameter's own units. An unknown id counts as 0; if both
// envelope times do, the hold in renderKeyboard falls back to its lower limit.
float plainValue (ZIRKAudioProcessor& processor, const char* id)
{
    auto* p = processor.getParameterTree().getParameter (id);
    return p != nullptr ? p->convertFrom0to1 (p->getValue()) : 0.0f;
}
} // namespace

juce::AudioBuffer<float> renderAudition (ZIRKAudioProcessor& processor)
{
    const int total = phraseStart() + samplesFor (stepSeconds * 5 + tailSeconds);
    Events events;
    for (int n : chordNotes)
    {
        events.push_back ({ 0, juce::MidiMessage::noteOn (1, n, (juce::uint8) 100) });
        events.push_back ({ samplesFor (chordSeconds), juce::MidiMessage::noteOff (1, n) });
    }
    for (int i = 0; i < 5; ++i)
    {
        const int on = phraseStart() + samplesFor (stepSeconds * i);
        events.push_back ({ on, juce::MidiMessage::noteOn (1, phraseNotes[i], (juce::uint8) (90 + 6 * i)) });
        // Each note is held for 0.16 s of its 0.2 s step, so it is released before the next
        // begins.
        events.push_back ({ on + samplesFor (stepSeconds * 0.8), juce::MidiMessage::noteOff (1, phraseNotes[i]) });
    }
    return renderEvents (processor, events, total);
}

juce::AudioBuffer<float> renderKeyboard (ZIRKAudioProcessor& processor, std::vector<Segment>& segments)
{
    constexpr int chord[] = { 0, 4, 7, 11, 12, 16, 19, 23 };
    constexpr int phrase[] = { 0, 2, 4, 7, 9, 12 };
    constexpr double release = 0.6, step = 0.15, phraseTail = 0.5;
    // Long attacks reach their full level only when held through attack and decay.
    const double envelopeSeconds = (plainValue (processor, "m_fAttackTime_MSEG1") + plainValue (processor, "m_fDecayTime_MSEG1")) * 0.001;
    // 500 ms of attack and 1000 ms of decay give 1.5 + 0.3 = 1.8 s; the upper limit keeps very
    // long envelopes from stretching the render.
    const double hold = juce::jlimit (0.8, 4.0, envelopeSeconds + 0.3);

    Events events;
    segments.clear();
    int at = 0;
    for (int root = 24; root <= 96; root += 12)
    {
        const auto octave = juce::String (root / 12 - 1);
        for (int offset : chord)
        {
            events.push_back ({ at, juce::MidiMessage::noteOn (1, root + offset, (juce::uint8) 127) });
            events.push_back ({ at + samplesFor (hold), juce::MidiMessage::noteOff (1, root + offset) });
        }
        const int octaveAt = at;
        at += samplesFor (hold + release);
        for (int offset : phrase)
        {
            events.push_back ({ at, juce::MidiMessage::noteOn (1, root + offset, (juce::uint8) 127) });
            events.push_back ({ at + samplesFor (step * 0.8), juce::MidiMessage::noteOff (1, root + offset) });
            at += samplesFor (step);
        }
        at += samplesFor (phraseTail);
        // The chord and the phrase together: long enough that the lowest notes' own cycles
        // (a sub oscillator at C1 plays below 10 Hz) do not read as an offset.
        segments.push_back ({ octaveAt, at - octaveAt, "chord and phrase at C" + octave });
    }
    return renderEvents (processor, events, at);
}

// Finds the largest constant offset: the mean of each segment in each channel, without its sign.
// The text behind where is left untouched when no mean is above zero.
float worstMeanOf (const juce::AudioBuffer<float>& audio, const std::vector<Segment>& segments, juce::String* where)
{
    float worst = 0.0f;
    for (const auto& s : segments)
        for (int c = 0; c < audio.getNumChannels(); ++c)
        {
            double sum = 0.0;
            for (int i = s.start; i < s.start + s.length; ++i)
                sum += audio.getSample (c, i);
            const auto mean = (float) std::abs (sum / std::max (1, s.length));
            if (mean > worst)
            {
                worst = mean;
                if (where != nullptr)
                    *where = s.what;
            }
        }
    return worst;
}

float peakOf (const juce::AudioBuffer<float>& audio)
{
    float peak = 0.0f;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        peak = std::max (peak, audio.getMagnitude (c, 0, audio.getNumSamples()));
    return peak;
}

bool allFinite (const juce::AudioBuffer<float>& audio)
{
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (c, i)))
                return false;
    return true;
}

// Describes the sound by 24 band levels for the chord part and 24 for the phrase part, in dB
// relative to the loudest band of the same part, so overall loudness hardly matters. The input
// needs two channels.
Fingerprint fingerprintOf (const juce::AudioBuffer<float>& audio)
{
    constexpr int order = 12, size = 1 << order, bands = 24;
    juce::dsp::FFT fft (order);
    juce::dsp::WindowingFunction<float> window (size, juce::dsp::WindowingFunction<float>::hann);
    Fingerprint print {};

    const int halves[2][2] = { { 0, phraseStart() }, { phraseStart(), audio.getNumSamples() } };
    for (int h = 0; h < 2; ++h)
    {
        std::array<double, bands> energy {};
        std::vector<float> frame ((size_t) size * 2);
        // Frames overlap by half and stay inside their part. A part shorter than 4096 samples
        // yields no frame, and its bands all end at -80.
        for (int start = halves[h][0]; start + size <= halves[h][1]; start += size / 2)
        {
            std::fill (frame.begin(), frame.end(), 0.0f);
            for (int i = 0; i < size; ++i)
                frame[(size_t) i] = 0.5f * (audio.getSample (0, start + i) + audio.getSample (1, start + i));
            window.multiplyWithWindowingTable (frame.data(), (size_t) size);
            fft.performFrequencyOnlyForwardTransform (frame.data());
            // Bin 0 is skipped, as the logarithm of 0 Hz gives no band.
            for (int bin = 1; bin < size / 2; ++bin)
            {
                const double hz = bin * auditionRate / size;
                // Bands are evenly spaced in pitch from 60 Hz to 16 kHz: 1000 Hz gives 12.09, so
                // band 12. floor puts 59 Hz in band -1, which is dropped; a plain cast would move
                // it into band 0.
                const int band = (int) std::floor (bands * std::log (hz / 60.0) / std::log (16000.0 / 60.0));
                if (band >= 0 && band < bands)
                    energy[(size_t) band] += (double) frame[(size_t) bin] * frame[(size_t) bin];
            }
        }
        // The small start value keeps the division below defined for silence.
        double loudest = 1.0e-20;
        for (auto e : energy)
            loudest = std::max (loudest, e);
        for (int b = 0; b < bands; ++b)
            print[(size_t) (h * bands + b)] = (float) std::max (-80.0, 10.0 * std::log10 (energy[(size_t) b] / loudest + 1.0e-12));
    }
    return print;
}

// Mean difference in dB per band: 0 for equal prints, 3 if half the bands differ by 6.
float spectralDistance (const Fingerprint& a, const Fingerprint& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs (a[i] - b[i]);
    return (float) (sum / (double) a.size());
}
} // namespace factory
