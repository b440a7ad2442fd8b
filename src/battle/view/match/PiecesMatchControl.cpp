#include "battle/view/match/PiecesMatchControl.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

#include "app/audio/AudioManager.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "battle/elements/ElementProperty.h"
#include "battle/elements/candies/PiecesCoin.h"
#include "battle/elements/candies/PiecesShell.h"
#include "battle/elements/curtains/Curtain.h"
#include "battle/elements/curtains/Drill.h"
#include "battle/view/BattleCommon.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleTweens.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/GameScene.h"
#include "battle/view/board/ChessWhiteBoardManager.h"
#include "battle/view/effects/ChessBoardShake.h"
#include "battle/view/effects/FrameAniManager.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/flight/FishAnimation.h"
#include "battle/view/flight/MissionFlight.h"
#include "battle/view/flight/FlyingFish.h"
#include "battle/view/pieces/PiecesObjectControl.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "battle/view/pool/PoolKeys.h"
#include "battle/view/pool/SpawnedRef.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDefine.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/EffectMessages.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/turn/GameDirector.h"
#include "engine/turn/MatchChain.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"

using namespace MatchThree;

namespace {

constexpr float kClearTime = 0.32f;             // a plain piece shrinks away
constexpr float kMissionGap = 0.032f;           // between the mission flights of one chain
constexpr float kCopyGap = 0.1f;                // between the mission copies of a combination
constexpr float kAboveBoardAfter = 0.4f;        // a mission flight rises above the board
constexpr float kMissionScale = 0.8f;
constexpr float kCombineScale = 1.2f;
constexpr float kFishTakeOff = 0.32f;
constexpr float kDelayedShow = 0.16f;           // a colour target shows its new special
constexpr const char* kCollisionTemplate = "quanxiao_plus_qiublur_collision";

enum Sound : int32_t {
    kSoundBomb = 20,
    kSoundBombAndLine = 21,
    kSoundCombine = 22,
    kSoundFish = 23,
    kSoundGem1 = 24,
    kSoundGem8 = 31,
    kSoundLine = 33,
    kSoundLineAndLine = 34,
    kSoundColour = 35,
    kSoundColourAndColour = 42,
    kSoundBombAndBomb = 43,
    kSoundFishAndFish = 44,
    kSoundWalnut = 71,
    kSoundGift = 78,
    kSoundLiquorice = 83,
    kSoundCollectable = 87,
};

void PlaySound(int32_t id) {
    if (AudioManager* audio = GameApp::App().AudioMgr()) audio->PlaySFX(id, 0.0f, -1.0f, false);
}

void PlayParticle(platform::Vector3 at, int32_t key) { ParticleManager::getInstance()->PlayParticles(at.x, at.y, at.z, key); }
void PlayParticle(platform::Vector3 at, ParticalType key) { PlayParticle(at, static_cast<int32_t>(key)); }
void PlayFrame(platform::Vector3 at, FrameType key) { FrameAniManager::getInstance()->Play(at.x, at.y, at.z, static_cast<int32_t>(key)); }

platform::Vector3 CellPoint(int32_t column, int32_t row) { return BattleCoordinate::GetPosition(column, row); }
platform::Vector3 CellPoint(const Pieces& pieces) { return CellPoint(pieces.Column, pieces.Row); }

void Highlight(int32_t column, int32_t row) { ChessWhiteBoardManager::getInstance()->PlayStartColumnRow(column, row, false); }
void Highlight(const std::vector<CoordinateInt>& cells) {
    for (const CoordinateInt& cell : cells) Highlight(cell.column, cell.row);
}

void Scale(platform::GameObject* object, float scale) { object->transform().SetLocalScale(platform::Vector3::One() * scale); }

// An object this view animates off the screen: it leaves the element map at once, so the board's
// sweep of left pieces leaves it to the animation, which gives it back at its end.
SpawnedRef Take(BattleManager& battle, platform::GameObject* object, uint64_t id) {
    if (battle.getElementObject(id) == object) battle.removeElementObject(id);
    return SpawnedRef(object);
}

ElementProperty* PropertyOf(platform::GameObject* object) {
    auto* property = object->GetComponent<ElementProperty>();
    return property ? property : object->AddComponent<ElementProperty>();
}

// The object that shows the piece. A piece can be hit before the board has drawn it (one that
// spawns into a beam's column is never reported as dropping): there is nothing to show then.
platform::GameObject* ObjectOf(const BattleManager& battle, const Pieces& pieces) {
    platform::GameObject* object = battle.getElementObject(pieces.ObjUUID());
    if (!object)
        Log::LogWarning(fmt::format("[battle] piece {0} (type {1}) has no object to show its match", pieces.ObjUUID(),
                                    static_cast<int32_t>(pieces.PiecesType)));
    return object;
}

// The world position of a piece's object, or its cell point without one.
platform::Vector3 WorldOf(const Pieces* pieces) {
    if (!pieces) return {};
    BattleManager* battle = BattleManager::getInstance();
    const platform::GameObject* object = battle ? battle->getElementObject(pieces->ObjUUID()) : nullptr;
    return object ? object->transform().position() : CellPoint(*pieces);
}

template <typename M>
const M* As(const MsgBase& msg) {
    return dynamic_cast<const M*>(&msg);
}

}  // namespace

