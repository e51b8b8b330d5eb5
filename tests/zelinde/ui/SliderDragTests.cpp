// Faders and knobs dragged by a hand at the default slider settings: slowly (one pixel per
// mouse event) and fast (eight), through the real sliders of the open editor.
#include "EditorTestSupport.h"
#include "WindowFixture.h"

#include "zelinde/ui/popups/Zelinde_Ui_ENVPopup.h"
#include "zelinde/ui/widgets/Zelinde_Ui_DualSlider.h"

namespace
{
// Feeds handmade mouse events straight to a slider's mouse handlers, in the slider's own
// coordinates, so the real pointer does not have to move. Results are read as a share of the
// slider's travel, which makes ranges with different limits and curves comparable.
class ZelindeSliderDrag : public zelindeuitest::WindowFixture
{
protected:
    // Presses at `from` and moves straight to `to` in events `step` pixels apart, 10 ms apart.
    static void drag (juce::Slider& slider, juce::Point<float> from, juce::Point<float> to, float step)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        auto time = juce::Time::getCurrentTime();
        auto event = [&] (juce::Point<float> at, bool dragged, juce::ModifierKeys mods) {
            // Only the timestamps advance, nothing waits. At 10 ms an event, 1 pixel means 100 px
            // a second and 8 pixels 800, which is the pace a speed-sensitive slider would react
            // to.
            time += juce::RelativeTime::milliseconds (10);
            return juce::MouseEvent (source, at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &slider, &slider, time, from,
                                     time, 1, dragged);
        };
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        slider.mouseDown (event (from, false, left));
        const float length = from.getDistanceFrom (to);
        // The step is adjusted so that the last event falls on the target: 30 px at 8 px an event
        // gives 4 events of 7.5 px. At least one drag event is sent, however short the way.
        const int steps = juce::jmax (1, juce::roundToInt (length / step));
        for (int i = 1; i <= steps; ++i)
            slider.mouseDrag (event (from + (to - from) * ((float) i / (float) steps), true, left));
        slider.mouseUp (event (to, true, juce::ModifierKeys()));
    }

    static double proportion (juce::Slider& s) { return s.valueToProportionOfLength (s.getValue()); }

    static void set_proportion (juce::Slider& s, double p)
    {
        // Synchronous, so listeners have seen the start value before the drag begins.
        s.setValue (s.proportionOfLengthToValue (p), juce::sendNotificationSync);
    }
};

struct Pace
{
    const char* name;
    float pixels_per_event;
};
const Pace paces[] = { { "slow", 1.0f }, { "fast", 8.0f } };
} // namespace

TEST_F (ZelindeSliderDrag, AFaderDraggedOverItsLengthGoesOverItsWholeRangeAtAnyPace)
{
    // The table below takes a slider from the popup, so the popup has to be open first.
    ASSERT_TRUE (window->open_env_popup_of_button (window->input_env_popup_button_1_1.get()));
    ASSERT_NE (window->env_popup, nullptr);
    struct Fader
    {
        const char* name;
        juce::Slider* slider;
    };
    const Fader faders[] = {
        { "amp decay", window->amp_env_decay_slider->front_slider.get() },
        { "amp release", window->amp_env_release_slider->front_slider.get() },
        { "envelope popup decay", window->env_popup->decay_slider.get() },
    };
    for (const auto& f : faders)
    {
        auto& s = *f.slider;
        ASSERT_EQ (s.getSliderStyle(), juce::Slider::LinearVertical) << f.name;
        // In a fader of 20 px one pixel is already 5% of the travel, half of the tolerance used
        // below.
        ASSERT_GT (s.getHeight(), 20) << f.name;
        const float x = (float) s.getWidth() / 2.0f, h = (float) s.getHeight();
        for (const auto& pace : paces)
        {
            // Bottom to top, then half way back down.
            set_proportion (s, 0.0);
            // h - 1 is the last row inside the slider.
            drag (s, { x, h - 1.0f }, { x, 0.0f }, pace.pixels_per_event);
            EXPECT_GT (proportion (s), 0.9) << f.name << ", " << pace.name << " up";
            // Starts from the value the first drag left, near the top, without a reset.
            drag (s, { x, 0.0f }, { x, h / 2.0f }, pace.pixels_per_event);
            EXPECT_NEAR (proportion (s), 0.5, 0.1) << f.name << ", " << pace.name << " half way down";
        }
    }
}

TEST_F (ZelindeSliderDrag, AKnobTurnsOverItsRangeInAFewKnobWidthsAndSmallMovesStaySmall)
{
    struct Knob
    {
        const char* name;
        juce::Slider* slider;
    };
    const Knob knobs[] = {
        { "filter 1 cutoff", window->filter_cutoff_slider_1->front_slider.get() },
        { "delay", window->delay_slider->front_slider.get() },
    };
    for (const auto& k : knobs)
    {
        auto& s = *k.slider;
        ASSERT_TRUE (s.isRotary()) << k.name;
        const auto centre = s.getLocalBounds().toFloat().getCentre();
        for (const auto& pace : paces)
        {
            // 300 px, about seven knob widths at the default window size, take it from end to end.
            set_proportion (s, 0.0);
            // The target may lie far outside the knob; a drag that has begun counts on beyond its
            // edges.
            drag (s, centre, centre.translated (0.0f, -300.0f), pace.pixels_per_event);
            EXPECT_GT (proportion (s), 0.95) << k.name << ", " << pace.name;
            // A short move is a fine adjustment, not a jump.
            set_proportion (s, 0.5);
            // 30 px is a tenth of the 300 px that cover the range, so 0.5 should move to about
            // 0.6.
            drag (s, centre, centre.translated (0.0f, -30.0f), pace.pixels_per_event);
            EXPECT_NEAR (proportion (s), 0.6, 0.03) << k.name << ", " << pace.name << " 30 px";
        }
    }
}
