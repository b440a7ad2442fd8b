#pragma once
// The records of the tournament ranking lists, made and filled by scripts (or read from a
// ranking file). They are compared by identity, so both live in shared pointers.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TournamentScroll {

// A row of the card view (its cards open a bubble leading to the player's clan).
struct RankingNewItemData {
    int32_t ranking = 0;  // place, from 1
    std::string nickName;
    std::string avatar;  // suffix of the head sprite name; empty: "0"
    int32_t userTag = 0;
    std::string clanId;  // empty: in no clan
    int32_t clanIconId = 0;
    std::string clanName;
    int32_t score = 0;
    bool hasBox = false;
    bool isSelf = false;

    RankingNewItemData() = default;
    RankingNewItemData(const RankingNewItemData&) = delete;
    RankingNewItemData& operator=(const RankingNewItemData&) = delete;

    // The rows of a file {"players": [...]} in order of place. Rows without a place of 1 or
    // more, or with a place met before, are left out; all problems are logged.
    static std::vector<std::shared_ptr<RankingNewItemData>> ReadList(const std::string& text);
};

// A row of the ranking list with promotion and demotion zones.
struct RankingItemData {
    int32_t ranking = 0;
    std::string nickName;
    std::string avatar;
    int32_t userTag = 0;
    std::string clanName;
    int32_t score = 0;
    bool hasBox = false;
    bool isSelf = false;

    RankingItemData() = default;
    RankingItemData(const RankingItemData&) = delete;
    RankingItemData& operator=(const RankingItemData&) = delete;

    // As RankingNewItemData::ReadList.
    static std::vector<std::shared_ptr<RankingItemData>> ReadList(const std::string& text);
};

}  // namespace TournamentScroll
