/*
 * Copies the signals of one segment into the scope rings so that the same index means the same
 * moment in each. write_voice() must run before write_output(): it notes oscillator 1's position
 * as the segment's start, and every other ring is set to that start before it is written. A ring
 * whose own position went astray is thus back in line at the next segment.
 */
#include "zelinde/core/dsp/ScopeRings.h"

#include "zelinde/core/dsp/DataBuffer.h"

ScopeRings::ScopeRings (RuntimeNotifyer* n)
{
    for (int i = 0; i < 3; ++i)
        filter_out_buffers.add (new EndlessBuffer (n));
    for (int i = 0; i < 3; ++i)
        filter_mod_buffers.add (new EndlessBuffer (n));
    eq_buffer = std::make_unique<EndlessBuffer> (n);
    amp_env_buffer = std::make_unique<EndlessBuffer> (n);
    main_out_buffer = std::make_unique<EndlessBuffer> (n);
    osc_1_buffer = std::make_unique<EndlessSwitchBuffer> (n);
    for (int i = 0; i < 2; ++i)
        osc_buffers.add (new EndlessBuffer (n));
}

void ScopeRings::write_voice (const DataBuffer& db, int count) noexcept
{
    // Saved before oscillator 1's ring is written, since its position then still marks the start
    // of this segment.
    write_start.store (osc_1_buffer->position.load (std::memory_order_relaxed), std::memory_order_relaxed);
    osc_1_buffer->write_with_switches (db.osc_outputs.getReadPointer (0), db.cycle_starts.getReadPointer (0), count);
    for (int i = 0; i < 2; ++i)
    {
        aligned (*osc_buffers[i]);
        // osc_buffers begins with oscillator 2, so ring 0 takes channel 1 and ring 1 takes channel
        // 2.
        osc_buffers[i]->write (db.osc_outputs.getReadPointer (i + 1), count);
    }
    for (int i = 0; i < 3; ++i)
    {
        aligned (*filter_out_buffers[i]);
        // Filter i leaves its output in channels i and i + 3; ring 1, for example, shows the sum
        // of channels 1 and 4.
        filter_out_buffers[i]->write_sum (db.filter_outputs.getReadPointer (i), db.filter_outputs.getReadPointer (i + 3), count);
        // Each filter section leaves its envelope and LFO mix in its LFO's slot.
        aligned (*filter_mod_buffers[i]);
        filter_mod_buffers[i]->write (db.lfo_outputs.getReadPointer (i), count);
    }
    aligned (*eq_buffer);
    eq_buffer->write (db.voice_mix.getReadPointer (0), count);
}

void ScopeRings::write_output (const float* left, const float* right, const float* amp_envelope, int count) noexcept
{
    aligned (*main_out_buffer);
    if (right != nullptr)
        main_out_buffer->write_sum (left, right, count);
    else
        main_out_buffer->write (left, count);
    aligned (*amp_env_buffer);
    amp_env_buffer->write (amp_envelope, count);
}

void ScopeRings::clear_after_stop() noexcept
{
    for (auto* r : filter_out_buffers)
        r->clear();
    for (auto* r : filter_mod_buffers)
        r->clear();
    eq_buffer->clear();
    amp_env_buffer->clear();
    main_out_buffer->clear();
}
