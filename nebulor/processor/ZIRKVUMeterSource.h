#pragma once

#include <atomic>
#include <array>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

// Peak, hold, overload and RMS of the output, measured on the audio thread at every block end
// and read by the editor's meters through atomics.
class ZIRKVUMeterSource
{
public:
    static constexpr int rmsHistoryLength = 8;
    static constexpr juce::int64 defaultHoldMs = 500;

    struct ChannelLevels
    {
        ChannelLevels() = default;
        // A copy keeps the displayed values and starts a fresh history.
        ChannelLevels (const ChannelLevels& other);
        ChannelLevels& operator= (const ChannelLevels& other);

        std::atomic<float> peak { 0.0f };
        std::atomic<float> overallPeak { 0.0f };
        std::atomic<bool> overload { false };
        std::atomic<float> reduction { 1.0f };
        std::atomic<juce::int64> holdUntil { 0 };
        // The editor's decay writes the history too: the sum is taken afresh from it every block,
        // so an interleaved decay never leaves it off for good.
        std::array<std::atomic<double>, rmsHistoryLength> rmsHistory {};
        std::atomic<double> rmsSum { 0.0 };
        std::atomic<size_t> historyPosition { 0 };
    };

    ZIRKVUMeterSource();
    ~ZIRKVUMeterSource();

    // Channel records are created only when the channel count changes; reserve keeps that
    // allocation off the audio thread for up to maxChannels.
    void reserveChannels (int maxChannels);
    void measureLevels (const juce::AudioBuffer<float>& buffer);
    void measureLevels (const juce::AudioBuffer<float>& buffer, juce::int64 nowMs);

    int getNumChannels() const noexcept { return numChannels.load(); }
    float getPeak (int channel) const noexcept;
    float getOverallPeak (int channel) const noexcept;
    bool getOverload (int channel) const noexcept;
    float getRMS (int channel) const noexcept;
    juce::int64 getLastMeasurement() const noexcept { return lastMeasurement.load(); }

    // Message thread, after each paint of a meter: at most every 100 ms, lets peaks past their hold
    // time fall to 0, drops the oldest RMS entry and resets the reduction, so a meter whose audio
    // has stopped empties.
    void decayLevels();
    void decayLevels (juce::int64 nowMs);
    juce::int64 getHoldTime() const noexcept { return holdTime; }

    void setSuspended (bool shouldBeSuspended) noexcept { suspended.store (shouldBeSuspended); }
    void setHoldTime (juce::int64 ms) noexcept { holdTime = ms; }

private:
    const ChannelLevels* channel (int index) const noexcept;

    std::vector<ChannelLevels> levels;
    std::atomic<int> numChannels { 0 };
    juce::int64 holdTime = defaultHoldMs;
    std::atomic<juce::int64> lastMeasurement { 0 };
    std::atomic<juce::int64> lastDecay { 0 };
    std::atomic<bool> suspended { false };

    JUCE_DECLARE_WEAK_REFERENCEABLE (ZIRKVUMeterSource)
};
