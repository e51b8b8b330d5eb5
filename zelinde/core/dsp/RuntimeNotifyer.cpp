/*
 * Stores a new rate or block size and tells the listeners; an unchanged value returns early and
 * causes no rebuilding.
 */
#include "zelinde/core/dsp/RuntimeNotifyer.h"

#include "zelinde/core/dsp/RuntimeListener.h"

RuntimeNotifyer::~RuntimeNotifyer()
{
    // Listeners that outlive the notifier must not reach back into it.
    for (auto* l : listeners)
        l->notifier = nullptr;
}

void RuntimeNotifyer::set_sample_rate (double rate)
{
    if (rate == sample_rate)
        return;
    sample_rate = rate;
    for (int i = 0; i < listeners.size(); ++i)
    {
        // The listener's own copy must be set first, because sample_rate_or_block_changed() works
        // from it, as the smoother does for its window length.
        listeners[i]->set_sample_rate (rate);
        listeners[i]->sample_rate_or_block_changed();
    }
}

void RuntimeNotifyer::set_block_size (int size)
{
    if (size == block_size)
        return;
    block_size = size;
    for (int i = 0; i < listeners.size(); ++i)
    {
        listeners[i]->set_block_size (size);
        listeners[i]->sample_rate_or_block_changed();
    }
}
