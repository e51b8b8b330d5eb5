/*
 * Lays out, paints and sizes the main window from coordinates written in one design space, which
 * is stretched to the window by separate horizontal and vertical factors. update_size turns the
 * stored scale into a window size; the resulting setBounds leads JUCE into resized, which stores
 * the scale again and places the child components. The arpeggiator row takes a second pass, in
 * which place_arp_steps works from slot positions that resized has recorded under arp_layout_lock.
 * paint repeats the design coordinates for the backdrop, so moving a control does not move the
 * shape behind it. apply_slider_handling stands apart from the layout and sets slider styles and
 * drag behaviour.
 */
#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"

#include "zelinde/core/dsp/SignalTables.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/configs/ModulationSliderConfigBase.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"
#include "zelinde/ui/mainwindow/MainwindowPanels.h"
#include "zelinde/ui/widgets/Zelinde_Ui_DualSlider.h"

#include <cmath>

namespace
{
// Each product is truncated on its own, so a right edge is not trunc (c * (x + w)).
inline int scaled (float factor, float design) noexcept { return (int) (factor * design); }
} // namespace

// JUCE calls this when the window's size changes. The order matters: place_controls puts the step
// sliders back into their unrotated slots, the snapshot records those slots, and place_arp_steps
// then rotates from the record. A snapshot taken after the rotation would add the step offset once
// more with each resize.
void Zelinde_Ui_Mainwindow::resized()
{
    // Height alone defines the stored scale, and update_size later applies that one number to both
    // dimensions. A window stretched only sideways therefore keeps its stored factor, although c
    // below has changed.
    synth_data->slot->ui_scale_factor->set_and_get_value ((float) getHeight() / base_height);
    const float c = (float) getWidth() / base_width;
    const float d = (float) getHeight() / base_height;
    // The key width first: JUCE's keyboard goes back to its lowest key whenever the whole
    // range fits, which it does at the old width in the new bounds.
    keyboard->setKeyWidth (60.0f * (float) getWidth() / base_width);
    // Both factors are passed on separately, so the layout stretches when the window does not keep
    // the design's proportions.
    place_controls (c, d);
    {
        // The lock spans the clear and the refill, so place_arp_steps, which takes the same lock,
        // cannot meet a half-filled list. It is released at the end of this block, before the call
        // below locks for itself.
        const juce::ScopedLock sl (arp_layout_lock);
        arp_step_positions.clearQuick();
        // Entry i is where slider i stands without an offset, and place_arp_steps also reads it as
        // slot i of the row. Both meanings agree only while the container lists the sliders from
        // left to right.
        for (auto* s : arp_step_sliders)
            arp_step_positions.add (s->getPosition());
    }
    // Forced, because offset, shuffle and fine offset may be unchanged while the slot positions
    // are new. Without the force the method could return early and leave the buttons at the plain
    // bounds that place_controls gave them.
    place_arp_steps (true);
    resize_subeditors();
    // The grip keeps a size of 16 pixels in the bottom right corner whatever the scale. The null
    // check lets a layout pass run while there is no resizer.
    if (resizer != nullptr)
        resizer->setBounds (getWidth() - 16, getHeight() - 16, 16, 16);
    // A layout pass also shows a hidden window. It comes last so that the children have their
    // bounds before the window appears.
    if (! isVisible())
        setVisible (true);
}

