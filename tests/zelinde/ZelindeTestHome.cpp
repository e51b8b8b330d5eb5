// Before any test runs, the instrument's folders point into a scratch folder, so no test
// (also none that builds a processor without a fixture) touches the real home.
#include "support/ScratchHome.h"

namespace
{
const testsupport::ScratchHome zelindeHome ("ZELINDE_HOME");
}
