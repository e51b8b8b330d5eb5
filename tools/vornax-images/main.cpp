// Draws the Vornax editor's images (panel, knob and button filmstrips) and writes them as PNG
// files into the given folder. Run by hand after changing the look:
//   cmake --build <build> --target vornax_images && <build>/tools/vornax-images/vornax_images_artefacts/Release/vornax_images <repo>/resources/vornax/editor
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <iostream>

namespace
{
// The logical editor size in which drawOverlay() gives its coordinates. Changing it rescales the
// whole overlay through editorUnits(), but moves nothing relative to the rest.
constexpr float editorWidth = 930.0f;
constexpr float editorHeight = 540.0f;
const float pi = juce::MathConstants<float>::pi;

// Deletes the old file first, because FileOutputStream would append to it. The flush has to come
// before the status check: bytes still buffered could otherwise fail to reach the disk after the
// result was decided.
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk())
        return false;
    juce::PNGImageFormat png;
    const bool ok = png.writeImageToStream (image, out);
    out.flush();
    std::cout << file.getFileName() << " " << image.getWidth() << "x" << image.getHeight() << (ok ? "" : " FAILED") << "\n";
    return ok && ! out.getStatus().failed();
}

// Both panel images are stretched over the 930 x 540 editor, so they are drawn in editor units.
juce::AffineTransform editorUnits (const juce::Image& image)
{
    // The two factors may differ: for the 1800 x 1080 overlay they are about 1.935 and 2.0. A
    // circle is then slightly narrow in the file and becomes round again when the image is
    // stretched to 930 x 540.
    return juce::AffineTransform::scale ((float) image.getWidth() / editorWidth, (float) image.getHeight() / editorHeight);
}

// Draws in the image's own pixels, without editorUnits(): a vertical gradient and full-width
// streaks need no placing.
juce::Image drawBackground()
{
    juce::Image image (juce::Image::RGB, 1328, 784, true);
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2b2d30), 0.0f, 0.0f, juce::Colour (0xff141517), 0.0f,
                                             (float) image.getHeight(), false));
    g.fillAll();

    // Brushed-metal grain: faint horizontal streaks of random brightness.
    juce::Random random (303);
    // One streak for each pixel row, at most 6 % opaque. The fixed seed gives the same grain on
    // every run; adding, dropping or reordering the random calls changes the whole pattern.
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const float a = random.nextFloat() * 0.06f;
        g.setColour ((random.nextBool() ? juce::Colours::white : juce::Colours::black).withAlpha (a));
        g.drawHorizontalLine (y, 0.0f, (float) image.getWidth());
    }
    return image;
}

// Paints from back to front: shadow, face, highlight, rim. The shadow is shifted down by 2 and
// grown by 1, so it shows 1 unit at the sides and 3 below the plate.
void drawPlate (juce::Graphics& g, juce::Rectangle<float> r)
{
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillRoundedRectangle (r.translated (0.0f, 2.0f).expanded (1.0f), 6.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffdcdcd7), r.getX(), r.getY(), juce::Colour (0xffb4b5b1), r.getX(),
                                             r.getBottom(), false));
    g.fillRoundedRectangle (r, 5.0f);
    g.setColour (juce::Colours::white.withAlpha (0.6f));
    // Inset by the corner radius of 5, so the highlight covers only the straight part of the top
    // edge.
    g.drawLine (r.getX() + 5.0f, r.getY() + 0.8f, r.getRight() - 5.0f, r.getY() + 0.8f, 0.8f);
    g.setColour (juce::Colour (0xff5a5b58));
    g.drawRoundedRectangle (r, 5.0f, 0.8f);
}

