#include "zelinde/core/params/ParameterRuntimeInfo.h"

#include "zelinde/core/params/ChangeParamOverTime.h"
#include "zelinde/core/MessageThread.h"

ParameterRuntimeInfo::~ParameterRuntimeInfo()
{
    delete_value_ramp();
}

void ParameterRuntimeInfo::stop_value_ramp()
{
    // Before the message thread is known (no processor yet) every caller counts as on it.
    if (zel::message_thread_id.load (std::memory_order_relaxed) != nullptr && ! zel::is_message_thread())
    {
        ramp_stop_requested.store (true);
        return;
    }
    delete_value_ramp();
}

void ParameterRuntimeInfo::delete_value_ramp()
{
    if (auto* ramp = active_ramp)
    {
        ramp->stopTimer();
        if (active_ramp == ramp)
            active_ramp = nullptr;
        delete ramp;
    }
}
