/*
 * Draws JUCE's widgets in the theme's colours, looked up through findZIRKColour, with text sized
 * mainly from the bounds of the component being painted. setUpTheme comes first: it loads the
 * regular and bold typefaces, sets the base font scale and copies theme colours into JUCE's own
 * colour ids; setFontSizeMode and setScaleFactors then adjust text size, line widths and insets.
 * JUCE calls the drawing and layout hooks, and these share state: getTextEditorFont stores a
 * height that group titles, menus, tooltips and table headers reuse, and drawRotarySlider fills
 * two image caches matched by knob size. Names such as "ComboBox" link the hooks that create
 * labels to the hooks that later size and colour them, so such a name must change in both places.
 */
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"

#include <NebulorFonts.h>

#include "nebulor/editor/controls/ZIRKModulationTarget.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace
{
using namespace ZIRKColours;

// Special styles go by component id; controls named after a style get it too.
bool nameIs (const juce::Component& c, const char* name)
{
    // Case is ignored, and either the id or the name is enough, so a component whose name happens
    // to equal a style word takes on that style.
    return c.getComponentID().equalsIgnoreCase (name) || c.getName().equalsIgnoreCase (name);
}

bool enabledWithParents (const juce::Component& c)
{
    return c.isEnabled();   // isEnabled already answers false when a parent is disabled
}

int codePoints (const juce::String& text)
{
    return text.length();
}

// Some themes' stand-in typefaces run wider than the faces their layouts were drawn for: a text
// that would be cut (or end in an ellipsis) gets the smaller font that shows all of it in room.
juce::Font fittedToWidth (const juce::Font& font, const juce::String& text, float room)
{
    // Room of zero or less leaves the font alone, which also keeps the division below to cases
    // where needed is larger than a positive room. A font of height 20 whose text needs 100 in a
    // room of 80 becomes 20 * 0.995 * 80 / 100 = 15.92.
    const auto needed = font.getStringWidthFloat (text);
    if (room <= 0.0f || needed <= room)
        return font;
    // A hair under the room: the fitted-text layout ellipsises a line exactly as wide as its space.
    return font.withHeight (font.getHeight() * 0.995f * room / needed);
}

juce::Colour halved (juce::Colour c)
{
    // Integer division rounds each channel down, and alpha stays as it was. Applied twice it
    // quarters a channel: 0x44 (68) goes to 34 and then 17.
    return juce::Colour ((juce::uint8) (c.getRed() / 2), (juce::uint8) (c.getGreen() / 2), (juce::uint8) (c.getBlue() / 2),
                         c.getAlpha());
}

juce::Typeface::Ptr typefaceForSlot (int slot)
{
    struct Face
    {
        const char* data;
        int size;
    };
    // Regular and bold of each theme's pair, in slot order.
    static const Face faces[] = {
        { NebulorFonts::OpenSansRegular_ttf, NebulorFonts::OpenSansRegular_ttfSize },
        { NebulorFonts::OpenSansBold_ttf, NebulorFonts::OpenSansBold_ttfSize },
        { NebulorFonts::LiberationSansRegular_ttf, NebulorFonts::LiberationSansRegular_ttfSize },
        { NebulorFonts::LiberationSansBold_ttf, NebulorFonts::LiberationSansBold_ttfSize },
        { NebulorFonts::LatoRegular_ttf, NebulorFonts::LatoRegular_ttfSize },
        { NebulorFonts::LatoBold_ttf, NebulorFonts::LatoBold_ttfSize },
        { NebulorFonts::DejaVuSansCondensed_ttf, NebulorFonts::DejaVuSansCondensed_ttfSize },
        { NebulorFonts::DejaVuSansCondensedBold_ttf, NebulorFonts::DejaVuSansCondensedBold_ttfSize },
    };
    // An unknown slot gives a null pointer, which setUpTheme takes as "keep the font already
    // held".
    if (slot < 0 || slot >= (int) std::size (faces))
        return {};
    return juce::Typeface::createSystemTypefaceFor (faces[slot].data, (size_t) faces[slot].size);
}

// Arc angle of a proportion: every value arc lies between 1.2 pi and 2.8 pi.
float arcAngle (float p)
{
    // JUCE measures arc angles clockwise from twelve o'clock, so p = 0 is 216 degrees (lower
    // left), p = 0.5 is 2.0 pi (straight up) and p = 1 is 504 degrees, the same direction as 144
    // (lower right). The sweep is 288 degrees.
    return juce::MathConstants<float>::pi * (1.2f + 1.6f * p);
}

void strokeArc (juce::Graphics& g, float cx, float cy, float radius, float from, float to, juce::Colour colour,
                float width)
{
    juce::Path arc;
    // The final true starts a new sub-path at the arc's first point; without it a line would run
    // to the arc from the path's origin.
    arc.addCentredArc (cx, cy, radius, radius, 0.0f, from, to, true);
    g.setColour (colour);
    g.strokePath (arc, juce::PathStrokeType (width));
}
} // namespace

//==============================================================================
ZIRKLookAndFeel::ZIRKLookAndFeel (ZIRKAudioProcessor* processorOrNull, bool isIce)
    : processor (processorOrNull), iceTheme (isIce)
{
}

ZIRKLookAndFeel::~ZIRKLookAndFeel()
{
    clearMeterGradients();
    clearKnobCaches();
}

ZIRKLookAndFeel* ZIRKLookAndFeel::find (const juce::Component& component)
{
    // Gives null when the component, through its parents or the default, resolves to some other
    // look and feel, so callers have to test the result.
    return dynamic_cast<ZIRKLookAndFeel*> (&component.getLookAndFeel());
}

// Applies a theme to this look and feel. It writes both font scales, so a size mode chosen earlier
// is dropped and setFontSizeMode has to be called again afterwards.
void ZIRKLookAndFeel::setUpTheme (Theme theme, float themeFontScale, int regularSlot, int boldSlot, float height)
{
    setColour (juce::Label::textColourId, findZIRKColour (textColourId));
    setColour (juce::FileSearchPathListComponent::backgroundColourId, findZIRKColour (fileSearchPathBackgroundColourId));
    setColour (juce::FileChooserDialogBox::titleTextColourId, findZIRKColour (fileChooserTitleTextColourId));
    setColour (juce::TextEditor::backgroundColourId, findZIRKColour (textBoxBackgroundColourId));
    setColour (juce::TextEditor::textColourId, findZIRKColour (textBoxTextColourId));

    // baseFontScale keeps the theme's own value so that setFontSizeMode can work from it each time
    // instead of from an already scaled one.
    baseFontScale = themeFontScale;
    fontScale = themeFontScale;

    // This is a process-wide JUCE default. At 1.0 fitted text is not squeezed horizontally, so
    // text too wide for its space has to be made smaller instead, which is what fittedToWidth
    // does.
    juce::Font::setDefaultMinimumHorizontalScaleFactor (1.0f);
    if (auto regular = typefaceForSlot (regularSlot))
        regularFont = juce::Font (regular);
    if (auto bold = typefaceForSlot (boldSlot))
        boldFont = juce::Font (bold);
    // The heights are set after the typefaces, because assigning a font built from a typeface
    // replaces the whole font, its height included.
    regularFont.setHeight (height);
    boldFont.setHeight (height);

    // getMeterIds returns the array and reports its length through the argument; each meter id
    // gets the colour that belongs to the given theme.
    int numMeterIds = 0;
    const int* ids = getMeterIds (numMeterIds);
    for (int i = 0; i < numMeterIds; ++i)
        setColour (ids[i], meterColour (theme, ids[i]));
}

void ZIRKLookAndFeel::setFontSizeMode (int mode) noexcept
{
    // Mode 1 enlarges, mode 2 shrinks and any other value restores the theme's size. Starting from
    // baseFontScale keeps repeated calls from adding up: with a base of 1.1, mode 1 gives 1.32 and
    // a later mode 0 gives 1.1 again.
    fontScale = baseFontScale * (mode == 1 ? 1.2f : mode == 2 ? 0.8f : 1.0f);
}

// These factors scale insets and line widths in the hooks below. The method only stores them, so
// components already on screen show the change at their next layout or repaint.
void ZIRKLookAndFeel::setScaleFactors (float w, float h) noexcept
{
    widthScale = w;
    heightScale = h;
}

// Cached knob bodies are matched by width and height alone while their colours are baked into the
// pixels, so a change of knob colours shows on sizes already drawn only after this has run. The
// two arrays are filled in pairs and are emptied together.
void ZIRKLookAndFeel::clearKnobCaches()
{
    knobImageCache.clear();
    knobImageCache.minimiseStorageOverheads();
    knobHoverImageCache.clear();
    knobHoverImageCache.minimiseStorageOverheads();
}

void ZIRKLookAndFeel::clearMeterGradients()
{
    meterVerticalGradient.clearColours();
    meterHorizontalGradient.clearColours();
}

juce::Font ZIRKLookAndFeel::getScaledFont (const juce::Font& base, float height) const
{
    return base.withHeight (height);
}

// Derives an editor's font from its bounds and, as a side effect, records the height in
// textEditorFontHeight, which sizes group titles, menu entries, tooltips and table headers. The
// editor measured last therefore decides those sizes. At a fontScale of 1, an editor 100 wide and
// 20 high gives min(24, 82) = 24, while one 20 by 20 gives min(24, 16.4) = 16.4.
juce::Font ZIRKLookAndFeel::getTextEditorFont (const juce::TextEditor& editor)
{
    const float h = juce::jmin ((float) editor.getHeight() * 1.2f, (float) editor.getWidth() * 0.82f) * fontScale;
    textEditorFontHeight = h;
    auto f = boldFont;
    f.setSizeAndStyle (h, boldFont.getStyleFlags(), 1.0f, 0.0f);
    return f;
}

void ZIRKLookAndFeel::applyEditorFont (juce::TextEditor& editor)
{
    // Applying a font repaints the editor, so only a changed font is applied.
    const auto font = getTextEditorFont (editor);
    // The second argument also makes this the editor's current font, so getFont matches on the
    // next paint and the comparison settles. Both text editor paint hooks call this method.
    if (editor.getFont() != font)
        editor.applyFontToAllText (font, true);
}

