/*
 * Builds the panel with the master and voicing controls, a level meter, an oscilloscope and a
 * button for the side panel. The parameter controls are created with their parameter ids and added
 * first, then one call at the end of the constructor binds them to the processor. The button
 * builds the editor's tabs before it first opens the side panel. The oscilloscope starts hidden,
 * and paint decides whether it shows, following the processor's OpenGL setting once startup is
 * done.
 */
#include "nebulor/editor/panels/ZIRKMasterVoicingComponent.h"

#include <cstring>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/controls/ZIRKDrawableButton.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/panels/ZIRKOscilloscopeOGL2D.h"
#include "nebulor/editor/panels/ZIRKPanelParts.h"
#include "nebulor/editor/controls/ZIRKParameterBinding.h"
#include "nebulor/editor/controls/ZIRKParameterButton.h"
#include "nebulor/editor/controls/ZIRKParameterComboBox.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/shell/ZIRKTabbedComponent.h"
#include "nebulor/editor/panels/ZIRKVUMeter.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

using ZIRKPanelParts::fractionBounds;
using ZIRKPanelParts::near;

namespace
{
// A window with a plus sign, 21 x 20.
const char* const sidePanelIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="21" height="20" viewBox="0 0 21 20">)"
    R"(<path fill="#FFFFFF" fill-rule="evenodd" d="M2 1H19A2 2 0 0 1 21 3V17A2 2 0 0 1 19 19H2A2 2 0 0 1 0 17V3A2 2 0 0 1 2 1Z)"
    R"(M2 6V16A1 1 0 0 0 3 17H18A1 1 0 0 0 19 16V6Z)"
    R"(M9.5 8H11.5V10.5H14V12.5H11.5V15H9.5V12.5H7V10.5H9.5Z"/></svg>)";

// The knob comes back styled and listening but without a parent: the caller still has to add it to
// the panel and give it a place in resized. The listener must outlive the knob, which holds here
// because the panel owns both roles.
std::unique_ptr<ZIRKParameterSlider> makeKnob (const char* id, const char* tooltip, juce::Slider::Listener* listener)
{
    auto knob = std::make_unique<ZIRKParameterSlider> (id);
    knob->setTooltip (tooltip);
    ZIRKPanelParts::styleKnob (*knob);
    knob->addListener (listener);
    return knob;
}
} // namespace

