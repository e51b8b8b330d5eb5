/*
 * Allocates and clears the voice's signal buffers, all at one common block size of at least one
 * sample.
 */
#include "zelinde/core/dsp/DataBuffer.h"

DataBuffer::DataBuffer (int size)
{
    block_size = -1;
    resize (size);
}

void DataBuffer::resize (int new_block_size)
{
    new_block_size = juce::jmax (1, new_block_size);
    if (new_block_size == block_size)
        return;
    block_size = new_block_size;
    // Channel counts pair with the buffers below by position, so both lists must change together:
    // eq_levels takes the first 7, voice_level the last 1.
    static const int channels[] = { 7, 7, 3, 4, 6, 2, 3, 1, 1, 1, 9, 9, 9, 3, 1, 1 };
    int i = 0;
    for (auto* b : { &eq_levels, &eq_outputs, &lfo_outputs, &mfo_outputs, &filter_outputs, &voice_mix, &osc_outputs,
                     &cycle_starts, &fm_modulator, &out_envelope, &filter_inputs, &input_levels, &filtered_rows,
                     &filter_envs, &mono_scratch, &voice_level })
    {
        b->setSize (channels[i++], block_size);
        b->clear();
    }
}