// A control is matched to the parameter being learned by its component name, so the name has to
// hold the parameter id; case is ignored. Without a processor nothing is highlighted.
bool ZIRKLookAndFeel::isMidiLearnTarget (const juce::Component& component) const
{
    if (processor == nullptr)
        return false;
    const auto id = processor->getMidiLearnParameterId();
    // The empty check matters: with no learning in progress the id is empty and would otherwise
    // match every control that has no name.
    return id.isNotEmpty() && id.equalsIgnoreCase (component.getName());
}

// Fills layout with the tab's caption for a box of length by depth, measured along and across the
// text. The caller handles rotation, so this works the same for tabs on any side. Keyboard focus
// shows as an underline, and a depth of 30 gives a font height of 15.6 at a fontScale of 1.
void ZIRKLookAndFeel::createTabTextLayout (const juce::TabBarButton& button, float length, float depth,
                                           juce::Colour colour, juce::TextLayout& layout)
{
    auto font = getScaledFont (regularFont, depth * 0.52f * fontScale);
    font.setUnderline (button.hasKeyboardFocus (false));

    auto text = button.getButtonText().trim();
    if (iceTheme)
        text = text.toUpperCase();

    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.append (text, font, colour);
    layout.createLayout (s, length);
}

//==============================================================================
// Sliders

void ZIRKLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // All knob measures derive from r, 0.6 of half the shorter side, with floors of 1 so that tiny
    // knobs keep usable sizes. A 60 by 60 knob gives r = 18, line widths t1 = 3.6, t2 = 7.2 and t3
    // = 5.4, a pointer length of 12 and an arc radius R of 23.4, so the widest arc reaches 27 from
    // the centre, inside the half width of 30.
    const float r = juce::jmax (0.6f * (float) juce::jmin (width / 2, height / 2), 1.0f);
    const float cx = (float) x + (float) width * 0.5f;
    const float cy = (float) y + (float) height * 0.5f;
    const float L = cx - r, T = cy - r;
    const float t1 = juce::jmax (0.2f * r, 1.0f), t2 = juce::jmax (0.4f * r, 1.0f), t3 = juce::jmax (0.3f * r, 1.0f);
    int pointerLength = (int) (0.7f * r);
    if (pointerLength <= 1)
        pointerLength = 1;
    const float R = 1.3f * r;

    const bool hover = (slider.isMouseOverOrDragging()) && enabledWithParents (slider);

    const double v = slider.getValue(), d = slider.getDoubleClickReturnValue();
    const double s = slider.getMinimum();
    // A maximum below the minimum collapses to a span of 0, and proportion then answers 0 instead
    // of dividing by it.
    const double span = juce::jmax (slider.getMaximum(), s) - s;
    const double k = slider.getSkewFactor();
    // Maps a value to its place on the arc with the slider's skew. With a range of 0 to 100 and a
    // skew of 0.5, the value 25 becomes 0.25 ^ 0.5 = 0.5, which arcAngle puts straight up.
    auto proportion = [&] (double value) {
        return span > 0.0 ? std::pow (juce::jmax ((value - s) / span, 0.0), k) : 0.0;
    };
    float defaultFrom = 0.0f, defaultTo = 0.0f;
    // The value arc runs between the double-click default and the current value, whichever is
    // lower first. On a linear 0 to 100 knob with default 25 and value 75 it covers 0.25 to 0.75,
    // or 1.6 pi to 2.4 pi. At the default both ends stay 0.
    if (v != d)
    {
        const auto pv = (float) proportion (v), pd = (float) proportion (d);
        defaultFrom = juce::jmin (pv, pd);
        defaultTo = juce::jmax (pv, pd);
    }

    ZIRKModulationArcs arcs;
    // Modulation state comes only from sliders that also implement ZIRKModulationTarget; other
    // sliders keep a default-constructed ZIRKModulationArcs.
    if (const auto* target = dynamic_cast<const ZIRKModulationTarget*> (&slider))
        arcs = target->getModulationArcs();

    // The highlight fills the background before anything else is drawn, so arcs and knob stay
    // visible on top of it.
    if (isMidiLearnTarget (slider))
    {
        g.setColour (findZIRKColour (midiLearnHighlightColourId));
        g.fillAll();
    }

    // The pointer follows the slider's own rotary angles while the arcs use the fixed range of
    // arcAngle. The two line up only when the slider is set to 1.2 pi to 2.8 pi, which is also
    // JUCE's default.
    const float pointerAngle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto kf = (float) k;
    // lo and hi pass through the skew here, so they are expected as plain range proportions. A
    // negative one is raised to 0, since a fractional power of it would not be a number.
    auto skewed = [kf] (float p) { return std::pow (juce::jmax (p, 0.0f), kf); };

    if (arcs.modulatable)
    {
        // The full track goes down first, then the wide coloured arc, then the narrower inner arc,
        // so the later strokes leave the earlier ones visible as borders. A drag over the knob
        // changes the colour of the track alone.
        strokeArc (g, cx, cy, R, arcAngle (0.0f), arcAngle (1.0f),
                   findZIRKColour (arcs.dragOver ? dragHighlightColourId : knobModulatableTrackColourId), t3);
        if (arcs.modulated)
        {
            const float from = arcAngle (skewed (arcs.lo)), to = arcAngle (skewed (arcs.hi));
            strokeArc (g, cx, cy, R, from, to, findZIRKColour (knobModulatedArcColourId), t2);
            strokeArc (g, cx, cy, R, from, to, findZIRKColour (knobModulatedArcInnerColourId), t1);

            // One white mark for each sounding voice, 0.4 radians long and centred on the voice's
            // position. Unlike lo and hi the position is only clamped to 0..1 and not skewed, so
            // it has to arrive as a place on the arc.
            if (arcs.showVoices)
                for (int i = 0; i < ZIRKModulationArcs::numVoices; ++i)
                    if (arcs.voiceSounding[(size_t) i])
                    {
                        const float q = arcAngle (juce::jlimit (0.0f, 1.0f, arcs.voicePosition[(size_t) i]));
                        strokeArc (g, cx, cy, R, q - 0.2f, q + 0.2f, juce::Colours::white, t2);
                    }
        }
        else
        {
            strokeArc (g, cx, cy, R, arcAngle (defaultFrom), arcAngle (defaultTo), findZIRKColour (knobValueArcColourId), t2);
            strokeArc (g, cx, cy, R, arcAngle (defaultFrom), arcAngle (defaultTo),
                       findZIRKColour (knobValueArcInnerColourId), t1);
        }
    }
    else
    {
        strokeArc (g, cx, cy, R, arcAngle (defaultFrom), arcAngle (defaultTo), findZIRKColour (knobPlainArcColourId), t2);
        strokeArc (g, cx, cy, R, arcAngle (defaultFrom), arcAngle (defaultTo), findZIRKColour (knobPlainArcInnerColourId), t1);
    }

    // The shaded body (shadows and three gradients) is rendered once per size and state.
    auto& cache = hover ? knobHoverImageCache : knobImageCache;
    const juce::Image* body = nullptr;
    for (auto& image : cache)
        if (image.getWidth() == width && image.getHeight() == height)
        {
            body = &image;
            break;
        }

    // Zero-sized areas are skipped because an image needs a positive width and height; body then
    // stays null and the drawing below leaves it out.
    if (body == nullptr && width > 0 && height > 0)
    {
        juce::Image normal (juce::Image::ARGB, width, height, true);
        juce::Image hovered (juce::Image::ARGB, width, height, true);
        // The body is drawn relative to the area it lands in; the images start at the area's origin.
        const float lx = L - (float) x, ty = T - (float) y;

        juce::Path e1;
        e1.addEllipse (lx + t1 - 1.0f, ty + t1 - 0.5f, 2.0f * r - t1, 2.0f * r - t1);
        // One pass of the shadow is faint, so it is repeated: three times for the normal body and
        // twice for the hovered one, which therefore looks lighter around the edge.
        const juce::DropShadow shadow (findZIRKColour (knobShadowColourId), (int) (1.2f * r), { (int) t1, (int) t2 });
        {
            // The inner scope ends both graphics contexts before the images are stored and drawn,
            // so the rendering into them is finished by then.
            juce::Graphics ga (normal), gb (hovered);
            for (int i = 0; i < 3; ++i)
                shadow.drawForPath (ga, e1);
            for (int i = 0; i < 2; ++i)
                shadow.drawForPath (gb, e1);

            // The rim disc is larger than the body by 2e and is filled first, so its edge remains
            // visible round the body. With r = 18, e is 1.5 and a rim 35.4 wide lies under a body
            // 32.4 wide.
            const float e = r / 12.0f;
            juce::Path e2;
            e2.addEllipse (lx + t1 - 2.0f * e, ty + t1 - e, 2.0f * r - t1 + 2.0f * e, 2.0f * r - t1 + 2.0f * e);
            const juce::ColourGradient rim (findZIRKColour (knobRimFromColourId), lx, ty, findZIRKColour (knobRimToColourId),
                                            lx + 2.0f * r, ty + 2.0f * r, false);
            ga.setGradientFill (rim);
            ga.fillPath (e2);
            gb.setGradientFill (rim);
            gb.fillPath (e2);

            gb.setGradientFill (juce::ColourGradient (findZIRKColour (knobBodyHoverFromColourId), lx, ty,
                                                      findZIRKColour (knobBodyHoverToColourId), lx + 2.0f * r,
                                                      ty + 2.0f * r, false));
            gb.fillPath (e1);
            // The normal body uses a radial gradient and the hovered one above a linear gradient,
            // so the shading changes shape as well as colour on hover.
            ga.setGradientFill (juce::ColourGradient (findZIRKColour (knobBodyFromColourId), lx, ty,
                                                      findZIRKColour (knobBodyToColourId), lx + 2.0f * r,
                                                      ty + 2.0f * r, true));
            ga.fillPath (e1);
        }
        knobHoverImageCache.add (hovered);
        knobImageCache.add (normal);
        // body points into the array's storage, and adding an image can move that storage. Both
        // adds therefore come before the pointer is taken, and nothing may be added until the
        // image has been drawn.
        body = hover ? &knobHoverImageCache.getReference (knobHoverImageCache.size() - 1)
                     : &knobImageCache.getReference (knobImageCache.size() - 1);
    }

    if (body != nullptr && ! g.getClipBounds().isEmpty())
        g.drawImageAt (*body, x, y);

    // The pointer is described round the origin, pointing up along negative y, then turned and
    // only then moved to the knob's centre. Translating first would swing it round the component's
    // corner.
    const auto rotation = juce::AffineTransform::rotation (pointerAngle).translated (cx, cy);
    const auto n = (float) pointerLength;
    auto fillRect = [&] (juce::Rectangle<float> rect, int colourId) {
        juce::Path p;
        p.addRectangle (rect);
        g.setColour (findZIRKColour (colourId));
        g.fillPath (p, rotation);
    };
    // The shadow is the same bar shifted by one pixel before the rotation, so its offset turns
    // with the knob. The pointer covers it and the tip, a t1 by t1 square at the outer end, goes
    // on last. With r = 18 the pointer spans -18 to -6.
    fillRect ({ 1.0f - t1 / 2.0f, 1.0f - r, t1, n }, knobPointerShadowColourId);
    fillRect ({ -t1 / 2.0f, -r, t1, n }, knobPointerColourId);
    fillRect ({ -t1 / 2.0f, -r, t1, t1 }, knobPointerTipColourId);
}

void ZIRKLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                        juce::Slider& slider)
{
    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

// Paints the dark column behind the slider and the shadow of its slot. Horizontal positions start
// at the component's left edge, since the x argument is unused here. The column is 0.7 of the
// width, and the vertical bars in drawLinearSliderThumb lie 2 pixels inside it: a width of 40
// gives a column of 28 and bars from 2 to 26.
void ZIRKLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int, int y, int width, int height, float, float,
                                                  float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto rt = (float) getSliderThumbRadius (slider);
    const float w = 0.7f * (float) width;
    if (w <= 0.0f)
        return;

    const auto fy = (float) y, fh = (float) height;
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.fillRect (juce::Rectangle<float> (0.0f, fy - rt + 1.0f, w, fy + fh + 7.0f));

    juce::Path slot;
    const float slotTop = fy - rt + 1.0f + 0.13f * fh;
    // The slot takes the middle fifth of the column. It is never filled itself; only its shadow is
    // drawn, three times over to make it dark enough.
    slot.addRectangle (0.4f * w, slotTop, 0.2f * w, 0.6f * fh + fy + 7.0f);
    const juce::DropShadow shadow (findZIRKColour (knobShadowColourId), (int) w, { (int) (0.4f * w), (int) slotTop });
    for (int i = 0; i < 3; ++i)
        shadow.drawForPath (g, slot);
}

void ZIRKLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float p, float,
                                             float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto rt = (float) getSliderThumbRadius (slider);
    // This fill colour serves the horizontal thumb; the vertical branch sets its own gradients in
    // drawShadedBar. Slider styles other than these two get no thumb here.
    g.setColour (juce::Colour (0xff2b2e33).withMultipliedSaturation (0.8f));

    if (style == juce::Slider::LinearHorizontal)
    {
        // The vertical centre is taken from x, as the thumb has always been placed.
        const float top = (float) x + (float) height * 0.5f - rt;
        g.fillRect (juce::Rectangle<float> (p - 5.0f, top + 0.2f, 10.0f, rt - 0.2f));
        g.setColour (juce::Colour (0xff808080).withAlpha (0.5f));
        // The light stripe moves across the ten-pixel thumb as the thumb travels, like a
        // reflection. It sits at the left edge for p = 12, 4 pixels in for p = 45 and 8 pixels in,
        // touching the right edge, for p = 78.
        g.fillRect (juce::Rectangle<float> (p - 5.0f + (p - 12.0f) * 4.0f / 33.0f, top + 0.2f, 2.0f, rt - 0.2f));
    }
    else if (style == juce::Slider::LinearVertical)
    {
        const float bw = 0.7f * (float) width - 4.0f;
        const float s = (float) (y + height);
        const float a = 0.3f * s + 1.2f;
        const auto fy = (float) y;
        // The first two bars form the track. The upper one, about 30 percent, ends in the same
        // brightened colour the lower one starts with, and they overlap by one pixel, so no seam
        // shows. The last two are the halves of the thumb, meeting at p: a radius of 12 gives p -
        // 6 to p and p to p + 6.
        drawShadedBar (g, fy - rt + 2.0f, bw, a, juce::Colour (0xff444951), true, true);
        drawShadedBar (g, fy - rt + 2.0f + a - 1.0f, bw, 0.7f * s + 2.8f, juce::Colour (0xff444951), false, true);
        drawShadedBar (g, p - rt / 2.0f, bw, rt / 2.0f, juce::Colour (0xff2d3036), false, false);
        drawShadedBar (g, p, bw, rt / 2.0f, juce::Colour (0xff444951), true, false);
    }
}

// Fills a bar from x = 2 with a vertical gradient whose two ends depend on the flags. Both flags
// run from a quarter of the colour up to brighter, flagB alone runs the reverse, flagA alone goes
// from the colour to brighter, and neither goes from half the colour to slightly darker.
void ZIRKLookAndFeel::drawShadedBar (juce::Graphics& g, float top, float width, float height, juce::Colour c,
                                     bool flagA, bool flagB)
{
    juce::Colour first, second;
    if (flagB && flagA)
    {
        first = halved (halved (c));
        second = c.brighter (0.3f);
    }
    else if (flagB)
    {
        first = c.brighter (0.3f);
        second = halved (halved (c));
    }
    else if (flagA)
    {
        first = c;
        second = c.brighter (0.3f);
    }
    else
    {
        first = halved (c);
        second = c.darker (0.1f);
    }
    first = first.withAlpha (c.getAlpha());
    second = second.withAlpha (c.getAlpha());
    g.setGradientFill (juce::ColourGradient (first, 2.0f + width / 2.0f, top, second, 2.0f + width / 2.0f, top + height,
                                             false));
    g.fillRect (juce::Rectangle<float> (2.0f, top, width, height));
}

juce::Button* ZIRKLookAndFeel::createSliderButton (juce::Slider&, bool isIncrement)
{
    // The button is returned as a raw pointer and JUCE's slider takes ownership of it.
    auto* b = new juce::TextButton (isIncrement ? "+" : "-", {});
    return b;
}

// Builds the value label of a slider; the slider owns the returned pointer. The font and name set
// here are not final styling but input for getLabelFont, which works out the real height at each
// paint.
juce::Label* ZIRKLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* l = new SliderLabelComp();
    const auto style = slider.getSliderStyle();
    const auto textPos = slider.getTextBoxPosition();
    const bool bar = style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;

    auto justification = juce::Justification::centred;
    if (style == juce::Slider::LinearBarVertical)
        justification = juce::Justification::right;
    else if (style == juce::Slider::LinearVertical)
        justification = juce::Justification::horizontallyCentred;
    else if (style == juce::Slider::IncDecButtons)
        justification = juce::Justification::centredRight;
    else if (slider.isRotary() && textPos == juce::Slider::TextBoxRight)
        justification = juce::Justification::left;
    l->setJustificationType (justification);

    l->setColour (juce::Label::textColourId, findZIRKColour (textBoxTextColourId));
    l->setColour (juce::Label::backgroundColourId, findZIRKColour (textBoxBackgroundColourId));
    const auto outline = halved (slider.findColour (juce::Slider::textBoxOutlineColourId));
    l->setColour (juce::Label::outlineColourId, outline);
    l->setColour (juce::TextEditor::outlineColourId, outline);
    l->setColour (juce::TextEditor::textColourId, findZIRKColour (textBoxTextColourId));
    // A bar slider's text box covers the whole slider (see getSliderLayout), so its editor
    // background is partly transparent, 178 of 255 or about 0.7, and the bar shows through while a
    // value is typed.
    l->setColour (juce::TextEditor::backgroundColourId,
                  findZIRKColour (textBoxBackgroundColourId).withAlpha (bar ? (juce::uint8) 178 : (juce::uint8) 255));
    l->setColour (juce::TextEditor::highlightColourId, slider.findColour (juce::Slider::textBoxHighlightColourId));
    // The height of boldFont is irrelevant here. Setting it marks the label as bold, because
    // getLabelFont recognises the typeface and bases its font on boldFont.
    l->setFont (boldFont);
    // The name selects the increment/decrement rules in getLabelFont, getLabelTextAsDrawn and
    // drawLabel, all of which compare against this exact word.
    if (style == juce::Slider::IncDecButtons)
        l->setName ("IncDecButtons");
    return l;
}

// Splits a slider into text box and track. The text box gives way first, so that some track
// remains: beside the track it leaves 20 * widthScale pixels, otherwise 15 * heightScale. A slider
// 100 wide with a left text box of 90 at scale 1 gets a box of 80.
juce::Slider::SliderLayout ZIRKLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    const auto pos = slider.getTextBoxPosition();
    const bool leftOrRight = pos == juce::Slider::TextBoxLeft || pos == juce::Slider::TextBoxRight;
    const int mx = leftOrRight ? (int) (widthScale * 20.0f) : 0;
    const int my = leftOrRight ? 0 : (int) (heightScale * 15.0f);

    const int sw = slider.getWidth(), sh = slider.getHeight();
    const int w = juce::jmax (0, juce::jmin (slider.getTextBoxWidth(), sw - mx));
    const int h = juce::jmax (0, juce::jmin (slider.getTextBoxHeight(), sh - my));
    const auto style = slider.getSliderStyle();
    const bool bar = style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;

    juce::Slider::SliderLayout layout;
    if (pos != juce::Slider::NoTextBox)
    {
        if (bar)
            layout.textBoxBounds = { 0, 0, sw, sh };
        else
        {
            // Along the axis the position does not fix, the box is centred: a box 40 wide above a
            // slider 100 wide starts at 30.
            const int tx = pos == juce::Slider::TextBoxLeft ? 0 : pos == juce::Slider::TextBoxRight ? sw - w : (sw - w) / 2;
            const int ty = pos == juce::Slider::TextBoxAbove ? 0 : pos == juce::Slider::TextBoxBelow ? sh - h : (sh - h) / 2;
            layout.textBoxBounds = { tx, ty, w, h };
        }
    }

    layout.sliderBounds = { 0, 0, sw, sh };
    // For bar styles the text box lies over the track, so the track keeps the full area less one
    // pixel on each side.
    if (bar)
        layout.sliderBounds = layout.sliderBounds.reduced (1);
    else
    {
        auto& b = layout.sliderBounds;
        if (pos == juce::Slider::TextBoxLeft)
            b.removeFromLeft (w);
        else if (pos == juce::Slider::TextBoxRight)
            b.removeFromRight (w);
        else if (pos == juce::Slider::TextBoxAbove)
            b.removeFromTop (h);
        else if (pos == juce::Slider::TextBoxBelow)
            b.removeFromBottom (h);

        // The track is shortened by the thumb radius at both ends so that the thumb stays inside
        // the component at its extreme positions. Rotary sliders are neither horizontal nor
        // vertical and are not trimmed.
        const int thumb = getSliderThumbRadius (slider);
        if (slider.isHorizontal())
            b = b.withTrimmedLeft (juce::jmin (thumb, b.getWidth())).withTrimmedRight (juce::jmin (thumb, b.getWidth()));
        else if (slider.isVertical())
            b = b.withTrimmedTop (juce::jmin (thumb, b.getHeight())).withTrimmedBottom (juce::jmin (thumb, b.getHeight()));
        // Both trims are limited by the width before trimming, so together they can take too much:
        // a track of 10 with a radius of 8 comes to 10 - 8 - 8 = -6. Negative sizes are set to 0
        // here.
        b.setSize (juce::jmax (0, b.getWidth()), juce::jmax (0, b.getHeight()));
    }
    return layout;
}

