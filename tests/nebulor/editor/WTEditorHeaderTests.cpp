// The WT EDITOR header: where its controls sit, what the knobs return to, and the four mode
// lists that keep the editor modes in the settings file.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "TabPanelTestSupport.h"
#include "nebulor/editor/controls/ZIRKComboBox.h"
#include "nebulor/editor/controls/ZIRKDrawableButton.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/wavetable/ZIRKOscilloscope.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/controls/ZIRKSlider.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorView.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorViewHeader.h"

using controltest::pump;

namespace
{
using Mode = ZIRKAudioProcessor::WTEditorMode;

struct Rig : tabtest::ShownEditor
{
    ZIRKWaveTableEditorComponent& wt() { return *nebulor().getWaveTableEditor(); }
    ZIRKWaveTableEditorViewHeader& header() { return *wt().getEditorHeader(); }
};

juce::File settingsFile()
{
    bool fallback = false;
    return juce::File (ZIRKAudioProcessor::getSettingsFilePath (false, fallback));
}

int near (double v) { return (int) std::nearbyint (v); }
} // namespace

TEST (NebulorWTEditorHeader, PlacesItsControlsByFractionsOfItsSize)
{
    Rig rig;
    auto& h = rig.header();
    for (auto size : { juce::Point<int> (800, 96), juce::Point<int> (1420, 141) })
    {
        SCOPED_TRACE (size.toString());
        const int W = size.x, H = size.y;
        h.setSize (W, H);

        // Two knobs of the row, the name field, a list: as the fractions say.
        EXPECT_EQ (h.c_Level->getBounds(), juce::Rectangle<int> (near (0.17 * W), near (0.2292 * H), near (0.0462 * W), near (0.375 * H)));
        EXPECT_EQ (h.c_Connect->getX(), near (0.6425 * W));
        EXPECT_EQ (h.c_wtName->getBounds(), juce::Rectangle<int> (near (0.2325 * W), near (0.0417 * H), near (0.1888 * W), near (0.1562 * H)));
        EXPECT_EQ (h.c_binMode->getBounds(), juce::Rectangle<int> (near (0.8075 * W), near (0.7812 * H), near (0.0838 * W), near (0.1562 * H)));

        // The top row steps by whole pixels from a rounded origin; the record button sits 2 pixels left of its cell.
        const int step = near (0.0437 * W), origin = near (0.005 * W);
        EXPECT_EQ (h.c_iconLoadWT->getX(), origin);
        EXPECT_EQ (h.c_iconClearWT->getX(), origin + step);
        EXPECT_EQ (h.c_iconSave->getX(), origin + 2 * step);
        EXPECT_EQ (h.c_iconRecordWT->getX(), origin + 3 * step - 2);
        // The wave rows: zeros above square, sample-and-hold above random.
        EXPECT_EQ (h.c_iconZeros->getX(), h.c_iconSquare->getX());
        EXPECT_EQ (h.c_iconSampleHold->getX(), near (0.7125 * W) + 4 * step);
        EXPECT_EQ (h.c_iconRandom->getX(), h.c_iconSampleHold->getX());
        EXPECT_LT (h.c_iconZeros->getY(), h.c_iconSquare->getY());
        // The maximize button hugs the top right corner.
        EXPECT_EQ (h.c_iconMaximizeEditor->getRight(), W - 1);
        EXPECT_EQ (h.c_iconMaximizeEditor->getY(), 1);

        // The connect buttons exist but lie beyond the right edge.
        for (auto* b : { h.c_iconArcConnect.get(), h.c_iconRampConnect.get() })
        {
            EXPECT_GE (b->getX(), W);
            EXPECT_FALSE (h.getLocalBounds().intersects (b->getBounds()));
        }
        // Every other control lies inside the header (the SOLO caption's cell runs a little past
        // the right edge, its short text does not).
        for (auto* child : h.getChildren())
            if (child != h.c_iconArcConnect.get() && child != h.c_iconRampConnect.get())
            {
                auto r = child->getBounds();
                if (dynamic_cast<juce::Label*> (child) != nullptr && child != h.c_positionLabel.get())
                    r.setWidth (juce::jmin (r.getWidth(), W - r.getX()));
                EXPECT_TRUE (h.getLocalBounds().contains (r)) << child->getName() << " " << r.toString();
            }

        // The name field's font: min(1.2 x height, 0.82 x width) x the theme's font scale.
        auto* theme = rig.editor->getCurrentTheme();
        ASSERT_NE (theme, nullptr);
        const float expected = juce::jmin (h.c_wtName->getHeight() * 1.2f, h.c_wtName->getWidth() * 0.82f) * theme->getFontScale();
        EXPECT_NEAR (h.c_wtName->getFont().getHeight(), expected, 0.01f);
    }

    // A field narrower than its height takes a font limited by its width, after a keystroke too.
    h.c_wtName->setSize (20, 30);
    h.c_wtName->insertTextAtCaret ("x");
    pump (30);
    EXPECT_NEAR (h.c_wtName->getFont().getHeight(), 20 * 0.82f * rig.editor->getCurrentTheme()->getFontScale(), 0.01f);
}

