#pragma once

// A slider that a modulation source can be dropped on. The knob drawing asks it whether a source
// is being dragged over it, to light its modulation ring.
class ZIRKModulationTarget
{
public:
    virtual ~ZIRKModulationTarget() = default;
    virtual bool isModulationDragOver() const = 0;
};
