/*
 * Builds the strip over the sample view and lays out its controls as fractions of the strip's
 * size. Input splits two ways: the icons and the name field report to the wavetable editor
 * component, while the zoom box and the SNAP switch are handled here and passed on to the sample
 * view. That view is looked up through the editor component at each use, and nothing happens while
 * there is none. Colours and the name's font come from the editor's current theme, or from the
 * processor's when there is no editor.
 */
#include "nebulor/editor/wavetable/ZIRKSamplerEditorComponentHeader.h"

#include <cmath>
#include <cstring>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/controls/ZIRKParameterBinding.h"
#include "nebulor/editor/wavetable/ZIRKSamplerViewport.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
// White single-path icons, drawn here.
const char* const windowIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 20"><path fill="none" stroke="#ffffff" stroke-width="1.6" d="M2 3h16v14H2zM2 6.5h16"/></svg>)";
const char* const pulseIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 9"><path fill="none" stroke="#ffffff" stroke-width="1.4" d="M0 4.5h4l2-4 3 8 3-8 2 4h6"/></svg>)";
const char* const crossIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 21 20"><path fill="none" stroke="#ffffff" stroke-width="2" d="M4 3.5l13 13M17 3.5l-13 13"/></svg>)";
const char* const inwardIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 20"><path fill="none" stroke="#ffffff" stroke-width="1.6" d="M10 1v7M7 5l3 3 3-3M10 19v-7M7 15l3-3 3 3M1 10h18"/></svg>)";
const char* const cornerIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 20"><path fill="none" stroke="#ffffff" stroke-width="1.8" d="M3 3l13 13M16 8v8H8"/></svg>)";
const char* const glassIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 21 20"><path fill="none" stroke="#ffffff" stroke-width="1.8" d="M8.5 2a6.5 6.5 0 1 0 0.01 0zM13.2 13.2L19 19"/></svg>)";
const char* const zoomGlassIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 21 20"><path fill="none" stroke="#ffffff" stroke-width="1.8" d="M8.5 2a6.5 6.5 0 1 0 0.01 0zM13.2 13.2L19 19M8.5 5.5v6M5.5 8.5h6"/></svg>)";

std::unique_ptr<ZIRKDrawableButton> makeIcon (const char* name, const char* svg, const char* tooltip)
{
    return std::make_unique<ZIRKDrawableButton> (name, svg, std::strlen (svg), tooltip);
}

// The two TextEditor colours apply to the field a label opens for typing. setEditable turns that
// off here, so they show only if a caller makes the label editable later.
std::unique_ptr<juce::Label> makeLabel (const char* text, juce::Justification justification, bool syntaxFace)
{
    auto label = std::make_unique<juce::Label> ("new label", text);
    label->setFont (juce::Font (syntaxFace ? "Code Pro Demo" : juce::Font::getDefaultSansSerifFontName(), 11.0f,
                                juce::Font::plain)
                        .withTypefaceStyle ("Regular"));
    label->setJustificationType (justification);
    label->setEditable (false, false, false);
    label->setColour (juce::Label::textColourId, juce::Colour (0xffe2e2e2));
    label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    return label;
}

// Whole numbers from 1 to 256. ZIRKSamplerViewport::updateSelectionInfo uses the same limits when
// it writes the number of positions, so change both together.
std::unique_ptr<ZIRKParameterSlider> makeNumberBox (const char* name, const char* tooltip)
{
    auto slider = std::make_unique<ZIRKParameterSlider> (name);
    slider->setTooltip (tooltip);
    slider->setRange (1.0, 256.0, 1.0);
    slider->setSliderStyle (juce::Slider::IncDecButtons);
    slider->setTextBoxStyle (juce::Slider::TextBoxLeft, false, 28, 20);
    return slider;
}

// Rounds to the nearest pixel; under the default rounding mode an exact half goes to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
int r (double v)
{
    return (int) std::nearbyint (v);
}
} // namespace