// Multiplies x and width by c, y and height by d. For example, at c = 0.75 a label at x 1085 with
// width 50 gets x 813 and width 37, so it ends at 850, while 0.75 * 1135 would truncate to 851. No
// call reads the result of another, so their order does not affect the geometry. setBounds changes
// neither visibility nor stacking, so where controls share a place this method does not settle
// which one is seen.
void Zelinde_Ui_Mainwindow::place_controls (float c, float d)
{
    // The offset of -1 and -13 is in plain pixels and does not scale; only the size does. The
    // overlay therefore starts the same distance outside the window at every scale.
    overlay->setBounds (-1, -13, scaled (c, 1466.0f), scaled (d, 1236.0f));
    title_label->setBounds (scaled (c, 1020.0f), 0, scaled (c, 160.0f), scaled (d, 50.0f));
    credits_poper->setBounds (scaled (c, 1020.0f), scaled (d, 10.0f), scaled (c, 155.0f), scaled (d, 30.0f));
    // The label lies over the top 30 units of the two sliders at x 960 and 1020, which together
    // are 120 units wide. reverb_label at the end of this method does the same for the pair at
    // 1150 and 1210.
    delay_label->setBounds (scaled (c, 960.0f), scaled (d, 660.0f), scaled (c, 120.0f), scaled (d, 30.0f));
    // The seven band sliders and the effect sliders placed after them use the same strip, from x
    // 820 to 1270 at y 660. Band 1 and fx_distortion_slider even have identical bounds, as do
    // fx_mix_slider and eq_mix_slider further down. Moving one set means checking the other.
    eq_band_slider_7->setBounds (scaled (c, 1210.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    eq_band_slider_6->setBounds (scaled (c, 1140.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    eq_band_slider_5->setBounds (scaled (c, 1080.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    eq_band_slider_4->setBounds (scaled (c, 1010.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    eq_band_slider_3->setBounds (scaled (c, 950.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    eq_band_slider_2->setBounds (scaled (c, 880.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    eq_band_slider_1->setBounds (scaled (c, 820.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    fx_distortion_slider->setBounds (scaled (c, 820.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    chorus_slider->setBounds (scaled (c, 890.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    delay_slider->setBounds (scaled (c, 960.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    delay_reflexion_slider->setBounds (scaled (c, 1020.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    delay_record_slider->setBounds (scaled (c, 1080.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    reverb_room_slider->setBounds (scaled (c, 1150.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    reverb_dry_slider->setBounds (scaled (c, 1210.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    // The three numbered rows start at y 100, 280 and 460, which is 180 units apart. Controls
    // ending in _1, _2 and _3 follow these rows, so shifting a row touches sliders, labels and
    // buttons here as well as the plates in paint. The labels share the top left corner of their
    // sliders and cover the first 30 of 130 units.
    lfo_label_3->setBounds (scaled (c, 900.0f), scaled (d, 460.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    lfo_label_2->setBounds (scaled (c, 900.0f), scaled (d, 280.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    lfo_label_1->setBounds (scaled (c, 900.0f), scaled (d, 100.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    lfo_slider_1->setBounds (scaled (c, 900.0f), scaled (d, 100.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    lfo_slider_2->setBounds (scaled (c, 900.0f), scaled (d, 280.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    lfo_slider_3->setBounds (scaled (c, 900.0f), scaled (d, 460.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    morph_slider_1->setBounds (scaled (c, 200.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    morph_slider_2->setBounds (scaled (c, 260.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    morph_slider_4->setBounds (scaled (c, 320.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    morph_slider_3->setBounds (scaled (c, 380.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_input_slider_3_3->setBounds (scaled (c, 320.0f), scaled (d, 460.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_input_slider_3_2->setBounds (scaled (c, 260.0f), scaled (d, 460.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_input_slider_3_1->setBounds (scaled (c, 200.0f), scaled (d, 460.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_input_slider_2_1->setBounds (scaled (c, 200.0f), scaled (d, 280.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_input_slider_2_2->setBounds (scaled (c, 260.0f), scaled (d, 280.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_input_slider_2_3->setBounds (scaled (c, 320.0f), scaled (d, 280.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_input_slider_1_3->setBounds (scaled (c, 320.0f), scaled (d, 100.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_input_slider_1_2->setBounds (scaled (c, 260.0f), scaled (d, 100.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_input_slider_1_1->setBounds (scaled (c, 200.0f), scaled (d, 100.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    // A popup button covers the bottom 30 units of the slider in its column: the slider at y 100
    // ends at 230, and the button runs from 200 to 230. The same offset of 100 gives 380 and 560
    // for the other rows and 760 for the sliders at y 660.
    lfo_popup_button_1->setBounds (scaled (c, 900.0f), scaled (d, 200.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    lfo_popup_button_2->setBounds (scaled (c, 900.0f), scaled (d, 380.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    lfo_popup_button_3->setBounds (scaled (c, 900.0f), scaled (d, 560.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    input_env_popup_button_3_3->setBounds (scaled (c, 320.0f), scaled (d, 560.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    input_env_popup_button_3_2->setBounds (scaled (c, 260.0f), scaled (d, 560.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    input_env_popup_button_3_1->setBounds (scaled (c, 200.0f), scaled (d, 560.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    input_env_popup_button_2_1->setBounds (scaled (c, 200.0f), scaled (d, 380.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    input_env_popup_button_2_2->setBounds (scaled (c, 260.0f), scaled (d, 380.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    input_env_popup_button_2_3->setBounds (scaled (c, 320.0f), scaled (d, 380.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    input_env_popup_button_1_3->setBounds (scaled (c, 320.0f), scaled (d, 200.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    input_env_popup_button_1_2->setBounds (scaled (c, 260.0f), scaled (d, 200.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    input_env_popup_button_1_1->setBounds (scaled (c, 200.0f), scaled (d, 200.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    mfo_popup_button_4->setBounds (scaled (c, 380.0f), scaled (d, 760.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    mfo_popup_button_3->setBounds (scaled (c, 320.0f), scaled (d, 760.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    mfo_popup_button_2->setBounds (scaled (c, 260.0f), scaled (d, 760.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    mfo_popup_button_1->setBounds (scaled (c, 200.0f), scaled (d, 760.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    eq_env_popup_button_1->setBounds (scaled (c, 820.0f), scaled (d, 760.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    eq_env_popup_button_2->setBounds (scaled (c, 880.0f), scaled (d, 760.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    eq_bank_button->setBounds (scaled (c, 810.0f), scaled (d, 799.0f), scaled (c, 120.0f), scaled (d, 30.0f));
    eq_env_popup_button_7->setBounds (scaled (c, 1210.0f), scaled (d, 760.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    eq_env_popup_button_3->setBounds (scaled (c, 950.0f), scaled (d, 760.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    eq_env_popup_button_4->setBounds (scaled (c, 1010.0f), scaled (d, 760.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    eq_env_popup_button_5->setBounds (scaled (c, 1080.0f), scaled (d, 760.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    eq_env_popup_button_6->setBounds (scaled (c, 1140.0f), scaled (d, 760.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    // The backplate is as tall as a slider and holds four buttons of 30 units at offsets 0, 33, 67
    // and 100. The last one ends at 130, flush with the plate, and the three gaps are 3, 4 and 3
    // units. The lp, bp and pass buttons of the same stack are placed further down in this method.
    filter_type_backplate_3->setBounds (scaled (c, 1000.0f), scaled (d, 460.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_type_hp_button_3->setBounds (scaled (c, 1000.0f), scaled (d, 493.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    filter_type_backplate_2->setBounds (scaled (c, 1000.0f), scaled (d, 280.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_type_hp_button_2->setBounds (scaled (c, 1000.0f), scaled (d, 313.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    filter_type_backplate_1->setBounds (scaled (c, 1000.0f), scaled (d, 100.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_type_hp_button_1->setBounds (scaled (c, 1000.0f), scaled (d, 133.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    morph_osc_toggle_button->setBounds (scaled (c, 200.0f), scaled (d, 790.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    morph_filter_toggle_button->setBounds (scaled (c, 260.0f), scaled (d, 790.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    morph_arp_toggle_button->setBounds (scaled (c, 320.0f), scaled (d, 790.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    morph_fx_toggle_button->setBounds (scaled (c, 380.0f), scaled (d, 790.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    // The band labels are inset by 5 units on both sides of their slider column: slider 5 starts
    // at 1080 with width 60, its label at 1085 with width 50.
    eq_band_label_5->setBounds (scaled (c, 1085.0f), scaled (d, 616.0f), scaled (c, 50.0f), scaled (d, 30.0f));
    eq_band_label_6->setBounds (scaled (c, 1145.0f), scaled (d, 616.0f), scaled (c, 50.0f), scaled (d, 30.0f));
    eq_band_label_4->setBounds (scaled (c, 1015.0f), scaled (d, 616.0f), scaled (c, 50.0f), scaled (d, 30.0f));
    eq_band_label_1->setBounds (scaled (c, 825.0f), scaled (d, 616.0f), scaled (c, 50.0f), scaled (d, 30.0f));
    morph_headline_label->setBounds (scaled (c, 200.0f), scaled (d, 625.0f), scaled (c, 180.0f), scaled (d, 30.0f));
    eq_band_label_7->setBounds (scaled (c, 1215.0f), scaled (d, 616.0f), scaled (c, 50.0f), scaled (d, 30.0f));
    arp_headline_label->setBounds (scaled (c, 580.0f), scaled (d, 815.0f), scaled (c, 220.0f), scaled (d, 30.0f));
    program_save_button->setBounds (scaled (c, 775.0f), scaled (d, 10.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    program_save_as_button->setBounds (scaled (c, 835.0f), scaled (d, 10.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    fx_mix_slider->setBounds (scaled (c, 1285.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    eq_mix_slider->setBounds (scaled (c, 1285.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    eq_band_label_2->setBounds (scaled (c, 885.0f), scaled (d, 616.0f), scaled (c, 50.0f), scaled (d, 30.0f));
    eq_band_label_3->setBounds (scaled (c, 955.0f), scaled (d, 616.0f), scaled (c, 50.0f), scaled (d, 30.0f));
    speed_multi_slider->setBounds (scaled (c, 1285.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    osc_wave_slider_3->setBounds (scaled (c, 30.0f), scaled (d, 460.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    // Ends at 1030 + 180 = 1210 design units. The key width has to be set before this call, which
    // is why resized does so ahead of place_controls.
    keyboard->setBounds (scaled (c, 0.0f), scaled (d, 1030.0f), scaled (c, 1465.0f), scaled (d, 180.0f));
    glide_slider->setBounds (scaled (c, 100.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    // The sixteen step columns are 60 units wide and stand in groups of four with a gap of 10
    // between groups: step 4 ends at 435 and step 5 starts at 445. These are the unrotated slots
    // that resized records. place_arp_steps moves the sliders away from them when the step offset
    // is not a multiple of 16, and its handling of i % 4 relies on this grouping.
    arp_step_slider_16->setBounds (scaled (c, 1125.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    arp_step_slider_15->setBounds (scaled (c, 1065.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    arp_step_slider_14->setBounds (scaled (c, 1005.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    arp_step_slider_13->setBounds (scaled (c, 945.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    arp_step_slider_12->setBounds (scaled (c, 875.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    arp_step_slider_11->setBounds (scaled (c, 815.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    arp_step_slider_10->setBounds (scaled (c, 755.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    arp_step_slider_9->setBounds (scaled (c, 695.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    arp_step_slider_8->setBounds (scaled (c, 625.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    arp_step_slider_7->setBounds (scaled (c, 565.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    arp_step_slider_6->setBounds (scaled (c, 505.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    arp_step_slider_5->setBounds (scaled (c, 445.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    arp_step_slider_4->setBounds (scaled (c, 375.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    arp_step_slider_3->setBounds (scaled (c, 315.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    arp_step_slider_2->setBounds (scaled (c, 255.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    arp_step_slider_1->setBounds (scaled (c, 195.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    shuffle_slider->setBounds (scaled (c, 30.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    amp_env_sustain_slider->setBounds (scaled (c, 600.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    amp_env_decay_slider->setBounds (scaled (c, 540.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    amp_env_attack_slider->setBounds (scaled (c, 480.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_env_release_slider_3->setBounds (scaled (c, 660.0f), scaled (d, 460.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_env_sustain_time_slider_3->setBounds (scaled (c, 600.0f), scaled (d, 460.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_env_sustain_slider_3->setBounds (scaled (c, 540.0f), scaled (d, 460.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_env_decay_slider_3->setBounds (scaled (c, 480.0f), scaled (d, 460.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_env_attack_slider_3->setBounds (scaled (c, 420.0f), scaled (d, 460.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_env_release_slider_2->setBounds (scaled (c, 660.0f), scaled (d, 280.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_env_sustain_time_slider_2->setBounds (scaled (c, 600.0f), scaled (d, 280.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_env_sustain_slider_2->setBounds (scaled (c, 540.0f), scaled (d, 280.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_env_decay_slider_2->setBounds (scaled (c, 480.0f), scaled (d, 280.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_env_attack_slider_2->setBounds (scaled (c, 420.0f), scaled (d, 280.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_env_release_slider_1->setBounds (scaled (c, 660.0f), scaled (d, 100.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_env_sustain_time_slider_1->setBounds (scaled (c, 600.0f), scaled (d, 100.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_env_sustain_slider_1->setBounds (scaled (c, 540.0f), scaled (d, 100.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_env_decay_slider_1->setBounds (scaled (c, 480.0f), scaled (d, 100.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_env_attack_slider_1->setBounds (scaled (c, 420.0f), scaled (d, 100.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_type_bp_button_1->setBounds (scaled (c, 1000.0f), scaled (d, 167.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    filter_type_bp_button_2->setBounds (scaled (c, 1000.0f), scaled (d, 347.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    filter_type_bp_button_3->setBounds (scaled (c, 1000.0f), scaled (d, 527.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    filter_type_pass_button_1->setBounds (scaled (c, 1000.0f), scaled (d, 200.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    filter_type_pass_button_2->setBounds (scaled (c, 1000.0f), scaled (d, 380.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    filter_type_pass_button_3->setBounds (scaled (c, 1000.0f), scaled (d, 560.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    // These button bounds are provisional. The forced place_arp_steps call in resized replaces x,
    // width and height with values that include shuffle and fine offset, so changing the numbers
    // here does not change where the buttons end up.
    arp_step_button_2->setBounds (scaled (c, 255.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    arp_step_button_3->setBounds (scaled (c, 315.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    arp_step_button_4->setBounds (scaled (c, 375.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    arp_step_button_5->setBounds (scaled (c, 445.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    arp_step_button_6->setBounds (scaled (c, 505.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    arp_step_button_7->setBounds (scaled (c, 565.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    arp_step_button_8->setBounds (scaled (c, 625.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    arp_step_button_9->setBounds (scaled (c, 695.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    arp_step_button_10->setBounds (scaled (c, 755.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    arp_step_button_11->setBounds (scaled (c, 815.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    arp_step_button_12->setBounds (scaled (c, 875.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    arp_step_button_13->setBounds (scaled (c, 945.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    arp_step_button_14->setBounds (scaled (c, 1005.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    arp_step_button_15->setBounds (scaled (c, 1065.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    arp_step_button_16->setBounds (scaled (c, 1125.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    program_combo->setBounds (scaled (c, 320.0f), scaled (d, 10.0f), scaled (c, 255.0f), scaled (d, 30.0f));
    program_prev_button->setBounds (scaled (c, 200.0f), scaled (d, 10.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    program_next_button->setBounds (scaled (c, 575.0f), scaled (d, 10.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    oscilloscope_button->setBounds (scaled (c, 1310.0f), scaled (d, 10.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    info_button->setBounds (scaled (c, 1370.0f), scaled (d, 10.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    midi_learn_button->setBounds (scaled (c, 1180.0f), scaled (d, 10.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    bank_combo->setBounds (scaled (c, 260.0f), scaled (d, 10.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    program_load_button->setBounds (scaled (c, 635.0f), scaled (d, 10.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    osc_tune_slider_1->setBounds (scaled (c, 100.0f), scaled (d, 100.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    osc_tune_slider_2->setBounds (scaled (c, 100.0f), scaled (d, 280.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    osc_tune_slider_3->setBounds (scaled (c, 100.0f), scaled (d, 460.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_cutoff_slider_1->setBounds (scaled (c, 1072.0f), scaled (d, 100.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_cutoff_slider_2->setBounds (scaled (c, 1072.0f), scaled (d, 280.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_cutoff_slider_3->setBounds (scaled (c, 1072.0f), scaled (d, 460.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_distortion_slider_1->setBounds (scaled (c, 1220.0f), scaled (d, 100.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_resonance_slider_1->setBounds (scaled (c, 1132.0f), scaled (d, 100.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_resonance_slider_2->setBounds (scaled (c, 1132.0f), scaled (d, 280.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_resonance_slider_3->setBounds (scaled (c, 1132.0f), scaled (d, 460.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_volume_slider_1->setBounds (scaled (c, 1380.0f), scaled (d, 100.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_volume_slider_2->setBounds (scaled (c, 1380.0f), scaled (d, 280.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_volume_slider_3->setBounds (scaled (c, 1380.0f), scaled (d, 460.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    env_lfo_mix_slider_1->setBounds (scaled (c, 818.0f), scaled (d, 100.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    env_lfo_mix_slider_2->setBounds (scaled (c, 818.0f), scaled (d, 280.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    env_lfo_mix_slider_3->setBounds (scaled (c, 818.0f), scaled (d, 460.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    arp_step_button_1->setBounds (scaled (c, 195.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    amp_env_release_slider->setBounds (scaled (c, 660.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    master_volume_slider->setBounds (scaled (c, 1380.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_distortion_slider_2->setBounds (scaled (c, 1220.0f), scaled (d, 280.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_distortion_slider_3->setBounds (scaled (c, 1220.0f), scaled (d, 460.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    // Covers the top 30 units of speed_multi_slider, which has the same x, y and width.
    // arp_reset_button sits on octave_offset_slider in the same way.
    speed_multi_reset_button->setBounds (scaled (c, 1285.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    fm_freq_slider->setBounds (scaled (c, 30.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    fm_amount_slider->setBounds (scaled (c, 100.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    osc_wave_slider_1->setBounds (scaled (c, 30.0f), scaled (d, 100.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    osc_wave_slider_2->setBounds (scaled (c, 30.0f), scaled (d, 280.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    program_delete_button->setBounds (scaled (c, 960.0f), scaled (d, 10.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    filter_type_lp_button_1->setBounds (scaled (c, 1000.0f), scaled (d, 100.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    filter_type_lp_button_2->setBounds (scaled (c, 1000.0f), scaled (d, 280.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    filter_type_lp_button_3->setBounds (scaled (c, 1000.0f), scaled (d, 460.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    shift_mode_button->setBounds (scaled (c, 100.0f), scaled (d, 10.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    bpm_slider->setBounds (scaled (c, 1215.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    morph_editor_button->setBounds (scaled (c, 380.0f), scaled (d, 625.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    // Starts at 930, exactly where eq_bank_button ends (810 + 120), so the two read as one pair of
    // tabs below the strip shared by their sliders.
    fx_bank_button->setBounds (scaled (c, 930.0f), scaled (d, 799.0f), scaled (c, 120.0f), scaled (d, 30.0f));
    ctrl_mode_button->setBounds (scaled (c, 30.0f), scaled (d, 10.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    octave_offset_slider->setBounds (scaled (c, 1380.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_inputs_headline_label->setBounds (scaled (c, 230.0f), scaled (d, 55.0f), scaled (c, 120.0f), scaled (d, 30.0f));
    osc_headline_label->setBounds (scaled (c, 60.0f), scaled (d, 55.0f), scaled (c, 70.0f), scaled (d, 30.0f));
    filter_env_headline_label->setBounds (scaled (c, 510.0f), scaled (d, 55.0f), scaled (c, 190.0f), scaled (d, 30.0f));
    lfo_headline_label->setBounds (scaled (c, 900.0f), scaled (d, 55.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    filter_config_headline_label->setBounds (scaled (c, 1030.0f), scaled (d, 56.0f), scaled (c, 130.0f), scaled (d, 30.0f));
    filter_fx_headline_label->setBounds (scaled (c, 1240.0f), scaled (d, 55.0f), scaled (c, 96.0f), scaled (d, 30.0f));
    output_headline_label->setBounds (scaled (c, 1380.0f), scaled (d, 55.0f), scaled (c, 65.0f), scaled (d, 30.0f));
    amp_env_headline_label->setBounds (scaled (c, 480.0f), scaled (d, 625.0f), scaled (c, 310.0f), scaled (d, 30.0f));
    glide_label->setBounds (scaled (c, 100.0f), scaled (d, 815.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    speed_label->setBounds (scaled (c, 1225.0f), scaled (d, 815.0f), scaled (c, 120.0f), scaled (d, 30.0f));
    tune_label->setBounds (scaled (c, 1380.0f), scaled (d, 815.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    fm_headline_label->setBounds (scaled (c, 30.0f), scaled (d, 625.0f), scaled (c, 130.0f), scaled (d, 30.0f));
    // Takes the top 27 units of the column that master_volume_slider fills, at the same x, y and
    // width.
    level_meter->setBounds (scaled (c, 1380.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 27.0f));
    setup_button->setBounds (scaled (c, 1240.0f), scaled (d, 10.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    mod_mix_headline_label->setBounds (scaled (c, 800.0f), scaled (d, 55.0f), scaled (c, 90.0f), scaled (d, 30.0f));
    filter_pan_slider_3->setBounds (scaled (c, 1290.0f), scaled (d, 460.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_pan_slider_2->setBounds (scaled (c, 1290.0f), scaled (d, 280.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_pan_slider_1->setBounds (scaled (c, 1290.0f), scaled (d, 100.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    arp_reset_button->setBounds (scaled (c, 1380.0f), scaled (d, 860.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    // Two dots stand above each of the three input sliders, which are 60 units wide and start at x
    // 200, 260 and 320. A dot runs from y 269 to 279, one unit above the slider row at 280; the
    // dots of the next row use 449 to 459 above 460.
    filter_2_flow_dot_6->setBounds (scaled (c, 361.0f), scaled (d, 269.0f), scaled (c, 10.0f), scaled (d, 10.0f));
    filter_2_flow_dot_5->setBounds (scaled (c, 331.0f), scaled (d, 269.0f), scaled (c, 10.0f), scaled (d, 10.0f));
    filter_2_flow_dot_4->setBounds (scaled (c, 301.0f), scaled (d, 269.0f), scaled (c, 10.0f), scaled (d, 10.0f));
    filter_2_flow_dot_3->setBounds (scaled (c, 271.0f), scaled (d, 269.0f), scaled (c, 10.0f), scaled (d, 10.0f));
    filter_2_flow_dot_2->setBounds (scaled (c, 241.0f), scaled (d, 269.0f), scaled (c, 10.0f), scaled (d, 10.0f));
    filter_2_flow_dot_1->setBounds (scaled (c, 211.0f), scaled (d, 269.0f), scaled (c, 10.0f), scaled (d, 10.0f));
    filter_3_flow_dot_6->setBounds (scaled (c, 361.0f), scaled (d, 449.0f), scaled (c, 10.0f), scaled (d, 10.0f));
    filter_3_flow_dot_5->setBounds (scaled (c, 331.0f), scaled (d, 449.0f), scaled (c, 10.0f), scaled (d, 10.0f));
    filter_3_flow_dot_4->setBounds (scaled (c, 301.0f), scaled (d, 449.0f), scaled (c, 10.0f), scaled (d, 10.0f));
    filter_3_flow_dot_3->setBounds (scaled (c, 271.0f), scaled (d, 449.0f), scaled (c, 10.0f), scaled (d, 10.0f));
    filter_3_flow_dot_2->setBounds (scaled (c, 241.0f), scaled (d, 449.0f), scaled (c, 10.0f), scaled (d, 10.0f));
    filter_3_flow_dot_1->setBounds (scaled (c, 210.0f), scaled (d, 449.0f), scaled (c, 10.0f), scaled (d, 10.0f));
    // Is 65 units wide rather than 60 so that it meets program_delete_button at 960.
    program_rename_button->setBounds (scaled (c, 895.0f), scaled (d, 10.0f), scaled (c, 65.0f), scaled (d, 30.0f));
    filter_env_shape_slider_1->setBounds (scaled (c, 730.0f), scaled (d, 100.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_env_shape_slider_2->setBounds (scaled (c, 730.0f), scaled (d, 280.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    filter_env_shape_slider_3->setBounds (scaled (c, 730.0f), scaled (d, 460.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    program_init_button->setBounds (scaled (c, 705.0f), scaled (d, 10.0f), scaled (c, 60.0f), scaled (d, 30.0f));
    amp_env_shape_slider->setBounds (scaled (c, 730.0f), scaled (d, 660.0f), scaled (c, 60.0f), scaled (d, 130.0f));
    reverb_label->setBounds (scaled (c, 1150.0f), scaled (d, 660.0f), scaled (c, 120.0f), scaled (d, 30.0f));
}

//==============================================================================
void Zelinde_Ui_Mainwindow::paint (juce::Graphics& g)
{
    // The backdrop is built by painting over: later shapes hide parts of earlier ones, so the
    // order of the calls below is part of the picture. The factors are the same as in resized, but
    // shapes keep fractional coordinates while controls are truncated to whole pixels, so the
    // edges of a control and its plate can differ by a fraction of a pixel.
    const float c = (float) getWidth() / base_width;
    const float d = (float) getHeight() / base_height;
    // The colours are looked up again at each paint, so a changed colour set shows with the next
    // repaint and needs no cache to be refreshed.
    auto& colours = look_and_feel->colours;
    auto area = [&] (int s) { return juce::Colour (colours.get_colour_set (s)->area); };
    auto fade = [&] (int s, float alpha) { return area (s).withAlpha (alpha); };
    // Scales each axis on its own, so the circles below become ellipses when the window does not
    // keep the design's proportions.
    auto rect = [&] (float x, float y, float w, float h) { return juce::Rectangle<float> (x * c, y * d, w * c, h * d); };
    // The gradient is placed in window coordinates, not relative to the shape. Before the first
    // point and past the second the end colours continue unchanged, so the two points mark just
    // the stretch in which the colour turns. The fill stays set on g until the next gradient or
    // setColour call, so a shape must directly follow the fill it is meant to have.
    auto gradient = [&] (juce::Colour a, float x1, float y1, juce::Colour b, float x2, float y2) {
        g.setGradientFill (juce::ColourGradient (a, x1 * c, y1 * d, b, x2 * c, y2 * d, false));
    };
    // The corner radius here, like the 5 in bar, is in pixels and does not scale. At small window
    // sizes the plates therefore look rounder in proportion.
    auto plate = [&] (float x, float y, float w, float h) { g.fillRoundedRectangle (rect (x, y, w, h), 10.0f); };
    auto bar = [&] (float x, float y, float w, float h) { g.fillRoundedRectangle (rect (x, y, w, h), 5.0f); };
    auto block = [&] (float x, float y, float w, float h) { g.fillRect (rect (x, y, w, h)); };
    auto circle = [&] (float x, float y, float w, float h) { g.fillEllipse (rect (x, y, w, h)); };

    g.fillAll (area (7));
    // Solid to the right of x 985 and down to 15 percent opacity to the left of 975. The block
    // from 950 to 1000 is thus a link that fades away from the plate at its right end.
    gradient (area (2), 985, 95, fade (2, 0.15f), 975, 95);
    block (950, 100, 50, 130);
    // The first entry spells out the array type so that the plain braces after it can convert to
    // it; without it the loop's element type could not be deduced. The frames start at y 70, the
    // middle height of the headline labels at y 55 to 85. Plates painted later from y 90 go over
    // the lower part, so mainly the top edges stay in view.
    for (auto [x, y, w, h] : { std::array<float, 4> { 994, 70, 454, 55 }, { 412, 70, 556, 103 }, { 192, 70, 196, 55 },
                               { 12, 70, 156, 55 } })
    {
        // Both points share x 170, so the colour changes only with height: full down to y 80, then
        // down to 30 percent at y 90. One gradient therefore suits all four frames wherever they
        // stand horizontally.
        gradient (area (5), 170, 80, fade (5, 0.3f), 170, 90);
        g.drawRoundedRectangle (rect (x, y, w, h), 10.0f, 2.0f);
    }
    g.setColour (area (3));
    plate (810, 650, 550, 150);
    g.setColour (area (5));
    plate (1200, 850, 160, 150);
    plate (180, 850, 1020, 150);
    g.setColour (area (3));
    block (810, 770, 41, 30);
    // The same fade is set again before each of the three blocks because the fill in between is
    // replaced by other colours. Both points have y 170, which makes the blend purely horizontal
    // and usable for all three rows.
    gradient (area (2), 800, 170, fade (2, 0.15f), 850, 170);
    block (790, 100, 110, 130);
    gradient (area (2), 800, 170, fade (2, 0.15f), 850, 170);
    block (790, 280, 110, 130);
    gradient (area (2), 985, 285, fade (2, 0.15f), 975, 285);
    block (960, 280, 60, 130);
    gradient (area (2), 985, 460, fade (2, 0.15f), 975, 460);
    block (950, 460, 60, 130);
    gradient (area (2), 800, 170, fade (2, 0.15f), 850, 170);
    block (790, 460, 110, 130);
    g.setColour (area (2));
    block (920, 510, 140, 30);
    block (920, 150, 140, 30);
    block (920, 330, 140, 30);
    g.setColour (area (1));
    // The second plate lies on the first and starts 10 units further right, leaving a strip of
    // colour 1 at the left. It ends at y 610, so the lower part down to 800 keeps colour 1 as
    // well.
    plate (10, 90, 160, 710);
    g.setColour (area (0));
    plate (20, 90, 150, 520);
    g.setColour (area (2));
    plate (190, 90, 200, 150);
    plate (190, 250, 200, 170);
    plate (190, 430, 200, 170);
    plate (410, 90, 390, 150);
    plate (410, 270, 390, 150);
    plate (410, 450, 390, 150);
    block (380, 99, 58, 30);
    block (380, 279, 58, 30);
    block (380, 459, 58, 30);
    plate (890, 90, 80, 150);
    plate (890, 270, 80, 150);
    plate (890, 450, 80, 150);
    g.setColour (area (7));
    // The ring comes from two discs: 100 units wide in the window's base colour, then 90 units
    // wide in the plate colour and inset by 5, which leaves a rim of 5 units. The larger disc also
    // cuts into the plate that ends at x 800, so it has to be painted after that plate. The
    // centre, 847 by 164, lies behind env_lfo_mix_slider_1; the other two rings repeat this 180
    // and 360 units lower.
    circle (797, 114, 100, 100);
    g.setColour (area (2));
    plate (990, 90, 460, 150);
    plate (990, 270, 460, 150);
    circle (802, 119, 90, 90);
    g.setColour (area (7));
    circle (797, 294, 100, 100);
    g.setColour (area (2));
    circle (802, 299, 90, 90);
    g.setColour (area (7));
    circle (797, 474, 100, 100);
    g.setColour (area (2));
    circle (802, 479, 90, 90);
    g.setColour (area (6));
    plate (190, 620, 260, 210);
    g.setColour (area (2));
    bar (1255, 220, 10, 40);
    bar (1255, 400, 10, 40);
    g.setColour (area (5));
    plate (10, 850, 170, 150);
    g.setColour (area (4));
    plate (1370, 650, 80, 150);
    g.setColour (area (2));
    bar (200, 430, 1064, 10);
    bar (200, 250, 1064, 10);
    // The bar runs from 470 to 1420, but the blend only from 820 to 1350. It is plain colour 3
    // before that stretch and plain colour 2 after it.
    gradient (area (3), 820, 640, area (2), 1350, 640);
    bar (470, 620, 950, 20);
    g.setColour (area (3));
    block (780, 710, 41, 30);
    gradient (area (3), 1660, 750, area (4), 1670, 750);
    block (1340, 710, 40, 30);
    // A vertical link between two rows: solid down to y 245, then fading to 15 percent at y 270,
    // where the block ends. The next pair repeats it 180 units lower.
    gradient (area (2), 1410, 245, fade (2, 0.15f), 1410, 270);
    block (1400, 230, 20, 40);
    gradient (area (2), 1410, 425, fade (2, 0.15f), 1410, 450);
    block (1400, 410, 20, 40);
    // The gradient runs upwards, from colour 5 at y 850 to colour 1 at y 805, joining the lower
    // row to the plate above it.
    gradient (area (5), 90, 850, area (1), 90, 805);
    block (80, 790, 30, 70);
    g.setColour (area (3));
    plate (470, 620, 330, 180);
    // The top bar: its upper corners lie above the window at every scale.
    g.setColour (area (5));
    // The y of -10 is in pixels and matches the corner radius, while the height scales. The lower
    // edge is therefore at 60 * d - 10: at 50 pixels for d = 1 and at 110 for d = 2.
    g.fillRoundedRectangle (juce::Rectangle<float> (10.0f * c, -10.0f, 1440.0f * c, 60.0f * d), 10.0f);
    const auto clear = juce::Colours::transparentBlack;
    // Transparent down to y 600 and full colour 6 from y 615, so the block adds a soft link on top
    // of what is already painted. The three links after it approach the same colour 6 plate from
    // the other sides, with the transparent end pointing away from it.
    gradient (clear, 290, 600, area (6), 290, 615);
    block (270, 590, 40, 40);
    gradient (clear, 320, 850, area (6), 320, 835);
    block (330, 825, 40, 25);
    gradient (clear, 170, 760, area (6), 190, 760);
    block (170, 705, 30, 40);
    gradient (clear, 470, 760, area (6), 450, 760);
    block (440, 705, 40, 40);
    // These three blocks bridge the gap between the left plate, which ends at x 170, and the input
    // plates, which start at 190. The blend is horizontal, so the differing y values of the
    // gradient points have no effect.
    gradient (area (0), 170, 140, area (2), 190, 140);
    block (160, 100, 40, 30);
    gradient (area (0), 170, 150, area (2), 190, 150);
    block (160, 280, 40, 30);
    gradient (area (0), 170, 170, area (2), 190, 170);
    block (160, 460, 40, 30);
    g.setColour (area (2));
    bar (1395, 590, 30, 50);
    // The third of the wide plates comes much later than the other two. It ends at y 600 and is
    // painted after the bar that starts at 590, so it covers the bar's first 10 units and the bar
    // seems to come out from under it.
    plate (990, 450, 460, 150);
    g.setColour (area (5));
    plate (1360, 850, 90, 150);
    // One strip in the same colour runs across the four plates of the lower row, from x 20 to
    // 1440, so that they read as one surface behind the step controls.
    plate (20, 860, 1420, 130);

    // The keyboard takes its highlight colours here so that they follow the colour set without a
    // separate notification. JUCE paints a parent before its children, so the new values already
    // count in this pass, and setColour reports a change only when the value differs, so repeating
    // it does not cause endless repaints.
    const auto key_down = juce::Colour (colours.get_colour_set (7)->button_on);
    keyboard->setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, key_down);
    keyboard->setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, key_down.withAlpha (0.5f));
}

//==============================================================================
void Zelinde_Ui_Mainwindow::update_size()
{
    // Fits the window to the stored scale and to the display it is on. If the size changes,
    // setBounds calls resized, which writes the scale reached back to ui_scale_factor; a window
    // shrunk to fit therefore also lowers the stored value.
    const float w_design = base_width, h_design = base_height;
    const float s = synth_data->slot->ui_scale_factor->get_value();
    // The display is chosen by the window's top left corner. If JUCE reports none, the fallback
    // area of 65536 by 65536 is large enough that ordinary sizes are not limited.
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (getPosition());
    const auto user = display != nullptr ? display->userArea : juce::Rectangle<int> (0, 0, 1 << 16, 1 << 16);
    float w = w_design * s;
    float h = h_design * s;
    // A window taller than the usable area goes down to 90 percent of it, and the width follows to
    // keep the design's proportions. With 1000 usable pixels, a height of 1200 becomes 900 rather
    // than 1000. A height that fits exactly is kept.
    if (h > (float) user.getHeight())
    {
        h = 0.9f * (float) user.getHeight();
        w = h * w_design / h_design;
    }
    // Tests the width after the height step may already have reduced it. This step can only shrink
    // the window further, so a height that fitted before still fits afterwards.
    if (w > (float) user.getWidth())
    {
        w = 0.9f * (float) user.getWidth();
        h = w * h_design / w_design;
    }
    // Keeps the current position and truncates both sizes to whole pixels.
    setBounds (getX(), getY(), (int) w, (int) h);
}

// Applies the user's slider settings to the direct children of parent and, for dual sliders, one
// level deeper. Sliders nested in other containers are not reached; they need a call with their
// own container as parent. Repeating the call is harmless because the choice of branch does not
// depend on a style that an earlier call has changed.
void Zelinde_Ui_Mainwindow::apply_slider_handling (juce::Component* parent)
{
    auto& slot = *synth_data->slot;
    const bool rotary_velocity = slot.rotary_velocity_mode[0]->is_on();
    const bool linear_velocity = slot.rotary_velocity_mode[1]->is_on();
    const int rotary_sensitivity = slot.slider_sensi_rotary->get_int_value();
    const int linear_sensitivity = slot.slider_sensi_linear->get_int_value();
    // The circular drag style is used only when slider_rotary is on and velocity mode is off.
    // JUCE's Rotary style follows the angle of the pointer and has no velocity drag, so with
    // velocity mode on the horizontal and vertical drag style is taken even if slider_rotary is
    // on.
    const auto rotary_style = slot.slider_rotary->is_on() && ! rotary_velocity
                                  ? juce::Slider::Rotary
                                  : juce::Slider::RotaryHorizontalVerticalDrag;
    auto rotary = [&] (juce::Slider& s) {
        s.setSliderStyle (rotary_style);
        s.setMouseDragSensitivity (rotary_sensitivity);
        s.setVelocityBasedMode (rotary_velocity);
    };
    // Leaves the style alone so that a caller can choose it; a plain linear slider keeps its
    // orientation this way.
    auto linear = [&] (juce::Slider& s) {
        s.setMouseDragSensitivity (linear_sensitivity);
        s.setVelocityBasedMode (linear_velocity);
        // The setting serves twice: as the drag distance in pixels above and, divided by 1000, as
        // the velocity factor here. A value of 250 gives 250 pixels and a factor of 0.25. The
        // false turns off swapping the mode with a modifier key, so the modifiers passed after it
        // have no effect.
        s.setVelocityModeParameters ((double) linear_sensitivity / 1000.0, 1, 0.0, false,
                                     juce::ModifierKeys::ctrlAltCommandModifiers);
    };
    for (auto* child : parent->getChildren())
    {
        if (auto* s = dynamic_cast<juce::Slider*> (child))
        {
            const auto style = s->getSliderStyle();
            // Only these two styles count as linear. A direct child with another style, a bar for
            // instance, goes to the rotary branch and is given a rotary style.
            if (style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearVertical)
                linear (*s);
            else
                rotary (*s);
        }
        else if (auto* dual = dynamic_cast<Zelinde_Ui_DualSlider*> (child))
        {
            // Asks the config rather than the slider's present style. A fader may have been given
            // a rotary style by an earlier call, and its style would then no longer show that it
            // is a fader. only_use_rotary_sliders overrides the config.
            const bool fader = dual->config->is_vertical_fader() && ! slot.only_use_rotary_sliders->is_on();
            for (auto* grandchild : dual->getChildren())
                if (auto* s = dynamic_cast<juce::Slider*> (grandchild))
                {
                    if (fader)
                    {
                        // With slider_rotary on, a fader turns like a knob but still takes its
                        // sensitivity and velocity mode from the linear settings, because linear
                        // runs after the style is set. With it off, the fader goes back to a
                        // vertical slider.
                        s->setSliderStyle (slot.slider_rotary->is_on() ? rotary_style : juce::Slider::LinearVertical);
                        linear (*s);
                    }
                    else
                        rotary (*s);
                }
        }
    }
}

// Rotates the step sliders by the step offset and lays out the step buttons with shuffle and fine
// offset. It starts from the recorded slots, not from present positions, so repeated calls do not
// add up. Without force it does work only for values that have changed.
void Zelinde_Ui_Mainwindow::place_arp_steps (bool force)
{
    const juce::ScopedLock sl (arp_layout_lock);
    // Until resized has recorded sixteen slots there is nothing to place. Returning before the
    // remembered values are touched leaves the change to be picked up by a later call.
    if (arp_step_positions.size() < 16)
        return;
    auto& arp = *synth_data->arp;
    const int offset = arp.step_offset->get_int_value();
    const bool offset_changed = offset != arp_step_offset;
    if (offset_changed || force)
    {
        // Sliders move and buttons stay: the slider of step i goes to slot j, while the button
        // already in slot j is entered as the button of step i. With offset 3, slider 0 moves to
        // slot 3 and button 3 serves step 0. Code that wants the button of a step must use this
        // table, not arp_step_buttons.
        arp_step_offset = offset;
        arp_step_buttons_by_step.resize (16);
        for (int i = 0; i < 16; ++i)
        {
            // The remainder of a negative number is negative in C++, so 16 is added and the
            // remainder taken again. For i = 0 and offset -1 this gives -1, then 15, the last
            // slot.
            const int j = ((i + offset) % 16 + 16) % 16;
            arp_step_sliders[i]->setTopLeftPosition (arp_step_positions[j]);
            arp_step_buttons_by_step.set (i, arp_step_buttons[j]);
        }
    }

    const float u0 = (float) getWidth() / base_width * 60.0f;
    // Rounded down to whole pixels. This makes the exact comparison below dependable and lets
    // shuffle values that lead to the same pixel shift pass as unchanged.
    const float shift = std::floor (shuffle_to_step_fraction (arp.shuffle->get_int_value()) * u0);
    const int fine = arp.fine_offset->get_int_value();
    // Which slots hold the odd (shuffled) steps follows the offset, so a new offset lays the
    // buttons out again too.
    if (shift == arp_shuffle_pixels && ! force && fine == arp_fine_offset && ! offset_changed)
        return;
    // An even step is widened by the shift and an odd one narrowed by it, so a pair keeps its
    // total width. With u0 = 60 and a shift of 15, the widths are 75 and 45.
    const int u = (int) std::floor (u0 + shift);
    arp_shuffle_pixels = shift;
    arp_fine_offset = fine;
    // The fine offset nudges all sixteen buttons by the same distance, a share of 0.3 slider
    // widths. For a slider 60 pixels wide the base is 18, and the values 1 to 5 give 2.25, 3, 6, 9
    // and 12 pixels; -1 to -5 give the same distances to the left. The steps are uneven, so the
    // table cannot be replaced by one multiplication.
    float f = 0.3f * (float) arp_step_sliders[0]->getWidth();
    switch (fine)
    {
        case -5: f /= -1.5f; break;
        case -4: f *= -0.5f; break;
        case -3: f /= -3.0f; break;
        case -2: f /= -6.0f; break;
        case -1: f *= -0.125f; break;
        case 0: f = 0.0f; break;
        case 1: f *= 0.125f; break;
        case 2: f /= 6.0f; break;
        case 3: f /= 3.0f; break;
        case 4: f *= 0.5f; break;
        case 5: f /= 1.5f; break;
        default: break;
    }
    const int bh = (int) ((float) getHeight() / base_height * 30.0f);
    for (int i = 0; i < 16; ++i)
    {
        // Here i is a slot, not a step, and d is not the number of the step in it, but both have
        // the same parity because 16 is even. With offset 3, slot 0 holds step 13 while d is 3:
        // both odd. Only the parity is used below, so d must not serve as a step index.
        const int d = ((arp_step_offset + i) % 16 + 16) % 16;
        const auto p = arp_step_positions[i];
        if (d % 2 == 0)
            arp_step_buttons[i]->setBounds ((int) ((float) p.x + f), p.y, u, bh);
        else if (i % 4 != 0)
        {
            // An odd step starts one widened slot after the slot before it...
            const auto q = arp_step_positions[i - 1];
            // Measured from the slot before it rather than from its own, so that the two buttons
            // meet without a gap or overlap even when scaled slots are not evenly spaced. For
            // slots at 255 and 315 with a shift of 15, the button starts at 255 + 75 = 330 and, 45
            // wide, ends at 375, where the next slot begins. The index i - 1 is valid because i is
            // not 0 in this branch.
            arp_step_buttons[i]->setBounds ((int) ((float) q.x + (float) u + f), p.y, (int) (u0 - shift), bh);
        }
        else
        {
            // ...but with an odd step offset odd steps also open a group of four, where the slot
            // before lies across the group gap or, for the first slot, at the end of the row.
            arp_step_buttons[i]->setBounds ((int) ((float) p.x + shift + f), p.y, (int) (u0 - shift), bh);
        }
    }
}
