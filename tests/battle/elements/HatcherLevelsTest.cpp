#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/elements/ElementTestSupport.h"
#include "engine/elements/kinds/ItemMultiLink.h"

namespace {

using namespace MatchThree;

struct Family {
    ItemTypeEnum kind;
    const char* asset;  // the template its objects come from
};

constexpr Family kFamilies[] = {{ItemType_Egg, "eff_element_egg"},         {ItemType_CatNest, "eff_element_catnest"},
                                {ItemType_Mushroom, "eff_element_mushroom"}, {ItemType_Lamp, "eff_element_lamp_change"},
                                {ItemType_Vine, "element_vine"},            {ItemType_ColourStone, "element_colorstone"},
                                {ItemType_SafeBox, "eff_element_safebox"}};
// Effects of these views that leave the pool only for a while.
constexpr const char* kPassingEffects[] = {"fx_element_egg_bullet", "eff_element_cat_collect"};

class HatcherLevelsTest : public elementtest::ElementHitsFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // Lets the move chooser play the moves and the board settle after the last one, then lets
    // every view finish what it started.
    void PlayMoves(int moves) {
        auto* director = GameDirector::getInstance();
        const auto waiting = [&] { return battle_->isStateWaitSwap() && director->isCurrrentSwapPiecesEnable(); };
        for (int frame = 0; frame < 3000 && battle_->BattleStatus != BattleStatus_GameOver && (moves > 0 || !waiting()); ++frame) {
            if (moves > 0 && waiting()) {
                director->operateWithAI();
                --moves;
            }
            Step();
        }
        Step(300);  // turn-end effects may still hit elements after the board takes swaps again
    }
    // The elements of the kind still on the board, one per element.
    static int32_t OnBoard(ItemTypeEnum kind) {
        int32_t count = 0;
        for (const auto& item : Items(kind)) {
            const auto* part = dynamic_cast<const ItemMultiLink*>(item.get());
            if ((!part || part->isReality()) && item->ItemLevel() > 0) ++count;
        }
        return count;
    }
};

// While a level is played, every pooled object of these views shows an element still on the
// board, and their passing effects are back in the pool once they are over.
TEST_P(HatcherLevelsTest, EveryObjectTakenFromThePoolGoesBackWhenItsElementOrEffectIsGone) {
    Enter(battletest::SampleLevel(GetParam()));
    battle_->StartBattle();
    PlayMoves(12);
    if (battle_->BattleStatus != BattleStatus_GameOver) {
        for (const Family& family : kFamilies) {
            if (OutCount(family.asset) > 0 || OnBoard(family.kind) > 0) {
                EXPECT_EQ(OutCount(family.asset), OnBoard(family.kind)) << family.asset;
            }
        }
        for (const char* effect : kPassingEffects) EXPECT_LE(OutCount(effect), 0) << effect;
    }
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

INSTANTIATE_TEST_SUITE_P(SampleLevels, HatcherLevelsTest,
                         ::testing::Values("eggs.json", "cats.json", "groups.json", "spreaders.json", "multicell.json", "covers.json", "triggered.json"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
