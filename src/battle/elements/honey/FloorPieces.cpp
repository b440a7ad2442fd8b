/*
 * The cell centre comes from the running director, so a call without one gives a default vector;
 * corners one past the last column or row are also asked for.
 */
#include "battle/elements/honey/FloorPieces.h"

#include "engine/foundation/MatchConfig.h"
#include "engine/turn/GameDirector.h"

namespace FloorPieces {

platform::Vector3 TilePosition(int32_t column, int32_t row) {
    const MatchThree::GameDirector* director = MatchThree::GameDirector::getInstanceIfExists();
    if (!director) return {};
    const MatchThree::MatchVec2 centre = director->pointForColumnRow(column, row);
    return {centre.x - MatchConfig::Cof_TileWidth / 2, centre.y - MatchConfig::Cof_TileHeight / 2, 1.0f};
}

}  // namespace FloorPieces
