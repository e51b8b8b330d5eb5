// The four editor themes: their colour tables, run-time switching as a user sees it (pixels of
// painted controls), the theme list kept by the processor and the knob image caches.
#include <gtest/gtest.h>

#include "nebulor/editor/shell/ZIRKLookAndFeelThemes.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace
{
using namespace ZIRKColours;

juce::uint32 argb (const ZIRKLookAndFeel& lf, int id)
{
    return lf.findZIRKColour (id).getARGB();
}

// The tolerance holds for each channel by itself and alpha is not compared: red 200 against 203
// passes with the default, 200 against 204 does not.
bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

std::string hex (juce::Colour c)
{
    return c.toDisplayString (true).toStdString();
}

// Colours the table gives as named colours with JUCE operations applied, worked out here again.
TEST (NebulorThemeColours, DerivedEntriesMatchTheirRecipes)
{
    ZIRKLookAndFeelThemeDefault classicTheme (nullptr);
    // The comparisons are exact and include alpha, so the order and the amounts of the operations
    // count.
    EXPECT_EQ (argb (classicTheme, textBoxTextColourId), juce::Colours::lightblue.darker (0.7f).getARGB());
    EXPECT_EQ (argb (classicTheme, textBoxOutlineColourId),
               juce::Colours::lightgrey.darker (0.2f).withAlpha ((juce::uint8) 0x80).getARGB());
    EXPECT_EQ (argb (classicTheme, genericEditorFromColourId),
               juce::Colour::fromFloatRGBA (0.25f, 0.3f, 0.34f, 1.0f).darker (0.1f).getARGB());
    EXPECT_EQ (argb (classicTheme, arpEditorFill1ColourId), juce::Colours::orange.withAlpha (0.5f).darker (0.4f).getARGB());
    // JUCE divides each channel by 1 + amount and cuts to a whole number at every step. The green
    // of darkgreen goes 100, 50, 25, 13, so the three calls cannot simply be merged into one.
    EXPECT_EQ (argb (classicTheme, textBoxBackgroundColourId),
               juce::Colours::darkgreen.darker (1.0f).darker (1.0f).darker (0.8f).getARGB());
    EXPECT_EQ (argb (classicTheme, waveformBackgroundColourId),
               juce::Colour::fromFloatRGBA (0.05f, 0.08f, 0.05f, 1.0f).getARGB());
}

TEST (NebulorThemeColours, EveryThemeAnswersTheWholeVocabulary)
{
    const auto themes = createZIRKThemes (nullptr);
    ASSERT_EQ (themes.size(), 4u);
    // The ids below numColourIds that have no table entry. An entry added at one of these ids, or
    // removed elsewhere, has to be followed here.
    const std::set<int> gaps { 11, 12, 15, 16, 17, 24, 50, 51, 95, 96, 134, 139, 140, 163 };

    // One distinctive entry per theme, straight from the table.
    const juce::uint32 displayBackground[] = { 0xff1a1a1f, 0xffadc9e6, 0xff1c0f0f, 0xff000000 };
    // These arrays are indexed by the order in which createZIRKThemes returns the themes: classic,
    // Ice, Tech, Dark.
    const juce::uint32 knobPointerTip[] = { 0xff008b8b, 0xff008b8b, 0xffff4500, 0xff008b8b };
    const juce::uint32 tabFilter[] = { 0xff334761, 0xffd1d4db, 0xff52545c, 0xff2b3134 };

    for (size_t t = 0; t < themes.size(); ++t)
    {
        const auto& lf = *themes[t];
        SCOPED_TRACE (ZIRKColours::getThemeNames()[(int) t].toStdString());
        for (int id = 0; id < numColourIds; ++id)
            EXPECT_EQ (isKnownId (id), gaps.count (id) == 0) << id;

        EXPECT_EQ (argb (lf, displayBackgroundColourId), displayBackground[t]);
        EXPECT_EQ (argb (lf, knobPointerTipColourId), knobPointerTip[t]);
        EXPECT_EQ (argb (lf, tabFilterColourId), tabFilter[t]);
        EXPECT_EQ (argb (lf, headerBackgroundFromColourId), argb (lf, logoBackgroundColourId));
        EXPECT_TRUE (lf.findZIRKColour (labelOutlineColourId).isTransparent());
        EXPECT_TRUE (lf.findZIRKColour (labelBackgroundColourId).isTransparent());
        // findColour is JUCE's own look-up, so from here on the checks cover colours registered
        // with the look-and-feel and not just the theme table.
        EXPECT_TRUE (lf.findColour (meterTicksColourId).isTransparent());
        EXPECT_EQ (lf.findColour (juce::TextEditor::backgroundColourId).getARGB(), argb (lf, textBoxBackgroundColourId));
        EXPECT_EQ (lf.findColour (juce::Label::textColourId).getARGB(), argb (lf, textColourId));
    }

    // Only the classic theme is held to one shared colour for all these panels; of the six, the
    // loop above ties just the header's start colour to the logo in every theme.
    for (int id : { headerBackgroundFromColourId, arpPanelFromColourId, arpPanelToColourId, fxPanelFromColourId,
                    fxPanelToColourId, modulationPanelColourId })
        EXPECT_EQ (argb (*themes[0], id), argb (*themes[0], logoBackgroundColourId)) << id;
    EXPECT_EQ (argb (*themes[0], gridTextColourId), argb (*themes[0], textColourId));

    // The level meter's colours taken from other entries of the same theme.
    EXPECT_EQ (themes[1]->findColour (meterBackgroundColourId).getARGB(), argb (*themes[1], headerBackgroundToColourId));
    EXPECT_EQ (themes[2]->findColour (meterHoldHighColourId).getARGB(), argb (*themes[2], waveformSecondLineColourId));
    // The expected colour is read straight from the dark table and given its own alpha of 0x99, so
    // the meter's low end is the waveform line made translucent.
    EXPECT_EQ (themes[3]->findColour (meterGradientLowColourId).getARGB(),
               lookup (dark, waveformLineColourId).withAlpha ((juce::uint8) 0x99).getARGB());
    EXPECT_EQ (themes[1]->findColour (juce::GroupComponent::outlineColourId).getARGB(), 0xff555555u);
}

#if ! JUCE_DEBUG
// Debug builds stop on the assertion first, as the programming error it is.
TEST (NebulorThemeColours, UnknownIdsGiveTheGreyFallback)
{
    ZIRKLookAndFeelThemeDark lf (nullptr);
    // A negative id, two gaps inside the table and two ids beyond its end share one fallback
    // colour.
    for (int id : { -1, 11, 163, 176, 100000 })
        EXPECT_EQ (argb (lf, id), 0xff555555u) << id;
}
#endif

TEST (NebulorThemeColours, FontsAreTheEmbeddedPairsAtTheThemeScale)
{
    const auto themes = createZIRKThemes (nullptr);
    const char* families[] = { "Open Sans", "Liberation Sans", "Lato", "DejaVu Sans" };
    const float scales[] = { 0.95f, 0.85f, 0.9f, 0.85f };
    // Heights as the fonts come from the theme. The scale is a separate factor and is not
    // contained in them.
    const float heights[] = { 12.0f, 8.0f, 12.0f, 12.0f };
    for (size_t t = 0; t < themes.size(); ++t)
    {
        auto& lf = *themes[t];
        // Only the start of the name is compared, so a style suffix in the typeface name does no
        // harm.
        EXPECT_TRUE (lf.getRegularFont().getTypefaceName().startsWith (families[t])) << lf.getRegularFont().getTypefaceName();
        EXPECT_TRUE (lf.getBoldFont().isBold()) << t;
        EXPECT_FALSE (lf.getRegularFont().isBold()) << t;
        EXPECT_FLOAT_EQ (lf.getRegularFont().getHeight(), heights[t]);
        EXPECT_FLOAT_EQ (lf.getFontScale(), scales[t]);
        // The factor applies to the theme's base scale and not to the previous result. The classic
        // theme goes 0.95, 1.14, 0.76, where a compounding factor would give 0.912 for mode 2.
        lf.setFontSizeMode (1);
        EXPECT_FLOAT_EQ (lf.getFontScale(), scales[t] * 1.2f);
        lf.setFontSizeMode (2);
        EXPECT_FLOAT_EQ (lf.getFontScale(), scales[t] * 0.8f);
        // A mode other than 1 and 2 falls back to the base scale, here from the reduced one.
        lf.setFontSizeMode (7);
        EXPECT_FLOAT_EQ (lf.getFontScale(), scales[t]);
    }
    EXPECT_TRUE (themes[1]->isIceTheme());
    EXPECT_FALSE (themes[0]->isIceTheme() || themes[2]->isIceTheme() || themes[3]->isIceTheme());
}

//==============================================================================
// A strip of controls as a panel shows them: a combo box, a knob moved off its default and a toggle.
struct ControlStrip : juce::Component
{
    ControlStrip()
    {
        addAndMakeVisible (combo);
        combo.addItem ("Saw", 1);
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob.setRange (0.0, 1.0);
        // The return value is the default from which the value arc is drawn. With the default at
        // one end and the value at the other, the arc covers its full range, 12 o'clock included.
        knob.setDoubleClickReturnValue (true, 0.0);
        knob.setValue (1.0, juce::dontSendNotification);
        addAndMakeVisible (knob);
        toggle.setToggleState (true, juce::dontSendNotification);
        addAndMakeVisible (toggle);
        // Sizing comes last because it calls resized(), which places the three children.
        setSize (300, 100);
    }

    void resized() override
    {
        // The tests pick pixels by these bounds: the knob's centre is (150, 50) and the toggle's
        // is (250, 50), so a change here moves the sample points too.
        combo.setBounds (0, 0, 100, 24);
        knob.setBounds (100, 0, 100, 100);
        toggle.setBounds (200, 0, 100, 100);
    }

    juce::ComboBox combo;
    juce::Slider knob;
    juce::ToggleButton toggle;
};

TEST (NebulorThemeSwitch, EachSwitchRepaintsWithThatThemesColours)
{
    // The processor owns the themes, so it is declared before the strip and outlives it.
    ZIRKAudioProcessor processor;
    ControlStrip strip;

    // Classic, IceCubes, BloodTech, Dark, and back to the first: themes hold no state.
    for (int skin : { 0, 1, 2, 3, 0 })
    {
        processor.setSkinIndex (skin);
        auto* lf = processor.getCurrentZIRKLookAndFeel();
        ASSERT_NE (lf, nullptr);
        // Set on the parent only: the children have no look-and-feel of their own and take the
        // strip's.
        strip.setLookAndFeel (lf);
        const auto picture = strip.createComponentSnapshot (strip.getLocalBounds());
        SCOPED_TRACE (ZIRKColours::getThemeNames()[skin].toStdString());

        // The combo box body, left of its arrow and below its text.
        EXPECT_TRUE (near (picture.getPixelAt (60, 21), lf->findZIRKColour (textBoxBackgroundColourId)))
            << hex (picture.getPixelAt (60, 21));
        // The knob's value arc at 12 o'clock (value 1, default 0: the whole arc), radius 1.3 r.
        const int r = (int) (0.6f * 50.0f);
        // r is 0.6 * 50 = 30 and 1.3 * 30 = 39, so the sample lies at (150, 11).
        const auto arc = picture.getPixelAt (150, 50 - (int) std::round (1.3f * (float) r));
        EXPECT_TRUE (near (arc, lf->findZIRKColour (knobPlainArcInnerColourId))) << hex (arc);
        // The lit toggle's centre.
        const auto lamp = picture.getPixelAt (250, 50);
        EXPECT_TRUE (near (lamp, lf->findZIRKColour (toggleBoxOnColourId), 6)) << hex (lamp);
    }
    // The strip lets go of the theme while the processor that owns it still exists.
    strip.setLookAndFeel (nullptr);
}

TEST (NebulorThemeList, OutOfRangeSkinIndexStillGivesATheme)
{
    ZIRKAudioProcessor processor;
    // A new processor starts on skin 3, the Dark theme.
    EXPECT_EQ (processor.getSkinIndex(), 3);
    // The cast gives null for a theme of another class, so each of these checks also tells which
    // theme came back.
    EXPECT_NE (dynamic_cast<ZIRKLookAndFeelThemeDark*> (processor.getCurrentZIRKLookAndFeel()), nullptr);
    // An index below the range gives the first theme. One above it, 4 here and the skin index 12
    // below, gives the last.
    EXPECT_NE (dynamic_cast<ZIRKLookAndFeelThemeDefault*> (processor.getTheme (-5)), nullptr);
    EXPECT_NE (dynamic_cast<ZIRKLookAndFeelThemeDark*> (processor.getTheme (4)), nullptr);
    processor.setSkinIndex (12);
    EXPECT_NE (dynamic_cast<ZIRKLookAndFeelThemeDark*> (processor.getCurrentZIRKLookAndFeel()), nullptr);
    EXPECT_NE (dynamic_cast<ZIRKLookAndFeelThemeIce*> (processor.getTheme (1)), nullptr);
    EXPECT_NE (dynamic_cast<ZIRKLookAndFeelThemeTech*> (processor.getTheme (2)), nullptr);
    // Built once: the same objects for the processor's whole life.
    EXPECT_EQ (processor.getTheme (1), processor.getTheme (1));
}

TEST (NebulorThemeList, FontSizeSettingReachesEveryTheme)
{
    ZIRKAudioProcessor processor;
    processor.setUIFontSize (1);
    // The loop goes through the themes that are not selected as well, so the setting must not stop
    // at the current one.
    for (int t = 0; t < processor.getNumThemes(); ++t)
        EXPECT_FLOAT_EQ (processor.getTheme (t)->getFontScale(), processor.getTheme (t)->getBaseFontScale() * 1.2f);
    // Back to the base scale: the factor of 1.2 leaves nothing behind.
    processor.setUIFontSize (0);
    EXPECT_FLOAT_EQ (processor.getTheme (0)->getFontScale(), 0.95f);
}

//==============================================================================
TEST (NebulorKnobCache, OneBodyPerSizeAndStateSharedByEqualKnobs)
{
    ZIRKLookAndFeelThemeDefault lf (nullptr);
    // a and b are of equal size. c has the same height but is wider, so its smaller side alone
    // would not tell it from the others.
    juce::Slider a, b, c;
    for (auto* s : { &a, &b, &c })
    {
        s->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        s->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        s->setLookAndFeel (&lf);
    }
    a.setSize (60, 60);
    b.setSize (60, 60);
    c.setSize (80, 60);

    // The picture itself is not used; painting is what fills the cache.
    a.createComponentSnapshot (a.getLocalBounds());
    // The first paint of a size renders the normal and the hover body at once.
    EXPECT_EQ (lf.getNumCachedKnobImages(), 1);
    EXPECT_EQ (lf.getNumCachedKnobHoverImages(), 1);
    // A second knob of the same size paints from the existing image, so the count stays at 1.
    b.createComponentSnapshot (b.getLocalBounds());
    EXPECT_EQ (lf.getNumCachedKnobImages(), 1);
    c.createComponentSnapshot (c.getLocalBounds());
    EXPECT_EQ (lf.getNumCachedKnobImages(), 2);
    EXPECT_EQ (lf.getNumCachedKnobHoverImages(), 2);

    // Knob areas of one size at different offsets (a text box above or below) share the body
    // image, and each shows it where its knob is.
    juce::Slider above, below;
    for (auto* s : { &above, &below })
    {
        s->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        // With the text box above, the knob area starts lower in the component than with the box
        // below, while its size stays the same.
        s->setTextBoxStyle (s == &above ? juce::Slider::TextBoxAbove : juce::Slider::TextBoxBelow, true, 60, 20);
        s->setLookAndFeel (&lf);
        s->setSize (60, 100);
    }
    // A strong blue behind the knob: a sample that is still pure blue means that no knob was drawn
    // there.
    const auto background = juce::Colour (0xff0000ff);
    for (auto* s : { &above, &below })
    {
        juce::Image picture (juce::Image::ARGB, 60, 100, true);
        {
            // The inner scope ends the Graphics object before pixels are read from its image.
            juce::Graphics g (picture);
            g.fillAll (background);
            s->paintEntireComponent (g, false);
        }
        const auto knobArea = s->getLookAndFeel().getSliderLayout (*s).sliderBounds;
        // The sample follows each slider's own layout, so both knobs are checked at the same spot
        // relative to their centre.
        const auto centre = picture.getPixelAt (knobArea.getCentreX(), knobArea.getCentreY() + 6);
        EXPECT_NE (centre.getARGB(), background.getARGB()) << (s == &above ? "text box above" : "text box below");
        s->setLookAndFeel (nullptr);
    }

    // Five sliders have painted by now, and one call drops the images of all sizes.
    lf.clearKnobCaches();
    EXPECT_EQ (lf.getNumCachedKnobImages(), 0);
    for (auto* s : { &a, &b, &c })
        s->setLookAndFeel (nullptr);
}

TEST (NebulorKnobCache, ClearingTheCachesEmptiesEveryTheme)
{
    ZIRKAudioProcessor processor;
    juce::Slider knob;
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setSize (50, 50);
    // One knob visits each theme in turn. Every theme then holds exactly one image, so the caches
    // are kept per theme and not shared.
    for (int t = 0; t < processor.getNumThemes(); ++t)
    {
        knob.setLookAndFeel (processor.getTheme (t));
        knob.createComponentSnapshot (knob.getLocalBounds());
        EXPECT_EQ (processor.getTheme (t)->getNumCachedKnobImages(), 1) << t;
    }
    knob.setLookAndFeel (nullptr);

    // The call goes to the processor and has to reach all themes, not just the one selected at the
    // moment.
    processor.clearLookAndFeelCaches();
    for (int t = 0; t < processor.getNumThemes(); ++t)
    {
        EXPECT_EQ (processor.getTheme (t)->getNumCachedKnobImages(), 0) << t;
        EXPECT_EQ (processor.getTheme (t)->getNumCachedKnobHoverImages(), 0) << t;
    }
}
} // namespace