PiecesMatchControl::PiecesMatchControl()
    : balance([] {
          if (BattleManager* battle = BattleManager::getInstance()) battle->GetLuaBattleActions().UpdateCoins();
      }) {
    if (GameScene* scene = GameScene::Current())
        chessBoardShake = platform::ObjectRef<ChessBoardShake>(scene->gameObject()->GetComponent<ChessBoardShake>());
    // Drills and curtains fly the pieces they collect themselves.
    collectors[Ele_Drill] = [](uint64_t element, uint64_t pieces, bool combine, int32_t num) {
        ElementDrillControl::getInstance()->CollectPieces(element, pieces, combine, num);
    };
    collectors[Ele_Curtain] = [](uint64_t element, uint64_t pieces, bool combine, int32_t num) {
        ElementCurtainControl::getInstance()->CollectPieces(element, pieces, combine, num);
    };
}

void PiecesMatchControl::SetPiecesCollector(MyElement kind, PiecesCollector collector) { collectors[kind] = std::move(collector); }

void PiecesMatchControl::set_is_skip_balance() {
    BattleManager* battle = BattleManager::getInstance();
    if (!battle) return;
    const platform::Engine* engine = platform::Engine::Current();
    const float frame = engine && engine->time().deltaTime() > 0.0f ? engine->time().deltaTime() : 1.0f / 60.0f;
    balance.set_is_skip_balance(*battle, frame);
}

// ---- messages --------------------------------------------------------------------------------

void PiecesMatchControl::receiveMsg(MsgDispatchType type, const std::shared_ptr<MsgBase>& msg) {
    BattleManager* battle = BattleManager::getInstance();
    if (!msg || !battle) return;
    if (balance.BalanceMessage(*battle, type, *msg)) {
        ++handled[type];  // the balance has counted it; the fast-forward draws nothing
        return;
    }
    if (battle->IsSkipBalance) return;
    switch (type) {
        case Msg_NormalMatchChain: handleNormalMatchChain(*msg); break;
        case Msg_PiecesMatch:
            if (const auto* match = As<MsgPiecesMatch>(*msg)) piecesMatchCommonAnimate(match->matchedPieces, 0.0f, 0);
            break;
        case Msg_FishStartFly: handleFishStartFly(*msg); break;
        case Msg_HorizontalMatch:
        case Msg_VerticalMatch:
        case Msg_BombMatch:
        case Msg_ColorMatch:
        case Msg_BombPropMatch:
        case Msg_LineMatchBroken: handleSpecial(type, *msg); break;
        case Msg_ColorMatchInProcess:
            if (const auto* strike = As<MsgColorMatchInProcess>(*msg)) ParticleManager::getInstance()->PlayQiziSelectedByColorEffect(*strike);
            break;
        case Msg_ColorMatchEnd:
            if (const auto* end = As<MsgColorMatchEnd>(*msg))
                for (uint64_t id : end->targetPiecesIDList) ParticleManager::getInstance()->DestroyEffectSelectedByColorEffcet(id);
            break;
        case Msg_LineWithLineMatch:
        case Msg_FishWithLineMatch:
        case Msg_FishWithFishMatch:
        case Msg_FishWithBombMatch:
        case Msg_BombWithLineMatch:
        case Msg_BombWithBombMatch:
        case Msg_ColorWithNormalEffectMatch:
        case Msg_ColorWithNormalEffectMatchInProcess:
        case Msg_ColorWithColorMatch: handleCombination(type, *msg); break;
        default: return;
    }
    ++handled[type];
}

void PiecesMatchControl::handleNormalMatchChain(const MsgBase& msg) {
    const auto* chains = As<MsgPiecesNormalMatch>(msg);
    if (!chains) return;
    for (const auto& chain : chains->normalMatchList) {
        if (!chain) continue;
        handleChainMatchShowAnimate(*chain);
        PlaySound(CascadeSound(chain->MatchBouns));
    }
}

void PiecesMatchControl::handleChainMatchShowAnimate(const MatchChain& chain) {
    if (chain.CombineEffectPieces) {
        combineIntoSpecial(chain);
        return;
    }
    float delay = 0.0f;
    const auto& list = chain.getPiecesList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const PiecesPtr& pieces = list[i];
        if (!pieces || pieces->isMatchStateNone()) continue;
        piecesMatchCommonAnimate(pieces, delay, static_cast<int32_t>(i));
        if (pieces->MatchCompleteMission) delay += kMissionGap;
    }
}

// ---- one piece -------------------------------------------------------------------------------

