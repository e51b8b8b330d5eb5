/*
 * Checks how the synth's look-and-feel stores its colours and how it draws with them. The tests
 * reach one UiLookAndFeel through the fixture's processor; it is also JUCE's default, so buttons
 * and labels made here without a parent draw with it. Colour tests pass values through XML and
 * back, and drawing tests render into an image and compare single pixels with a section's colours.
 * Component properties steer the drawing: "0" picks the section, "3" inverts a label, "5" is a
 * button's light. Text tests work out boxes and margins by hand and measure the fonts chosen for
 * them.
 */
#include "EditorTestSupport.h"

#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"
#include "zelinde/ui/widgets/Zelinde_Ui_DualSlider.h"

using namespace zelindeuitest;

namespace
{
// The least a dual slider needs to be drawn: a front parameter and the index of its colour
// section. It holds the parameter by plain pointer and does not delete it, so the parameter must
// outlive it.
struct SectionKnob : ModulationSliderConfigBase
{
    SectionKnob (Parameter* p, int s) : parameter (p), section (s) {}
    Parameter* get_front_parameter() override { return parameter; }
    int get_colour_section() override { return section; }
    Parameter* parameter;
    int section;
};

juce::uint32 pixel (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getARGB(); }

class ZelindeLookAndFeel : public EditorFixture
{
protected:
    UiLookAndFeel& lf() { return processor->look_and_feel; }
};
} // namespace

TEST_F (ZelindeLookAndFeel, BuiltInThemeAndTheColoursElement)
{
    const auto& c = lf().colours;
    // Components without a look-and-feel of their own or from a parent fall back to this default,
    // which the button and label tests below rely on.
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &lf());
    EXPECT_EQ (c[7].area, 0xff111314u);
    EXPECT_EQ (c[0].area, 0xff2f3437u);
    EXPECT_EQ (c[2].button_on, 0xffff9f44u);
    EXPECT_EQ (c[0].value_slider_track, 0xff01feffu);
    EXPECT_EQ (c[8].button_off_font, 0xffc6c6c6u);
    EXPECT_EQ (c[4].oszi_3, 0xffff0000u);
    EXPECT_EQ (c.midi_learn_colour, 0xffff0000u);
    EXPECT_EQ (lf().default_font.getTypefaceName(), "Lato");
    EXPECT_EQ (lf().findColour (juce::TextEditor::textColourId).getARGB(), 0xffffffffu);

    // Written: 126 attributes in lower-case hex without leading zeros, no MIDI-learn colour.
    auto record = c;
    // Two values that show the missing padding: 0x0000ab12 is written as "ab12", and a plain zero
    // must still give "0", not an empty attribute.
    record[3].oszi_1 = 0x0000ab12;
    record[5].area = 0;
    juce::XmlElement theme ("THEME-1.0");
    UiLookAndFeel::write_colours (record, theme);
    const auto* colours = theme.getChildByName ("COLOURS");
    ASSERT_NE (colours, nullptr);
    EXPECT_EQ (colours->getNumAttributes(), 126);
    EXPECT_FALSE (colours->hasAttribute ("ml_col"));
    EXPECT_EQ (colours->getStringAttribute ("c_0_area_colour"), "ff2f3437");
    EXPECT_EQ (colours->getStringAttribute ("c_3_oszi_1"), "ab12");
    EXPECT_EQ (colours->getStringAttribute ("c_5_area_colour"), "0");

    ComponentColours back;
    // Starts from green, so the red expected below can only come from the read: the XML has no
    // "ml_col", and the read must then put the default there instead of keeping what was set.
    back.midi_learn_colour = 0xff00ff00;
    UiLookAndFeel::read_colours (back, theme);
    EXPECT_EQ (back, record);
    EXPECT_EQ (back.midi_learn_colour, 0xffff0000u);
}