TEST (NebulorWTEditorHeader, KnobsListsAndSwitchesAreWhatTheToolbarOffers)
{
    Rig rig;
    auto& h = rig.header();
    EXPECT_EQ (h.getName(), "c_editorHeaderComponent");
    EXPECT_TRUE (h.isOpaque());
    EXPECT_EQ (h.c_wtName->getName(), "c_wtName ");
    EXPECT_EQ (h.c_wtName->getComponentID(), "textEditor");
    EXPECT_FALSE (h.c_wtName->isMultiLine());
    EXPECT_EQ (h.c_iconMaximizeEditor->getName(), "c_iconMaximizeEditor");

    struct Knob
    {
        ZIRKSlider* knob;
        double min, max, defaultValue;
        const char* tooltip;
    };
    const Knob knobs[] = {
        { h.c_Level.get(), -100, 100, 0, "Change level of selection" },
        { h.c_FreqMod.get(), 0, 20, 0, "Frequency modulation of selection" },
        { h.c_bitDepth.get(), 1, 32, 32, "Change bit depth of selection" },
        { h.c_Connect.get(), -100, 100, 0, "Connect start value of selection with end value of selection with arc or ramp " },
        { h.c_genMax.get(), 0, 100, 100, "Maximum modulation value of generation" },
        { h.c_applyMax.get(), 0, 100, 100, "Maximum modulation value for applied modulation" },
    };
    for (const auto& k : knobs)
    {
        SCOPED_TRACE (k.knob->getName());
        EXPECT_EQ (k.knob->getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_EQ (k.knob->getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (k.knob->getMinimum(), k.min);
        EXPECT_EQ (k.knob->getMaximum(), k.max);
        EXPECT_EQ (k.knob->getTooltip(), k.tooltip);
        EXPECT_EQ (k.knob->getDefaultValue(), (float) k.defaultValue);
        EXPECT_EQ (k.knob->getValue(), k.defaultValue);
    }

    // A double-click returns genMax, applyMax and the bit depth to their defaults.
    for (auto* knob : { h.c_genMax.get(), h.c_applyMax.get(), h.c_bitDepth.get() })
    {
        SCOPED_TRACE (knob->getName());
        knob->setValue (knob->getMinimum() + 1.0, juce::dontSendNotification);
        const auto centre = knob->getLocalBounds().getCentre().toFloat();
        auto down = controltest::event (*knob, centre, centre, controltest::left, 2);
        knob->mouseDown (down);
        knob->mouseUp (controltest::event (*knob, centre, centre, juce::ModifierKeys(), 2));
        pump (30);
        EXPECT_EQ (knob->getValue(), (double) knob->getDefaultValue());
    }

    struct List
    {
        ZIRKComboBox* list;
        int items;
        const char* first;
        const char* last;
    };
    const List lists[] = {
        { h.c_applyOptions.get(), 8, "Interpolation", "Normalize (Each)" },
        { h.c_generationOptions.get(), 15, "HardSync", "Comb Filter" },
        { h.c_drawMode.get(), 3, "Select", "Draw" },
        { h.c_gridMode.get(), 7, "No Grid", "128x128" },
        { h.c_binEditMode.get(), 6, "SingleBin", "DragStretch" },
        { h.c_binMode.get(), 2, "Clip", "Normalize" },
    };
    for (const auto& l : lists)
    {
        SCOPED_TRACE (l.list->getName());
        EXPECT_EQ (l.list->getNumItems(), l.items);
        EXPECT_EQ (l.list->getItemText (0), l.first);
        EXPECT_EQ (l.list->getItemText (l.items - 1), l.last);
        EXPECT_EQ (l.list->getItemId (0), 1);
        EXPECT_FALSE (l.list->isTextEditable());
    }

    // The zoom is the one bound control: its tooltip is its parameter's name.
    auto& zoom = *h.m_iWTEditorZoom;
    EXPECT_TRUE (zoom.isBound());
    EXPECT_EQ (zoom.getTooltip(), rig.parameter ("m_iWTEditorZoom").getName (1024));
    EXPECT_EQ (zoom.getSliderStyle(), juce::Slider::IncDecButtons);

    // The bank switches are one radio group with bank A on.
    for (auto* bank : { h.c_oscA.get(), h.c_oscB.get(), h.c_oscC.get(), h.c_oscD.get() })
        EXPECT_EQ (bank->getRadioGroupId(), 11);
    EXPECT_TRUE (h.c_oscA->getToggleState());
}

TEST (NebulorWTEditorHeader, ModeListsStoreTheModesAndWriteTheSettingsOnlyOnAChange)
{
    // The instance reads its modes from the settings file, which earlier tests in this process
    // may have left with the very modes chosen below: it starts from the defaults.
    settingsFile().deleteFile();
    Rig rig;
    auto& h = rig.header();
    auto& p = *rig.processor;
    ASSERT_TRUE (p.isInitialised());
    pump (50);

    struct Case
    {
        ZIRKComboBox* list;
        Mode mode;
        int choose, stored;
    };
    // The bin mode keeps 0..1 and the bin edit mode 0..5 even when asked for more.
    const Case cases[] = {
        { h.c_gridMode.get(), Mode::grid, 3, 3 },
        { h.c_drawMode.get(), Mode::draw, 2, 2 },
        { h.c_binMode.get(), Mode::bin, 1, 1 },
        { h.c_binEditMode.get(), Mode::binEdit, 5, 5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.list->getName());
        ASSERT_NE (p.wtEditorMode (c.mode), c.stored) << "the choice must be a change";
        settingsFile().deleteFile();
        c.list->setSelectedItemIndex (c.choose, juce::sendNotificationSync);
        EXPECT_EQ (p.wtEditorMode (c.mode), c.stored);
        // The write is scheduled: late on a loaded machine.
        EXPECT_TRUE (controltest::pumpUntil ([] { return settingsFile().existsAsFile(); }, 30000));
        pump (50);

        // The same choice again: nothing is written.
        settingsFile().deleteFile();
        c.list->setSelectedItemIndex (0, juce::dontSendNotification);
        c.list->setSelectedItemIndex (c.choose, juce::sendNotificationSync);
        pump (100);
        EXPECT_FALSE (settingsFile().existsAsFile());
    }

    // The refresh shows the stored modes; a stored mode without an item shows nothing.
    p.wtEditorMode (Mode::grid) = 1;
    p.wtEditorMode (Mode::draw) = 7;
    rig.wt().updateAll (false);
    pump (30);
    EXPECT_EQ (h.c_gridMode->getSelectedItemIndex(), 1);
    EXPECT_EQ (h.c_drawMode->getSelectedId(), 0);
    EXPECT_EQ (h.c_drawMode->getText(), "");

    // Choosing a grid re-renders the editor oscilloscope at once.
    auto& scope = *rig.wt().getEditorOscilloscope();
    scope.setChanged();
    h.c_gridMode->setSelectedItemIndex (4, juce::sendNotificationSync);
    EXPECT_FALSE (scope.isChanged());
    settingsFile().deleteFile();
}
