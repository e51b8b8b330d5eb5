// A sheet of the editor's controls in the built-in theme and two factory themes. With
// ZELINDE_PICTURE_DIR=<folder> it writes each sheet there as a PNG, to be looked at.
#include "EditorTestSupport.h"

#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"
#include "zelinde/ui/panels/Zelinde_Ui_SegmentedMeter.h"
#include "zelinde/ui/widgets/Zelinde_Ui_DualSlider.h"

#include <cmath>

using namespace zelindeuitest;

namespace
{
// Answers a slider's questions for one parameter. The front, the back and the top button all stand
// on that same parameter, so turning a knob over changes what is drawn, not the value behind it.
struct SheetKnob : ModulationSliderConfigBase
{
    SheetKnob (Parameter* p, int s, bool back, const char* caption, const char* unit, bool fader = false)
        : parameter (p), section (s), with_back (back), front_caption (caption), value_unit (unit), vertical (fader) {}
    Parameter* get_front_parameter() override { return parameter; }
    Parameter* get_back_parameter() override { return with_back ? parameter : nullptr; }
    // A fader has no top button; a null parameter says so.
    Parameter* get_top_button_parameter() override { return vertical ? nullptr : parameter; }
    int get_top_button_mode() override { return SWITCH; }
    juce::StringRef get_top_button_caption() override { return "MOD"; }
    int get_colour_section() override { return section; }
    bool is_vertical_fader() override { return vertical; }
    juce::StringRef get_front_caption() override { return front_caption; }
    juce::StringRef get_back_caption() override { return "AMOUNT"; }
    // The unit decides the text: a knob without one shows a percentage, one with a unit shows
    // get_value_text() all the time.
    int get_value_text_mode() override { return value_unit.isEmpty() ? PERCENT_WHEN_SHOWN : TEXT_ALWAYS; }
    juce::String get_value_text() override
    {
        // A parameter at 0.5 reads 1.5 with the unit wav, and 500 with another unit.
        return value_unit == "wav" ? juce::String (parameter->get_value() * 3.0f)
                                   : juce::String (round_for_display (parameter->get_value() * 1000.0));
    }
    juce::StringRef get_value_unit() override { return value_unit; }
    Parameter* parameter;
    int section;
    bool with_back;
    // Held as strings of their own, because the getters return StringRef, which only points at the
    // text.
    juce::String front_caption, value_unit;
    bool vertical;
};

// Holds one of each control in chosen states. The children are live components; the menu and the
// tooltip, which normally open in windows of their own, are painted on as pictures.
class Sheet : public juce::Component
{
public:
    Sheet (Zelinde_Ui_Refresher* r, ZelindeSynthData& data, UiLookAndFeel& lf) : look_and_feel (lf), meter (r)
    {
        // Names and sections run in parallel. Entries 0 to 3 become knobs, 4 and 5 faders; only
        // entry 1 has a back, and only entry 3 counts in wav.
        const char* names[] = { "FLT_0_cutoff", "FLT_0_resonance", "FLT_0_pan", "FLT_1_cutoff", "ENV_0_attack", "ENV_0_sustain" };
        const int sections[] = { 0, 2, 3, 5, 3, 2 };
        for (int i = 0; i < 6; ++i)
        {
            auto* p = data.find_parameter (names[i]);
            const bool fader = i >= 4;
            auto* config = new SheetKnob (p, sections[i], i == 1, fader ? "ATT" : "CUTOFF", i == 3 ? "wav" : fader ? "ms" : "", fader);
            knobs.add (new Zelinde_Ui_DualSlider (r, config));
            addAndMakeVisible (knobs.getLast());
        }
        for (int i = 0; i < 4; ++i)
        {
            auto* b = buttons.add (new juce::TextButton (juce::StringArray { "OFF", "ON", "HALF", "FORCED" }[i]));
            // Property "0" picks the colour section, which is why the test looks for the lit
            // button's colour in colours[2]; "5" carries the state to draw.
            b->getProperties().set ("0", 2);
            b->getProperties().set ("5", juce::Array<juce::var> { 0.0, 1.0, 0.5, 3.0 }[i]);
            addAndMakeVisible (b);
        }
        box.addItem ("PROGRAM FROM SCRATCH", 1);
        box.setSelectedId (1, juce::dontSendNotification);
        box.getProperties().set ("0", 7);
        addAndMakeVisible (box);
        label.setText ("DELAY", juce::dontSendNotification);
        label.getProperties().set ("0", 3);
        label.setOpaque (true);
        addAndMakeVisible (label);
        addAndMakeVisible (meter);
        // Comes last, because setSize() calls resized() at once, and that places only the knobs
        // and buttons already in their arrays.
        setSize (620, 500);
    }

