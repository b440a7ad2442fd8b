#pragma once
// The contract every battle view controller shares, and the shape of the per-battle controller
// singletons: made by the first getInstance (which puts a message receiver on the engine's bus
// right away, so bus order is the order of first calls), dropped by gameExit so the next battle
// builds a new one, and off the bus when destroyed.

#include <memory>

#include "engine/foundation/MsgDispatch.h"

class BattleManagerBase : public MatchThree::MsgDispatchDelegate {
public:
    // Per-battle clean-up after the level has ended.
    virtual void gameOver() {}
    // Final release when the battle scene is left.
    virtual void gameExit() {}
    void receiveMsg(MatchThree::MsgDispatchType, const std::shared_ptr<MatchThree::MsgBase>&) override {}
};

// T derives from BattleController<T, OnBus>; OnBus says whether it receives engine messages.
template <typename T, bool OnBus = true>
class BattleController : public BattleManagerBase {
public:
    static std::shared_ptr<T> getInstance() {
        auto& current = instance();
        if (!current) {
            current = std::make_shared<T>();
            current->init();
        }
        return current;
    }
    // The current instance, never made here.
    static std::shared_ptr<T> currentInstance() { return instance(); }

    void gameExit() override { dropInstance(); }

protected:
    virtual void init() {
        if constexpr (OnBus) MatchThree::MsgDispatch::getInstance().registMsgReceive(this);
    }
    // Forgets the class-wide instance; whoever still holds it (the controller list) keeps it
    // alive until it lets go.
    static void dropInstance() { instance().reset(); }

private:
    static std::shared_ptr<T>& instance() {
        static std::shared_ptr<T> current;
        return current;
    }
};
