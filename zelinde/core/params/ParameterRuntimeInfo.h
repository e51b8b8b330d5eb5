#pragma once

#include "zelinde/core/params/SharedFloat.h"

#include <atomic>

class SmoothedParameter;
class ChangeParamOverTime;

// What a parameter is doing right now: its smoother, the last block's results and its ramp.
struct ParameterRuntimeInfo
{
    ParameterRuntimeInfo() = default;
    ~ParameterRuntimeInfo();

    // Stops and deletes the running value ramp, if any. The ramp is a timer of the message
    // thread: another thread (host automation, a controller) only asks it to stop, and it ends
    // itself on its next tick without writing.
    void stop_value_ramp();

    SmoothedParameter* smoothed_parameter = nullptr;
    bool enabled = true;
    // Written by the audio thread at the end of each block, shown by the editor.
    SharedFloat last_block_output { 0.0f };
    SharedFloat last_block_value { -9999.0f };
    SharedFloat last_block_modulation { -9999.0f };

    // Owned; the ramp deletes itself when it reaches its target and clears this pointer first.
    ChangeParamOverTime* active_ramp = nullptr;
    std::atomic<bool> ramp_stop_requested { false };

    ParameterRuntimeInfo (const ParameterRuntimeInfo&) = delete;
    ParameterRuntimeInfo& operator= (const ParameterRuntimeInfo&) = delete;

private:
    void delete_value_ramp();
};
