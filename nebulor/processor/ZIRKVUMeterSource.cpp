/*
 * Turns each audio block into per-channel peak, overload and RMS values that meters can poll.
 * measureLevels writes the records, decayLevels lets them fall when called repeatedly, and the
 * getters read them through channel, which guards the index. Measuring and decaying share one ring
 * of squared block levels per channel, and both advance its position. Call reserveChannels before
 * measuring starts.
 */
#include "nebulor/processor/ZIRKVUMeterSource.h"

#include <cmath>

// Atomics cannot be copied, so the vector needs this value-by-value copy to move records when it
// grows.
ZIRKVUMeterSource::ChannelLevels::ChannelLevels (const ChannelLevels& other)
{
    *this = other;
}

ZIRKVUMeterSource::ChannelLevels& ZIRKVUMeterSource::ChannelLevels::operator= (const ChannelLevels& other)
{
    peak.store (other.peak.load());
    overallPeak.store (other.overallPeak.load());
    overload.store (other.overload.load());
    reduction.store (other.reduction.load());
    holdUntil.store (other.holdUntil.load());
    for (auto& entry : rmsHistory)
        entry.store (0.0);
    rmsSum.store (0.0);
    historyPosition.store (0);
    return *this;
}

ZIRKVUMeterSource::ZIRKVUMeterSource() = default;

ZIRKVUMeterSource::~ZIRKVUMeterSource()
{
    // Sets outstanding JUCE weak references to null before the members go.
    masterReference.clear();
}

void ZIRKVUMeterSource::reserveChannels (int maxChannels)
{
    levels.reserve ((size_t) juce::jmax (0, maxChannels));
}

void ZIRKVUMeterSource::measureLevels (const juce::AudioBuffer<float>& buffer)
{
    measureLevels (buffer, juce::Time::currentTimeMillis());
}

void ZIRKVUMeterSource::measureLevels (const juce::AudioBuffer<float>& buffer, juce::int64 now)
{
    // Stored even while suspended, so the time keeps advancing although the levels stand still.
    lastMeasurement.store (now);
    if (suspended.load())
        return;

    const int channels = buffer.getNumChannels();
    if ((int) levels.size() != channels)
    {
        // During the resize the count covers only channels present both before and after: going
        // from 2 to 6 it stays 2, from 6 to 2 it drops first. Records stay in place only within
        // the reserved capacity.
        numChannels.store (juce::jmin ((int) levels.size(), channels));
        levels.resize ((size_t) channels);
    }
    numChannels.store (channels);

    const int n = buffer.getNumSamples();
    for (int c = 0; c < channels; ++c)
    {
        auto& record = levels[(size_t) c];
        const float rms = buffer.getRMSLevel (c, 0, n);
        const float peak = buffer.getMagnitude (c, 0, n);

        if (peak > 1.0f || rms > 1.0f)
            record.overload.store (true);

        record.overallPeak.store (juce::jmax (record.overallPeak.load(), peak));

        // With the default hold, 0.8 at 1000 ms holds until 1500: 0.3 at 1400 is ignored, at 1501
        // it is taken. That fall does not renew the hold, so the peak follows each block until one
        // at least equals it.
        if (peak >= record.peak.load())
        {
            record.peak.store (juce::jmin (peak, 1.0f));
            record.holdUntil.store (now + holdTime);
        }
        else if (now > record.holdUntil.load())
        {
            record.peak.store (juce::jmin (peak, 1.0f));
        }

        const double limited = juce::jmin ((double) rms, 1.0);
        const double sq = juce::jmin (limited * limited, 1.0);
        // The position points at the oldest entry, which is overwritten. The window is eight
        // entries, whatever the block size.
        const size_t position = record.historyPosition.load() % (size_t) rmsHistoryLength;
        record.rmsHistory[position].store (sq);
        record.historyPosition.store ((position + 1) % (size_t) rmsHistoryLength);
        double sum = 0.0;
        for (auto& entry : record.rmsHistory)
            sum += entry.load();
        record.rmsSum.store (sum);
    }
}

void ZIRKVUMeterSource::decayLevels()
{
    decayLevels (juce::Time::currentTimeMillis());
}

void ZIRKVUMeterSource::decayLevels (juce::int64 now)
{
    if (now - lastDecay.load() <= 100)
        return;
    lastDecay.store (now);

    const int channels = juce::jmin (numChannels.load(), (int) levels.size());
    for (int c = 0; c < channels; ++c)
    {
        auto& record = levels[(size_t) c];
        record.overallPeak.store (juce::jmax (record.overallPeak.load(), 0.0f));
        // The negated test also catches NaN.
        if (! (record.peak.load() > 0.0f))
        {
            record.peak.store (0.0f);
            record.holdUntil.store (now + holdTime);
        }
        else if (now > record.holdUntil.load())
        {
            record.peak.store (0.0f);
        }

        const size_t position = record.historyPosition.load() % (size_t) rmsHistoryLength;
        const double oldest = record.rmsHistory[position].load();
        // Eight entries of 0.25 sum to 2.0; one call leaves 1.75, and eight calls without a
        // measurement leave 0.
        record.rmsSum.store (juce::jmax (0.0, record.rmsSum.load() - oldest));
        record.rmsHistory[position].store (0.0);
        record.historyPosition.store ((position + 1) % (size_t) rmsHistoryLength);
        record.reduction.store (1.0f);
    }
}

const ZIRKVUMeterSource::ChannelLevels* ZIRKVUMeterSource::channel (int index) const noexcept
{
    return index >= 0 && index < numChannels.load() && index < (int) levels.size() ? &levels[(size_t) index] : nullptr;
}

float ZIRKVUMeterSource::getPeak (int c) const noexcept
{
    const auto* record = channel (c);
    return record != nullptr ? record->peak.load() : 0.0f;
}

float ZIRKVUMeterSource::getOverallPeak (int c) const noexcept
{
    const auto* record = channel (c);
    return record != nullptr ? record->overallPeak.load() : 0.0f;
}

bool ZIRKVUMeterSource::getOverload (int c) const noexcept
{
    const auto* record = channel (c);
    return record != nullptr && record->overload.load();
}

float ZIRKVUMeterSource::getRMS (int c) const noexcept
{
    const auto* record = channel (c);
    // Divides by the full length even while the ring fills: a first block at RMS 0.5 reads about
    // 0.18.
    return record != nullptr ? (float) std::sqrt (juce::jmax (0.0, record->rmsSum.load()) / rmsHistoryLength) : 0.0f;
}
