/*
 * Each thread seeds its own generator once, so drawing needs no lock.
 */
#include "engine/foundation/SafeInt.h"

#include <random>

namespace Zeph {

uint32_t drawNumberMask() {
    thread_local std::mt19937 generator{std::random_device{}()};
    return static_cast<uint32_t>(generator());
}

}  // namespace Zeph
