// The factory themes as a first start installs them: every text, value track and trace must
// be readable against what the editor draws it on (text 4.5:1, tracks and traces 3:1), and
// DARK, the name the theme list shows on first start, must be the built-in look.
#include "ZelindeTestHome.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/files/ZelindeFiles.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"

#include <vector>

namespace
{
using Field = juce::uint32 SectionColours::*;

// One colour of one section.
struct Ref
{
    int section;
    Field field;
    const char* name;
};

// What the editor draws on what, and the contrast it needs.
struct Pair
{
    juce::String what;
    Ref front, back;
    float least;
};

std::vector<Pair> drawn_pairs()
{
    constexpr float text = 4.5f, track = 3.0f;
    std::vector<Pair> pairs;
    auto add = [&pairs] (juce::String what, Ref front, Ref back, float least) {
        pairs.push_back ({ std::move (what), front, back, least });
    };
#define ZEL_REF(s, f) Ref { s, &SectionColours::f, #f }
    for (int s = 0; s < 8; ++s)
    {
        const auto in = " (section " + juce::String (s) + ")";
        // Labels, headings and inverted labels (drawLabel).
        add ("label" + in, ZEL_REF (s, area_font), ZEL_REF (s, area), text);
        // Buttons and popup menu items (drawButtonText, drawPopupMenuItem).
        add ("unlit button" + in, ZEL_REF (s, button_off_font), ZEL_REF (s, button_off), text);
        add ("lit button" + in, ZEL_REF (s, button_on_font), ZEL_REF (s, button_on), text);
        // Knob value texts are drawn in the track colour inside the ring, on the area.
        add ("value text" + in, ZEL_REF (s, value_slider_track), ZEL_REF (s, area), text);
        add ("second value text" + in, ZEL_REF (s, value_2_slider_track), ZEL_REF (s, area), text);
        add ("modulation text" + in, ZEL_REF (s, mod_slider_track), ZEL_REF (s, area), text);
        // A dual slider's bottom button showing the back layer: light codes 9 and 10 write
        // slider_bg on that layer's track colour.
        add ("back layer caption" + in, ZEL_REF (s, slider_bg), ZEL_REF (s, value_2_slider_track), text);
        add ("modulation layer caption" + in, ZEL_REF (s, slider_bg), ZEL_REF (s, mod_slider_track), text);
        // Combo box texts: the look-and-feel's text label has no section, so section 0's
        // button_on on the box's own button_off.
        add ("combo box text" + in, ZEL_REF (0, button_on), ZEL_REF (s, button_off), text);
        // The knob's ring and the fader's groove under the value tracks.
        add ("value track" + in, ZEL_REF (s, value_slider_track), ZEL_REF (s, slider_bg), track);
        add ("second value track" + in, ZEL_REF (s, value_2_slider_track), ZEL_REF (s, slider_bg), track);
        add ("disabled track" + in, ZEL_REF (s, disabled_track), ZEL_REF (s, slider_bg), track);
    }
    // The oscilloscope: nine traces on the background section's oszi_1, and its switches,
    // lit in the trace's colour with button_on_font.
    const Ref traces[] = { ZEL_REF (0, oszi_1), ZEL_REF (0, oszi_2), ZEL_REF (0, oszi_3),
                           ZEL_REF (2, oszi_1), ZEL_REF (2, oszi_2), ZEL_REF (2, oszi_3),
                           ZEL_REF (3, oszi_1), ZEL_REF (4, oszi_1), ZEL_REF (4, oszi_2) };
    for (const auto& t : traces)
    {
        const auto which = juce::String (t.name) + " of section " + juce::String (t.section);
        add ("scope trace " + which, t, ZEL_REF (7, oszi_1), track);
        add ("scope switch " + which, { t.section, &SectionColours::button_on_font, "button_on_font" }, t, text);
    }
    // The output meter's segments on section 4's button_off.
    for (const auto& segment : { ZEL_REF (4, oszi_1), ZEL_REF (4, oszi_2), ZEL_REF (4, oszi_3) })
        add (juce::String ("meter segment ") + segment.name, segment, ZEL_REF (4, button_off), track);
#undef ZEL_REF
    return pairs;
}

// The colour as the screen shows it: a back colour on the window, a front one on its back.
juce::Colour colour_of (const ComponentColours& c, const Ref& r)
{
    return juce::Colour (c[(size_t) r.section].*r.field);
}
} // namespace

using ZelindeFactoryThemes = zelindetest::WithHome;

TEST_F (ZelindeFactoryThemes, EveryTextTrackAndTraceIsReadableAndDarkIsTheBuiltInLook)
{
    auto files = get_themes_folder().findChildFiles (juce::File::findFiles, false, "*.mcol");
    juce::StringArray names;
    for (const auto& f : files)
        names.add (f.getFileNameWithoutExtension());
    names.sort (false);
    EXPECT_EQ (names, (juce::StringArray { "BLUES", "D-BLUA", "D-BLUB", "D-BLUC", "D-BLUE", "DARK", "LIGHT1", "LIGHT2",
                                           "LIGHT3", "LIGHT4", "LIGHT5", "LIGHT6", "MATRIX", "MILI", "NIGHT", "RED",
                                           "YELO" }));

    const auto pairs = drawn_pairs();
    for (const auto& file : files)
    {
        const auto name = file.getFileNameWithoutExtension();
        auto xml = juce::parseXML (file);
        ASSERT_NE (xml, nullptr) << name;
        auto* element = xml->getChildByName ("COLOURS");
        ASSERT_NE (element, nullptr) << name;
        EXPECT_EQ (element->getNumAttributes(), 126) << name;
        ComponentColours colours;
        UiLookAndFeel::read_colours (colours, *xml);
        EXPECT_TRUE (UiLookAndFeel::texts_are_visible (colours)) << name;

        if (name == "DARK")
        {
            // The first look, which the instrument's built-in colours fix.
            EXPECT_EQ (colours, UiLookAndFeel::default_colours()) << name;
            continue;
        }
        int low = 0;
        for (const auto& p : pairs)
        {
            const auto back = juce::Colours::black.overlaidWith (juce::Colour (colours[7].area))
                                  .overlaidWith (colour_of (colours, p.back));
            const float ratio = UiLookAndFeel::contrast_ratio (colour_of (colours, p.front), back);
            if (ratio < p.least)
            {
                ++low;
                ADD_FAILURE() << name << ": " << p.what << ", " << p.front.name << " on " << p.back.name << " of section "
                              << p.back.section << ": " << juce::String (ratio, 2) << ":1, needs " << p.least;
            }
        }
        EXPECT_EQ (low, 0) << name << ": " << low << " of " << pairs.size() << " pairs too faint";
    }
}
