// The processor reads and writes its user files while it is built and destroyed: keep the
// benchmark's copies in a scratch folder.
#include "tests/support/ScratchHome.h"

namespace
{
const testsupport::ScratchHome zelindeHome ("ZELINDE_HOME");
}