// Ticks run clockwise over the same 270 degrees that drawKnobStrip() turns its knobs through, so a
// pointer at either end meets the first or last tick. Needs at least two ticks, since the step
// divides by ticks - 1.
void drawKnobScale (juce::Graphics& g, float cx, float cy, float radius, int ticks)
{
    g.setColour (juce::Colour (0xff2a2a2a));
    for (int i = 0; i < ticks; ++i)
    {
        // Angle 0 points straight up, hence sine for x and minus cosine for y. With 11 ticks the
        // step is 27 degrees: tick 0 is at -135, tick 5 at 0 and tick 10 at +135, and these three
        // are the long ones.
        const float a = -0.75f * pi + 1.5f * pi * (float) i / (float) (ticks - 1);
        const bool major = i == 0 || i == ticks - 1 || i == ticks / 2;
        const float inner = radius - (major ? 4.0f : 2.5f);
        g.drawLine (cx + inner * std::sin (a), cy - inner * std::cos (a), cx + radius * std::sin (a), cy - radius * std::cos (a),
                    major ? 1.4f : 0.9f);
    }
}

// The rectangle is the glass alone; the dark frame reaches 3 units further on each side, which the
// caller must leave free. Glass from x 58 to 322 has a frame from 55 to 325.
void drawLcdWindow (juce::Graphics& g, juce::Rectangle<float> r)
{
    g.setColour (juce::Colour (0xff0b0d09));
    g.fillRoundedRectangle (r.expanded (3.0f), 4.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff26301c), r.getX(), r.getY(), juce::Colour (0xff141a0f), r.getX(),
                                             r.getBottom(), false));
    g.fillRoundedRectangle (r, 3.0f);
    // Scan lines of a small monochrome display.
    g.setColour (juce::Colours::black.withAlpha (0.18f));
    // A line every 2 units, starting 1 below the top edge: glass from y 207 to 279 gets 36 lines,
    // at 208 to 278.
    for (float y = r.getY() + 1.0f; y < r.getBottom(); y += 2.0f)
        g.drawLine (r.getX() + 2.0f, y, r.getRight() - 2.0f, y, 0.5f);
    g.setColour (juce::Colour (0xff9bea81).withAlpha (0.25f));
    g.drawRoundedRectangle (r, 3.0f, 0.7f);
}

