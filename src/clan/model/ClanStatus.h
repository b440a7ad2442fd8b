/*
 * Answers questions about a login status by searching its tips for a type string. The list may be
 * null and may hold null entries; both count as no match. The counters and limits are plain values
 * handed in at construction.
 */
#pragma once
// Status values the server sends with every login: tips, counters and limits.

#include <memory>
#include <string>
#include <vector>

#include "clan/proto/ClanRecords.h"

namespace Clan {

class ClanStatus {
public:
    static constexpr const char* KEY_FIRST_JOIN = "first_join_team";
    static constexpr const char* KEY_JOIN_NEW = "join_new_team";
    static constexpr const char* KEY_BE_KICKED = "be_kicked";

    ClanStatus(List<std::shared_ptr<TipsData>> tips, int joinedClanCount, int energyRequestCDSeconds,
               int maxMemberCount, int64_t joinTeamTS)
        : entryTips(std::move(tips)), joinedClanCount(joinedClanCount), energyRequestCDSeconds(energyRequestCDSeconds),
          maxMemberCount(maxMemberCount), joinTeamTS(joinTeamTS) {}

    List<std::shared_ptr<TipsData>> entryTips;
    int joinedClanCount = 0;
    int energyRequestCDSeconds = 0;
    int maxMemberCount = 0;
    int64_t joinTeamTS = 0;

    bool HasTip(const std::string& type) const {
        if (!entryTips) return false;
        for (const auto& tip : *entryTips)
            if (tip && tip->type == type) return true;
        return false;
    }
    bool IsFirstJoinClan() const { return HasTip(KEY_FIRST_JOIN); }
    bool IsJoinNewTeam() const { return HasTip(KEY_JOIN_NEW); }
    bool IsBeKicked() const { return HasTip(KEY_BE_KICKED); }
    // Gives the team name of the first kick tip. An empty result can mean no such tip or a tip
    // without a name; IsBeKicked tells the two apart.
    std::string GetLastClanName() const {
        if (!entryTips) return "";
        for (const auto& tip : *entryTips)
            if (tip && tip->type == KEY_BE_KICKED) return tip->team_name;
        return "";
    }
    // The count becomes -1, which differs from a real count of 0, and the cooldown the largest
    // 32-bit int. maxMemberCount and joinTeamTS keep their values.
    void Reset() {
        entryTips.reset();
        joinedClanCount = -1;
        energyRequestCDSeconds = 2147483647;
    }
};

}  // namespace Clan
