// The look-and-feel's drawing of knobs, faders, buttons, labels, combo boxes and text editors.
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"

#include "zelinde/ui/lookandfeel/GlassDrawing.h"

#include <cmath>

namespace
{
// Names of the component properties that steer the drawing below. A component that lacks one gets
// 0, false or 0.0 from the three readers underneath. Buttons and labels both use key_light but
// read it differently: a button takes a fractional state or code, a label takes a whole colour id.
const juce::Identifier key_section ("0"), key_type ("1"), key_own_colour ("2"), key_inverted ("3"),
    key_display ("4"), key_light ("5"), key_text ("7");

// The stored value is converted to int, so a fractional property loses its fraction here;
// number_property is the reader to use where the fraction matters.
int int_property (const juce::Component& c, const juce::Identifier& key, int fallback = 0)
{
    return (int) c.getProperties().getWithDefault (key, fallback);
}

// Read as a double because a button's key_light may lie between 0 and 1, which
// drawButtonBackground turns into a blend of its two state colours.
double number_property (const juce::Component& c, const juce::Identifier& key)
{
    return (double) c.getProperties().getWithDefault (key, 0.0);
}

bool bool_property (const juce::Component& c, const juce::Identifier& key)
{
    return (bool) c.getProperties().getWithDefault (key, false);
}

// Multiplies red, green and blue; alpha stays.
juce::Colour scaled_rgb (juce::Colour c, float factor)
{
    // The product is clamped before it is narrowed to eight bits, so a factor above 1 saturates at
    // 255 instead of wrapping round to a dark value. Fractions are cut off: 255 scaled by 1 / 1.4
    // gives 182.
    auto channel = [factor] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, (int) ((float) v * factor)); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

// The rectangle button and label texts stand in, and its text height.
juce::Rectangle<float> text_box (float w, float h)
{
    // The side margin is a twentieth of the shorter side plus one pixel, and at most the text
    // height. A 100 by 20 component gets 20 * 0.05 + 1 = 2, so its box starts at x 2, y 4.5 and
    // measures 96 by 11.
    const float m = juce::jmin (juce::jmin (w, h) * 0.2f * 0.25f + 1.0f, 0.55f * h);
    // The 0.225 above and the same below add up with 0.55 to the full height, which keeps the text
    // box vertically centred.
    return { m, 0.225f * h, w - 2.0f * m, 0.55f * h };
}

// Measuring in box_text_font and drawing here both go through text_box, so the font is fitted to
// the very rectangle it is drawn in. The caller must have set the colour. The last argument of
// drawText turns the ellipsis off.
void draw_box_text (juce::Graphics& g, const juce::Font& font, const juce::String& text, float w, float h)
{
    g.setFont (UiLookAndFeel::box_text_font (font, text, w, h));
    g.drawText (text, text_box (w, h), juce::Justification::centred, false);
}

// Draws one line as filled outlines in the current colour of g. The text height is passed
// separately from the area, because the unit under a knob is given a height larger than the strip
// it is centred in.
void fill_fitted_text (juce::Graphics& g, const juce::Font& font, const juce::String& text, juce::Rectangle<float> area,
                       float text_height)
{
    juce::GlyphArrangement glyphs;
    // knob_text_font has to run first: it shrinks the font until a squeeze to 0.7 is enough, and
    // 0.7 is the limit given to addFittedText in the next step. Change the two limits together, or
    // long values end in an ellipsis again.
    const auto fitted = UiLookAndFeel::knob_text_font (font, text, area.getWidth(), text_height);
    glyphs.addFittedText (fitted, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          juce::Justification::centred, 1, 0.7f);
    juce::Path path;
    glyphs.createPath (path);
    g.fillPath (path);
}

// A wave-shape preview: 0 sine, 1 square, 2 saw, 3 noise, blended in between.
void stroke_wave_preview (juce::Graphics& g, float s, float w, float h)
{
    // Written as a negated range test so that a NaN is turned away too, since every comparison
    // with it is false.
    if (! (s >= 0.0f && s <= 3.0f))
        return;
    // The margins leave 0.375 of each side for the curve. With w = 64, a is 20 and pw is 24,
    // giving n = 96 samples a quarter of a pixel apart.
    const float a = w / 3.2f, b = h / 3.2f, pw = w - 2.0f * a, ph = h - 2.0f * b;
    const float n = 4.0f * pw;
    const int count = (int) n;
    auto sine = [n] (int i) { return std::sin (juce::MathConstants<float>::twoPi * (float) i / n); };
    // The first sample is forced to zero, and with a whole n the last one as well, so that the
    // curve leaves and rejoins the centre line with a vertical edge.
    auto square = [n, sine] (int i) { return (i == 0 || (float) i == n - 1.0f) ? 0.0f : (sine (i) >= 0.0f ? 1.0f : -1.0f); };
    auto saw = [n] (int i) { return (i == 0 || (float) i == n - 1.0f) ? 0.0f : 1.0f - 2.0f * (float) i / n; };
    // Every sample draws a fresh random number from -1 up to 1, so the noise part looks different
    // on each repaint.
    auto noise = [] { return (juce::Random::getSystemRandom().nextFloat() - 0.5f) * 2.0f; };

    juce::Path path;
    for (int i = 0; i < count; ++i)
    {
        // The whole part of s picks a neighbouring pair of shapes and the fraction weighs them.
        // With s = 1.25 the sample is 0.75 of the square plus 0.25 of the saw; at exactly 1, 2 and
        // 3 a single shape remains, so there is no jump between the branches.
        float v;
        if (s <= 1.0f)
            v = sine (i) * (1.0f - s) + square (i) * s;
        else if (s <= 2.0f)
            v = square (i) * (1.0f - (s - 1.0f)) + saw (i) * (s - 1.0f);
        else
            v = noise() * (s - 2.0f) + saw (i) * (1.0f - (s - 2.0f));
        // Screen y grows downwards, hence the subtraction: v = 1 lands on the top edge b, v = 0 on
        // the middle and v = -1 on the bottom edge b + ph.
        const float x = a + 0.25f * (float) i, y = (b + ph) - (v + 1.0f) * ph / 2.0f;
        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }
    // A component too narrow for one sample leaves the path without a starting point, so the
    // closing line to the centre must not be added.
    if (count == 0)
        return;
    path.lineTo (a + pw, b + ph / 2.0f);
    g.strokePath (path, juce::PathStrokeType (1.0f));
}
} // namespace

