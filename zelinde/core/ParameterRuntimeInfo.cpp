/*
 * Stops and deletes a parameter's running ramp, clearing active_ramp before the delete if it still
 * points there.
 */
#include "zelinde/core/ParameterRuntimeInfo.h"

#include "zelinde/core/ChangeParamOverTime.h"

ParameterRuntimeInfo::~ParameterRuntimeInfo()
{
    stop_value_ramp();
}

void ParameterRuntimeInfo::stop_value_ramp()
{
    if (auto* ramp = active_ramp)
    {
        ramp->stopTimer();
        if (active_ramp == ramp)
            active_ramp = nullptr;
        delete ramp;
    }
}
