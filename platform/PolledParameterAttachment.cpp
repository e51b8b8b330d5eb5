/*
 * Binds sliders and toggle buttons to parameters in both directions. A parameter change on the
 * message thread goes through the listener callback straight to the control; one from another
 * thread is picked up when the shared timer polls the attachments. Both routes record the value in
 * lastValue, so a poll reports only a difference. Edits travel the other way, from the control's
 * listener to the host, and ignoreCallbacks stops an update of the control from being sent back as
 * an edit.
 */
#include "platform/PolledParameterAttachment.h"
#include "platform/ViewRest.h"

#include <algorithm>
#include <vector>

namespace platform
{
namespace detail
{
// One timer for every attachment of the module. An attachment may be added or removed from
// inside another one's update (a control that rebinds a neighbour): the walk survives that.
class AttachmentPoller : private juce::Timer
{
public:
    ~AttachmentPoller() override { stopTimer(); }

    void add (PolledParameterAttachment* attachment)
    {
        attachments.push_back (attachment);
        if (! isTimerRunning())
            startTimer (PolledParameterAttachment::pollIntervalMs);
    }

    void remove (PolledParameterAttachment* attachment)
    {
        const auto it = std::find (attachments.begin(), attachments.end(), attachment);
        if (it == attachments.end())
            return;
        // An entry erased before next shifts the rest down by one. With next at 3, erasing index 1
        // makes it 2, and the walk does not skip a neighbour.
        if ((size_t) (it - attachments.begin()) < next)
            --next;
        attachments.erase (it);
        if (attachments.empty())
            stopTimer();
    }

private:
    void timerCallback() override
    {
        // An update that destroys the last attachment would otherwise delete the poller mid-walk.
        const juce::SharedResourcePointer<AttachmentPoller> keepAlive;
        // next moves on before the poll, so an attachment that removes itself counts as already
        // passed. The size is read again at each step because a poll may add or remove entries.
        for (next = 0; next < attachments.size();)
            attachments[next++]->poll();
    }

