/*
 * Hands each thread its own id counter, built on first call.
 */
#include "engine/foundation/MatchUUIDCreator.h"

namespace MatchThree {

MatchUUIDCreator& MatchUUIDCreator::getInstance() {
    thread_local MatchUUIDCreator instance;
    return instance;
}

}  // namespace MatchThree
