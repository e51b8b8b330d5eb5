/*
 * Hands the notifier to the listener base and does nothing else.
 */
#include "zelinde/core/SmoothManager.h"

SmoothManager::SmoothManager (RuntimeNotifyer* n) : RuntimeListener (n) {}