ZIRKSamplerEditorComponentHeader::ZIRKSamplerEditorComponentHeader (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p,
                                                                    ZIRKWaveTableEditorComponent* c)
    : editor (e), processor (p), editorComponent (c)
{
    wavScaleSlider = makeNumberBox ("m_iWAVScale", "Display scaling of wav file");
    addAndMakeVisible (*wavScaleSlider);
    wavScaleSlider->addListener (this);

    wavName = std::make_unique<juce::TextEditor> ("c_wavName");
    wavName->setComponentID ("textEditor");
    wavName->setMultiLine (false, false);
    wavName->setReturnKeyStartsNewLine (false);
    wavName->setReadOnly (false);
    wavName->setScrollbarsShown (false);
    wavName->setCaretVisible (true);
    wavName->setPopupMenuEnabled (true);
    addAndMakeVisible (*wavName);

    wavLabel = makeLabel ("WAV", juce::Justification::centredRight, true);
    addAndMakeVisible (*wavLabel);

    wavPosSlider = makeNumberBox ("m_iWavWTPos", "Number of positions to create from wav file");
    addAndMakeVisible (*wavPosSlider);
    wavPosSlider->addListener (this);

    fitLabel = makeLabel ("FIT", juce::Justification::centredLeft, true);
    addAndMakeVisible (*fitLabel);

    iconLoadWav = makeIcon ("c_iconLoadWav", windowIcon, "Load wav file to sampler");
    iconToEditor = makeIcon ("c_iconToEditor", pulseIcon, "Resample wav to wavetables");
    iconClearWav = makeIcon ("c_iconClearWav", crossIcon, "Clear sampler sound");
    iconNormalizeWav = makeIcon ("c_iconNormalizeWav", inwardIcon, "Normalize selection");
    iconMaximizeSampler = makeIcon ("c_iconMaximizeSampler", cornerIcon, "Maximize area");
    iconZeroLoop = makeIcon ("c_iconZeroLoop", glassIcon, "Find loop points at zero crossings");
    // The header is not a listener of these icons. Without an editor component they are shown, but
    // no command is attached to them here.
    for (auto* icon : { iconLoadWav.get(), iconToEditor.get(), iconClearWav.get(), iconNormalizeWav.get(),
                        iconMaximizeSampler.get(), iconZeroLoop.get() })
    {
        addAndMakeVisible (*icon);
        if (editorComponent != nullptr)
            icon->addListener (editorComponent);
    }

    snapLabel = makeLabel ("SNAP", juce::Justification::centredLeft, true);
    addAndMakeVisible (*snapLabel);

    snapToggle = std::make_unique<juce::ToggleButton> ("c_snap");
    snapToggle->setButtonText ({});
    snapToggle->setTooltip ("Snap editor functions to zero crossings ");
    snapToggle->addListener (this);
    addAndMakeVisible (*snapToggle);

    zoomIcon = juce::Drawable::createFromImageData (zoomGlassIcon, std::strlen (zoomGlassIcon));
    setComponentID ("SamplerEditorHeader");

    if (processor != nullptr)
        zirkBindParameterControls (*this, *processor, editor, locationCode);
    for (auto* box : { wavScaleSlider.get(), wavPosSlider.get() })
        box->setIncDecButtonsMode (juce::Slider::incDecButtonsDraggable_Vertical);

    applyNameFont();
    // The callback holds a SafePointer instead of this, so a text change arriving after the header
    // is deleted finds null and does nothing.
    juce::Component::SafePointer<ZIRKSamplerEditorComponentHeader> safe (this);
    wavName->onTextChange = [safe]
    {
        if (auto* self = safe.getComponent())
            self->applyNameFont();
    };
    if (editorComponent != nullptr)
        wavName->addListener (editorComponent);
    setOpaque (true);
}

ZIRKSamplerEditorComponentHeader::~ZIRKSamplerEditorComponentHeader()
{
    // Cut the callback before the members go, so that tearing down the text field cannot call
    // applyNameFont on a half-destroyed header.
    wavName->onTextChange = nullptr;
}

// Runs on each text change, resize and theme change, because the theme picks the font for this
// field and it has to cover text already there. The true flag also makes it the font for new text.
// Without a theme the field keeps the font it has.
void ZIRKSamplerEditorComponentHeader::applyNameFont()
{
    auto* theme = editor != nullptr ? editor->getCurrentTheme()
                                    : (processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr);
    if (theme != nullptr)
        wavName->applyFontToAllText (theme->getTextEditorFont (*wavName), true);
}

// The slider's value is cut to a whole factor, which setZoomFactor turns into a view width.
void ZIRKSamplerEditorComponentHeader::applyZoom()
{
    if (auto* view = editorComponent != nullptr ? editorComponent->getSamplerViewport() : nullptr)
        view->setZoomFactor ((int) std::trunc (wavScaleSlider->getValue()));
}

// Both number boxes report here, but only the zoom box affects the view; the number of positions
// is read when a resample command runs.
void ZIRKSamplerEditorComponentHeader::sliderValueChanged (juce::Slider* slider)
{
    if (slider == wavScaleSlider.get())
        applyZoom();
}