// Starts from a cleared ARGB image, so whatever is not painted stays transparent. Later shapes
// cover earlier ones, so the plates have to be drawn before the scales, display and captions that
// lie on them.
juce::Image drawOverlay (const juce::Typeface::Ptr& typeface)
{
    juce::Image image (juce::Image::ARGB, 1800, 1080, true);
    juce::Graphics g (image);
    // Has to precede all drawing: without it the 930 x 540 layout would fill only the top left
    // part of the 1800 x 1080 image.
    g.addTransform (editorUnits (image));

    // Name plate in the dark top bar.
    juce::Font logo (typeface);
    logo.setHeight (34.0f);
    logo.setExtraKerningFactor (0.18f);
    g.setFont (logo);
    g.setColour (juce::Colour (0xffe8e6de));
    g.drawText ("VORNAX", juce::Rectangle<float> (40.0f, 12.0f, 300.0f, 38.0f), juce::Justification::centredLeft);
    g.setColour (juce::Colour (0xffe0502a));
    g.fillRect (juce::Rectangle<float> (40.0f, 50.0f, 150.0f, 3.0f));
    juce::Font sub (typeface);
    sub.setHeight (12.0f);
    sub.setExtraKerningFactor (0.25f);
    g.setFont (sub);
    g.setColour (juce::Colour (0xffa8a8a2));
    g.drawText ("COMPUTER CONTROLLED BASS LINE", juce::Rectangle<float> (500.0f, 24.0f, 390.0f, 20.0f),
                juce::Justification::centredRight);

    drawPlate (g, { 8.0f, 62.0f, 914.0f, 112.0f });  // synthesis knobs
    drawPlate (g, { 8.0f, 184.0f, 914.0f, 146.0f }); // menu, modulation, overdrive
    drawPlate (g, { 8.0f, 336.0f, 914.0f, 196.0f }); // sequencer

    // Left edges, not centres: adding 29 gives the middle of a scale, so 45 puts the first one at
    // x 74. The second row below uses the same offset.
    const float mainKnobX[] = { 45, 156, 267, 378, 489, 600, 722, 840 };
    for (auto x : mainKnobX)
        drawKnobScale (g, x + 29.0f, 110.0f, 34.0f, 11);
    for (auto x : { 376.0f, 487.0f, 608.0f, 718.0f, 838.0f })
        drawKnobScale (g, x + 29.0f, 235.0f, 34.0f, 11);

    drawLcdWindow (g, { 58.0f, 207.0f, 264.0f, 72.0f });

    // A dark bezel around the note keyboard.
    g.setColour (juce::Colour (0xff141517));
    // Spans y 320 to 396, across the gap between the middle plate, which ends at 330, and the
    // sequencer plate, which starts at 336. It therefore has to be drawn after both.
    g.fillRoundedRectangle ({ 667.0f, 320.0f, 220.0f, 76.0f }, 4.0f);

    // Group lines between the sections of the middle plate and the sequencer plate.
    g.setColour (juce::Colour (0xff6d6e6a));
    // These end at y 318, just above the keyboard bezel, which begins at 320 and lies under the
    // line at x 700.
    for (float x : { 344.0f, 700.0f })
        g.drawLine (x, 196.0f, x, 318.0f, 0.8f);
    g.drawLine (460.0f, 344.0f, 460.0f, 388.0f, 0.8f);
    g.drawLine (20.0f, 392.0f, 910.0f, 392.0f, 0.8f);

    juce::Font section (typeface);
    section.setHeight (9.0f);
    section.setExtraKerningFactor (0.2f);
    g.setFont (section);
    g.setColour (juce::Colour (0xff3a3b38));
    // Each box is centred on its knobs: MOD at x 578, between the second and third scales of the
    // lower row (516 and 637), DRIVE at 809, between the last two (747 and 867), and VALUE at 406,
    // above the first (405).
    g.drawText ("MOD", juce::Rectangle<float> (548.0f, 254.0f, 60.0f, 12.0f), juce::Justification::centred);
    g.drawText ("DRIVE", juce::Rectangle<float> (779.0f, 254.0f, 60.0f, 12.0f), juce::Justification::centred);
    g.drawText ("VALUE", juce::Rectangle<float> (376.0f, 190.0f, 60.0f, 12.0f), juce::Justification::centred);

    // Step numbers above the LED row would crowd it, so they sit at the bottom edge.
    for (int i = 0; i < 16; ++i)
        g.drawText (juce::String (i + 1), juce::Rectangle<float> (44.0f + 53.0f * (float) i, 516.0f, 45.0f, 12.0f),
                    juce::Justification::centred);
    return image;
}

// A silver knob with a knurled skirt and a dark pointer, one frame per position.
void drawSilverKnob (juce::Graphics& g, float size, float angle)
{
    // Every measure is a share of size, so the knob can be drawn at another frame size unchanged.
    // The shadow's lowest point is 0.5 + 0.47 + 0.03 = 1.0 of the size, exactly the bottom of the
    // frame; a larger radius or offset would be cut off there.
    const float c = size * 0.5f;
    const float outer = size * 0.47f;
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillEllipse (c - outer, c - outer + size * 0.03f, outer * 2.0f, outer * 2.0f);
    g.setColour (juce::Colour (0xff34363a));
    g.fillEllipse (c - outer, c - outer, outer * 2.0f, outer * 2.0f);

    // Knurling turns with the knob.
    g.setColour (juce::Colour (0xff5c5f64));
    // 36 ridges stand 10 degrees apart, and adding the knob's angle to each makes the skirt turn
    // along with the pointer.
    for (int i = 0; i < 36; ++i)
    {
        const float a = angle + 2.0f * pi * (float) i / 36.0f;
        g.drawLine (c + outer * 0.80f * std::sin (a), c - outer * 0.80f * std::cos (a), c + outer * 0.98f * std::sin (a),
                    c - outer * 0.98f * std::cos (a), size / 64.0f);
    }

    const float cap = size * 0.33f;
    // The radial highlight sits up and to the left of the centre and ignores the angle, so the
    // light appears to stay still while the knob turns.
    juce::ColourGradient metal (juce::Colour (0xfff4f4f2), c - cap * 0.5f, c - cap * 0.7f, juce::Colour (0xff8c8f93), c + cap * 0.6f,
                                c + cap * 0.9f, true);
    metal.addColour (0.5, juce::Colour (0xffc9cbcd));
    g.setGradientFill (metal);
    g.fillEllipse (c - cap, c - cap, cap * 2.0f, cap * 2.0f);
    g.setColour (juce::Colour (0xff6f7175));
    g.drawEllipse (c - cap, c - cap, cap * 2.0f, cap * 2.0f, size / 80.0f);

    const float w = size * 0.055f;
    juce::Path pointer;
    // Built around the origin pointing up, then rotated, then moved to the centre. Moving it first
    // would swing it around the frame's corner. At size 64 it runs from about 29.5 to 7.8 pixels
    // from the centre, over both skirt and cap.
    pointer.addRoundedRectangle (-w * 0.5f, -outer * 0.98f, w, outer * 0.72f, w * 0.5f);
    g.setColour (juce::Colour (0xff151515));
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (c, c));
}

