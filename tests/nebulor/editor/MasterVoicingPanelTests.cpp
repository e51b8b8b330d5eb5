// The master voicing panel: its six controls drive their parameters both ways, the meter leaves
// the knobs beside it visible, the scope shows only after start-up and while OpenGL is allowed,
// the side-panel button builds every tab once and slides the sources in and out, and the voices
// read-out follows the engine.
#include "TabPanelTestSupport.h"

#include "EditorShellSupport.h"
#include "nebulor/editor/panels/ZIRKMasterVoicingComponent.h"
#include "nebulor/editor/panels/ZIRKOscilloscopeOGL2D.h"
#include "nebulor/engine/ZIRKSynthesiser.h"

namespace
{
// The cast result is dereferenced at once, so the main component must already hold a panel of
// exactly this type.
ZIRKMasterVoicingComponent& voicingOf (ZIRKNebulorComponent& main)
{
    return *dynamic_cast<ZIRKMasterVoicingComponent*> (main.getMasterVoicingComponent());
}

// Share of the area's pixels that differ from the colour at its first pixel.
float shareDrawn (const juce::Image& image, juce::Rectangle<int> area)
{
    // The area's first pixel stands for the background, so an evenly filled area scores 0 whatever
    // its colour. In a 10 x 10 area with 15 pixels of other colours the result is 0.15.
    const auto base = image.getPixelAt (area.getX(), area.getY());
    int drawn = 0, all = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x, ++all)
            drawn += image.getPixelAt (x, y) != base ? 1 : 0;
    // An empty area leaves the count at 0 and gives 0 instead of dividing by zero.
    return all > 0 ? (float) drawn / (float) all : 0.0f;
}

// The settings file as the preset editor's OpenGL switch leaves it.
void storeOpenGLDisabled (ZIRKAudioProcessor& processor, bool disabled)
{
    bool fallback = false;
    juce::File file (ZIRKAudioProcessor::getSettingsFilePath (false, fallback));
    file.getParentDirectory().createDirectory();
    // The whole file is replaced, so no other setting in it survives. "X" switches OpenGL off and
    // "-" allows it.
    file.replaceWithText (juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZIRKNebulorSettingsV1.000><Settings DisableOpenGLGFX=\"")
                          + (disabled ? "X" : "-") + "\"/></ZIRKNebulorSettingsV1.000>\n");
    // Writing the file does not reach a processor that already exists; it has to read the settings
    // again before the flag can change.
    processor.readSettingsFromFile();
    // A failed ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_EQ (processor.isOpenGLDisabled(), disabled);
}
} // namespace