//==============================================================================
juce::Font UiLookAndFeel::box_text_font (const juce::Font& font, const juce::String& text, float w, float h)
{
    // One line, centred, never an ellipsis: a text wider than its box is narrowed to fit
    // instead of losing its last letters.
    const auto box = text_box (w, h);
    // The height is set before measuring because the width of the text depends on it.
    auto f = font.withHeight (box.getHeight());
    const float width = f.getStringWidthFloat (text);
    // In a box 96 wide, a text measuring 120 gets the scale 0.92 * 96 / 120 = 0.736 and ends up
    // about 88 wide. A box without positive width leaves the font alone, as the scale would
    // otherwise become zero or negative.
    if (width > box.getWidth() && box.getWidth() > 0.0f)
        // Narrowed a little more than to the box: values side by side ("5000ms" beside
        // "5000ms") keep a gap between them.
        f.setHorizontalScale (f.getHorizontalScale() * 0.92f * box.getWidth() / width);
    return f;
}

// One that would not fit its box even squeezed to 0.7 of its width is drawn smaller instead,
// never cut short to an ellipsis ("22..." for 22000, "..." for BPM).
juce::Font UiLookAndFeel::knob_text_font (const juce::Font& font, const juce::String& text, float width, float height)
{
    // The same limit as the minimum scale that fill_fitted_text hands to addFittedText.
    constexpr float least_squeeze = 0.7f;
    auto f = font.withHeight (height);
    const float natural = f.getStringWidthFloat (text);
    // For a width of 50 and a height of 20, a text measuring 100 still needs 70 when squeezed, so
    // the height becomes 20 * 50 / 70 * 0.98 = 14. It then measures 70, and squeezing it to 0.7
    // takes 49. The 0.98 keeps that one pixel of slack, so the fitting step stays above its limit.
    if (natural * least_squeeze > width && natural > 0.0f && width > 0.0f)
        f = f.withHeight (height * width / (natural * least_squeeze) * 0.98f);
    return f;
}

