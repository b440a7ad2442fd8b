/*
 * Turns the command line's skill and profit texts into aids and hands them to the director. Each
 * parser splits its text at the separators, lets numbersOf read the pieces and answers none on the
 * first rule broken, so a returned aid has a known type or item. applyLevelAids relies on that
 * when it casts the numbers to engine enumerations without checking again.
 */
#include "LevelAids.h"

#include <charconv>
#include <system_error>

#include "engine/turn/GameDirector.h"

namespace m3sim {

using namespace MatchThree;

namespace {

// Decimal integers separated by sep; none when any part is not one.
std::optional<std::vector<int32_t>> numbersOf(const std::string& text, char sep) {
    std::vector<int32_t> values;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(sep, start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int32_t value = 0;
        const auto [last, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The number has to fill its part: "3x" stops early, "1,,2" has an empty part and a value
        // beyond 32 bits sets the error, and each of them rejects the whole text.
        if (part.empty() || error != std::errc() || last != part.data() + part.size()) return std::nullopt;
        values.push_back(value);
        if (end == std::string::npos) return values;
        start = end + 1;
    }
}

bool isCollectCharged(int32_t type) { return type >= SkillType_Create_HorVerEffect && type <= SkillType_Create_FishEffect; }

}  // namespace

std::optional<SkillAid> parseSkillAid(const std::string& text) {
    const std::size_t colon = text.find(':');
    // Without a colon the length is npos, so the whole text is taken as the type.
    const auto type = numbersOf(text.substr(0, colon), ',');
    if (!type || type->size() != 1) return std::nullopt;
    SkillAid aid;
    aid.type = type->front();
    if (!isCollectCharged(aid.type) && (aid.type < SkillType_Create_Vine || aid.type > SkillType_Swap_Collection))
        return std::nullopt;
    // The struct's defaults mean moves and targets; here the two numbers are a colour and a piece
    // count, so they get defaults of their own.
    if (isCollectCharged(aid.type)) {
        aid.first = PiecesType_A;
        aid.second = 10;
    }
    if (colon != std::string::npos) {
        const auto values = numbersOf(text.substr(colon + 1), ',');
        // A collect-charged skill takes exactly two numbers, others two or three: "2:4,3" sets
        // first to 4 and second to 3 and keeps the default extra of 2.
        if (!values || values->size() < 2 || values->size() > (isCollectCharged(aid.type) ? 2u : 3u)) return std::nullopt;
        aid.first = (*values)[0];
        aid.second = (*values)[1];
        if (values->size() == 3) aid.extra = (*values)[2];
    }
    if (isCollectCharged(aid.type) && (aid.first < PiecesType_A || aid.first > PiecesType_F)) return std::nullopt;
    return aid;
}

std::optional<ProfitAid> parseProfitAid(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::size_t at = text.find('@', colon);
    const auto item = numbersOf(text.substr(0, colon), ',');
    // For "5:2@3" the colon is at 1 and the @ at 3, so the count is the one character between
    // them.
    const auto count = numbersOf(text.substr(colon + 1, at == std::string::npos ? std::string::npos : at - colon - 1), ',');
    if (!item || !count || item->size() != 1 || count->size() != 1) return std::nullopt;
    ProfitAid aid;
    aid.item = item->front();
    aid.count = count->front();
    if (aid.item < ProfitItem_BombAndLine || aid.item > ProfitItem_AddStep5 || aid.count < 0) return std::nullopt;
    if (at != std::string::npos) {
        const auto waits = numbersOf(text.substr(at + 1), ',');
        if (!waits || waits->size() != 1 || waits->front() < 0) return std::nullopt;
        aid.afterWaits = waits->front();
    }
    return aid;
}

void applyLevelAids(GameDirector& director, const std::vector<SkillAid>& skills, const std::vector<ProfitAid>& profits) {
    for (const SkillAid& skill : skills) {
        const auto type = static_cast<SkillTypeEnum>(skill.type);
        const std::vector<std::string> params{std::to_string(skill.extra)};
        if (isCollectCharged(skill.type))
            director.increaseSkill(type, static_cast<PiecesType>(skill.first), skill.second, params);
        else
            director.increaseSkill(type, skill.first, skill.second, params);
    }
    // The flag tests whether a wait was given, not its value: "@0" still holds the item for the
    // first wait, while no @ applies it at once.
    for (const ProfitAid& profit : profits)
        director.useProfitItem({{static_cast<ProfitItemEnum>(profit.item), profit.count}}, !profit.afterWaits,
                               profit.afterWaits.value_or(0));
}

}  // namespace m3sim
