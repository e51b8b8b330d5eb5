// The open editor as a musician uses it: the on-screen keyboard follows a new layout at once,
// the UI reset after a font-size change, oscillator pictures after preset loads, the factory
// tables and noises on a fresh home, typing into "Type in value", Page Up / Page Down, right
// clicks and right drags on knobs, and the sizes of the PRESET tab's value boxes at 200 %.
#include <gtest/gtest.h>

#include "../patch/PatchTestSupport.h"
#include "ControlTestSupport.h"
#include "TabPanelTestSupport.h"
#include "WTFilesSupport.h"
#include "nebulor/editor/modulation/ZIRKARPEditorPane.h"
#include "nebulor/editor/modulation/ZIRKArpComponent.h"
#include "nebulor/editor/shell/ZIRKFileChooser.h"
#include "nebulor/editor/panels/ZIRKGeneratorsComponent.h"
#include "nebulor/editor/shell/ZIRKHeaderComponent.h"
#include "nebulor/editor/panels/ZIRKKeyboardComponent.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"
#include "nebulor/editor/modulation/ZIRKLFOMsegComponent.h"
#include "nebulor/editor/modulation/ZIRKMSEGEditorPane.h"
#include "nebulor/editor/controls/ZIRKManualValueEditor.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/panels/ZIRKOscillatorComponent.h"
#include "nebulor/editor/wavetable/ZIRKOscilloscope.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/presets/ZIRKPresetEditorComponent.h"
#include "nebulor/editor/shell/ZIRKTabbedComponent.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorViewHeader.h"
#include "nebulor/editor/wavetable/ZIRKSamplerEditorComponentHeader.h"
#include "nebulor/editor/controls/ZIRKSlider.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/engine/ZIRKModMatrixSlot.h"
#include "nebulor/engine/ZIRKNameTables.h"

using controltest::pump;
using controltest::pumpUntil;

namespace
{
juce::File builtContent (const juce::String& name)
{
    return juce::File (NEBULOR_BUILT_BUNDLE).getParentDirectory().getChildFile (name);
}

// An instance on a fresh home whose installation folder holds the factory content named, with
// its editor open in a window.
struct UseRig : ::testing::Test
{
    void open (juce::StringArray factory = {}, juce::StringArray presets = {})
    {
        nebulortest::ignoreXErrors();
        const auto install = home.root.getChildFile ("Install");
        for (auto& name : factory)
            ASSERT_TRUE (builtContent (name).copyDirectoryTo (install.getChildFile (name))) << name;
        for (auto& preset : presets)
        {
            install.getChildFile ("Presets").createDirectory();
            ASSERT_TRUE (builtContent ("Presets").getChildFile (preset).copyFileTo (install.getChildFile ("Presets").getChildFile (preset)))
                << preset;
        }
        p = patchtest::makeProcessor();
        p->setRateAndBufferSizeDetails (48000.0, 256);
        p->prepareToPlay (48000.0, 256);
        editor = dynamic_cast<ZIRKAudioProcessorEditor*> (p->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        if (controltest::hasDisplay())
        {
            // Tests send the peer their own pointer events: the real pointer stays off the window.
            nebulortest::parkPointer();
            // Inside the screen: the message boxes' places are checked against the window.
            editor->setTopLeftPosition (40, 40);
            editor->addToDesktop (0);
        }
        editor->setVisible (true);
        for (int i = 0; i <= ZIRKAudioProcessorEditor::warmUpTickCount; ++i)
            editor->timerCallback (ZIRKAudioProcessorEditor::refreshTimer);
        ASSERT_TRUE (pumpUntil ([&] { return main().initCompleted.load(); }, 5000));
        pump (30);
        // Program changes are refused for a moment after a state load.
        juce::Thread::sleep ((int) ZIRKAudioProcessor::programChangeBlockMs + 20);
    }

    void TearDown() override
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        juce::PopupMenu::dismissAllActiveMenus();
        wtfiles::takeMessages();
        pump (20);
        if (editor != nullptr)
        {
            p->editorBeingDeleted (editor);
            delete editor;
        }
        if (p != nullptr)
            p->releaseResources();
        p.reset();
    }

