#pragma once
// Curtains: a rectangle of cells out of play until enough pieces of the curtain's colour have been
// matched; then it opens, for its opening time or until the view reports the opening done, and
// leaves the record, which gives its cells back to play.

#include <cstdint>
#include <memory>

#include "engine/elements/controls/ElementControlBase.h"
#include "engine/elements/controls/ElementRecordView.h"

namespace MatchThree {

class MatchChain;
class Pieces;

class ItemCurtainControl : public ElementControlBase {
public:
    static constexpr WatchedRecord kWatched[] = {WatchedRecord(Ele_Curtain)};

    explicit ItemCurtainControl(std::shared_ptr<MatchDataPool> _level) : ElementControlBase(std::move(_level), kWatched) {}

    void update(float dTime) override;
    bool handleComplete() override;
    bool mayRest() const override { return !level || (delayFrame <= 0 && !anyRecorded(*level, kWatched)); }
    void deleteData() override { level.reset(); }

    void completePiecesCollect(const std::shared_ptr<Pieces>& pieces);
    void completePiecesCollectWithChain(MatchChain& chain);
    // The curtain view's signal that the opening of that curtain is over.
    void completeCurtainDestroy(uint64_t curtainId);

    // Frames for which the turn is held after a curtain was removed.
    int32_t delayFrame = 0;
};

}  // namespace MatchThree
