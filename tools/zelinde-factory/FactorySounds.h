#pragma once

#include "SoundSketch.h"

#include <functional>
#include <vector>

// The factory programs: what each is called, where it lives and how it is made.
struct FactorySound
{
    enum class Kind
    {
        bass,
        lead,
        pluck,
        keys,
        pad,
        arp,
        sequence,
        effect
    };

    const char* bank;
    Kind kind;
    const char* name;
    std::function<void (SoundSketch&)> design;

    // The note its level is set at and a player tries first.
    int home_note() const;
};

// Starting points shared by the programs of a kind, applied before each program's own design.
void sketch_kind (SoundSketch& s, FactorySound::Kind kind);
const std::vector<FactorySound>& factory_sounds();