    std::vector<PolledParameterAttachment*> attachments;
    // Index of the attachment to poll next; a member and not a local, since remove has to correct
    // it during a walk.
    size_t next = 0;
    // Changes on the message thread reach the controls through their listeners; the poll is for
    // the audio thread's, which come only with blocks.
    ViewRest::SharedRegistration rest { *this };
};
} // namespace detail

PolledParameterAttachment::PolledParameterAttachment (juce::RangedAudioParameter& p, std::function<void (float)> callback,
                                                      juce::UndoManager* undo)
    : parameter (p), undoManager (undo), onValue (std::move (callback))
{
    JUCE_ASSERT_MESSAGE_THREAD
    poller->add (this);
    parameter.addListener (this);
}

PolledParameterAttachment::~PolledParameterAttachment()
{
    // The parameter and the poller both hold plain pointers to this object, so both must let go
    // before its members are destroyed.
    parameter.removeListener (this);
    poller->remove (this);
}

void PolledParameterAttachment::parameterValueChanged (int, float newValue)
{
    // Other threads leave lastValue untouched, so the next poll sees the difference and updates
    // the control.
    if (juce::Thread::getCurrentThreadId() != messageThread)
        return;
    // Recorded before the callback runs, so the next poll does not report the same change again.
    lastValue = parameter.getValue();
    hasValue = true;
    if (onValue != nullptr)
        onValue (parameter.convertFrom0to1 (newValue));
}

void PolledParameterAttachment::sendInitialUpdate()
{
    // Clearing the flag makes poll report the value even if it has not changed.
    hasValue = false;
    poll();
}

void PolledParameterAttachment::poll()
{
    const float value = parameter.getValue();
    if (hasValue && value == lastValue)
        return;
    lastValue = value;
    hasValue = true;
    if (onValue != nullptr)
        onValue (parameter.convertFrom0to1 (value));
}

void PolledParameterAttachment::setNormalised (float normalised)
{
    // On the message thread this calls parameterValueChanged before it returns, so onValue runs
    // inside an edit and the control is set again while its own change is being handled.
    parameter.setValueNotifyingHost (normalised);
    // The control already shows what it set: the next poll has nothing to bring back.
    lastValue = parameter.getValue();
    hasValue = true;
}

void PolledParameterAttachment::setValueAsCompleteGesture (float newDenormalisedValue)
{
    const float normalised = parameter.convertTo0to1 (newDenormalisedValue);
    // An unchanged value opens neither a gesture nor an undo transaction.
    if (parameter.getValue() == normalised)
        return;
    beginGesture();
    setNormalised (normalised);
    endGesture();
}

void PolledParameterAttachment::beginGesture()
{
    // A new transaction keeps this gesture's edits apart from earlier ones in the undo history.
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();
    parameter.beginChangeGesture();
}

void PolledParameterAttachment::setValueAsPartOfGesture (float newDenormalisedValue)
{
    // Compared in normalised form, so a slider move that lands on the parameter's present value is
    // not sent to the host.
    const float normalised = parameter.convertTo0to1 (newDenormalisedValue);
    if (parameter.getValue() != normalised)
        setNormalised (normalised);
}

void PolledParameterAttachment::endGesture()
{
    parameter.endChangeGesture();
}

//==============================================================================
PolledSliderAttachment::PolledSliderAttachment (juce::RangedAudioParameter& param, juce::Slider& s, juce::UndoManager* undo)
    : slider (s), attachment (param, [this] (float f) { setValue (f); }, undo)
{
    // Text passes through the parameter's own 0 to 1 conversion, so typing and display follow its
    // format. Both lambdas refer to the parameter, which must outlive the slider's use of them.
    slider.valueFromTextFunction = [&param] (const juce::String& text)
    { return (double) param.convertFrom0to1 (param.getValueForText (text)); };
    slider.textFromValueFunction = [&param] (double value)
    { return param.getText (param.convertTo0to1 ((float) value), 0); };
    slider.setDoubleClickReturnValue (true, param.convertFrom0to1 (param.getDefaultValue()));

    // The slider's range follows the parameter's, its mapping and snapping included.
    auto range = param.getNormalisableRange();
    // Each of the three lambdas owns a copy of the range. They are mutable because the start and
    // end passed in replace the copy's before it converts.
    auto from0To1 = [range] (double start, double end, double normalised) mutable
    {
        range.start = (float) start;
        range.end = (float) end;
        return (double) range.convertFrom0to1 ((float) normalised);
    };
    auto to0To1 = [range] (double start, double end, double value) mutable
    {
        range.start = (float) start;
        range.end = (float) end;
        return (double) range.convertTo0to1 ((float) value);
    };
    auto snap = [range] (double start, double end, double value) mutable
    {
        range.start = (float) start;
        range.end = (float) end;
        return (double) range.snapToLegalValue ((float) value);
    };
    juce::NormalisableRange<double> sliderRange { (double) range.start, (double) range.end, std::move (from0To1),
                                                  std::move (to0To1), std::move (snap) };
    // The constructor that takes functions has no arguments for interval and skew, so they are
    // copied afterwards.
    sliderRange.interval = range.interval;
    sliderRange.skew = range.skew;
    sliderRange.symmetricSkew = range.symmetricSkew;
    slider.setNormalisableRange (sliderRange);

    // The range must be in place before the first value, or the slider would limit that value to
    // its old range. The listener is added last so that this set-up is not sent back as an edit.
    sendInitialUpdate();
    slider.valueChanged();
    slider.addListener (this);
}

PolledSliderAttachment::PolledSliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                                                juce::Slider& s)
    : PolledSliderAttachment (*state.getParameter (parameterId), s, state.undoManager)
{
}

PolledSliderAttachment::~PolledSliderAttachment()
{
    slider.removeListener (this);
}

void PolledSliderAttachment::setValue (float newValue)
{
    // The notification must be synchronous: sliderValueChanged then runs while the flag is set. An
    // asynchronous one would arrive after the flag is restored and be taken for the user's edit.
    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    slider.setValue (newValue, juce::sendNotificationSync);
}

void PolledSliderAttachment::sliderValueChanged (juce::Slider*)
{
    if (! ignoreCallbacks)
        attachment.setValueAsPartOfGesture ((float) slider.getValue());
}

//==============================================================================
PolledButtonAttachment::PolledButtonAttachment (juce::RangedAudioParameter& param, juce::Button& b, juce::UndoManager* undo)
    : button (b), attachment (param, [this] (float f) { setValue (f); }, undo)
{
    sendInitialUpdate();
    button.addListener (this);
}

PolledButtonAttachment::PolledButtonAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                                                juce::Button& b)
    : PolledButtonAttachment (*state.getParameter (parameterId), b, state.undoManager)
{
}

PolledButtonAttachment::~PolledButtonAttachment()
{
    button.removeListener (this);
}

void PolledButtonAttachment::setValue (float newValue)
{
    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    // The parameter's float is cut into two states: 0.5 turns the button on, 0.49 off.
    button.setToggleState (newValue >= 0.5f, juce::sendNotificationSync);
}

void PolledButtonAttachment::buttonClicked (juce::Button*)
{
    // A click has no drag start or end to mark a gesture, so begin, change and end are sent
    // together.
    if (! ignoreCallbacks)
        attachment.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}
} // namespace platform