    ZIRKNebulorComponent& main() { return *editor->getMainComponent(); }
    ZIRKTabbedComponent& tabs() { return *main().getTabbedComponent(); }
    ZIRKWaveTableEditorComponent& wt() { return *main().getWaveTableEditor(); }
    CZIRKOscillatorBank& bank (int b) { return p->getEngine().getPoly().getOscillatorBank (b); }

    template <typename T>
    T* find (juce::Component* root, const juce::String& name)
    {
        return dynamic_cast<T*> (ZIRKAudioProcessorEditor::findDescendantByName (root, name));
    }

    juce::Component* openPage (int page)
    {
        tabs().setCurrentTabIndex (page);
        pump (20);
        return tabs().getBuiltPage (page);
    }

    ZIRKOscillatorComponent& oscillator (int b)
    {
        return dynamic_cast<ZIRKGeneratorsComponent*> (main().getGeneratorsComponent())->getOscillator (b);
    }

    ZIRKOscilloscope& scope (int b) { return *find<ZIRKOscilloscope> (&oscillator (b), "c_audioOscilloscope"); }

    // A full refresh as the editor's timer serves it.
    void serve(int ticks = 2)
    {
        for (int i = 0; i < ticks; ++i)
            editor->timerCallback (ZIRKAudioProcessorEditor::refreshTimer);
        pump (20);
    }

    void load (int program)
    {
        const int before = p->getCompletedLoadCount();
        p->setCurrentProgram (program);
        ASSERT_TRUE (patchtest::waitForLoads (*p, before + 1));
        juce::Thread::sleep ((int) ZIRKAudioProcessor::programChangeBlockMs + 20);
        serve();
    }

    int programNamed (const juce::String& name)
    {
        for (int i = 0; i < p->getNumPrograms(); ++i)
            if (p->getProgramName (i).endsWith (name))
                return i;
        return -1;
    }

    // Delivers a key as the window's peer does: to the focused component and up its parents.
    void press (const juce::KeyPress& key)
    {
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleKeyPress (key);
        pump (10);
    }

    patchtest::ScopedHome home;
    std::unique_ptr<ZIRKAudioProcessor> p;
    ZIRKAudioProcessorEditor* editor = nullptr;
};

bool sameColour (juce::Colour a, juce::Colour b, int tolerance = 6)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

// The share of an image's pixels that have the colour.
float shareOf (const juce::Image& image, juce::Colour colour)
{
    if (! image.isValid())
        return 0.0f;
    int same = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            same += sameColour (image.getPixelAt (x, y), colour) ? 1 : 0;
    return (float) same / (float) (image.getWidth() * image.getHeight());
}
} // namespace

// Typing a layout on the PRESET tab and "Use Default Mapping" remap the open keyboard at once.
TEST_F (UseRig, TheOpenKeyboardTakesANewLayoutAtOnce)
{
    open();
    auto& piano = main().getKeyboardComponent()->getMidiKeyboard();
    EXPECT_TRUE (piano.keyPressed (juce::KeyPress ('y')));
    EXPECT_FALSE (piano.keyPressed (juce::KeyPress ('p')));

    auto* page = openPage (ZIRKTabbedComponent::presetPage);
    ASSERT_NE (page, nullptr);
    auto* layout = find<juce::TextEditor> (page, "c_midiKeyboardLayoutString");
    ASSERT_NE (layout, nullptr);
    layout->setText ("poi", true);
    pump (20);
    EXPECT_TRUE (piano.keyPressed (juce::KeyPress ('p')));
    EXPECT_TRUE (piano.keyPressed (juce::KeyPress ('i')));
    EXPECT_FALSE (piano.keyPressed (juce::KeyPress ('y')));

    auto* reset = find<juce::Button> (page, "c_midiKeyboardReset");
    ASSERT_NE (reset, nullptr);
    reset->triggerClick();
    pump (30);
    EXPECT_TRUE (piano.keyPressed (juce::KeyPress ('y')));
    EXPECT_FALSE (piano.keyPressed (juce::KeyPress ('p')));
}

