// The end-of-level bonus: each leftover step turns one plain piece into a special that scores
// and joins the auto-match queue.

#include "DirectorTestSupport.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/StepClearControl.h"

namespace MatchThree::test {
namespace {

struct Case {
    const char* name;
    // When set, the test calls setStepFixedChangeToFly, and the fish then wins over the weights:
    // that case weighs only the bomb yet expects a fish.
    bool fixedFish;
    // Weights of Cof_StepToEffectWeight in entry order (effect, weight).
    std::vector<std::pair<PiecesEffectType, int32_t>> weights;
    PiecesEffectType expected;
};

TEST(StepClearControl, EveryLeftoverStepMakesAScoringQueuedSpecial) {
    const Case cases[] = {
        {"fixed fish", true, {{PiecesEffect_Bomb, 10}}, PiecesEffect_Fish},
        {"only bombs weigh", false, {{PiecesEffect_Fish, 0}, {PiecesEffect_Bomb, 5}}, PiecesEffect_Bomb},
        {"no weight at all takes the first entry", false, {{PiecesEffect_Horizontal, 0}, {PiecesEffect_Bomb, 0}},
         PiecesEffect_Horizontal},
    };
    for (const auto& c : cases) {
        onFreshThread([&] {
            // With no fly time the specials can land at once, so the test asks handleComplete
            // without a single update call in between.
            MatchConfig::Cof_StepToEffectFlyTime = 0.0f;
            // Clearing first leaves only this case's entries, added in the order listed. That
            // order decides the case without weight, where horizontal stands first and is the one
            // expected.
            MatchConfig::Cof_StepToEffectWeight.clear();
            for (const auto& [effect, weight] : c.weights) MatchConfig::Cof_SetEffectCreateRatio(effect, weight);
            GameDirector& director = loadLevel();
            if (c.fixedFish) director.setStepFixedChangeToFly();
            auto level = director.getLevel();
            level->RemainStep = 3;
            BusLog log;
            auto clearing = director.getStepClearControl();
            // One call more than there are steps: the fourth finds the count at zero and must not
            // make another special, so the message and queue counts below stay at three.
            for (int i = 0; i < 4; ++i) clearing->clearingOneTimesStep();
            EXPECT_EQ(director.getRemainStep(), 0) << c.name;
            EXPECT_TRUE(clearing->handleComplete()) << c.name;
            ASSERT_EQ(log.count(Msg_StepToEffect), 3) << c.name;
            // Each converted step scores 2500, so three steps give 7500 while the specials still
            // wait in the queue.
            EXPECT_EQ(director.getCurrentScore(), 3 * 2500) << c.name;
            const auto& queued = director.getMatchControl()->_autoMatchList;
            ASSERT_EQ(queued.size(), 3u) << c.name;
            for (const auto& pieces : queued) EXPECT_EQ(pieces->getEffectType(), c.expected) << c.name;
            director.exitGame();
        });
    }
}

TEST(StepClearControl, BoardWithoutPlainPiecesDropsTheLeftoverSteps) {
    onFreshThread([] {
        GameDirector& director = loadLevel();
        // Turning the 81 cells into bombs leaves the bonus no plain piece to convert.
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r) director.piecesAtColumnRow(c, r)->changePiecesEffect(PiecesEffect_Bomb);
        director.getLevel()->RemainStep = 5;
        BusLog log;
        // One call takes the count from five to zero, with no message and no score.
        director.getStepClearControl()->clearingOneTimesStep();
        EXPECT_EQ(director.getRemainStep(), 0);
        EXPECT_EQ(log.count(Msg_StepToEffect), 0);
        EXPECT_EQ(director.getCurrentScore(), 0);
        director.exitGame();
    });
}

}  // namespace
}  // namespace MatchThree::test
