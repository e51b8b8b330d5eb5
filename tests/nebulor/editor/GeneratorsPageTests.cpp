// The generators page in the open editor: four oscillator panels and the sampler and noise
// panel, each control bound to its own parameter both ways, laid out by fractions, and the
// page living and dying while the audio thread plays.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ControlTestSupport.h"
#include "nebulor/editor/panels/ZIRKGeneratorsComponent.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/panels/ZIRKOscillatorComponent.h"
#include "nebulor/editor/wavetable/ZIRKOscilloscope.h"
#include "nebulor/editor/controls/ZIRKParameterButton.h"
#include "nebulor/editor/controls/ZIRKParameterComboBox.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/panels/ZIRKSamplerNoiseComponent.h"
#include "nebulor/engine/ZIRKSynthesiser.h"

using namespace controltest;

namespace
{
// Indexed by bank number. The suffix joins a stem with an underscore, so bank 1 turns "m_fOscGain"
// into "m_fOscGain_OscB".
const char* const bankSuffixes[] = { "OscA", "OscB", "OscC", "OscD" };

// The oscillator panel's controls by kind: k knob, f inc/dec field, c combo box, s switch.
const std::pair<const char*, char> oscillatorControls[] = {
    { "m_fOscDetune", 'k' }, { "m_fOscGain", 'k' }, { "m_fOscCents", 'k' }, { "m_fOscWTPos", 'k' },
    { "m_fOscMorph", 'k' }, { "m_fSpread", 'k' }, { "m_fOscPan", 'k' }, { "m_fOscPhase", 'k' },
    { "m_uOscRouting2", 'c' }, { "m_uOscRouting1", 'c' }, { "m_iOscOct", 'f' }, { "m_iNumOscs", 'f' },
    { "m_bOscOnOff", 's' }, { "m_uVCAEnv", 'c' }, { "m_bOscInverterOnOff", 's' }, { "m_bExciterOnOff", 's' },
    { "m_bOscRetrigOnOff", 's' }, { "m_uWTFX", 'c' }, { "m_fWTFXVal", 'k' },
};

// These names are complete parameter IDs, as this panel exists once. checkControls gets an empty
// suffix for them and uses them unchanged, including "m_uVCAEnv_Sampler", which brings its own
// ending. The kind letters are those of the oscillator table.
const std::pair<const char*, char> samplerNoiseControls[] = {
    { "m_uSamplerRootKey", 'k' }, { "m_fNoiseGain", 'k' }, { "m_bSamplerOnOff", 's' }, { "m_fNoisePan", 'k' },
    { "m_fNoiseLowCut", 'k' }, { "m_uSamplerRouting2", 'c' }, { "m_uSamplerRouting1", 'c' }, { "m_bNoiseOnOff", 's' },
    { "m_uNoiseRouting1", 'c' }, { "m_fSamplerGain", 'k' }, { "m_fSamplerPan", 'k' }, { "m_bSamplerPoly", 's' },
    { "m_bSamplerKeytrack", 's' }, { "m_bSamplerLoop", 's' }, { "m_uVCAEnv_Sampler", 'c' }, { "m_uVCAEnv_Noise", 'c' },
    { "m_uNoiseType", 'c' }, { "m_uNoiseRouting2", 'c' }, { "m_fSamplerCents", 'k' }, { "m_bSamplerLoopOnly", 's' },
    { "m_bSamplerLoopPingpong", 's' }, { "m_fSamplerLoopRange", 'k' }, { "m_fNoiseResonance", 'k' },
    { "m_fNoiseHighCut", 'k' }, { "m_fSamplerGrainInteronset", 'k' }, { "m_fSamplerGrainRandom", 'k' },
    { "m_fSamplerGrainShape", 'k' },
};

juce::Component* childNamed (juce::Component& panel, const juce::String& name)
{
    // Searches direct children only and returns the first match, so a name must be unique within
    // its panel.
    for (auto* c : panel.getChildren())
        if (c->getName() == name)
            return c;
    return nullptr;
}

juce::Button* incDecButton (juce::Slider& field, const juce::String& text)
{
    // A JUCE slider in the inc/dec style holds its two buttons as child components and labels them
    // "+" and "-". A slider of another style has none, and the result is null.
    for (auto* c : field.getChildren())
        if (auto* b = dynamic_cast<juce::Button*> (c); b != nullptr && b->getButtonText() == text)
            return b;
    return nullptr;
}

void click (juce::Component& c)
{
    const auto centre = c.getLocalBounds().getCentre().toFloat();
    const auto time = juce::Time::getCurrentTime();
    // Press and release go to the same component at the same point, which a JUCE button takes as a
    // click. The release carries no button flag, as the mouse button is up by then.
    c.mouseDown (event (c, centre, centre, left, 1, false, time));
    c.mouseUp (event (c, centre, centre, juce::ModifierKeys(), 1, false, time));
}

// The colour a linear gradient between two points has at a pixel.
void expectGradient (const juce::Image& picture, juce::Point<int> at, juce::Colour from, juce::Point<float> p1,
                     juce::Colour to, juce::Point<float> p2)
{
    const auto d = p2 - p1;
    const auto v = at.toFloat() - p1;
    // The pixel is projected onto the line from p1 to p2, and t is its fraction along that line.
    // With p1 (0, 0) and p2 (100, 0), the pixel (25, 40) gives 25 * 100 / 10000 = 0.25, a quarter
    // of the way to the second colour. Beyond the ends the end colours hold, hence the clamp. The
    // two points must differ, or the divisor is zero.
    const float t = juce::jlimit (0.0f, 1.0f, (v.x * d.x + v.y * d.y) / (d.x * d.x + d.y * d.y));
    const auto expected = from.interpolatedWith (to, t);
    const auto actual = picture.getPixelAt (at.x, at.y);
    // The limit of 24 applies to the sum of the three channel differences, which leaves room for
    // rounding in the painted gradient. Alpha is not compared.
    EXPECT_LE (std::abs (actual.getRed() - expected.getRed()) + std::abs (actual.getGreen() - expected.getGreen())
                   + std::abs (actual.getBlue() - expected.getBlue()), 24)
        << at.toString() << ": " << actual.toDisplayString (true) << " vs " << expected.toDisplayString (true);
}

// Opens a fresh editor for each test. The page is looked up by name and may come back null, so the
// tests that use it assert the pointer first.
struct Page : ::testing::Test
{
    Page()
    {
        e.show();
        generators = dynamic_cast<ZIRKGeneratorsComponent*> (ZIRKAudioProcessorEditor::findDescendantByName (e.editor, "c_generators"));
    }

