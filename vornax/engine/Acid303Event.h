#pragma once

#include <cstdint>

// A note the sequencer starts or ends, at a sample offset within the current block.
struct Acid303Event
{
    bool isNoteOff = false;
    uint8_t note = 0;
    uint8_t velocity = 0;
    int32_t sampleOffset = 0;
};