//==============================================================================
// Buttons

void ZIRKLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted,
                                            bool down)
{
    // The logo's zoom button covers the artwork: see-through in every state.
    if (button.getComponentID() == "screenSize")
        return;
    const float hs = heightScale;
    const bool enabled = enabledWithParents (button);
    // The state sets the outline's width: 0.4 when disabled, 1.2 under the mouse or pressed, 0.7
    // otherwise, each times heightScale.
    const float factor = ! enabled ? 0.4f : (down || highlighted) ? 1.2f : 0.7f;
    const float t = hs * factor;

    // A stroke lies half outside its path, so free edges are inset to keep the outline within the
    // button; at heightScale 1 and t = 0.7 the inset is 0.35, exactly half the stroke. Joined
    // edges use a smaller inset so that neighbouring buttons nearly touch.
    const float free = 0.5f * hs * t, joined = 0.1f * hs;
    const float left = button.isConnectedOnLeft() ? joined : free;
    const float right = button.isConnectedOnRight() ? joined : free;
    const float top = button.isConnectedOnTop() ? joined : free;
    const float bottom = button.isConnectedOnBottom() ? joined : free;

    // The colour JUCE passes in is ignored in favour of the theme's button colour. Pressed takes
    // priority over highlighted, and keyboard focus shows as stronger saturation.
    auto base = findZIRKColour (buttonBackgroundColourId);
    base = base.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f);
    if (down)
        base = base.contrasting (0.2f);
    else if (highlighted)
        base = base.contrasting (0.1f);
    base = base.withMultipliedAlpha (enabled ? 1.0f : 0.2f);

    drawButtonLozenge (g, left, top, (float) button.getWidth() - left - right, (float) button.getHeight() - top - bottom,
                       base, t, button.isConnectedOnLeft(), button.isConnectedOnRight(), button.isConnectedOnTop(),
                       button.isConnectedOnBottom());
}

void ZIRKLookAndFeel::drawButtonLozenge (juce::Graphics& g, float x, float y, float w, float h, juce::Colour c, float t,
                                         bool flatL, bool flatR, bool flatT, bool flatB)
{
    // A button no larger than its outline has no interior left to shade, so nothing is drawn.
    if (w <= t || h <= t)
        return;

    const float corner = 1.0f;
    // e is how far the side shading reaches inwards: 1.75 times the height less 2, or 33 for a
    // height of 20.
    const float e = 0.75f * h + h - 2.0f;

    juce::Path outline;
    // A corner is rounded only if both edges that meet in it are free, so joined buttons form one
    // strip with square inner corners. The highlight further down follows the same rule.
    outline.addRoundedRectangle (x, y, w, h, corner, corner, ! (flatL || flatT), ! (flatR || flatT), ! (flatL || flatB),
                                 ! (flatR || flatB));

    juce::ColourGradient body (c.darker (0.2f), 0.0f, y, c.darker (0.2f), 0.0f, y + h, false);
    body.addColour (0.03, c);
    body.addColour (0.4, c);
    body.addColour (0.97, c);
    g.setGradientFill (body);
    g.fillPath (outline);

    juce::ColourGradient edge (c, x + e, y + h / 2.0f, c.darker (0.2f), x, y + h / 2.0f, true);
    // Offset 1 is the button's very edge, so these stops confine the darkening to the last half
    // pixel. With e = 33 they lie at about 0.985 and 0.992. The limits keep the stops within 0 to
    // 1 for very flat buttons, where 0.5 / e can exceed 1.
    edge.addColour (juce::jlimit (0.0, 1.0, 1.0 - 0.5 / e), c);
    edge.addColour (juce::jlimit (0.0, 1.0, 1.0 - 0.25 / e), c.darker (0.2f).withMultipliedAlpha (0.3f));

    // A side is shaded only if it is free and neither top nor bottom is joined. The saved state
    // undoes the clip afterwards, so the other side, the highlight and the outline are not cut
    // off.
    if (! (flatL || flatT || flatB))
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setGradientFill (edge);
        g.reduceClipRegion ((int) x, (int) y, (int) e, (int) h);
        g.fillPath (outline);
    }

    if (! (flatR || flatT || flatB))
    {
        // The same gradient is reused for the right side by moving its two points: the plain
        // centre to x + w - e and the dark edge to x + w.
        edge.point1.x = x + w - e;
        edge.point2.x = x + w;
        juce::Graphics::ScopedSaveState state (g);
        g.setGradientFill (edge);
        g.reduceClipRegion ((int) x + (int) w - (int) e, (int) y, (int) e + 2, (int) h);
        g.fillPath (outline);
    }

    {
        const float leftInset = (flatT || flatL) ? 0.0f : 0.4f;
        const float rightInset = (flatT || flatR) ? 0.0f : 0.4f;
        juce::Path highlight;
        highlight.addRoundedRectangle (x + leftInset, y + 0.1f, w - leftInset - rightInset, 0.4f * h, 0.4f, 0.4f,
                                       ! (flatL || flatT), ! (flatR || flatT), ! (flatL || flatB), ! (flatR || flatB));
        // A gloss over the top 40 percent of the button that fades to nothing, pulled in slightly
        // on free sides so that it does not cover the shaded edge.
        g.setGradientFill (juce::ColourGradient (c.brighter (0.3f), 0.0f, y + 0.06f * h, juce::Colour (0x00ffffff), 0.0f,
                                                 y + 0.4f * h, false));
        g.fillPath (highlight);
    }

    // JUCE caps the multiplied alpha at 255, so a faded colour still gets a solid outline: an
    // opaque base dimmed to 0.2 for a disabled button has alpha 51, and ten times that is capped
    // to 255.
    g.setColour (c.darker (0.4f).withMultipliedAlpha (10.0f));
    g.strokePath (outline, juce::PathStrokeType (t));
}

juce::Font ZIRKLookAndFeel::getTextButtonFont (juce::TextButton& button, int)
{
    const auto h = (float) button.getHeight(), w = (float) button.getWidth();
    // Captions of one or two characters, such as the "+" and "-" of createSliderButton, depend on
    // height alone; longer ones are limited by a fifth of the width too. A button 80 by 24 gives
    // min(24, 16) = 16, and a "+" on a button 20 high gives 15.
    const float size = codePoints (button.getButtonText()) <= 2 ? 0.75f * h : juce::jmin (h, 0.2f * w);
    auto f = getScaledFont (regularFont, size * fontScale);
    f.getTypefacePtr();
    return f;
}

void ZIRKLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const int W = button.getWidth(), H = button.getHeight();
    const auto font = getTextButtonFont (button, H);
    g.setColour (findZIRKColour (textColourId).withMultipliedAlpha (enabledWithParents (button) ? 1.0f : 0.3f));

    const int yIndent = juce::jmin (juce::roundToInt (0.3f * (float) H), 4);
    const int cornerSize = juce::jmin (W, H) / 2;
    const int fontHeight = juce::roundToInt (0.6f * font.getHeight());
    // A joined side needs less indent than a free one. A button 80 by 24 with a 16 high font has
    // cornerSize 12 and fontHeight 10, so a free side is indented min(10, 8) = 8 and a joined side
    // min(10, 5) = 5.
    const int leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = W - leftIndent - rightIndent;
    // The font is shrunk beforehand so that drawFittedText, limited to one line at full horizontal
    // scale, does not have to cut the caption. With no width left the font stays unchanged and the
    // drawing is skipped.
    g.setFont (fittedToWidth (font, button.getButtonText().trim(), (float) textWidth));
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, H - 2 * yIndent,
                          juce::Justification::centred, 1, 1.0f);
}

void ZIRKLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    const auto W = (float) button.getWidth(), H = (float) button.getHeight();
    const float m = juce::jmin (W, H);
    const float cx = W / 2.0f, cy = H / 2.0f;
    // k serves as corner radius and as line thickness of the outer ring. A 40 by 40 button has m =
    // 40 and k = 20 - 14 = 6. As k depends on the full height, a button much taller than it is
    // wide gets a thicker ring.
    const float k = cy - 0.35f * m;

    if (isMidiLearnTarget (button))
    {
        g.setColour (findZIRKColour (midiLearnHighlightColourId));
        g.fillAll();
    }

    const bool on = button.getToggleState();
    const auto ring = findZIRKColour (on ? (highlighted ? toggleFrameOnHighlightColourId : toggleFrameOnColourId)
                                         : (highlighted ? toggleFrameHighlightColourId : toggleFrameColourId));
    const auto inner = findZIRKColour (on ? toggleLampOnFromColourId : toggleLampFromColourId);
    const auto centreFrom = findZIRKColour (on ? toggleBoxOnColourId : toggleBoxColourId);
    const auto centreTo = findZIRKColour (on ? toggleLampOnToColourId : toggleLampToColourId);

    g.setOpacity (1.0f);
    // Nested squares round the centre, drawn from the outside in so that each covers the inner
    // edge of the one before. The argument is half the side length, so 0.35 * m gives a side of
    // 0.7 * m. The toggle's caption is not drawn.
    auto square = [cx, cy] (float size) { return juce::Rectangle<float> (cx - size, cy - size, 2.0f * size, 2.0f * size); };

    g.setColour (ring);
    g.drawRoundedRectangle (square (0.35f * m), k, k);
    g.setColour (findZIRKColour (toggleOutlineColourId));
    g.drawRoundedRectangle (square (0.3f * m), k / 2.0f, k / 2.0f);
    g.setColour (inner);
    g.drawRoundedRectangle (square (0.27f * m), k / 2.0f, k / 4.0f);
    g.setGradientFill (juce::ColourGradient (centreFrom, cx, cy, centreTo, cx + 0.25f * m, cy + 0.25f * m, true));
    g.fillRoundedRectangle (square (0.25f * m), k / 2.0f);
}

