/*
 * Carries what a level skill did from the poster to the receivers of the message. A constructor
 * passes a dispatch type to MsgBase, and the result classes then leave their public fields for the
 * poster to fill before it posts. Pieces and elements travel as shared pointers, so a receiver
 * sees their state when it reads them, not when the skill ran. No class here overrides Reset, so a
 * list keeps its entries until the poster clears it or the message is destroyed.
 */
#pragma once
// Messages of the level skills. In the skill results `success` starts true and the skill sets
// it from its list: true when it changed something.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/MatchVec2.h"
#include "engine/foundation/messages/MsgBase.h"
#include "engine/foundation/messages/MsgPayloads.h"

namespace MatchThree {

class MsgSkillVineHandle : public MsgBase {
public:
    MsgSkillVineHandle() : MsgBase(Msg_SkillVineHandle) {}

    std::vector<std::shared_ptr<ItemVine>> createdVineList;
    // A fresh message pairs true with an empty list, so a skill that changed nothing has to write
    // false itself before it posts.
    bool success = true;
};

class MsgSkillSnowUpgrade : public MsgBase {
public:
    MsgSkillSnowUpgrade() : MsgBase(Msg_SkillSnowUpgradeHandle) {}

    bool success = true;
    std::vector<std::shared_ptr<ItemSnowCake>> upgradeSnowList;
    // The shared pointers keep these pieces alive, so a receiver can still read one after the
    // board has let go of it.
    std::vector<std::shared_ptr<Pieces>> deletePiecesList;
};

class MsgSkillChocolateCreate : public MsgBase {
public:
    MsgSkillChocolateCreate() : MsgBase(Msg_SkillChocolateCreateHandle) {}

    bool success = true;
    std::vector<std::shared_ptr<ItemChocolate>> createdChocoalteList;
    std::vector<std::shared_ptr<Pieces>> deletePiecesList;
};

class MsgSkillColourStoneCreate : public MsgBase {
public:
    MsgSkillColourStoneCreate() : MsgBase(Msg_SkillColourStoneCreatedHandle) {}

    bool success = true;
    std::vector<std::shared_ptr<ItemColourStone>> createdColourStoneList;
    std::vector<std::shared_ptr<Pieces>> deletePiecesList;
};

class MsgSkillMushroomUpgrade : public MsgBase {
public:
    MsgSkillMushroomUpgrade() : MsgBase(Msg_SkillMushroomUpgradeHandle) {}

    bool success = true;
    // Only the elements are passed, without their condition before the change; a receiver that
    // needs the result reads it from the element.
    std::vector<std::shared_ptr<ItemMushroom>> upgradeMushroomList;
};

class MsgSkillHardStoneUpgrade : public MsgBase {
public:
    MsgSkillHardStoneUpgrade() : MsgBase(Msg_SkillHardStoneUpgradeHandle) {}

    bool success = true;
    std::vector<std::shared_ptr<ItemHardStone>> upgradeHardStoneList;
};

class MsgSkillCollectionSwap : public MsgBase {
public:
    MsgSkillCollectionSwap() : MsgBase(Msg_SkillCollectionSwap) {}

    bool success = true;
    // Entries are plain values with ids and cells instead of pointers, so they still tell where
    // both pieces came from after the swap. An unfilled entry has ids 0 and cells at (-1, -1).
    std::vector<SwapPiecesInfo> swapPiecesInfoList;
};

class MsgSkillIceBrickUpgrade : public MsgBase {
public:
    MsgSkillIceBrickUpgrade() : MsgBase(Msg_SkillIceBrickUpgradeHandle) {}

    bool success = true;
    std::vector<std::shared_ptr<ItemIceBrick>> upgradeIceBrickList;
};

class MsgSkillHoneyUpgrade : public MsgBase {
public:
    MsgSkillHoneyUpgrade() : MsgBase(Msg_SkillHoneyUpgradeHandle) {}