// A font-size change reinitialises the UI: the wavetable editor's selection and header, the
// envelope template boxes, the ARP pattern box, and a forced oscilloscope render.
TEST_F (UseRig, TheUIResetAfterAFontSizeChangeRunsEveryStep)
{
    open();
    auto* modulation = dynamic_cast<ZIRKLFOMsegComponent*> (openPage (ZIRKTabbedComponent::modulationPage));
    auto* arp = dynamic_cast<ZIRKArpComponent*> (openPage (ZIRKTabbedComponent::arpPage));
    openPage (ZIRKTabbedComponent::wtEditorPage);
    ASSERT_NE (modulation, nullptr);
    ASSERT_NE (arp, nullptr);

    std::vector<juce::ComboBox*> templateBoxes;
    for (int k = 0; k < modulation->getUpperTabs().getNumTabs(); ++k)
        if (auto* pane = dynamic_cast<ZIRKMSEGEditorPane*> (modulation->getPane (0, k)))
            templateBoxes.push_back (&pane->getTemplateSelector());
    ASSERT_EQ (templateBoxes.size(), 5u);
    for (auto* box : templateBoxes)
    {
        ASSERT_GT (box->getNumItems(), 2);
        box->setSelectedId (box->getItemId (2), juce::dontSendNotification);
    }
    auto* pattern = find<juce::ComboBox> (arp, "c_ARPPattern");
    ASSERT_NE (pattern, nullptr);
    pattern->setSelectedId (3, juce::dontSendNotification);

    // A five-position table on bank A with its fourth position selected, the header's knobs moved.
    auto table = std::make_shared<CZIRKWaveTable> (p->getEngine().getSettings());
    table->addPositions (5);
    for (int pos = 0; pos < 5; ++pos)
        table->setNaiveTable (pos, std::vector<float> ((size_t) CZIRKWaveTable::cycleLength, 0.1f * (float) (pos + 1)), false, 0);
    bank (0).replaceWavetable (table);
    table->selectSinglePosition (3);
    auto& header = *wt().getEditorHeader();
    header.c_genMax->setValue (40.0, juce::dontSendNotification);
    header.c_snap->setToggleState (true, juce::sendNotification);

    // The panel's picture is not due: only a forced render shows the new table.
    auto& scopeA = scope (0);
    scopeA.stopTimer();
    pump (120);
    const auto before = scopeA.getCounterText();

    p->setUIFontSize (1);
    serve (1);
    EXPECT_EQ (table->getSelectedPosition(), 0);
    EXPECT_EQ (header.c_genMax->getValue(), 100.0);
    EXPECT_FALSE (header.c_snap->getToggleState());
    for (auto* box : templateBoxes)
        EXPECT_EQ (box->getSelectedId(), box->getItemId (0));
    EXPECT_EQ (pattern->getSelectedId(), 1);
    EXPECT_EQ (scopeA.getCounterText(), "1/5") << "before: " << before;
    p->setUIFontSize (0);
}

