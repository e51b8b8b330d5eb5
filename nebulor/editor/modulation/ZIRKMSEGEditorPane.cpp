/*
 * Builds the header strip of controls above the drawn envelope of one MSEG and passes their
 * changes on. The constructor creates the children and registers the pane as their listener, then
 * binds them to the parameters, and only then sets a size, because layout touches every child.
 * Choosing a template or a polarity writes to the editor-side data, while the audio-side copy is
 * merely handed to the envelope view. The sync switch decides which of two overlapping knob sets
 * is seen, and a switch made by the user also carries values from one set to the other.
 */
#include "nebulor/editor/modulation/ZIRKMSEGEditorPane.h"

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/controls/ZIRKComboBox.h"
#include "nebulor/editor/modulation/ZIRKMSEGEditor.h"
#include "nebulor/editor/panels/ZIRKPanelParts.h"
#include "nebulor/editor/controls/ZIRKParameterBinding.h"
#include "nebulor/editor/controls/ZIRKParameterComboBox.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/engine/CZIRKXperience.h"
#include "nebulor/engine/ZIRKMSEGData.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

using ZIRKPanelParts::near;

// Marks the toggle as the user's for as long as the base class handles the release. The click
// listeners run inside that call, so buttonClicked sees the flag set, and the setter restores the
// old value on every way out.
void ZIRKMSEGEditorPane::SyncSwitch::mouseUp (const juce::MouseEvent& e)
{
    const juce::ScopedValueSetter<bool> user (userAction, true);
    ZIRKParameterButton::mouseUp (e);
}

// Keyboard and accessibility clicks arrive as the button's click command.
void ZIRKMSEGEditorPane::SyncSwitch::handleCommandMessage (int commandId)
{
    const juce::ScopedValueSetter<bool> user (userAction, true);
    ZIRKParameterButton::handleCommandMessage (commandId);
}

namespace
{
std::unique_ptr<juce::Label> headerLabel (const juce::String& text)
{
    return ZIRKPanelParts::makeCaption (text, ZIRKPanelParts::syntaxFont (11.0f), juce::Justification::centredRight);
}

// The listener is attached here, ahead of the parameter binding, so the value the binding sets
// already reaches it. Adding the knob to the pane and showing it is left to the caller.
template <typename Knob>
std::unique_ptr<Knob> makeKnob (const char* id, juce::Slider::Listener& listener)
{
    auto knob = std::make_unique<Knob> (id);
    ZIRKPanelParts::styleKnob (*knob);
    knob->addListener (&listener);
    return knob;
}

// The text is not editable, so a box can only show one of its items or the placeholder.
// comboBoxChanged relies on this when it compares the template box's text.
template <typename Box>
void styleBox (Box& box, const juce::String& nothingSelected, juce::ComboBox::Listener& listener)
{
    box.setEditableText (false);
    box.setJustificationType (juce::Justification::centredLeft);
    box.setTextWhenNothingSelected (nothingSelected);
    box.setTextWhenNoChoicesAvailable ("none");
    box.addListener (&listener);
}
} // namespace

