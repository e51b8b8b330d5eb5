#pragma once

class RuntimeNotifyer;

// Anything whose work depends on the sample rate or the block size.
class RuntimeListener
{
public:
    explicit RuntimeListener (RuntimeNotifyer* notifier);
    virtual ~RuntimeListener();

    virtual void set_sample_rate (double rate) { sample_rate = rate; }
    virtual void set_block_size (int size) { block_size = size; }
    virtual void sample_rate_or_block_changed() = 0;

    RuntimeNotifyer* notifier;
    double sample_rate;
    int block_size;
};
