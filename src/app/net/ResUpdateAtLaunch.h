#pragma once
// The launcher's stand-in for the version-check and resource-update launch states: with a
// server chosen (--server), it asks "update_check" and, when the answer announces another
// resource version with an address, runs the hot update to its end before the game starts.

#include "platform/routine/Routine.h"

platform::Routine UpdateResourcesAtLaunch();
