// Every processor reads and writes its settings file and scans its preset folders below
// NEBULOR_HOME: keep them in a scratch folder from before the first test on.
#include "support/ScratchHome.h"

namespace
{
const testsupport::ScratchHome nebulorHome ("NEBULOR_HOME");
}
