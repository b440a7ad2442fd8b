/*
 * Declares the value records that clan replies and broadcasts carry as nested objects or list
 * rows. Each class derives from JsonRecord, gives its numbers and flags a zero or false default,
 * and names its members once more in CLAN_RECORD_FIELDS. The member names serve as the JSON keys,
 * so renaming one changes the data format, and a new member has to be added to the list as well.
 */
#pragma once
// Records carried inside clan replies and broadcasts: clans, members, ranking rows, energy
// units and login tips. Plain values; their keys are their field names.

#include "clan/proto/RecordFields.h"

namespace Clan {

class ClanData : public JsonRecord {
public:
    std::string team_id;
    std::string name;
    std::string des;
    int32_t sum_lv = 0;
    int32_t week_help_count = 0;
    int32_t badge = 0;
    int32_t min_lv = 0;
    bool isopen = false;
    int32_t member_num = 0;
    bool is_waiting = false;
    // The first argument is the parent record, not a field; the names after it are this class's
    // own fields.
    CLAN_RECORD_FIELDS(JsonRecord, team_id, name, des, sum_lv, week_help_count, badge, min_lv, isopen, member_num,
                       is_waiting)
};

class MemberInfoData : public JsonRecord {
public:
    std::string member_id;
    std::string name;
    std::string avatar;
    int32_t lv = 0;
    int32_t grade = 0;
    int32_t user_tag = 0;
    bool is_mg = false;
    int32_t help_count = 0;
    bool is_online = false;
    CLAN_RECORD_FIELDS(JsonRecord, member_id, name, avatar, lv, grade, user_tag, is_mg, help_count, is_online)
};

// A subset of ClanData: the same six names without the description, level and help figures, so
// code that needs those must have a ClanData.
class SearchClanData : public JsonRecord {
public:
    std::string team_id;
    std::string name;
    int32_t badge = 0;
    int32_t member_num = 0;
    bool isopen = false;
    bool is_waiting = false;
    CLAN_RECORD_FIELDS(JsonRecord, team_id, name, badge, member_num, isopen, is_waiting)
};

// Carries the player and their clan in one flat row, so name and avatar belong to the player while
// team_name belongs to the clan.
class UserRankData : public JsonRecord {
public:
    std::string member_id;
    int32_t lv = 0;
    int32_t grade = 0;
    int32_t user_tag = 0;
    std::string avatar;
    std::string name;
    std::string team_id;
    std::string team_name;
    int32_t badge = 0;
    bool is_self = false;
    CLAN_RECORD_FIELDS(JsonRecord, member_id, lv, grade, user_tag, avatar, name, team_id, team_name, badge, is_self)
};

class TeamRankData : public JsonRecord {
public:
    std::string team_id;
    int32_t sum_lv = 0;
    std::string name;
    int32_t badge = 0;
    // Spelled member_count here but member_num in ClanData and SearchClanData; the keys differ, so
    // the names must not be unified.
    int32_t member_count = 0;
    CLAN_RECORD_FIELDS(JsonRecord, team_id, sum_lv, name, badge, member_count)
};

class SocialFriendsRankData : public JsonRecord {
public:
    std::string name;
    std::string social_id;
    int32_t lv = 0;
    // Time stamps are 64-bit in these records, while levels and counts are 32-bit.
    int64_t lv_update_ts = 0;
    std::string team_name;
    std::string team_id;
    std::string avatar;
    int32_t badge = 0;
    int32_t user_tag = 0;
    CLAN_RECORD_FIELDS(JsonRecord, name, social_id, lv, lv_update_ts, team_name, team_id, avatar, badge, user_tag)
};

class EnergyMetaData : public JsonRecord {
public:
    std::string uuid;
    int64_t created_ts = 0;
    std::string helper_name;
    CLAN_RECORD_FIELDS(JsonRecord, uuid, created_ts, helper_name)
};

class TipsData : public JsonRecord {
public:
    std::string type;
    std::string team_name;
    CLAN_RECORD_FIELDS(JsonRecord, type, team_name)
};

}  // namespace Clan
