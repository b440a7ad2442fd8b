/*
 * Splits a dispatch into a part without types and a typed part. The caller holds a
 * CustomMsgCastBase and calls Dispath; CustomMsgCast overrides it, checks the message's class, and
 * goes through CastMsg to the Cast of the concrete class. The result follows the message type
 * number into the script function. A new kind needs a subclass with its Cast and a case in
 * ForType, or it falls back to the base.
 */
#pragma once
// Turns an engine message into the plain value a script receives with its message type. A kind
// the script subscribed to without a cast of its own passes 0.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/messages/EffectMessages.h"
#include "engine/foundation/messages/MsgBase.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/foundation/messages/ProgressMessages.h"
#include "engine/foundation/messages/SkillMessages.h"
#include "platform/core/Vector.h"
#include "platform/lua/LuaFunction.h"

// Value records handed to scripts.
struct MsgValueColorMatch {
    // Matched records for two of the colour casts, but existing board tiles for
    // CustomColorWithColorMatchUpdate.
    int32_t count = 0;
    platform::Vector3 startPosition;
    // Set when the colour piece has no scene object, and then startPosition is just the default.
    // CustomColorMatchUpdate is the one cast that sets it.
    bool isSkip = false;
};

struct MsgValueStatistic {
    int32_t statisticType = 0;
    int32_t statisticAmount = 0;
};

// Travels as a record, not as a bare number like the game state; changing that would change what
// the script receives.
struct MsgValueEncourageMatchCombo {
    int32_t maxBonus = 0;
};

struct MsgValueRandomChangeToEffectPieces {
    // 1 or 2 once cast, never the full length of a longer list.
    int32_t piecesCount = 0;
    platform::Vector3 firstPiecePosition;
    // Keeps its default when the list has no second entry or that piece has no scene object.
    platform::Vector3 secondPiecePosition;
};

// The virtual destructor is needed because ForType hands out derived casts as pointers to this
// class, and CustomStatisticUpdate owns a vector that must be freed.
class CustomMsgCastBase {
public:
    virtual ~CustomMsgCastBase() = default;
    virtual void Dispath(const platform::LuaFunction& receiver, MatchThree::MsgDispatchType dispathType,
                         const std::shared_ptr<MatchThree::MsgBase>& msg);

    // The cast of a message kind: its own where one exists, else the base.
    static std::unique_ptr<CustomMsgCastBase> ForType(MatchThree::MsgDispatchType type);
};

// The value side of a cast without the script call: CastMsg returns the T that Dispath would pass
// on.
template <typename T>
class IMsgCast {
public:
    virtual ~IMsgCast() = default;
    virtual T CastMsg(const MatchThree::MsgBase& msg) = 0;
};

// A cast of the engine message class M whose value is T; a message of another class passes 0.
template <typename T, typename M>
class CustomMsgCast : public CustomMsgCastBase, public IMsgCast<T> {
public:
    void Dispath(const platform::LuaFunction& receiver, MatchThree::MsgDispatchType dispathType,
                 const std::shared_ptr<MatchThree::MsgBase>& msg) override {
        // A dynamic_cast of a null pointer gives null, so an empty message takes the base path too
        // and is never dereferenced below.
        if (!dynamic_cast<const M*>(msg.get())) return CustomMsgCastBase::Dispath(receiver, dispathType, msg);
        receiver.tryCall(static_cast<int32_t>(dispathType), this->CastMsg(*msg));
    }
    // The static_cast is unchecked: Dispath has tested the class before it comes here, and a
    // direct caller must pass an M itself. Being final, it leaves Cast as the one step a subclass
    // fills in.
    T CastMsg(const MatchThree::MsgBase& msg) final { return Cast(static_cast<const M&>(msg)); }

protected:
    // Runs after the class check when reached through Dispath, so an implementation can read the
    // fields of M directly. Pointers inside the message may still be null.
    virtual T Cast(const M& msg) = 0;
};

class MsgCastSwapPieces final : public CustomMsgCast<bool, MatchThree::MsgSwapPieces> {
protected:
    bool Cast(const MatchThree::MsgSwapPieces& msg) override;
};

class CustomColorMatchUpdate final : public CustomMsgCast<MsgValueColorMatch, MatchThree::MsgColorMatch> {
protected:
    MsgValueColorMatch Cast(const MatchThree::MsgColorMatch& msg) override;
};

class CustomColorWithNormalEffectMatchUpdate final : public CustomMsgCast<MsgValueColorMatch, MatchThree::MsgColorWithNormalEffectMatch> {
protected:
    MsgValueColorMatch Cast(const MatchThree::MsgColorWithNormalEffectMatch& msg) override;
};

// Shares its value type with the other two colour casts, but its position is the midpoint of two
// pieces.
class CustomColorWithColorMatchUpdate final : public CustomMsgCast<MsgValueColorMatch, MatchThree::MsgColorWithColorMatch> {
protected:
    MsgValueColorMatch Cast(const MatchThree::MsgColorWithColorMatch& msg) override;
};

class MsgCastRandomChangeToEffectPieces final : public CustomMsgCast<MsgValueRandomChangeToEffectPieces, MatchThree::MsgRandomChangeToEffectPieces> {
protected:
    MsgValueRandomChangeToEffectPieces Cast(const MatchThree::MsgRandomChangeToEffectPieces& msg) override;
};

// The cast keeps one list and refills it for every message; scripts copy what they keep.
class CustomStatisticUpdate final : public CustomMsgCast<std::vector<MsgValueStatistic>, MatchThree::MsgStatisticUpdate> {
public:
    // Saves regrowth for messages of up to 20 entries; it is no limit, and a longer list still
    // fits.
    CustomStatisticUpdate() { statistics.reserve(20); }

protected:
    std::vector<MsgValueStatistic> Cast(const MatchThree::MsgStatisticUpdate& msg) override;

private:
    // Holds the entries of the latest message until the next Cast clears it.
    std::vector<MsgValueStatistic> statistics;
};

class MsgCastUpdateSkillProgress final : public CustomMsgCast<float, MatchThree::MsgUpdateSKillProgress> {
protected:
    float Cast(const MatchThree::MsgUpdateSKillProgress& msg) override;
};

class MsgCastEncourageMatchCombo final : public CustomMsgCast<MsgValueEncourageMatchCombo, MatchThree::MsgEncourageMatchCombo> {
protected:
    MsgValueEncourageMatchCombo Cast(const MatchThree::MsgEncourageMatchCombo& msg) override;
};

class MsgCastGameStateChange final : public CustomMsgCast<int32_t, MatchThree::MsgGameStateChange> {
protected:
    int32_t Cast(const MatchThree::MsgGameStateChange& msg) override;
};

class MsgCastGameOver final : public CustomMsgCast<bool, MatchThree::MsgGameOver> {
protected:
    bool Cast(const MatchThree::MsgGameOver& msg) override;
};

class MsgCastCustomMarkCollect final : public CustomMsgCast<int32_t, MatchThree::MsgCustomMarkCollect> {
protected:
    int32_t Cast(const MatchThree::MsgCustomMarkCollect& msg) override;
};
