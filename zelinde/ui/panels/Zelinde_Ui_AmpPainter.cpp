/*
 * Draws the oscilloscope and runs its switches and time slider. A 50 ms timer repaints the screen
 * area and copies parameter values to the controls; clicks and slider moves only write parameters,
 * so the parameters remain the single source of state. Each paint picks one trigger position from
 * oscillator 1 and uses it for all enabled traces, which keeps them aligned in time. The ring
 * buffers come from the ScopeRings base and are only read here.
 */
#include "zelinde/ui/panels/Zelinde_Ui_AmpPainter.h"

#include "zelinde/core/dsp/RuntimeNotifyer.h"
#include "zelinde/core/params/SlotParameters.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"

#include <cmath>

namespace
{
// Positions are in design units of 1465 by 180 and are scaled in resized(). Rows are matched by
// index with the button arrays in the constructor and in resized(), so all three must keep the
// same order.
struct ButtonRow
{
    const char* text;
    float x, y;
    const char* tooltip;
};

// In member order.
const ButtonRow button_rows[] = {
    { "OSC1", 30, 20, "Turns visualisation for OSC 1 on or off." },
    { "OSC2", 30, 40, "Turns visualisation for OSC 2 on or off." },
    { "OSC3", 30, 60, "Turns visualisation for OSC 3 on or off." },
    { "EQ OUT", 30, 90, "Turns visualisation for the EQ BANK output on or off." },
    { "MAIN OUT", 30, 110, "Turns visualisation for the MAIN output on or off." },
    { "F1 OUT", 1375, 20, "Turns visualisation for FILTER 1 OUTPUT on or off." },
    { "F2 OUT", 1375, 40, "Turns visualisation for FILTER 2 OUTPUT on or off." },
    { "F3 OUT", 1375, 60, "Turns visualisation for FILTER 3 OUTPUT on or off." },
    { "F1 X-MOD", 1375, 90, "Turns visualisation for the FILTER 1 MOD MIX on or off." },
    { "F2 X-MOD", 1375, 110, "Turns visualisation for the FILTER 2 MOD MIX on or off." },
    { "F3 X-MOD", 1375, 130, "Turns visualisation for the FILTER 3 MOD MIX on or off." },
    { "AMP ENV", 30, 130, "Turns visualisation for the AMP envelope on or off." },
};
} // namespace

Zelinde_Ui_AmpPainter::Zelinde_Ui_AmpPainter (ZelindeSynthData* data, UiLookAndFeel* lf)
    : ScopeRings (data->runtime_notifier), synth_data (data), look_and_feel (lf)
{
    // A plain component that draws nothing itself; its bounds tell paint() and the timer where the
    // traces go.
    screen = std::make_unique<juce::Component>();
    addAndMakeVisible (*screen);

    time_slider = std::make_unique<juce::Slider>();
    time_slider->setTooltip ("Define the drawn time (max = 1 second).");
    time_slider->setRange (0.001, 1.0, 0.001);
    time_slider->setSliderStyle (juce::Slider::LinearHorizontal);
    time_slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
    time_slider->setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffffff00));
    time_slider->setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff161616));
    time_slider->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffffff00));
    time_slider->addListener (this);
    addAndMakeVisible (*time_slider);

    std::unique_ptr<juce::TextButton>* buttons[] = { &osc_1_button,        &osc_2_button,        &osc_3_button,
                                                     &eq_button,           &out_button,          &filter_1_button,
                                                     &filter_2_button,     &filter_3_button,     &filter_mod_1_button,
                                                     &filter_mod_2_button, &filter_mod_3_button, &amp_env_button };
    for (size_t i = 0; i < std::size (buttons); ++i)
    {
        auto b = std::make_unique<juce::TextButton> ("new button");
        b->setButtonText (button_rows[i].text);
        b->setTooltip (button_rows[i].tooltip);
        b->addListener (this);
        addAndMakeVisible (*b);
        *buttons[i] = std::move (b);
    }

    // Property "0" starts at 5, the value update_buttons() uses for "off", so a switch that is off
    // needs no first update. After the two calls below the loop no child is opaque, while this
    // panel is, and paint() therefore has to fill its whole area.
    for (auto* child : getChildren())
    {
        child->getProperties().set ("0", 5);
        child->setOpaque (dynamic_cast<juce::Button*> (child) == nullptr);
    }
    screen->setOpaque (false);
    time_slider->setOpaque (false);
    setOpaque (true);

    // The controls are matched to the parameters once before the timer starts, so the first
    // display does not wait for a tick.
    update_buttons();
    startTimer (50);
}

