/*
 * Runs one of a voice's three filter sections for a block. The envelope and LFO are mixed into one
 * modulation signal, which is applied to the section's parameters; oscillator or earlier filter
 * rows are then levelled, filtered by ladders, summed, driven and panned. The sections pass
 * signals to each other through the shared DataBuffer, so they have to be processed in index order
 * 0, 1, 2. The last one also combines all three outputs into voice_mix.
 */
#include "zelinde/core/FilterSection.h"

#include "zelinde/core/DataBuffer.h"
#include "zelinde/core/FilterData.h"
#include "zelinde/core/ParameterBuffers.h"
#include "zelinde/core/ZelDsp.h"
#include "zelinde/core/ZelindeSynthData.h"

#include <algorithm>
#include <cmath>

// data_buffer starts as null and process dereferences it, so it has to be set before the first
// block. The index i selects buffer channels and must be 0, 1 or 2.
FilterSection::FilterSection (RuntimeNotifyer* n, ZelindeSynthData* sd, int i, const float* s, const float* c,
                              const float* e)
    : filter_env (n, sd, sd->filters[i]->env_data.get(), s, c, e), index (i), synth_data (sd),
      data (sd->filters[i].get()), data_buffer (nullptr), coefficients (n)
{
    for (auto& r : rows)
        r = std::make_unique<LadderPair> (n, true);
    for (int k = 0; k < 3; ++k)
        input_envs[k] = std::make_unique<ENV> (n, sd, data->input_envs[k].get(), s, c, e);
}

// The filter envelope and the three input envelopes change state together here and in the two
// methods below, so the levels and the modulation follow the same note.
void FilterSection::release_envelopes() noexcept
{
    filter_env.release();
    for (auto& e : input_envs)
        e->release();
}

void FilterSection::retrigger_envelopes() noexcept
{
    filter_env.start();
    for (auto& e : input_envs)
        e->start();
}

void FilterSection::envelopes_to_idle() noexcept
{
    filter_env.reset_to_idle();
    for (auto& e : input_envs)
        e->reset_to_idle();
}

