#pragma once
// The board props the player aims at the board: hammer (one cell), cross (a cell, its row and
// its column), bomb prop (a cell and the rings around it), row prop, column prop, and the
// random-hit prop (cells the engine chooses). The director tests a target and stores it while
// the game waits for a swap; the match control fires it in its next Matching frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/CoordinateInt.h"

namespace MatchThree {

class MatchDataPool;

class EliminatePropUseControl {
public:
    // The random-hit prop asks for this many cells.
    static constexpr int32_t RandomMatchPosCount = 4;

    explicit EliminatePropUseControl(std::shared_ptr<MatchDataPool> level);

    void initData();

    // May an aimed prop hit this cell?
    bool checkEffectEnableAtColumnRow(int32_t column, int32_t row) const;
    bool checkHammerEnableAtColumnRow(int32_t column, int32_t row) const { return checkEffectEnableAtColumnRow(column, row); }
    bool checkCrossMatchEnableAtColumnRow(int32_t column, int32_t row) const {
        return checkEffectEnableAtColumnRow(column, row);
    }
    bool checkBombPropEnableAtColumnRow(int32_t column, int32_t row) const { return checkEffectEnableAtColumnRow(column, row); }
    bool checkHorPropEnalbeAtRow(int32_t row) const;
    bool checkVerPropEnalbeAtColumn(int32_t column) const;

    void useHammerMatchAtColumnRow(int32_t column, int32_t row) { aim(hammerMatchPos, CoordinateInt(column, row)); }
    void useCrossMatchAtColumnRow(int32_t column, int32_t row) { aim(crossMatchPos, CoordinateInt(column, row)); }
    void useBombPropAtColumnRow(int32_t column, int32_t row) { aim(bombPropMatchPos, CoordinateInt(column, row)); }
    // The row prop's line starts from the match zone's first column.
    void useHorPropAtRow(int32_t row);
    // The column prop's line starts from the match zone's first row.
    void useVerPropAtColumn(int32_t column);
    // Chooses and reserves the cells of the random-hit prop; a choice without a cell is dropped.
    std::vector<CoordinateInt> useRandomMatchProp();

    // Fires every pending prop; sets existMatch when any fired. It runs every Matching frame and
    // almost never has a prop to fire, so the frame asks one flag first.
    void handleEliminate(bool& existMatch) {
        if (mayBePending) firePending(existMatch);
    }

    // The stored targets ({-1, -1} when none).
    const CoordinateInt& hammerTarget() const { return hammerMatchPos; }
    const CoordinateInt& horPropTarget() const { return horPropMatchPos; }
    const CoordinateInt& verPropTarget() const { return verPropMatchPos; }

    std::shared_ptr<MatchDataPool> level;

private:
    static bool isPending(const CoordinateInt& pos) { return pos.column != -1 || pos.row != -1; }
    bool anyPending() const;
    // Every target is stored through here, so a pending prop always has the flag set.
    void aim(CoordinateInt& pos, const CoordinateInt& target) {
        pos = target;
        mayBePending = true;
    }
    // Takes the pending target (clearing it); false when none is pending.
    static bool takePending(CoordinateInt& pos, CoordinateInt& taken, bool& existMatch);
    void firePending(bool& existMatch);
    void handleHammerMatch(bool& existMatch);
    void handleCrossMatch(bool& existMatch);
    void handleBombPropMatch(bool& existMatch);
    void handleRandomPropMatch(bool& existMatch);
    void handleHorPropMatch(bool& existMatch);
    void handleVerPropMatch(bool& existMatch);

    CoordinateInt hammerMatchPos{-1, -1};
    CoordinateInt crossMatchPos{-1, -1};
    CoordinateInt bombPropMatchPos{-1, -1};
    CoordinateInt horPropMatchPos{-1, -1};
    CoordinateInt verPropMatchPos{-1, -1};
    std::vector<CoordinateInt> randomMatchPosList;
    // Set whenever a target is stored; false only when nothing is pending.
    bool mayBePending = false;
};

}  // namespace MatchThree