void ZIRKLookAndFeel::drawImageButton (juce::Graphics& g, juce::Image* image, int imageX, int imageY, int imageW,
                                       int imageH, const juce::Colour& overlayColour, float imageOpacity,
                                       juce::ImageButton& button)
{
    if (! enabledWithParents (button))
        imageOpacity *= 0.3f;

    // A null image is allowed: the source becomes empty, both drawing steps are skipped, and the
    // MIDI learn highlight can still appear.
    const juce::Rectangle<float> source (0.0f, 0.0f, image != nullptr ? (float) image->getWidth() : 0.0f,
                                         image != nullptr ? (float) image->getHeight() : 0.0f);
    const auto transform = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                               .getTransformToFit (source, juce::Rectangle<int> (imageX, imageY, imageW, imageH).toFloat());

    // An opaque overlay would hide the image completely, so the image is drawn only when something
    // of it can show through.
    if (! overlayColour.isOpaque())
    {
        g.setOpacity (imageOpacity);
        if (image != nullptr)
            g.drawImageTransformed (*image, transform, false);
    }

    if (! overlayColour.isTransparent())
    {
        g.setColour (overlayColour);
        // With true JUCE uses the image's alpha channel as a mask and fills it with the current
        // colour, so the overlay tints the picture's shape and not the whole rectangle.
        if (image != nullptr)
            g.drawImageTransformed (*image, transform, true);
    }

    // Here the highlight comes last and lies over the image, unlike on knobs and toggles, where it
    // is the background.
    if (isMidiLearnTarget (button))
    {
        g.setColour (findZIRKColour (midiLearnHighlightColourId));
        g.fillAll();
    }
}

//==============================================================================
// Labels, combo boxes, text editors

juce::BorderSize<int> ZIRKLookAndFeel::getLabelBorderSize (juce::Label&)
{
    // The order is top, left, bottom, right. Truncation to whole pixels means a widthScale of 0.5
    // gives 2 at the sides and a heightScale below 1 gives no border above and below. drawLabel
    // and getLabelTextRoom both use this value, so measured and drawn areas agree.
    return { (int) heightScale, (int) (5.0f * widthScale), (int) heightScale, (int) (5.0f * widthScale) };
}

// Works out a label's font from its size, its name and the space its neighbours leave. Of the font
// set on the label only the choice between regular and bold counts; its height is ignored.
juce::Font ZIRKLookAndFeel::getLabelFont (juce::Label& label)
{
    const auto current = label.getFont();
    // A font built straight from a typeface need not report the bold flag, so a label that was
    // given boldFont is also recognised by typeface name and style.
    const bool bold = current.getStyleFlags() == juce::Font::bold
                      || (current.getTypefaceName() == boldFont.getTypefaceName()
                          && current.getTypefaceStyle() == boldFont.getTypefaceStyle());
    const auto& base = bold ? boldFont : regularFont;

    const auto H = (float) label.getHeight(), W = (float) label.getWidth();
    float height;
    // The named styles come first, so the rule for short texts applies to ordinary labels only.
    // Such a label 100 by 20 with a longer text gets min(22, 26) = 22 before fontScale; if the
    // text then needs 110 and the room is 90, the height drops to 22 * 0.995 * 90 / 110, about
    // 17.9.
    if (nameIs (label, "IncDecButtons"))
        height = juce::jmin (1.3f * H, 0.42f * W);
    else if (nameIs (label, "ComboBox"))
        height = juce::jmin (1.2f * H, 0.82f * W);
    else if (nameIs (label, "GroupComponent"))
        height = 0.9f * textEditorFontHeight;
    else if (codePoints (label.getText()) <= 2)
        height = 0.75f * H;
    else
        height = juce::jmin (0.22f * W, 1.3f * H);

    const auto font = getScaledFont (base, height * fontScale);
    // A combo box's text runs on under its arrow; a group title sizes the outline's gap.
    if (nameIs (label, "GroupComponent") || nameIs (label, "ComboBox"))
        return font;
    return fittedToWidth (font, getLabelTextAsDrawn (label).trimEnd(), getLabelTextRoom (label));
}

// Returns the width the label's text may use without running into its siblings. It works in the
// parent's coordinates, narrowing a left and a right limit child by child, and turns them into a
// width according to the justification. Without a parent the label's own area is the answer.
float ZIRKLookAndFeel::getLabelTextRoom (juce::Label& label)
{
    const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds()).toFloat();
    auto* parent = label.getParentComponent();
    if (parent == nullptr || area.isEmpty())
        return area.getWidth();

    // The text keeps clear of its neighbours, whose boxes may overlap its own: of an overlap with
    // another caption each takes half, a combo box, text field or text button drawn above it
    // takes all of its own, and the parent cuts what lies beyond it.
    const auto box = area + label.getPosition().toFloat();
    const float gap = 2.0f * widthScale;
    float leftLimit = juce::jmax (box.getX(), 0.0f), rightLimit = juce::jmin (box.getRight(), (float) parent->getWidth());
    // Only siblings that reach the middle 40 percent of the text area's height count, so rows that
    // merely touch above or below do not narrow it. A box from 10 to 30 has its band from 16 to
    // 24.
    const auto row = box.reduced (0.0f, 0.3f * box.getHeight());
    // JUCE paints children in index order, so a sibling with a higher index lies on top of this
    // label. That decides below whether a box or button can cover the text; captions count in
    // either order.
    const int ownIndex = parent->getIndexOfChildComponent (&label);
    for (int i = 0; i < parent->getNumChildComponents(); ++i)
    {
        auto* other = parent->getChildComponent (i);
        if (other == &label || ! other->isVisible())
            continue;
        const auto bounds = other->getBounds().toFloat();
        if (bounds.getY() >= row.getBottom() || bounds.getBottom() <= row.getY())
            continue;
        float left = bounds.getX(), right = bounds.getRight();
        if (auto* caption = dynamic_cast<juce::Label*> (other))
        {
            if (caption->getText().trim().isEmpty())
                continue;
            // A neighbour's text that starts at its box's edge keeps that edge; otherwise the
            // overlap is shared at its middle.
            const auto j = caption->getJustificationType();
            const auto border = getLabelBorderSize (*caption);
            const bool centred = j.testFlags (juce::Justification::horizontallyCentred);
            // Both edges collapse to one dividing line. For an own box from 50 to 150 and a
            // left-aligned caption from 0 to 70, the line is (50 + 70) / 2 = 60. A caption that
            // ends before the box gives a line outside it, which has no effect on the limit below.
            if (bounds.getCentreX() < box.getCentreX())
                left = right = (! centred && j.testFlags (juce::Justification::right)) ? right - (float) border.getRight()
                                                                                      : (juce::jmax (left, box.getX()) + right) / 2.0f;
            else
                left = right = (! centred && ! j.testFlags (juce::Justification::right)) ? left + (float) border.getLeft()
                                                                                        : (left + juce::jmin (right, box.getRight())) / 2.0f;
        }
        else if (i < ownIndex || ! (dynamic_cast<juce::ComboBox*> (other) != nullptr || dynamic_cast<juce::TextEditor*> (other) != nullptr
                                    || dynamic_cast<juce::TextButton*> (other) != nullptr))
            continue;
        // The centres decide which side a sibling is on, and the tightest limit on each side wins.
        // Continuing the example at widthScale 1, leftLimit becomes max(50, 60 + 2) = 62.
        if (bounds.getCentreX() < box.getCentreX())
            leftLimit = juce::jmax (leftLimit, right + gap);
        else
            rightLimit = juce::jmin (rightLimit, left - gap);
    }

    const auto justification = label.getJustificationType();
    float room;
    // Centred text grows to both sides equally, so the nearer limit counts twice: with limits 62
    // and 150 round a centre of 100 the room is 2 * min(50, 38, 50) = 76. Text aligned to one side
    // starts at that edge and is bounded by the opposite limit alone.
    if (justification.testFlags (juce::Justification::horizontallyCentred))
        room = 2.0f * juce::jmin (area.getWidth() / 2.0f, box.getCentreX() - leftLimit, rightLimit - box.getCentreX());
    else if (justification.testFlags (juce::Justification::right))
        room = juce::jmin (area.getWidth(), box.getRight() - leftLimit);
    else
        room = juce::jmin (area.getWidth(), rightLimit - box.getX());
    // Nothing left: fall back to the own box rather than to no text at all.
    return room > 1.0f ? room : area.getWidth();
}

// The text as it appears on screen: upper case in the Ice theme, except for disabled labels and
// the three named styles. getLabelFont measures this string and drawLabel paints it, so both must
// go through here or the fitted size would be wrong for capitals.
juce::String ZIRKLookAndFeel::getLabelTextAsDrawn (const juce::Label& label) const
{
    const bool plainCase = nameIs (label, "IncDecButtons") || nameIs (label, "ComboBox") || nameIs (label, "Voicing");
    return iceTheme && enabledWithParents (label) && ! plainCase ? label.getText().toUpperCase() : label.getText();
}

void ZIRKLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto border = getLabelBorderSize (label);
    if (border != label.getBorderSize())
        label.setBorderSize (border);

    const bool incDec = nameIs (label, "IncDecButtons");
    const bool combo = nameIs (label, "ComboBox");
    const bool voicing = nameIs (label, "Voicing");

    if (incDec || voicing)
        g.fillAll (findZIRKColour (textBoxBackgroundColourId));
    else if (! combo)
        g.fillAll (findZIRKColour (labelBackgroundColourId));

    // A text colour equal to the default juce::Colour, transparent black, marks a label that shows
    // its background only, with neither text nor outline.
    if (label.findColour (juce::Label::textColourId) == juce::Colour())
        return;

    const float W = (float) label.getWidth(), H = (float) label.getHeight();
    // While a label is being edited its text editor shows the text, so only a frame is drawn here,
    // and only for enabled labels that are not part of a combo box.
    if (! label.isBeingEdited())
    {
        const bool enabled = enabledWithParents (label);
        // A combo box's label keeps full strength when disabled; other labels fade to half.
        const float alpha = (combo || enabled) ? 1.0f : 0.5f;
        g.setFont (getLabelFont (label));

        int colourId = textColourId;
        if (combo || incDec)
            colourId = textBoxTextColourId;
        else if (nameIs (label, "Headertext"))
            colourId = headerTextColourId;
        else if (nameIs (label, "CustomLabel"))
            colourId = customTextColourId;
        g.setColour (findZIRKColour (colourId).withMultipliedAlpha (alpha));

        const auto area = border.subtractedFrom (label.getLocalBounds()).toFloat();
        g.drawText (getLabelTextAsDrawn (label), area, label.getJustificationType(), false);

        if (! combo)
        {
            g.setColour (findZIRKColour (incDec ? textBoxOutlineColourId : labelOutlineColourId).withMultipliedAlpha (alpha));
            g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, W, H), heightScale);
        }
    }
    else if (enabledWithParents (label) && ! combo)
    {
        g.setColour (findZIRKColour (labelFrameColourId));
        g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, W, H), heightScale);
    }
}

void ZIRKLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                    juce::ComboBox& box)
{
    const auto W = (float) width, H = (float) height;
    g.setColour (findZIRKColour (textBoxBackgroundColourId));
    g.fillRect (0, 0, width, height);

    const bool over = box.isMouseOver (true);
    auto outline = findZIRKColour (textBoxOutlineColourId);
    if (over)
        outline = outline.brighter (0.5f);
    g.setColour (outline);
    g.drawRect (juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (W - 1.0f, 0.0f), juce::jmax (H - 1.0f, 0.0f)),
                heightScale);

    // The arrow scales with the height alone and points down; the button rectangle JUCE passes in
    // is unused. A box 100 by 20 gives a = 7, top = 6 and left = 90, so the corners are (90, 6),
    // (93, 13) and (97, 6).
    const int a = (int) (0.38f * H);
    const int top = (int) (0.31f * H);
    const int left = (int) (W - 0.38f * H - 0.31f * H * 0.3f);
    juce::Path arrow;
    arrow.addTriangle ((float) left, (float) top, (float) (left + a / 2), (float) (top + a), (float) (left + a), (float) top);

    const bool enabled = enabledWithParents (box);
    // The mouse doubles the arrow's strength: 1.0 or 0.5 when enabled, 0.2 or 0.1 when disabled.
    const float alpha = over ? (enabled ? 1.0f : 0.2f) : (enabled ? 0.5f : 0.1f);
    g.setColour (findZIRKColour (comboBoxArrowColourId).withAlpha (alpha));
    g.fillPath (arrow);

    // Setting a colour during painting settles by itself, as JUCE reports a colour change only
    // when the value differs from the stored one.
    box.setColour (juce::ComboBox::textColourId, findZIRKColour (textBoxTextColourId));
}

juce::Label* ZIRKLookAndFeel::createComboBoxTextBox (juce::ComboBox&)
{
    auto* l = new juce::Label();
    // A new label has no parent yet and would resolve to the default look and feel. This one is
    // attached explicitly unless it already is the default, so it has to outlive the label or be
    // detached first.
    if (&l->getLookAndFeel() != this)
        l->setLookAndFeel (this);
    l->setName ("ComboBox");
    return l;
}

void ZIRKLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label reaches to the box's right edge: at widthScale 1 a box 100 wide gives a label from
    // 2 to 100. The bold font and the name below select the combo box rules in getLabelFont and
    // drawLabel.
    label.setBounds ((int) (2.0f * widthScale), (int) (1.5f * heightScale), (int) ((float) box.getWidth() - 2.0f * widthScale),
                     (int) ((float) box.getHeight() - 2.0f * heightScale));
    label.setName ("ComboBox");
    label.setFont (boldFont);
    const auto text = findZIRKColour (textBoxTextColourId);
    label.setColour (juce::Label::textColourId, text);
    label.setColour (juce::Label::textWhenEditingColourId, text);
    label.setColour (juce::TextEditor::textColourId, text);
}

void ZIRKLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // At scale 1 the indents are 4 and 3. They are written only when they differ, because setting
    // them makes the editor lay out its text again.
    const int left = (int) (3.0f * widthScale + 1.0f), top = (int) (heightScale + 2.5f);
    if (editor.getLeftIndent() != left || editor.getTopIndent() != top)
        editor.setIndents (left, top);

    const auto outline = findZIRKColour (textBoxOutlineColourId);
    editor.setColour (juce::TextEditor::outlineColourId, outline);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, outline.contrasting (0.4f));
    // The background colour has to be stored before the base class call below, which reads it from
    // the editor. A disabled editor fades to an alpha of 0.2.
    editor.setColour (juce::TextEditor::backgroundColourId,
                      findZIRKColour (textBoxBackgroundColourId).withAlpha (enabledWithParents (editor) ? 1.0f : 0.2f));

    LookAndFeel_V4::fillTextEditorBackground (g, width, height, editor);

    applyEditorFont (editor);
    editor.setColour (juce::TextEditor::textColourId, findZIRKColour (textBoxTextColourId));
}

void ZIRKLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    auto outline = findZIRKColour (textBoxOutlineColourId);
    auto focused = outline.contrasting (0.4f);
    // Under the mouse both outline colours are brightened. They are stored in the editor and also
    // used directly for the rectangle drawn below.
    if (editor.isMouseOver (true))
    {
        outline = outline.brighter (0.5f);
        focused = focused.brighter (0.5f);
    }
    editor.setColour (juce::TextEditor::outlineColourId, outline);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, focused);

    // Editors placed directly in an alert window and disabled ones get no outline here. The
    // thicker focus outline is kept for editors that accept typing, so a focused read-only one
    // keeps the thin line.
    if (dynamic_cast<juce::AlertWindow*> (editor.getParentComponent()) == nullptr && enabledWithParents (editor))
    {
        const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height);
        if (editor.hasKeyboardFocus (true) && ! editor.isReadOnly())
        {
            g.setColour (focused);
            g.drawRect (area, 2.0f * heightScale);
        }
        else
        {
            g.setColour (outline);
            g.drawRect (area, heightScale);
        }
    }

    applyEditorFont (editor);
    editor.setColour (juce::TextEditor::textColourId, findZIRKColour (textBoxTextColourId));
    // A disabled editor keeps its faded background: switching it back and forth on every paint
    // would make each paint ask for the next one.
    if (enabledWithParents (editor))
        editor.setColour (juce::TextEditor::backgroundColourId, findZIRKColour (textBoxBackgroundColourId).withAlpha (1.0f));
}

//==============================================================================
// Popup menus and tooltips

void ZIRKLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                         bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                         const juce::String& text, const juce::String& shortcutKeyText,
                                         const juce::Drawable* icon, const juce::Colour* textColourToUse)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth();
    const int h = juce::jmax (0, area.getHeight());

    if (isSeparator)
    {
        // Centres a one-pixel line in the separator: a height of 9 puts it 4 pixels down. A height
        // of 0 gives a line of height 0, which draws nothing.
        const int d = juce::jmin (h, juce::roundToInt (0.5f * (float) h - 0.5f));
        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.3f));
        g.fillRect (x + 5, y + d, juce::jmax (w - 10, 0), juce::jmin (h - d, 1));
        return;
    }

    auto textColour = textColourToUse != nullptr ? *textColourToUse : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    // An inactive entry is never highlighted, even under the mouse. A highlighted one uses the
    // menu's highlight text colour, even over a colour set for the item. The colour chosen here
    // stays current for the tick, the submenu arrow, the text and the shortcut.
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColour.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    const int side = juce::jmin (5, w / 20);
    r.removeFromLeft (side);
    r.removeFromRight (side);

    auto font = getScaledFont (regularFont, 0.9f * (float) h);
    g.setFont (font);

    // Up to 20 pixels are taken off the left whether or not there is an icon or tick, so that the
    // texts of plain and ticked entries line up. An icon moves its text 10 pixels further.
    auto iconArea = r.removeFromLeft (juce::jmin (20, r.getWidth())).toFloat();
    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        r.removeFromLeft (juce::jmin (10, r.getWidth()));
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 5.0f, 0.0f), true));
    }

    if (hasSubMenu)
    {
        // The arrow's size follows the menu font and not the entry's height. Its strip is removed
        // from r, so the text and the shortcut end to the left of it.
        const float a = 0.6f * getPopupMenuFont().getAscent();
        const int strip = juce::jmin (r.getWidth(), (int) a);
        const auto x0 = (float) (r.getRight() - strip);
        r.removeFromRight (strip);
        const auto c = (float) (r.getY() + r.getHeight() / 2);
        juce::Path arrow;
        arrow.startNewSubPath (x0, c - a / 2.0f);
        arrow.lineTo (x0 + 0.6f * a, c);
        arrow.lineTo (x0, c + a / 2.0f);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    r.removeFromRight (juce::jmin (3, r.getWidth()));
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        // The shortcut shares the rectangle with the entry's text, one aligned right and the other
        // left, in a font three quarters as high and slightly narrowed.
        auto small = font;
        small.setHeight (font.getHeight() * 0.75f);
        small.setHorizontalScale (0.95f);
        g.setFont (small);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

void ZIRKLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                  const juce::String& sectionName)
{
    // Uses the height stored by getTextEditorFont, so headers match the text editors and already
    // include the font scale.
    g.setFont (getScaledFont (boldFont, textEditorFontHeight));
    g.setColour (findColour (juce::PopupMenu::headerTextColourId));
    g.drawFittedText (sectionName, area.getX() + 12, area.getY(), area.getWidth() - 16, (int) (0.8f * (float) area.getHeight()),
                      juce::Justification::bottomLeft, 1);
}

juce::Font ZIRKLookAndFeel::getPopupMenuFont()
{
    return regularFont;
}

void ZIRKLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                 int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        // A separator takes a tenth of the standard height, or 10 pixels when no standard height
        // is given (zero or less).
        idealHeight = standardMenuItemHeight >= 1 ? standardMenuItemHeight / 10 : 10;
        return;
    }
    // This mirrors drawPopupMenuItem, which uses 0.9 of the entry's height for its font. A stored
    // editor height of 20 gives a font of 18 and an entry of round(19.8) = 20, which is then drawn
    // at 18 again. A text 100 wide asks for 110 + 40 + 20 = 170, leaving space for the icon
    // column, arrow and margins.
    const auto font = getScaledFont (regularFont, 0.9f * textEditorFontHeight);
    idealHeight = juce::roundToInt (1.1f * font.getHeight());
    idealWidth = (int) (std::ceil (font.getStringWidthFloat (text)) * 1.1f + 2.0f * (float) idealHeight + 20.0f);
}

