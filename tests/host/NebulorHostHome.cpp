// The hosted Nebulor2 reads and writes its settings and scans its presets below NEBULOR_HOME:
// point it at a scratch folder before any bundle is loaded.
#include "support/ScratchHome.h"

namespace
{
const testsupport::ScratchHome nebulorHome ("NEBULOR_HOME");
}