Zelinde_Ui_AmpPainter::~Zelinde_Ui_AmpPainter()
{
    // Stopped first, since the timer callback uses the screen, slider and buttons that are
    // destroyed next.
    stopTimer();
    time_slider.reset();
    screen.reset();
    for (auto* b : { &osc_1_button, &osc_2_button, &osc_3_button, &eq_button, &out_button, &filter_1_button,
                     &filter_2_button, &filter_3_button, &filter_mod_1_button, &filter_mod_2_button,
                     &filter_mod_3_button, &amp_env_button })
        b->reset();
}

// Pairs each button with its parameter and with the values written to properties "0" and "5" while
// it is on. The order differs from button_rows, so entries must be matched by button pointer and
// not by index.
std::array<Zelinde_Ui_AmpPainter::Switch, 12> Zelinde_Ui_AmpPainter::switches() const
{
    auto& s = *synth_data->slot;
    return { { { osc_1_button.get(), s.osci_show_osc[0], 0, 17 },
               { osc_2_button.get(), s.osci_show_osc[1], 0, 18 },
               { osc_3_button.get(), s.osci_show_osc[2], 0, 19 },
               { filter_1_button.get(), s.osci_show_flt[0], 2, 17 },
               { filter_2_button.get(), s.osci_show_flt[1], 2, 18 },
               { filter_3_button.get(), s.osci_show_flt[2], 2, 19 },
               { filter_mod_1_button.get(), s.osci_show_flt_env[0], 2, 17 },
               { filter_mod_2_button.get(), s.osci_show_flt_env[1], 2, 18 },
               { filter_mod_3_button.get(), s.osci_show_flt_env[2], 2, 19 },
               { eq_button.get(), s.osci_show_eq, 3, 17 },
               { out_button.get(), s.osci_show_out, 4, 17 },
               { amp_env_button.get(), s.osci_show_out_env, 4, 18 } } };
}

void Zelinde_Ui_AmpPainter::timerCallback()
{
    // Only the trace area is redrawn on a tick; the frame and arrows around it do not move.
    repaint (screen->getBounds());
    update_buttons();
}

void Zelinde_Ui_AmpPainter::update_buttons()
{
    // Sent without notification: the slider limits its value to at least 0.001, so a notified
    // update would write that back over a stored 0.
    time_slider->setValue (synth_data->slot->osci_show_range->get_value(), juce::dontSendNotification);
    for (const auto& sw : switches())
    {
        auto& props = sw.button->getProperties();
        const bool on = sw.parameter->is_on();
        const int set = on ? sw.on_set : 5;
        // A missing property converts to 0, which is also the "on" value of the OSC buttons.
        // Without the contains() test such a button could be taken as up to date before it was
        // ever set.
        if ((int) props["0"] == set && props.contains ("0"))
            continue;
        props.set ("0", set);
        props.set ("5", on ? sw.on_colour_id : 0);
        sw.button->repaint();
    }
}

// Only the parameter changes here; the button takes its new look when update_buttons() next runs.
void Zelinde_Ui_AmpPainter::buttonClicked (juce::Button* button)
{
    for (const auto& sw : switches())
        if (sw.button == button)
        {
            sw.parameter->toggle();
            return;
        }
}

void Zelinde_Ui_AmpPainter::sliderValueChanged (juce::Slider* slider)
{
    if (slider == time_slider.get())
        synth_data->slot->osci_show_range->set_value ((float) slider->getValue());
}

// Scales the design layout to the current size, each axis on its own and truncated to whole
// pixels. At a width of 2930 the factor is 2, so the screen starts at x = 240 and is 2450 wide.
void Zelinde_Ui_AmpPainter::resized()
{
    const float sx = (float) getWidth() / design_width;
    const float sy = (float) getHeight() / design_height;
    auto place = [sx, sy] (juce::Component& c, float x, float y, float w, float h) {
        c.setBounds ((int) (x * sx), (int) (y * sy), (int) (w * sx), (int) (h * sy));
    };
    place (*screen, 120, 20, 1225, 130);
    place (*time_slider, 110, 150, 1250, 20);
    juce::TextButton* buttons[] = { osc_1_button.get(),        osc_2_button.get(),        osc_3_button.get(),
                                    eq_button.get(),           out_button.get(),          filter_1_button.get(),
                                    filter_2_button.get(),     filter_3_button.get(),     filter_mod_1_button.get(),
                                    filter_mod_2_button.get(), filter_mod_3_button.get(), amp_env_button.get() };
    for (size_t i = 0; i < std::size (buttons); ++i)
        place (*buttons[i], button_rows[i].x, button_rows[i].y, 60, 20);

    left_arrow.clear();
    left_arrow.addTriangle (110 * sx, 75 * sy, 120 * sx, 85 * sy, 110 * sx, 95 * sy);
    right_arrow.clear();
    right_arrow.addTriangle (1355 * sx, 75 * sy, 1345 * sx, 85 * sy, 1355 * sx, 95 * sy);
}

