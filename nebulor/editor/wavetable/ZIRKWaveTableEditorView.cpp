/*
 * Stacks a toolbar, two sideways-scrolling strips and an oscilloscope, and keeps them in step with
 * the editor component. The constructor makes the children, hands them the processor, editor and
 * editor component, and ends with setSize(), whose call to resized() needs them all. After that
 * visibilityChanged() brings the data up to date whenever the view is shown, while paint() draws
 * just the background behind the children. The three raw pointers are borrowed, and the code here
 * allows for a null processor or editor component.
 */
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorView.h"

#include <cmath>

#include "nebulor/editor/controls/ZIRKDrawableButton.h"
#include "nebulor/editor/wavetable/ZIRKFreqDomainViewport.h"
#include "nebulor/editor/wavetable/ZIRKOscilloscope.h"
#include "nebulor/editor/controls/ZIRKParameterBinding.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/wavetable/ZIRKPositionViewport.h"
#include "nebulor/editor/shell/ZIRKViewport.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorViewHeader.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

ZIRKWaveTableEditorView::ZIRKWaveTableEditorView (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p,
                                                  ZIRKWaveTableEditorComponent* c)
    : editor (e), processor (p), editorComponent (c)
{
    oscilloscope = std::make_unique<ZIRKOscilloscope>();
    addAndMakeVisible (*oscilloscope);
    oscilloscope->setName ("c_editorOscilloscope");

    viewportPositions = std::make_unique<ZIRKViewport> ("c_viewportPositions");
    addAndMakeVisible (*viewportPositions);
    viewportPositions->setExplicitFocusOrder (1);
    ZIRKViewport::configureHorizontal (*viewportPositions);
    // Passing true makes the viewport own the strip and delete it, so no member holds it here and
    // later code reaches it through getViewedComponent().
    viewportPositions->setViewedComponent (new ZIRKPositionViewport(), true);

    viewportFreqDomain = std::make_unique<ZIRKViewport> ("c_viewportFreqDomain");
    addAndMakeVisible (*viewportFreqDomain);
    ZIRKViewport::configureHorizontal (*viewportFreqDomain);
    viewportFreqDomain->setViewedComponent (new ZIRKFreqDomainViewport(), true);

    header = std::make_unique<ZIRKWaveTableEditorViewHeader> (editor, processor, editorComponent);
    addAndMakeVisible (*header);
    header->setName ("c_editorHeaderComponent");
    // The record icon blinks while the editor records.
    if (editorComponent != nullptr)
        editorComponent->setRecordButton (header->c_iconRecordWT.get());

    setComponentID ("WTEditorView");
    oscilloscope->setComponentID ("WTEditor");
    oscilloscope->setProcessor (processor);
    oscilloscope->setEditor (editor);
    oscilloscope->setWaveTableEditor (editorComponent);

    if (auto* freq = dynamic_cast<ZIRKFreqDomainViewport*> (viewportFreqDomain->getViewedComponent()))
        freq->setReferences (processor, editor, editorComponent);
    if (auto* strip = dynamic_cast<ZIRKPositionViewport*> (viewportPositions->getViewedComponent()))
        strip->setReferences (processor, editor, editorComponent);
    viewportPositions->setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);

    if (processor != nullptr)
        zirkBindParameterControls (*this, *processor, editor, locationCode);

    setOpaque (true);
    // Calls resized() at once, which uses the header, both viewports and the oscilloscope without
    // null checks, so it stays after their creation.
    setSize (800, 460);
}

ZIRKWaveTableEditorView::~ZIRKWaveTableEditorView()
{
    setLookAndFeel (nullptr);
    oscilloscope.reset();
    viewportPositions.reset();
    viewportFreqDomain.reset();
    header.reset();
}

void ZIRKWaveTableEditorView::visibilityChanged()
{
    // Being hidden also triggers this callback, and there is nothing to refresh then.
    if (! isVisible() || editorComponent == nullptr)
        return;
    editorComponent->applyEditorZooms();
    oscilloscope->selectWholeCycle (true);
    editorComponent->resetEditSliders();
    editorComponent->updateAll (false);
}

void ZIRKWaveTableEditorView::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    auto r = [] (float v) { return (float) std::nearbyint (v); };
    g.fillAll (juce::Colour (0xff323e44));
    // Both gradient colours are partly transparent, so the solid fill before it shows through and
    // also keeps the promise made by setOpaque (true).
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x4fa2a7b5), r (-0.04f * w), r (-0.0154f * h),
                                             juce::Colour (0xbd141618), r (0.9467f * w), r (1.0615f * h), false));
    g.fillRect (getLocalBounds());
}

void ZIRKWaveTableEditorView::resized()
{
    const int w = getWidth();
    const double height = getHeight();
    // The header follows the whole editor page, so a taller sample editor below leaves it as it is.
    const double pageHeight = editorComponent != nullptr ? editorComponent->getHeight() : height;
    // With page and view both 460 high, h is 76.8, the header takes 77 and rest is 383.2. The
    // strip then gets y 77 and height 45, the frequency view y 122 and height 88, and the
    // oscilloscope y 211 and height 249, which ends exactly at 460.
    const double h = 0.16696 * pageHeight;
    const int headerHeight = (int) std::nearbyint (h);
    const double rest = std::max (height - h, 0.0);

    header->setBounds (0, 0, w, headerHeight);

    viewportPositions->setBounds (0, headerHeight, w, (int) (0.12 * rest));
    // Just the height follows the viewport. The strip keeps its own width, which sets how far it
    // can scroll.
    if (auto* strip = viewportPositions->getViewedComponent())
        strip->setBounds (0, 0, strip->getWidth(), (int) (0.12 * rest));

    viewportFreqDomain->setBounds (0, (int) (headerHeight + 0.12 * rest), w, (int) (0.23 * rest));
    if (auto* freq = viewportFreqDomain->getViewedComponent())
        freq->setBounds (0, 0, freq->getWidth(), (int) (0.23 * rest));

    oscilloscope->setBounds (0, (int) (headerHeight + 0.35 * rest), w, (int) (0.65 * rest));

    auto& zoom = *header->m_iWTEditorZoom;
    // The header was laid out by setBounds() above, so the slider's width read here is already the
    // new one.
    zoom.setTextBoxStyle (juce::Slider::TextBoxLeft, true, (int) (0.45 * zoom.getWidth()), zoom.getHeight());

    const float scale = processor != nullptr ? processor->getPluginScaleHeight() : 1.0f;
    const int thickness = (int) (10.0f * scale);
    viewportPositions->setScrollBarThickness (thickness);
    viewportFreqDomain->setScrollBarThickness (thickness);
}
