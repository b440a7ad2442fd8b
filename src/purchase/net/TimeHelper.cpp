/*
 * Turns the engine's game clock and the device's clock into plain numbers of seconds, keeping no
 * state between calls.
 */
#include "purchase/net/TimeHelper.h"

#include "app/util/Util.h"
#include "platform/core/Engine.h"

namespace brivane::common::iap {

double TimeHelper::CurrentTime() {
    const platform::Engine* engine = platform::Engine::Current();
    return engine ? engine->time().time() : 0.0;
}

int64_t TimeHelper::NowTimestamp() { return Util::Now(true) + Util::GetTimeZoneOffset(); }

}  // namespace brivane::common::iap
