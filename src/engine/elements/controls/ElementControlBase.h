#pragma once
// What every element control shares: it is a control of the turn director's list, built with the
// battle's data pool, which it keeps. Controls own no board objects; they read the elements of
// their kind from the pool's element record.

#include <memory>
#include <span>
#include <utility>

#include "engine/foundation/BaseControl.h"

namespace MatchThree {

class MatchDataPool;

class ElementControlBase : public BaseControl {
public:
    explicit ElementControlBase(std::shared_ptr<MatchDataPool> _level) : level(std::move(_level)) {}
    // A control that rests while the records of these kinds are empty (BaseControl::mayRest).
    ElementControlBase(std::shared_ptr<MatchDataPool> _level, std::span<const WatchedRecord> watchedKinds)
        : level(std::move(_level)) {
        restWhileUnrecorded(watchedKinds);
    }

    std::shared_ptr<MatchDataPool> level;
};

}  // namespace MatchThree
