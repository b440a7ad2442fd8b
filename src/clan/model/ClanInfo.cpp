/*
 * Keeps the local clan record in step with server messages and the player's own edits. A ClanData
 * merge replaces the fields that Reset clears and is the one place here that lowers IsInfoDirty;
 * construction and Reset raise it. The other merges and the UpdateLocal methods overwrite part of
 * the record and leave the flag as it was.
 */
#include "clan/model/ClanInfo.h"

namespace Clan {

ClanInfo::ClanInfo(std::string id, std::string clanName, int badge, int members) {
    IsInfoDirty = true;
    // Must run before the arguments are stored, since it clears the id and name and zeroes both
    // counts.
    Reset();
    clanId = std::move(id);
    name = std::move(clanName);
    badgeIndex = badge;
    memberCount = members;
}

void ClanInfo::Reset() {
    clanId.clear();
    name.clear();
    description.clear();
    badgeIndex = 0;
    memberCount = 0;
    isOpenJoin = false;
    levelRequirement = 0;
    isWaiting = false;
    statTotalLevels = 0;
    statWeeklyHelpCount = 0;
    IsInfoDirty = true;
}

ClanInfo& ClanInfo::MergeFrom(const ClanData& d) {
    clanId = d.team_id;
    name = d.name;
    description = d.des;
    badgeIndex = d.badge;
    memberCount = d.member_num;
    isOpenJoin = d.isopen;
    levelRequirement = d.min_lv;
    isWaiting = d.is_waiting;
    statTotalLevels = d.sum_lv;
    statWeeklyHelpCount = d.week_help_count;
    IsInfoDirty = false;
    return *this;
}

ClanInfo& ClanInfo::MergeFrom(const Proto::ClanJoinApplyResp& resp) {
    clanId = resp.team_id;
    name = resp.team_name;
    badgeIndex = resp.badge;
    // A reply without a member list gives 0, not the earlier count.
    memberCount = resp.member_list ? static_cast<int>(resp.member_list->size()) : 0;
    return *this;
}

ClanInfo& ClanInfo::MergeFrom(const Proto::ClanInfoBst& bst) {
    description = bst.des;
    badgeIndex = bst.badge;
    levelRequirement = bst.min_lv;
    isOpenJoin = bst.isopen;
    return *this;
}

void ClanInfo::UpdateLocalInfo(const Proto::ClanEditInfoApply& e) {
    description = e.des;
    badgeIndex = e.badge;
    levelRequirement = e.min_lv;
    isOpenJoin = e.isopen;
}

void ClanInfo::UpdateLocalInfo(const Proto::ClanCreate& c, int selfLevels) {
    name = c.name;
    description = c.des;
    badgeIndex = c.badge;
    // A new clan holds just its creator, so the count is 1 and the level total is that player's
    // own.
    memberCount = 1;
    levelRequirement = c.min_lv;
    statTotalLevels = selfLevels;
    isOpenJoin = c.isopen;
}

void ClanInfo::UpdateLocalStatistic(int totalLevels, int totalHelpCount) {
    statTotalLevels = totalLevels;
    statWeeklyHelpCount = totalHelpCount;
}

void ClanInfo::SetClanId(const std::string& id) {
    // An empty id is ignored and the old one stays; Reset is the way to clear it.
    if (!id.empty()) clanId = id;
}

}  // namespace Clan
