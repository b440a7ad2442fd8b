/*
 * Groups tweens by stamping the scope's id on those the manager creates between enter() and
 * leave(), so one call can kill them together.
 */
#include "platform/tween/TweenScope.h"

#include "platform/tween/TweenManager.h"

namespace platform {

TweenScope::TweenScope(TweenManager& manager) : manager_(manager), id_(manager.newScopeId()) {}

TweenScope::~TweenScope() {
    leave();
    manager_.killScope(id_);
}

void TweenScope::enter() {
    // Entering twice would save the scope's own id as the previous one.
    if (entered_) return;
    previous_ = manager_.currentScope_;
    manager_.currentScope_ = id_;
    entered_ = true;
}

void TweenScope::leave() {
    if (!entered_) return;
    manager_.currentScope_ = previous_;
    entered_ = false;
}

int32_t TweenScope::kill(bool complete) { return manager_.killScope(id_, complete); }

}  // namespace platform
