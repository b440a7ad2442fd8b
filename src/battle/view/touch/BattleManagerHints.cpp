// The battle controller's idle hints: while the engine waits for a move and hints are allowed,
// a possible swap is shown after six idle seconds (its pieces nudge toward each other, the
// pieces of its chain pulse, lines outline a group of four or more), replayed every six idle
// seconds until the board changes; the flow directions are shown every six seconds.

#include "app/audio/AudioManager.h"
#include "app/root/GameApp.h"
#include "app/storage/PlayerPrefs.h"
#include "battle/view/BattleCommon.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleTweens.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/effects/FrameAniManager.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/turn/GameDirector.h"
#include "engine/turn/MatchChain.h"
#include "engine/turn/MatchSwap.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/tween/TransformTweens.h"

using namespace MatchThree;

namespace {

constexpr int32_t kHintSound = 77;
constexpr int32_t kHintLoops = 3;

bool isColourBomb(const Pieces& pieces) { return pieces.getEffectType() == PiecesEffect_Color; }

}  // namespace

// A value saved in the preferences wins over the field; showHint is the answer when there is no
// store or nothing saved yet. The field itself is left as it is.
bool BattleManager::LoadHintIsOnStatus() const {
    const auto store = PlayerPrefs::Store();
    if (store && store->HasKey(k_HintOnPrefs)) return store->GetInt(k_HintOnPrefs) > 0;
    return showHint;
}

void BattleManager::SaveShowHint() const {
    if (const auto store = PlayerPrefs::Store()) {
        store->SetInt(k_HintOnPrefs, showHint ? 1 : 0);
        store->Save();
    }
}

void BattleManager::StartDirectionHint() {
    if (GameDirector* director = GameDirector::getInstanceIfExists()) director->startMoveLineTips();
}

bool BattleManager::isExitPieces(int32_t column, int32_t row) const {
    for (const auto& pieces : piecesList)
        if (pieces && pieces->Column == column && pieces->Row == row) return true;
    return false;
}

// Advances two separate clocks, which stand still while one of the conditions in the first line
// holds. Once waitTime is up and no hint is showing, the engine is asked for a swap; while it has
// none, playHintAnimation returns before resetting waitTime, so the next call asks again.
void BattleManager::CheckIfActivePiecesMatchIndicator(float dt) {
    if (isTutorial || usingProp || registerCount == 0 || !showHint) return;
    directionWaitTime += dt;
    waitTime += dt;
    if (directionWaitTime >= directionHintTime) {
        StartDirectionHint();
        directionWaitTime = 0.0f;
    }
    if (waitTime < hintTime) return;
    if (!isHint)
        if (GameDirector* director = GameDirector::getInstanceIfExists()) director->getSwapMatchInfoMsg();  // answers through handleSwapTips
    playHintAnimation();
}

void BattleManager::keepHintSequence(const std::shared_ptr<platform::Sequence>& sequence) {
    if (!sequence) return;
    // Auto-kill is off so that a finished sequence still exists when replayHint restarts it;
    // clearHint therefore has to kill each one itself.
    sequence->setLoops(kHintLoops).setAutoKill(false);
    sequencesList.push_back(sequence);
}

// Adds one push toward the neighbour and the way back to a sequence, 22 + 14 = 36 time units in
// all. A piece with no object adds nothing.
void BattleManager::addNudge(platform::Sequence& sequence, const Pieces& moving, const Pieces& toward, float atTime) const {
    platform::GameObject* object = getElementObject(moving.ObjUUID());
    platform::TweenManager* tweens = BattleTweens::Manager();
    if (!object || !tweens) return;
    const platform::Vector3 from = BattleCoordinate::GetPosition(moving.Column, moving.Row);
    const platform::Vector3 to = BattleCoordinate::GetPosition(toward.Column, toward.Row);
    // One seventh of the way to the neighbour: from x 0 toward x 7 the piece stops at (6 * 0 + 7)
    // / 7 = 1.
    const platform::Vector3 near{(6 * from.x + to.x) / 7, (6 * from.y + to.y) / 7, from.z};
    auto out = platform::moveTo(*tweens, object->transform(), near, 22 * unitTime);
    out->setEase(platform::Ease::OutQuad);
    auto back = platform::moveTo(*tweens, object->transform(), from, 14 * unitTime);
    back->setEase(platform::Ease::OutQuad);
    sequence.insert(atTime, out).insert(atTime + 22 * unitTime, back);
}

