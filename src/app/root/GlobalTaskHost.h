#pragma once

#include "platform/core/Component.h"

// The component on the app root that hosts the multi-frame routines of code that is not itself
// a component. It has no state and no behaviour of its own.
class GlobalTaskHost : public platform::Component {};
