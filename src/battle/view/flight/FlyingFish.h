#pragma once
// The rockets of a fish-and-fish swap. BaseFlyingFish keeps the flight's completion and turns the
// object toward its motion after every frame; FlyingFish tweens the object along its RocketPath.

#include <cstdint>
#include <functional>

#include "engine/foundation/MatchRecords.h"
#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/tween/Ease.h"

class BaseFlyingFish : public platform::Component {
public:
    using Completion = std::function<void()>;

    // Starts the flight of rocket index of a group of maxIndex, flyStartTime seconds after the
    // group's start; onComplete runs when it ends.
    void Setup(const MatchThree::FishFlyInfo& flyInfo, int32_t index, int32_t maxIndex, float flyStartTime, Completion onComplete);
    void StartAutoMove(float maxTime);
    void Complete();

    float rotateSpeed = 10.0f;  // degrees per frame the facing may turn

protected:
    virtual void Move(const MatchThree::FishFlyInfo& flyInfo, int32_t index, int32_t maxIndex, float flyStartTime, Completion onComplete) = 0;
    void LateUpdate() override;

    Completion m_onComplete;
    bool m_autoMove = false;
    platform::Vector3 m_lastPosition;
};

class FlyingFish : public BaseFlyingFish {
public:
    void InitRocketMove();
    void RocketFly(const MatchThree::FishFlyInfo& flyInfo, int32_t index, int32_t maxIndex, Completion onComplete, float time);

    bool useCustomAnimationEase = false;
    platform::Ease animationEase = platform::Ease::InQuad;
    platform::EaseCurve multiFishCustomAnimationEase;
    float m_flyTime = 0.0f;

protected:
    // A group of one or two rockets flies as well (a rocket that never flew would never report its
    // end); a group without rockets ends at once.
    void Move(const MatchThree::FishFlyInfo& flyInfo, int32_t index, int32_t maxIndex, float flyStartTime, Completion onComplete) override;
};