void PiecesMatchControl::piecesMatchCommonAnimate(const PiecesPtr& pieces, float delay, int32_t num) {
    BattleManager* battle = BattleManager::getInstance();
    if (!pieces || !battle) return;
    const uint64_t id = pieces->ObjUUID();
    platform::GameObject* object = ObjectOf(*battle, *pieces);
    if (!object) return;
    if (battle->SelectedTagPiecesId == id) battle->hideSeletedTagSprite();
    if (pieces->BeColorEffectHit) ParticleManager::getInstance()->DestroyEffectSelectedByColorEffcet(id);

    const platform::Vector3 at = object->transform().localPosition();
    const PiecesType type = pieces->PiecesType;
    switch (type) {
        case PiecesType_CollectA: flyCollectable(object, pieces); return;
        case PiecesType_Liquorice: {
            const int32_t level = PropertyOf(object)->Level;  // the level shown before the hit
            if (level >= 1 && level <= 3) PlayParticle(at, static_cast<int32_t>(ParticalType::Obstacle_Gear_lv1) + level - 1);
            PlaySound(kSoundLiquorice);
            break;
        }
        case PiecesType_Walnut:
            PlayParticle(at, ParticalType::Walnut);
            PlaySound(kSoundWalnut);
            break;
        case PiecesType_Coin:
        case PiecesType_Shell:
            // Items take their own hits: a hit that only took a level leaves the level shown.
            matchItem(object, pieces, pieces->isMatchStateNone() ? pieces->ItemLevel() : 0);
            return;
        default: break;
    }
    const bool obstacle = type == PiecesType_Liquorice || type == PiecesType_Walnut;
    if (obstacle && pieces->isMatchStateNone()) {
        // The hit only took a level.
        PiecesObjectControl& objects = *PiecesObjectControl::getInstance();
        objects.updatePiecesProperty(object, pieces);
        objects.updatePiecesSprite(object);
        return;
    }
    if (pieces->MatchCompleteMission && type != PiecesType_None && !obstacle) {
        const MissionTypeEnum mission = BattleCommon::GetPiecesMissionType(type);
        // A piece without a colour mission or an icon to fly to is cleared in place.
        if (const auto target = missionTarget(mission)) {
            if (battle->m_battleType == static_cast<int32_t>(BattleType::nightmare)) {
                battle->TryCollectPiece(object, pieces);
                Take(*battle, object, id).Release();
            } else {
                flyToMission(object, pieces, mission, *target, delay, num);
            }
            return;
        }
    }
    if (pieces->getEffectType() == PiecesEffect_Gift) {
        clearGift(object, pieces);
        return;
    }
    clearPlain(object, pieces, num);
}

std::optional<platform::Vector3> PiecesMatchControl::missionTarget(MissionTypeEnum mission) const {
    BattleManager* battle = BattleManager::getInstance();
    if (!battle || mission == Mission_None) return std::nullopt;
    const LuaBattleActions& actions = battle->GetLuaBattleActions();
    if (!actions.HasActionHandler(LuaActionType::GetMissionTargetPosition)) return std::nullopt;
    platform::Vector3 target = actions.GetMissionTargetPosition(mission);
    target.z = 0.0f;
    return target;
}

void PiecesMatchControl::matchItem(platform::GameObject* object, const PiecesPtr& pieces, int32_t level) {
    // The item views: a matched coin flies off (a second call for the same hit is ignored), a
    // shell shows the level it kept.
    if (auto* coin = object->GetComponent<ElementItem::PiecesCoin>())
        coin->OnItemMatch(pieces, object);
    else if (auto* shell = object->GetComponent<ElementItem::PiecesShell>())
        shell->OnItemMatch(pieces, level);
    else if (level <= 0)
        if (BattleManager* battle = BattleManager::getInstance()) Take(*battle, object, pieces->ObjUUID()).Release();
}

bool PiecesMatchControl::collect(const PiecesPtr& pieces, uint64_t piecesId, bool combine, int32_t num) {
    const auto found = collectors.find(pieces->CompleteElementCollectType);
    if (found == collectors.end() || !found->second) return false;
    found->second(pieces->CompleteElementCollectID, piecesId, combine, num);
    return true;
}

void PiecesMatchControl::flyCollectable(platform::GameObject* object, const PiecesPtr& pieces) {
    BattleManager& battle = *BattleManager::getInstance();
    PlaySound(kSoundCollectable);
    const SpawnedRef taken = Take(battle, object, pieces->ObjUUID());
    const auto target = missionTarget(Mission_CollectA);
    if (!target || battle.m_battleType == static_cast<int32_t>(BattleType::nightmare)) {
        taken.Release();
        return;
    }
    BattleUtils::SetPieceSortingOrder(object, static_cast<int32_t>(BattleOrderInLayer::Coins_Fly));
    flyToIcon(object, pieces, Mission_CollectA, *target, 0.0f, std::nullopt);
}

void PiecesMatchControl::flyToMission(platform::GameObject* object, const PiecesPtr& pieces, MissionTypeEnum mission,
                                      platform::Vector3 target, float delay, int32_t num) {
    BattleManager& battle = *BattleManager::getInstance();
    BattleUtils::SetPieceSortingOrder(object, static_cast<int32_t>(BattleOrderInLayer::EffectBegin) - num);
    battle.TryCollectPiece(object, pieces);
    Take(battle, object, pieces->ObjUUID());
    flyToIcon(object, pieces, mission, target, delay, num + 1);
}

void PiecesMatchControl::flyToIcon(platform::GameObject* object, const PiecesPtr& pieces, MissionTypeEnum mission, platform::Vector3 target,
                                   float delay, std::optional<int32_t> orderAbove) {
    const MissionFlight::Shrink shrink{kMissionScale, delay, 40 * unitTime};
    MissionFlight::Fly(object, {CellPoint(*pieces), target, delay, fly_time, shrink}, [mission](const SpawnedRef& landed) {
        if (BattleManager* current = BattleManager::getInstance()) current->ReportMission(mission, 1);
        landed.Release();
    });
    if (orderAbove)
        BattleManager::DelayedCall(delay + kAboveBoardAfter, [taken = SpawnedRef(object), order = *orderAbove] {
            if (platform::GameObject* flying = taken.Get()) BattleUtils::SetPieceSortingOrder(flying, order);
        }, object);
}