// Loading a preset that switches banks off leaves no old waveform on their panels.
TEST_F (UseRig, ASwitchedOffBankShowsOnlyTheBackgroundAfterALoad)
{
    if (! controltest::hasDisplay())
        GTEST_SKIP() << "no X display; run under xvfb-run";
    open ({}, { "CH Dub Chord.znp" });
    const int dubChord = programNamed ("Dub Chord");
    ASSERT_GT (dubChord, 0);
    load (dubChord);
    for (int b : { 1, 2 })
    {
        ASSERT_GE (p->getParameterTree().getRawParameterValue (b == 1 ? "m_bOscOnOff_OscB" : "m_bOscOnOff_OscC")->load(), 1.0f);
        EXPECT_TRUE (pumpUntil ([&] { return scope (b).getCounterText().contains ("/"); }, 3000)) << b;
    }

    auto* init = find<juce::Button> (&main(), "c_InitPreset");
    ASSERT_NE (init, nullptr);
    const int loads = p->getCompletedLoadCount();
    init->triggerClick();
    pump (30);
    ASSERT_TRUE (patchtest::waitForLoads (*p, loads + 1));
    serve();
    for (int b : { 1, 2 })
    {
        SCOPED_TRACE (b);
        ASSERT_EQ (p->getParameterTree().getRawParameterValue (b == 1 ? "m_bOscOnOff_OscB" : "m_bOscOnOff_OscC")->load(), 0.0f);
        auto& s = scope (b);
        const auto background = ZIRKAudioProcessorEditor::themeColour (editor->getCurrentTheme(), 62);
        EXPECT_TRUE (pumpUntil ([&] { return s.getCounterText().isEmpty() && shareOf (s.getBaseImage(), background) > 0.97f; }, 3000))
            << "counter " << s.getCounterText() << ", background share " << shareOf (s.getBaseImage(), background);
        // And what the panel paints is that picture.
        const auto shown = s.createComponentSnapshot (s.getLocalBounds());
        if (auto dir = juce::SystemStats::getEnvironmentVariable ("NEBULOR_EDITOR_PICTURES", {}); dir.isNotEmpty())
        {
            juce::FileOutputStream out (juce::File (dir).getChildFile ("off-bank-" + juce::String (b) + ".png"));
            out.setPosition (0);
            out.truncate();
            juce::PNGImageFormat().writeImageToStream (s.getBaseImage(), out);
        }
        EXPECT_GT (shareOf (shown, background), 0.9f);
    }
}

// On a fresh home the factory tables and noises are reachable: TABLE > and <, the load
// dialogs' start and the random analog pick.
TEST_F (UseRig, FactoryTablesAndNoisesAreReachableOnAFreshHome)
{
    open ({ "Tables", "Noises" });
    const auto factoryTables = home.root.getChildFile ("Install/Tables");
    const auto factoryNoises = home.root.getChildFile ("Install/Noises");
    ASSERT_FALSE (juce::File (p->getWavetableRootFolder()).getChildFile ("x").existsAsFile());
    auto isFactoryTable = [&] (const juce::String& name) { return factoryTables.getChildFile (name).existsAsFile(); };

    auto& header = *wt().getEditorHeader();
    auto loadedName = [&] { auto t = wt().getNewestEditedWavetable(); return t != nullptr ? t->getWaveTableName() : juce::String(); };
    const auto start = loadedName();
    header.c_WTableNext->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return isFactoryTable (loadedName()); }, 10000)) << loadedName();
    const auto next = loadedName();
    header.c_WTableNext->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return isFactoryTable (loadedName()) && loadedName() != next; }, 10000));
    header.c_WTablePrevious->triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return loadedName() == next; }, 10000)) << start << " / " << loadedName();

    std::vector<ZIRKFileChooser::Request> asked;
    {
        ZIRKFileChooser::ScopedAnswerer answerer ([&] (const ZIRKFileChooser::Request& r)
                                                  {
                                                      asked.push_back (r);
                                                      return ZIRKFileChooser::Answer();
                                                  });
        header.c_iconLoadWT->triggerClick();
        pump (50);
        ASSERT_NE (wt().getSampleEditorHeader(), nullptr);
        wt().getSampleEditorHeader()->iconLoadWav->triggerClick();
        pump (50);
    }
    ASSERT_EQ (asked.size(), 2u);
    EXPECT_EQ (asked[0].initialLocation, factoryTables);
    EXPECT_EQ (asked[1].initialLocation, factoryNoises);

    wt().randomizeWavetable (1, true, false);
    const auto picked = bank (1).getWavetable()->getWaveTableName();
    EXPECT_TRUE (isFactoryTable (picked) && picked.containsIgnoreCase ("analog")) << picked;
    wt().randomizeWavetable (2, false, true);
    const auto digital = bank (2).getWavetable()->getWaveTableName();
    EXPECT_TRUE (isFactoryTable (digital) && digital.containsIgnoreCase ("digital")) << digital;
}