// The switch's new state is not passed on: the view asks for it through isSnapOn when it renders
// and when it handles a drag. A fresh render is needed because the crossing markers are part of
// the waveform image.
void ZIRKSamplerEditorComponentHeader::buttonClicked (juce::Button* button)
{
    if (button == snapToggle.get())
        if (auto* view = editorComponent != nullptr ? editorComponent->getSamplerViewport() : nullptr)
            view->requestRender();
}

void ZIRKSamplerEditorComponentHeader::visibilityChanged()
{
    if (isVisible())
        applyZoom();
}

void ZIRKSamplerEditorComponentHeader::lookAndFeelChanged()
{
    applyNameFont();
    auto* theme = editor != nullptr ? editor->getCurrentTheme()
                                    : (processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr);
    const auto text = ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::textBoxTextColourId);
    // setColour on a TextEditor affects text added later, so the text already in the field is
    // recoloured separately.
    wavName->applyColourToAllText (text, true);
    wavName->setColour (juce::TextEditor::textColourId, text);
    wavName->setColour (juce::TextEditor::backgroundColourId,
                        ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::textBoxBackgroundColourId));
}

void ZIRKSamplerEditorComponentHeader::resized()
{
    const double W = getWidth(), H = getHeight();
    // Three icons sit edge to edge from the left. At a width of 800 an icon is 34.96 wide: the
    // first starts at 3, the second at 3 + 35 = 38 and the third at 3 + 70 = 73, each 35 wide.
    const double iconWidth = 0.0437 * W;
    auto place = [] (juce::Component& c, int x, int y, int w, int h) { c.setBounds (x, y, w, h); };
    place (*iconLoadWav, r (0.0037 * W), r (0.05 * H), r (iconWidth), r (0.85 * H));
    place (*iconClearWav, r (0.0037 * W) + r (iconWidth), r (0.05 * H), r (iconWidth), r (0.85 * H));
    place (*iconZeroLoop, r (0.0037 * W) + r (2.0 * iconWidth), r (0.05 * H), r (iconWidth), r (0.85 * H));
    place (*wavLabel, r (0.1225 * W), r (0.2 * H), r (0.09 * W), r (0.6 * H));
    place (*wavName, r (0.2213 * W), r (0.15 * H), r (0.35 * W), r (0.75 * H));
    place (*snapToggle, r (0.5825 * W), r (0.05 * H), r (0.0187 * W), r (0.85 * H));
    place (*snapLabel, r (0.6012 * W), r (0.2 * H), r (0.0775 * W), r (0.6 * H));
    place (*iconToEditor, r (0.6763 * W), r (0.05 * H), r (0.025 * W), r (0.85 * H));
    place (*wavPosSlider, r (0.7063 * W), r (0.1 * H), r (0.0788 * W), r (0.8 * H));
    place (*fitLabel, r (0.75 * W), 0, r (0.0775 * W), 0);
    place (*iconNormalizeWav, r (0.83 * W), 0, r (0.025 * W), r (0.85 * H));
    place (*wavScaleSlider, r (0.8938 * W), r (0.1 * H), r (0.0788 * W), r (0.8 * H));
    place (*iconMaximizeSampler, r (W - 0.015 * W - 1.0), 1, r (0.015 * W), r (0.6 * H));
    // The text part takes 45 percent of the box and the buttons the rest: a box of 63 pixels gets
    // 28 for text. This follows the placing above because it reads the new widths. The true flag
    // makes the text read-only, unlike in makeNumberBox.
    for (auto* box : { wavScaleSlider.get(), wavPosSlider.get() })
        box->setTextBoxStyle (juce::Slider::TextBoxLeft, true, (int) std::trunc (0.45 * box->getWidth()), box->getHeight());
    applyNameFont();
}

void ZIRKSamplerEditorComponentHeader::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    auto* theme = editor != nullptr ? editor->getCurrentTheme()
                                    : (processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr);
    // The strip is opaque, so a solid colour goes down first in case the theme's gradient colours
    // carry alpha.
    g.fillAll (juce::Colour (0xff323e44));
    g.setGradientFill (juce::ColourGradient (ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::viewHeaderFromColourId),
                                             (float) r (-0.02f * W), (float) r (-0.4f * H),
                                             ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::viewHeaderToColourId),
                                             (float) r (1.02f * W), (float) r (1.6f * H), false));
    g.fillRect (getLocalBounds());
    // The zoom glass is painted and not a child component, so it takes no clicks of its own. It
    // spans 0.873 to 0.888 of the width, just left of the zoom box at 0.8938.
    if (zoomIcon != nullptr)
        zoomIcon->drawWithin (g, juce::Rectangle<float> (0.873f * W, 0.05f * H, 0.015f * W, 0.85f * H),
                              juce::RectanglePlacement::centred, 1.0f);
}
