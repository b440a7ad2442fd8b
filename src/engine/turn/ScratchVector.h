#pragma once
// A working list whose storage its owner keeps between calls, so that a routine that needs one
// every frame does not allocate it every frame. A call borrows it empty and gives it back, emptied,
// when the borrow ends (where a local list would have been destroyed, so its elements are released
// at the same point). A call nested inside another's borrow finds the storage lent out and starts
// with a list of its own.

#include <utility>
#include <vector>

namespace MatchThree {

template <typename T>
class ScratchVector {
public:
    class Borrow {
    public:
        explicit Borrow(ScratchVector& owner) : home(owner), list(std::move(owner.kept)) { list.clear(); }
        ~Borrow() {
            list.clear();
            home.kept = std::move(list);
        }
        Borrow(const Borrow&) = delete;
        Borrow& operator=(const Borrow&) = delete;

        std::vector<T>& operator*() { return list; }
        std::vector<T>* operator->() { return &list; }

    private:
        ScratchVector& home;
        std::vector<T> list;
    };

    Borrow borrow() { return Borrow(*this); }

private:
    std::vector<T> kept;
};

}  // namespace MatchThree
