/*
 * Finds the sample at which the next arpeggiator step fires, by deriving a step number from the
 * absolute position of each sample relative to start_position. A new step number arms step_pending
 * and sets a countdown for the shuffle, and the step fires when that countdown reaches zero. The
 * state carries over between calls, so a step can be armed in one block and fire in a later one.
 */
#include "zelinde/core/dsp/ArpSequencer.h"

#include "zelinde/core/params/ArpSequencerData.h"
#include "zelinde/core/dsp/RuntimeInfo.h"
#include "zelinde/core/dsp/SignalTables.h"
#include "zelinde/core/dsp/ZelDsp.h"

#include <algorithm>
#include <cmath>

ArpSequencer::ArpSequencer (RuntimeNotifyer* n, RuntimeInfo* r, ArpSequencerData* d)
    : RuntimeListener (n), runtime_info (r), data (d)
{
}

void ArpSequencer::reset() noexcept
{
    fired_step.store (0, std::memory_order_relaxed);
    shuffle_countdown = 0;
    boundary = data->steps[0]->is_on() ? 0 : -1;
}

void ArpSequencer::start_at (int64_t position) noexcept
{
    // Must come first, as reset would overwrite the countdown set below.
    reset();
    start_position = position;
    step_counter = 0;
    step_pending = true;
    shuffle_countdown = 1; // counted down on the first sample that may fire
}

// Returns the index of the firing sample, also left in boundary, or count with boundary at -1 when
// no step fires. Calling again from the firing sample does not fire it twice, because step_pending
// is already cleared.
int ArpSequencer::samples_to_next_step (int t, int count) noexcept
{
    const double tempo = std::max (1.0, runtime_info->tempo.load (std::memory_order_relaxed));
    const double steps_per_minute = tempo * 4.0 * zel::speed_multi_to_factor (data->speed_multi->get_int_value());
    const double samples_per_step = sample_rate * 60.0 / steps_per_minute;

    double h = 1.0;
    switch (data->fine_offset->get_int_value())
    {
        case 1: h = 8.0; break;
        case 2: h = 6.0; break;
        case 3: h = 3.0; break;
        case 4: h = 2.0; break;
        case 5: h = 1.5; break;
        case -1: h = -8.0; break;
        case -2: h = -6.0; break;
        case -3: h = -3.0; break;
        case -4: h = -2.0; break;
        case -5: h = -1.5; break;
        default: break;
    }
    // A positive offset brings steps forward and a negative one delays them. At tempo 120, speed
    // factor 1 and 48000 Hz a step lasts 6000 samples, so case 4 moves the steps 3000 samples
    // earlier.
    const int64_t offset = data->fine_offset->get_int_value() == 0 ? 0 : (int64_t) std::floor (samples_per_step / h);
    const double steps_per_sample = steps_per_minute / (sample_rate * 60.0);
    const int shuffle = data->shuffle->get_int_value();

    boundary = -1;
    // The step state in locals for the loop: stores to the members would otherwise go through
    // memory on every sample.
    const int64_t first = runtime_info->effective_position + t;
    int counter_now = step_counter, countdown = shuffle_countdown;
    bool pending = step_pending;
    int i = 0;
    for (; i < count; ++i)
    {
        const int64_t at = first + i;
        const int64_t w = at + offset - start_position + 1;
        if (w < 0 || at < start_position)
            continue;
        // Truncation is the floor of a value that is not negative.
        const double steps = steps_per_sample * (double) w;
        const int counter = std::max (0, steps >= 0.0 ? (int) steps : (int) std::floor (steps));
        // Counting down before the step test lets a delay of 0 fire on the very sample that arms
        // it, and a delay of d fire d samples later.
        if (countdown > -1000000) // keeps the count from wrapping on endless holds
            --countdown;
        if (counter != counter_now)
        {
            counter_now = counter;
            // fired_step still holds the previous step here, so an odd value means the new step is
            // even and gets no shuffle. Going from step 0 to 1 is delayed, from 1 to 2 is not.
            const bool odd = fired_step.load (std::memory_order_relaxed) % 2 != 0;
            countdown = odd ? 0 : (int) std::floor (shuffle_to_step_fraction (shuffle) * samples_per_step);
            pending = true;
        }
        if (pending && countdown == 0)
        {
            pending = false;
            boundary = i;
            fired_step.store (counter_now, std::memory_order_relaxed);
            break;
        }
    }
    step_counter = counter_now;
    shuffle_countdown = countdown;
    step_pending = pending;
    return i;
}
