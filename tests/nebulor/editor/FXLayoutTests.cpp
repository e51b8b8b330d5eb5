// Layout of the FX bus pages: a generated effect editor's columns, switches, boxes and captions,
// its "no parameters" state, and the editor column that shows exactly the switched-on effects
// in processing order, the moment a row's switch is clicked.
#include "FXSupport.h"

#include <gtest/gtest.h>

#include <thread>

#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/engine/ZIRKConverters.h"
#include "tests/support/BareAudioProcessor.h"

using fxtest::FXRig;

namespace
{
// An effect with a parameter list of our choosing, in a tree of its own.
class ProbeEffect : public CZIRKEffect
{
public:
    explicit ProbeEffect (juce::AudioProcessorValueTreeState& t) : tree (t)
    {
        setEffectName ("PROBE");
        isOff = false;
        offRequested = false;
    }

    void add (const juce::String& id, const juce::String& label)
    {
        const bool flag = id.startsWith ("m_b");
        const bool choice = id.startsWith ("m_u");
        createAndAddParameter (nullptr, tree, id, label + " of the probe", label, number++, 0,
                               flag || choice ? juce::NormalisableRange<float> (0.0f, 2.0f, 1.0f) : juce::NormalisableRange<float> (0.0f, 1.0f),
                               0.0f, floatToText, textToFloat, false, true, flag || choice, false, false);
    }
    void setFullyOff() { isOff = true; offRequested = true; }

    void handleParameterChange (const juce::String&, float) override {}
    bool init() override { return true; }
    void initCompatibilityParameters() override {}
    void initCompatibilityParameters5() override {}
    void prepareToPlay (double, int) override {}
    void updateTiming() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&, int) override {}

private:
    juce::AudioProcessorValueTreeState& tree;
    int number = 0;
};


struct Probe
{
    testsupport::BareAudioProcessor host;
    juce::AudioProcessorValueTreeState tree { host, nullptr };
    ProbeEffect effect { tree };
};

// One block on a thread of its own, as a host's audio thread renders it; once blocks have run,
// parameter changes made here wait for the next one.
void runBlock (ZIRKAudioProcessor& processor)
{
    std::thread ([&processor]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }).join();
}
} // namespace