namespace
{
// Shared by drawTooltip and getTooltipBounds, so that a tip is measured and painted with the same
// line breaks. Both have to pass the same font, or the text would not fit the window made for it.
// Lines are at most 400 wide and balanced in length.
juce::TextLayout layoutTooltip (const juce::String& text, const juce::Font& font)
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.append (text, font, juce::Colours::white);
    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (s, 400.0f);
    return layout;
}
} // namespace

void ZIRKLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), heightScale);
    layoutTooltip (text, getScaledFont (boldFont, 0.75f * textEditorFontHeight))
        .draw (g, { 0.0f, 0.0f, (float) width, (float) height });
}

juce::Rectangle<int> ZIRKLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                        juce::Rectangle<int> parentArea)
{
    const auto layout = layoutTooltip (tipText, getScaledFont (boldFont, 0.75f * textEditorFontHeight));
    // The padding leaves 7 pixels at each side and 3 above and below the centred text.
    const int w = (int) (layout.getWidth() + 14.0f), h = (int) (layout.getHeight() + 6.0f);
    // The tip opens towards the larger part of the parent area, away from the pointer. In an area
    // 1000 wide starting at 0, a tip 100 wide goes to 224 for a pointer at 200 and to 800 - 112 =
    // 688 for one at 800. The result is finally pushed inside the area.
    const int x = screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24;
    const int y = screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6;
    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

//==============================================================================
// Tabs, group outlines, table headers, scroll bars

juce::Font ZIRKLookAndFeel::getTabButtonFont (juce::TabBarButton&, float)
{
    return regularFont;
}

int ZIRKLookAndFeel::getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth)
{
    // The caption is measured at 0.75 of the depth but createTabTextLayout draws it at 0.52, which
    // leaves slack for the capitals of the Ice theme, since the text is measured here as written.
    const auto font = getScaledFont (regularFont, (float) tabDepth * 0.75f * fontScale);
    int width = (int) std::ceil (font.getStringWidthFloat (button.getButtonText().trim()))
                + 2 * getTabButtonOverlap (tabDepth);
    if (auto* extra = button.getExtraComponent())
        width += button.getTabbedButtonBar().isVertical() ? extra->getHeight() : extra->getWidth();
    // Keeps a tab between two and eight times its depth, so a depth of 30 allows 60 to 240
    // whatever the caption's length.
    return juce::jlimit (2 * tabDepth, 8 * tabDepth, width);
}

void ZIRKLookAndFeel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    const auto active = button.getActiveArea();
    const auto orientation = button.getTabbedButtonBar().getOrientation();
    const auto bkg = button.getTabBackgroundColour();
    const auto a = active.toFloat();

    if (button.getToggleState())
    {
        g.setColour (bkg.darker (0.8f));
    }
    else
    {
        const auto c1 = isMouseOver ? bkg.brighter (0.7f) : bkg.brighter (0.5f);
        const auto c2 = isMouseOver ? bkg.brighter (0.2f) : bkg.darker (0.1f);
        juce::Point<float> p1, p2;
        // The gradient starts at the edge that faces away from the tabbed content and runs towards
        // it, so c1 is the outer colour for every orientation.
        switch (orientation)
        {
            case juce::TabbedButtonBar::TabsAtBottom: p1 = a.getBottomLeft(); p2 = a.getTopLeft(); break;
            case juce::TabbedButtonBar::TabsAtLeft:   p1 = a.getTopLeft(); p2 = a.getTopRight(); break;
            case juce::TabbedButtonBar::TabsAtRight:  p1 = a.getTopRight(); p2 = a.getTopLeft(); break;
            case juce::TabbedButtonBar::TabsAtTop:
            default:                                  p1 = a.getTopLeft(); p2 = a.getBottomLeft(); break;
        }
        g.setGradientFill (juce::ColourGradient (c1, p1, c2, p2, false));
    }
    g.fillRect (active);

    auto textColour = (bkg.getPerceivedBrightness() >= 0.5f ? juce::Colours::black : juce::Colours::white)
                          .withMultipliedAlpha (! button.isEnabled() ? 0.3f : (isMouseOver || isMouseDown) ? 1.0f : 0.8f);
    // A text colour set on the tab bar wins over one set on this look and feel, and both replace
    // the black or white picked for contrast, together with its fading for disabled or idle tabs.
    const int id = button.getToggleState() ? juce::TabbedButtonBar::frontTextColourId : juce::TabbedButtonBar::tabTextColourId;
    const auto& bar = button.getTabbedButtonBar();
    if (bar.isColourSpecified (id))
        textColour = bar.findColour (id);
    else if (isColourSpecified (id))
        textColour = findColour (id);

    const auto textArea = button.getTextArea();
    const bool sideways = orientation == juce::TabbedButtonBar::TabsAtLeft || orientation == juce::TabbedButtonBar::TabsAtRight;
    // For tabs at the sides the text runs vertically, so width and height swap. The layout is made
    // as if the text were horizontal and turned by the transform below.
    const auto length = (float) (sideways ? textArea.getHeight() : textArea.getWidth());
    const auto depth = (float) (sideways ? textArea.getWidth() : textArea.getHeight());

    juce::TextLayout layout;
    createTabTextLayout (button, length, depth, textColour, layout);

    juce::Graphics::ScopedSaveState state (g);
    juce::AffineTransform t;
    // A text area 20 by 80 at the origin has length 80 and depth 20. At the left, the turn by -90
    // degrees and the move to the bottom corner make the text run upwards from y = 80 to 0; at the
    // right it starts in the top right corner and runs downwards. The saved state above removes
    // the transform again on return.
    switch (orientation)
    {
        case juce::TabbedButtonBar::TabsAtLeft:
            t = t.rotated (-juce::MathConstants<float>::halfPi).translated ((float) textArea.getX(), (float) textArea.getBottom());
            break;
        case juce::TabbedButtonBar::TabsAtRight:
            t = t.rotated (juce::MathConstants<float>::halfPi).translated ((float) textArea.getRight(), (float) textArea.getY());
            break;
        case juce::TabbedButtonBar::TabsAtTop:
        case juce::TabbedButtonBar::TabsAtBottom:
        default:
            t = t.translated ((float) textArea.getX(), (float) textArea.getY());
            break;
    }
    g.addTransform (t);
    layout.draw (g, { 0.0f, 0.0f, length, depth });
}

void ZIRKLookAndFeel::drawGroupComponentOutline (juce::Graphics& g, int width, int height, const juce::String& text,
                                                 const juce::Justification& position, juce::GroupComponent& group)
{
    if (nameIs (group, "Voicing"))
        return;

    const float ws = widthScale, hs = heightScale;

    // A temporary label with the group's special name fetches the title font through getLabelFont,
    // which takes its height from the last text editor and returns it without fitting it to a
    // width.
    juce::Label sizer ("GroupComponent", text);
    sizer.setColour (juce::Label::textColourId, findZIRKColour (groupTextColourId));
    sizer.setColour (juce::Label::backgroundColourId, findZIRKColour (groupTextBackgroundColourId));
    const auto f = getLabelFont (sizer);
    g.setFont (f);

    const float x = 3.0f * ws, gap = 4.0f * ws;
    // The outline's top edge is lowered by the title's ascent less 3, so that it passes through
    // the title, which is drawn near the top of the component.
    const float y = f.getAscent() - 3.0f;
    const float w = juce::jmax (0.0f, (float) width - 2.0f * x);
    const float h = juce::jmax (0.0f, (float) height - y - x);
    // Corners have a radius of 5 but at most half of either side, so the arcs do not overlap in
    // very small groups.
    const float cs = juce::jmin (5.0f, w / 2.0f, h / 2.0f), cs2 = 2.0f * cs;

    // The gap in the outline is measured on the title as drawn (upper case in the Ice theme), so
    // the title is never cut.
    const auto title = iceTheme ? text.toUpperCase() : text;
    float tw = 0.0f;
    // The gap is the title's width plus a margin on both sides, limited to what the top edge
    // offers between its corners. At widthScale 1 a group 206 wide has w = 200, so a title 50 wide
    // gets 58 of at most 182. An empty title leaves no gap.
    if (title.isNotEmpty())
        tw = juce::jlimit (0.0f, juce::jmax (0.0f, w - cs2 - 2.0f * gap), std::ceil (f.getStringWidthFloat (title)) + 2.0f * gap);

    // Positions are relative to x. In the same example the title's gap starts at 5 + (190 - 58) /
    // 2 = 71 when centred, at 133 when aligned right and at 9 otherwise.
    float tx;
    if (position.testFlags (juce::Justification::horizontallyCentred))
        tx = cs + (w - cs2 - tw) / 2.0f;
    else if (position.testFlags (juce::Justification::right))
        tx = w - cs - tw - gap;
    else
        tx = cs + gap;

    const float pi = juce::MathConstants<float>::pi;
    juce::Path p;
    // The path begins at the gap's right end, goes clockwise round the frame and stops at the
    // gap's left end. It must stay open: closing it would draw a line through the title.
    p.startNewSubPath (x + tx + tw, y);
    p.lineTo (x + w - cs, y);
    p.addArc (x + w - cs2, y, cs2, cs2, 0.0f, pi * 0.5f);
    p.lineTo (x + w, y + h - cs);
    p.addArc (x + w - cs2, y + h - cs2, cs2, cs2, pi * 0.5f, pi);
    p.lineTo (x + cs, y + h);
    p.addArc (x, y + h - cs2, cs2, cs2, pi, pi * 1.5f);
    p.lineTo (x, y + cs);
    p.addArc (x, y, cs2, cs2, pi * 1.5f, pi * 2.0f);
    p.lineTo (x + tx, y);

    const float alpha = group.isEnabled() ? 1.0f : 0.5f;
    g.setColour (findZIRKColour (groupOutlineColourId).withMultipliedAlpha (alpha));
    g.strokePath (p, juce::PathStrokeType (2.0f * ws));

    if (text.isNotEmpty())
    {
        g.setColour (findZIRKColour (groupTextColourId).withMultipliedAlpha (alpha));
        g.setFont (f);
        g.drawText (title,
                    juce::Rectangle<int> (juce::roundToInt (x + tx), (int) (3.0f * hs), juce::roundToInt (tw),
                                          juce::roundToInt (f.getHeight())),
                    juce::Justification::centred, false);
    }
}