    void resized() override
    {
        // The test reads pixels at fixed places, so a change to these bounds has to be carried
        // over there.
        for (int i = 0; i < knobs.size(); ++i)
            knobs[i]->setBounds (10 + i * 84, 10, 78, 169);
        for (int i = 0; i < buttons.size(); ++i)
            buttons[i]->setBounds (10 + i * 84, 190, 78, 30);
        box.setBounds (10, 230, 240, 26);
        label.setBounds (260, 230, 120, 26);
        meter.setBounds (390, 233, 120, 20);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (look_and_feel.colours[7].area));
        juce::Image menu (juce::Image::ARGB, 240, 60, true);
        {
            // The inner scope ends the drawing into the image before the image itself is drawn.
            juce::Graphics m (menu);
            look_and_feel.drawPopupMenuBackground (m, 240, 60);
            // The first row is highlighted, the second ticked.
            look_and_feel.drawPopupMenuItem (m, { 0, 0, 240, 30 }, false, true, true, false, false, "LOAD PROGRAM", "ctrl+L", nullptr, nullptr);
            look_and_feel.drawPopupMenuItem (m, { 0, 30, 240, 30 }, false, true, false, true, false, "BANK A", {}, nullptr, nullptr);
        }
        g.drawImageAt (menu, 10, 265);
        const juce::String tip ("Cutoff of the first filter.");
        // Only the width and height are used; the position is dropped.
        const auto size = look_and_feel.getTooltipBounds (tip, {}, { 0, 0, 2000, 2000 });
        juce::Image tooltip (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
        {
            juce::Graphics t (tooltip);
            look_and_feel.drawTooltip (t, tip, size.getWidth(), size.getHeight());
        }
        g.drawImageAt (tooltip, 10, 335);
    }

    UiLookAndFeel& look_and_feel;
    juce::OwnedArray<Zelinde_Ui_DualSlider> knobs;
    juce::OwnedArray<juce::TextButton> buttons;
    juce::ComboBox box;
    juce::Label label;
    Zelinde_Ui_SegmentedMeter meter;
};

using ZelindeControlSheet = EditorFixture;
} // namespace

TEST_F (ZelindeControlSheet, InTheBuiltInAndTwoFactoryThemes)
{
    auto* data = processor->get_synth_data();
    ASSERT_TRUE (data->install_factory_content());
    const auto out = juce::SystemStats::getEnvironmentVariable ("ZELINDE_PICTURE_DIR", {});

    for (const auto* theme : { "", "LIGHT1", "MATRIX" })
    {
        // Nothing in the loop goes back to the built-in theme, so it has to be drawn before the
        // first load.
        if (*theme != 0)
        {
            ASSERT_TRUE (data->load_theme (theme)) << theme;
        }
        Sheet sheet (refresher, *data, processor->look_and_feel);
        // Knob 1 is the one whose config has a back parameter.
        sheet.knobs[1]->set_show_back (true);
        sheet.knobs[1]->show_front_or_back();
        for (auto* k : sheet.knobs)
        {
            // No mouse moves here, so the flag is set by hand, before the refresh that follows it.
            k->mouse_is_over = true;
            k->refresh();
        }
        std::vector<float> loud (4096, 1.0f);
        sheet.meter.process (loud.data(), 4096);
        sheet.meter.refresh();
        // At scale 2 the 620 by 500 sheet gives 1240 by 1000 pixels, so the positions below are
        // twice the component's.
        const auto image = sheet.createComponentSnapshot (sheet.getLocalBounds(), true, 2.0f);
        const auto& colours = processor->look_and_feel.colours;
        // The knobs' plates in their sections' area colours, the lit button in button_on.
        EXPECT_EQ (image.getPixelAt (24, 108).getARGB(), colours[0].area) << theme;
        // Pixel (192, 108) is point (96, 54) of the sheet, 2 inside the left edge of knob 1, which
        // starts at x = 94.
        EXPECT_EQ (image.getPixelAt (192, 108).getARGB(), colours[2].area) << theme;
        // The ON button starts at (94, 190); the pixel lies 8 to the right and 4 down from there,
        // clear of the caption.
        EXPECT_EQ (image.getPixelAt (2 * 94 + 16, 2 * 190 + 8).getARGB(), colours[2].button_on) << theme;
        if (out.isNotEmpty())
        {
            auto file = juce::File (out).getChildFile (juce::String ("controls-") + (*theme != 0 ? theme : "BUILT-IN") + ".png");
            // FileOutputStream appends to an existing file, so an earlier picture has to go first.
            file.deleteFile();
            juce::FileOutputStream stream (file);
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
        }
    }
}
