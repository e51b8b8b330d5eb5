/*
 * Builds, places and paints the controls of one oscillator bank. The constructor creates its
 * children through make, caption and knob, which leave ownership with the children vector while
 * the named members stay plain pointers. Control names are parameter ids without their bank, so
 * after construction bindToBank has to supply the suffix that completes and attaches them. That
 * suffix is kept as the component ID, from which paint derives the title. The layout works in
 * fractions of the panel's size.
 */
#include "nebulor/editor/panels/ZIRKOscillatorComponent.h"

#include "nebulor/editor/wavetable/ZIRKOscilloscope.h"
#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/panels/ZIRKPanelParts.h"
#include "nebulor/editor/controls/ZIRKParameterButton.h"
#include "nebulor/editor/controls/ZIRKParameterComboBox.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

using ZIRKPanelParts::near;

namespace
{
// Styles a number field whose buttons can also be dragged vertically. The colours with zero alpha
// keep the panel's header band visible behind it. The text box width given here lasts only until
// resized sets its own.
void styleIncDec (juce::Slider& field, int textBoxWidth)
{
    field.setSliderStyle (juce::Slider::IncDecButtons);
    field.setIncDecButtonsMode (juce::Slider::incDecButtonsDraggable_Vertical);
    field.setTextBoxStyle (juce::Slider::TextBoxLeft, false, textBoxWidth, 20);
    field.setColour (juce::Slider::backgroundColourId, juce::Colour (0x00000000));
    field.setColour (juce::Slider::thumbColourId, juce::Colours::black);
    field.setColour (juce::Slider::trackColourId, juce::Colours::black);
    field.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffc9c9c9));
    field.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x00ffffff));
    field.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xff008000));
    field.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff8e989b));
}
} // namespace

// The returned pointer stays valid until the destructor resets the owning entry, so callers must
// not delete it. Call order is also stacking order, since JUCE puts a newly added child in front
// of the earlier ones.
template <typename T, typename... Args>
T* ZIRKOscillatorComponent::make (Args&&... args)
{
    auto owned = std::make_unique<T> (std::forward<Args> (args)...);
    auto* raw = owned.get();
    addAndMakeVisible (*raw);
    children.push_back (std::move (owned));
    return raw;
}

// Repeats the ownership steps of make by hand, because makeCaption delivers the label ready-made.
juce::Label* ZIRKOscillatorComponent::caption (const juce::String& text, juce::Justification justification, bool heading)
{
    auto owned = ZIRKPanelParts::makeCaption (text, heading ? ZIRKPanelParts::syntaxFont (13.0f).withTypefaceStyle ("Bold")
                                                            : ZIRKPanelParts::syntaxFont (11.0f).withTypefaceStyle ("Regular"),
                                              justification);
    auto* label = owned.get();
    addAndMakeVisible (*label);
    children.push_back (std::move (owned));
    return label;
}

ZIRKParameterSlider* ZIRKOscillatorComponent::knob (const juce::String& name)
{
    auto* k = make<ZIRKParameterSlider> (name);
    ZIRKPanelParts::styleKnob (*k);
    k->addListener (this);
    return k;
}