ZIRKMasterVoicingComponent::ZIRKMasterVoicingComponent (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p)
    : editor (e), processor (p)
{
    volumeSlider = makeKnob ("m_fMasterVolumedB", "Master volume in dB. Parameter is saved as well with preset.", this);
    addAndMakeVisible (*volumeSlider);
    tuneSlider = makeKnob ("m_fMasterTune", "Master tune in hz. Parameter is saved as well with preset.", this);
    addAndMakeVisible (*tuneSlider);

    const auto captionFont = ZIRKPanelParts::syntaxFont (11.0f);
    volumeLabel = ZIRKPanelParts::makeCaption ("VOLUME", captionFont);
    addAndMakeVisible (*volumeLabel);
    tuneLabel = ZIRKPanelParts::makeCaption ("TUNE", captionFont);
    addAndMakeVisible (*tuneLabel);

    polyModeBox = std::make_unique<ZIRKParameterComboBox> ("m_uPolyMode");
    polyModeBox->setTooltip ("Mono mode - one note at at time\nPoly4 mode - four notes at at time\n"
                             "Poly16 mode - onemax. 16 notes at at time");
    polyModeBox->setEditableText (false);
    polyModeBox->setJustificationType (juce::Justification::centredLeft);
    polyModeBox->setTextWhenNothingSelected ("POLY16");
    polyModeBox->setTextWhenNoChoicesAvailable ("POLY16");
    polyModeBox->addListener (this);
    addAndMakeVisible (*polyModeBox);

    voiceGainSlider = makeKnob ("m_fVoiceGain", "Voice gain percentage for velocity modulation", this);
    addAndMakeVisible (*voiceGainSlider);
    pitchModSlider = makeKnob ("m_fPitchMod", "Voice pitch for modulation", this);
    addAndMakeVisible (*pitchModSlider);

    gainLabel = ZIRKPanelParts::makeCaption ("GAINM", captionFont);
    addAndMakeVisible (*gainLabel);
    pitchLabel = ZIRKPanelParts::makeCaption ("PITCHM", captionFont);
    addAndMakeVisible (*pitchLabel);
    legatoLabel = ZIRKPanelParts::makeCaption ("LEGATO", captionFont, juce::Justification::centredLeft);
    legatoLabel->setComponentID ("Headertext");
    addAndMakeVisible (*legatoLabel);

    legatoToggle = std::make_unique<ZIRKParameterButton> ("m_bLegatoMode");
    legatoToggle->setTooltip ("Legato mode for mono voicing");
    // The button carries no text of its own; legatoLabel beside it is the caption.
    legatoToggle->setButtonText ({});
    legatoToggle->addListener (this);
    addAndMakeVisible (*legatoToggle);

    versionLabel = std::make_unique<juce::Label> ("c_LabelVersion", "v0.00");
    versionLabel->setFont (captionFont);
    versionLabel->setJustificationType (juce::Justification::centredRight);
    versionLabel->setEditable (false, false, false);
    versionLabel->setColour (juce::Label::textColourId, juce::Colour (0x80adbac6));
    versionLabel->setComponentID ("Headertext");
    // Added without being made visible, so the initial "v0.00" does not appear until the label is
    // shown explicitly.
    addChildComponent (*versionLabel);

    sidePanelButton = std::make_unique<ZIRKDrawableButton> ("c_iconSidePanel", sidePanelIconSvg, std::strlen (sidePanelIconSvg),
                                                            "Show modulation sources side panel");
    sidePanelButton->setAudioProcessor (processor);
    sidePanelButton->addListener (this);
    addAndMakeVisible (*sidePanelButton);

    levelMeter = std::make_unique<ZIRKVUMeter>();
    levelMeter->setName ("c_VUmeter");
    levelMeter->setStyleFlags (ZIRKVUMeter::horizontalBarsStyle);
    // Opaque, but clipped to its bounds: the meter fills its whole clip area, which unclipped
    // would be the panel and would cover the knobs beside it.
    levelMeter->setOpaque (true);
    if (processor != nullptr)
    {
        // The meter gets the address of the processor's source, not a copy, so the processor has
        // to outlive this panel.
        levelMeter->setSource (&processor->getLevelMeterSource());
        levelMeterRest.set (&processor->getViewRest(), levelMeter->getClock());
    }
    addAndMakeVisible (*levelMeter);

    voicingGroup = std::make_unique<juce::GroupComponent> ("c_groupComponent", juce::String());
    voicingGroup->setTextLabelPosition (juce::Justification::centredLeft);
    voicingGroup->setColour (juce::GroupComponent::outlineColourId, juce::Colour (0x008e989b));
    voicingGroup->setOpaque (false);
    voicingGroup->setComponentID ("Voicing");
    addAndMakeVisible (*voicingGroup);

    voicesLabel = std::make_unique<juce::Label> ("c_voices", "voices / oscs");
    voicesLabel->setTooltip ("Voices / oscillators");
    voicesLabel->setFont (juce::Font (11.0f, juce::Font::plain));
    voicesLabel->setJustificationType (juce::Justification::centred);
    voicesLabel->setEditable (false, false, false);
    voicesLabel->setColour (juce::Label::backgroundColourId, juce::Colour (0xff26485f));
    voicesLabel->setColour (juce::Label::outlineColourId, juce::Colour (0xff26485f));
    voicesLabel->setOpaque (true);
    voicesLabel->setComponentID ("Voicing");
    // The label is a child of the group, not of the panel, so its bounds are relative to the
    // group.
    voicingGroup->addAndMakeVisible (*voicesLabel);

    // A processor is required from here on: the oscilloscope and the parameter binding both take
    // it by reference.
    jassert (processor != nullptr);
    oscilloscope = std::make_unique<ZIRKOscilloscopeOGL2D> (*processor);
    oscilloscope->setName ("oscilloscopeOLG2D");
    oscilloscope->setOpaque (true);
    addChildComponent (*oscilloscope);

    // Comes after the parameter controls have been added, since it is handed only the panel and
    // has to reach them through it.
    zirkBindParameterControls (*this, *processor, editor, locationCode);
    setOpaque (true);
}

ZIRKMasterVoicingComponent::~ZIRKMasterVoicingComponent()
{
    sidePanelButton->removeListener (this);
    legatoToggle->removeListener (this);
    // The scope closes its OpenGL context first, while the panel still stands.
    oscilloscope.reset();
    // Deleting the label also detaches it from voicingGroup, which still exists at this point.
    voicesLabel.reset();
}

juce::Button& ZIRKMasterVoicingComponent::getSidePanelButton() noexcept
{
    return *sidePanelButton;
}

// Runs the tab-change handler by hand for indices 0 to 6 so that the pages get built. If the
// editor has no main component or tabs yet, it returns with tabsBuilt still false, and the next
// click on the button tries again.
void ZIRKMasterVoicingComponent::buildAllTabs()
{
    auto* main = editor != nullptr ? editor->getMainComponent() : nullptr;
    auto* tabs = main != nullptr ? main->getTabbedComponent() : nullptr;
    if (tabs == nullptr)
        return;

    const int remembered = tabs->getCurrentTabIndex();
    for (int index : { 1, 0, 2, 3, 4, 5, 6 })
        tabs->currentTabChanged (index, {});
    // Building a page selects it: select the page shown before and let its timers run again.
    auto& bar = tabs->getTabbedButtonBar();
    // Setting the bar to the index it already has does nothing, so the handler is then called
    // directly. With page 2 remembered, a bar left on 6 is switched back to 2 and reports the
    // change itself; a bar still on 2 needs the explicit call.
    if (bar.getCurrentTabIndex() != remembered)
        bar.setCurrentTabIndex (remembered);
    else
        tabs->currentTabChanged (remembered, {});
    tabsBuilt = true;
}