    // One control moved the way a user moves it; true when it acted on its parameter.
    void operate (juce::Component& control, char kind)
    {
        // A knob is dragged 40 pixels upwards, from y 20 to y -20. checkControls starts it at 0.3,
        // so there is room for it to rise.
        if (kind == 'k')
            drag (dynamic_cast<ZIRKParameterSlider&> (control), { 10.0f, 20.0f }, { { 10.0f, 10.0f }, { 10.0f, -20.0f } });
        else if (kind == 'f')
            click (*incDecButton (dynamic_cast<juce::Slider&> (control), "+"));
        else if (kind == 's')
            click (control);
        else
        {
            // Choosing the last item is a change because checkControls has put the parameter at
            // its first one. A box with a single item would stay at index 0 and send nothing.
            auto& box = dynamic_cast<juce::ComboBox&> (control);
            box.setSelectedItemIndex (box.getNumItems() - 1, juce::sendNotificationSync);
        }
        pump (5);
    }

    // The control's own display of its value, as its parameter's normalised value.
    static float shown (juce::Component& control, juce::RangedAudioParameter& p)
    {
        // Covers the inc/dec fields as well as the knobs, since both are sliders. Their plain
        // value goes through the parameter's own range to become comparable with getValue().
        if (auto* s = dynamic_cast<juce::Slider*> (&control))
            return p.convertTo0to1 ((float) s->getValue());
        if (auto* b = dynamic_cast<juce::Button*> (&control))
            return b->getToggleState() ? 1.0f : 0.0f;
        auto& box = dynamic_cast<juce::ComboBox&> (control);
        // The item index serves as the plain value: in a range from 0 to 4, item 1 is shown as
        // 0.25.
        return p.convertTo0to1 ((float) box.getSelectedItemIndex());
    }

