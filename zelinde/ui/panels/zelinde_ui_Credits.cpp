/*
 * Builds a fixed column of centred labels over a drawn frame, with a logo and a version line at
 * the bottom. The constructor creates the labels, styles them all in one loop and then adjusts the
 * exceptions; its closing setSize runs resized(), which places the rows on a 600-unit-high design
 * grid. paint() draws what is not a label: background, border, logo and version text. A click
 * anywhere on the panel ends in mouseDown(), which hides it, because the labels let clicks
 * through.
 */
#include "zelinde/ui/panels/zelinde_ui_Credits.h"

#include "zelinde/ui/panels/Zelinde_Ui_Info.h"

namespace
{
// Our own teams and what each made.
const char* const credits[zelinde_ui_Credits::num_credits][2] = {
    { "TARVOLT DSP", "Oscillators, filters and effects" },
    { "TARVOLT SOUND DESIGN", "Factory programs" },
    { "TARVOLT EDITOR", "Main window, controls and drawing" },
    { "TARVOLT THEMES", "Colour themes" },
    { "TARVOLT MORPH LAB", "Morph groups and MIDI learn" },
    { "TARVOLT ARPEGGIATOR", "Sixteen steps and the tempo clock" },
    { "TARVOLT TEST BENCH", "Hosted tests and benchmarks" },
    { "TARVOLT LISTENING ROOM", "Musicians and sound designers" },
};

// The component name doubles as a style tag: the constructor's loop gives labels called "name" the
// heading look and all others the role look.
std::unique_ptr<juce::Label> make_label (const juce::String& name, const juce::String& text)
{
    auto label = std::make_unique<juce::Label> (name, text);
    label->setJustificationType (juce::Justification::centred);
    label->setEditable (false, false, false);
    return label;
}
} // namespace

zelinde_ui_Credits::zelinde_ui_Credits (Zelinde_Ui_Refresher* r) : Zelinde_Ui_Refreshable (r)
{
    own_look_and_feel = std::make_unique<juce::LookAndFeel_V3>();

    thanks_heading_label = make_label ("name", "SPECIAL THANKS TO");
    addAndMakeVisible (*thanks_heading_label);
    for (int i = 0; i < num_credits; ++i)
    {
        credit_name_labels[(size_t) i] = make_label ("name", credits[i][0]);
        credit_role_labels[(size_t) i] = make_label ({}, credits[i][1]);
        addAndMakeVisible (*credit_name_labels[(size_t) i]);
        addAndMakeVisible (*credit_role_labels[(size_t) i]);
    }
    friends_label = make_label ("name", "Many many thanks to my Friends");
    author_label = make_label ({}, "TARVOLT AUDIO");
    addAndMakeVisible (*friends_label);
    addAndMakeVisible (*author_label);

    // The heading label and the first role label serve as templates: their font and colours are
    // set here, read back below and handed to the other labels, so this must come before the loop.
    thanks_heading_label->setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 25.4f, juce::Font::bold));
    thanks_heading_label->setColour (juce::Label::textColourId, juce::Colour (0xffffb500));
    credit_role_labels[0]->setColour (juce::Label::textColourId, juce::Colour (0xffcbcbcb));

    if (auto xml = juce::parseXML (logo_svg()))
        logo_drawable = juce::Drawable::createFromSVG (*xml);

    const auto font = thanks_heading_label->getFont();
    const auto heading_colour = thanks_heading_label->findColour (juce::Label::textColourId);
    const auto role_colour = credit_role_labels[0]->findColour (juce::Label::textColourId);
    for (auto* child : getChildren())
    {
        child->setLookAndFeel (own_look_and_feel.get());
        // Without this a click on a label would stay with the label and the panel's mouseDown()
        // would not hide it.
        child->setInterceptsMouseClicks (false, false);
        if (auto* label = dynamic_cast<juce::Label*> (child))
        {
            const bool is_name = label->getName() == "name";
            label->setFont (font.withHeight (is_name ? 19.0f : 15.0f));
            label->setColour (juce::Label::textColourId, is_name ? heading_colour : role_colour);
        }
    }
    // These exceptions must follow the loop, which has just set every label to height 19 or 15 and
    // to one of the two colours.
    thanks_heading_label->setFont (thanks_heading_label->getFont().withHeight (25.0f));
    author_label->setFont (author_label->getFont().withHeight (19.0f));
    author_label->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    friends_label->setFont (friends_label->getFont().withHeight (16.0f));

    // Comes last because it triggers resized(), which dereferences every label.
    setSize (540, 600);
}

