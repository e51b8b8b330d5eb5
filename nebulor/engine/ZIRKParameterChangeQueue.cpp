/*
 * Copies a change into one reserved slot, which the reader sees only once the write scope ends,
 * after the copy.
 */
#include "nebulor/engine/ZIRKParameterChangeQueue.h"

bool ZIRKParameterChangeQueue::push (const Change& change)
{
    const juce::ScopedLock sl (writerLock);
    const auto scope = fifo.write (1);
    if (scope.blockSize1 > 0)
        changes[(size_t) scope.startIndex1] = change;
    else if (scope.blockSize2 > 0)
        changes[(size_t) scope.startIndex2] = change;
    else
        return false;
    return true;
}