void ZIRKMasterVoicingComponent::buttonClicked (juce::Button* button)
{
    // The legato toggle also reports its clicks to this listener; they need no work here.
    if (button != sidePanelButton.get())
        return;

    // Only the first successful click pays for building the tabs; this has to happen before the
    // side panel is shown.
    if (! tabsBuilt)
        buildAllTabs();

    if (auto* main = editor != nullptr ? editor->getMainComponent() : nullptr)
        if (auto* panel = main->getSidePanel())
            panel->showOrHide (! panel->isPanelShowing());
}

void ZIRKMasterVoicingComponent::paint (juce::Graphics& g)
{
    const bool openGLDisabled = processor != nullptr && processor->isOpenGLDisabled();
    // Visible and disabled being equal means the scope is in the wrong state: shown although
    // OpenGL is off, or hidden although it is on. Calling setVisible only then avoids touching the
    // component on each repaint, and a changed setting takes effect at the next one.
    if (startupDone && oscilloscope->isVisible() == openGLDisabled)
        oscilloscope->setVisible (! openGLDisabled);

    const float w = (float) getWidth(), h = (float) getHeight();
    auto* theme = editor != nullptr ? editor->getCurrentTheme() : nullptr;
    // Turns fractions of the panel into pixels. Values outside 0 to 1 are intended: the background
    // gradient starts slightly beyond the top left corner and ends slightly beyond the bottom
    // right, so its end colours fall just off the panel.
    auto at = [w, h] (float fx, float fy) { return juce::Point<int> (near (w * fx), near (h * fy)); };

    g.fillAll (juce::Colour (0xff0b0b0b));
    ZIRKPanelParts::fillThemeGradient (g, theme, getLocalBounds(), ZIRKColours::keyboardBackgroundFromColourId,
                                       at (-0.012f, -0.1053f), ZIRKColours::keyboardBackgroundToColourId, at (1.0092f, 1.0526f));

    // Backs the row of captions under the knobs, with the same top and height fractions as the
    // labels in resized.
    const juce::Rectangle<int> strip (near (w * 0.018f), near (h * 0.4868f), near (w * 0.3054f), near (h * 0.1447f));
    ZIRKPanelParts::fillThemeGradient (g, theme, strip, ZIRKColours::sectionHeaderFromColourId, at (0.0194f, 0.5106f),
                                       ZIRKColours::sectionHeaderToColourId, at (0.5629f, 0.5106f));

    // The frame is larger than the oscilloscope by 0.003 of the width on the left and right and
    // 0.0263 of the height above and below, so a black border stays visible around it. With OpenGL
    // disabled it is drawn transparent and the theme background shows instead.
    const juce::Rectangle<int> frame (near (w * 0.3817f), near (h * 0.0526f), near (w * 0.3174f), near (h * 0.8421f));
    g.setColour (openGLDisabled ? juce::Colours::transparentBlack : juce::Colours::black);
    g.fillRect (frame);
    g.drawRect (frame, 2);
}

void ZIRKMasterVoicingComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    auto place = [w, h] (juce::Component& c, float fx, float fy, float fw, float fh)
    { c.setBounds (fractionBounds (w, h, fx, fy, fw, fh)); };

    // The knobs end at about 0.4869 of the height, just where the captions begin, so a change to
    // either row must take the other along.
    place (*volumeSlider, 0.0255f, 0.0132f, 0.0524f, 0.4737f);
    place (*tuneSlider, 0.0988f, 0.0132f, 0.0524f, 0.4737f);
    place (*volumeLabel, 0.015f, 0.4868f, 0.0838f, 0.1447f);
    place (*tuneLabel, 0.0808f, 0.4868f, 0.0838f, 0.1447f);
    place (*polyModeBox, 0.018f, 0.6842f, 0.1198f, 0.1842f);
    place (*voiceGainSlider, 0.1796f, 0.0132f, 0.0524f, 0.4737f);
    place (*pitchModSlider, 0.253f, 0.0132f, 0.0524f, 0.4737f);
    place (*gainLabel, 0.1647f, 0.4868f, 0.0838f, 0.1447f);
    place (*pitchLabel, 0.2365f, 0.4868f, 0.0838f, 0.1447f);
    place (*legatoLabel, 0.1722f, 0.7105f, 0.0838f, 0.1447f);
    place (*legatoToggle, 0.1482f, 0.6711f, 0.0239f, 0.2105f);
    place (*versionLabel, 0.747f, 0.1579f, 0.2275f, 0.1184f);
    place (*sidePanelButton, 0.7066f, 0.6316f, 0.0524f, 0.2237f);
    place (*levelMeter, 0.3293f, 0.0789f, 0.0464f, 0.7895f);
    place (*voicingGroup, 0.241f, 0.6974f, 0.0838f, 0.1974f);
    place (*oscilloscope, 0.3847f, 0.0789f, 0.3114f, 0.7895f);

    // The group must have been placed first, because the label's bounds are worked out from the
    // group's new size, leaving a margin of 2 percent on each side.
    const int gw = voicingGroup->getWidth(), gh = voicingGroup->getHeight();
    voicesLabel->setBounds (fractionBounds (gw, gh, 0.02f, 0.02f, 0.96f, 0.96f));
}
