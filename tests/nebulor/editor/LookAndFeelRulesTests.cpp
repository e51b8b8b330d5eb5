// Sizes and rules the look-and-feel hands to JUCE's widgets: menu item sizes, button widths and
// fonts, label fonts, the Ice theme's upper case and the MIDI-learn highlight.
#include <gtest/gtest.h>

#include "nebulor/editor/shell/ZIRKLookAndFeelThemes.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace nebulortest
{
void ignoreXErrors();
}

namespace
{
using namespace ZIRKColours;

TEST (NebulorLookAndFeelRules, PopupMenuItemSizesFollowTheTextEditorFont)
{
    // A fresh theme starts with a menu height of 16, so the first sizes below hold only until an
    // editor's font has been asked for.
    ZIRKLookAndFeelThemeDefault lf (nullptr);
    ASSERT_FLOAT_EQ (lf.getTextEditorFontHeight(), 16.0f);
    int w = 0, h = 0;
    lf.getIdealPopupMenuItemSize ("Learn MIDI", false, 30, w, h);
    // The proposed item height of 30 leaves no trace here. The width below is the text at 0.9 * 16
    // = 14.4 pixels, rounded up, widened by a tenth, plus 52, with the fraction cut off at the
    // end.
    EXPECT_EQ (h, 16);
    const auto font = lf.getRegularFont().withHeight (0.9f * 16.0f);
    EXPECT_EQ (w, (int) (std::ceil (font.getStringWidthFloat ("Learn MIDI")) * 1.1f + 52.0f));
    lf.getIdealPopupMenuItemSize ({}, true, 0, w, h);
    // A separator without a proposed height is 10 high. With 25 proposed it is 2, a tenth of it in
    // whole numbers.
    EXPECT_EQ (h, 10);
    lf.getIdealPopupMenuItemSize ({}, true, 25, w, h);
    EXPECT_EQ (h, 2);
    EXPECT_EQ (w, 50);

    // A text editor sets the height the menus follow.
    juce::TextEditor editor;
    editor.setSize (200, 20);
    // Asking for the font is what stores the height, 22.8 for an editor 20 pixels high, so this
    // call has to come before the check below.
    EXPECT_FLOAT_EQ (lf.getTextEditorFont (editor).getHeight(), 24.0f * 0.95f);
    EXPECT_FLOAT_EQ (lf.getTextEditorFontHeight(), 24.0f * 0.95f);
}

TEST (NebulorLookAndFeelRules, ButtonsAndLabelsSizeTheirText)
{
    ZIRKLookAndFeelThemeDark lf (nullptr);
    juce::TextButton two ("OK"), three ("Set");
    two.setSize (100, 20);
    three.setSize (100, 20);
    // Both buttons have the same size, so the text alone makes the difference: two letters start
    // from 15 and three from 20, before the theme's scale of 0.85.
    EXPECT_FLOAT_EQ (lf.getTextButtonFont (two, 20).getHeight(), 15.0f * 0.85f);
    EXPECT_FLOAT_EQ (lf.getTextButtonFont (three, 20).getHeight(), 20.0f * 0.85f);
    // At half the width the same three letters drop from 20 to 10, so the width limits the font as
    // well as the height.
    three.setSize (50, 20);
    EXPECT_FLOAT_EQ (lf.getTextButtonFont (three, 20).getHeight(), 10.0f * 0.85f);

    nebulortest::ignoreXErrors();   // an alert window is a desktop window
    juce::AlertWindow alert ("t", "m", juce::MessageBoxIconType::NoIcon);
    juce::TextButton a ("Continue"), b ("A much longer button text");
    // The two texts differ much in length, yet both buttons get one common width.
    EXPECT_EQ (lf.getWidthsForTextButtons (alert, { &a, &b }), juce::Array<int> ({ 168, 168 }));
    EXPECT_TRUE (lf.getWidthsForTextButtons (alert, {}).isEmpty());

    juce::Label label;
    label.setSize (200, 20);
    label.setText ("x", juce::dontSendNotification);
    // The label keeps its size throughout. One letter starts from 15 and a longer text from 26,
    // while the component name "ComboBox" gives 24 with the text unchanged.
    EXPECT_FLOAT_EQ (lf.getLabelFont (label).getHeight(), 15.0f * 0.85f);
    label.setText ("Cutoff", juce::dontSendNotification);
    EXPECT_FLOAT_EQ (lf.getLabelFont (label).getHeight(), 26.0f * 0.85f);
    label.setName ("ComboBox");
    EXPECT_FLOAT_EQ (lf.getLabelFont (label).getHeight(), 24.0f * 0.85f);
}

TEST (NebulorLookAndFeelRules, IceThemeShowsEnabledLabelsInUpperCase)
{
    ZIRKLookAndFeelThemeIce ice (nullptr);
    ZIRKLookAndFeelThemeDefault classicTheme (nullptr);
    // Every picture comes from a new label of one fixed size, so two pictures can differ only by
    // text, theme and enabled state.
    auto paint = [] (juce::LookAndFeel& lf, const juce::String& text, bool enabled) {
        juce::Label l;
        l.setLookAndFeel (&lf);
        l.setText (text, juce::dontSendNotification);
        l.setEnabled (enabled);
        l.setSize (120, 30);
        auto image = l.createComponentSnapshot (l.getLocalBounds());
        l.setLookAndFeel (nullptr);
        return image;
    };
    auto same = [] (const juce::Image& a, const juce::Image& b) {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE (same (paint (ice, "cutoff", true), paint (ice, "CUTOFF", true)));
    // Disabled labels keep their case even in the Ice theme. The classic theme below also shows
    // that the comparison does notice a change of case.
    EXPECT_FALSE (same (paint (ice, "cutoff", false), paint (ice, "CUTOFF", false)));
    EXPECT_FALSE (same (paint (classicTheme, "cutoff", true), paint (classicTheme, "CUTOFF", true)));
}

TEST (NebulorLookAndFeelRules, TheControlArmedForMidiLearnIsFilledWithColourTen)
{
    ZIRKAudioProcessor processor;
    auto* lf = processor.getTheme (0);
    juce::Slider knob ("M_FCUTOFF1");
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setLookAndFeel (lf);
    knob.setSize (60, 60);
    juce::ToggleButton toggle ("m_fCutoff1");
    toggle.setLookAndFeel (lf);
    toggle.setSize (40, 40);

    const auto highlight = lf->findZIRKColour (midiLearnHighlightColourId);
    // The pixel at (1, 1) lies outside the round knob, so it shows the fill behind the control.
    auto corner = [] (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds()).getPixelAt (1, 1); };

    EXPECT_NE (corner (knob), highlight);   // no learn pending
    processor.setMidiLearnParameter (0, "m_fCutoff1");
    EXPECT_EQ (corner (knob), highlight);   // names compared without regard to case
    EXPECT_EQ (corner (toggle), highlight);
    // One differing digit at the end is enough to lose the highlight.
    processor.setMidiLearnParameter (0, "m_fCutoff2");
    EXPECT_NE (corner (knob), highlight);
    // Index -1 with an empty name ends the learning.
    processor.setMidiLearnParameter (-1, {});
    EXPECT_NE (corner (toggle), highlight);

    knob.setLookAndFeel (nullptr);
    toggle.setLookAndFeel (nullptr);
}
} // namespace
