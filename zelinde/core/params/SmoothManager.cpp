/*
 * Passes the notifier to the listener base; the list starts empty.
 */
#include "zelinde/core/params/SmoothManager.h"

SmoothManager::SmoothManager (RuntimeNotifyer* n) : RuntimeListener (n) {}