    // Checks one panel's controls: each is bound to its own parameter, moving it moves the
    // parameter as the host sees it, and a host change moves the control.
    void checkControls (juce::Component& panel, const std::pair<const char*, char>* controls, size_t count,
                        const juce::String& suffix)
    {
        for (size_t i = 0; i < count; ++i)
        {
            const juce::String stem = controls[i].first;
            const char kind = controls[i].second;
            const auto id = suffix.isEmpty() ? stem : stem + "_" + suffix;
            SCOPED_TRACE (id.toStdString());
            auto* control = childNamed (panel, stem);
            // A fatal assertion returns from this helper but not from the test that called it, so
            // in the bank loop the remaining banks are still checked.
            ASSERT_NE (control, nullptr);
            // The name is the same in all four oscillator panels; the component ID tells which
            // bank the control belongs to.
            EXPECT_EQ (control->getComponentID(), id);
            auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (e.processor->getParameterTree().getParameter (id));
            ASSERT_NE (parameter, nullptr);
            if (auto* s = dynamic_cast<ZIRKParameterSlider*> (control))
            {
                EXPECT_TRUE (s->isBound());
                // 1024 is the maximum length asked for, large enough that the name is not cut
                // short.
                EXPECT_EQ (s->getTooltip(), parameter->getName (1024));
            }
            else if (auto* c = dynamic_cast<ZIRKParameterComboBox*> (control))
            {
                EXPECT_TRUE (c->isBound());
                EXPECT_EQ (c->getTooltip(), parameter->getName (1024));
                // One item for each step, because operate() and shown() treat the item index as
                // the parameter's plain value.
                EXPECT_EQ (c->getNumItems(), parameter->getNumSteps());
            }
            else if (auto* b = dynamic_cast<ZIRKParameterButton*> (control))
            {
                EXPECT_TRUE (b->isBound());
                EXPECT_EQ (b->getTooltip(), parameter->getName (1024));
            }
            else
                ADD_FAILURE() << "not a parameter control";

            // Start away from both ends so that every kind of move can change the value.
            parameter->setValueNotifyingHost (kind == 's' ? 0.0f : kind == 'c' ? 0.0f : 0.3f);
            pump (5);
            const float before = parameter->getValue();
            // Created after the start value has been set and delivered, so the events it holds
            // when they are checked come from operate() alone.
            HostRecorder host (*e.processor, parameter->getParameterIndex());
            operate (*control, kind);
            // Also catches a control bound to the wrong bank: it would move a different parameter
            // and leave this one at its start value.
            EXPECT_NE (parameter->getValue(), before) << "the control did not move its parameter";
            EXPECT_FALSE (host.events.empty()) << "the host heard nothing";

            // And back: the host sets the parameter, the control follows.
            const float target = kind == 's' ? 0.0f : kind == 'c' ? parameter->convertTo0to1 (1.0f) : 0.6f;
            parameter->setValueNotifyingHost (target);
            // Gives the message loop time to deliver an update that is posted rather than made at
            // once.
            pump (30);
            // Compared with the value the parameter reports, not with the target, since a stepped
            // parameter may settle on a step beside it.
            EXPECT_NEAR (shown (*control, *parameter), parameter->getValue(), 1e-3f);
        }
    }

    OpenEditor e;
    // Points into the editor that e keeps open; not owned.
    ZIRKGeneratorsComponent* generators = nullptr;
};
} // namespace