// Expects this block's envelope and LFO output in the buffers already. The LFO channel is
// overwritten with the mix, so a second call without fresh LFO output would mix the envelope into
// it twice.
void FilterSection::process (int count) noexcept
{
    auto& db = *data_buffer;
    const bool stereo = synth_data->slot->stereo->is_on();

    // Modulation signal: envelope and LFO mixed; it replaces this section's LFO output.
    auto* m = db.lfo_outputs.getWritePointer (index);
    const auto* env = db.filter_envs.getReadPointer (index);
    const float* mix = zel::values_of (data->adsr_lfo_mix);
    for (int i = 0; i < count; ++i)
    {
        // Maps the mix from -1..1 to 0..1: -1 is envelope only, 1 is LFO only. A mix of 0.5 gives
        // x = 0.75, so an LFO of 0.8 and an envelope of 0.4 yield 0.7.
        const float x = (zel::value_at (mix, data->adsr_lfo_mix, i) + 1.0f) * 0.5f;
        m[i] = x * m[i] + (1.0f - x) * env[i];
    }

    auto modulate = [m, count] (Parameter* p, Parameter* on) {
        // A parameter without a smoother is left unmodulated.
        if (auto* s = zel::smoother_of (p))
            s->apply_modulation (on->is_on(), m, count);
    };
    modulate (data->resonance, data->modulate_resonance);
    modulate (data->cutoff, data->modulate_cutoff);
    modulate (data->distortion, data->modulate_distortion);
    if (stereo)
        modulate (data->pan, data->modulate_pan);

    const float* cutoff = zel::values_of (data->cutoff);
    const float* resonance = zel::values_of (data->resonance);
    const float* drive = zel::values_of (data->distortion);
    const int type = data->filter_type->get_int_value();
    // Section 2 merges its three inputs before filtering, so it needs a single ladder.
    const int num_rows = index == 2 ? 1 : 3;

    for (int r = 0; r < num_rows; ++r)
    {
        auto& pair = *rows[r];
        pair.set_type (type);

        // Input levels of the rows feeding this ladder (section 3 sums all three into one).
        for (int k = (index == 2 ? 0 : r); k < (index == 2 ? 3 : r + 1); ++k)
        {
            auto* level = db.input_levels.getWritePointer (3 * index + k);
            // With a smoother the level follows the input envelope, subject to the hold switch;
            // without one it is constant for the block.
            if (auto* s = zel::smoother_of (data->input_sustains[k]))
                s->process_level_with_envelope (! data->input_holds[k]->is_on(), *input_envs[k], level, count);
            else
                juce::FloatVectorOperations::fill (level, data->input_sustains[k]->value, count);
        }

        auto* in = db.filter_inputs.getWritePointer (3 * index + r);
        // The sign of the level picks the source in sections 1 and 2: 0.5 takes half of the same
        // row from the previous section, -0.5 takes half of the raw oscillator. Section 0 has no
        // predecessor and multiplies the oscillator by the signed level.
        auto input_of = [&db, this] (int k, int i) {
            const float level = db.input_levels.getReadPointer (3 * index + k)[i];
            const float osc = db.osc_outputs.getReadPointer (k)[i];
            if (index == 0)
                return osc * level;
            if (level >= 0.0f)
                return level * db.filtered_rows.getReadPointer (3 * (index - 1) + k)[i];
            return -level * osc;
        };
        for (int i = 0; i < count; ++i)
        {
            if (index == 2)
                in[i] = zel::soft_sum (zel::soft_sum (input_of (0, i), input_of (1, i)), input_of (2, i));
            else
                in[i] = input_of (r, i);
        }

    }

    // Rows inside the sample loop: their ladders are independent chains that the processor
    // overlaps; all rows share this section's coefficients, computed once per sample.
    const bool high_pass_type = type == 2 || type == 4;
    for (int i = 0; i < count; ++i)
    {
        coefficients.set_coefficients (zel::value_at (cutoff, data->cutoff, i), zel::value_at (resonance, data->resonance, i));
        const float d = zel::value_at (drive, data->distortion, i);
        for (int r = 0; r < num_rows; ++r)
        {
            auto& pair = *rows[r];
            pair.take_coefficients (coefficients);
            float x = db.filter_inputs.getReadPointer (3 * index + r)[i];
            // Drive is blended in by d both before and after the ladder; at zero both shaping
            // steps are skipped and the sample passes unaltered.
            if (d != 0.0f)
                x = zel::fast_atan (20.0f * x) / 6.66f * d + (1.0f - d) * x;
            float y;
            if (high_pass_type)
            {
                // High-pass types clip the input first and use only the ladder a of the pair; the
                // other types run the pair's own filter.
                const float h = zel::soft_clip (x);
                y = pair.fade (h, pair.a.high_pass (h));
            }
            else
                y = pair.fade (x, pair.filter (x));
            if (d != 0.0f)
                y = zel::fast_atan (20.0f * y) / 6.66f * d + (1.0f - d) * y;
            db.filtered_rows.getWritePointer (3 * index + r)[i] = y;
        }
    }

    // The output level is modulated only now because nothing before the loop below reads it.
    if (auto* s = zel::smoother_of (data->output))
        s->apply_modulation (data->modulate_output->is_on(), m, count);
    const float* output = zel::values_of (data->output);
    const float* pan = zel::values_of (data->pan);
    auto* left = db.filter_outputs.getWritePointer (index);
    auto* right = db.filter_outputs.getWritePointer (index + 3);
    const auto* row0 = db.filtered_rows.getReadPointer (3 * index);
    const auto* row1 = db.filtered_rows.getReadPointer (3 * index + 1);
    const auto* row2 = db.filtered_rows.getReadPointer (3 * index + 2);
    for (int i = 0; i < count; ++i)
    {
        // Section 2 wrote only its first row, so the other two must not enter its sum.
        float s = index == 2 ? row0[i] : zel::soft_sum (zel::soft_sum (row0[i], row1[i]), row2[i]);
        s *= zel::value_at (output, data->output, i);
        const float d = zel::value_at (drive, data->distortion, i);
        // With d = 0 this is the sum doubled, so 0.25 becomes 0.5; with d = 1 only the shaped part
        // remains.
        const float y = zel::soft_sum (2.0f * (1.0f - d) * s, 2.25f * d * zel::fast_atan (10.0f * s) / 3.1415927f);
        pan_gains.update (zel::value_at (pan, data->pan, i));
        right[i] = pan_gains.gain_sin * y;
        left[i] = pan_gains.gain_cos * y;
    }

    // Reads the outputs of sections 0 and 1, which must already hold this block.
    if (index == 2)
    {
        const float* bypass = zel::values_of (synth_data->slot->effect_bypass);
        const float* dist = zel::values_of (synth_data->slot->distortion);
        // Channels 0 to 2 hold the left side and 3 to 5 the right. In mono only the first
        // voice_mix channel is written.
        for (int side = 0; side < (stereo ? 2 : 1); ++side)
        {
            const auto* o0 = db.filter_outputs.getReadPointer (side * 3);
            const auto* o1 = db.filter_outputs.getReadPointer (side * 3 + 1);
            const auto* o2 = db.filter_outputs.getReadPointer (side * 3 + 2);
            auto* w = db.voice_mix.getWritePointer (side);
            for (int i = 0; i < count; ++i)
            {
                const float n = zel::value_at (bypass, synth_data->slot->effect_bypass, i)
                                * zel::value_at (dist, synth_data->slot->distortion, i);
                const float sum = o0[i] + o1[i] + o2[i];
                const float h = zel::soft_sum (zel::soft_sum (o0[i], o1[i]), o2[i]);
                // n fades from the soft sum of the sections at 0 to their shaped plain sum at 1.
                w[i] = zel::fast_atan (10.0f * sum) / 3.1415927f * 1.5f * 1.33f * n + (1.0f - n) * h;
            }
        }
    }
}
