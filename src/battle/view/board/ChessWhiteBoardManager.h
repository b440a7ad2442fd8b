#pragma once
// Keeps one highlight cell under every occupied cell of the initial board and flashes it when a
// bomb, a bomb prop or a fish strike covers that cell. Lets go of its instance at game over.

#include <cstdint>
#include <map>
#include <utility>

#include "battle/view/BattleManagerBase.h"
#include "battle/view/components/WhiteBoardStatus.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
}  // namespace platform

class ChessWhiteBoardManager final : public BattleController<ChessWhiteBoardManager> {
public:
    // The new highlight object; null when its template is missing or the cell has one already.
    platform::GameObject* AddWhiteAtColumnRow(int32_t column, int32_t row);
    void PlayStartColumnRow(int32_t column, int32_t row, bool isFishTarget);
    void PLayStopColumnRow(int32_t column, int32_t row, bool isFishTarget);
    void gameOver() override;
    // A battle left without its game over lets go here, so the next one starts with no cells.
    void gameExit() override;

    platform::GameObject* WhiteAt(int32_t column, int32_t row) const;

private:
    std::map<std::pair<float, float>, platform::ObjectRef<platform::GameObject>> whiteBoardDic;
};