// The product is truncated: a range of 0.1 at 48000 Hz gives 2400 samples.
int Zelinde_Ui_AmpPainter::shown_samples() const
{
    // The parameter, not the slider: a stored 0 (below the slider's range) draws nothing.
    return (int) (synth_data->slot->osci_show_range->get_value() * synth_data->runtime_notifier->sample_rate * 0.5);
}

// Steps back by the drawn length first, so that the trace read forward from the result does not
// run past the newest sample. With size 1000, position 200 and 300 shown, the search starts at
// 900; a mark at 850 is returned, and the trace ends at 150. The search visits at most size
// entries and gives 0 if no mark is found.
int Zelinde_Ui_AmpPainter::find_trigger (int shown) const
{
    const auto& starts = osc_1_buffer->switch_samples;
    const int size = osc_1_buffer->size();
    const int p = osc_1_buffer->position.load (std::memory_order_relaxed);
    int start = p - shown;
    if (start < 0)
        start += size;
    start = juce::jlimit (0, size, start);
    int index = start;
    for (int i = 0; i < size; ++i)
    {
        if (starts.at (index) != 0.0f)
            return index;
        if (--index < 0)
            index = size - 1;
    }
    return 0;
}

// Clamps before converting, since the 8-bit alpha would otherwise wrap. An alpha of 0.2 becomes
// 51.
juce::Colour Zelinde_Ui_AmpPainter::with_alpha (juce::Colour colour, float alpha) noexcept
{
    const auto a = alpha <= 0.0f ? 0 : alpha >= 1.0f ? 255 : juce::roundToInt (alpha * 255.0f);
    return colour.withAlpha ((juce::uint8) a);
}

// Draws each sample as a dot, with a faint bar from the centre line once per pixel column. The
// index is advanced before reading, so the first sample drawn is the one after start.
void Zelinde_Ui_AmpPainter::draw_wave (juce::Graphics& g, int start, int ring_size, float px, float x0, int centre,
                                       int amplitude, juce::Colour colour, const EndlessBuffer::Ring& ring, int count)
{
    if (count < 1)
        return;
    // One snapshot of the ring: its block holds at least the length read with it.
    const int length = ring.length();
    const SharedFloat* samples = ring.data();
    // The first and last 2 percent of the trace fade in and out. For 1000 samples the edge is 20,
    // so samples 10 and 990 are both drawn at half strength and half height.
    const float edge = 0.02f * (float) count;
    // Dots get stronger as samples spread out: 0.5 pixels per sample adds 0.4 for an alpha of 0.8,
    // and from 0.75 pixels on the boost stays at 0.6, which makes them fully opaque.
    const float dot_boost = juce::jmax (0.0f, juce::jmin (0.8f * px, 0.6f));
    int index = start;
    int last_column = 0;
    for (int i = 0; i < count; ++i)
    {
        if (++index >= ring_size)
            index = 0;
        // The wrap uses the caller's ring size, while this ring may be shorter; positions beyond
        // its own length read as silence.
        float s = index < length ? samples[index].load() : 0.0f;
        if (std::abs (s) <= 1e-8f)
            s = 0.0f;
        float x = (float) i * px + x0;
        if (std::abs (x) <= 1e-8f)
            x = 0.0f;
        const int column = (int) x;

        float f = 1.0f;
        if ((float) i < edge)
            f = (float) i / edge;
        else if ((float) i > 0.98f * (float) count)
            f = (float) (count - i) / edge;

        // Several samples can fall on one column, and translucent bars drawn over each other would
        // add up to a darker one. At 0.25 pixels per sample only the first of four draws a bar.
        const bool new_column = i == 0 || column != last_column;
        last_column = column;
        if (s >= 0.0f)
        {
            // Full scale reaches half the amplitude, and louder samples are cut at 1. With
            // amplitude 127 and no fade, 0.5 gives a dot 31.75 above the centre and a bar of 31
            // pixels.
            const float height = juce::jmin (s, 1.0f) * (float) amplitude * 0.5f * f;
            const int bar = (int) std::floor (height);
            if (new_column)
            {
                g.setColour (with_alpha (colour, 0.2f * f));
                g.fillRect (column, centre - bar, 1, bar);
            }
            g.setColour (with_alpha (colour, f * (0.4f + dot_boost)));
            g.fillRect (x, (float) centre - height, 1.0f, 1.0f);
        }
        else
        {
            // The negative factor turns the height positive again, so the bar grows down from the
            // centre line.
            const float height = juce::jmax (s, -1.0f) * (float) amplitude * -0.5f * f;
            const int bar = (int) std::floor (height);
            if (new_column)
            {
                g.setColour (with_alpha (colour, 0.2f * f));
                g.fillRect (column, centre, 1, bar);
            }
            g.setColour (with_alpha (colour, f * (0.4f + dot_boost)));
            g.fillRect (x, (float) centre + height, 1.0f, 1.0f);
        }
    }
}

