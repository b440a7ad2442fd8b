/*
 * Parses props of the form KIND:COLUMN,ROW[@MOVE] and uses them during a run. playLevel calls
 * useDueProps whenever the engine waits for a move, and plays a move only if it returns false. At
 * most one prop is therefore used per call, and the pending list shrinks as entries are used or
 * refused.
 */
#include "PropUse.h"

#include <array>
#include <charconv>
#include <utility>

#include "engine/turn/GameDirector.h"

namespace m3sim {

namespace {

// A decimal number that fills the whole text, or none.
std::optional<int32_t> parseNumber(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || last != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<PropUse> parsePropUse(const std::string& text) {
    static const std::array<std::pair<const char*, PropKind>, 6> kinds{{{"hammer", PropKind::Hammer},
                                                                        {"cross", PropKind::Cross},
                                                                        {"bomb", PropKind::Bomb},
                                                                        {"row", PropKind::Row},
                                                                        {"column", PropKind::Column},
                                                                        {"random", PropKind::Random}}};
    const auto colon = text.find(':');
    // Searching from the colon on keeps the separators in order. In "hammer:3,4@2" they are at 6,
    // 8 and 10, which gives column 3, row 4 and move 2.
    const auto comma = text.find(',', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || comma == std::string::npos) return std::nullopt;
    PropUse use;
    bool known = false;
    for (const auto& [name, kind] : kinds) {
        if (text.compare(0, colon, name) == 0 && std::char_traits<char>::length(name) == colon) {
            use.kind = kind;
            known = true;
        }
    }
    const auto at = text.find('@', comma);
    const auto column = parseNumber(text.substr(colon + 1, comma - colon - 1));
    const auto row = parseNumber(text.substr(comma + 1, at == std::string::npos ? std::string::npos : at - comma - 1));
    // Without @ the prop is due before the first move.
    const auto move = at == std::string::npos ? std::optional<int32_t>(1) : parseNumber(text.substr(at + 1));
    // Moves count from 1, matching nextMove in useDueProps, so 0 and negative numbers are refused.
    if (!known || !column || !row || !move || *move < 1) return std::nullopt;
    use.column = *column;
    use.row = *row;
    use.beforeMove = *move;
    return use;
}

bool useDueProps(MatchThree::GameDirector& director, std::vector<PropUse>& pending) {
    // After three moves this is 4, so props marked 4 or lower are due; an entry that came due
    // earlier is still taken.
    const int32_t nextMove = director.getMoveStep() + 1;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->beforeMove > nextMove) {
            ++it;
            continue;
        }
        // Copied first, because erase destroys the entry. It leaves the list before the board is
        // asked, so a refused prop is dropped rather than tried again at the next wait.
        const PropUse use = *it;
        it = pending.erase(it);
        const int32_t c = use.column;
        const int32_t r = use.row;
        switch (use.kind) {
            case PropKind::Hammer:
                // This continues the loop over pending, where the iterator already stands on the
                // next entry, so another due prop can still be used in this call.
                if (!director.checkUseHammerEnable(c, r)) continue;
                director.useHammerItem(c, r);
                // Stops after one use, so that the engine gets a frame to act on it; other due
                // props stay pending for a later wait, in list order.
                return true;
            case PropKind::Cross:
                if (!director.checkUseCrossMatchEnable(c, r)) continue;
                director.useCrossMatchItem(c, r);
                return true;
            case PropKind::Bomb:
                if (!director.checkBombPropEnableAtColumnRow(c, r)) continue;
                director.useBombPropAtColumnRow(c, r);
                return true;
            case PropKind::Row:
                if (!director.checkUseHorPropEnableAtRow(r)) continue;
                director.useHorPropAtRow(r);
                return true;
            case PropKind::Column:
                if (!director.checkUseVerPropEnableAtColumn(c)) continue;
                director.useVerPropAtColumn(c);
                return true;
            // Uses neither column nor row and asks for no permission, though the text form still
            // requires both numbers.
            case PropKind::Random:
                director.useRandomMatchProp();
                return true;
        }
    }
    return false;
}

}  // namespace m3sim
