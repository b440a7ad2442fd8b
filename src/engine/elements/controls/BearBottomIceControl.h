#pragma once
// Bears under ice: before the starting board is built the control lays bears on random ice areas
// the level allows; during play it collects every bear none of whose cells holds ice any more.

#include <cstdint>
#include <vector>

#include "engine/elements/controls/ElementControlBase.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/MatchRecords.h"

namespace MatchThree {

class ItemBearBottomIce;

class BearBottomIceControl : public ElementControlBase {
public:
    // A placement that keeps running out of room starts over at most this many times; after the
    // last failed attempt none of its bears are created.
    static constexpr int32_t MaxPlacementAttempts = 64;

    static constexpr WatchedRecord kWatched[] = {WatchedRecord(Ele_BearBottomIce)};

    explicit BearBottomIceControl(std::shared_ptr<MatchDataPool> _level) : ElementControlBase(std::move(_level), kWatched) {}

    void readyBeforeInitChessBoard() override { randomCreateBear(); }
    void update(float dTime) override;
    bool handleComplete() override { return !(collectBearWaitTime > 0.0001f); }
    bool mayRest() const override { return !(collectBearWaitTime > 0.0001f) && !anyRecorded(*level, kWatched); }

    // Collects every bear without ice; whether any was collected.
    bool checkBearBottomIceCollect();

    void randomCreateBear();
    // Places the bears of randomAddBearConfList in the current match zone; whether it placed.
    bool randomCreateBearWithConfig();
    // Whether a bear of that size and orientation fits at the anchor; fills its footprint.
    bool checkCouldAddNewBear(const CoordinateInt& anchor, int32_t size, bool rotate,
                              std::vector<CoordinateInt>& holdPosList) const;

    float collectBearWaitTime = 0.0f;
    std::vector<RandomAddBearConfig> randomAddBearConfList;
    std::vector<CoordinateInt> hadExistBearPosList;
    std::vector<CoordinateInt> hadExistBearPos_CopyList;
    std::vector<CoordinateInt> couldRandomBearPos_CopyList;
    std::vector<RecordRandomAddBear> recordConfirmBearList;

private:
    // One attempt over every rule; false when some bear found no anchor left.
    bool tryPlaceAllRules();
    // Tries the orientations of one bear at the anchor; whether one fitted (and was recorded).
    bool tryPlaceAtAnchor(const CoordinateInt& anchor, const RandomAddBearConfig& rule);
    void clearWorkingLists();
};

}  // namespace MatchThree