void ZIRKLookAndFeel::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    g.fillAll (findZIRKColour (panelBackgroundFromColourId));
    g.setColour (juce::Colour (0xff555555));
    const float hs = heightScale;
    // Index and count both refer to visible columns only, so hidden ones leave no empty cells.
    // Each cell is one pixel narrower on both sides, which leaves two pixels between neighbours.
    for (int i = header.getNumColumns (true); --i >= 0;)
    {
        const auto pos = header.getColumnPosition (i).toFloat();
        const juce::Rectangle<float> cell (pos.getX() + 1.0f, 0.0f, juce::jmax (0.0f, pos.getWidth() - 2.0f),
                                           juce::jmax (0.0f, (float) header.getHeight() - hs));
        g.drawRect (cell, hs);
    }
}

void ZIRKLookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent&, const juce::String& columnName,
                                             int, int width, int height, bool isMouseOver, bool isMouseDown,
                                             int columnFlags)
{
    const auto c = findZIRKColour (panelBackgroundFromColourId);
    if (isMouseDown)
        g.fillAll (c.withMultipliedAlpha (0.625f));
    else if (isMouseOver)
        g.fillAll (c.contrasting (0.625f));

    juce::Rectangle<int> area (4, 0, juce::jmax (width - 8, 0), juce::jmax (height, 0));
    // The sort arrow is cut from the right end before the text is drawn, so a long column name is
    // shortened instead of running under it. It points up for forwards and down for backwards; a
    // header 24 high gives a strip of 12, which is 8 by 20 after its margin.
    if ((columnFlags & (juce::TableHeaderComponent::sortedForwards | juce::TableHeaderComponent::sortedBackwards)) != 0)
    {
        juce::Path triangle;
        triangle.addTriangle (0.0f, 0.0f, 0.5f,
                              (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0 ? -0.8f : 0.8f, 1.0f, 0.0f);
        const auto strip = area.removeFromRight (juce::jmin (height / 2, area.getWidth())).reduced (2).toFloat();
        g.setColour (juce::Colour (0x99000000));
        g.fillPath (triangle, triangle.getTransformToScaleToFit (strip, true));
    }

    g.setColour (findZIRKColour (textColourId));
    g.setFont (getScaledFont (boldFont, 0.75f * textEditorFontHeight));
    g.drawText (columnName, area, juce::Justification::centredLeft, true);
}

void ZIRKLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                     bool isVertical, int thumbStart, int thumbSize, bool, bool)
{
    g.fillAll (bar.findColour (juce::ScrollBar::backgroundColourId));

    // Bars thinner than 16 pixels give up the one-pixel margin round the slot. The thumb is always
    // inset one pixel more than the slot, so a vertical bar 16 wide has a slot 14 wide and a thumb
    // 12 wide.
    const int si = juce::jmin (width, height) < 16 ? 0 : 1, ti = si + 1;
    const auto fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;
    juce::Path slot, thumb;
    juce::Point<float> a1, a2, b1, b2;

    if (isVertical)
    {
        slot.addRoundedRectangle (fx + (float) si, fy + (float) si, fw - 2.0f * (float) si, fh - 2.0f * (float) si,
                                  (fw - 2.0f * (float) si) / 2.0f);
        // With nothing to scroll the thumb's size is 0 and its path stays empty, so the fills and
        // the stroke below draw nothing for it.
        if (thumbSize > 0)
            thumb.addRoundedRectangle (fx + (float) ti, (float) (thumbStart + ti), fw - 2.0f * (float) ti,
                                       (float) (thumbSize - 2 * ti), (fw - 2.0f * (float) ti) / 2.0f);
        // These points run across the bar, not along it: the a pair shades the near side and the b
        // pair the far side, overlapping between 0.6 and 0.7. The slot is therefore filled twice,
        // once with each.
        a1 = { fx, 0.0f };
        a2 = { fx + 0.7f * fw, 0.0f };
        b1 = { fx + 0.6f * fw, 0.0f };
        b2 = { fx + fw, 0.0f };
    }
    else
    {
        slot.addRoundedRectangle (fx + (float) si, fy + (float) si, fw - 2.0f * (float) si, fh - 2.0f * (float) si,
                                  (fh - 2.0f * (float) si) / 2.0f);
        if (thumbSize > 0)
            thumb.addRoundedRectangle ((float) (thumbStart + ti), fy + (float) ti, (float) (thumbSize - 2 * ti),
                                       fh - 2.0f * (float) ti, (fh - 2.0f * (float) ti) / 2.0f);
        a1 = { 0.0f, fy };
        a2 = { 0.0f, fy + 0.7f * fh };
        b1 = { 0.0f, fy + 0.6f * fh };
        b2 = { 0.0f, fy + fh };
    }

    g.setGradientFill (juce::ColourGradient (juce::Colour (0x66000000), a1, juce::Colour (0x22222222), a2, false));
    g.fillPath (slot);
    g.setGradientFill (juce::ColourGradient (findZIRKColour (scrollbarThumbColourId), b1, juce::Colour (0x19000000), b2, false));
    g.fillPath (slot);

    g.setColour (juce::Colour (0x66eeeeee));
    g.fillPath (thumb);
    {
        juce::Graphics::ScopedSaveState state (g);
        if (isVertical)
            g.reduceClipRegion (x + width / 2, y, width, height);
        else
            g.reduceClipRegion (x, y + height / 2, width, height);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x10000000), b1, juce::Colours::transparentBlack, b2, false));
        g.fillPath (thumb);
    }
    g.setColour (juce::Colour (0x4c000000));
    g.strokePath (thumb, juce::PathStrokeType (0.4f));
}

void ZIRKLookAndFeel::drawScrollbarButton (juce::Graphics& g, juce::ScrollBar&, int width, int height, int direction, bool,
                                           bool, bool down)
{
    const auto w = (float) width, h = (float) height;
    juce::Path p;
    // The direction codes are 0 up, 1 right, 2 down and 3 left; for any other value the path is
    // empty and nothing appears.
    switch (direction)
    {
        case 0: p.addTriangle (0.5f * w, 0.2f * h, 0.1f * w, 0.7f * h, 0.9f * w, 0.7f * h); break;
        case 1: p.addTriangle (0.8f * w, 0.5f * h, 0.3f * w, 0.1f * h, 0.3f * w, 0.9f * h); break;
        case 2: p.addTriangle (0.5f * w, 0.8f * h, 0.1f * w, 0.3f * h, 0.9f * w, 0.3f * h); break;
        case 3: p.addTriangle (0.2f * w, 0.5f * h, 0.7f * w, 0.1f * h, 0.7f * w, 0.9f * h); break;
        default: break;
    }
    g.setColour (findZIRKColour (down ? scrollbarButtonDownColourId : scrollbarButtonColourId));
    g.fillPath (p);
    g.setColour (juce::Colour (0x80000000));
    g.strokePath (p, juce::PathStrokeType (0.5f));
}

//==============================================================================
// Alert windows, side panels, file browsers

juce::Array<int> ZIRKLookAndFeel::getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>& buttons)
{
    // Returns one width per button, in the same order, as JUCE matches them by index. All are
    // equal at six times the button height, for example 168 for a height of 28, so captions do not
    // influence them.
    juce::Array<int> widths;
    for (int i = 0; i < buttons.size(); ++i)
        widths.add ((int) (6.0f * (float) getAlertWindowButtonHeight()));
    return widths;
}

juce::Font ZIRKLookAndFeel::getSidePanelTitleFont (juce::SidePanel&)
{
    // Asking for the title font also writes the side panel's colours into this look and feel, so
    // they follow the current theme colour. The dismiss button's contrast grows from normal to
    // hovered to pressed.
    const auto header = findZIRKColour (sectionHeaderFromColourId);
    setColour (juce::SidePanel::backgroundColour, header);
    setColour (juce::SidePanel::dismissButtonNormalColour, header.contrasting (0.4f));
    setColour (juce::SidePanel::dismissButtonOverColour, header.contrasting (0.6f));
    setColour (juce::SidePanel::dismissButtonDownColour, header.contrasting (0.8f));
    return getScaledFont (boldFont, 6.0f);
}

juce::Path ZIRKLookAndFeel::getSidePanelDismissButtonShape (juce::SidePanel& panel)
{
    // The cross grows with the panel's title bar, at a tenth of its height.
    return getCrossShape (0.1f * (float) panel.getTitleBarHeight());
}

void ZIRKLookAndFeel::layoutFileBrowserComponent (juce::FileBrowserComponent& browser,
                                                  juce::DirectoryContentsDisplayComponent* fileList,
                                                  juce::FilePreviewComponent* preview, juce::ComboBox* currentPathBox,
                                                  juce::TextEditor* filenameBox, juce::Button* goUpButton)
{
    // w is the usable width between margins of 8. Every part except the browser may be null and is
    // then left out. In a browser 416 wide w is 400; a preview takes 133 pixels from x = 275, and
    // w shrinks to 263, so the rest ends at 271 with 4 pixels between them.
    int w = browser.getWidth() - 16;
    const int bh = browser.getHeight();
    if (preview != nullptr)
    {
        preview->setBounds (8 + w - w / 3, 0, w / 3, bh);
        w -= w / 3 + 4;
    }
    // The path box and the up button share the top row: with w = 263 the box covers 8 to 215 and
    // the button 221 to 271, in line with the list's right edge.
    if (currentPathBox != nullptr)
        currentPathBox->setBounds (8, 4, w - 56, 22);
    if (goUpButton != nullptr)
        goUpButton->setBounds (w - 42, 4, 50, 22);

    // Without a list the file name box moves up below the top row. With one, the list ends 30
    // pixels above the bottom and the box, 22 high and 4 below the list, ends 4 pixels above it.
    int listBottom = 30;
    // The display interface is not itself a component, so the cast finds the component behind it;
    // a null list gives a null result here too.
    if (auto* listAsComp = dynamic_cast<juce::Component*> (fileList))
    {
        listAsComp->setBounds (8, 30, w, bh - 60);
        listBottom = listAsComp->getBottom();
    }
    if (filenameBox != nullptr)
        filenameBox->setBounds (58, listBottom + 4, w - 50, 22);
}
