#pragma once
// Black candy: worn down to 0 a candy waits, idle, until this control matches it together with
// the candy around it: the whole connected group at once (group mode) or as a chain that creeps
// one ring of neighbours per gap (chain mode).

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/elements/controls/ElementControlBase.h"
#include "engine/elements/controls/ElementRecordView.h"

namespace MatchThree {

class ItemBlackCandy;

class BlackCandyControl : public ElementControlBase {
public:
    static constexpr WatchedRecord kWatched[] = {WatchedRecord(Ele_BlackCandy)};

    explicit BlackCandyControl(std::shared_ptr<MatchDataPool> _level) : ElementControlBase(std::move(_level), kWatched) {}
    using TwinList = std::vector<std::pair<std::shared_ptr<ItemBlackCandy>, std::shared_ptr<ItemBlackCandy>>>;

    void update(float dTime) override;
    bool handleComplete() override { return blackCandyRelatedMatchList.empty(); }
    bool mayRest() const override { return blackCandyRelatedMatchList.empty() && !anyRecorded(*level, kWatched); }

    // Chain mode: the candies whose neighbours follow when their time runs out.
    void checkRelatedMatch(float dTime);
    // Group mode: every candy connected to the given one through 4-neighbours, on the board.
    void findAssociatedBlackCandy(const std::shared_ptr<ItemBlackCandy>& itemBlackCandy,
                                  std::vector<std::shared_ptr<ItemBlackCandy>>& recordHadFindList);
    // The idle candies of the 4-neighbours of a cell in the match zone (up, down, left, right).
    void findRelatedMatchEnableWithRoundFour(int32_t column, int32_t row,
                                             std::vector<std::shared_ptr<ItemBlackCandy>>& findResultList);

    // Every unordered pair of 4-adjacent black candies reachable from the recorded ones, once.
    TwinList getTwinBlackCandyList() const;
    void findTwinBlackCandy(const std::shared_ptr<ItemBlackCandy>& itemBlackCandy, TwinList& recordTwinList) const;
    void tryFind(const std::shared_ptr<ItemBlackCandy>& itemBlackCandy, int32_t column, int32_t row,
                 TwinList& recordTwinList) const;

    struct RelatedMatch {
        int32_t encodedCell;
        float remainTime;
    };
    std::vector<RelatedMatch> blackCandyRelatedMatchList;
    // Cells noted during one chain step; empty between updates.
    std::vector<int32_t> tempRecordPosList;
    // Empty between posts.
    std::vector<std::shared_ptr<ItemBlackCandy>> handleBlackCandyList;

private:
    std::shared_ptr<ItemBlackCandy> blackCandyAt(int32_t column, int32_t row) const;
    void startMatching(ItemBlackCandy& candy) const;
    void postMatch();
};

}  // namespace MatchThree
