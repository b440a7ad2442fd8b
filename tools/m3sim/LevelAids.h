#pragma once
// Level skills and profit items for a headless run, given on the command line:
//   --skill TYPE[:A,B[,C]]   types 1-14: moves per launch A, targets B, the extra number C of
//                            types 2, 3, 8, 11 and 14; types 100-104: colour A (1-6), pieces B
//   --profit ITEM:COUNT[@TURN]  applied at once, or at the (TURN + 1)-th wait for a swap

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace MatchThree {
class GameDirector;
}

namespace m3sim {

struct SkillAid {
    int32_t type = 0;
    int32_t first = 3;
    int32_t second = 2;
    int32_t extra = 2;
};

struct ProfitAid {
    int32_t item = 0;
    int32_t count = 1;
    // Waits for a swap to let pass first; none: at once.
    std::optional<int32_t> afterWaits;
};

// None for a text that does not follow the forms above (or names an unknown skill or item).
std::optional<SkillAid> parseSkillAid(const std::string& text);
std::optional<ProfitAid> parseProfitAid(const std::string& text);

// Hands the aids to a loaded level, before play: skills through the director's script entry.
void applyLevelAids(MatchThree::GameDirector& director, const std::vector<SkillAid>& skills,
                    const std::vector<ProfitAid>& profits);

}  // namespace m3sim