// The small generator knob: black body, silver ring, white pointer.
void drawModKnob (juce::Graphics& g, float size, float angle)
{
    // The dark body covers the inner 82 % of the silver disc, so the ring is what remains visible.
    // At size 51 the disc's radius is about 23.5 and the body's 19.2, leaving a ring of some 4
    // pixels.
    const float c = size * 0.5f;
    const float outer = size * 0.46f;
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.fillEllipse (c - outer, c - outer + size * 0.03f, outer * 2.0f, outer * 2.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd8d9db), c, c - outer, juce::Colour (0xff7d8084), c, c + outer, false));
    g.fillEllipse (c - outer, c - outer, outer * 2.0f, outer * 2.0f);
    const float body = outer * 0.82f;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3b3d41), c, c - body, juce::Colour (0xff0f1012), c, c + body, false));
    g.fillEllipse (c - body, c - body, body * 2.0f, body * 2.0f);

    const float w = size * 0.07f;
    juce::Path pointer;
    // Reaches from 0.95 down to 0.35 of the body's radius, so the white pointer never touches the
    // silver ring.
    pointer.addRoundedRectangle (-w * 0.5f, -body * 0.95f, w, body * 0.6f, w * 0.5f);
    g.setColour (juce::Colour (0xfff2f2ee));
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (c, c));
}

// Stacks the frames from top to bottom in one tall image, so size 64 gives 64 x 8192. drawFrame is
// called with the graphics context, the frame size and the angle in radians, and draws as if its
// frame began at 0, 0.
template <typename DrawFrame>
juce::Image drawKnobStrip (int size, DrawFrame&& drawFrame)
{
    constexpr int frames = 128;
    juce::Image image (juce::Image::ARGB, size, size * frames, true);
    juce::Graphics g (image);
    for (int i = 0; i < frames; ++i)
    {
        // setOrigin() adds to the current origin, so each pass must restore it; otherwise the
        // offsets would pile up. The clip set below is undone with it, and keeps a knob from
        // painting into its neighbours.
        juce::Graphics::ScopedSaveState save (g);
        g.setOrigin (0, i * size);
        g.reduceClipRegion (0, 0, size, size);
        // Dividing by frames - 1 lets frame 0 stand at -135 degrees and frame 127 at +135. With an
        // even number of frames none is exactly upright: frames 63 and 64 point about 1 degree to
        // either side.
        drawFrame (g, (float) size, -0.75f * pi + 1.5f * pi * (float) i / (float) (frames - 1));
    }
    return image;
}