// Shared by the rotary and linear drawing. The order of the tests is the priority: a slider
// waiting for MIDI learn shows that colour even when disabled, and a disabled one hides its type.
// A slider without key_type counts as type 0.
static juce::Colour track_colour (UiLookAndFeel& lf, juce::Slider& slider, const SectionColours& set)
{
    // Compared by address alone; the pointer is not followed here.
    if (&slider == lf.midi_learn_component)
        return juce::Colour (lf.colours.midi_learn_colour);
    if (! slider.isEnabled())
        return juce::Colour (set.disabled_track);
    switch (int_property (slider, key_type))
    {
        case 0: return juce::Colour (set.value_slider_track);
        case 2: return juce::Colour (set.value_2_slider_track);
        default: return juce::Colour (set.mod_slider_track);
    }
}

void UiLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float pos,
                                      float start_angle, float end_angle, juce::Slider& slider)
{
    const auto& set = set_of (slider);
    const int type = int_property (slider, key_type);
    // An opaque component promises to cover its whole area, because JUCE then paints nothing
    // behind it. That is why each drawing method here fills the background first when isOpaque is
    // true.
    if (slider.isOpaque())
        g.fillAll (juce::Colour (set.area));

    // Bipolar knobs start at twelve o'clock and turn either way.
    if (slider.getMinimum() < 0.0)
    {
        // Angles run clockwise from twelve o'clock, so zero is the top and 2.5132742 is 144
        // degrees. The incoming pos counts from the minimum and cannot be used here; it is
        // replaced by a signed one. With a maximum of 1, the value -1 gives pos of about -1.005
        // and an angle of about -2.53, so the arc grows to the left.
        start_angle = 0.0f;
        end_angle = 2.5132742f;
        const float value = (float) slider.getValue();
        // Type 3 uses the value as it is, while the other types divide it by the maximum first. A
        // value of 5 with a maximum of 10 therefore counts as 0.5 for them.
        pos = type == 3 ? value * 2.5132742f / 2.5f
                        : (1.0f / (float) slider.getMaximum()) * value * 2.5132741928100586f / 2.5f;
    }
    const float angle = start_angle + pos * (end_angle - start_angle);

    // Two pixels are kept free around the knob, since the widest outline, 2.5, reaches 1.25 beyond
    // the radius. A 40 by 50 area gives r = 18.
    const float r = juce::jmin ((float) width / 2.0f, (float) height / 2.0f) - 2.0f;
    const float cx = (float) x + (float) width / 2.0f, cy = (float) y + (float) height / 2.0f;
    const auto track = track_colour (*this, slider, set);

    if (slider.isOpaque())
    {
        juce::Path ring;
        // The last argument is the size of the hole relative to the outside: with r = 18 the ring
        // runs from 14.22 to 18.
        ring.addPieSegment (cx - r, cy - r, 2.0f * r, 2.0f * r, 0.0f, juce::MathConstants<float>::twoPi, 0.79f);
        g.setColour (juce::Colour (set.slider_bg));
        g.fillPath (ring);
        g.strokePath (ring, juce::PathStrokeType (1.5f));
    }

    {
        // Types other than 0 get a smaller arc. With r = 18 it has the radius 13.5 and lies within
        // the hole of the full ring.
        const float radius = type != 0 ? 0.75f * r : r;
        juce::Path arc;
        arc.addPieSegment (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius, start_angle, angle, 0.79f);
        // The background stroke goes down before the track fill, which covers its inner half and
        // leaves the outer half as a rim. Swapped, the stroke would eat into the coloured arc.
        g.setColour (juce::Colour (set.slider_bg));
        g.strokePath (arc, juce::PathStrokeType (type != 0 ? 1.5f : 2.5f));
        g.setColour (track);
        g.fillPath (arc);
    }

    // The arc is complete at this point; anything but 1 in key_display means a knob without text.
    if (int_property (slider, key_display) != 1)
        return;

    // key_text holds the value and the unit joined by "@": "440@Hz" splits into "440" and "Hz".
    // Without an "@" the whole text is the value and the unit is empty, which is also the case for
    // the plain number used when the property is absent.
    const auto text = slider.getProperties().contains (key_text) ? slider.getProperties()[key_text].toString()
                                                                 : juce::String (slider.getValue());
    const auto value_text = text.upToFirstOccurrenceOf ("@", false, false);
    const auto unit = text.fromFirstOccurrenceOf ("@", false, false);
    const float w = (float) width, h = (float) height;
    g.setColour (track);
    // With the unit "wav" the number is a shape position rather than something to read: "1.5@wav"
    // draws a curve halfway between square and saw, and no text follows.
    if (unit == "wav")
    {
        stroke_wave_preview (g, value_text.getFloatValue(), w, h);
        return;
    }
    // The value gets the middle half of the width and the middle part of the height: with h = 65
    // the box starts at 20 and is 25 high.
    const juce::Rectangle<float> value_box (w / 4.0f, h / 3.25f, w / 2.0f, h - 2.0f * h / 3.25f);
    fill_fitted_text (g, default_font, value_text, value_box, value_box.getHeight());
    // The unit is left out beside a value that reads exactly "0"; "0.0" would still show it.
    if (unit.isNotEmpty() && value_text != "0")
    {
        const float unit_height = unit == "#" ? 0.4f * h : 0.3f * h;
        // The left edge is cut to a whole pixel and the width derived from it, which keeps the box
        // centred: w = 64 gives ux = 25 and a width of 14.
        const float ux = (float) (int) (w / 2.5f);
        fill_fitted_text (g, default_font, unit, { ux, 0.75f * h, w - 2.0f * ux, 0.25f * h }, unit_height);
    }
}