ZIRKOscillatorComponent::ZIRKOscillatorComponent (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p)
    : editor (e), processor (p)
{
    oscilloscope = make<ZIRKOscilloscope>();
    oscilloscope->setExplicitFocusOrder (1);
    oscilloscope->setName ("c_audioOscilloscope");

    detune = knob ("m_fOscDetune");
    gain = knob ("m_fOscGain");
    cents = knob ("m_fOscCents");
    wtPos = knob ("m_fOscWTPos");
    morph = knob ("m_fOscMorph");
    spread = knob ("m_fSpread");

    const auto centred = juce::Justification::centred;
    const auto left = juce::Justification::centredLeft;
    const auto right = juce::Justification::centredRight;
    title = caption ("OSC A", left, true);
    wtPosCaption = caption ("WTPOS", centred);
    spreadCaption = caption ("SPREAD", centred);
    morphCaption = caption ("MORPH", centred);
    detuneCaption = caption ("DETUNE", centred);
    gainCaption = caption ("GAIN", centred);
    centsCaption = caption ("CENTS", centred);

    pan = knob ("m_fOscPan");
    phase = knob ("m_fOscPhase");

    panCaption = caption ("PAN", centred);
    phaseCaption = caption ("PHASE", centred);
    octCaption = caption ("OCT", right);
    unisonCaption = caption ("UNISON", right);
    exciterCaption = caption ("EXCITER", left);
    retrigCaption = caption ("RETRIG", left);
    envCaption = caption ("ENV", right);
    routingCaption = caption ("ROUTING", right);
    routing2Caption = caption ("2", right);
    invertCaption = caption ("INVERT", left);

    auto combo = [this] (const juce::String& name)
    {
        auto* box = make<ZIRKParameterComboBox> (name);
        ZIRKPanelParts::styleComboBox (*box);
        box->addListener (this);
        return box;
    };
    auto button = [this] (const juce::String& name)
    {
        auto* b = make<ZIRKParameterButton> (name);
        b->setButtonText ({});
        b->addListener (this);
        return b;
    };
    auto field = [this] (const juce::String& name)
    {
        auto* f = make<ZIRKParameterSlider> (name);
        f->addListener (this);
        return f;
    };

    // Created after their captions, so that they lie in front where the two overlap. The UNISON
    // caption ends at 0.094 + 0.128 = 0.222 of the width but its field starts at 0.218, and the
    // shared strip must belong to the field.
    routing2 = combo ("m_uOscRouting2");
    routing1 = combo ("m_uOscRouting1");
    octave = field ("m_iOscOct");
    unison = field ("m_iNumOscs");
    onOff = button ("m_bOscOnOff");
    vcaEnvelope = combo ("m_uVCAEnv");
    inverter = button ("m_bOscInverterOnOff");
    exciter = button ("m_bExciterOnOff");
    retrigger = button ("m_bOscRetrigOnOff");
    wtfxCaption = caption ("WTFX", right);
    wtfx = combo ("m_uWTFX");
    wtfxAmount = knob ("m_fWTFXVal");

    for (auto* child : getChildren())
    {
        // The m_ prefix marks a parameter control; the scope, named c_audioOscilloscope, is passed
        // over. A new control needs this prefix and one of the three types below to receive the
        // processor.
        if (! child->getName().startsWith ("m_"))
            continue;
        if (auto* s = dynamic_cast<ZIRKParameterSlider*> (child))
            s->setAudioProcessor (processor);
        else if (auto* c = dynamic_cast<ZIRKParameterComboBox*> (child))
            c->setAudioProcessor (processor);
        else if (auto* b = dynamic_cast<ZIRKParameterButton*> (child))
            b->setAudioProcessor (processor);
    }

    oscilloscope->setProcessor (processor);
    oscilloscope->setEditor (editor);
    oscilloscope->startAutoUpdate (false);
    oscilloscope->setOpaque (true);

    styleIncDec (*octave, 26);
    styleIncDec (*unison, 30);

    // An opaque component gets nothing drawn behind it, so paint has to cover the whole area, as
    // its first fill does.
    setOpaque (true);
}

ZIRKOscillatorComponent::~ZIRKOscillatorComponent()
{
    setLookAndFeel (nullptr);
    // Destroys the children while the panel is still whole, as a JUCE component removes itself
    // from its parent when it dies. The named pointers dangle from here on.
    for (auto& child : children)
        child.reset();
}