TEST (FXGenericEditorLayout, ColumnsSwitchesBoxesAndCaptions)
{
    struct Case
    {
        const char* what;
        std::vector<juce::String> ids;
        juce::Rectangle<int> size;
        std::vector<juce::Rectangle<int>> controls;   // expected bounds, in frame coordinates
        std::vector<juce::Rectangle<int>> captions;
    };
    // 400 x 100: columns of 20; label band 18 with its caption 16 high from y 83, centred on 83;
    // control band 82 with a top margin of 24 and controls 47 high, centred on y 47.
    const Case cases[] = {
        { "knob, switch, box and an id of no known kind", { "m_fLevel", "m_bOn", "m_uMode", "m_xOther" }, { 400, 100 },
          { { 0, 24, 20, 47 }, { 25, 42, 10, 10 }, { 42, 42, 16, 11 } },
          { { 0, 75, 20, 16 }, { 20, 75, 20, 16 }, { 40, 75, 20, 16 } } },
        // 410 x 80: columns of 20, the 21st gets the 10 left over, the 22nd nothing.
        { "more than twenty knobs", {}, { 410, 80 }, {}, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Probe probe;
        auto ids = c.ids;
        if (ids.empty())
            for (int i = 0; i < 22; ++i)
                ids.push_back ("m_fKnob" + juce::String (i));
        for (auto& id : ids)
            probe.effect.add (id, id.substring (3));
        ZIRKGenericEditor editor (&probe.effect, nullptr, nullptr, 0);
        editor.setBounds (c.size);

        const auto& controls = editor.getControls();
        int expectedControls = 0;
        for (auto& id : ids)
            expectedControls += id.startsWith ("m_x") ? 0 : 1;
        ASSERT_EQ (controls.size(), expectedControls);
        EXPECT_EQ (editor.getFrame().getBounds(), editor.getLocalBounds());

        if (c.controls.empty())
        {
            // 80 high: band 14, control band 66, margin 19, knobs 38 high.
            for (int i = 0; i < controls.size(); ++i)
            {
                const int x = i < 20 ? 20 * i : (i == 20 ? 400 : 410);
                const int w = i < 20 ? 20 : (i == 20 ? 10 : 0);
                EXPECT_EQ (controls[i]->getBounds(), juce::Rectangle<int> (x, 19, w, 38)) << i;
            }
            continue;
        }
        for (int i = 0; i < controls.size(); ++i)
        {
            EXPECT_EQ (controls[i]->getBounds(), c.controls[(size_t) i]) << ids[(size_t) i];
            auto* caption = editor.getCaption (controls[i]);
            ASSERT_NE (caption, nullptr);
            EXPECT_EQ (caption->getBounds(), c.captions[(size_t) i]) << ids[(size_t) i];
            EXPECT_EQ (caption->getText(), ids[(size_t) i].substring (3).toUpperCase());
            EXPECT_EQ (caption->getJustificationType(), juce::Justification::centredBottom);
            EXPECT_EQ (caption->getParentComponent(), &editor.getFrame());
        }
        // A switch stays square at half the smaller of its column and its control height.
        EXPECT_EQ (controls[1]->getWidth(), controls[1]->getHeight());
        EXPECT_FALSE (editor.getNoParametersLabel().isShowing() || editor.getNoParametersLabel().getParentComponent() != nullptr);

        // A fully switched-off effect's editor keeps its layout when resized.
        probe.effect.setFullyOff();
        const auto before = controls[0]->getBounds();
        editor.setBounds (0, 0, 800, 300);
        EXPECT_EQ (controls[0]->getBounds(), before);
    }
}

TEST (FXGenericEditorLayout, OnlyAnEffectWithoutControlsSaysSo)
{
    struct Case
    {
        const char* what;
        std::vector<juce::String> ids;
        bool message;
        juce::Rectangle<int> size;
    };
    const Case cases[] = {
        { "no parameters", {}, true, { 300, 100 } },
        { "only parameters of no known kind", { "m_xA", "m_yB" }, true, { 300, 100 } },
        // The message over a switch and a box would hide them and take their clicks.
        { "switch and box, no knob", { "m_bOn", "m_uMode" }, false, { 380, 100 } },
        { "three knobs", { "m_fA", "m_fB", "m_iC" }, false, { 380, 120 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Probe probe;
        for (auto& id : c.ids)
            probe.effect.add (id, id.substring (3));
        ZIRKGenericEditor editor (&probe.effect, nullptr, nullptr, 0);
        EXPECT_EQ (editor.getLocalBounds(), c.size);
        auto& label = editor.getNoParametersLabel();
        EXPECT_EQ (label.getParentComponent() == &editor.getFrame(), c.message);
        EXPECT_EQ (editor.getFrame().getText(), "PROBE");
        if (c.message)
        {
            EXPECT_EQ (label.getText(), "No parameters available");
            EXPECT_TRUE (label.getFont().isItalic());
            editor.setBounds (0, 0, 500, 90);
            EXPECT_EQ (label.getBounds(), editor.getFrame().getLocalBounds());
        }
    }
}

TEST (FXEffectPane, ShowsExactlyTheSwitchedOnEffectsInOrderAtTheClick)
{
    FXRig rig;
    ASSERT_NE (rig.fx, nullptr);
    rig.processor->prepareToPlay (48000.0, 256);
    runBlock (*rig.processor);
    auto& pane = rig.page (0).getEffectPane();
    const int rowHeight = (int) ((float) pane.getParentComponent()->getHeight() * 0.15384616f);
    ASSERT_GT (rowHeight, 10);

    auto shown = [&]
    {
        std::vector<std::pair<int, int>> result;   // (effect, row)
        for (int n = 0; n < CZIRKFXBus::numEffects; ++n)
            if (pane.getEditor (n)->isVisible())
                result.push_back ({ n, pane.getEditor (n)->getY() / (rowHeight + 2) });
        std::sort (result.begin(), result.end(), [] (auto a, auto b) { return a.second < b.second; });
        return result;
    };
    auto click = [&] (int effect)
    {
        rig.row (0, effect).getSwitch().triggerClick();
        editortest::pump (30);
    };
    using Shown = std::vector<std::pair<int, int>>;
    // A block, then the editor's refresh tick that takes the update the effects asked for.
    auto block = [&]
    {
        runBlock (*rig.processor);
        rig.editor->timerCallback (ZIRKAudioProcessorEditor::refreshTimer);
    };

    rig.page (0).updateAll();
    EXPECT_EQ (shown(), Shown {});

    // Shown at once, while the effect itself has not even started to fade in.
    click (12);
    EXPECT_TRUE (rig.bus (0).getEffect (12)->isSwitchOffRequested());
    EXPECT_EQ (shown(), (Shown { { 12, 0 } }));
    EXPECT_EQ (pane.getEditor (12)->getBounds(), juce::Rectangle<int> (0, 0, pane.getWidth(), rowHeight));
    block();
    EXPECT_FALSE (rig.bus (0).getEffect (12)->isSwitchOffRequested());
    EXPECT_EQ (shown(), (Shown { { 12, 0 } }));

    click (5);
    block();
    EXPECT_EQ (shown(), (Shown { { 5, 0 }, { 12, 1 } }));

    // Hidden at once, before its fade-out; the rest close the gap.
    click (5);
    EXPECT_FALSE (rig.bus (0).getEffect (5)->isSwitchOffRequested());
    EXPECT_EQ (shown(), (Shown { { 12, 0 } }));
    block();
    EXPECT_TRUE (rig.bus (0).getEffect (5)->isSwitchOffRequested());
    EXPECT_EQ (shown(), (Shown { { 12, 0 } }));
    click (0);
    block();
    EXPECT_EQ (shown(), (Shown { { 0, 0 }, { 12, 1 } }));

    // A reorder refreshes the page: the editors follow the new order.
    rig.drop (0, 12, 0, 0);
    EXPECT_EQ (shown(), (Shown { { 12, 0 }, { 0, 1 } }));
    EXPECT_EQ (rig.row (0, 12).getY(), 0);
}

TEST (FXPane, EditorColumnScrollBarFollowsThePluginHeight)
{
    FXRig rig;
    ASSERT_NE (rig.fx, nullptr);
    for (auto [height, thickness] : { std::pair { 820, 10 }, std::pair { 1640, 20 }, std::pair { 410, 5 } })
    {
        // As the zoom menu does: the stored size first, then the window.
        rig.processor->setPluginSize (juce::roundToInt (1420.0 * height / 820.0), height);
        rig.editor->setSize (juce::roundToInt (1420.0 * height / 820.0), height);
        editortest::pump (20);
        EXPECT_EQ (rig.page (1).getEffectViewport().getScrollBarThickness(), thickness) << height;
    }
}

TEST (FXPane, ThemeSwitchRecoloursEveryBusPage)
{
    FXRig rig;
    ASSERT_NE (rig.fx, nullptr);
    for (int skin : { 1, 2, 0, 3 })
    {
        SCOPED_TRACE (skin);
        // Switched while bus 1 shows; the other pages are out of the hierarchy until selected.
        rig.fx->getTabs().setCurrentTabIndex (0);
        rig.editor->setActiveLookAndFeel (skin);
        auto* theme = rig.processor->getCurrentZIRKLookAndFeel();
        for (int bus = 0; bus < 3; ++bus)
        {
            rig.fx->getTabs().setCurrentTabIndex (bus);
            auto& generic = rig.effectEditor (bus, CZIRKFXBus::reverb);
            EXPECT_EQ (generic.getFrame().findColour (juce::GroupComponent::outlineColourId), theme->findZIRKColour (56)) << bus;
            for (auto* control : generic.getControls())
                EXPECT_EQ (generic.getCaption (control)->findColour (juce::Label::textColourId), theme->findZIRKColour (0)) << bus;
        }
    }
}