// Draws the sides of a cell that border on no other piece of the hint. piecesList must be complete
// before the first call: two pieces side by side then give three lines each, with none on their
// shared edge.
void BattleManager::drawHintLine(const Pieces& pieces) {
    if (AudioManager* audio = GameApp::App().AudioMgr()) audio->PlaySFX(kHintSound, 0.0f, -1.0f, false);
    const platform::Vector3 centre = BattleCoordinate::GetPosition(pieces.Column, pieces.Row);
    const float halfWidth = MatchConfig::Cof_TileWidth / 2, halfHeight = MatchConfig::Cof_TileHeight / 2;
    struct Side {
        int32_t column, row;
        float x, y;
        bool rotate;
    };
    const Side sides[] = {{pieces.Column, pieces.Row - 1, centre.x, centre.y - halfHeight, true},
                          {pieces.Column, pieces.Row + 1, centre.x, centre.y + halfHeight, true},
                          {pieces.Column - 1, pieces.Row, centre.x - halfWidth, centre.y, false},
                          {pieces.Column + 1, pieces.Row, centre.x + halfWidth, centre.y, false}};
    for (const Side& side : sides) {
        if (isExitPieces(side.column, side.row)) continue;
        platform::Animator* line = FrameAniManager::getInstance()->Play(side.x, side.y, 0.0f, static_cast<int32_t>(FrameType::move_hint), side.rotate);
        if (line) hintAniList.emplace_back(line);
    }
}

// Takes the engine's answer. The old hint data goes first, so an answer without a swap leaves both
// pieces null and playHintAnimation has nothing to play.
void BattleManager::handleSwapTips(const MsgSwapTipsInfo& tips) {
    piecesList.clear();
    sequencesList.clear();
    piecesComposedList.clear();
    piecesA.reset();
    piecesB.reset();
    const MatchSwap* swap = tips.matchSwap.get();
    if (!swap || !swap->PiecesA) return;
    const auto& swapA = swap->PiecesA;
    const auto& swapB = swap->PiecesB;
    // Just the two pieces are kept here, and playHintAnimation picks the motion: a lone piece
    // pulses, a pair is nudged.
    if (swap->clickMatch) {
        piecesA = swapA;
        piecesB = swapB;
        return;
    }
    const bool bothSpecial = swap->isBothEffectPiecesSwapMatch();
    if (!bothSpecial && tips.matchChain) {
        // The chain's piece that takes part in the swap is the one that moves, so it becomes
        // piecesA, and its partner stands in for it in piecesList because the partner's cell is
        // where it would land. With swapB moving, a chain of B, C, D gives the list A, C, D and
        // the pulsing pieces C, D.
        for (const auto& pieces : tips.matchChain->getPiecesList()) {
            if (isHint || !pieces) continue;
            if (pieces == swapB) {
                piecesList.push_back(swapA);
                piecesA = swapB;
                piecesB = swapA;
            } else if (pieces == swapA) {
                piecesList.push_back(swapB);
                piecesA = swapA;
                piecesB = swapB;
            } else {
                piecesList.push_back(pieces);
                piecesComposedList.push_back(pieces);
            }
        }
        if (piecesList.size() >= 4) {
            hintAniList.clear();
            for (const auto& pieces : std::vector(piecesList)) drawHintLine(*pieces);
        }
        return;
    }
    // Without a chain to show, or with two special pieces, the animation is built right here, so
    // the idle time has to be checked here as well.
    if (waitTime < hintTime || !swapB) return;
    piecesA = swapA;
    piecesB = swapB;
    // Set before the lines are drawn, since drawHintLine reads it to leave out the edge between
    // the two.
    piecesList = {swapA, swapB};
    hintAniList.clear();
    drawHintLine(*swapA);
    drawHintLine(*swapB);
    keepHintSequence(BattleTweens::Make([&](platform::TweenManager& tweens) {
        auto sequence = tweens.sequence();
        // Two special pieces move toward each other; otherwise a single piece moves, swapA if it
        // is a colour bomb and swapB if not.
        if (bothSpecial) {
            addNudge(*sequence, *swapA, *swapB, 0.0f);
            addNudge(*sequence, *swapB, *swapA, 0.0f);
        } else if (isColourBomb(*swapA)) {
            addNudge(*sequence, *swapA, *swapB, 0.0f);
        } else {
            addNudge(*sequence, *swapB, *swapA, 0.0f);
        }
        return sequence;
    }));
    isHint = true;
    waitTime = 0.0f;
}

void BattleManager::replayHint() {
    for (const auto& sequence : sequencesList) sequence->restart();
    isHint = true;
    waitTime = 0.0f;
}

