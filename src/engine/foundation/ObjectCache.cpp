/*
 * Lends out pieces and mission records and takes them back for reuse, so a spawn builds a new
 * object only when none is waiting. Returned objects are reset on the way in and queue at the
 * back, while spawns take from the front. Lent pieces are also held in the spawned list until they
 * come back.
 */
#include "engine/foundation/ObjectCache.h"

#include <algorithm>

#include "engine/foundation/Pieces.h"

namespace MatchThree {

ObjectCache& ObjectCache::createInstance() {
    s_ObjectCache.reset(new ObjectCache());
    return *s_ObjectCache;
}

void ObjectCache::exitGame() {
    if (!s_ObjectCache) return;
    s_ObjectCache->piecesTypeList.clear();
    s_ObjectCache->piecesSpawnedList.clear();
    s_ObjectCache->piecesDespawnedList.clear();
    s_ObjectCache->m_recordMissionCacheList.clear();
    s_ObjectCache.reset();
}

std::shared_ptr<RecordMission> ObjectCache::recordMissionSpawn() {
    if (m_recordMissionCacheList.empty()) return std::make_shared<RecordMission>();
    std::shared_ptr<RecordMission> record = std::move(m_recordMissionCacheList.front());
    m_recordMissionCacheList.erase(m_recordMissionCacheList.begin());
    return record;
}

// Returning an object twice would hand it out to two users at once; the second return is ignored.
template <typename T>
static bool isWaiting(const std::vector<std::shared_ptr<T>>& cache, const std::shared_ptr<T>& obj) {
    return std::find(cache.begin(), cache.end(), obj) != cache.end();
}

void ObjectCache::recordMissionDeSpawn(std::shared_ptr<RecordMission> obj) {
    if (!obj || isWaiting(m_recordMissionCacheList, obj)) return;
    obj->reset();
    m_recordMissionCacheList.push_back(std::move(obj));
}

std::shared_ptr<Pieces> ObjectCache::piecesSpawn() {
    std::shared_ptr<Pieces> piece;
    if (piecesDespawnedList.empty()) {
        piece = std::make_shared<Pieces>();
    } else {
        piece = std::move(piecesDespawnedList.front());
        piecesDespawnedList.erase(piecesDespawnedList.begin());
        // A reused piece takes the next id of the thread's counter, so it is not mistaken for the
        // piece it was before.
        piece->setUUID();
    }
    piecesSpawnedList.push_back(piece);
    return piece;
}

void ObjectCache::piecesDespawn(const std::shared_ptr<Pieces>& obj) {
    if (!obj || isWaiting(piecesDespawnedList, obj)) return;
    obj->reset();
    std::erase(piecesSpawnedList, obj);
    piecesDespawnedList.push_back(obj);
}

// Callers share one vector: a later call empties the list an earlier caller still refers to.
std::vector<PiecesType>& ObjectCache::PiecesTypeList() {
    piecesTypeList.clear();
    return piecesTypeList;
}

}  // namespace MatchThree