void PiecesMatchControl::clearGift(platform::GameObject* object, const PiecesPtr& pieces) {
    BattleUtils::SetPieceSortingOrder(object, static_cast<int32_t>(BattleOrderInLayer::PiecesGiftInClear));
    Scale(object, 1.1f);
    const SpawnedRef taken = Take(*BattleManager::getInstance(), object, pieces->ObjUUID());
    const auto particle = GiftParticle(pieces->PiecesType);
    BattleTweens::Make([&](platform::TweenManager& tweens) {
        auto grow = platform::scaleTo(tweens, object->transform(), platform::Vector3::One() * 1.2f, 0.048f);
        grow->setTarget(object, taken.Alive());
        grow->onComplete([taken, particle] {
            platform::GameObject* gift = taken.Get();
            if (!gift) return;
            if (particle) PlayParticle(gift->transform().localPosition(), *particle);
            PlaySound(kSoundGift);
            taken.Release();
        });
        return grow;
    });
}

void PiecesMatchControl::clearPlain(platform::GameObject* object, const PiecesPtr& pieces, int32_t num) {
    BattleManager& battle = *BattleManager::getInstance();
    const platform::Vector3 at = object->transform().localPosition();
    const PiecesType type = pieces->PiecesType;
    const bool collected = pieces->CompleteElementCollectType != Ele_None && collect(pieces, pieces->ObjUUID(), false, num);
    if (!collected) {
        const SpawnedRef taken = Take(battle, object, pieces->ObjUUID());
        BattleTweens::Make([&](platform::TweenManager& tweens) {
            auto shrink = platform::scaleTo(tweens, object->transform(), platform::Vector3{}, kClearTime);
            shrink->setTarget(object, taken.Alive());
            shrink->onComplete([taken] { taken.Release(); });
            return shrink;
        });
    }
    if (const auto particle = ColourParticle(type)) {
        PlayParticle(at, *particle);
        battle.TryCollectPiece(object, pieces);
    }
    const bool fish = pieces->getEffectType() == PiecesEffect_Fish;
    if (fish || type == PiecesType_Liquorice || type == PiecesType_Walnut) {
        // A fish shows as its own flight object; a finished obstacle shows its particles only.
        if (!collected) object->SetActive(false);
        return;
    }
    PlayParticle(at, ParticalType::qizi_light);
    PlayParticle(at, ParticalType::qizi_point);
}

// ---- chains into specials --------------------------------------------------------------------

void PiecesMatchControl::combineIntoSpecial(const MatchChain& chain) {
    BattleManager& battle = *BattleManager::getInstance();
    const PiecesPtr& target = chain.CombineEffectPieces;
    platform::GameObject* tobj = ObjectOf(battle, *target);
    if (!tobj) return;
    ElementProperty* property = PropertyOf(tobj);
    property->PiecesType = target->PiecesType;
    property->EffectType = target->getEffectType();

    std::vector<PiecesPtr> combineList;
    PiecesType remembered = PiecesType_None;
    int32_t missionCount = 0;
    const auto& list = chain.getPiecesList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const PiecesPtr& pieces = list[i];
        if (!pieces) continue;
        const auto num = static_cast<int32_t>(i);
        if (pieces->BeColorEffectHit) ParticleManager::getInstance()->DestroyEffectSelectedByColorEffcet(pieces->ObjUUID());
        if (pieces->PiecesType != PiecesType_None) remembered = pieces->PiecesType;
        if (pieces->MatchCompleteMission)
            ++missionCount;
        else if (pieces->CompleteElementCollectType == Ele_Drill || pieces->CompleteElementCollectType == Ele_Curtain)
            collect(pieces, target->ObjUUID(), true, num);
        if (pieces->isMatchStateNone() || pieces == target) continue;
        if (pieces->couldBeCombine())
            combineList.push_back(pieces);
        else
            // A gift, or a special of the chain that fires: cleared on its own, so its object
            // does not stay behind.
            piecesMatchCommonAnimate(pieces, 0.0f, num);
    }

    const platform::Vector3 gather = tobj->transform().localPosition();
    const float gatherTime = 10 * unitTime;
    for (const PiecesPtr& pieces : combineList) {
        platform::GameObject* object = ObjectOf(battle, *pieces);
        if (!object) continue;
        Scale(object, kCombineScale);
        PropertyOf(object)->ObjUUID = pieces->ObjUUID();
        BattleUtils::SetPieceSortingOrder(object, static_cast<int32_t>(BattleOrderInLayer::PiecesCombine));
        battle.TryCollectPiece(object, pieces);
        const SpawnedRef taken = Take(battle, object, pieces->ObjUUID());
        BattleTweens::Make([&](platform::TweenManager& tweens) {
            platform::scaleTo(tweens, object->transform(), platform::Vector3::One() * kMissionScale, gatherTime)->setTarget(object, taken.Alive());
            auto move = platform::moveTo(tweens, object->transform(), gather, gatherTime, platform::Space::Local);
            move->setTarget(object, taken.Alive());
            move->onComplete([taken] {
                platform::GameObject* gathered = taken.Get();
                if (!gathered) return;
                BattleUtils::SetPieceSortingOrder(gathered, static_cast<int32_t>(BattleOrderInLayer::Pieces));
                taken.Release();
            });
            return move;
        });
    }

    // The special itself: it shrinks while the others gather, then shows its new look with a pulse.
    Scale(tobj, kCombineScale);
    const SpawnedRef special(tobj);
    const float unit = unitTime;
    BattleTweens::Make([&](platform::TweenManager& tweens) {
        auto shrink = platform::scaleTo(tweens, tobj->transform(), platform::Vector3::One() * kMissionScale, gatherTime);
        shrink->setTarget(tobj, special.Alive());
        shrink->onComplete([special, target, unit] {
            platform::GameObject* object = special.Get();
            if (!object) return;
            PiecesObjectControl::getInstance()->updatePiecesSprite(object);
            Scale(object, kCombineScale);
            if (BattleManager* current = BattleManager::getInstance()) current->TryCollectPiece(object, target);
            BattleTweens::Make([&](platform::TweenManager& pulseTweens) {
                auto pulse = pulseTweens.sequence();
                pulse->append(platform::scaleTo(pulseTweens, object->transform(), platform::Vector3::One() * 0.9f, 4 * unit))
                    .append(platform::scaleTo(pulseTweens, object->transform(), platform::Vector3::One() * 1.1f, 7 * unit))
                    .append(platform::scaleTo(pulseTweens, object->transform(), platform::Vector3::One(), 7 * unit));
                pulse->setTarget(object, special.Alive());
                return pulse;
            });
        });
        return shrink;
    });

    PlayFrame(gather, FrameType::effqizi_composed);
    PlaySound(kSoundCombine);
    const platform::Vector3 world = tobj->transform().position();
    battle.GetLuaBattleActions().OnPiecesEffectCombine(world);
    if (battle.m_battleType == static_cast<int32_t>(BattleType::nightmare)) return;
    for (int32_t i = 0; i < missionCount; ++i) flyCombineCopy({world.x, world.y, 0.0f}, remembered, i);
}