ZIRKMSEGEditorPane::ZIRKMSEGEditorPane (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p, ZIRKMSEGData* data,
                                        ZIRKMSEGData* dataAudio, const juce::String& suffix, int msegNo)
    : m_editor (e), m_processor (p), m_data (data), m_dataAudio (dataAudio), m_suffix (suffix), m_iMSEGNo (msegNo)
{
    msegEditor = std::make_unique<ZIRKMSEGEditor> (m_processor, m_editor, m_data, m_dataAudio, m_iMSEGNo);
    msegEditor->setName ("c_msegEditor");
    msegEditor->setComponentID ("c_msegEditor");
    addAndMakeVisible (*msegEditor);

    loadEnv = std::make_unique<ZIRKComboBox> ("c_loadEnv");
    addAndMakeVisible (*loadEnv);
    // Item ids start at 1 because a juce::ComboBox keeps 0 for "nothing selected". ADSR gets 1 and
    // Stairs 6.
    int id = 1;
    for (auto* name : { "ADSR", "ADR", "AHDSR", "Ramp", "Sine", "Stairs" })
        loadEnv->addItem (name, id++);
    styleBox (*loadEnv, "load env", *this);
    loadEnv->setExplicitFocusOrder (1);

    // Captions are added before the controls they reach over, since later children lie in front.
    // At a width of 800 the SYNC caption spans about x 576 to 653 and so runs behind the per-voice
    // button at 595 to 612.
    for (auto [label, text] : { std::pair { &attackLabel, "ATK" }, { &decayLabel, "DEC" }, { &sustainLabel, "SUS" }, { &releaseLabel, "REL" } })
    {
        *label = headerLabel (text);
        addAndMakeVisible (**label);
    }

    polarity = std::make_unique<ZIRKParameterComboBox> ("m_uMSEGPolarity");
    addAndMakeVisible (*polarity);
    styleBox (*polarity, "choose env mode", *this);

    attackTime = makeKnob<ZIRKParameterSlider> ("m_fAttackTime", *this);
    decayTime = makeKnob<ZIRKParameterSlider> ("m_fDecayTime", *this);
    sustainLevel = makeKnob<ZIRKParameterSlider> ("m_fSustainLevel", *this);
    releaseTime = makeKnob<ZIRKParameterSlider> ("m_fReleaseTime", *this);
    for (auto* knob : { attackTime.get(), decayTime.get(), sustainLevel.get(), releaseTime.get() })
        addAndMakeVisible (*knob);

    beatsLabel = ZIRKPanelParts::makeCaption ("BEATS (DAW)", juce::Font (11.0f).withTypefaceStyle ("Regular"),
                                              juce::Justification::centredRight);
    addAndMakeVisible (*beatsLabel);
    syncLabel = headerLabel ("SYNC");
    addAndMakeVisible (*syncLabel);

    timeBeats = std::make_unique<ZIRKParameterComboBox> ("m_uMSEGTimeBeats");
    addAndMakeVisible (*timeBeats);
    styleBox (*timeBeats, "choose env mode", *this);

    synch = std::make_unique<SyncSwitch> ("m_bMSEGSynch");
    addAndMakeVisible (*synch);
    synch->setButtonText ({});
    synch->addListener (this);

    perVoiceLabel = headerLabel ("PER VOICE");
    addAndMakeVisible (*perVoiceLabel);
    perVoice = std::make_unique<ZIRKParameterButton> ("m_bMSEGPerVoice");
    addAndMakeVisible (*perVoice);
    perVoice->setButtonText ({});
    perVoice->addListener (this);

    attackSteps = makeKnob<ZIRKParameterSlider> ("m_fAttackSteps", *this);
    decaySteps = makeKnob<ZIRKParameterSlider> ("m_fDecaySteps", *this);
    releaseSteps = makeKnob<ZIRKParameterSlider> ("m_fReleaseSteps", *this);
    for (auto* knob : { attackSteps.get(), decaySteps.get(), releaseSteps.get() })
        addAndMakeVisible (*knob);

    // The bindings set each control from its parameter and so run the handlers below.
    if (m_processor != nullptr)
        zirkBindSuffixedParameterControls (*this, *m_processor, m_editor, panelCode, m_suffix, m_iMSEGNo);

    // Shows ADSR without a notification. With one, comboBoxChanged would run initToADSR and
    // overwrite the envelope already held in the data.
    loadEnv->setSelectedId (1, juce::dontSendNotification);
    // Holds because paint first fills the whole pane with a colour of full alpha. JUCE then skips
    // drawing what lies behind the pane, so paint must go on covering all of it.
    setOpaque (true);
    // Must stay last: it calls resized, which dereferences every child.
    setSize (800, 287);
}

// The envelope view goes first, and its timer stops with it, so no timer callback can run while
// the other controls are being taken down.
ZIRKMSEGEditorPane::~ZIRKMSEGEditorPane()
{
    msegEditor.reset();
    loadEnv.reset();
    attackLabel.reset();
    decayLabel.reset();
    sustainLabel.reset();
    releaseLabel.reset();
    polarity.reset();
    attackTime.reset();
    decayTime.reset();
    sustainLevel.reset();
    releaseTime.reset();
    beatsLabel.reset();
    syncLabel.reset();
    timeBeats.reset();
    synch.reset();
    perVoiceLabel.reset();
    perVoice.reset();
    attackSteps.reset();
    decaySteps.reset();
    releaseSteps.reset();
}

