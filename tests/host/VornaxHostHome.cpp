// The hosted Vornax creates its user folders below VORNAX_HOME: point it at a scratch folder
// before any bundle is loaded.
#include "support/ScratchHome.h"

namespace
{
const testsupport::ScratchHome vornaxHome ("VORNAX_HOME");
}
