#pragma once
// The objects one battle reuses: one instance of each of the eight most frequent messages,
// which posters fill and post without building a message, the returned mission-progress
// records, and a pool of pieces.

#include <memory>
#include <vector>

#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/EngineRecords.h"
#include "engine/foundation/messages/EffectMessages.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/foundation/messages/ProgressMessages.h"

namespace MatchThree {

class Pieces;

class ObjectCache {
public:
    // One cache per thread (one battle per thread), built on first use.
    static ObjectCache& INS() {
        if (ObjectCache* cache = s_ObjectCache.get()) return *cache;
        return createInstance();
    }
    // Empties every list and drops the cache: the next INS() builds a fresh one with fresh
    // messages.
    static void exitGame();

    // The first returned record, or a new one when none is waiting.
    std::shared_ptr<RecordMission> recordMissionSpawn();
    // Resets the record and keeps it for the next spawn.
    void recordMissionDeSpawn(std::shared_ptr<RecordMission> obj);

    // The first returned piece with a new id, or a new piece.
    std::shared_ptr<Pieces> piecesSpawn();
    void piecesDespawn(const std::shared_ptr<Pieces>& obj);

    // A scratch list, emptied on every read.
    std::vector<PiecesType>& PiecesTypeList();

    const std::shared_ptr<MsgPiecesNormalMatch> _MsgPiecesNormalMatch = std::make_shared<MsgPiecesNormalMatch>();
    const std::shared_ptr<MsgItemMatch> _MsgItemMatch = std::make_shared<MsgItemMatch>();
    const std::shared_ptr<MsgPiecesDrop> _MsgPiecesDrop = std::make_shared<MsgPiecesDrop>();
    // Posted every frame of the matching state, mostly empty.
    const std::shared_ptr<MsgItemMove> _MsgItemMove = std::make_shared<MsgItemMove>();
    // The two messages posted most often, in the handle type a post takes: posting them builds no
    // converted handle, whose count a thread-safe handle raises and drops with locked instructions.
    const std::shared_ptr<MsgBase> _MsgPiecesDropAsBase = _MsgPiecesDrop;
    const std::shared_ptr<MsgBase> _MsgItemMoveAsBase = _MsgItemMove;
    const std::shared_ptr<MsgMissionUpdate> _MsgMissionUpdate = std::make_shared<MsgMissionUpdate>();
    const std::shared_ptr<MsgMoveLineTipsInfo> _MsgMoveLineTipsInfo = std::make_shared<MsgMoveLineTipsInfo>();
    const std::shared_ptr<MsgMatchPosHighLight> _MsgMatchPosHighLight = std::make_shared<MsgMatchPosHighLight>();
    const std::shared_ptr<MsgStepConsume> _MsgStepConsume = std::make_shared<MsgStepConsume>();

    std::vector<std::shared_ptr<Pieces>> piecesSpawnedList;
    std::vector<std::shared_ptr<Pieces>> piecesDespawnedList;

private:
    ObjectCache() = default;

    static ObjectCache& createInstance();

    // Defined here, not in the source file: the posters ask for the cache every frame, and the
    // inline read of a variable seen whole needs no call.
    static inline thread_local std::unique_ptr<ObjectCache> s_ObjectCache;

    std::vector<std::shared_ptr<RecordMission>> m_recordMissionCacheList;
    std::vector<PiecesType> piecesTypeList;
};

}  // namespace MatchThree