// A square rest/play switch with an LED in its face: frame 0 unlit, frame 1 lit green.
juce::Image drawSwitch()
{
    // The size of one frame; the image holds two, one below the other, and is 62 x 130.
    const int w = 62, h = 65;
    juce::Image image (juce::Image::ARGB, w, h * 2, true);
    juce::Graphics g (image);
    for (int frame = 0; frame < 2; ++frame)
    {
        juce::Graphics::ScopedSaveState save (g);
        g.setOrigin (0, frame * h);
        // The margin of 4 leaves room for the shadow 2 pixels lower. No clip is set here, so
        // everything drawn has to stay inside the 62 x 65 frame by its own measures.
        auto body = juce::Rectangle<float> (4.0f, 4.0f, (float) w - 8.0f, (float) h - 8.0f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRoundedRectangle (body.translated (0.0f, 2.0f), 6.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4a4c50), 0.0f, body.getY(), juce::Colour (0xff202124), 0.0f,
                                                 body.getBottom(), false));
        g.fillRoundedRectangle (body, 6.0f);
        g.setColour (juce::Colour (0xff75787d));
        g.drawRoundedRectangle (body.reduced (0.5f), 6.0f, 1.0f);

        const auto led = juce::Rectangle<float> (0.0f, 0.0f, 18.0f, 18.0f).withCentre (body.getCentre());
        if (frame == 1)
        {
            // The glow fades to full transparency at radius 20, just inside the ellipse's radius
            // of 21, so no edge shows. Both colours share the same RGB, so only the opacity
            // changes, and the whole glow stays within the switch body.
            g.setGradientFill (juce::ColourGradient (juce::Colour (0x9960ff50), led.getCentreX(), led.getCentreY(),
                                                     juce::Colour (0x0060ff50), led.getCentreX() + 20.0f, led.getCentreY(), true));
            g.fillEllipse (led.expanded (12.0f));
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd8ffc8), led.getCentreX() - 2.0f, led.getCentreY() - 3.0f,
                                                     juce::Colour (0xff2fd52a), led.getRight(), led.getBottom(), true));
        }
        else
        {
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3f5a3a), led.getCentreX() - 2.0f, led.getCentreY() - 3.0f,
                                                     juce::Colour (0xff142012), led.getRight(), led.getBottom(), true));
        }
        // Uses the fill chosen in the branch above, so no other colour may be set in between. The
        // LED follows the glow and lies on top of it.
        g.fillEllipse (led);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.drawEllipse (led, 1.2f);
    }
    return image;
}

// A sequencer key: unlit in the given face colour, lit red.
juce::Image drawSequencerButton (juce::Colour top, juce::Colour bottom, juce::Colour rim)
{
    // One frame is 78 x 48, and the lit one lies below the unlit one, so the image is 96 high.
    const int w = 78, h = 48;
    juce::Image image (juce::Image::ARGB, w, h * 2, true);
    juce::Graphics g (image);
    for (int frame = 0; frame < 2; ++frame)
    {
        juce::Graphics::ScopedSaveState save (g);
        g.setOrigin (0, frame * h);
        // The height loses 7 rather than 6, leaving the shadow more room below: the body ends at y
        // 44 and its shadow at 46.5, inside the 48 of the frame.
        auto body = juce::Rectangle<float> (3.0f, 3.0f, (float) w - 6.0f, (float) h - 7.0f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRoundedRectangle (body.translated (0.0f, 2.5f), 5.0f);
        // The colours passed in apply to frame 0 only, so keys with different faces look the same
        // when lit.
        const auto t = frame == 1 ? juce::Colour (0xffff6a4a) : top;
        const auto b = frame == 1 ? juce::Colour (0xffb81e12) : bottom;
        g.setGradientFill (juce::ColourGradient (t, 0.0f, body.getY(), b, 0.0f, body.getBottom(), false));
        g.fillRoundedRectangle (body, 5.0f);
        if (frame == 1)
        {
            // A warm patch of 56 x 21 pixels in the middle of the 72 x 41 face, as if lit from
            // behind.
            g.setColour (juce::Colour (0x55ffd0a0));
            g.fillRoundedRectangle (body.reduced (8.0f, 10.0f), 4.0f);
        }
        g.setColour (frame == 1 ? juce::Colour (0xff7a1008) : rim);
        g.drawRoundedRectangle (body.reduced (0.5f), 5.0f, 1.2f);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.drawLine (body.getX() + 5.0f, body.getY() + 1.5f, body.getRight() - 5.0f, body.getY() + 1.5f, 1.0f);
    }
    return image;
}

// A lamp bar: unlit, blue, red.
juce::Image drawStepSelector()
{
    // The three frames make an image of 62 x 102. The height factor, the loop count and the rows
    // of faces have to change together.
    const int w = 62, h = 34;
    juce::Image image (juce::Image::ARGB, w, h * 3, true);
    juce::Graphics g (image);
    // One row for each frame in strip order, with the top colour first and the bottom colour
    // second.
    const juce::Colour faces[3][2] = { { juce::Colour (0xff5b5e62), juce::Colour (0xff34363a) },
                                       { juce::Colour (0xff9fd4ff), juce::Colour (0xff1f6fe0) },
                                       { juce::Colour (0xffffa58a), juce::Colour (0xffd8261a) } };
    for (int frame = 0; frame < 3; ++frame)
    {
        juce::Graphics::ScopedSaveState save (g);
        g.setOrigin (0, frame * h);
        // The dark surround is the body grown by 2, from y 2 to 32, which still fits the 34 of the
        // frame.
        auto body = juce::Rectangle<float> (3.0f, 4.0f, (float) w - 6.0f, (float) h - 8.0f);
        g.setColour (juce::Colour (0xff111214));
        g.fillRoundedRectangle (body.expanded (2.0f), 5.0f);
        g.setGradientFill (juce::ColourGradient (faces[frame][0], 0.0f, body.getY(), faces[frame][1], 0.0f, body.getBottom(), false));
        g.fillRoundedRectangle (body, 4.0f);
        g.setColour (juce::Colours::white.withAlpha (frame == 0 ? 0.12f : 0.4f));
        // A gloss over the top 40 % of the bar, weaker on the unlit frame so that the lamp looks
        // off.
        g.fillRoundedRectangle (body.withHeight (body.getHeight() * 0.4f).reduced (4.0f, 1.0f), 3.0f);
    }
    return image;
}
} // namespace

