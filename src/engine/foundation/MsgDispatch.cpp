/*
 * Keeps the receivers of one thread's bus in a list that is copied on every change, so a post can
 * walk the list it began with while receivers join, leave or are destroyed. A post checks the type
 * filter first, then calls the receivers in turn. Replaced lists, and a bus dropped in mid-post,
 * live until the outermost post ends.
 */
#include "engine/foundation/MsgDispatch.h"

#include <algorithm>

namespace MatchThree {

MsgDispatchDelegate::~MsgDispatchDelegate() { MsgDispatch::forgetDestroyedReceiver(this); }

MsgDispatch::MsgDispatch()
    : msgDispatchLimit(std::make_shared<DispatchLimit>()), receiverVector(std::make_shared<const ReceiverList>()) {}

MsgDispatch& MsgDispatch::createInstance() {
    s_MsgDispatch.reset(new MsgDispatch());
    return *s_MsgDispatch;
}

void MsgDispatch::destroyInstance() {
    if (!s_MsgDispatch || s_MsgDispatch->postsUnderway == 0) {
        s_MsgDispatch.reset();
        return;
    }
    // Posts under way still walk this bus: the last of them frees it (PostUnderway).
    s_MsgDispatch->dropped = true;
    // Letting go without deleting empties the thread's slot, so the next getInstance builds a new
    // bus while this one lives on for its posts.
    static_cast<void>(s_MsgDispatch.release());
}

// Runs from the destructor of the outermost PostUnderway; after the delete nothing may touch this
// bus.
void MsgDispatch::endLastPost() {
    retiredLists.clear();
    if (dropped) delete this;
}

void MsgDispatch::replaceReceivers(std::shared_ptr<const ReceiverList> next) {
    // A post under way still walks the old list.
    if (postsUnderway > 0) retiredLists.push_back(std::move(receiverVector));
    receiverVector = std::move(next);
}

// Reads the slot directly, since getInstance would build a bus just to remove a receiver from it.
void MsgDispatch::forgetDestroyedReceiver(MsgDispatchDelegate* receiver) {
    if (s_MsgDispatch) s_MsgDispatch->removeMsgReceive(receiver);
}

bool MsgDispatch::isRegistered(const MsgDispatchDelegate* receiver) const {
    return std::any_of(receiverVector->begin(), receiverVector->end(),
                       [receiver](const Registration& r) { return r.receiver == receiver; });
}

void MsgDispatch::registMsgReceive(MsgDispatchDelegate* receiver) {
    if (receiver == nullptr || isRegistered(receiver)) return;
    auto next = std::make_shared<ReceiverList>(*receiverVector);
    next->push_back(Registration{receiver, nextRegistrationNumber++});
    replaceReceivers(std::move(next));
}

void MsgDispatch::removeMsgReceive(MsgDispatchDelegate* receiver) {
    if (!isRegistered(receiver)) return;
    auto next = std::make_shared<ReceiverList>(*receiverVector);
    std::erase_if(*next, [receiver](const Registration& r) { return r.receiver == receiver; });
    replaceReceivers(std::move(next));
}

void MsgDispatch::clearMsgReceive() {
    if (!receiverVector->empty()) replaceReceivers(std::make_shared<const ReceiverList>());
}

void MsgDispatch::setMsgDispatchLimit(std::shared_ptr<DispatchLimit> limit) {
    // The filter pointer is never left null, so passesLimit can read it unchecked.
    msgDispatchLimit = limit ? std::move(limit) : std::make_shared<DispatchLimit>();
}

void MsgDispatch::clearMsgDispatchLimit() { msgDispatchLimit->clear(); }

bool MsgDispatch::limitLists(MsgDispatchType msg) const {
    return std::find(msgDispatchLimit->begin(), msgDispatchLimit->end(), msg) != msgDispatchLimit->end();
}

bool MsgDispatch::anyReadsContentOf(MsgDispatchType msg) const {
    if (!passesLimit(msg)) return false;
    return std::any_of(receiverVector->begin(), receiverVector->end(),
                       [msg](const Registration& r) { return r.receiver->readsContentOf(msg); });
}

// Compares the number as well as the address: a receiver removed as number 1 and added again as
// number 3 in mid-post no longer matches, so the post under way skips it.
bool MsgDispatch::stillRegistered(const Registration& registration) const {
    return std::find(receiverVector->begin(), receiverVector->end(), registration) != receiverVector->end();
}

void MsgDispatch::postMsg(MsgDispatchType msg, const std::shared_ptr<MsgBase>& msgData) {
    if (!passesLimit(msg)) return;
    // The list stays alive while receivers register or remove others: it is retired, not freed.
    const PostUnderway post(*this);
    // A raw pointer is enough, as replaceReceivers retires this list while the post counts as
    // under way; its address also shows whether the list has been replaced.
    const ReceiverList* const snapshot = receiverVector.get();
    for (const Registration& registration : *snapshot) {
        // A receiver dropped the bus: its receivers are no longer this bus's.
        if (dropped) return;
        // Unchanged list: nobody was removed. Otherwise skip whoever left since the post began.
        if (receiverVector.get() != snapshot && !stillRegistered(registration)) continue;
        registration.receiver->receiveMsg(msg, msgData);
    }
}

}  // namespace MatchThree