void PiecesMatchControl::flyCombineCopy(platform::Vector3 from, PiecesType type, int32_t index) {
    const MissionTypeEnum mission = BattleCommon::GetPiecesMissionType(type);
    const auto target = missionTarget(mission);
    if (!target) return;
    const auto path = CalculateTargetElementAnimatePaths(
        from, *target, {MatchConfig::Cof_TileWidth / 2, MatchConfig::Cof_TileHeight / 2});
    platform::GameObject* copy = BattlePoolManager::getInstance().spawnSpriteElement();
    if (!copy) return;
    copy->transform().SetPosition(from);
    BattleUtils::SetSprite(copy, BattleCommon::GetPiecesSpriteName(type, PiecesEffect_None, 0));
    const SpawnedRef own(copy);  // the copy is never in the element map
    const float start = static_cast<float>(index) * kCopyGap;
    BattleTweens::Make([&](platform::TweenManager& tweens) {
        auto sequence = tweens.sequence();
        sequence->setTarget(copy, own.Alive());
        sequence->appendInterval(start);
        sequence->appendCallback([own, index] {
            if (platform::GameObject* object = own.Get()) BattleUtils::SetPieceSortingOrder(object, static_cast<int32_t>(BattleOrderInLayer::EffectBegin) - index);
        });
        sequence->append(platform::moveTo(tweens, copy->transform(), path[0], 0.096f));
        platform::PathOptions options;
        options.resolution = 10;
        options.lockZ = true;
        auto way = platform::pathTo(tweens, copy->transform(), {path[0], path[1], path[2]}, fly_time, options);
        way->setEase(platform::Ease::InOutSine);
        sequence->append(way);
        sequence->insert(start, platform::scaleTo(tweens, copy->transform(), platform::Vector3::One() * kMissionScale, 0.896f));
        sequence->insertCallback(start + kAboveBoardAfter, [own, index] {
            if (platform::GameObject* object = own.Get()) BattleUtils::SetPieceSortingOrder(object, index + 1);
        });
        sequence->appendCallback([own, mission] {
            if (!own.Get()) return;
            if (BattleManager* battle = BattleManager::getInstance()) battle->ReportMission(mission, 1);
            own.Release();
        });
        return sequence;
    });
}

// ---- single specials -------------------------------------------------------------------------

void PiecesMatchControl::handleSpecial(MsgDispatchType type, const MsgBase& msg) {
    FrameAniManager& frames = *FrameAniManager::getInstance();
    switch (type) {
        case Msg_HorizontalMatch:
            if (const auto* line = As<MsgHorizontalMatch>(msg)) {
                const platform::Vector3 p = CellPoint(line->centerColumn, line->centerRow);
                PlaySound(kSoundLine);
                ShakeChessboard(line->centerColumn, line->centerRow, 0.23f);
                frames.PlayBreakEffect(p.x, p.y, p.z, true, line->left_id, line->right_id);
            }
            return;
        case Msg_VerticalMatch:
            if (const auto* line = As<MsgVerticalMatch>(msg)) {
                const platform::Vector3 p = CellPoint(line->centerColumn, line->centerRow);
                PlaySound(kSoundLine);
                ShakeChessboard(line->centerColumn, line->centerRow, 0.23f);
                frames.PlayBreakEffect(p.x, p.y, p.z, false, line->top_id, line->bottom_id);
            }
            return;
        case Msg_BombMatch:
            if (const auto* bomb = As<MsgBombMatch>(msg)) {
                PlayParticle(CellPoint(bomb->centerColumn, bomb->centerRow), ParticalType::bomb);
                PlaySound(kSoundBomb);
                ShakeChessboard(bomb->centerColumn, bomb->centerRow, 0.27f);
                Highlight(bomb->bombMatchList);
                Highlight(bomb->centerColumn, bomb->centerRow);
            }
            return;
        case Msg_ColorMatch:
            if (const auto* colour = As<MsgColorMatch>(msg); colour && colour->colorPieces) {
                const platform::Vector3 p = WorldOf(colour->colorPieces.get());
                piecesMatchCommonAnimate(colour->colorPieces, 0.0f, 0);
                frames.Play(p.x, p.y, p.z, static_cast<int32_t>(FrameType::quanxiao_qizi), *colour);
                PlaySound(kSoundColour);
            }
            return;
        case Msg_BombPropMatch:
            if (const auto* prop = As<MsgBombPropMatch>(msg)) Highlight(prop->bombPropMatchPosList);
            return;
        case Msg_LineMatchBroken:
            if (const auto* broken = As<MsgLineMatchBroken>(msg)) {
                const platform::Vector3 p = CellPoint(broken->column, broken->row);
                frames.BrokenBreakEffect(broken->matchId, p.x, p.y, p.z);
            }
            return;
        default: return;
    }
}

