/*
 * Maps control values to milliseconds, hertz or note fractions and keeps no state; the curve
 * functions use one exponential shape, and the text functions answer out-of-range indexes with an
 * end entry.
 */
#include "zelinde/ui/mainwindow/DisplayConversions.h"

#include <cmath>

namespace
{
constexpr double curve_span = 53.5982; // e^4 - 1, rounded as the stored values were made with
}

// 0 gives 1 ms and 1 gives 5000 ms, but 0.5 only about 597 ms.
double env_value_to_ms (double x) noexcept { return (std::exp (4.0 * x) - 1.0) / curve_span * 4999.0 + 1.0; }

double ms_to_env_value (double ms) noexcept
{
    auto a = ms - 1.0;
    // Times under 1 ms thus end at practically 0, not at a negative value or an invalid logarithm.
    if (a < 0.0)
        a = 1e-9;
    return std::log (a / 4999.0 * curve_span + 1.0) * 0.25;
}

double cutoff_value_to_hz (double x) noexcept { return (std::exp (4.0 * x) - 1.0) / curve_span * 21965.0 + 35.0; }

const char* delay_division_text (int index) noexcept
{
    static const char* const texts[] = { "/1024", "/512", "/256", "/128", "1/64", "1/48", "1/32",
                                         "1/24",  "1/16", "1/12", "1/8",  "2/8",  "3/8",  "4/8",
                                         "5/8",   "6/8",  "7/8",  "1/1",  "2/1" };
    // Nineteen texts cover 0 to 18; 19 and negative indexes give "4/1".
    if (index < 0 || index >= (int) (sizeof (texts) / sizeof (texts[0])))
        return "4/1";
    return texts[index];
}

const char* lfo_speed_text (int speed) noexcept
{
    static const char* const texts[] = { "16/1", "12/1", "8/1", "4/1",  "3/1",  "2/1",  "1/1",  "3/4", "1/2",
                                         "1/3",  "1/4",  "1/8", "1/12", "1/16", "1/24", "1/32", "1/64" };
    if (speed <= 0)
        return texts[0];
    if (speed > 16)
        return texts[16];
    return texts[speed];
}

juce::String display_number (double x)
{
    // A rounded -0.004 is -0, which would print with its sign.
    return juce::String (x == 0.0 ? 0.0 : x);
}
