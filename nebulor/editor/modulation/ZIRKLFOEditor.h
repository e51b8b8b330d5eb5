#pragma once

#include <array>
#include <atomic>
#include <utility>

#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/editor/modulation/ZIRKModDisplayMetrics.h"

class ZIRKAudioProcessor;

// What the LFO display shows of one LFO's parameters.
struct ZIRKLFOSettings
{
    int index = 0;
    bool perVoice = false;
    int wave = 0; // 0 Sine, 1 Saw, 2 Triangle, 3 Pulse, 4 Noise, 5 Sawsine, 6 Sample&Hold
    float ramp = 0.0f;      // beats
    float frequency = 0.0f; // Hz
    int polarity = 0;       // 0 unipolar
    bool synch = false;
    int timeBeats = 0;
    float phase = 0.0f; // percent of a cycle
    double period = 0.0; // seconds of one time division at the current tempo

    // Everything but the index decides the picture.
    bool drawsLike (const ZIRKLFOSettings& o) const noexcept
    {
        return perVoice == o.perVoice && wave == o.wave && ramp == o.ramp && frequency == o.frequency
               && polarity == o.polarity && synch == o.synch && timeBeats == o.timeBeats && phase == o.phase
               && period == o.period;
    }
};

// The display of one LFO ("LFO1".."LFO5"): its wave over a span that fits the rate, with a time
// grid, the fade-in ramp, the polarity fill and a span label, and the current value of every
// playing voice (or the one global value). Reads parameters and the engine's LFO values; changes
// nothing. Message thread only.
class ZIRKLFOEditor : public ZIRKModDisplayComponent
{
public:
    static constexpr int tableSize = 2048;
    static constexpr int maxVoices = 32;
    static constexpr int timerPeriodMs = 35;

    ZIRKLFOEditor (ZIRKAudioProcessor* processor, const juce::String& lfoName);
    ~ZIRKLFOEditor() override;

    void startAutoUpdate() { startTimer (timerPeriodMs); }
    void stopAutoUpdate() { stopTimer(); }
    void updateContent (bool force) override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // What the last render showed.
    const ZIRKLFOSettings& getShownSettings() const noexcept { return m_settings; }
    const juce::String& getSpanLabel() const noexcept { return m_spanLabel; }
    double getShownSpanSeconds() const noexcept { return m_span; }
    double getShownBeats() const noexcept { return m_beats; }
    // The wave with the value indicators, as painted.
    const juce::Image& getPicture() const noexcept { return m_overlayImage; }
    bool isValueShown (int voice) const noexcept { return voice >= 0 && voice < maxVoices && ! m_bVoiceHidden[(size_t) voice]; }
    float getShownValue (int voice) const noexcept { return voice >= 0 && voice < maxVoices ? m_fVoiceValue[(size_t) voice] : 0.0f; }
    int getRenderCount() const noexcept { return m_renderCount; }

private:
    ZIRKLFOSettings readSettings() const;
    bool updateVoiceValues();
    void drawVoicePositions();
    int voiceCount() const;
    bool voicePlays (int voice) const;

    juce::String m_lfoName;
    int m_lfoIndex = -1;
    ZIRKLFOSettings m_settings;
    bool m_bNeedsRender = true;
    bool m_bVoiceDisplayChanged = false;
    std::array<bool, maxVoices> m_bVoiceHidden;
    std::array<float, maxVoices> m_fVoiceValue {};
    std::array<float, tableSize> m_noiseTable {};
    std::array<std::pair<int, float>, tableSize> m_sampleHoldTable {};
    std::array<float, tableSize> m_cycle {};
    juce::Image m_waveImage, m_overlayImage;
    juce::String m_spanLabel;
    double m_span = 0.0, m_beats = 0.0;
    int m_renderCount = 0;

    // The LFO's parameters (null when the LFO name matches none).
    std::atomic<float>* m_pPerVoice = nullptr;
    std::atomic<float>* m_pWave = nullptr;
    std::atomic<float>* m_pRamp = nullptr;
    std::atomic<float>* m_pFreq = nullptr;
    std::atomic<float>* m_pPolarity = nullptr;
    std::atomic<float>* m_pSynch = nullptr;
    std::atomic<float>* m_pTimeBeats = nullptr;
    std::atomic<float>* m_pPhase = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKLFOEditor)
};
