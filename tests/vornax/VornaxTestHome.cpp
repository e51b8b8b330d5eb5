// Every processor built in these tests scans and creates its user folders: keep them in a
// scratch folder from before the first test on.
#include "support/ScratchHome.h"

namespace
{
const testsupport::ScratchHome vornaxHome ("VORNAX_HOME");
}
