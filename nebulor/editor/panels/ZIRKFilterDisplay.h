#pragma once

#include "platform/ViewRest.h"
#include <atomic>
#include <thread>

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class CZIRKVcf;
class CZIRKFilterBlock;

// The frequency response of the patch's three voice filters in series, measured: a render
// thread sends an impulse through private copies of the filters, transforms it and draws the
// curve over a log-frequency grid into an image that the message thread paints.
class ZIRKFilterDisplay : public juce::Component,
                          private juce::Timer
{
public:
    static constexpr int fftOrder = 14;
    static constexpr int fftSize = 1 << fftOrder;

    explicit ZIRKFilterDisplay (ZIRKAudioProcessor* processor);
    ~ZIRKFilterDisplay() override;

    void setAudioProcessor (ZIRKAudioProcessor* p);
    void setEditor (ZIRKAudioProcessorEditor* e) { editor = e; }

    void updateContentAsync (bool force);
    // Starts a rendering on the render thread, or marks one pending while one runs.
    void startRendering (bool force);
    void paint (juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override;

    // Renders on the calling thread (the render thread runs this); false when nothing was drawn.
    bool renderNow (bool force);
    bool isRendering() const noexcept { return renderCount.load() > 0; }
    bool hasNewImage() const;
    juce::Image getRenderedImage() const;
    // Level in dB (limited to -48..48) of each curve column of the last rendering.
    std::vector<float> getLastResponse() const;
    int getRenderCount() const noexcept { return completedRenders.load(); }

private:
    struct Colours
    {
        juce::Colour fill, curve;
    };

    void timerCallback() override;
    void buildBackground();

    bool newImageReady = false;
    bool firstPaintDone = false;
    std::atomic<int> renderCount { 0 };
    std::atomic<bool> renderPending { false };
    int lastSampleRate = -1;
    juce::CriticalSection imageLock;
    std::unique_ptr<juce::dsp::FFT> fft;
    float screenRatioX = 1.0f;
    juce::Image displayImage, renderedImage, backgroundImage;
    struct FilterSet;
    std::unique_ptr<FilterSet> filters;
    std::unique_ptr<CZIRKFilterBlock> filterBlock;
    bool filterBlockReady = false;
    ZIRKAudioProcessorEditor* editor = nullptr;
    ZIRKAudioProcessor* processor = nullptr;
    platform::ViewRest::LateRegistration rest;

    std::vector<float> work, impulseLeft, impulseRight, lastResponse;
    Colours colours;
    float curveThickness = 1.0f;
    std::atomic<int> completedRenders { 0 };
    std::thread renderer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKFilterDisplay)
};