// The envelope view is itself the timer. The reference is valid only while this pane lives.
juce::Timer& ZIRKMSEGEditorPane::getEditorTimer()
{
    return *msegEditor;
}

void ZIRKMSEGEditorPane::startAutoUpdate()
{
    msegEditor->startAutoUpdate();
}

void ZIRKMSEGEditorPane::stopAutoUpdate()
{
    msegEditor->stopAutoUpdate();
}

juce::ComboBox& ZIRKMSEGEditorPane::getTemplateSelector() noexcept
{
    return *loadEnv;
}

// Time and step knobs of a section share the same bounds, so exactly one set may be visible.
// Sustain is a level, not a duration, and has no step twin, so it is left alone.
void ZIRKMSEGEditorPane::updateSyncVisibility()
{
    const bool synced = synch->getToggleState();
    for (auto* knob : { attackTime.get(), decayTime.get(), releaseTime.get() })
        knob->setVisible (! synced);
    for (auto* knob : { attackSteps.get(), decaySteps.get(), releaseSteps.get() })
        knob->setVisible (synced);
}

// Carries attack, decay and release across a sync switch, with the time knobs taken as
// milliseconds. At 120 bpm a beat is 500 ms, and with a factor of 1 so is a step: 1200 ms becomes
// 2 steps, and switching back gives 1000 ms, so a round trip can change a time.
void ZIRKMSEGEditorPane::convertTimesForSync()
{
    if (m_processor == nullptr)
        return;
    auto& settings = m_processor->getEngine().getSettings();
    double bpm = settings.getHostBpm();
    // Written as a negated comparison so that NaN falls back to 120 too, as do zero and any tempo
    // below 3.
    if (! (bpm >= 3.0))
        bpm = 120.0;
    const float beat = (float) (60000.0 / bpm);
    const float factor = (float) settings.getTimeBeatsFactor (timeBeats->getSelectedItemIndex());
    const double stepMs = (double) (factor * beat);

    const std::pair<ZIRKParameterSlider*, ZIRKParameterSlider*> sections[] = {
        { attackTime.get(), attackSteps.get() }, { decayTime.get(), decaySteps.get() }, { releaseTime.get(), releaseSteps.get() }
    };
    const bool nowSynced = synch->getToggleState();
    for (auto [time, steps] : sections)
    {
        if (nowSynced)
        {
            // Zero steps counts as "not set yet": a step count already there is kept rather than
            // recomputed. A short time can round to zero, as 200 ms does with 500 ms steps. The
            // stepMs test prevents a division by zero.
            if (steps->getValue() == 0.0 && stepMs > 0.0)
                steps->setValue ((double) juce::roundToInt (time->getValue() / stepMs), juce::sendNotificationAsync);
        }
        else if (steps->getValue() != 0.0)
        {
            // Reached only with a nonzero step count, so a section whose steps stayed at zero
            // keeps its old time instead of dropping to 0 ms.
            time->setValue (steps->getValue() * stepMs, juce::sendNotificationAsync);
        }
    }
}

void ZIRKMSEGEditorPane::comboBoxChanged (juce::ComboBox* box)
{
    if (box == loadEnv.get())
    {
        if (m_data == nullptr)
            return;
        // The texts compared below must match the item names added in the constructor. A text that
        // matches none leaves the data unchanged.
        const auto text = loadEnv->getText();
        const int envIndex = m_data->getEnvIndex();
        if (text == "ADR")
            m_data->initToADR (envIndex);
        else if (text == "ADSR")
            m_data->initToADSR (envIndex);
        else if (text == "AHDSR")
            m_data->initToAHDSR (envIndex);
        else if (text == "Ramp")
            m_data->initToRamp (envIndex);
        else if (text == "Sine")
            m_data->initToSine (envIndex);
        else if (text == "Stairs")
            m_data->initToStairs (envIndex);
    }
    else if (box == polarity.get())
    {
        if (m_data == nullptr)
            return;
        // Under the data's lock: the audio thread may be taking this copy over.
        const juce::ScopedLock sl (m_data->getDataLock());
        // The mode is the zero-based item index, not the item id. With nothing selected the index
        // is -1, which is raised to 0.
        m_data->setEnvMode (juce::jmax (0, polarity->getSelectedItemIndex()));
    }
    else if (box == timeBeats.get())
    {
        // A new beat length converts nothing here; step counts and times keep their values.
        updateSyncVisibility();
    }
}

