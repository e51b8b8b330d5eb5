#pragma once

#include <cstdint>

// One step of the sequencer's pattern.
struct Acid303Step
{
    uint8_t note = 36;
    bool rest = false;
    bool accent = false;
    bool slide = false;
    bool tie = false; // only with rest: prolongs the sounding note into this step

    bool operator== (const Acid303Step& o) const noexcept
    {
        return note == o.note && rest == o.rest && accent == o.accent && slide == o.slide && tie == o.tie;
    }
    bool operator!= (const Acid303Step& o) const noexcept { return ! operator== (o); }
};
