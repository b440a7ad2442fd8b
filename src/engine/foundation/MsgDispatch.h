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
    // Drops the thread's bus; while posts are under way on it, the outermost frees it as it ends.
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

    // Counts one post while it is under way; the last to end frees the lists replaced meanwhile,
    // and the bus itself when it was dropped meanwhile.
    struct PostUnderway {
        explicit PostUnderway(MsgDispatch& _bus) : bus(_bus) { ++bus.postsUnderway; }
        ~PostUnderway() {
            if (--bus.postsUnderway == 0 && (!bus.retiredLists.empty() || bus.dropped)) bus.endLastPost();
        }
        PostUnderway(const PostUnderway&) = delete;
        PostUnderway& operator=(const PostUnderway&) = delete;

        MsgDispatch& bus;
    };

    MsgDispatch();
    static MsgDispatch& createInstance();
    bool passesLimit(MsgDispatchType msg) const;
    bool limitLists(MsgDispatchType msg) const;
    bool stillRegistered(const Registration& registration) const;
    void replaceReceivers(std::shared_ptr<const ReceiverList> next);
    void endLastPost();
    static void forgetDestroyedReceiver(MsgDispatchDelegate* receiver);

    // Defined here, not in the source file: every post asks for the bus, and the inline read
    // of a variable seen whole needs no call.
    static inline thread_local std::unique_ptr<MsgDispatch> s_MsgDispatch;

    std::shared_ptr<DispatchLimit> msgDispatchLimit;
    // Replaced, never changed in place, so a post walks the list it started with at no cost.
    std::shared_ptr<const ReceiverList> receiverVector;
    // Lists replaced while posts are under way, kept until the last of them ends: a post holds
    // no handle of its own, with a count to raise and drop.
    std::vector<std::shared_ptr<const ReceiverList>> retiredLists;
    int32_t postsUnderway = 0;
    // Dropped by destroyInstance during a post: no longer the thread's bus.
    bool dropped = false;
    uint64_t nextRegistrationNumber = 1;
};

// Inline: every post asks, and mostly the empty filter answers.
inline bool MsgDispatch::passesLimit(MsgDispatchType msg) const {
    return msg <= Msg_MatchSystem_Start || msg >= Msg_MatchSystem_End || msgDispatchLimit->empty() || limitLists(msg);
}

inline MsgDispatch& MsgDispatch::getInstance() {
    if (MsgDispatch* bus = s_MsgDispatch.get()) return *bus;
    return createInstance();
}

}  // namespace MatchThree