    bool success = true;
    std::vector<std::shared_ptr<ItemHoney>> upgradeHoneyList;
};

class MsgSkillStealPieces : public MsgBase {
public:
    MsgSkillStealPieces() : MsgBase(Msg_SkillStealPieces) {}

    bool success = true;
    std::vector<std::shared_ptr<Pieces>> stealPiecesList;
};

class MsgSkillRepairFence : public MsgBase {
public:
    MsgSkillRepairFence() : MsgBase(Msg_SkillRepairFence) {}

    bool success = true;
    std::vector<std::shared_ptr<ItemFence>> repairedFenceList;
};

class MsgSkillFreezeEgg : public MsgBase {
public:
    MsgSkillFreezeEgg() : MsgBase(Msg_SkillFreezeEgg) {}

    bool success = true;
    std::vector<std::shared_ptr<ItemEgg>> freezeEggList;
};

// Has no success flag, unlike the freezing message; an empty list is the only sign here that no
// egg was restored.
class MsgRestoreFreezeEgg : public MsgBase {
public:
    MsgRestoreFreezeEgg() : MsgBase(Msg_RestoreFreezeEgg) {}

    std::vector<std::shared_ptr<ItemEgg>> restoreEggList;
};

class MsgSkillLampUpgrade : public MsgBase {
public:
    MsgSkillLampUpgrade() : MsgBase(Msg_SkillLampUpgradeHandle) {}

    bool success = true;
    std::vector<std::shared_ptr<ItemLamp>> upgradeLampList;
};

class MsgSkillJamWipeOff : public MsgBase {
public:
    MsgSkillJamWipeOff() : MsgBase(Msg_SkillJamWipeOffHandle) {}

    bool success = true;
    std::vector<std::shared_ptr<ItemJam>> jamWipeOffList;
    // Held by value, which is why MatchVec2.h is included in full while the element classes need
    // only a declaration.
    MatchVec2 centerPos;
};

// The five special-creating skills report alike; each has its own class and type.
template <MsgDispatchType Type>
class MsgSkillCreateEffect : public MsgBase {
public:
    // The type comes from the template argument, so tag and class cannot disagree. The
    // instantiations share no base but MsgBase: a receiver has to cast to the alias that belongs
    // to the tag, for example MsgSkillCreateBombEffect for Msg_SkillCreateBombEffect.
    MsgSkillCreateEffect() : MsgBase(Type) {}

    bool success = true;
    std::vector<std::shared_ptr<Pieces>> changeToEffectPiecesList;
};

using MsgSkillCreateHorVerEffect = MsgSkillCreateEffect<Msg_SkillCreateHorVerEffect>;
using MsgSkillCreateBombEffect = MsgSkillCreateEffect<Msg_SkillCreateBombEffect>;
using MsgSkillCreateColorEffect = MsgSkillCreateEffect<Msg_SkillCreateColorEffect>;
using MsgSkillCreateBombLineEffect = MsgSkillCreateEffect<Msg_SkillCreateBombLineEffect>;
using MsgSkillCreateFishEffect = MsgSkillCreateEffect<Msg_SkillCreateFishEffect>;

// The level skill's charge. collectPiecesCount is not filled by the poster and stays 0.
class MsgUpdateSKillProgress : public MsgBase {
public:
    explicit MsgUpdateSKillProgress(float _progress) : MsgBase(Msg_UpdateSkillProgress), progress(_progress) {}

    // Stored as the poster gives it; no range is checked or clamped here.
    float progress;
    int32_t collectPiecesCount = 0;
};

// Never built by the engine.
class MsgCompleteSkillCollectPieces : public MsgBase {
public:
    explicit MsgCompleteSkillCollectPieces(uint64_t _piecesID)
        : MsgBase(Msg_CompleteSkillColletPieces), piecesID(_piecesID) {}

    // Only the id travels, so a receiver that needs the piece has to look it up.
    uint64_t piecesID;
};

}  // namespace MatchThree
