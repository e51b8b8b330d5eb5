/*
 * Adds a listener to its notifier on construction and takes it off on destruction; without a
 * notifier it starts at 22050 Hz and block size 1.
 */
#include "zelinde/core/dsp/RuntimeListener.h"

#include "zelinde/core/dsp/RuntimeNotifyer.h"

RuntimeListener::RuntimeListener (RuntimeNotifyer* n)
    : notifier (n), sample_rate (n != nullptr ? n->sample_rate : 22050.0), block_size (n != nullptr ? n->block_size : 1)
{
    if (notifier != nullptr)
        notifier->listeners.add (this);
}

RuntimeListener::~RuntimeListener()
{
    if (notifier != nullptr)
        notifier->listeners.removeFirstMatchingValue (this);
}