// Page Up and Page Down step through the presets, as the header's tooltips say, wherever the
// focus is in the editor.
TEST_F (UseRig, PageUpAndPageDownStepThroughThePresets)
{
    if (! controltest::hasDisplay())
        GTEST_SKIP() << "no X display; run under xvfb-run";
    open ({}, { "AR Bright Cascade.znp", "AR Falling Dots.znp", "AR Glass Stairs.znp" });
    auto current = [&] { return p->getPresetData().getCurrentPreset().listIndex; };
    ASSERT_EQ (p->getNumPrograms(), 4);
    load (1);
    ASSERT_EQ (current(), 1);

    wt().grabKeyboardFocus();
    ASSERT_TRUE (wt().hasKeyboardFocus (true));
    int loads = p->getCompletedLoadCount();
    press (juce::KeyPress (juce::KeyPress::pageUpKey));
    ASSERT_TRUE (pumpUntil ([&] { return p->getCompletedLoadCount() > loads && ! p->isBackgroundLoadBusy(); }, 5000));
    EXPECT_EQ (current(), 2);
    juce::Thread::sleep ((int) ZIRKAudioProcessor::programChangeBlockMs + 20);

    // From a page that is not the wavetable editor as well.
    openPage (ZIRKTabbedComponent::filterPage);
    tabs().getBuiltPage (ZIRKTabbedComponent::filterPage)->grabKeyboardFocus();
    loads = p->getCompletedLoadCount();
    press (juce::KeyPress (juce::KeyPress::pageDownKey));
    ASSERT_TRUE (pumpUntil ([&] { return p->getCompletedLoadCount() > loads && ! p->isBackgroundLoadBusy(); }, 5000));
    EXPECT_EQ (current(), 1);
}

// A right click without movement on a modulated knob opens its menu; a right drag sets the
// depth of its modulation and opens no menu. Events come through the window's peer.
TEST_F (UseRig, RightClickOpensTheMenuAndRightDragSetsTheModulationDepth)
{
    if (! controltest::hasDisplay())
        GTEST_SKIP() << "no X display; run under xvfb-run";
    open();
    const juce::String gainId ("m_fOscGain_OscA");
    auto* knob = dynamic_cast<ZIRKParameterSlider*> (tabtest::findControl (&oscillator (0), gainId));
    ASSERT_NE (knob, nullptr);
    // LFO1 modulates the gain through slot 1 by 40.
    p->setParameterText (ZIRKModMatrixSlot::sourceId (1), "LFO1", false);
    p->setParameterText (ZIRKModMatrixSlot::destinationId (1), modMatrixDestinationNames[p->getModDestinationIndex (gainId)], false);
    p->setParameterText (ZIRKModMatrixSlot::valueId (1), "40", false);
    p->getEngine().getSettings().updateModMatrixRouting();
    auto amount = [&] { return p->getParameterTree().getRawParameterValue (ZIRKModMatrixSlot::valueId (1))->load(); };
    ASSERT_NEAR (amount(), 40.0f, 1e-4f);
    const float gainBefore = p->getParameterTree().getRawParameterValue (gainId)->load();

    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto centre = editor->getLocalPoint (knob, knob->getLocalBounds().getCentre()).toFloat();
    juce::int64 time = juce::Time::currentTimeMillis();
    // The menu opens within the release's own handling. It is judged at once: an open menu closes
    // itself on its next timer tick when another program's window (a test running beside this
    // one on the same display) has taken the keyboard focus.
    auto send = [&] (juce::Point<float> at, juce::ModifierKeys mods, bool thenPump = true)
    {
        juce::ModifierKeys::currentModifiers = mods;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time += 20);
        if (thenPump)
            pump (5);
    };
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);

    send (centre, {});
    send (centre, right);
    for (int dy = 10; dy <= 50; dy += 10)
        send (centre.translated (0, (float) dy), right);
    send (centre.translated (0, 50), {}, false);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus()) << "a drag opens no menu";
    pump (50);
    EXPECT_NEAR (amount(), 15.0f, 1e-4f) << "50 pixels down: 0.3 per pixel";
    EXPECT_FLOAT_EQ (p->getParameterTree().getRawParameterValue (gainId)->load(), gainBefore);

    // A click, held a while without moving, opens the menu once released.
    send (centre, {});
    send (centre, right, false);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    juce::Thread::sleep (400);
    send (centre, {}, false);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    pump (50);
    EXPECT_NEAR (amount(), 15.0f, 1e-4f);
    juce::ModifierKeys::currentModifiers = {};
}