TEST_F (ZelindeLookAndFeel, ReadingOlderFormsAndGaps)
{
    struct Case { const char* attributes; juce::uint32 area_0; juce::uint32 area_1; juce::uint32 learn; };
    // The "c_" name wins when both forms are present. Where its text is SENTINEL, the older name
    // without the prefix is used, and with neither usable the colour already set stays, as in the
    // last row, where section 0 keeps 0xff2f3437.
    const Case cases[] = {
        { R"(0_area_colour="ff102030")", 0xff102030, 0xff0a0b0c, 0xffff0000 },
        { R"(0_area_colour="ff102030" c_0_area_colour="ff405060")", 0xff405060, 0xff0a0b0c, 0xffff0000 },
        { R"(c_0_area_colour="SENTINEL" 0_area_colour="ff708090" ml_col="ff00ff00")", 0xff708090, 0xff0a0b0c, 0xff00ff00 },
        { R"(c_0_area_colour="SENTINEL" 1_area_colour="ff112233")", 0xff2f3437, 0xff112233, 0xffff0000 },
    };
    for (const auto& c : cases)
    {
        auto xml = juce::parseXML ("<THEME-1.0><COLOURS " + juce::String (c.attributes) + "/></THEME-1.0>");
        ASSERT_NE (xml, nullptr);
        auto colours = UiLookAndFeel::default_colours();
        // A value that no row expects, so a learn colour left untouched by the read would fail in
        // all four rows.
        colours.midi_learn_colour = 0xff123456;
        UiLookAndFeel::read_colours (colours, *xml);
        EXPECT_EQ (colours[0].area, c.area_0) << c.attributes;
        EXPECT_EQ (colours[1].area, c.area_1) << c.attributes;
        EXPECT_EQ (colours.midi_learn_colour, c.learn) << c.attributes;
        // Section 2 is named in none of the rows, so it must come through a partial theme
        // unchanged.
        EXPECT_EQ (colours[2], UiLookAndFeel::default_colours()[2]) << c.attributes;
    }
}

TEST_F (ZelindeLookAndFeel, FactoryThemeLoadsAndRepaints)
{
    auto* data = processor->get_synth_data();
    // The theme file looked up further down must first be on disk.
    ASSERT_TRUE (data->install_factory_content());
    auto knob = std::make_unique<Zelinde_Ui_DualSlider> (refresher, new SectionKnob (&param ("FLT_0_cutoff"), 0));
    knob->setSize (60, 130);
    // At its maximum the value arc runs past twelve o'clock, so the pixel probed there is on the
    // arc. Without a notification the slider's listeners are not called.
    knob->front_slider->setValue (knob->front_slider->getMaximum(), juce::dontSendNotification);

    const auto before = knob->createComponentSnapshot (knob->getLocalBounds());
    EXPECT_EQ (pixel (before, 1, 1), 0xff2f3437u);            // section 0's area
    EXPECT_EQ (pixel (before, 31, 43), 0xff01feffu);          // the value arc at twelve o'clock

    const auto file = data->get_theme_file ("MATRIX");
    ASSERT_TRUE (file.existsAsFile());
    auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    // Makes sure that this theme goes through the fallback to unprefixed names; with the newer
    // names in the file the test would no longer cover it.
    ASSERT_FALSE (xml->getChildByName ("COLOURS")->hasAttribute ("c_0_area_colour")); // the older names only
    ASSERT_TRUE (data->load_theme ("MATRIX"));
    const auto& set = lf().colours[0];
    // If the theme had the same area colour as the built-in one, the pixels after loading could
    // not show that anything changed.
    ASSERT_NE (set.area, 0xff2f3437u);
    // getHexValue32 returns a signed int, and colours with full alpha have the top bit set, hence
    // the cast before comparing.
    EXPECT_EQ (set.area, (juce::uint32) xml->getChildByName ("COLOURS")->getStringAttribute ("0_area_colour").getHexValue32());

    // The same knob is drawn again without being rebuilt or told of the theme, so its painting has
    // to pick up the present colours.
    const auto after = knob->createComponentSnapshot (knob->getLocalBounds());
    EXPECT_EQ (pixel (after, 1, 1), set.area);
    EXPECT_EQ (pixel (after, 31, 43), set.value_slider_track);
}