TEST (MasterVoicingPanel, ControlsMoveAndFollowTheirParameters)
{
    tabtest::ShownEditor rig;
    auto& panel = voicingOf (rig.nebulor());
    EXPECT_EQ (panel.getName(), "masterVoicingComponent");
    panel.setSize (668, 76);

    tabtest::expectBoundBothWays (rig, panel, {
        { "m_fMasterVolumedB", tabtest::Kind::knob }, { "m_fMasterTune", tabtest::Kind::knob },
        { "m_uPolyMode", tabtest::Kind::box },        { "m_fVoiceGain", tabtest::Kind::knob },
        { "m_fPitchMod", tabtest::Kind::knob },       { "m_bLegatoMode", tabtest::Kind::toggle },
    });

    auto* mode = rig.find<juce::ComboBox> (&panel, "m_uPolyMode");
    ASSERT_NE (mode, nullptr);
    const juce::StringArray expected { "Mono", "Poly4", "Poly16", "Poly32" };
    // The count is asserted first so that the loop compares every entry and a surplus item is
    // noticed too. The order counts as well, since texts are compared index by index.
    ASSERT_EQ (mode->getNumItems(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (mode->getItemText (i), expected[i]);

    // The knobs sit in the registry under the panel's code.
    auto entry = rig.editor->getParameterControlRegistry().getParameterControl ("m_fVoiceGain");
    EXPECT_EQ (entry.control, rig.find<juce::Component> (&panel, "m_fVoiceGain"));
}

TEST (MasterVoicingPanel, MeterLeavesTheKnobsAndCaptionsBesideItVisible)
{
    tabtest::ShownEditor rig;
    auto& panel = voicingOf (rig.nebulor());
    panel.setSize (668, 76);
    const auto picture = panel.createComponentSnapshot (panel.getLocalBounds());

    for (const char* name : { "m_fMasterVolumedB", "m_fMasterTune", "m_fVoiceGain", "m_fPitchMod", "m_uPolyMode" })
    {
        auto* control = rig.find<juce::Component> (&panel, name);
        ASSERT_NE (control, nullptr);
        // A knob painted over in one flat colour would score 0 here. The control's bounds are
        // relative to its parent, so they match the picture's coordinates as long as it sits
        // directly on the panel.
        EXPECT_GT (shareDrawn (picture, control->getBounds()), 0.1f) << name;
    }
    auto* meter = rig.find<juce::Component> (&panel, "c_VUmeter");
    ASSERT_NE (meter, nullptr);
    // JUCE need not paint what lies behind an opaque component, so a meter whose bounds reached
    // over a knob would blank it out.
    EXPECT_TRUE (meter->isOpaque());
}

TEST (MasterVoicingPanel, ScopeShowsAfterStartUpWhileOpenGLIsAllowed)
{
    ZIRKAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    // The panel stands alone with a null first argument, so the test sets the start-up flag itself
    // further down.
    ZIRKMasterVoicingComponent panel (nullptr, &processor);
    panel.setSize (668, 76);
    auto& scope = panel.getOscilloscope();
    EXPECT_EQ (scope.getName(), "oscilloscopeOLG2D");
    // At 668 x 76 this is x = 255 (254.98 rounded) and y = 4 + 10 = 14. The factors are tied to
    // the panel's layout and have to move with it.
    const auto frameCorner = juce::Point<int> (juce::roundToInt (668 * 0.3817f), juce::roundToInt (76 * 0.0526f) + 10);

    // Before start-up: hidden, whatever the setting.
    panel.createComponentSnapshot (panel.getLocalBounds());
    EXPECT_FALSE (scope.isVisible());

    panel.setStartupDone (true);
    // Taking the snapshot paints the panel, and visibility is read only after that paint. The
    // picture is also a still image, so each change of state needs a new one.
    auto picture = panel.createComponentSnapshot (panel.getLocalBounds());
    EXPECT_TRUE (scope.isVisible());
    EXPECT_EQ (picture.getPixelAt (frameCorner.x, frameCorner.y), juce::Colours::black);

    storeOpenGLDisabled (processor, true);
    picture = panel.createComponentSnapshot (panel.getLocalBounds());
    EXPECT_FALSE (scope.isVisible());
    EXPECT_NE (picture.getPixelAt (frameCorner.x, frameCorner.y), juce::Colours::black);

    // Allowed again: shown at the next paint.
    storeOpenGLDisabled (processor, false);
    panel.createComponentSnapshot (panel.getLocalBounds());
    EXPECT_TRUE (scope.isVisible());
}

TEST (MasterVoicingPanel, EditorStartUpLetsTheScopeShow)
{
    editortest::EditorRig rig;
    auto& panel = voicingOf (rig.main());
    // This rig leaves show() to the test, which makes the state before start-up observable.
    EXPECT_FALSE (panel.isStartupDone());
    rig.show();
    rig.tick (2);
    EXPECT_TRUE (panel.isStartupDone());
}

TEST (MasterVoicingPanel, SidePanelButtonBuildsEveryTabOnceAndSlidesTheSourcesInAndOut)
{
    tabtest::ShownEditor rig;
    auto& panel = voicingOf (rig.nebulor());
    auto& tabs = rig.tabs();
    // Starting on the matrix page with the arp page still unbuilt gives the click something to
    // build and a current tab it must not change.
    rig.openPage (ZIRKTabbedComponent::matrixPage);
    ASSERT_EQ (tabs.getCurrentTabIndex(), (int) ZIRKTabbedComponent::matrixPage);
    EXPECT_FALSE (tabs.isPageBuilt (ZIRKTabbedComponent::arpPage));
    auto& button = panel.getSidePanelButton();
    EXPECT_EQ (button.getName(), "c_iconSidePanel");
    EXPECT_EQ (button.getTooltip(), "Show modulation sources side panel");

    tabtest::click (button);
    EXPECT_TRUE (panel.areAllTabsBuilt());
    for (int i = 0; i < ZIRKTabbedComponent::numPages; ++i)
        EXPECT_TRUE (tabs.isPageBuilt (i)) << i;
    EXPECT_EQ (tabs.getCurrentTabIndex(), (int) ZIRKTabbedComponent::matrixPage);
    EXPECT_TRUE (rig.nebulor().getSidePanel()->isPanelShowing());
    // Taken after the first click has built everything. isPageBuilt() would stay true even if a
    // page were built twice, so only this count can show that closing and reopening builds nothing
    // again.
    const int builds = tabs.getNumPageBuilds();

    tabtest::click (button);
    EXPECT_FALSE (rig.nebulor().getSidePanel()->isPanelShowing());
    tabtest::click (button);
    EXPECT_TRUE (rig.nebulor().getSidePanel()->isPanelShowing());
    EXPECT_EQ (tabs.getNumPageBuilds(), builds);
    EXPECT_EQ (tabs.getCurrentTabIndex(), (int) ZIRKTabbedComponent::matrixPage);
}

TEST (MasterVoicingPanel, VoicesReadOutFollowsTheEngine)
{
    editortest::EditorRig rig;
    rig.processor->prepareToPlay (48000.0, 256);
    auto* voices = dynamic_cast<juce::Label*> (ZIRKAudioProcessorEditor::findDescendantByName (&rig.main(), "c_voices"));
    ASSERT_NE (voices, nullptr);
    EXPECT_EQ (voices->getParentComponent()->getName(), "c_groupComponent");
    EXPECT_EQ (voices->getText(), "voices / oscs");
    EXPECT_EQ (voices->getTooltip(), "Voices / oscillators");
    auto* version = dynamic_cast<juce::Label*> (ZIRKAudioProcessorEditor::findDescendantByName (&rig.main(), "c_LabelVersion"));
    ASSERT_NE (version, nullptr);
    EXPECT_FALSE (version->isVisible());

    rig.show();
    rig.tick (2);
    // The refresh after showing replaces the placeholder text with real counts, both zero because
    // no note has been played.
    EXPECT_EQ (voices->getText(), "0/0");
    EXPECT_EQ (version->getText(), rig.processor->getVersionString());
    EXPECT_FALSE (version->isVisible());

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 0);
    controltest::playBlock (*rig.processor, midi);
    controltest::playBlock (*rig.processor);
    // The label is compared only after an editor tick, since playing blocks moves the engine's
    // counters and not the text.
    rig.tick();
    auto& synth = rig.processor->getEngine().getPoly().getSynthesiser();
    // Without this check an engine that stayed silent would still match the label with "0/0" and
    // the test would prove nothing.
    ASSERT_GE (synth.soundingVoiceCount.load(), 2);
    // Voices come first, then sources: 2 voices with 6 sources would read "2/6". No block is
    // played between the tick and this line, so the counters still match what the label was given.
    EXPECT_EQ (voices->getText(), juce::String (synth.soundingVoiceCount.load()) + "/" + juce::String (synth.soundingSourceCount.load()));
}