void Zelinde_Ui_AmpPainter::paint (juce::Graphics& g)
{
    // A nested call returns without drawing; the flag has to be cleared at the end, or no later
    // paint would draw.
    if (is_painting)
        return;
    is_painting = true;

    auto& colours = look_and_feel->colours;
    g.fillAll (juce::Colour (colours[7].area));

    const int shown = shown_samples();
    const int size = osc_1_buffer->size();
    const int trigger = find_trigger (shown);

    const auto area = screen->getBounds();
    // Spreads the shown samples over the full width. With none shown the scale is 0, which avoids
    // a division by zero, and draw_wave() returns early.
    const float px = shown > 0 ? (float) area.getWidth() / (float) shown : 0.0f;
    // For an area at y = 20 with height 130 the centre is 84 and the amplitude 127, so full-scale
    // dots run from 20.5 to 147.5 and stay inside.
    const int centre = (int) ((float) area.getY() + 1.0f + (float) (area.getHeight() - 3) * 0.5f);
    const int amplitude = area.getHeight() - 3;

    const float sx = (float) getWidth() / design_width;
    const float sy = (float) getHeight() / design_height;
    g.setColour (juce::Colour (colours[5].area));
    g.fillRoundedRectangle (10.0f * sx, 2.0f, 1440.0f * sx, 198.0f * sy, 10.0f);
    g.setColour (juce::Colour (colours[7].oszi_1));
    g.fillRoundedRectangle (110.0f * sx, 20.0f * sy, 1245.0f * sx, 130.0f * sy, 10.0f);

    auto& s = *synth_data->slot;
    auto trace = [&] (Parameter* on, const EndlessBuffer::Ring& ring, juce::uint32 colour) {
        if (on->is_on())
            draw_wave (g, trigger, size, px, (float) area.getX(), centre, amplitude, juce::Colour (colour), ring, shown);
    };
    // Oscillator 1 has its own buffer, so osc_buffers starts at oscillator 2 and its index is one
    // lower than the switch's.
    trace (s.osci_show_osc[0], osc_1_buffer->samples, colours[0].oszi_1);
    trace (s.osci_show_osc[1], osc_buffers[0]->samples, colours[0].oszi_2);
    trace (s.osci_show_osc[2], osc_buffers[1]->samples, colours[0].oszi_3);
    trace (s.osci_show_eq, eq_buffer->samples, colours[3].oszi_1);
    const juce::uint32 filter_colours[] = { colours[2].oszi_1, colours[2].oszi_2, colours[2].oszi_3 };
    for (int i = 0; i < 3; ++i)
    {
        // A filter's output and its mod mix share one colour.
        trace (s.osci_show_flt[i], filter_out_buffers[i]->samples, filter_colours[i]);
        trace (s.osci_show_flt_env[i], filter_mod_buffers[i]->samples, filter_colours[i]);
    }
    trace (s.osci_show_out, main_out_buffer->samples, colours[4].oszi_1);
    trace (s.osci_show_out_env, amp_env_buffer->samples, colours[4].oszi_2);

    g.setColour (juce::Colour (colours[5].area));
    // The arrows are empty paths until resized() has built them.
    if (! right_arrow.isEmpty())
        g.fillPath (right_arrow);
    if (! left_arrow.isEmpty())
        g.fillPath (left_arrow);
    is_painting = false;
}
