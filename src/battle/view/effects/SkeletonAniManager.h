#pragma once
// Plays the battle's one-off skeletal effects: objects made from their template for one play and
// destroyed when their animation completes.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class SkeletonAniManager : public platform::Component {
public:
    // The player, on a scene object of its own; a new one whenever the last one is gone.
    static SkeletonAniManager* getInstance();

    // The double fish of a booster: gone when an animation of its "doublefish" part completes.
    void PlayDoubleFish();

private:
    static platform::ObjectRef<SkeletonAniManager> instance;
};