// ---- combinations ----------------------------------------------------------------------------

void PiecesMatchControl::handleCombination(MsgDispatchType type, const MsgBase& msg) {
    FrameAniManager& frames = *FrameAniManager::getInstance();
    const auto clearBoth = [this](const PiecesPtr& a, const PiecesPtr& b) {
        piecesMatchCommonAnimate(a, 0.0f, 0);
        piecesMatchCommonAnimate(b, 0.0f, 0);
    };
    const auto beam = [&frames](platform::Vector3 p, bool horizontal, uint64_t a, uint64_t b) {
        frames.PlayBreakEffect(p.x, p.y, p.z, horizontal, a, b);
    };
    switch (type) {
        case Msg_LineWithLineMatch:
            if (const auto* m = As<MsgLineWithLineMatch>(msg)) {
                const GameDirector* director = GameDirector::getInstanceIfExists();
                const PiecesPtr centre = director ? director->piecesAtColumnRow(m->centerColumn, m->centerRow) : nullptr;
                const platform::Vector3 p = centre ? WorldOf(centre.get()) : CellPoint(m->centerColumn, m->centerRow);
                clearBoth(m->piecesA, m->piecesB);
                beam(p, true, m->left_id, m->right_id);
                beam(p, false, m->top_id, m->bottom_id);
                PlaySound(kSoundLineAndLine);
                PlaySound(kSoundLine);
                ShakeChessboard(m->centerColumn, m->centerRow, 0.2f);
            }
            return;
        case Msg_FishWithLineMatch:
            if (const auto* m = As<MsgFishWithLineMatch>(msg); m && m->matchStep == 2) {
                clearBoth(m->fishPieces, m->linePieces);
                if (m->fishPieces) ShakeChessboard(m->fishPieces->Column, m->fishPieces->Row, 0.1f);
            }
            return;
        case Msg_FishWithFishMatch:
            if (const auto* m = As<MsgFishWithFishMatch>(msg); m && m->matchStep == 2) {
                clearBoth(m->fishPiecesA, m->fishPiecesB);
                if (m->fishPiecesA) ShakeChessboard(m->fishPiecesA->Column, m->fishPiecesA->Row, 0.1f);
            }
            return;
        case Msg_FishWithBombMatch:
            if (const auto* m = As<MsgFishWithBombMatch>(msg); m && m->matchStep == 2) {
                clearBoth(m->fishPieces, m->bombPieces);
                if (m->fishPieces) ShakeChessboard(m->fishPieces->Column, m->fishPieces->Row, 0.1f);
            }
            return;
        case Msg_BombWithLineMatch:
            if (const auto* m = As<MsgBombWithLineMatch>(msg)) {
                const platform::Vector3 c = m->centerPieces ? WorldOf(m->centerPieces.get()) : CellPoint(m->centerColumn, m->centerRow);
                clearBoth(m->bombPieces, m->linePieces);
                const platform::Vector3 up{0.0f, MatchConfig::Cof_TileHeight, 0.0f}, side{MatchConfig::Cof_TileWidth, 0.0f, 0.0f};
                beam(c, true, m->left_1_id, m->right_1_id);
                beam(c + up, true, m->left_2_id, m->right_2_id);
                beam(c - up, true, m->left_3_id, m->right_3_id);
                const std::array<uint64_t, 6> ids{m->top_1_id, m->bottom_1_id, m->top_2_id, m->bottom_2_id, m->top_3_id, m->bottom_3_id};
                BattleManager::DelayedCall(MatchConfig::Cof_BombWithLineWaitTime_2, [c, side, ids] {
                    FrameAniManager& later = *FrameAniManager::getInstance();
                    const platform::Vector3 at[3] = {c, c - side, c + side};
                    for (int k = 0; k < 3; ++k) later.PlayBreakEffect(at[k].x, at[k].y, at[k].z, false, ids[2 * k], ids[2 * k + 1]);
                }, nullptr);
                const int32_t column = m->centerColumn, row = m->centerRow;
                ShakeChessboard(column, row, 0.2f);
                BattleManager::DelayedCall(0.1f, [] { PlaySound(kSoundBombAndLine); }, nullptr);
                BattleManager::DelayedCall(0.59f, [column, row] {
                    if (const auto view = currentInstance()) view->ShakeChessboard(column, row, 0.2f);
                    PlaySound(kSoundBombAndLine);
                }, nullptr);
            }
            return;
        case Msg_BombWithBombMatch:
            if (const auto* m = As<MsgBombWithBombMatch>(msg)) {
                clearBoth(m->piecesA, m->piecesB);
                PlayParticle(CellPoint(m->centerColumn, m->centerRow), ParticalType::bomb_with_bomb);
                std::vector<CoordinateInt> cells = m->bombMatchList;
                if (m->piecesA) cells.emplace_back(m->piecesA->Column, m->piecesA->Row);
                if (m->piecesB) cells.emplace_back(m->piecesB->Column, m->piecesB->Row);
                const int32_t column = m->centerColumn, row = m->centerRow;
                BattleManager::DelayedCall(1.0f, [cells, column, row] {
                    PlaySound(kSoundBombAndBomb);
                    Highlight(cells);
                    if (const auto view = currentInstance()) view->ShakeChessboard(column, row, 0.4f);
                }, nullptr);
            }
            return;
        case Msg_ColorWithNormalEffectMatch:
            if (const auto* m = As<MsgColorWithNormalEffectMatch>(msg); m && m->colorPieces) {
                const platform::Vector3 p = WorldOf(m->colorPieces.get());
                piecesMatchCommonAnimate(m->colorPieces, 0.0f, 0);
                frames.Play(p.x, p.y, p.z, static_cast<int32_t>(FrameType::quanxiao_qizi), *m);
                PlaySound(kSoundColour);
            }
            return;
        case Msg_ColorWithNormalEffectMatchInProcess:
            if (const auto* m = As<MsgColorWithNormalEffectMatchInProcess>(msg); m && m->pieces) {
                BattleManager& battle = *BattleManager::getInstance();
                platform::GameObject* object = ObjectOf(battle, *m->pieces);
                if (!object) return;
                PlayParticle(object->transform().position(), ParticalType::step_bomb);
                ElementProperty* property = PropertyOf(object);
                property->PiecesType = m->pieces->PiecesType;
                property->EffectType = m->pieces->getEffectType();
                const SpawnedRef shownSpawn(object);
                const PiecesPtr pieces = m->pieces;
                BattleManager::DelayedCall(kDelayedShow, [shownSpawn, pieces] {
                    platform::GameObject* shown = shownSpawn.Get();
                    if (!shown) return;
                    PiecesObjectControl::getInstance()->updatePiecesSprite(shown);
                    if (BattleManager* current = BattleManager::getInstance()) current->TryCollectPiece(shown, pieces);
                }, object);
            }
            return;
        case Msg_ColorWithColorMatch:
            if (const auto* m = As<MsgColorWithColorMatch>(msg)) handleColorWithColorMatch(m->piecesA, m->piecesB);
            return;
        default: return;
    }
}

