#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace platform
{
namespace detail
{
class AttachmentPoller;
}

// Keeps an editor control in step with a parameter without ever posting a message. Hosts change
// parameters on their audio thread, where a listener could only post to reach the control, and
// posting allocates and locks. A change made on the message thread reaches the control at once,
// as with JUCE's ParameterAttachment; one made anywhere else is read by a timer that all the
// module's attachments share, within a timer period. Created and destroyed on the message thread.
class PolledParameterAttachment : private juce::AudioProcessorParameter::Listener
{
public:
    static constexpr int pollIntervalMs = 30;

    // onValue gets the parameter's denormalised value whenever the parameter has moved.
    PolledParameterAttachment (juce::RangedAudioParameter& parameter, std::function<void (float)> onValue,
                               juce::UndoManager* undoManager = nullptr);
    ~PolledParameterAttachment() override;

    // Calls onValue with the current value now.
    void sendInitialUpdate();
    // Reads the parameter and calls onValue when it moved since the last call; the timer does this.
    void poll();

    // The control's own edits, as JUCE's ParameterAttachment takes them (denormalised values).
    void setValueAsCompleteGesture (float newDenormalisedValue);
    void beginGesture();
    void setValueAsPartOfGesture (float newDenormalisedValue);
    void endGesture();

    juce::RangedAudioParameter& getParameter() const noexcept { return parameter; }

private:
    void setNormalised (float normalised);
    // Any thread: only the message thread's own changes are shown from here.
    void parameterValueChanged (int, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    // The module's one poller lives as long as any attachment does.
    juce::SharedResourcePointer<detail::AttachmentPoller> poller;
    juce::RangedAudioParameter& parameter;
    juce::UndoManager* undoManager;
    std::function<void (float)> onValue;
    // Compared without asking the message manager, which takes a lock to answer.
    const juce::Thread::ThreadID messageThread = juce::Thread::getCurrentThreadId();
    float lastValue = 0.0f;
    bool hasValue = false;

    JUCE_DECLARE_NON_COPYABLE (PolledParameterAttachment)
};

// A slider bound to a parameter (as juce::SliderParameterAttachment, with the parameter read on
// a timer).
class PolledSliderAttachment : private juce::Slider::Listener
{
public:
    PolledSliderAttachment (juce::RangedAudioParameter& parameter, juce::Slider& slider,
                            juce::UndoManager* undoManager = nullptr);
    PolledSliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Slider& slider);
    ~PolledSliderAttachment() override;

    void sendInitialUpdate() { attachment.sendInitialUpdate(); }
    void poll() { attachment.poll(); }

private:
    void setValue (float newValue);
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override { attachment.beginGesture(); }
    void sliderDragEnded (juce::Slider*) override { attachment.endGesture(); }

    juce::Slider& slider;
    PolledParameterAttachment attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (PolledSliderAttachment)
};

// A toggle button bound to a parameter (as juce::ButtonParameterAttachment, polled).
class PolledButtonAttachment : private juce::Button::Listener
{
public:
    PolledButtonAttachment (juce::RangedAudioParameter& parameter, juce::Button& button,
                            juce::UndoManager* undoManager = nullptr);
    PolledButtonAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Button& button);
    ~PolledButtonAttachment() override;

    void sendInitialUpdate() { attachment.sendInitialUpdate(); }
    void poll() { attachment.poll(); }

private:
    void setValue (float newValue);
    void buttonClicked (juce::Button*) override;

    juce::Button& button;
    PolledParameterAttachment attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (PolledButtonAttachment)
};
} // namespace platform
