/*
 * Turns ranking text into shared records sorted by place. Both ReadList functions go through one
 * template, which checks the place, reads the common members and calls readMore for those only one
 * record type has; RankingItemData passes an empty one.
 */
#include "ui/lists/rank/RankingItemData.h"

#include "ui/lists/ListKit.h"

#include <algorithm>
#include <unordered_set>

namespace TournamentScroll {

namespace {

// The members both records share; the rest are read by the caller.
template <typename Record>
std::vector<std::shared_ptr<Record>> readRanking(const std::string& text, void (*readMore)(ListKit::RecordFile&, const nlohmann::json&, Record&)) {
    ListKit::RecordFile file(text, "players", "TournamentScroll");
    std::vector<std::shared_ptr<Record>> rows;
    std::unordered_set<int32_t> places;
    for (const nlohmann::json* entry : file.entries()) {
        auto row = std::make_shared<Record>();
        // The place is checked before anything else is read, since it decides whether the row is
        // kept. Results of the later reads are ignored, so a bad name or score doesn't drop the
        // row.
        if (!file.Read(*entry, "ranking", row->ranking) || row->ranking < 1) {
            file.Skip("a row has no place of 1 or more");
            continue;
        }
        // The first row with a place wins: places 3, 1, 3, 0 leave 3 and 1, which the sort turns
        // into 1, 3.
        if (!places.insert(row->ranking).second) {
            file.Skip("a place is listed twice");
            continue;
        }
        file.Read(*entry, "nickName", row->nickName);
        file.Read(*entry, "avatar", row->avatar);
        file.Read(*entry, "userTag", row->userTag);
        file.Read(*entry, "clanName", row->clanName);
        file.Read(*entry, "score", row->score);
        file.Read(*entry, "hasBox", row->hasBox);
        file.Read(*entry, "isSelf", row->isSelf);
        readMore(file, *entry, *row);
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->ranking < b->ranking; });
    return rows;
}

}  // namespace

std::vector<std::shared_ptr<RankingNewItemData>> RankingNewItemData::ReadList(const std::string& text) {
    return readRanking<RankingNewItemData>(text, [](ListKit::RecordFile& file, const nlohmann::json& entry, RankingNewItemData& row) {
        file.Read(entry, "clanId", row.clanId);
        file.Read(entry, "clanIconId", row.clanIconId);
    });
}

std::vector<std::shared_ptr<RankingItemData>> RankingItemData::ReadList(const std::string& text) {
    return readRanking<RankingItemData>(text, [](ListKit::RecordFile&, const nlohmann::json&, RankingItemData&) {});
}

}  // namespace TournamentScroll
