#include "zelinde/ui/configs/ConfigTexts.h"

#include "zelinde/core/params/MIDIControl.h"
#include "zelinde/core/params/Parameter.h"
#include "zelinde/ui/configs/ModulationSliderConfigBase.h"

namespace
{
juce::String separator() { return "\n\n\n" + juce::String::repeatedString ("_", 73) + "\n\n"; }

juce::String head (const juce::String& summary, const juce::String& explanation)
{
    return explanation.isEmpty() ? summary : summary + "\n\n" + explanation;
}

juce::String block (const char* heading, int underline)
{
    return juce::String (heading) + "\n" + juce::String::repeatedString ("-", underline) + "\n";
}
} // namespace

juce::String slider_tip (const juce::String& summary, const juce::String& explanation)
{
    return head (summary, explanation) + separator() + block ("QUICK HELP:", 25)
           + "Double click a slider to return to a value of your choice.\n"
             "Velocity based dragging: press CTRL & drag the slider.\n"
             "Right click a slider to open the context menu.";
}

juce::String top_button_tip (const juce::String& summary, const juce::String& explanation)
{
    return head (summary, explanation) + separator() + block ("GENERAL TOP BUTTON INFO:", 24)
           + "Buttons on top of sliders/dials turns usually modulations for the front slider on or off. "
             "The modulations are usually controlled by the back slider.";
}

juce::String bottom_button_tip (const juce::String& summary)
{
    return summary + separator() + block ("GENERAL BOTTOM BUTTON INFO:", 27)
           + "Global shortcut: SHIFT\n"
             "Buttons below sliders/dials switch always from front slider to back slider and vice versa.";
}

juce::String modulation_power_tip (const juce::String& summary)
{
    const juce::String example =
        block ("GENERAL MODULATION EXAMPLE:", 27)
        + "CUTOFF at 50, CUTOFF MODULATION POWER (back) at 50% and the ADSR-LFO-MIX (MOD-MIX) "
          "at 50% of its envelope: the filter opens by half of the way that is left above the cutoff.\n\n"
        + block ("FORMULA:", 8)
        + "OUTCOME = CUTOFF + (MAX-CUTOFF) * CUTOFF-MODULATION * ADSR-LFO-MIX\n"
          "50 + (100-50) * 50% * 50% = 62.5";
    // slider_tip of nothing is the separator and the slider help.
    return summary + separator() + example + slider_tip ({});
}

bool shows_back (const Parameter* front) noexcept { return front->midi_control->alternate_view; }

float envelope_switch_light (const Parameter* hold, const Parameter* front, const Parameter* animate) noexcept
{
    if (hold->get_value() != 0.0f)
        return ModulationSliderConfigBase::LIGHT_OFF;
    if (! animate->is_on())
        return ModulationSliderConfigBase::LIGHT_ON;
    return front->get_runtime_info()->last_block_output;
}