// Attaches the controls to one bank's parameters. An id is the child's name, an underscore and the
// suffix, so m_fOscGain with OscB gives m_fOscGain_OscB. Captions pass through the loop too, but
// match none of the casts.
void ZIRKOscillatorComponent::bindToBank (const juce::String& suffix)
{
    setComponentID (suffix);
    // A copy, so that the loop is not disturbed if binding reorders the panel's children.
    const auto list = getChildren();
    for (auto* child : list)
    {
        const auto id = child->getName() + "_" + suffix;
        if (auto* s = dynamic_cast<ZIRKParameterSlider*> (child))
            s->bindParameter (editor, id, panelCode, 0);
        else if (auto* c = dynamic_cast<ZIRKParameterComboBox*> (child))
            c->bindParameter (editor, id);
        else if (auto* b = dynamic_cast<ZIRKParameterButton*> (child))
            b->bindParameter (nullptr, id, 0);
    }
    repaint();
}

void ZIRKOscillatorComponent::refreshOscilloscope()
{
    oscilloscope->updateContent (true);
}

void ZIRKOscillatorComponent::invalidateOscilloscope()
{
    oscilloscope->setChanged();
}

void ZIRKOscillatorComponent::lookAndFeelChanged()
{
    setOpaque (true);
}

void ZIRKOscillatorComponent::resized()
{
    const int W = getWidth(), H = getHeight();
    const int scopeWidth = near (0.47f * (float) W), scopeHeight = near (0.8538f * (float) H);
    // Anchored to the bottom right corner with a one pixel margin: at a width of 500 the scope is
    // 235 wide and starts at 500 - 235 - 1 = 264.
    oscilloscope->setBounds (W - scopeWidth - 1, H - scopeHeight - 1, scopeWidth, scopeHeight);

    auto place = [this] (juce::Component* c, float x, float y, float w, float h) { c->setBounds (ZIRKPanelParts::fractionBounds (getWidth(), getHeight(), x, y, w, h)); };

    // Knobs touch side by side: 0.016 + 0.08 gives the next column, 0.096. Changing kw alone would
    // open gaps or make them overlap.
    const float kw = 0.08f, kh = 0.3077f;
    place (spread, 0.016f, 0.1231f, kw, kh);
    place (detune, 0.096f, 0.1231f, kw, kh);
    place (gain, 0.176f, 0.1231f, kw, kh);
    place (pan, 0.256f, 0.1231f, kw, kh);
    place (wtPos, 0.016f, 0.5538f, kw, kh);
    place (morph, 0.096f, 0.5538f, kw, kh);
    place (cents, 0.176f, 0.5538f, kw, kh);
    place (phase, 0.256f, 0.5538f, kw, kh);
    place (wtfxAmount, 0.414f, 0.5538f, kw, kh);

    // Captions are wider than the knob step of 0.08 and overlap, so the knob rows rely on centred
    // text. Hence the negative start of the first one: -0.016 + 0.064 puts its middle at 0.048,
    // close to the knob's 0.056.
    const float cw = 0.128f, ch = 0.0923f;
    place (spreadCaption, -0.016f, 0.4231f, cw, ch);
    place (detuneCaption, 0.076f, 0.4231f, cw, ch);
    place (gainCaption, 0.154f, 0.4231f, cw, ch);
    place (panCaption, 0.232f, 0.4231f, cw, ch);
    place (wtPosCaption, -0.018f, 0.8538f, cw, ch);
    place (morphCaption, 0.07f, 0.8538f, cw, ch);
    place (centsCaption, 0.156f, 0.8538f, 0.126f, ch);
    place (phaseCaption, 0.232f, 0.8538f, cw, ch);
    place (wtfxCaption, 0.276f, 0.8538f, cw, ch);

    place (unison, 0.218f, 0.0154f, 0.12f, 0.1077f);
    place (octave, 0.398f, 0.0154f, 0.12f, 0.1077f);
    place (vcaEnvelope, 0.528f, 0.0154f, 0.12f, 0.1077f);
    place (routing1, 0.756f, 0.0154f, 0.102f, 0.1077f);
    place (routing2, 0.89f, 0.0154f, 0.102f, 0.1077f);
    place (unisonCaption, 0.094f, 0.0231f, cw, ch);
    place (octCaption, 0.274f, 0.0231f, cw, ch);
    place (routingCaption, 0.632f, 0.0231f, cw, ch);
    place (routing2Caption, 0.764f, 0.0231f, cw, ch);
    // Above the top edge: the envelope box speaks for itself (there is no room left of it).
    place (envCaption, 0.384f, -0.3077f, cw, ch);

    const float sw = 0.036f, sh = 0.1385f;
    place (onOff, 0.0f, 0.0f, sw, sh);
    place (inverter, 0.36f, 0.1462f, sw, sh);
    place (exciter, 0.36f, 0.2692f, sw, sh);
    place (retrigger, 0.36f, 0.3923f, sw, sh);
    place (invertCaption, 0.392f, 0.1692f, 0.128f, ch);
    place (exciterCaption, 0.392f, 0.2923f, 0.13f, ch);
    place (retrigCaption, 0.392f, 0.4154f, 0.128f, ch);

    place (wtfx, 0.398f, 0.8461f, 0.12f, 0.1077f);
    place (title, 0.032f, 0.0077f, 0.144f, 0.1231f);

    // Has to follow the placing above, because the text box is sized from the field's new bounds.
    // The width is cut to whole pixels, so a 50 pixel field gets 22. The box also becomes
    // read-only here.
    for (auto* f : { octave, unison })
        f->setTextBoxStyle (juce::Slider::TextBoxLeft, true, (int) ((float) f->getWidth() * 0.45f), f->getHeight());
}

