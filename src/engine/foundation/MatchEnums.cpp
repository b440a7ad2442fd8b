#include "engine/foundation/MatchEnums.h"