void ZIRKMSEGEditorPane::buttonClicked (juce::Button* button)
{
    // The per-voice button reports here as well but needs no further work in the pane.
    if (button != synch.get())
        return;
    // Only the user's own switch converts; a state taken from the parameter brings its own values.
    if (synch->isUserAction())
        convertTimesForSync();
    updateSyncVisibility();
}

void ZIRKMSEGEditorPane::resized()
{
    const int w = getWidth(), h = getHeight();
    // Positions and sizes are fractions of the pane, so the layout scales with it. At the initial
    // 800 by 287, the envelope's top of 0.1847 comes to 53 pixels and its height to 234.
    auto place = [w, h] (juce::Component& c, float x, float y, float cw, float ch)
    {
        c.setBounds (ZIRKPanelParts::fractionBounds (w, h, x, y, cw, ch));
    };
    place (*msegEditor, 0.0f, 0.1847f, 1.0f, 0.8153f);
    place (*loadEnv, 0.0125f, 0.0801f, 0.1075f, 0.0488f);
    place (*polarity, 0.13f, 0.0801f, 0.08f, 0.0488f);
    place (*attackLabel, 0.2087f, 0.0836f, 0.0963f, 0.0383f);
    place (*attackTime, 0.3025f, 0.0279f, 0.05f, 0.1394f);
    place (*attackSteps, 0.3025f, 0.0279f, 0.05f, 0.1394f);
    place (*decayLabel, 0.2963f, 0.0836f, 0.0963f, 0.0383f);
    place (*decayTime, 0.39f, 0.0279f, 0.05f, 0.1394f);
    place (*decaySteps, 0.39f, 0.0279f, 0.05f, 0.1394f);
    place (*sustainLabel, 0.3825f, 0.0836f, 0.0963f, 0.0383f);
    place (*sustainLevel, 0.4775f, 0.0279f, 0.05f, 0.1394f);
    place (*releaseLabel, 0.4688f, 0.0836f, 0.0963f, 0.0383f);
    place (*releaseTime, 0.565f, 0.0279f, 0.05f, 0.1394f);
    place (*releaseSteps, 0.565f, 0.0279f, 0.05f, 0.1394f);
    place (*perVoiceLabel, 0.6425f, 0.0836f, 0.0963f, 0.0383f);
    place (*perVoice, 0.7438f, 0.0697f, 0.0213f, 0.0627f);
    place (*syncLabel, 0.72f, 0.0836f, 0.0963f, 0.0383f);
    place (*synch, 0.8163f, 0.0697f, 0.0225f, 0.0627f);
    place (*beatsLabel, 0.8363f, 0.0836f, 0.0963f, 0.0383f);
    place (*timeBeats, 0.935f, 0.0801f, 0.05f, 0.0488f);
}

void ZIRKMSEGEditorPane::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    g.fillAll (juce::Colour (0xff323e44));
    // The gradient starts half transparent, far above and slightly left of the pane, and ends
    // opaque at the bottom right corner. The solid fill beneath therefore shows through most
    // towards the top left.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x50bc6445), (float) near (-0.02f * w), (float) near (-1.7561f * h),
                                             juce::Colour (0xff141516), w, h, false));
    g.fillRect (getLocalBounds());
    auto* theme = m_editor != nullptr ? m_editor->getCurrentTheme() : nullptr;
    // Only the header strip is filled, down to the same 0.1847 at which resized places the
    // envelope; change both together. The gradient's end points still span the whole pane, so the
    // strip shows just the part of it that falls there.
    ZIRKPanelParts::fillThemeGradient (g, theme, { 0, 0, getWidth(), near (0.1847f * h) }, ZIRKColours::msegPaneFromColourId,
                                       { 0, 0 }, ZIRKColours::msegPaneToColourId, { getWidth(), getHeight() });
}