// Paints both the groove and the filled part, since the thumb method draws nothing. The filled
// length comes from the slider's value, not from the pixel positions handed in.
void UiLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float, float,
                                                float, const juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto& set = set_of (slider);
    if (slider.isOpaque())
        g.fillAll (juce::Colour (set.area));
    const auto track = track_colour (*this, slider, set);

    // Takes back the 2 that getSliderThumbRadius adds, leaving half the shorter side with a
    // ceiling of 5.
    const float k = (float) (getSliderThumbRadius (slider) - 2);
    const float W = (float) slider.getWidth(), H = (float) slider.getHeight();
    const double value = slider.getValue();
    // The fraction is measured from zero, not from the minimum: 2.5 of a maximum of 10 gives 0.25.
    // A maximum of 0 would divide by zero and counts as an empty bar.
    float f = slider.getMaximum() != 0.0 ? (float) (value / slider.getMaximum()) : 0.0f;
    // A small positive value still shows a sliver of 2 percent, so it can be told from zero; zero
    // and negative values show no bar.
    if (f <= 0.02f)
        f = value > 0.0 ? 0.02f : 0.0f;

    if (slider.isHorizontal())
    {
        // For a slider 20 high k is 5, so the groove starts at 6.25 and is 3.5 high, and the 2.5
        // outline then widens it to 6.
        const float gy = (float) y + (float) height / 2.0f - 0.75f * k, gh = 1.5f * k - 4.0f;
        juce::Path groove, bar;
        groove.addRoundedRectangle (2.0f, gy, W - 4.0f, gh, 2.0f);
        g.setColour (juce::Colour (set.slider_bg));
        g.fillPath (groove);
        g.strokePath (groove, juce::PathStrokeType (2.5f));
        if (f > 0.0f)
        {
            bar.addRoundedRectangle (2.0f, gy, f * (W - 4.0f), gh, 2.0f);
            g.setColour (track);
            g.fillPath (bar);
            // The second fill makes a translucent track colour and the soft edges denser; the
            // inside of an opaque bar does not change.
            g.fillPath (bar);
            g.strokePath (bar, juce::PathStrokeType (2.5f));
        }
    }
    else
    {
        const float gx = (float) x + (float) width / 2.0f - 0.75f * k, gw = 0.16f * (float) width;
        juce::Path groove, bar;
        groove.addRoundedRectangle (gx, 2.0f, gw, H - 4.0f, 2.0f);
        g.setColour (juce::Colour (set.slider_bg));
        g.fillPath (groove);
        g.strokePath (groove, juce::PathStrokeType (2.5f));
        if (f > 0.0f)
        {
            const float bh = f * (H - 4.0f);
            // The bar grows upwards from the groove's lower end. With H = 104 and f = 0.25 it is
            // 25 high and starts at 77, so it ends at 102, where the groove ends.
            bar.addRoundedRectangle (gx, (H - 4.0f) - bh + 2.0f, gw, bh, 2.0f);
            g.setColour (track);
            g.fillPath (bar);
        }
    }
}

void UiLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float pos, float min_pos,
                                      float max_pos, const juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (slider.isOpaque())
        g.fillAll (juce::Colour (set_of (slider).area));
    // Every style but the two bar styles goes through the groove drawing. The bar styles carry on
    // below and take the slider's own thumb colour instead of the section's track colour.
    if (style != juce::Slider::LinearBar && style != juce::Slider::LinearBarVertical)
    {
        drawLinearSliderBackground (g, x, y, width, height, pos, min_pos, max_pos, style, slider);
        drawLinearSliderThumb (g, x, y, width, height, pos, min_pos, max_pos, style, slider);
        return;
    }

    const bool over = slider.isMouseOverOrDragging() && slider.isEnabled();
    auto base = slider.findColour (juce::Slider::thumbColourId)
                    .withMultipliedSaturation (slider.isEnabled() ? 1.0f : 0.5f)
                    .withMultipliedAlpha (0.9f);
    if (over)
        base = base.contrasting (slider.isMouseButtonDown() ? 0.2f : 0.1f);
    // pos is a pixel position, not a fraction. A vertical bar reaches from pos down to the bottom,
    // so 30 in a height of 100 gives a bar 70 high; a horizontal one reaches from x to pos.
    const auto bar = style == juce::Slider::LinearBarVertical
                         ? juce::Rectangle<float> ((float) x, pos, (float) width, (float) height - pos)
                         : juce::Rectangle<float> ((float) x, (float) y, pos - (float) x, (float) height);
    zel::draw_glass_shape (g, bar.getX(), bar.getY(), bar.getWidth(), bar.getHeight(), base,
                           slider.isEnabled() ? 0.9f : 0.3f, 0.0f);
}

// Left empty on purpose of the layout above: the end of the filled bar already marks the value.
void UiLookAndFeel::drawLinearSliderThumb (juce::Graphics&, int, int, int, int, float, float, float,
                                           const juce::Slider::SliderStyle, juce::Slider&)
{
}

// The 2 added here is taken off again in drawLinearSliderBackground, so both places must change
// together. A 40 by 20 slider gives 5 + 2 = 7, a 10 by 8 one gives 4 + 2 = 6.
int UiLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    return juce::jmin (slider.getWidth() / 2, slider.getHeight() / 2, 5) + 2;
}

juce::Font UiLookAndFeel::getSliderPopupFont (juce::Slider&) { return default_font.withHeight (17.0f); }

int UiLookAndFeel::getSliderPopupPlacement (juce::Slider&) { return 15; }

//==============================================================================
void UiLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool,
                                          bool down)
{
    const auto& set = set_of (button);
    if (button.isOpaque())
        g.fillAll (juce::Colour (set.area));

    juce::Colour colour;
    // The colour source is chosen by priority: MIDI learn, then the button's own colour, then the
    // state in key_light. The pressed and disabled changes further down apply to all three.
    if (&button == midi_learn_component)
    {
        const juce::Colour learn (colours.midi_learn_colour);
        colour = down ? scaled_rgb (learn, 1.0f / 1.4f) : learn.brighter (0.25f);
    }
    else if (bool_property (button, key_own_colour))
        colour = button.findColour (juce::TextButton::buttonColourId);
    else
    {
        // 0 and 1 are off and on, 2 to 6 are special looks, and whole numbers from 7 to 19 name a
        // colour of the set. A value between 0 and 1 falls to the last branch: 0.5 scales the on
        // colour by 1 / 1.5 and mixes it half and half with off. Near 1 that branch approaches the
        // plain on colour and near 0 the off colour, so a fading light has no jump at either end.
        const double v = number_property (button, key_light);
        const juce::Colour on (set.button_on), off (set.button_off);
        if (v == 0.0) colour = off;
        else if (v == 1.0) colour = on;
        else if (v == 2.0) colour = off.interpolatedWith (juce::Colour (0xffff0000), 0.2f);
        else if (v == 3.0) colour = on.interpolatedWith (juce::Colour (0xffff0000), 0.9f);
        else if (v == 4.0 || v == 6.0) colour = juce::Colour (set.area);
        else if (v == 5.0) colour = juce::Colour (set.area).withAlpha ((juce::uint8) 0x80);
        else if (v >= 7.0 && v <= 19.0 && v == std::floor (v))
        {
            // Codes 7..19 are the colour ids of the set.
            colour = juce::Colour (*colour_slot_for_id (&set_of (button), (int) v));
        }
        else
            colour = scaled_rgb (on, (float) (1.0 / (2.0 - v))).interpolatedWith (off, (float) (1.0 - v));
    }

    if (down)
        colour = scaled_rgb (colour, 1.0f / 1.4f);
    // The grey mixed in is itself translucent, so a disabled button loses some opacity as well as
    // colour. drawButtonText applies the same mix, which fades text and background alike.
    if (! button.isEnabled())
        colour = colour.interpolatedWith (juce::Colour (0x55333333), 0.3f);

    juce::Path p;
    // A corner is rounded when neither of its two sides touches a neighbour. A button joined on
    // its left keeps both left corners square, so a row of joined buttons reads as one strip.
    p.addRoundedRectangle (1.0f, 1.0f, (float) button.getWidth() - 2.0f, (float) button.getHeight() - 2.0f, 4.0f, 4.0f,
                           ! (button.isConnectedOnLeft() || button.isConnectedOnTop()),
                           ! (button.isConnectedOnRight() || button.isConnectedOnTop()),
                           ! (button.isConnectedOnLeft() || button.isConnectedOnBottom()),
                           ! (button.isConnectedOnRight() || button.isConnectedOnBottom()));
    g.setColour (colour);
    g.fillPath (p);
}

