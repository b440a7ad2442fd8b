#pragma once
// The engine's message bus: every posted message reaches each registered receiver, in
// registration order, before postMsg returns.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/messages/MsgBase.h"

namespace MatchThree {

// A receiver of the bus. A receiver that is destroyed leaves the bus by itself, so the bus never
// calls a receiver that is gone.
class MsgDispatchDelegate {
public:
    MsgDispatchDelegate() = default;
    MsgDispatchDelegate(const MsgDispatchDelegate&) = default;
    MsgDispatchDelegate& operator=(const MsgDispatchDelegate&) = default;
    virtual ~MsgDispatchDelegate();

    // msg is msgData's MsgType. A receiver may keep msgData, except the reused instances of
    // ObjectCache, whose content it copies before it returns.
    virtual void receiveMsg(MsgDispatchType msg, const std::shared_ptr<MsgBase>& msgData) = 0;

    // Whether the receiver reads what messages of this type carry, beyond their type. A receiver
    // that only notes that some messages came (a trace recorder) answers false for them, and a
    // poster that gathers a message's content every frame may then leave it empty.
    virtual bool readsContentOf(MsgDispatchType /*msg*/) const { return true; }
};

class MsgDispatch {
public:
    using DispatchLimit = std::vector<MsgDispatchType>;

    // One bus per thread (one battle per thread), created empty on first use.
    static MsgDispatch& getInstance();
    static void destroyInstance();

    // Appends the receiver unless it is registered already.
    void registMsgReceive(MsgDispatchDelegate* receiver);
    void removeMsgReceive(MsgDispatchDelegate* receiver);
    void clearMsgReceive();

    // Adopts the list itself: later changes by its owner take effect. While it is not empty only
    // its types among 1 to 98 are delivered. An empty pointer counts as an empty filter.
    void setMsgDispatchLimit(std::shared_ptr<DispatchLimit> msgDispatchLimit);
    // Empties the adopted list in place.
    void clearMsgDispatchLimit();

    // Delivers to the receivers registered when the post begins, in their order, skipping any
    // removed meanwhile. A receiver may post again; that message is delivered to everyone
    // before this delivery goes on. An exception from a receiver ends the delivery and reaches
    // the poster.
    void postMsg(MsgDispatchType msg, const std::shared_ptr<MsgBase>& msgData);

    bool isRegistered(const MsgDispatchDelegate* receiver) const;

    // Whether a message of this type posted now would reach a receiver that reads its content.
    bool anyReadsContentOf(MsgDispatchType msg) const;

private:
    friend class MsgDispatchDelegate;

    // One registration; the number tells a later registration at the same address apart.
    struct Registration {
        MsgDispatchDelegate* receiver;
        uint64_t number;
        friend bool operator==(const Registration&, const Registration&) = default;
    };
    using ReceiverList = std::vector<Registration>;

    MsgDispatch();
    bool passesLimit(MsgDispatchType msg) const;
    bool stillRegistered(const Registration& registration) const;
    static void forgetDestroyedReceiver(MsgDispatchDelegate* receiver);

    static thread_local std::unique_ptr<MsgDispatch> s_MsgDispatch;

    std::shared_ptr<DispatchLimit> msgDispatchLimit;
    // Replaced, never changed in place, so a post walks the list it started with at no cost.
    std::shared_ptr<const ReceiverList> receiverVector;
    uint64_t nextRegistrationNumber = 1;
};

}  // namespace MatchThree