// At 200 % the PRESET tab's two value boxes grow with their buttons.
TEST_F (UseRig, ThePresetTabsValueBoxesScaleWithTheWindow)
{
    open();
    auto* page = openPage (ZIRKTabbedComponent::presetPage);
    ASSERT_NE (page, nullptr);
    auto widthsAt = [&] (int w, int h)
    {
        editor->setSize (w, h);
        pump (20);
        std::vector<std::pair<int, int>> sizes;
        for (auto* name : { "c_presetBendRange", "c_midiKeyboardBaseOctave" })
        {
            auto* slider = find<juce::Slider> (page, name);
            EXPECT_NE (slider, nullptr) << name;
            sizes.push_back ({ slider->getWidth(), slider != nullptr ? slider->getTextBoxWidth() : 0 });
        }
        return sizes;
    };
    const auto normal = widthsAt (ZIRKAudioProcessor::defaultPluginWidth, ZIRKAudioProcessor::defaultPluginHeight);
    const auto doubled = widthsAt (2 * ZIRKAudioProcessor::defaultPluginWidth, 2 * ZIRKAudioProcessor::defaultPluginHeight);
    for (size_t i = 0; i < normal.size(); ++i)
    {
        EXPECT_NEAR (normal[i].second, 28, 2) << "the designed box at 100 %";
        EXPECT_NEAR (doubled[i].first, 2 * normal[i].first, 2);
        EXPECT_NEAR (doubled[i].second, 2 * normal[i].second, 2) << "slider " << i;
    }
}

// "Could not undo last changes." opens inside the window, not above its top edge.
TEST_F (UseRig, TheUndoMessageOpensInsideTheWindow)
{
    if (! controltest::hasDisplay())
        GTEST_SKIP() << "no X display; run under xvfb-run";
    open();
    p->getUndoManager().clearUndoHistory();
    auto* undo = find<juce::Button> (&main(), "c_Undo");
    ASSERT_NE (undo, nullptr);
    undo->triggerClick();
    pump (100);
    const auto alerts = wtfiles::openAlerts();
    ASSERT_EQ (alerts.size(), 1u);
    EXPECT_TRUE (alerts[0]->getDescription().contains ("Could not undo last changes.")) << alerts[0]->getDescription();
    const auto window = editor->getScreenBounds();
    EXPECT_TRUE (window.contains (alerts[0]->getScreenBounds()))
        << alerts[0]->getScreenBounds().toString() << " in " << window.toString();
}

// The wavetable editor's icons stand out from their buttons in every theme (dark pictures on the
// light IceCubes buttons).
TEST_F (UseRig, TheWavetableEditorsIconsContrastWithTheirButtonsInEveryTheme)
{
    open();
    auto& header = *wt().getEditorHeader();
    ASSERT_TRUE (pumpUntil ([&] { return header.c_iconLoadWT->hasImage(); }, 3000));
    for (int skin = 0; skin < p->getNumThemes(); ++skin)
    {
        editor->setActiveLookAndFeel (skin);
        pump (20);
        auto* theme = dynamic_cast<ZIRKLookAndFeel*> (&header.c_iconLoadWT->getLookAndFeel());
        ASSERT_NE (theme, nullptr);
        const auto background = theme->findZIRKColour (ZIRKColours::buttonBackgroundColourId);
        for (auto* icon : { header.c_iconLoadWT.get(), header.c_iconSine.get(), header.c_iconCopy.get() })
        {
            const auto shown = icon->getIconColour();
            EXPECT_GT (std::abs (shown.getPerceivedBrightness() - background.getPerceivedBrightness()), 0.4f)
                << "skin " << skin << ": " << icon->getName() << " " << shown.toString() << " on " << background.toString();
            // The picture the button paints has that colour.
            const auto image = icon->createComponentSnapshot (icon->getLocalBounds());
            int iconPixels = 0;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    iconPixels += sameColour (image.getPixelAt (x, y), shown, 12) ? 1 : 0;
            EXPECT_GT (iconPixels, 10) << "skin " << skin << ": " << icon->getName();
        }
    }
}