juce::Font UiLookAndFeel::getTextButtonFont (juce::TextButton&, int) { return default_font; }

void UiLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto& set = set_of (button);
    // The same number that picked the background picks a matching text colour. Here the listed
    // codes are tested before key_own_colour, the reverse of drawButtonBackground. Codes without a
    // case, such as 2, 3, 13 or a fraction, end in the last branch and use the on font.
    const double v = number_property (button, key_light);
    juce::Colour colour;
    if (v == 4.0 || v == 5.0 || v == 6.0) colour = juce::Colour (set.area_font);
    else if (v == 7.0) colour = juce::Colour (set.area);
    else if (v >= 8.0 && v <= 11.0 && v == std::floor (v)) colour = juce::Colour (set.slider_bg);
    else if (v == 12.0) colour = juce::Colour (set.value_slider_track);
    else if (v == 14.0) colour = juce::Colour (set.button_on);
    else if (v == 15.0) colour = juce::Colour (set.button_off_font);
    else if (v == 16.0) colour = juce::Colour (set.button_off);
    else if (bool_property (button, key_own_colour))
        colour = button.findColour (juce::TextButton::buttonColourId).contrasting (1.0f);
    else
        colour = juce::Colour (v != 0.0 ? set.button_on_font : set.button_off_font);
    if (! button.isEnabled())
        colour = colour.interpolatedWith (juce::Colour (0x55333333), 0.3f);
    g.setColour (colour);
    draw_box_text (g, default_font, button.getButtonText(), (float) button.getWidth(), (float) button.getHeight());
}

void UiLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    // The box is a square of 0.68 of the height, centred across the width: a button 100 by 25 gets
    // a side of 17 starting at x 41.5. The button's text is not drawn.
    const float s = h - 2.0f * 0.16f * h;
    drawTickBox (g, button, (w - s) / 2.0f, 0.16f * h, s, s, button.getToggleState(), button.isEnabled(), highlighted,
                 down);
}

void UiLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                 bool ticked, bool, bool, bool)
{
    const auto& set = set_of (component);
    if (component.isOpaque())
        g.fillAll (juce::Colour (set.area));
    // Cut to whole pixels so that the one-pixel outline stays sharp; an x of 41.5 becomes 41 and
    // then 40.
    const juce::Rectangle<int> box ((int) x - 1, (int) y - 1, (int) w, (int) h);
    // The state is shown by swapping colours rather than by a tick mark: ticked is filled with the
    // on colour, unticked is an on-coloured frame around the area colour.
    g.setColour (juce::Colour (ticked ? set.button_on : set.area));
    g.fillRect (box);
    g.setColour (juce::Colour (ticked ? set.button_off : set.button_on));
    g.drawRect (box, 1);
}

