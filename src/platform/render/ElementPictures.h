#pragma once
// Pictures of what the board's element kinds are, for their placeholder sprites (the generator's
// atlas and the stand-ins drawn for names without art alike): a table maps each
// kind's sprite prefix to a painter and a colour, and the level (the name's trailing number) to
// the painter's level cue (cracks, layers, stems, pips). Kinds that lie under the piece are drawn
// as a floor or frame around the cell, so the piece on them stays in view; the idle hint's mark is
// a ring that leaves its piece visible. Sprites no row names keep the generic placeholder.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace platform {

class ElementPictures {
public:
    // The picture of the sprite, size x size pixels; null for a name no row of the table covers.
    static std::shared_ptr<Texture> Draw(const std::string& spriteName, int32_t size);
    // One legend entry per row of the table: its sprite prefix, what it shows, and the levels
    // its sprites come in (0 for a kind without levels).
    struct Entry {
        std::string prefix;
        std::string what;
        int32_t levels;
    };
    static std::vector<Entry> Legend();
    // The legend as one picture: a row per kind with its name and its picture at every level.
    static void WriteLegend(const std::string& pngPath);
};

}  // namespace platform