int main (int argc, char** argv)
{
    // Has to outlive all the drawing below, since fonts and images depend on JUCE being
    // initialised.
    juce::ScopedJuceInitialiser_GUI juce;
    if (argc < 2)
    {
        std::cerr << "usage: vornax_images <output folder>\n";
        return 2;
    }
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    // Also succeeds when the folder already exists, so a repeated run overwrites the images in
    // place.
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    // The lettering uses this file rather than an installed font, so it does not depend on the
    // machine's font set. It is read before any image is written, so a missing font leaves
    // existing images untouched.
    juce::MemoryBlock fontData;
    if (! folder.getChildFile ("DejaVuSansMono-Bold.ttf").loadFileAsData (fontData))
    {
        std::cerr << "the font DejaVuSansMono-Bold.ttf must be in the output folder\n";
        return 1;
    }
    const auto typeface = juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize());

    // &= does not short-circuit as && would: after a failure the remaining images are still drawn
    // and written, and the exit code is 0 only if every one succeeded.
    bool ok = true;
    ok &= writePng (drawBackground(), folder.getChildFile ("vorn-ax-gui-background.png"));
    ok &= writePng (drawOverlay (typeface), folder.getChildFile ("vorn-ax-gui.png"));
    // The first argument is the frame width and height in pixels; the strip is 128 times as high.
    ok &= writePng (drawKnobStrip (64, drawSilverKnob), folder.getChildFile ("knob_large_silver.png"));
    ok &= writePng (drawKnobStrip (51, drawModKnob), folder.getChildFile ("vornax-mod-knob.png"));
    ok &= writePng (drawSwitch(), folder.getChildFile ("switch.png"));
    // Two colour sets of the same key: a light face here, a dark one below.
    ok &= writePng (drawSequencerButton (juce::Colour (0xffe4e4e0), juce::Colour (0xffa9aaa6), juce::Colour (0xff6e6f6b)),
                    folder.getChildFile ("sequencer-button1.png"));
    ok &= writePng (drawSequencerButton (juce::Colour (0xff55585c), juce::Colour (0xff2a2c2f), juce::Colour (0xff17181a)),
                    folder.getChildFile ("sequencer-button2.png"));
    ok &= writePng (drawStepSelector(), folder.getChildFile ("sequencer_step_selector.png"));
    return ok ? 0 : 1;
}