void ZIRKOscillatorComponent::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    // The editor's theme wins, the processor's serves when there is no editor, and with neither
    // the theme is null.
    const auto* theme = editor != nullptr ? editor->getCurrentTheme()
                                          : processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr;
    auto fill = [&] (juce::Rectangle<int> area, int from, juce::Point<int> p1, int to, juce::Point<int> p2)
    { ZIRKPanelParts::fillThemeGradient (g, theme, area, from, p1, to, p2); };

    g.fillAll (juce::Colour (0xff323e44));
    fill (getLocalBounds(), ZIRKColours::panelBackgroundFromColourId, { 0, 0 }, ZIRKColours::panelBackgroundToColourId,
          { getWidth(), getHeight() });
    // This band lies behind the header row, the next two behind the captions of the knob rows.
    // Their fractions repeat those in resized, such as 0.4231 and 0.8538, so moving a row means
    // changing both methods.
    fill ({ 1, 1, getWidth() - 2, near (0.1231f * H) }, ZIRKColours::sectionHeaderFromColourId, { 0, 0 },
          ZIRKColours::sectionHeaderToColourId, { getWidth(), getHeight() });
    fill ({ near (0.008f * W), near (0.4231f * H), near (0.328f * W), near (0.0846f * H) },
          ZIRKColours::sectionHeaderFromColourId, { near (0.016f * W), near (0.3692f * H) }, ZIRKColours::sectionHeaderToColourId,
          { near (0.176f * W), near (0.5538f * H) });
    fill ({ near (0.008f * W), near (0.8538f * H), near (0.392f * W), near (0.0846f * H) },
          ZIRKColours::sectionHeaderFromColourId, { 0, near (0.8615f * H) }, ZIRKColours::sectionHeaderToColourId,
          { near (0.176f * W), near (0.9846f * H) });

    // OscC becomes "OSC C"; an id outside the four banks, as before bindToBank, clears the title.
    // Setting an equal text leaves a JUCE label alone, so doing this in paint does not cause
    // endless repaints.
    const auto id = getComponentID();
    juce::String text;
    if (id == "OscA" || id == "OscB" || id == "OscC" || id == "OscD")
        text = "OSC " + id.substring (3);
    title->setText (text, juce::dontSendNotification);
}