TEST_F (ZelindeLookAndFeel, ButtonLightsAndLabels)
{
    const auto& set = lf().colours[2];
    juce::TextButton button;
    button.setSize (60, 30);
    button.getProperties().set ("0", 2);
    struct Case { double light; juce::Colour expected; };
    const auto on = juce::Colour (set.button_on), off = juce::Colour (set.button_off);
    // The "on" colour with its channels divided by 1.5 and cut to whole numbers, alpha kept. For
    // 0xffff9f44 that is 255 to 170, 159 to 106 and 68 to 45.
    const auto two_thirds = juce::Colour ((juce::uint8) (on.getRed() / 1.5), (juce::uint8) (on.getGreen() / 1.5),
                                          (juce::uint8) (on.getBlue() / 1.5), on.getAlpha());
    // Between 0 and 1 the light is a strength: 0.5 lies halfway between the darkened "on" colour
    // and "off". The values 10 and 17 are no strengths but pick another colour of the section.
    const Case cases[] = {
        { 0.0, off },
        { 1.0, on },
        { 0.5, two_thirds.interpolatedWith (off, 0.5f) },
        { 10.0, juce::Colour (set.mod_slider_track) },
        { 17.0, juce::Colour (set.oszi_1) },
    };
    for (const auto& c : cases)
    {
        button.getProperties().set ("5", c.light);
        const auto image = button.createComponentSnapshot (button.getLocalBounds());
        // A point near the top left, inside the button's face and away from its centre. The
        // tolerance of 2 per channel absorbs rounding in the blend and the drawing.
        const auto got = image.getPixelAt (8, 4);
        EXPECT_NEAR (got.getRed(), c.expected.getRed(), 2) << c.light;
        EXPECT_NEAR (got.getGreen(), c.expected.getGreen(), 2) << c.light;
        EXPECT_NEAR (got.getBlue(), c.expected.getBlue(), 2) << c.light;
    }

    // Waiting for MIDI learn: the learn colour, brightened.
    lf().midi_learn_component = &button;
    // With the light at 0 the button would be plain "off", so the colour found must come from the
    // learn state. Brightening red by 0.25 keeps red at 255 and lifts green and blue to about 51.
    button.getProperties().set ("5", 0.0);
    const auto learning = button.createComponentSnapshot (button.getLocalBounds()).getPixelAt (8, 4);
    EXPECT_EQ (learning.getARGB(), juce::Colour (0xffff0000).brighter (0.25f).getARGB());
    // The look-and-feel lives in the processor and outlasts this local button, so the pointer has
    // to be cleared before the button goes.
    lf().midi_learn_component = nullptr;

    // An opaque inverted label: area_font behind.
    juce::Label label ({}, "X");
    label.setSize (40, 20);
    label.setOpaque (true);
    label.getProperties().set ("0", 2);
    label.getProperties().set ("3", true);
    EXPECT_EQ (label.createComponentSnapshot (label.getLocalBounds()).getPixelAt (1, 1).getARGB(), set.area_font);
}