// Builds the motion once per hint and sets isHint, which turns later calls into replays until
// clearHint resets it.
void BattleManager::playHintAnimation() {
    if (!piecesA && !piecesB) return;
    if (isHint) {
        replayHint();
        return;
    }
    const auto make = [&](auto build) {
        keepHintSequence(BattleTweens::Make([&](platform::TweenManager& tweens) {
            auto sequence = tweens.sequence();
            build(tweens, *sequence);
            return sequence;
        }));
    };
    const auto pulse = [&](const Pieces& pieces, std::initializer_list<std::pair<float, float>> steps) {
        platform::GameObject* object = getElementObject(pieces.ObjUUID());
        if (!object) return;
        make([&](platform::TweenManager& tweens, platform::Sequence& sequence) {
            for (const auto& [scale, units] : steps)
                sequence.append(platform::scaleTo(tweens, object->transform(), {scale, scale, 1.0f}, units * unitTime));
        });
    };
    if (piecesA && piecesB && piecesComposedList.empty()) {
        make([&](platform::TweenManager&, platform::Sequence& sequence) {
            // A colour bomb on either side moves alone toward its partner; with no bomb both
            // pieces move.
            if (isColourBomb(*piecesA)) {
                addNudge(sequence, *piecesA, *piecesB, 0.0f);
                return;
            }
            addNudge(sequence, *piecesB, *piecesA, 0.0f);
            if (!isColourBomb(*piecesB)) addNudge(sequence, *piecesA, *piecesB, 0.0f);
        });
    } else if (piecesA && piecesB) {
        // The steps last 8 + 14 + 14 = 36 units, as long as a nudge's 22 + 14, so the pulsing
        // pieces and the moving one stay in step through their loops.
        for (const auto& pieces : piecesComposedList) pulse(*pieces, {{0.9f, 8.0f}, {1.1f, 14.0f}, {1.0f, 14.0f}});
        platform::GameObject* objectA = getElementObject(piecesA->ObjUUID());
        if (objectA && getElementObject(piecesB->ObjUUID())) {
            // Raised above the other pieces for as long as the hint lasts; clearHint puts the
            // order back.
            BattleUtils::SetPieceSortingOrder(objectA, static_cast<int32_t>(BattleOrderInLayer::PiecesSwapTop));
            make([&](platform::TweenManager&, platform::Sequence& sequence) { addNudge(sequence, *piecesA, *piecesB, 0.0f); });
        }
    } else {
        pulse(piecesA ? *piecesA : *piecesB, {{1.1f, 22.0f}, {1.0f, 22.0f}});
    }
    isHint = true;
    waitTime = 0.0f;
}

// Takes a showing hint down and returns its pieces to rest. The idle clock restarts even when no
// hint was showing, while directionWaitTime runs on.
void BattleManager::clearHint() {
    if (isHint) {
        if (AudioManager* audio = GameApp::App().AudioMgr()) audio->StopSFX(kHintSound);
        // Killed before the pieces are put back, or a running tween could move them off their
        // cells again.
        for (const auto& sequence : sequencesList) sequence->kill();
        if (!IsHintOver) {
            for (const auto& line : hintAniList) {
                platform::Animator* animator = line.Get();
                if (!animator) continue;
                animator->SetSpeed(0.0f);
                platform::GameObject* object = animator->gameObject();
                BattlePoolManager::getInstance().despawnObject(object);
                removeElementObject(object);
            }
            FrameAniManager::getInstance()->StopHintAni();
        }
        const auto putBack = [this](const std::shared_ptr<Pieces>& pieces, bool reorder) {
            platform::GameObject* object = pieces ? getElementObject(pieces->ObjUUID()) : nullptr;
            if (!object) return;
            // Uses the piece's present cell, so one that has moved since the hint began does not
            // jump back to its old place.
            object->transform().SetLocalPosition(BattleCoordinate::GetPosition(pieces->Column, pieces->Row));
            object->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
            if (reorder) BattleUtils::SetPieceSortingOrder(object, static_cast<int32_t>(BattleOrderInLayer::Pieces));
        };
        for (const auto& pieces : piecesList) putBack(pieces, false);
        putBack(piecesA, true);
        putBack(piecesB, true);
        piecesList.clear();
        piecesComposedList.clear();
        sequencesList.clear();
        hintAniList.clear();
        // Released after putBack has run, since it still needs both pieces.
        piecesA.reset();
        piecesB.reset();
        isHint = false;
    }
    waitTime = 0.0f;
}
