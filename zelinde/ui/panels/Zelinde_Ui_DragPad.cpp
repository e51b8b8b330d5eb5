/*
 * Turns a pointer position on a square pad into four morph amounts. DragPad receives the mouse,
 * starts timed changes of the amounts and reports the point to its owner, Zelinde_Ui_DragPad,
 * which stores it and draws the marker. The marker jumps at once, while the amounts move over the
 * motor time.
 */
#include "zelinde/ui/panels/Zelinde_Ui_DragPad.h"

#include "zelinde/core/params/ChangeParamOverTime.h"
#include "zelinde/ui/lookandfeel/GlassDrawing.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"
#include "zelinde/ui/lookandfeel/Zelinde_Ui_Refresher.h"

namespace
{
// Drags can continue outside the component, so positions beyond either edge are held at 0 or 1.
float fraction (int position, int size) noexcept
{
    if (position < 0)
        return 0.0f;
    if (position > size)
        return 1.0f;
    return (float) position / (float) size;
}

float unit (float x) noexcept { return juce::jlimit (0.0f, 1.0f, x); }
} // namespace

DragPad::DragPad (ZelindeSynthData* sd, Zelinde_Ui_DragPad* owner) : synth_data (sd), pad_owner (owner) {}

DragPad::~DragPad() = default;

// Each value is 1 in one corner, in the order top left, top right, bottom left, bottom right, and
// falls to 0 at the centre. At (0.5, 0) the first two are 0.5 and the others 0; at (0.25, 0.25)
// only the first is non-zero, at 0.5.
DragPad::Targets DragPad::targets_for (float fx, float fy) noexcept
{
    return { unit (1.0f - fx - fy), unit (fx - fy), unit (fy - fx), unit (fx + fy - 1.0f) };
}

int DragPad::motor_time_ms() const { return (int) synth_data->slot->morph_motor_time->value; }

void DragPad::mouseDrag (const juce::MouseEvent& e)
{
    const auto at = e.getPosition();
    const float fx = fraction (at.x, getWidth());
    const float fy = fraction (at.y, getHeight());
    const int t = motor_time_ms();
    const auto targets = targets_for (fx, fy);
    auto& amounts = synth_data->slot->morph_state;
    // Groups 0 OSC, 1 FILTER, 2 FX, 3 ARP; started in corner order.
    ChangeParamOverTime::start (*amounts[0], targets.osc, t);
    ChangeParamOverTime::start (*amounts[1], targets.filter, t);
    ChangeParamOverTime::start (*amounts[3], targets.arp, t);
    ChangeParamOverTime::start (*amounts[2], targets.fx, t);
    pad_owner->set_point (fx, fy);
}

void DragPad::mouseDoubleClick (const juce::MouseEvent&)
{
    const int t = motor_time_ms();
    for (auto* amount : synth_data->slot->morph_state)
        ChangeParamOverTime::start (*amount, 0.0f, t);
    // The centre is the point where targets_for() gives four zeros, so the marker matches the
    // amounts just requested.
    pad_owner->set_point (0.5f, 0.5f);
}

//==============================================================================
Zelinde_Ui_DragPad::Zelinde_Ui_DragPad (Zelinde_Ui_Refresher* r)
    : refresher (r), look_and_feel (r->look_and_feel), pad (std::make_unique<DragPad> (r->synth_data, this))
{
    addAndMakeVisible (*pad);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    pad->setWantsKeyboardFocus (false);
    pad->setMouseClickGrabsKeyboardFocus (false);
}

Zelinde_Ui_DragPad::~Zelinde_Ui_DragPad() { pad.reset(); }

void Zelinde_Ui_DragPad::resized()
{
    const float sx = (float) getWidth() / design_width;
    const float sy = (float) getHeight() / design_height;
    pad->setBounds (0, 0, (int) (sx * design_width), (int) (sy * design_height));
}

void Zelinde_Ui_DragPad::paint (juce::Graphics& g)
{
    constexpr float diameter = 15.0f;
    const auto b = pad->getBounds().toFloat();
    // The travel is shortened by the diameter and a one-pixel margin on each side. On a pad 100
    // wide, x runs from 1 to 84 and the marker ends at 99.
    const float x = (b.getWidth() - diameter - 2.0f) * point_x + (b.getX() + 1.0f);
    const float y = (b.getHeight() - diameter - 2.0f) * point_y + (b.getY() + 1.0f);
    zel::draw_glass_knob_point (g, x, y, diameter,
                                juce::Colour (look_and_feel->colours.get_colour_set (6)->value_slider_track), 0.3f);
}

// Expects fractions from 0 to 1 and does not clamp them. It only moves the marker and leaves the
// morph amounts alone.
void Zelinde_Ui_DragPad::set_point (float x, float y)
{
    point_x = x;
    point_y = y;
    repaint();
}

std::unique_ptr<Zelinde_Ui_DragPad> make_drag_pad (Zelinde_Ui_Refresher* refresher)
{
    return std::make_unique<Zelinde_Ui_DragPad> (refresher);
}