TEST_F (ZelindeLookAndFeel, ButtonAndLabelTextsAreNarrowedNotCut)
{
    const auto& font = lf().default_font;
    for (const auto* text : { "SAVE AS", "RENAME", "DELETE", "MOD MIX (X)", "120 BPM", "Z E L I N D E" })
    {
        for (const auto size : { juce::Point<float> (60.0f, 30.0f), juce::Point<float> (84.0f, 42.0f), juce::Point<float> (160.0f, 50.0f) })
        {
            // The margin on either side: a twentieth of the shorter side plus 1, at most the text
            // height. A box of 60 x 30 gives 30 * 0.05 + 1 = 2.5, which leaves 55 for the text at
            // a height of 16.5.
            const float m = juce::jmin (juce::jmin (size.x, size.y) * 0.2f * 0.25f + 1.0f, 0.55f * size.y);
            const auto f = UiLookAndFeel::box_text_font (font, text, size.x, size.y);
            EXPECT_FLOAT_EQ (f.getHeight(), 0.55f * size.y);
            EXPECT_LE (f.getStringWidthFloat (text), size.x - 2.0f * m + 0.01f) << text << " " << size.x;
        }
    }
    // Short text must not be stretched or squeezed: its horizontal scale stays exactly 1.
    EXPECT_EQ (UiLookAndFeel::box_text_font (font, "ON", 60.0f, 30.0f).getHorizontalScale(), 1.0f);
}

// A knob's value and unit lie in fixed boxes (half the knob's width, a fifth for the unit):
// what does not fit squeezed is drawn smaller, whole, at every scale, never "22..." or "...".
TEST_F (ZelindeLookAndFeel, KnobValuesAndUnitsShrinkToFitInsteadOfBeingCut)
{
    const auto& font = lf().default_font;
    struct Row
    {
        const char* text;
        bool unit;
    };
    const Row rows[] = { { "22000", false }, { "-22000", false }, { "5000", false }, { "1/16", false }, { "B-5", false },
                         { "BPM", true }, { "Hz", true }, { "ms", true }, { "kHz", true } };
    for (const float scale : { 0.6f, 0.7f, 1.0f, 1.5f, 2.0f })
    {
        const float w = 56.0f * scale, h = 56.0f * scale; // a knob's slider
        for (const auto& row : rows)
        {
            // The unit's left edge is cut to a whole pixel and its box is centred. At scale 1, 56
            // / 2.5 = 22.4 becomes 22, so the box is 56 - 44 = 12 wide and 14 high.
            const float ux = (float) (int) (w / 2.5f);
            const juce::Rectangle<float> box = row.unit ? juce::Rectangle<float> (ux, 0.75f * h, w - 2.0f * ux, 0.25f * h)
                                                        : juce::Rectangle<float> (w / 4.0f, h / 3.25f, w / 2.0f, h - 2.0f * h / 3.25f);
            // A unit may ask for more height than its box has, 16.8 against 14 at scale 1; a value
            // asks for its box's height, about 21.5.
            const float height = row.unit ? 0.3f * h : box.getHeight();
            const auto f = UiLookAndFeel::knob_text_font (font, row.text, box.getWidth(), height);
            EXPECT_LE (f.getHeight(), height + 1e-4f);
            juce::GlyphArrangement glyphs;
            // JUCE squeezes the line to 70 % of its width at most and then replaces its end with
            // dots. Reading the characters back from the glyphs therefore shows whether the chosen
            // font was small enough.
            glyphs.addFittedText (f, row.text, box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                                  juce::Justification::centred, 1, 0.7f);
            juce::String shown;
            for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
                shown << juce::String::charToString (glyphs.getGlyph (i).getCharacter());
            EXPECT_EQ (shown, row.text) << "scale " << scale;
            EXPECT_LE (glyphs.getBoundingBox (0, -1, true).getWidth(), box.getWidth() + 0.5f) << row.text << " at " << scale;
        }
    }
    // A text that fits keeps the full height.
    EXPECT_FLOAT_EQ (UiLookAndFeel::knob_text_font (font, "0", 28.0f, 21.5f).getHeight(), 21.5f);
}