//==============================================================================
void UiLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    auto& set = set_of (label);
    const bool inverted = bool_property (label, key_inverted);
    if (label.isOpaque())
        g.fillAll (juce::Colour (inverted ? set.area_font : set.area));
    // The text editor lies over the label while editing, so drawing the text as well would show it
    // twice.
    if (label.isBeingEdited())
        return;
    const int id = int_property (label, key_light);
    // Inversion wins over the colour id, since it swaps the area and font colours as a pair. An id
    // of 0, or none, means the normal font colour; any other must be one that colour_slot_for_id
    // knows.
    juce::Colour colour (inverted ? set.area : id != 0 ? *colour_slot_for_id (&set, id) : set.area_font);
    g.setColour (colour);
    // Size and placement follow from the label's bounds; its own font and justification are not
    // consulted.
    draw_box_text (g, default_font, label.getText(), (float) label.getWidth(), (float) label.getHeight());
}

juce::Font UiLookAndFeel::getLabelFont (juce::Label&) { return default_font; }

//==============================================================================
void UiLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int bx, int by, int bw, int bh,
                                  juce::ComboBox& box)
{
    const auto& set = set_of (box);
    if (box.isOpaque())
        g.fillAll (juce::Colour (set.area));

    // Opaque black stands for "no colour chosen" and is replaced by the section's off colour, so a
    // box meant to look black needs a slightly different value.
    auto body = box.findColour (juce::ComboBox::backgroundColourId);
    if (body == juce::Colour (0xff000000))
        body = juce::Colour (set.button_off);
    const juce::Rectangle<float> outline (1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f);
    g.setColour (body);
    g.fillRoundedRectangle (outline, 4.0f);
    g.setColour (juce::Colour (0xff333333));
    g.fillRoundedRectangle ((float) bx + 1.0f, (float) by + 1.0f, (float) bw - 2.0f, (float) bh - 2.0f, 2.0f);
    // The focus colour appears when the box itself has the keyboard; passing false leaves its
    // child components out of the question.
    g.setColour (box.isEnabled() && box.hasKeyboardFocus (false) ? juce::Colour (set.button_on) : juce::Colour (0xff333333));
    g.drawRoundedRectangle (outline, 4.0f, 1.5f);

    if (box.isEnabled())
    {
        const float x = (float) bx, y = (float) by, w = (float) bw, h = (float) bh;
        juce::Path arrows;
        // Two triangles mirrored about the middle. In a field 20 high the tips are at 5 and 15 and
        // the bases at 9 and 11, which leaves a gap of 2. A disabled box has no arrows.
        arrows.addTriangle (x + 0.5f * w, y + 0.25f * h, x + 0.7f * w, y + 0.45f * h, x + 0.3f * w, y + 0.45f * h);
        arrows.addTriangle (x + 0.5f * w, y + 0.75f * h, x + 0.7f * w, y + 0.55f * h, x + 0.3f * w, y + 0.55f * h);
        g.setColour (juce::Colour (set.button_on_font));
        g.fillPath (arrows);
    }
}

juce::Font UiLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // Grows with the box up to 15: a height of 16 gives 13.6, a height of 24 stays at 15.
    return default_font.withHeight (juce::jmin (0.85f * (float) box.getHeight(), 15.0f));
}

juce::Label* UiLookAndFeel::createComboBoxTextBox (juce::ComboBox&)
{
    auto* label = new juce::Label ({}, {});
    // drawLabel reads this as a colour id, so the text of a combo box takes that slot of its
    // section's set. The caller takes over the new label.
    label->getProperties().set (key_light, 13);
    return label;
}

void UiLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Keeps the right end free for the arrows: a box of 120 by 24 gets a label 99 wide and 22
    // high, ending at x 100.
    label.setBounds (1, 1, box.getWidth() - box.getHeight() + 3, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

//==============================================================================
void UiLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int, int, juce::TextEditor& editor)
{
    // With the flag set the editor takes the area colour of set 7, whatever section it stands in;
    // without it, the background colour set on the editor counts.
    if (bool_property (editor, key_own_colour))
        g.fillAll (juce::Colour (colours[7].area));
    else
        g.fillAll (editor.findColour (juce::TextEditor::backgroundColourId));
}

void UiLookAndFeel::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) {}

juce::CaretComponent* UiLookAndFeel::createCaretComponent (juce::Component* owner)
{
    return new juce::CaretComponent (owner);
}