void PiecesMatchControl::handleColorWithColorMatch(const PiecesPtr& piecesA, const PiecesPtr& piecesB) {
    BattleManager& battle = *BattleManager::getInstance();
    if (!piecesA || !piecesB) return;
    platform::GameObject* a = battle.getElementObject(piecesA->ObjUUID());
    platform::GameObject* b = battle.getElementObject(piecesB->ObjUUID());
    const platform::Vector3 pa = a ? a->transform().localPosition() : CellPoint(*piecesA);
    const platform::Vector3 pb = b ? b->transform().localPosition() : CellPoint(*piecesB);
    const platform::Vector3 m{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, (pa.z + pb.z) / 2};
    if (a) Take(battle, a, piecesA->ObjUUID()).Release();
    if (b) Take(battle, b, piecesB->ObjUUID()).Release();
    platform::GameObject* collision = BattleUtils::InstantiateTemplate(kCollisionTemplate);
    if (collision) {
        collision->SetParent(battle.ElementRootObject.Get(), false);
        collision->transform().SetLocalPosition(m);
        if (pa.x == pb.x) collision->transform().SetLocalRotation(90.0f);  // one above the other
    }
    PlaySound(kSoundColourAndColour);
    const int32_t column = piecesA->Column, row = piecesA->Row;
    BattleManager::DelayedCall(0.3f, [m, column, row] {
        PlayFrame(m, FrameType::quanxiao_quanxiao);
        if (const auto view = currentInstance()) view->ShakeChessboard(column, row, 0.23f);
    }, nullptr);
    if (collision) BattleManager::DelayedCall(1.0f, [collision] { platform::Object::Destroy(collision); }, collision);
    BattleManager::DelayedCall(2.0f, [column, row] {
        if (const auto view = currentInstance()) view->ShakeChessboard(column, row, 0.5f);
    }, nullptr);
}

// ---- fish ------------------------------------------------------------------------------------

void PiecesMatchControl::handleFishStartFly(const MsgBase& msg) {
    const auto* takeOff = As<MsgFishStartFly>(msg);
    if (!takeOff) return;
    Highlight(takeOff->fishRoundMatchPosList);
    if (!takeOff->fishList.empty()) {
        const FishFlyInfo& first = takeOff->fishList.front();
        const platform::Vector3 start = CellPoint(first.startColumn, first.startRow);
        if (first.fishMixType == FishMix_FishFish) {
            PlayFrame(start, FrameType::fly_comprose_frame);
            PlaySound(kSoundFishAndFish);
        } else {
            PlayParticle(start, ParticalType::Fly_Partical);
            PlayFrame(start, FrameType::fly_frame);
            PlaySound(kSoundFish);
        }
    }
    const auto count = static_cast<int32_t>(takeOff->fishList.size());
    for (int32_t i = 0; i < count; ++i) flyFish(takeOff->fishList[static_cast<std::size_t>(i)], i, count);
}