// Values side by side in 60-unit boxes (the envelope popup's) keep a gap, at every scale.
TEST_F (ZelindeLookAndFeel, SideBySideValuesKeepAGap)
{
    const auto& font = lf().default_font;
    for (const float scale : { 0.6f, 0.7f, 1.0f, 1.5f, 2.0f })
    {
        const float w = (float) (int) (60.0f * scale), h = (float) (int) (33.0f * scale);
        const float m = juce::jmin (juce::jmin (w, h) * 0.2f * 0.25f + 1.0f, 0.55f * h);
        const auto f = UiLookAndFeel::box_text_font (font, "5000ms", w, h);
        // Each centred text leaves half of the spare width on either side, so two neighbours are w
        // - text_width apart. At scale 1 the box is 60 x 33 and the font 18.15 high: the gap must
        // reach 7.26, more than the 5.3 that the margins alone would leave.
        const float text_width = f.getStringWidthFloat ("5000ms");
        // Two centred texts in neighbouring boxes: what lies between them, more than a space.
        EXPECT_GE (w - text_width, 0.4f * f.getHeight()) << scale;
        EXPECT_LE (text_width, w - 2.0f * m) << scale;
    }
}

TEST_F (ZelindeLookAndFeel, TooltipsCarryTheFooterInOneFace)
{
    auto& l = lf();
    const auto footer = UiLookAndFeel::tooltip_footer();
    EXPECT_TRUE (footer.startsWith ("\n\n" + juce::String::repeatedString ("_", 73) + "\n\n"));
    EXPECT_TRUE (footer.endsWith ("NERVES ARE ON THE EDGE?\n-----------------------\nTool tips you can disable in the setup."));

    for (const auto* text : { "", "Cutoff of the first filter." })
    {
        // An empty tip still gets the footer, so both texts must yield several lines. The count is
        // asserted first because the loop below would pass without checking anything on an empty
        // layout.
        const auto layout = l.make_tooltip_layout (text, juce::Colours::white);
        ASSERT_GT (layout.getNumLines(), 3) << text;
        // Every run uses the face made once with the look-and-feel.
        for (int i = 0; i < layout.getNumLines(); ++i)
            for (auto* run : layout.getLine (i).runs)
                EXPECT_EQ (run->font.getTypefacePtr().get(), l.tooltip_typeface.get());
    }
    EXPECT_EQ (l.tooltip_typeface->getName(), "Noto Mono");

    const juce::Rectangle<int> parent (0, 0, 1000, 800);
    // Near the lower right corner the tip goes to the left of and above the pointer, so it stays
    // clear of it. Near the upper left it starts 24 to the right and 6 below: 100 becomes 124 and
    // 106.
    const auto lower_right = l.getTooltipBounds ("tip", { 900, 700 }, parent);
    EXPECT_LT (lower_right.getRight(), 900);
    EXPECT_LT (lower_right.getBottom(), 700);
    const auto upper_left = l.getTooltipBounds ("tip", { 100, 100 }, parent);
    EXPECT_EQ (upper_left.getX(), 124);
    EXPECT_EQ (upper_left.getY(), 106);
}

TEST_F (ZelindeLookAndFeel, MenuItemsInTheBackgroundSection)
{
    const auto& set = lf().colours[7];
    juce::Image image (juce::Image::ARGB, 200, 30, true);
    juce::Graphics g (image);
    lf().drawPopupMenuItem (g, { 0, 0, 200, 30 }, false, true, true, true, false, "ITEM", {}, nullptr, nullptr);
    EXPECT_EQ (pixel (image, 190, 3), set.button_on); // highlighted wins over ticked
    // A cleared image of its own, so the alpha read back belongs to the ticked item alone: 0xb2 is
    // 178 of 255, about 70 %.
    juce::Image ticked (juce::Image::ARGB, 200, 30, true);
    juce::Graphics t (ticked);
    lf().drawPopupMenuItem (t, { 0, 0, 200, 30 }, false, true, false, true, false, "ITEM", {}, nullptr, nullptr);
    EXPECT_EQ (ticked.getPixelAt (190, 3).getAlpha(), 0xb2);

    int w = 0, h = 0;
    // Asks for a separator with no standard height given, which takes a fixed 50 by 10.
    lf().getIdealPopupMenuItemSize ({}, true, 0, w, h);
    EXPECT_EQ (w, 50);
    EXPECT_EQ (h, 10);
}
