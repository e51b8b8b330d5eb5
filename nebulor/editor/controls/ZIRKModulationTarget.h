#pragma once

#include <array>

// What the knob drawing shows of the modulation matrix for one parameter slider.
struct ZIRKModulationArcs
{
    static constexpr int numVoices = 32;

    bool modulatable = false;   // the parameter is a modulation destination
    bool modulated = false;     // an active matrix slot routes to it
    bool dragOver = false;      // a modulation source is dragged over the slider
    bool highlighted = false;   // the modulating source's box is hovered
    float lo = 0.0f, hi = 0.0f; // range of the modulation as proportions 0..1 before the skew
    float skew = 1.0f;
    bool showVoices = false;    // voice arcs are drawn (the graphics switch is off)
    std::array<bool, numVoices> voiceSounding {};
    std::array<float, numVoices> voicePosition {}; // 0..1, skew applied
};

// A slider that a modulation source can be dropped on; the knob drawing asks it for its arcs.
class ZIRKModulationTarget
{
public:
    virtual ~ZIRKModulationTarget() = default;
    virtual ZIRKModulationArcs getModulationArcs() const = 0;
};
