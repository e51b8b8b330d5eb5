#include "RealTimeBench.h"

#include "tests/support/ScratchHome.h"
#include "vornax/processor/Vornax.h"

namespace
{
// The processor creates its user folders; keep the benchmark's out of the real home.
const testsupport::ScratchHome benchHome ("VORNAX_HOME");
}

static void VornaxWithOverdrive (benchmark::State& state)
{
    bench::renderPhrase<Vornax> (state, [] (Vornax& p)
    {
        auto* sw = p.parameters.getParameter ("switchOverdriveState");
        sw->setValueNotifyingHost (1.0f);
        auto* wet = p.parameters.getParameter ("overdriveDryWet");
        wet->setValueNotifyingHost (0.7f);
    });
}
BENCHMARK (VornaxWithOverdrive)->Unit (benchmark::kMillisecond)->MinTime (2.0);
