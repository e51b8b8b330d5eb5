// The look-and-feel's popup menus, alert windows, tooltips and window frames.
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"

#include "zelinde/ui/lookandfeel/GlassDrawing.h"

//==============================================================================
void UiLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // Menus take their colours from set 7 throughout, as none of these drawing methods is handed a
    // component that set_of could look up.
    const auto& set = colours[7];
    const juce::Colour background (set.button_off);
    g.fillAll (background);
    // The stripe colour is the background with about 7 percent of the font colour laid over it,
    // and every third row gets it: rows 0, 3, 6 and 9 in a height of 10.
    g.setColour (background.overlaidWith (juce::Colour (set.area_font).withAlpha ((juce::uint8) 0x12)));
    for (int y = 0; y < height; y += 3)
        g.fillRect (0, y, width, 1);
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x99));
    g.drawRect (0, 0, width, height, 1);
}

void UiLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool is_separator,
                                       bool is_active, bool is_highlighted, bool is_ticked, bool has_sub_menu,
                                       const juce::String& text, const juce::String& shortcut,
                                       const juce::Drawable* icon, const juce::Colour*)
{
    // Separators are left to the JUCE base class, with the text, icon and state arguments blanked.
    if (is_separator)
    {
        LookAndFeel_V2::drawPopupMenuItem (g, area, true, is_active, false, false, false, {}, {}, nullptr, nullptr);
        return;
    }
    const auto& set = colours[7];
    auto r = area.reduced (1);
    // Highlighting is tested before the tick, so the row under the mouse looks the same whether
    // ticked or not. A ticked row gets the same colour at about 70 percent.
    if (is_highlighted)
    {
        g.setColour (juce::Colour (set.button_on));
        g.fillRect (r);
        g.setColour (juce::Colour (set.button_on_font));
    }
    else if (is_ticked)
    {
        g.setColour (juce::Colour (set.button_on).withAlpha ((juce::uint8) 0xb2));
        g.fillRect (r);
        g.setColour (juce::Colour (set.button_on_font));
    }
    else
        g.setColour (juce::Colour (set.button_off_font));
    // Must come after setColour, which would replace the opacity. It dims the tick, the arrow and
    // both texts drawn from here on; the row's fill is already painted, and the icon brings its
    // own opacity.
    if (! is_active)
        g.setOpacity (0.3f);

    auto font = getPopupMenuFont();
    // The text may take up the row height divided by 1.3, so a row of 26 allows 20.
    // getIdealPopupMenuItemSize uses the same ratio, so a row is measured with the font it is
    // drawn in.
    font.setHeight (juce::jmin (font.getHeight(), (float) area.getHeight() / 1.3f));
    g.setFont (font);

    // The column is cut off the left whether or not there is anything to put in it, which lines up
    // the texts of all rows. With r 20 high it is 25 wide, and 19 by 14 remain after the inset.
    const auto icon_area = r.removeFromLeft ((r.getHeight() * 5) / 4).reduced (3).toFloat();
    // An icon takes the place of the tick, so a ticked item with an icon is recognised by its row
    // colour alone.
    if (icon != nullptr)
        icon->drawWithin (g, icon_area, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);
    else if (is_ticked)
    {
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (icon_area, true));
    }

    if (has_sub_menu)
    {
        const float arrow_h = 0.6f * getPopupMenuFont().getAscent();
        // removeFromRight shortens r as well, so the text and the shortcut drawn afterwards stop
        // before the arrow.
        const float x = (float) r.removeFromRight ((int) arrow_h).getX();
        const float half_h = (float) r.getCentreY();
        juce::Path p;
        p.addTriangle (x, half_h - arrow_h * 0.5f, x, half_h + arrow_h * 0.5f, x + arrow_h * 0.6f, half_h);
        g.fillPath (p);
    }

    r.removeFromRight (3);
    // The name and the shortcut share one rectangle, aligned to opposite ends. The name is fitted
    // into one line by squeezing; the shortcut may end in an ellipsis.
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);
    if (shortcut.isNotEmpty())
    {
        auto small = font;
        small.setHeight (small.getHeight() * 0.75f);
        small.setHorizontalScale (0.95f);
        g.setFont (small);
        g.drawText (shortcut, r, juce::Justification::centredRight, true);
    }
}

void UiLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                const juce::String& name)
{
    g.setFont (getPopupMenuFont().boldened());
    g.setColour (juce::Colour (colours[7].button_on));
    // The header sits on the lower edge of the top 80 percent of its area, leaving a gap before
    // the first item. In a width of 200 the text may run from 12 to 196.
    g.drawFittedText (name, area.getX() + 12, area.getY(), area.getWidth() - 16, (int) ((float) area.getHeight() * 0.8f),
                      juce::Justification::bottomLeft, 1);
}

juce::Font UiLookAndFeel::getPopupMenuFont() { return default_font; }

void UiLookAndFeel::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool up)
{
    const juce::Colour on (colours[7].button_on);
    const float w = (float) width, h = (float) height;
    // The fill is solid from the menu's outer edge to half height and then fades out towards the
    // items: downwards for the upper arrow, upwards for the lower one. The items therefore seem to
    // slide under it.
    g.setGradientFill (juce::ColourGradient (on, 0.0f, h * 0.5f, on.withAlpha (0.0f), 0.0f, up ? h : 0.0f, false));
    g.fillRect (0, 0, width, height);
    // y1 is the base and y2 the tip. Swapping the two heights turns the triangle over.
    const float y1 = up ? 0.6f * h : 0.3f * h, y2 = up ? 0.3f * h : 0.6f * h;
    juce::Path p;
    p.addTriangle (w / 2.0f - 0.3f * h, y1, w / 2.0f + 0.3f * h, y1, w / 2.0f, y2);
    g.setColour (juce::Colour (colours[7].button_on_font).withAlpha ((juce::uint8) 0xcc));
    g.fillPath (p);
}

void UiLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool is_separator, int standard_height,
                                               int& ideal_width, int& ideal_height)
{
    // A separator takes half a standard row, 11 for 22, or 10 when no standard height is given.
    if (is_separator)
    {
        ideal_width = 50;
        ideal_height = standard_height > 0 ? standard_height / 2 : 10;
        return;
    }
    auto font = getPopupMenuFont();
    // The same limit as in drawPopupMenuItem. Without it the width would be measured with a larger
    // font than the one drawn.
    if (standard_height > 0 && font.getHeight() > (float) standard_height / 1.3f)
        font.setHeight ((float) standard_height / 1.3f);
    ideal_height = standard_height > 0 ? standard_height : juce::roundToInt (font.getHeight() * 1.3f);
    // The two extra row heights hold the icon column and the sub-menu arrow. A text 80 wide in a
    // row of 26 asks for 132. The text width is rounded up so that a lost fraction does not
    // squeeze it.
    ideal_width = (int) std::ceil (font.getStringWidthFloat (text)) + ideal_height * 2;
}

//==============================================================================
static float display_scale()
{
    // The user area of the primary display against the 900 pixels the sizes were made for;
    // without a primary display, the first one, else 900.
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = displays.getPrimaryDisplay();
    if (display == nullptr && ! displays.displays.isEmpty())
        display = &displays.displays.getReference (0);
    const float h = display != nullptr ? (float) display->userArea.getHeight() : 900.0f;
    // Worked out on each call, so the alert sizes follow a change of display. A user area 1350
    // high gives 1.5, which makes alert buttons 45 high, the message font 30 and the other alert
    // font 25.5.
    return h / 900.0f;
}

juce::AlertWindow* UiLookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message,
                                                     const juce::String& button1, const juce::String& button2,
                                                     const juce::String& button3, juce::MessageBoxIconType icon,
                                                     int num_buttons, juce::Component* associated)
{
    // The base class builds the window with its buttons; they have to exist before the loop below
    // can recolour them. The caller takes over the window.
    auto* window = LookAndFeel_V2::createAlertWindow (title, message, button1, button2, button3, icon, num_buttons,
                                                      associated);
    // Looks at direct children alone, and the cast skips whatever is not a text button.
    for (auto* child : window->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xffffffff));
    return window;
}

void UiLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& text_area,
                                  juce::TextLayout& layout)
{
    g.fillRoundedRectangle (alert.getLocalBounds().toFloat(), 10.0f);

    // The icon is at most 100 high and less in a low window. With extra components or more than
    // two buttons it is tied to the text as well, so that it does not reach behind them: a text
    // area 40 high allows 90.
    int size = juce::jmin (100, alert.getHeight() + 20);
    if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
        size = juce::jmin (size, text_area.getHeight() + 50);
    // Shifted up and left by a tenth of its size, so the icon is partly cut off by the window's
    // corner: a size of 100 starts at -10, -10.
    const juce::Rectangle<int> icon_rect (-size / 10, -size / 10, size, size);

    juce::Path shape;
    juce::String character;
    juce::Colour colour;
    switch (alert.getAlertType())
    {
        case juce::MessageBoxIconType::WarningIcon:
            character = "!";
            colour = juce::Colour (0x55ff5555);
            shape.addTriangle ((float) icon_rect.getX() + (float) size * 0.5f, (float) icon_rect.getY(),
                               (float) icon_rect.getRight(), (float) icon_rect.getBottom(), (float) icon_rect.getX(),
                               (float) icon_rect.getBottom());
            shape = shape.createPathWithRoundedCorners (5.0f);
            break;
        case juce::MessageBoxIconType::InfoIcon:
            character = "i";
            colour = juce::Colour (0x605555ff);
            shape.addEllipse (icon_rect.toFloat());
            break;
        case juce::MessageBoxIconType::QuestionIcon:
            character = "?";
            colour = juce::Colour (0x40b69900);
            shape.addEllipse (icon_rect.toFloat());
            break;
        // The shape stays empty here, which later skips both the icon and the shift of the text.
        case juce::MessageBoxIconType::NoIcon:
        default:
            break;
    }

    int shift = 0;
    if (! shape.isEmpty())
    {
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (juce::Font ((float) size * 0.9f, juce::Font::bold), character, (float) icon_rect.getX(),
                              (float) icon_rect.getY(), (float) size, (float) size, juce::Justification::centred, 1);
        // The letter joins the same path as the triangle or circle. With the even-odd rule set
        // next, areas covered twice count as outside, so the letter appears as a hole through
        // which the window shows. With non-zero winding it could vanish into the shape.
        glyphs.createPath (shape);
        shape.setUsingNonZeroWinding (false);
        g.setColour (colour);
        g.fillPath (shape);
        // The message moves right to clear the icon; without an icon it keeps the full text area.
        shift = 50;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    layout.draw (g, text_area.withTrimmedLeft (shift).toFloat());
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRect (0, 0, alert.getWidth(), alert.getHeight(), 2);
}

int UiLookAndFeel::getAlertBoxWindowFlags() { return 257; }

int UiLookAndFeel::getAlertWindowButtonHeight() { return (int) (display_scale() * 30.0f); }

juce::Font UiLookAndFeel::getAlertWindowMessageFont() { return default_font.withHeight (display_scale() * 20.0f); }

juce::Font UiLookAndFeel::getAlertWindowFont() { return default_font.withHeight (display_scale() * 17.0f); }

//==============================================================================
juce::String UiLookAndFeel::tooltip_footer()
{
    // Part of every tooltip's layout, so it counts towards the measured size as well as being
    // drawn.
    return "\n\n" + juce::String::repeatedString ("_", 73) + "\n\nNERVES ARE ON THE EDGE?\n"
           + juce::String::repeatedString ("-", 23) + "\nTool tips you can disable in the setup.";
}

juce::TextLayout UiLookAndFeel::make_tooltip_layout (const juce::String& text, juce::Colour colour)
{
    // getTooltipBounds and drawTooltip both build their layout here, so the window is sized for
    // exactly what is painted into it. The colour has no influence on the size, which is why the
    // measuring call can pass plain black.
    juce::AttributedString s;
    s.setJustification (juce::Justification::centredLeft);
    s.setWordWrap (juce::AttributedString::byWord);
    // The face is made once with the look-and-feel; building it per call cost a font parse per tooltip.
    s.append (text + tooltip_footer(), juce::Font (tooltip_typeface).withHeight (15.0f), colour);
    juce::TextLayout layout;
    // Lines wrap at 530, which also bounds the width of the tooltip window.
    layout.createLayout (s, 530.0f);
    return layout;
}

juce::Rectangle<int> UiLookAndFeel::getTooltipBounds (const juce::String& text, juce::Point<int> screen_pos,
                                                      juce::Rectangle<int> parent_area)
{
    const auto layout = make_tooltip_layout (text, juce::Colours::black);
    // The extra 30 and 20 are the margins around the text; drawTooltip relies on them, as it
    // centres the layout in the window.
    const int w = (int) (layout.getWidth() + 30.0f), h = (int) (layout.getHeight() + 20.0f);
    // The tooltip opens towards the roomier half of the parent. In a parent from 0 to 1000, a tip
    // 300 wide for a pointer at 800 starts at 488 and ends 12 before the pointer; for a pointer at
    // 200 it starts at 224.
    const int x = screen_pos.x > parent_area.getCentreX() ? screen_pos.x - (w + 12) : screen_pos.x + 24;
    const int y = screen_pos.y > parent_area.getCentreY() ? screen_pos.y - (h + 6) : screen_pos.y + 6;
    // A tooltip too large for the chosen side would stick out, so it is pushed back inside the
    // parent, even if it then covers the pointer.
    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parent_area);
}

void UiLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (0, 0, width, height, 1);
    const auto layout = make_tooltip_layout (text, findColour (juce::TooltipWindow::textColourId));
    // Half the spare width goes to the left of the text, about 15 for a window sized by
    // getTooltipBounds. The layout's centred-left justification does the same for the height.
    layout.draw (g, { ((float) width - layout.getWidth()) / 2.0f, 0.0f, (float) width, (float) height });
}

//==============================================================================
void UiLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool, bool)
{
    // The thickness follows the smaller side: 16 gives 1.2.
    const float t = (float) juce::jmin (w, h) * 0.075f;
    g.setColour (juce::Colour (colours[7].area_font));
    // Four diagonals, at 0, 0.3, 0.6 and 0.9, run from the bottom edge to the right edge and get
    // shorter towards the corner. Their ends lie one pixel outside, so the clipping cuts them
    // flush with the edges.
    for (float i = 0.0f; i < 1.0f; i += 0.3f)
        g.drawLine ((float) w * i + t, (float) h + 1.0f, (float) w + 1.0f, (float) h * i + t, t);
}

// Nothing is painted behind the content of a resizable window, so the content has to cover its own
// area. The border method below is empty in the same way.
void UiLookAndFeel::fillResizableWindowBackground (juce::Graphics&, int, int, const juce::BorderSize<int>&,
                                                   juce::ResizableWindow&)
{
}

void UiLookAndFeel::drawResizableWindowBorder (juce::Graphics&, int, int, const juce::BorderSize<int>&,
                                               juce::ResizableWindow&)
{
}

void UiLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                int title_x, int title_w, const juce::Image* icon, bool text_on_left)
{
    if (w * h == 0)
        return;
    const bool active = window.isActiveWindow();
    // A contrast of 0 leaves the background colour as it is, so the bar of an active window blends
    // with the window and an inactive one stands out from it.
    g.fillAll (window.getBackgroundColour().contrasting (active ? 0.0f : 0.25f));

    const auto font = default_font.withHeight ((float) h * 0.65f);
    g.setFont (font);
    int text_w = (int) std::ceil (font.getStringWidthFloat (window.getName()));
    int icon_w = 0, icon_h = 0;
    // The height test guards the division below. Without a usable icon both sizes stay 0 and the
    // title takes all the room.
    if (icon != nullptr && icon->getHeight() > 0)
    {
        icon_h = (int) font.getHeight();
        // Scales the icon to the text height in its own proportions and adds 4 for a gap: a 32 by
        // 32 image at height 13 takes 17.
        icon_w = icon->getWidth() * icon_h / icon->getHeight() + 4;
    }
    // From here text_w covers icon and title together, limited to the title area; the position is
    // worked out for both as one block.
    text_w = juce::jmin (title_w, text_w + icon_w);
    // Centred in the whole window rather than in the title area, then pushed back if it leaves
    // that area. With w = 400 and a title area from 10 to 310, a block of 200 stays at 100, while
    // one of 260 would end at 330 and moves from 70 to 50. The limit on text_w keeps this from
    // going left of title_x.
    int text_x = text_on_left ? title_x : juce::jmax (title_x, (w - text_w) / 2);
    if (text_x + text_w > title_x + title_w)
        text_x = title_x + title_w - text_w;
    if (icon != nullptr && icon_w > 0)
    {
        g.setOpacity (active ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, text_x, (h - icon_h) / 2, icon_w, icon_h, juce::RectanglePlacement::centred, false);
        // The title gets what the icon leaves of the block.
        text_x += icon_w;
        text_w -= icon_w;
    }
    // A title colour set on the window or on this look-and-feel is used; otherwise one is derived
    // from the background, weaker for an inactive window.
    if (window.isColourSpecified (juce::DocumentWindow::textColourId) || isColourSpecified (juce::DocumentWindow::textColourId))
        g.setColour (window.findColour (juce::DocumentWindow::textColourId));
    else
        g.setColour (window.getBackgroundColour().contrasting (active ? 0.7f : 0.4f));
    g.drawText (window.getName(), text_x, 0, text_w, h, juce::Justification::centredLeft, true);
}

