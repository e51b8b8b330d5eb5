#pragma once

#include "zelinde/core/params/ParameterListener.h"

#include <atomic>

class ENVData;
class LFOData;
class Parameter;
class SlotParameters;

// Passes the envelope popup's six mirror parameters on to the envelope the popup edits.
// It lives as long as the mirrors, not as long as a popup: a mirror set by automation or a
// controller on another thread while the popup closes reaches this object, never a deleted one.
class ENVMirrorLink : public ParameterListener
{
public:
    explicit ENVMirrorLink (SlotParameters& slot);
    ~ENVMirrorLink() override;

    void parameter_value_changed (Parameter* changed) override;

    // The envelope that the mirrors drive; null: none.
    void set_target (ENVData* envelope) noexcept { target = envelope; }
    ENVData* get_target() const noexcept { return target.load(); }

    Parameter* const attack;
    Parameter* const decay;
    Parameter* const sustain;
    Parameter* const sustain_time;
    Parameter* const release;
    Parameter* const shape;

private:
    std::atomic<ENVData*> target { nullptr };
};

// The same for the LFO popup's mirrors "lfo_wave", "lfo_speed" and "lfo_offset".
class LFOMirrorLink : public ParameterListener
{
public:
    explicit LFOMirrorLink (SlotParameters& slot);
    ~LFOMirrorLink() override;

    void parameter_value_changed (Parameter* changed) override;

    void set_target (LFOData* lfo) noexcept { target = lfo; }
    LFOData* get_target() const noexcept { return target.load(); }

    Parameter* const wave;
    Parameter* const speed;
    Parameter* const offset;

private:
    std::atomic<LFOData*> target { nullptr };
};
