/*
 * Holds a clan record as plain public fields, with methods that overwrite them from messages.
 * Callers can write the fields directly, so nothing here marks the record stale after such a
 * write.
 */
#pragma once
// The player's clan as the client knows it.

#include <string>

#include "clan/proto/Proto.h"

namespace Clan {

class ClanInfo {
public:
    // Delegates so that a default record also goes through Reset and starts dirty.
    ClanInfo() : ClanInfo("", "", 0, 0) {}
    ClanInfo(std::string id, std::string clanName, int badge, int members);

    std::string clanId;
    std::string name;
    std::string description;
    int badgeIndex = 0;
    int memberCount = 0;
    bool isOpenJoin = false;
    int levelRequirement = 0;
    bool isWaiting = false;
    int statTotalLevels = 0;
    int statWeeklyHelpCount = 0;
    int chatIndex = 0;
    // True until a full ClanData merge; partial merges do not lower it.
    bool IsInfoDirty = true;

    void Reset();
    ClanInfo& MergeFrom(const ClanData& clanData);
    ClanInfo& MergeFrom(const Proto::ClanJoinApplyResp& resp);
    ClanInfo& MergeFrom(const Proto::ClanInfoBst& bst);
    void UpdateLocalInfo(const Proto::ClanEditInfoApply& editInfo);
    void UpdateLocalInfo(const Proto::ClanCreate& localInfo, int selfLevels);
    void UpdateLocalStatistic(int totalLevels, int totalHelpCount);
    void SetClanId(const std::string& id);
};

}  // namespace Clan