juce::Button* UiLookAndFeel::createDocumentWindowButton (int type)
{
    // The shapes are drawn in any convenient units, because paintButton scales them to fit; just
    // their proportions count. The caller takes over the returned button, and a type that matches
    // none of the three gives nullptr.
    juce::Path shape;
    if (type == juce::DocumentWindow::closeButton)
    {
        shape.addLineSegment ({ 0.0f, 0.0f, 1.0f, 1.0f }, 0.35f);
        shape.addLineSegment ({ 1.0f, 0.0f, 0.0f, 1.0f }, 0.35f);
        return new GlassWindowButton ("close", juce::Colour (0xff991100), shape, shape);
    }
    if (type == juce::DocumentWindow::minimiseButton)
    {
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, 0.25f);
        return new GlassWindowButton ("minimise", juce::Colour (0xffdfce89), shape, shape);
    }
    if (type == juce::DocumentWindow::maximiseButton)
    {
        shape.addLineSegment ({ 0.5f, 0.0f, 0.5f, 1.0f }, 0.25f);
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, 0.25f);
        // The toggled symbol shows two overlapping window frames. It is built as lines and turned
        // into an outline by the stroke, because paintButton fills its shapes and would otherwise
        // paint the frames as solid blocks.
        juce::Path outline, toggled;
        outline.startNewSubPath (45.0f, 100.0f);
        outline.lineTo (0.0f, 100.0f);
        outline.lineTo (0.0f, 0.0f);
        outline.lineTo (100.0f, 0.0f);
        outline.lineTo (100.0f, 45.0f);
        outline.addRectangle (45.0f, 45.0f, 100.0f, 100.0f);
        juce::PathStrokeType (30.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createStrokedPath (toggled, outline);
        return new GlassWindowButton ("maximise", juce::Colour (0xffdfce89), shape, toggled);
    }
    return nullptr;
}

UiLookAndFeel::GlassWindowButton::GlassWindowButton (const juce::String& name, juce::Colour c, const juce::Path& normal,
                                                     const juce::Path& toggled)
    : juce::Button (name), colour (c), normal_shape (normal), toggled_shape (toggled)
{
}

void UiLookAndFeel::GlassWindowButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // Pressing counts together with highlighting: a button held down with the mouse moved off it
    // returns to 0.55. A disabled button shows half of whatever applies.
    float alpha = highlighted && down ? 1.0f : highlighted ? 0.8f : 0.55f;
    if (! isEnabled())
        alpha *= 0.5f;
    // Fits a circle into the shorter side with a margin and centres it vertically in a tall
    // button. For 24 by 30, d starts at 20, x becomes 3, y becomes 3 + 3 = 6 and d ends at 18, so
    // the circle spans 6 to 24.
    float d = (float) juce::jmin (getWidth(), getHeight()) - 4.0f;
    float x = 2.0f + 0.05f * d;
    float y = (float) std::abs (getWidth() - getHeight()) / 2.0f + x;
    d *= 0.9f;
    // The colour literal has no alpha of its own and would be invisible without withAlpha.
    g.setColour (juce::Colour (0x999999).withAlpha (alpha));
    g.fillEllipse (x, y, d, d);
    // Moving in by 2 on each side leaves a ring of the grey circle as a rim around the glass. The
    // glass is not given alpha, so hovering and pressing show in the rim and the symbol.
    x += 2.0f;
    y += 2.0f;
    d -= 4.0f;
    zel::draw_glass_knob_point (g, x, y, d, colour, 1.0f);
    const auto& shape = getToggleState() ? toggled_shape : normal_shape;
    g.setColour (juce::Colours::black.withAlpha (alpha * 0.6f));
    // The symbol is fitted into the middle 40 percent of the glass, with 30 percent free on each
    // side: a diameter of 14 leaves it a square of 5.6.
    g.fillPath (shape, shape.getTransformToScaleToFit (x + 0.3f * d, y + 0.3f * d, 0.4f * d, 0.4f * d, true));
}
