#pragma once
// The contract of every per-level engine control. The turn director drives its controls only
// through these operations, in list order: the answers of handleComplete say when the board has
// settled, those of afterHandleComplete whether something new started.

#include <cstdint>
#include <span>
#include <string>

#include "engine/elements/kinds/ElementEnums.h"
#include "engine/foundation/TrackedElements.h"

namespace MatchThree {

// A kind whose record a resting control watches, with the kind's place among the tracked
// kinds: the check runs every matching frame and need not find the place again.
struct WatchedRecord {
    constexpr explicit WatchedRecord(MyElement _kind) : kind(_kind), place(trackedPlace(_kind)) {}
    MyElement kind;
    int32_t place;
};

// The pool's count of record additions at which some records were last found empty. Records fill
// only by an addition: while the count stays there, they are still empty.
class EmptyRecordsMark {
public:
    bool stillEmptyAt(uint64_t additions) const { return emptyAt == additions; }
    void foundEmptyAt(uint64_t additions) { emptyAt = additions; }
    void forget() { emptyAt = kUnread; }

private:
    // No count reaches it.
    static constexpr uint64_t kUnread = UINT64_MAX;
    uint64_t emptyAt = kUnread;
};

class BaseControl {
public:
    virtual ~BaseControl() = default;

    const std::string& getName() const { return name; }
    void setName(const std::string& value) { name = value; }

    virtual void initData() {}
    virtual void deleteData() {}
    virtual void happenConsumeStep() {}
    virtual void update(float /*dTime*/) {}
    virtual bool handleComplete() { return true; }
    virtual bool afterHandleComplete() { return false; }
    virtual void readyAfterInitChessBoard() {}
    virtual void readyBeforeInitChessBoard() {}

    // Resting: most levels hold none of most element kinds, and most frames the controls of
    // those kinds have nothing to do. A control that may rest is left out of the matching
    // frame's updates until an element of a kind it watches is on record, or one of its own
    // operations hands it work (and calls wake()). True only when update would change nothing
    // and goes on changing nothing until then.
    virtual bool mayRest() const { return false; }
    // The kinds whose records end a rest.
    std::span<const WatchedRecord> watchedKinds() const { return watched; }
    // Whether mayRest is worth asking: set by the controls that override it.
    bool canRest() const { return restable; }
    bool isResting() const { return resting; }
    // Set by the director after each update it runs; cleared by wake(). Either forgets the
    // records found empty, so the next skip reads them first.
    void setResting(bool value) {
        resting = value;
        watchedEmpty.forget();
    }
    // Where the director last found the watched records empty while the control rested.
    EmptyRecordsMark& watchedRecordsEmpty() { return watchedEmpty; }

protected:
    void wake() { setResting(false); }
    // Declares the control able to rest while the records of the kinds are empty. The list
    // lives as long as the program (a constant array of the control's class).
    void restWhileUnrecorded(std::span<const WatchedRecord> kinds) {
        restable = true;
        watched = kinds;
    }

private:
    std::string name;
    std::span<const WatchedRecord> watched;
    bool restable = false;
    bool resting = false;
    EmptyRecordsMark watchedEmpty;
};

}  // namespace MatchThree
