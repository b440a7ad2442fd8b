#pragma once
// The board's pieces by object id: a hash table of one array (open addressing, linear probing),
// so that adding a piece allocates nothing and a lookup, hit or miss, reads a slot or two. Ids are
// handed out in sequence: they are scattered (Fibonacci hashing) so that runs of live ids do not
// make long probe runs. Nothing reads the pieces in any order but by id. Holding no piece under an
// id and not holding the id read the same.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace MatchThree {

class Pieces;

class PiecesById {
public:
    // A slot holding no piece is free.
    using Entry = std::pair<uint64_t, std::shared_ptr<Pieces>>;

    // Holds the piece under the id, in place of any piece held under it.
    void assign(uint64_t id, std::shared_ptr<Pieces> pieces) {
        if (!pieces) {
            erase(id);
            return;
        }
        // At most half the slots in use: probes stay short.
        if ((held + 1) * 2 > slots.size()) grow();
        std::size_t at = home(id);
        while (slots[at].second && slots[at].first != id) at = (at + 1) & mask();
        if (!slots[at].second) ++held;
        slots[at] = {id, std::move(pieces)};
    }

    // Lets go of the piece held under the id, if any, and closes the gap in its probe run.
    void erase(uint64_t id) {
        const Entry* found = find(id);
        if (!found) return;
        auto hole = static_cast<std::size_t>(found - slots.data());
        slots[hole].second.reset();
        --held;
        // Each later entry of the run moves back into the hole unless that would place it before
        // its home slot.
        for (std::size_t at = (hole + 1) & mask(); slots[at].second; at = (at + 1) & mask()) {
            const std::size_t fromHome = (at - home(slots[at].first)) & mask();
            if (fromHome >= ((at - hole) & mask())) {
                slots[hole] = std::move(slots[at]);
                hole = at;
            }
        }
    }

    // The entry of the piece held under the id, or end().
    const Entry* find(uint64_t id) const {
        if (held == 0) return end();
        for (std::size_t at = home(id); slots[at].second; at = (at + 1) & mask())
            if (slots[at].first == id) return &slots[at];
        return end();
    }
    const Entry* end() const { return nullptr; }

    void clear() {
        for (Entry& slot : slots) slot.second.reset();
        held = 0;
    }

private:
    std::size_t mask() const { return slots.size() - 1; }
    // The id's top bits after a multiply by 2^64 over the golden ratio.
    std::size_t home(uint64_t id) const { return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15ULL) >> homeShift); }

    // Twice the slots (a power of two), the entries placed again.
    void grow() {
        std::vector<Entry> old = std::move(slots);
        slots = std::vector<Entry>(old.empty() ? 64 : old.size() * 2);
        homeShift = 64 - std::countr_zero(slots.size());
        held = 0;
        for (Entry& entry : old)
            if (entry.second) assign(entry.first, std::move(entry.second));
    }

    std::vector<Entry> slots;
    // 64 less the log of the slot count.
    int homeShift = 64;
    std::size_t held = 0;
};

}  // namespace MatchThree
