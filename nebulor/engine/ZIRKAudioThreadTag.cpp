/*
 * Keeps one flag per thread, false until that thread sets its own.
 */
#include "nebulor/engine/ZIRKAudioThreadTag.h"

namespace
{
thread_local bool audioThreadTag = false;
}

bool ZIRKAudioThreadTag::isSet() noexcept { return audioThreadTag; }

void ZIRKAudioThreadTag::setOnThisThread() noexcept { audioThreadTag = true; }
