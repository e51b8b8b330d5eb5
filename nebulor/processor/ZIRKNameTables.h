#pragma once

// The effects' old include path; the header lives with the engine now.
#include "nebulor/engine/ZIRKNameTables.h"