TEST_F (Page, BuildsFourBankPanelsAboveTheSamplerAndNoisePanel)
{
    ASSERT_NE (generators, nullptr);
    ASSERT_EQ (generators->getNumChildComponents(), 5);
    const char* names[] = { "oscillatorAComponent", "oscillatorBComponent", "oscillatorCComponent", "oscillatorDComponent",
                            "samplerNoiseComponent" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (generators->getChildComponent (i)->getName(), names[i]);
    EXPECT_EQ (generators->getOscillator (1).getComponentID(), "OscB");

    // Rows of the page: banks A to D then sampler and noise, full width.
    const int W = generators->getWidth(), H = generators->getHeight();
    // With a height of 0 every expected top would be 0 and the row checks would prove nothing.
    ASSERT_GT (H, 100);
    const float tops[] = { 0.0f, 0.1997f, 0.3994f, 0.5991f, 0.7987f };
    for (int i = 0; i < 5; ++i)
    {
        const auto b = generators->getChildComponent (i)->getBounds();
        // Tops are rounded to the nearest pixel, not cut off: a page 1000 pixels high puts its
        // rows at 0, 200, 399, 599 and 799.
        EXPECT_EQ (b.getY(), (int) std::nearbyint (tops[i] * (float) H)) << i;
        EXPECT_EQ (b.getWidth(), W);
    }

    // Each panel: 38 children with the scope right and bottom aligned.
    auto& a = generators->getOscillator (0);
    // The number and order of the children matter to other tests here, which fetch the title label
    // by its index 7.
    EXPECT_EQ (a.getNumChildComponents(), 38);
    const auto scope = a.getOscilloscope().getBounds();
    // getRight() is the first column after the component, so one column stays free at the panel's
    // edge. In a panel 600 wide the scope is 282 wide and runs from x 317 up to 599.
    EXPECT_EQ (scope.getRight(), a.getWidth() - 1);
    EXPECT_EQ (scope.getBottom(), a.getHeight() - 1);
    EXPECT_EQ (scope.getWidth(), (int) std::nearbyint (0.47f * (float) a.getWidth()));
    EXPECT_EQ (generators->getSamplerNoise().getNumChildComponents(), 55);
}

TEST_F (Page, EveryBanksControlsDriveTheirOwnParametersBothWays)
{
    ASSERT_NE (generators, nullptr);
    for (int bank = 0; bank < 4; ++bank)
        checkControls (generators->getOscillator (bank), oscillatorControls, std::size (oscillatorControls), bankSuffixes[bank]);
}

TEST_F (Page, SamplerAndNoiseControlsDriveTheirParametersBothWays)
{
    ASSERT_NE (generators, nullptr);
    // The empty braces become an empty suffix, which makes each table name the whole parameter ID.
    checkControls (generators->getSamplerNoise(), samplerNoiseControls, std::size (samplerNoiseControls), {});
}

TEST_F (Page, FieldsAreReadOnlyAfterLayoutAndTitlesNameTheirBank)
{
    ASSERT_NE (generators, nullptr);
    for (int bank = 0; bank < 4; ++bank)
    {
        auto& panel = generators->getOscillator (bank);
        for (auto* name : { "m_iOscOct", "m_iNumOscs" })
        {
            auto* field = dynamic_cast<juce::Slider*> (childNamed (panel, name));
            ASSERT_NE (field, nullptr);
            EXPECT_FALSE (field->isTextBoxEditable()) << name;
            // The text box width is truncated, unlike the rounded layout fractions: a field 61
            // pixels wide gives 27.45 and so 27.
            EXPECT_EQ (field->getTextBoxWidth(), (int) ((float) field->getWidth() * 0.45f)) << name;
        }
        // Taking a snapshot makes the panel paint at once, and the title is read only after that.
        panel.createComponentSnapshot (panel.getLocalBounds());
        auto* title = dynamic_cast<juce::Label*> (panel.getChildComponent (7));
        ASSERT_NE (title, nullptr);
        // The index picks one letter of the literal, so bank 2 expects "OSC C".
        EXPECT_EQ (title->getText(), juce::String ("OSC ") + "ABCD"[bank]);
    }

    // A panel named for no bank paints an empty title.
    ZIRKOscillatorComponent loose (e.editor, e.processor.get());
    // This panel is local to the test and is destroyed before the fixture's editor and processor,
    // whose pointers it was given.
    loose.setSize (600, 130);
    loose.setComponentID ("OscE");
    loose.createComponentSnapshot (loose.getLocalBounds());
    EXPECT_EQ (dynamic_cast<juce::Label*> (loose.getChildComponent (7))->getText(), "");
}

TEST_F (Page, SamplerNoiseLayoutKeepsItsFractionsAtAnySize)
{
    ZIRKSamplerNoiseComponent panel (e.editor, e.processor.get());
    // The sizes go up and then down, so a layout that scaled its previous bounds would carry
    // rounding errors along. Computed afresh, the knob is 106 wide at 1420, 212 at 2840 and 52 at
    // 700.
    for (auto size : { juce::Point<int> (1420, 130), juce::Point<int> (2840, 260), juce::Point<int> (700, 64) })
    {
        panel.setSize (size.x, size.y);
        auto* knob = childNamed (panel, "m_fNoiseGain");
        EXPECT_EQ (knob->getWidth(), (int) std::nearbyint (0.0746f * (float) size.x));
        EXPECT_EQ (knob->getHeight(), (int) std::nearbyint (0.3077f * (float) size.y));
        EXPECT_EQ (knob->getX(), (int) std::nearbyint (0.5504f * (float) size.x));

    }
    auto* heading = dynamic_cast<juce::Label*> (panel.getChildComponent (2));
    ASSERT_NE (heading, nullptr);
    // The line break belongs to the label's text, so a trimmed heading would fail.
    EXPECT_EQ (heading->getText(), "NOISE\n");
    EXPECT_EQ (heading->getJustificationType(), juce::Justification::centredLeft);
}

TEST_F (Page, ThemeChangeRepaintsThePanelsInTheNewColours)
{
    ASSERT_NE (generators, nullptr);
    auto& panel = generators->getOscillator (0);
    auto& sampler = generators->getSamplerNoise();
    for (int skin = 0; skin < 4; ++skin)
    {
        SCOPED_TRACE (skin);
        e.editor->setActiveLookAndFeel (skin);
        // Fetched after the switch, because the expected colours must come from the theme that is
        // now active.
        auto* theme = e.processor->getCurrentZIRKLookAndFeel();
        // Pixels where only the panel gradient shows: next to the top-left corner of each
        // body and at the far end of its title strip.
        const auto p = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
        // A scale of 1 gives one image pixel per component unit, so the sample points and gradient
        // ends can be worked out from the image size.
        const auto s = sampler.createComponentSnapshot (sampler.getLocalBounds(), true, 1.0f);
        const float pw = (float) p.getWidth(), ph = (float) p.getHeight();
        const float sw = (float) s.getWidth(), sh = (float) s.getHeight();
        // This gradient runs along the panel's diagonal. In a 600 by 130 panel the sampled pixel
        // (2, 127) lies at about 0.05 of the way, still close to colour 57.
        expectGradient (p, { 2, p.getHeight() - 3 }, theme->findZIRKColour (57), { 0.0f, 0.0f }, theme->findZIRKColour (58), { pw, ph });
        // The gradient starts slightly outside the panel, hence the negative point. At 1420 by 130
        // the sampled pixel is (312, 1) and lies about 0.43 of the way, where both colours count.
        expectGradient (s, { (int) (0.22f * sw), 1 }, theme->findZIRKColour (59), { -0.0113f * sw, -0.0293f * sh },
                        theme->findZIRKColour (60), { 0.5224f * sw, 0.4546f * sh });
        // The end point lies to the right of and below the panel, so colour 58 is not reached in
        // full. At 1420 by 130 the pixel (1405, 39) is about 0.60 of the way.
        expectGradient (s, { (int) (0.99f * sw), (int) (0.3f * sh) }, theme->findZIRKColour (57), { 0.5075f * sw, 0.0f },
                        theme->findZIRKColour (58), { 1.2985f * sw, 1.1692f * sh });
    }
}

TEST_F (Page, OscilloscopesFollowTheBanksAndLightTheEditedOne)
{
    ASSERT_NE (generators, nullptr);
    // True once no bank's oscilloscope has a render due.
    auto settled = [this]
    {
        for (int bank = 0; bank < 4; ++bank)
            if (generators->getOscillator (bank).getOscilloscope().isChanged())
                return false;
        return true;
    };
    // The result is not used here: a scope that never settles is reported with its bank number by
    // the checks that follow.
    pumpUntil (settled);
    for (int bank = 0; bank < 4; ++bank)
    {
        auto& scope = generators->getOscillator (bank).getOscilloscope();
        EXPECT_EQ (scope.getBankIndex(), bank);
        EXPECT_TRUE (scope.getOverlayImage().isValid()) << bank;
        EXPECT_FALSE (scope.isChanged()) << bank;
    }
    // The wavetable editor edits bank A: only its frame is lit.
    auto* theme = e.processor->getCurrentZIRKLookAndFeel();
    EXPECT_EQ (generators->getOscillator (0).getOscilloscope().getFrameColour(), theme->findZIRKColour (67));
    EXPECT_NE (generators->getOscillator (1).getOscilloscope().getFrameColour(), theme->findZIRKColour (67));

    // A whole-patch refresh makes every oscilloscope due at its next tick.
    e.editor->getMainComponent()->updateAll();
    // Checked without pumping in between, since a tick would render the scopes and clear the flag.
    for (int bank = 0; bank < 4; ++bank)
        EXPECT_TRUE (generators->getOscillator (bank).getOscilloscope().isChanged());
    pumpUntil (settled);
    for (int bank = 0; bank < 4; ++bank)
        EXPECT_FALSE (generators->getOscillator (bank).getOscilloscope().isChanged());
}

TEST (NebulorGeneratorsPage, BuildsPaintsAndTearsDownWhileAudioPlays)
{
    auto processor = std::make_unique<ZIRKAudioProcessor>();
    // Has to come before the audio thread starts, as processBlock relies on the sample rate and
    // block size set here.
    processor->prepareToPlay (48000.0, 256);
    for (auto* id : { "m_bOscOnOff_OscB", "m_bOscOnOff_OscC", "m_bOscOnOff_OscD" })
        processor->getParameterTree().getParameter (id)->setValueNotifyingHost (1.0f);
    processor->togglePerspectiveDisplay (2);

    // The two variables the threads share directly: this thread clears running, the audio thread
    // counts blocks.
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    // The lambda captures the test's locals by reference, so the thread must be joined before they
    // go out of scope.
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        int note = 0;
        while (running.load())
        {
            juce::MidiBuffer midi;
            // Every eighth block starts one note and ends the one begun 16 notes earlier, which
            // keeps about 16 keys held. When note is 16, key 56 starts and key 40, the first one
            // played, is released. Keys stay within 40 to 71.
            if (blocks.load() % 8 == 0)
            {
                midi.addEvent (juce::MidiMessage::noteOn (1, 40 + note % 32, (juce::uint8) 100), 0);
                midi.addEvent (juce::MidiMessage::noteOff (1, 40 + (note + 16) % 32), 10);
                ++note;
            }
            buffer.clear();
            processor->processBlock (buffer, midi);
            ++blocks;
            // A block of 256 samples lasts 5.3 ms at 48 kHz. The short pause leaves processor time
            // for the message thread, which builds and paints the editor meanwhile.
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    bool followed = false;
    for (int round = 0; round < 3; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
        nebulortest::ignoreXErrors();
        // Placed far out so that the window counts as showing without covering the screen.
        editor->setTopLeftPosition (6000, 6000);
        editor->addToDesktop (0);
        editor->setVisible (true);
        auto* ed = dynamic_cast<ZIRKAudioProcessorEditor*> (editor.get());
        ed->setActiveLookAndFeel (round);
        const auto end = juce::Time::getMillisecondCounter() + 700;
        while (juce::Time::getMillisecondCounter() < end)
        {
            pump (20);
            // The page is looked up on every pass and a null result is skipped, because it may not
            // be built yet. Once the loop has ended it must exist.
            if (auto* g = dynamic_cast<ZIRKGeneratorsComponent*> (ZIRKAudioProcessorEditor::findDescendantByName (ed, "c_generators")))
            {
                // Stays true once set: notes come and go, so one sighting in any round is enough.
                followed = followed || g->getOscillator (0).getOscilloscope().isFollowingVoice();
                // Forces a full paint of the page while the audio thread is changing the state it
                // shows.
                g->createComponentSnapshot (g->getLocalBounds());
            }
        }
        auto* g = dynamic_cast<ZIRKGeneratorsComponent*> (ZIRKAudioProcessorEditor::findDescendantByName (ed, "c_generators"));
        ASSERT_NE (g, nullptr);
        for (int bank = 0; bank < 4; ++bank)
            EXPECT_TRUE (g->getOscillator (bank).getOscilloscope().getBaseImage().isValid()) << bank;
        // Must come before the reset. createEditorIfNeeded() returns the registered editor if
        // there is one, so without this call the next round would receive a pointer to the deleted
        // one.
        processor->editorBeingDeleted (editor.get());
        editor.reset();
    }
    running.store (false);
    // The processor is destroyed when the test returns, so the thread has to have left
    // processBlock by then.
    audio.join();
    // Shows that audio really ran alongside. Three rounds of 700 ms allow about 1000 blocks at a 2
    // ms pause, so 100 leaves a wide margin for a slow machine.
    EXPECT_GT (blocks.load(), 100);
    EXPECT_TRUE (followed) << "the oscilloscope never showed a playing voice";
}