zelinde_ui_Credits::~zelinde_ui_Credits()
{
    // JUCE requires that no component still uses a look-and-feel when it is deleted, so the labels
    // let go of own_look_and_feel first.
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);
}

const char* zelinde_ui_Credits::logo_svg()
{
    // A sine over a bar, beside the company name.
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 60" width="400" height="60">
  <rect x="4" y="44" width="92" height="6" rx="3" fill="#ff9f44"/>
  <path d="M4 28 C 16 4, 30 4, 42 28 S 68 52, 80 28 S 92 10, 96 16" fill="none" stroke="#01feff" stroke-width="6" stroke-linecap="round"/>
  <circle cx="96" cy="16" r="6" fill="#fcfcb2"/>
  <text x="112" y="46" font-family="sans-serif" font-size="40" font-weight="bold" fill="#fcfcb2">TARVOLT</text>
</svg>)";
}

void zelinde_ui_Credits::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const juce::Rectangle<float> box (3.0f, 3.0f, w - 6.0f, h - 6.0f);
    g.setColour (juce::Colour (0xff000a12));
    g.fillRoundedRectangle (box, 1.0f);
    g.setColour (juce::Colour (0xff00ffff));
    g.drawRoundedRectangle (box, 1.0f, 1.0f);
    // logo_drawable stays null if the SVG fails to parse, and the panel then appears without it.
    // At a height of 600 the logo gets a strip from y 536, 26 high, and keeps its proportions
    // within it.
    if (logo_drawable != nullptr)
        logo_drawable->drawWithin (g, { -3.0f, (float) juce::roundToInt (0.8933f * h), (float) juce::roundToInt (w),
                                        (float) juce::roundToInt (0.0433f * h) },
                                   juce::RectanglePlacement::centred, 1.0f);
    g.setColour (juce::Colour (0xffd3d3d3));
    g.setFont (12.0f);
    g.drawText ("Version: " + Zelinde_Ui_Info::version_text() + " Built: " + Zelinde_Ui_Info::build_date() + " "
                    + Zelinde_Ui_Info::build_time(),
                juce::Rectangle<int> (0, getHeight() - 19, getWidth(), 14), juce::Justification::centred, true);
}

// Only the vertical positions and label heights scale; fonts keep their size and each label spans
// the full width. At a height of 300, sy is 0.5 and the first name sits at y 30, 15 high. Entries
// are 50 units apart, so the eighth name is at 410 and its role at 430; a ninth name would land at
// 460 and run into friends_label at 470.
void zelinde_ui_Credits::resized()
{
    const float sy = (float) getHeight() / design_height;
    auto place = [this, sy] (juce::Label& label, float y)
    { label.setBounds (0, (int) (y * sy), getWidth(), (int) (30.0f * sy)); };
    place (*thanks_heading_label, 20.0f);
    for (int i = 0; i < num_credits; ++i)
    {
        place (*credit_name_labels[(size_t) i], 60.0f + 50.0f * (float) i);
        place (*credit_role_labels[(size_t) i], 80.0f + 50.0f * (float) i);
    }
    place (*friends_label, 470.0f);
    place (*author_label, 505.0f);
}

void zelinde_ui_Credits::mouseDown (const juce::MouseEvent&)
{
    // Both flags are cleared, so code that shows the panel again in front of its siblings has to
    // set both.
    setVisible (false);
    setAlwaysOnTop (false);
}
