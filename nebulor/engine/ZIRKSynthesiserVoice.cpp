/*
 * Drops the voice's reference to its sound when the voice is destroyed.
 */
#include "nebulor/engine/ZIRKSynthesiserVoice.h"

ZIRKSynthesiserVoice::~ZIRKSynthesiserVoice()
{
    currentlyPlayingSound = nullptr;
}
