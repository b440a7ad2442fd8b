#pragma once
// Block state fields that let the per-frame walks tell cheaply that they would do nothing.
//
// WatchedState: every assignment that changes the value adds one to the thread's count of block
// state writes, so a walk that read these fields can tell, by an unchanged count, that none of
// them has changed since. A field that a walk reads also adds to that walk's own count (Writes =
// AlsoCounts<kinds>), so the walk can tell that none of its fields changed while others (a
// piece's arrival, a lock) did: ChainKeyKind for the fields a piece's chain key is made of,
// AutoMatchKind for those the final-matching scan reads, EffectKind for a piece's effect alone
// (which of those pieces the scan may add). CountedState: also keeps, per thread,
// the number of live fields away from their resting value, so a walk that acts only on blocks
// away from rest can tell there are none. SeenWatchedState: adds to its walk's count only once
// that walk has read the block, so that setting up a block before it reaches the board does not
// make the walk read everything again.
//
// The engine keeps a battle and all its objects on one thread (as the board's thread-local
// geometry does), so the counts of a thread are exact. Reads convert to the value; writes go
// through assignment (of a value or of another field's value). Not copy-constructible: blocks
// are never copied.

#include <cstdint>

namespace MatchThree {

// A count of writes on this thread, one per kind of fields.
template <typename Kind>
class WriteCount {
public:
    static uint64_t count() { return writes; }
    static void add() { ++writes; }

private:
    static inline thread_local uint64_t writes = 0;
};

using BlockStateWrites = WriteCount<struct BlockStateKind>;
// The kinds of the walks' own counts.
struct ChainKeyKind;
struct AutoMatchKind;
struct EffectKind;
using ChainKeyWrites = WriteCount<ChainKeyKind>;
using AutoMatchWrites = WriteCount<AutoMatchKind>;
using EffectWrites = WriteCount<EffectKind>;

// Whether a kind's walk reads of a CountedState only whether it is at rest (a piece's chain key
// asks only whether its match state is none and whether it is combining): such a count then
// grows only by the writes that take a counted field to or from rest.
template <typename Kind>
inline constexpr bool readsCountedAtRestOnly = false;
template <>
inline constexpr bool readsCountedAtRestOnly<ChainKeyKind> = true;

// What a field's write adds to: the block state writes and the counts of the kinds listed.
template <typename... Kinds>
struct AlsoCounts {
    static void add() {
        BlockStateWrites::add();
        (WriteCount<Kinds>::add(), ...);
    }
    // The same for a CountedState's write, told whether it took the field to or from rest.
    static void addCounted([[maybe_unused]] bool restChanged) {
        BlockStateWrites::add();
        ((restChanged || !readsCountedAtRestOnly<Kinds> ? WriteCount<Kinds>::add() : void()), ...);
    }
};
using BlockState = AlsoCounts<>;

template <typename Value, typename Writes = BlockState>
class WatchedState {
public:
    WatchedState() = default;
    explicit WatchedState(Value initial) : value(initial) {}
    WatchedState(const WatchedState&) = delete;
    // Taking another field's value is a write like any other.
    WatchedState& operator=(const WatchedState& other) { return *this = other.value; }

    WatchedState& operator=(Value next) {
        if (next != value) Writes::add();
        value = next;
        return *this;
    }
    operator Value() const { return value; }

private:
    Value value{};
};

// A watched field whose writes add to the count of Kind only after the walk of that kind has read
// it (markSeen). Until then the block stood in none of the cells the walk read, so where the walk
// next meets it, its cell has been written since and is read afresh. Every write still adds to the
// block state writes.
template <typename Value, typename Kind>
class SeenWatchedState {
public:
    SeenWatchedState() = default;
    explicit SeenWatchedState(Value initial) : value(initial) {}
    SeenWatchedState(const SeenWatchedState&) = delete;
    SeenWatchedState& operator=(const SeenWatchedState& other) { return *this = other.value; }

    SeenWatchedState& operator=(Value next) {
        if (next != value) {
            BlockStateWrites::add();
            if (seen) WriteCount<Kind>::add();
        }
        value = next;
        return *this;
    }
    operator Value() const { return value; }

    // The walk's read of the field: later writes count.
    void markSeen() const { seen = true; }

private:
    Value value{};
    mutable bool seen = false;
};

// Fields of one value type share a count away from rest unless they name a Tag of their own.
template <typename Value, Value Rest, typename Tag = Value, typename Writes = BlockState>
class CountedState {
public:
    CountedState() = default;
    CountedState(const CountedState&) = delete;
    CountedState& operator=(const CountedState& other) { return *this = other.value; }
    ~CountedState() {
        if (counted()) --awayFromRest;
    }

    CountedState& operator=(Value next) {
        if (next != value) Writes::addCounted((next == Rest) != (value == Rest));
        if (counted()) --awayFromRest;
        retired = false;
        value = next;
        if (counted()) ++awayFromRest;
        return *this;
    }
    operator Value() const { return value; }

    // Leaves the count away from rest, keeping the value, until the next assignment: for a block
    // that has left the board for good in its last state (a matched piece deleted when its time
    // ran out), which no walk visits again. Reused pieces are reset, and so assigned, before they
    // come back.
    void retire() {
        if (counted()) --awayFromRest;
        retired = true;
    }

    // Whether any counted field of this kind on this thread is away from its resting value, and
    // how many are; whether this one is counted among them.
    static bool anyAwayFromRest() { return awayFromRest != 0; }
    static int64_t countAwayFromRest() { return awayFromRest; }
    bool countedAwayFromRest() const { return counted(); }

private:
    bool counted() const { return value != Rest && !retired; }

    Value value = Rest;
    bool retired = false;
    static inline thread_local int64_t awayFromRest = 0;
};

}  // namespace MatchThree
