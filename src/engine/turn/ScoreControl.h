#pragma once
// The score contract and the score rules in use. Every scoring event adds its points to the
// battle's score and leaves a popup record that the director posts at the end of the step.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/EngineRecords.h"
#include "engine/foundation/MatchEnums.h"

namespace MatchThree {

class ItemBase;
class MatchChain;
class MatchDataPool;
class MatchInfoDef;
class Pieces;

class ScoreControl {
public:
    virtual ~ScoreControl() = default;

    virtual void normalMatchGetScore(int32_t /*matchBonus*/, MatchChain& /*chain*/,
                                     const std::vector<std::shared_ptr<ItemBase>>& /*matchItems*/) {}
    virtual void itemMatchGetScore(const MatchInfoDef& /*matchInfo*/, const std::shared_ptr<ItemBase>& /*item*/,
                                   int32_t /*column*/, int32_t /*row*/, int32_t /*matchDecreaseLevel*/) {}
    virtual void singlePiecesMatchGetScore(const MatchInfoDef& /*matchInfo*/,
                                           const std::shared_ptr<Pieces>& /*pieces*/) {}
    virtual void swapEffectGetScore(EffectSwapEnum /*effectSwapType*/, const std::shared_ptr<Pieces>& /*piecesA*/,
                                    const std::shared_ptr<Pieces>& /*piecesB*/) {}
    virtual void clearStepGetScore(int32_t /*column*/, int32_t /*row*/) {}
};

class CommonScoreControl : public ScoreControl {
public:
    explicit CommonScoreControl(std::shared_ptr<MatchDataPool> dataPool);

    void normalMatchGetScore(int32_t matchBonus, MatchChain& chain,
                             const std::vector<std::shared_ptr<ItemBase>>& matchItems) override;
    void itemMatchGetScore(const MatchInfoDef& matchInfo, const std::shared_ptr<ItemBase>& item, int32_t column,
                           int32_t row, int32_t matchDecreaseLevel) override;
    void singlePiecesMatchGetScore(const MatchInfoDef& matchInfo, const std::shared_ptr<Pieces>& pieces) override;
    void swapEffectGetScore(EffectSwapEnum effectSwapType, const std::shared_ptr<Pieces>& piecesA,
                            const std::shared_ptr<Pieces>& piecesB) override;
    void clearStepGetScore(int32_t column, int32_t row) override;

    // The multiplier of a hit.
    static float getBonusOfMatchTyep(const MatchInfoDef& matchInfo);

    std::shared_ptr<MatchDataPool> dataPool;

private:
    // A score of 0 or less adds and records nothing.
    void addScore(int32_t column, int32_t row, int32_t score, ScoreOrderEnum order);
};

}  // namespace MatchThree
