/*
 * Turns the band parameters into one level per sample and band, then filters the voice mix in
 * place, left side first and the right only in stereo. The levels go into the shared data buffer,
 * so process_levels runs before either processor. The note calls only pass on to the band
 * envelopes, and the two reset paths differ in what they touch.
 */
#include "zelinde/core/dsp/EQSection.h"

#include "zelinde/core/dsp/DataBuffer.h"
#include "zelinde/core/params/EQData.h"
#include "zelinde/core/params/ParameterBuffers.h"
#include "zelinde/core/params/ZelindeSynthData.h"

EQSection::EQSection (RuntimeNotifyer* n, ZelindeSynthData* sd, DataBuffer* b)
    : synth_data (sd), left (std::make_unique<EQProcessor> (n, sd, b)), right (std::make_unique<EQProcessor> (n, sd, b)),
      data (sd->eq.get()), data_buffer (b)
{
    auto& t = *sd->tables;
    for (int i = 0; i < EQProcessor::num_bands; ++i)
        envs[i] = std::make_unique<ENV> (n, sd, data->envs[i].get(), t.sine.data(), t.cosine.data(), t.exponential.data());
}

void EQSection::process (int count) noexcept
{
    process_levels (count);
    left->process (data_buffer->voice_mix.getWritePointer (0), count);
    if (synth_data->slot->stereo->is_on())
        right->process (data_buffer->voice_mix.getWritePointer (1), count);
}

void EQSection::process_levels (int count) noexcept
{
    for (int b = 0; b < EQProcessor::num_bands; ++b)
    {
        auto* level = data_buffer->eq_levels.getWritePointer (b);
        // A velocity without a smoother gets its plain value for the whole block, and its envelope
        // is not run.
        if (auto* s = zel::smoother_of (data->velocities[b]))
            s->process_level_with_envelope (! data->holds[b]->is_on(), *envs[b], level, count);
        else
            juce::FloatVectorOperations::fill (level, data->velocities[b]->value, count);
    }
}

void EQSection::release() noexcept
{
    for (auto& e : envs)
        e->release();
}

void EQSection::retrigger() noexcept
{
    for (auto& e : envs)
        e->start();
}

void EQSection::reset() noexcept
{
    for (auto& e : envs)
        e->reset_to_idle();
    left->reset_bands();
    if (synth_data->slot->stereo->is_on())
        right->reset_bands();
}

// Leaves the envelopes as they are, and clears the right bands in mono too, which reset() does
// not.
void EQSection::clear_bands() noexcept
{
    left->reset_bands();
    right->reset_bands();
}
