// An open editor with no audio, no change and the pointer elsewhere lets its views' timers rest;
// a host change from another thread wakes them, and the first frame after waking shows it.
#include <gtest/gtest.h>

#include <thread>

#include "ControlTestSupport.h"
#include "nebulor/editor/wavetable/ZIRKOscilloscope.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "platform/Clock.h"

using namespace controltest;

namespace
{
const juce::String cutoffId ("m_fFilterCutoff_Filter1");

// A view that shows one parameter on each tick of its own timer, resting with the editor.
struct TickedView : juce::Timer
{
    TickedView (platform::ViewRest& rest, juce::RangedAudioParameter& p) : parameter (p), registration (rest, *this)
    {
        startTimer (frameMs);
    }
    ~TickedView() override { stopTimer(); }

    void timerCallback() override
    {
        ++frames;
        shown = parameter.getValue();
    }

    static constexpr int frameMs = 40;
    juce::RangedAudioParameter& parameter;
    platform::ViewRest::Registration registration;
    int frames = 0;
    float shown = -1.0f;
};

std::vector<juce::Timer*> editorScopes (juce::Component& root)
{
    std::vector<juce::Timer*> scopes;
    std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
    {
        if (auto* scope = dynamic_cast<ZIRKOscilloscope*> (&c))
            scopes.push_back (scope);
        for (auto* child : c.getChildren())
            walk (*child);
    };
    walk (root);
    return scopes;
}

struct ManualClock
{
    ManualClock() { platform::Clock::setManualTime (5'000'000); }
    ~ManualClock() { platform::Clock::useRealTime(); }
};
} // namespace

TEST (NebulorEditorRest, AHostChangeFromAnotherThreadWakesTheRestingViewsAndTheFirstFrameShowsIt)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";
    OpenEditor e;
    e.show();
    ZIRKParameterSlider knob (cutoffId);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    e.place (knob, { 100, 100, 60, 60 });
    knob.setAudioProcessor (e.processor.get());
    knob.bindParameter (e.editor, cutoffId, 5, 0);

    auto& rest = e.processor->getViewRest();
    auto& cutoff = e.parameter (cutoffId);
    TickedView view (rest, cutoff);
    const auto scopes = editorScopes (*e.editor);
    ASSERT_FALSE (scopes.empty());
    auto running = [&]
    {
        int n = 0;
        for (auto* s : scopes)
            n += s->isTimerRunning() ? 1 : 0;
        return n;
    };
    const int scopesRunning = running();
    ASSERT_GT (scopesRunning, 0);

    // A quiet second on the editor's clock: the pointer is not over the window, no block comes.
    ManualClock clock;
    for (int i = 0; i < 30 && ! rest.isResting(); ++i)
    {
        pump (20);
        platform::Clock::advanceManualTime (100);
        e.editor->timerCallback (ZIRKAudioProcessorEditor::refreshTimer);
    }
    ASSERT_TRUE (rest.isResting());
    EXPECT_FALSE (view.isTimerRunning());
    EXPECT_EQ (running(), 0);
    pump (200);
    EXPECT_TRUE (rest.isResting());

    // The host's thread moves the cutoff; nothing on the message thread asked for it.
    const float target = cutoff.getValue() < 0.5f ? 0.8f : 0.2f;
    std::thread host ([&] { cutoff.setValueNotifyingHost (target); });
    host.join();
    EXPECT_NE (view.shown, target);

    const auto deadline = juce::Time::getMillisecondCounter() + 30000;
    while (rest.isResting() && juce::Time::getMillisecondCounter() < deadline)
        pump (5);
    ASSERT_FALSE (rest.isResting()) << "the change did not wake the editor";
    EXPECT_TRUE (view.isTimerRunning());
    EXPECT_EQ (view.getTimerInterval(), TickedView::frameMs);
    EXPECT_EQ (running(), scopesRunning);

    // The first frame after waking shows the new value, and so does the bound knob.
    const int framesAtWake = view.frames;
    while (view.frames == framesAtWake && juce::Time::getMillisecondCounter() < deadline + 1000)
        pump (1);
    ASSERT_EQ (view.frames, framesAtWake + 1);
    EXPECT_EQ (view.shown, cutoff.getValue());
    EXPECT_NEAR (view.shown, target, 1e-3);
    pumpUntil ([&] { return std::abs (knob.getValue() - cutoff.convertFrom0to1 (target)) <= 1e-3; }, 30000);
    EXPECT_NEAR (knob.getValue(), cutoff.convertFrom0to1 (target), 1e-3);
}

TEST (NebulorEditorRest, BlocksKeepTheViewsAwakeAndThePointerOverTheWindowWakesThem)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";
    OpenEditor e;
    e.show();
    auto& rest = e.processor->getViewRest();
    TickedView view (rest, e.parameter (cutoffId));
    ManualClock clock;

    e.processor->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (int i = 0; i < 30; ++i)
    {
        e.processor->processBlock (buffer, midi);
        platform::Clock::advanceManualTime (100);
        e.editor->timerCallback (ZIRKAudioProcessorEditor::refreshTimer);
    }
    EXPECT_FALSE (rest.isResting());
    EXPECT_TRUE (view.isTimerRunning());

    for (int i = 0; i < 30 && ! rest.isResting(); ++i)
    {
        platform::Clock::advanceManualTime (100);
        e.editor->timerCallback (ZIRKAudioProcessorEditor::refreshTimer);
    }
    ASSERT_TRUE (rest.isResting());

    // The pointer enters the window, as the window's peer reports it to JUCE's mouse source.
    auto* peer = e.editor->getPeer();
    ASSERT_NE (peer, nullptr);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { 20.0f, 20.0f }, {},
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::Time::currentTimeMillis());
    EXPECT_FALSE (rest.isResting());
    EXPECT_TRUE (view.isTimerRunning());
    // It stays awake while the pointer is over the window.
    for (int i = 0; i < 30; ++i)
    {
        platform::Clock::advanceManualTime (100);
        e.editor->timerCallback (ZIRKAudioProcessorEditor::refreshTimer);
    }
    EXPECT_FALSE (rest.isResting());
    EXPECT_TRUE (view.isTimerRunning());
    e.processor->releaseResources();
}