void PiecesMatchControl::flyFish(const FishFlyInfo& fish, int32_t index, int32_t count) {
    BattleManager& battle = *BattleManager::getInstance();
    platform::GameObject* object = BattlePoolManager::getInstance().spawnSpriteFish();
    if (!object) return;
    object->SetName("fish_ani");
    const auto renderers = object->GetComponentsInChildren<platform::SpriteRenderer>(true);
    if (!renderers.empty()) BattleUtils::SetSprite(renderers.back()->gameObject(), FishSprite(fish.fishMixType, fish.attachJam));
    BattleUtils::SetParticleSortingOrder(object, static_cast<int32_t>(BattleOrderInLayer::FishFlyStart));
    const platform::Vector3 start = CellPoint(fish.startColumn, fish.startRow);
    const platform::Vector3 target = CellPoint(fish.targetColumn, fish.targetRow);
    object->SetParent(battle.ElementRootObject.Get(), false);
    object->transform().SetLocalPosition(start);
    PlayFrame(target, FrameType::fly_tip);

    const SpawnedRef own(object);
    BattleManager::DelayedCall(kFishTakeOff, [own, fish, index, count, start, target] {
        platform::GameObject* flying = own.Get();
        if (!flying) return;
        if (fish.fishMixType == FishMix_FishFish) {
            auto* rocket = flying->GetComponent<FlyingFish>();
            if (!rocket) rocket = flying->AddComponent<FlyingFish>();
            rocket->Setup(fish, index, count, kFishTakeOff, [own, target] {
                platform::GameObject* landed = own.Get();
                if (!landed) return;
                platform::GameObject* child = landed->FindChild(FishAnimation::kRocketChild);
                if (child) child->SetActive(false);
                PlayParticle(target, ParticalType::fly_bomb);
                const platform::ObjectRef<platform::GameObject> childRef(child);
                BattleManager::DelayedCall(FishAnimation::kReturnDelay, [own, childRef] {
                    platform::GameObject* done = own.Get();
                    if (!done) return;
                    if (platform::GameObject* rocketChild = childRef.Get()) rocketChild->SetActive(true);
                    if (BattleManager* current = BattleManager::getInstance()) current->removeElementObject(done);
                    own.Release();
                }, landed);
            });
        } else {
            auto* flight = flying->GetComponent<FishAnimation>();
            if (!flight) flight = flying->AddComponent<FishAnimation>();
            flight->SetEnabled(true);
            flight->initdata();
            flight->Play(target, start, fish.fishMixType, index, 0.0f);
        }
        BattleUtils::SetParticleSortingOrder(flying, static_cast<int32_t>(BattleOrderInLayer::FishAnimation));
    }, object);
}

// ---- shakes ----------------------------------------------------------------------------------

void PiecesMatchControl::ShakeChessboard(int32_t column, int32_t row, float shakeRange) {
    if (ChessBoardShake* shake = chessBoardShake.Get()) shake->StartPieceShake(GetPieceCoordinateInChessBoard(column, row), shakeRange);
}

// ---- tables ----------------------------------------------------------------------------------

std::array<platform::Vector3, 3> PiecesMatchControl::CalculateTargetElementAnimatePaths(platform::Vector3 from, platform::Vector3 to,
                                                                                        platform::Vector2 h) {
    const platform::Vector3 first = from.x > to.x ? platform::Vector3{from.x - h.x, from.y - h.y / 2, 0.0f}
                                                  : platform::Vector3{from.x + h.x, from.y + h.y / 2, 0.0f};
    const platform::Vector3 bend{(from.x + to.x) / 2 + h.x, (from.y + to.y) / 2 + h.y, 0.0f};
    return {first, bend, to};
}

CoordinateInt PiecesMatchControl::GetPieceCoordinateInChessBoard(int32_t column, int32_t row) {
    if (column < 5) return row < 5 ? MatchDefine::CoorDirection_BottomLeft : MatchDefine::CoorDirection_BottomRight;
    return row < 5 ? MatchDefine::CoorDirection_TopLeft : MatchDefine::CoorDirection_TopRight;
}

int32_t PiecesMatchControl::CascadeSound(int32_t matchBouns) {
    return matchBouns >= 1 && matchBouns <= 8 ? kSoundGem1 - 1 + matchBouns : kSoundGem8;
}

std::optional<int32_t> PiecesMatchControl::ColourParticle(PiecesType type) {
    switch (type) {
        case PiecesType_A: return static_cast<int32_t>(ParticalType::qizi_red);
        case PiecesType_B: return static_cast<int32_t>(ParticalType::qizi_yellow);
        case PiecesType_C: return static_cast<int32_t>(ParticalType::qizi_orange);
        case PiecesType_D: return static_cast<int32_t>(ParticalType::qizi_blue);
        case PiecesType_E: return static_cast<int32_t>(ParticalType::qizi_green);
        case PiecesType_F: return static_cast<int32_t>(ParticalType::qizi_purple);
        default: return std::nullopt;
    }
}

std::optional<int32_t> PiecesMatchControl::GiftParticle(PiecesType type) {
    switch (type) {
        case PiecesType_A: return static_cast<int32_t>(ParticalType::Giftbox_red);
        case PiecesType_B: return static_cast<int32_t>(ParticalType::Giftbox_yellow);
        case PiecesType_C: return static_cast<int32_t>(ParticalType::Giftbox_orange);
        case PiecesType_D: return static_cast<int32_t>(ParticalType::Giftbox_blue);
        case PiecesType_E: return static_cast<int32_t>(ParticalType::Giftbox_green);
        case PiecesType_F: return static_cast<int32_t>(ParticalType::Giftbox_purple);
        default: return std::nullopt;
    }
}

const char* PiecesMatchControl::FishSprite(FishMixType mixType, bool attachJam) {
    switch (mixType) {
        case FishMix_LineVertical:
        case FishMix_LineHorizontal: return attachJam ? "qizi_fish_line_with_oil" : "qizi_fish_line";
        case FishMix_Bomb: return attachJam ? "qizi_fish_boom_with_oil" : "qizi_fish_boom";
        default: return attachJam ? "qizi_fish_with_oil" : "qizi_fish";
    }
}
