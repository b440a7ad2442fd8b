/*
 * Draws a placeholder picture for a sprite by computing each pixel's colour from its position, and
 * saves a chart of those pictures. Draw looks for an exact bone name first, then takes the table
 * row with the longest matching prefix, reads the level off the end of the name and calls paint
 * once per pixel. paint depends on nothing but its arguments, so equal names and sizes give equal
 * pictures. The shared table is built on first use and stays constant, so Draw copies a row before
 * recolouring it. WriteLegend goes through Legend and Draw, so a new row reaches the chart by
 * itself.
 */
#include "platform/render/ElementPictures.h"

#include "platform/render/Font.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace platform {

namespace {


// Painters return this for a pixel outside their shape. Draw tests the alpha and leaves such
// pixels as the texture's fill made them.
constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr float kPi = 3.14159265f;

// How a kind is drawn. u and v run from -1 to 1 across the cell, v upwards.
enum class Painter {
    IceBlock,   // a pale translucent block; cracks by level
    Frame,      // a floor or frame around the cell, the piece shows inside; notches by level
    Mound,      // a snow mound; one layer per level
    Squares,    // chocolate: squares, finer by level
    Drip,       // honey: an amber block with drips
    Planks,     // a wooden box: planks, one nail per level
    Rock,       // grey rock; cracks by level
    Vines,      // green stems, one per level
    Blob,       // a soft round lump; pips by level
    Egg,        // an egg; cracks by level
    Mushroom,   // cap and stem; pips by level
    Lamp,       // a bulb on a base
    Crate,      // a box with a mark of its kind (slot, dial, pins, weave, bowl, chimney, cup)
    Gem,        // a coloured stone; pips by level
    Ring,       // a ring that leaves the cell's middle free
    Bars,       // fence bars
    Bear,       // a bear's face
    Curtain,    // folds
    Drill,      // a drill bit pointing up
    Potion,     // a bottle
    Cake,       // a layered jelly cake
    Candy,      // a wrapped candy
    Door,       // an arch
};

// The detail that tells one crate from another. Only the Crate painter reads it, so a mark on a
// row with a different painter has no effect.
enum class Mark { None, Slot, Dial, Pins, Weave, Bowl, Chimney, Spout, Cup };

// One kind of sprite. The strings are plain pointers, so they must outlive the table, as string
// literals do.
struct Row {
    const char* prefix;
    Painter painter;
    Color base;
    const char* what;
    // Used for the legend alone. Draw takes the level from the sprite's name and does not limit it
    // to this number, so each painter has to cope with levels outside the range.
    int32_t levels;
    Mark mark = Mark::None;
};

// Takes channels from 0 to 255 but alpha from 0 to 1: rgb(51, 0, 255, 0.5f) gives 0.2, 0, 1 and
// 0.5.
Color rgb(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// The order of rows sets the order of the legend but does not affect lookup, since RowFor prefers
// the longest prefix. The static is built once, on the first call, and RowFor hands out pointers
// into it, so it must not grow or shrink later.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"element_ice_cake", Painter::Frame, rgb(170, 220, 255), "ice under the piece: a pale frame, cracks and notches by level", 6},
        {"element_ice_bear", Painter::IceBlock, rgb(190, 230, 255, 0.6f), "the ice over a bear: a translucent block over the whole cell", 0},
        {"element_icebrick", Painter::IceBlock, rgb(120, 200, 240, 0.85f), "ice brick: a blue block, cracks by level", 6},
        {"element_icebox", Painter::IceBlock, rgb(210, 240, 255, 0.9f), "ice box: a white-blue block, cracks by level", 2},
        {"element_snow", Painter::Mound, rgb(250, 250, 255), "snow: a white mound, one layer per level", 6},
        {"element_chocolate_machine", Painter::Crate, rgb(110, 60, 30), "chocolate machine: a brown box with a spout", 6, Mark::Spout},
        {"element_chocolate", Painter::Squares, rgb(105, 55, 25), "chocolate: dark brown squares, finer by level", 6},
        {"element_whitechocolate", Painter::Squares, rgb(245, 232, 200), "white chocolate: cream squares, finer by level", 2},
        {"element_whitechoc", Painter::Squares, rgb(245, 232, 200), "white chocolate: cream squares, finer by level", 6},
        {"element_fengmi_bear", Painter::Bear, rgb(230, 160, 40), "bear in honey: an amber bear's face", 2},
        {"element_fengmi", Painter::Drip, rgb(240, 170, 30, 0.85f), "honey: an amber drip", 6},
        {"fengmi_floor_", Painter::Frame, rgb(240, 170, 30), "honey floor: an amber frame", 15},
        {"element_jam", Painter::Frame, rgb(210, 30, 50), "jam: a red floor around the piece", 6},
        {"cupholder_floor_", Painter::Frame, rgb(40, 170, 160), "cup-holder floor: a teal frame", 15},
        {"element_cupholder", Painter::Crate, rgb(40, 170, 160), "cup holder: a teal box with a cup", 0, Mark::Cup},
        {"element_woodbox", Painter::Planks, rgb(170, 110, 55), "wood box: brown planks", 0},
        {"element_hardrock", Painter::Rock, rgb(130, 130, 135), "hard stone: grey rock, cracks by level", 6},
        {"element_vine", Painter::Vines, rgb(40, 150, 50), "vines: green stems, one per level", 6},
        {"element_marshmallow_lump", Painter::Blob, rgb(250, 180, 210), "marshmallow lump: a pink lump", 6},
        {"element_marshmallow_net", Painter::Frame, rgb(250, 150, 200), "marshmallow net: a pink frame over the piece", 6},
        {"element_bear", Painter::Bear, rgb(150, 95, 50), "bear under ice: a brown bear's face", 6},
        {"element_lamp_off", Painter::Lamp, rgb(120, 120, 120), "lamp, off: a grey bulb", 0},
        {"element_lamp", Painter::Lamp, rgb(255, 220, 60), "lamp: a yellow bulb", 6},
        {"element_egg", Painter::Egg, rgb(245, 235, 210), "egg: a cream egg, cracks by level", 6},
        {"element_mushroom", Painter::Mushroom, rgb(220, 50, 40), "mushroom: a red cap, pips by level", 6},
        {"element_catnest", Painter::Crate, rgb(200, 160, 100), "cat nest: a woven basket", 6, Mark::Weave},
        {"element_safebox", Painter::Crate, rgb(90, 110, 140), "safe box: a steel box with a dial", 6, Mark::Dial},
        {"element_colorstone", Painter::Gem, rgb(200, 200, 200), "colour stone: a gem of its colour, pips by level", 6},
        {"element_fence", Painter::Bars, rgb(150, 100, 60), "fence: brown bars", 0},
        {"element_curtain", Painter::Curtain, rgb(140, 60, 170), "curtain: purple folds", 6},
        {"element_drill", Painter::Drill, rgb(160, 170, 180), "drill: a steel bit pointing up", 6},
        {"element_potion", Painter::Potion, rgb(130, 80, 200), "potion: a violet bottle", 6},
        {"element_mailbox", Painter::Crate, rgb(210, 40, 40), "mail box: a red box with a slot", 6, Mark::Slot},
        {"element_poppingcandy", Painter::Candy, rgb(255, 110, 180), "popping candy: a pink wrapped candy", 6},
        {"element_blackcandy", Painter::Candy, rgb(40, 35, 45), "black candy: a dark wrapped candy", 6},
        {"element_bowling", Painter::Crate, rgb(240, 240, 240), "bowling box: a white box of pins", 6, Mark::Pins},
        {"element_jellycake", Painter::Cake, rgb(255, 120, 150), "jelly cake: layers of pink jelly", 6},
        {"element_fruitdish", Painter::Crate, rgb(250, 150, 40), "fruit dish: an orange bowl", 6, Mark::Bowl},
        {"element_collection_creator", Painter::Crate, rgb(90, 140, 100), "collection creator: a green machine with a chimney", 6, Mark::Chimney},
        {"element_door", Painter::Door, rgb(120, 80, 200), "portal door: an arch", 6},
        {"eff_move_hint", Painter::Ring, rgb(255, 255, 255, 0.9f), "idle hint: a ring around the piece it marks", 0},
    };
    return rows;
}

// Darkens for k below 1 and lightens above it. Each channel stops at 1 and alpha is kept, so a
// shaded part of a translucent block stays as translucent as the rest.
Color shade(Color c, float k) { return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a}; }
Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Near one of the first `count` crack lines through the middle.
bool onCrack(float u, float v, int32_t count) {
    static constexpr float kAngles[] = {35.0f, 120.0f, 165.0f, 75.0f, 10.0f};
    for (int32_t k = 0; k < std::min<int32_t>(count, 5); ++k) {
        // Each crack is a straight line at angle a, and the test below measures the distance from
        // the point to it. The offset of 0.15 switches sides from one line to the next, so they do
        // not all cross in one point. A count of zero or less gives no cracks, which lets callers
        // pass level - 1, and past five the count changes nothing.
        const float a = kAngles[k] * kPi / 180.0f;
        const float offset = 0.15f * static_cast<float>(k % 2 == 0 ? 1 : -1);
        if (std::fabs(u * std::sin(a) - v * std::cos(a) - offset) < 0.045f) return true;
    }
    return false;
}

// One of `count` small dots along the bottom.
bool onPip(float u, float v, int32_t count) {
    for (int32_t k = 0; k < std::min<int32_t>(count, 6); ++k) {
        // Centres the row of dots on u = 0 with a spacing of 0.28: a count of 3 puts them at
        // -0.28, 0 and 0.28, and a count of 2 at -0.14 and 0.14. Their centres lie at v = -0.72.
        const float x = (static_cast<float>(k) - static_cast<float>(count - 1) / 2.0f) * 0.28f;
        if (std::hypot(u - x, v + 0.72f) < 0.1f) return true;
    }
    return false;
}

// Distance from the middle measured so that equal values form a square. A test such as box(u, v) >
// 0.9f cuts away what lies outside a square reaching 0.9 to each side.
float box(float u, float v) { return std::max(std::fabs(u), std::fabs(v)); }

// Gives the colour of a point inside a crate: the mark's own colour where the mark covers it,
// otherwise body. The rim and the lid line are settled by paint before this is called.
Color crateMark(Mark mark, float u, float v, Color base, Color body) {
    const Color dark = shade(base, 0.45f);
    switch (mark) {
        case Mark::Slot: return std::fabs(v - 0.2f) < 0.07f && std::fabs(u) < 0.45f ? dark : body;
        case Mark::Dial: return std::fabs(std::hypot(u, v) - 0.35f) < 0.07f || std::hypot(u, v) < 0.08f ? rgb(230, 200, 60) : body;
        case Mark::Pins: {
            for (const float x : {-0.45f, 0.0f, 0.45f})
                if (std::hypot(u - x, v) < 0.14f) return rgb(220, 40, 40);
            return body;
        }
        // A checkerboard with squares 0.2 wide. Adding 1 keeps both factors from going negative,
        // so the cast rounds down everywhere and no double-width square appears around the middle.
        case Mark::Weave: return (static_cast<int>((u + 1.0f) * 5.0f) + static_cast<int>((v + 1.0f) * 5.0f)) % 2 == 0 ? shade(body, 0.8f) : body;
        // Cuts away the upper part instead of colouring it, so the crate reads as open. The caller
        // checks the alpha for this case before it draws a pip.
        case Mark::Bowl: return v > 0.1f ? kClear : body;
        // The chimney sticks out above the box, where this function is not reached, so paint draws
        // it itself.
        case Mark::Chimney: return body;
        case Mark::Spout: return std::fabs(u) < 0.15f && v < -0.5f ? dark : body;
        case Mark::Cup: return std::fabs(u) < 0.35f && v > -0.4f && v < 0.4f ? rgb(250, 250, 250) : body;
        case Mark::None: break;
    }
    return body;
}

// The first test that matches decides the pixel, so each painter lists its parts from front to
// back: usually the outline cut first, then cracks or pips, then rim and highlight, and the base
// colour last. Moving a test up or down changes what covers what.
Color paint(const Row& row, float u, float v, int32_t level) {
    const Color base = row.base;
    const Color edge = shade(base, 0.6f);
    const float r = std::hypot(u, v);
    switch (row.painter) {
        case Painter::IceBlock: {
            if (box(u, v) > 0.9f) return kClear;
            // Level 1 is an unbroken block and each further level adds a crack, so level 3 shows
            // two.
            if (onCrack(u, v, level - 1)) return rgb(40, 90, 150, 0.9f);
            // The rim is a little more solid than the block: a base alpha of 0.6 gives 0.8, while
            // 0.85 would pass 1 and is capped.
            if (box(u, v) > 0.8f) return withAlpha(rgb(240, 250, 255), std::min(base.a + 0.2f, 1.0f));
            // The three limits enclose a small triangle at the upper left, which serves as a
            // highlight.
            if (u < -0.3f && v > 0.3f && u - v > -1.2f) return withAlpha(rgb(255, 255, 255), base.a);
            return base;
        }
        case Painter::Frame: {
            const float b = box(u, v);
            if (b > 0.97f) return kClear;
            // The band from 0.74 to 0.97 is the frame proper. Notches and cracks are tested inside
            // it alone, so they do not run across the piece in the middle.
            if (b > 0.74f) {
                // Notches sit in the top band, 0.22 apart and centred: level 3 puts them at u =
                // -0.22, 0 and 0.22.
                for (int32_t k = 0; k < std::min<int32_t>(level, 6); ++k)
                    if (v > 0.78f && std::fabs(u - (static_cast<float>(k) - static_cast<float>(level - 1) / 2.0f) * 0.22f) < 0.06f)
                        return shade(base, 0.4f);
                return onCrack(u, v, level - 1) ? shade(base, 0.5f) : withAlpha(base, 0.95f);
            }
            // A faint tint is enough to show the floor while the piece stays easy to see.
            return withAlpha(base, 0.16f);
        }
        case Painter::Mound: {
            // The mound grows by 0.25 per level and stops at 1.7 to stay inside the cell: level 1
            // gives 0.75, level 4 gives 1.5, and from level 5 on the cap holds.
            const float height = std::min(0.5f + 0.25f * static_cast<float>(std::max(level, 1)), 1.7f);
            // The top follows half an ellipse. Past |u| of about 0.92 the term under the root
            // would be negative, so it is held at 0 and the mound ends there.
            const float top = -0.9f + height * std::sqrt(std::max(0.0f, 1.0f - u * u / 0.85f));
            if (v > top || v < -0.9f) return kClear;
            // Height above the ground in layers of 0.25. A point close to a whole number lies on a
            // seam, and a mound of level 1 or less shows no seams.
            const float layer = (v + 0.9f) / 0.25f;
            return std::fabs(layer - std::round(layer)) < 0.08f && level > 1 ? rgb(200, 215, 235) : base;
        }
        case Painter::Squares: {
            if (box(u, v) > 0.9f) return kClear;
            // Squares per side: 2 at level 1, 3 at level 2, and 4 from level 3 on.
            const float cells = static_cast<float>(std::clamp(level, 1, 3) + 1);
            // Maps -0.9 to 0.9 onto 0 to cells, so the fraction of gu and gv is the place within
            // one square. The first tenth is seam and the last quarter across is lit.
            const float gu = (u + 0.9f) / 1.8f * cells, gv = (v + 0.9f) / 1.8f * cells;
            const bool seam = gu - std::floor(gu) < 0.1f || gv - std::floor(gv) < 0.1f;
            return seam ? shade(base, 0.6f) : (gu - std::floor(gu) > 0.75f ? shade(base, 1.25f) : base);
        }
        case Painter::Drip: {
            const bool block = std::fabs(u) < 0.85f && v > -0.2f && v < 0.85f;
            bool drip = false;
            // Each pair is a drip's position and length. A drip is a strip hanging from the
            // block's lower edge at v = -0.2 with a round end: length 0.5 puts the centre of that
            // end at v = -0.7.
            for (const auto& [x, length] : {std::pair{-0.5f, 0.5f}, std::pair{0.05f, 0.75f}, std::pair{0.55f, 0.35f}})
                drip = drip || (std::fabs(u - x) < 0.13f && v <= -0.2f && v > -0.2f - length) || std::hypot(u - x, v + 0.2f + length) < 0.13f;
            if (!block && !drip) return kClear;
            return u < -0.5f && v > 0.5f ? withAlpha(rgb(255, 230, 150), base.a) : base;
        }
        case Painter::Planks: {
            if (box(u, v) > 0.9f) return kClear;
            if (box(u, v) > 0.78f) return edge;
            // The inside is 1.56 high, which makes exactly three planks of 0.52. The low end of
            // each is a dark gap, and the diagonal test below adds a brace across them.
            const float plank = (v + 0.78f) / 0.52f;
            if (plank - std::floor(plank) < 0.1f) return shade(base, 0.5f);
            return std::fabs(u + v) < 0.08f ? shade(base, 0.75f) : base;
        }
        case Painter::Rock: {
            // A square with its corners cut by a diamond, which leaves eight sides. The darker
            // edge further down follows the cut corners.
            if (box(u, v) > 0.88f || std::fabs(u) + std::fabs(v) > 1.3f) return kClear;
            // Unlike ice and eggs, rock passes the level itself, so level 1 already has one crack.
            if (onCrack(u, v, level)) return rgb(50, 50, 55);
            return std::fabs(u) + std::fabs(v) > 1.18f ? edge : (u < 0 && v > 0 ? shade(base, 1.15f) : base);
        }
        case Painter::Vines: {
            // At least one stem and at most three, so levels above 3 look like level 3.
            for (int32_t k = 0; k < std::clamp(level, 1, 3); ++k) {
                const float phase = static_cast<float>(k) * 2.1f;
                // The phase and the shift of 0.35 keep the stems apart. The leaf below hangs off
                // the same curve, 0.15 to its right, and sits lower for each further stem: v =
                // 0.4, 0.1 and -0.2.
                const float centre = 0.55f * std::sin(v * 3.0f + phase) + (static_cast<float>(k) - 1.0f) * 0.35f;
                if (std::fabs(u - centre) < 0.09f && std::fabs(v) < 0.95f) return base;
                if (std::hypot(u - centre - 0.15f, v - 0.4f + 0.3f * static_cast<float>(k)) < 0.12f) return shade(base, 1.4f);
            }
            return kClear;
        }
        case Painter::Blob: {
            if (r > 0.85f) return kClear;
            if (onPip(u, v, level)) return shade(base, 0.6f);
            return std::hypot(u + 0.3f, v - 0.3f) < 0.25f ? shade(base, 1.2f) : (r > 0.75f ? edge : base);
        }
        case Painter::Egg: {
            // An ellipse with half-axes of 0.6 across and about 0.85 upwards; e reaches 1 on the
            // shell.
            const float e = u * u / 0.36f + v * v / 0.72f;
            if (e > 1.0f) return kClear;
            if (onCrack(u, v, level - 1)) return rgb(110, 90, 60);
            return std::hypot(u - 0.2f, v + 0.3f) < 0.1f || std::hypot(u + 0.25f, v - 0.25f) < 0.08f ? rgb(200, 170, 120) : base;
        }
        case Painter::Mushroom: {
            const bool cap = v > 0.0f && u * u / 0.8f + v * v / 0.6f < 1.0f;
            const bool stem = std::fabs(u) < 0.22f && v <= 0.0f && v > -0.8f;
            if (!cap && !stem) return kClear;
            if (cap) return std::hypot(u - 0.3f, v - 0.35f) < 0.12f || std::hypot(u + 0.35f, v - 0.2f) < 0.1f ? rgb(255, 255, 255) : base;
            return onPip(u, v + 0.05f, level) ? shade(base, 0.6f) : rgb(240, 230, 210);
        }
        case Painter::Lamp: {
            if (std::hypot(u, v - 0.2f) < 0.6f) return base;
            // The base starts at -0.35, while the round bulb reaches down to -0.4, so the two
            // overlap and no gap shows between them.
            return std::fabs(u) < 0.28f && v < -0.35f && v > -0.85f ? rgb(90, 90, 100) : kClear;
        }
        case Painter::Crate: {
            // The chimney rises to 0.95, past the box's limit of 0.85, so it has to be known
            // before the cut below or its top would be lost.
            const bool chimney = row.mark == Mark::Chimney && u > 0.3f && u < 0.6f && v > 0.6f && v < 0.95f;
            if (box(u, v) > 0.85f && !chimney) return kClear;
            if (chimney) return edge;
            // The line at v = 0.55 marks the lid. A bowl has none because its upper part is cut
            // away.
            if (box(u, v) > 0.74f || (std::fabs(v - 0.55f) < 0.05f && row.mark != Mark::Bowl)) return edge;
            const Color body = crateMark(row.mark, u, v, base, base);
            return onPip(u, v, level) && body.a > 0.0f ? shade(base, 0.45f) : body;
        }
        case Painter::Gem: {
            if (std::fabs(u) + std::fabs(v) > 0.92f) return kClear;
            // Squeezing and shifting v moves the centres of the pips up to v = -0.7, since -0.7 *
            // 0.6 - 0.3 = -0.72, and stretches them upwards.
            if (onPip(u, v * 0.6f - 0.3f, level)) return rgb(255, 255, 255);
            return std::fabs(u) < 0.04f || std::fabs(v) < 0.04f ? shade(base, 0.6f) : (u < 0 && v > 0 ? shade(base, 1.25f) : base);
        }
        case Painter::Ring: return r > 0.8f && r < 0.96f ? base : kClear;
        case Painter::Bars: {
            if (std::fabs(v) > 0.9f) return kClear;
            // Four bars, one per half unit, each taking the first 0.35 of its slot. Two rails at v
            // = 0.5 and -0.5 fill the gaps between them.
            const float bar = (u + 1.0f) / 0.5f;
            if (bar - std::floor(bar) < 0.35f) return base;
            return std::fabs(v - 0.5f) < 0.08f || std::fabs(v + 0.5f) < 0.08f ? edge : kClear;
        }
        case Painter::Bear: {
            const bool ear = std::hypot(u - 0.55f, v - 0.55f) < 0.25f || std::hypot(u + 0.55f, v - 0.55f) < 0.25f;
            if (r > 0.7f && !ear) return kClear;
            // Eyes and muzzle come before the pips and the fur, which would otherwise cover them.
            if (std::hypot(u - 0.25f, v - 0.15f) < 0.09f || std::hypot(u + 0.25f, v - 0.15f) < 0.09f) return rgb(20, 20, 20);
            if (std::hypot(u, v + 0.2f) < 0.22f) return rgb(240, 215, 180);
            return onPip(u, v + 0.05f, level) ? edge : base;
        }
        case Painter::Curtain: {
            if (box(u, v) > 0.92f) return kClear;
            if (v > 0.72f) return rgb(220, 180, 60);
            // The sine repeats once per unit of u, so the cell shows two light folds and two dark
            // ones, starting with a light one at the left.
            const float fold = std::sin((u + 1.0f) * 4.0f * kPi / 2.0f);
            return fold > 0.0f ? base : shade(base, 0.7f);
        }
        case Painter::Drill: {
            // Narrows from 0.55 at the bottom, v = -0.9, to 0 at the tip, v = 0.9.
            const float halfWidth = 0.55f * (0.9f - v) / 1.8f;
            if (v < -0.9f || v > 0.9f || std::fabs(u) > halfWidth) return kClear;
            return std::fmod(std::fabs(v * 4.0f + u * 3.0f), 1.0f) < 0.3f ? shade(base, 0.6f) : base;
        }
        case Painter::Potion: {
            const bool body = std::hypot(u, v + 0.25f) < 0.6f;
            const bool neck = std::fabs(u) < 0.18f && v > 0.2f && v < 0.75f;
            const bool cork = std::fabs(u) < 0.24f && v >= 0.75f && v < 0.92f;
            // The cork lies above both neck and body, so it must be answered before the test that
            // clears everything outside those two.
            if (cork) return rgb(160, 110, 60);
            if (!body && !neck) return kClear;
            return body && v < -0.2f ? base : withAlpha(rgb(220, 220, 240), 0.8f);
        }
        case Painter::Cake: {
            if (box(u, v) > 0.88f) return kClear;
            // Four layers of 0.44, counted from 0 at the bottom. The cut above keeps the sum from
            // going below zero, so the cast rounds down.
            const int layer = static_cast<int>((v + 0.88f) / 0.44f);
            return layer % 2 == 0 ? base : rgb(255, 240, 245);
        }
        case Painter::Candy: {
            // Two triangles that start at |u| = 0.5 and widen outwards, reaching about 0.4 up and
            // down at their ends.
            const bool wing = std::fabs(v) < (std::fabs(u) - 0.5f) * 0.9f && std::fabs(u) < 0.95f;
            if (r > 0.5f && !wing) return kClear;
            if (wing) return shade(base, 1.3f);
            // Adding 2 keeps the argument of fmod from going negative, so the slanted stripes keep
            // an even width over the whole candy.
            return std::fmod(u + v + 2.0f, 0.4f) < 0.15f ? shade(base, 1.6f) : base;
        }
        case Painter::Door: {
            const bool arch = (v < 0.2f && std::fabs(u) < 0.7f && v > -0.9f) || std::hypot(u, v - 0.2f) < 0.7f;
            if (!arch) return kClear;
            // The dark opening repeats the outline with 0.5 in place of 0.7: straight sides below
            // v = 0.2 and a half circle above it.
            return std::fabs(u) < 0.5f && (v < 0.2f ? v > -0.9f : std::hypot(u, v - 0.2f) < 0.5f) ? rgb(20, 10, 40) : base;
        }
    }
    return kClear;
}

// Among the matching prefixes the longest wins: "element_chocolate_machine2" also begins with
// "element_chocolate" but gets the machine's row. Returns null when nothing matches; otherwise the
// pointer stays valid, as the table is static.
const Row* RowFor(const std::string& name) {
    const Row* best = nullptr;
    for (const Row& row : Rows())
        if (name.starts_with(row.prefix) && (!best || std::string_view(row.prefix).size() > std::string_view(best->prefix).size())) best = &row;
    return best;
}

// The level a sprite name ends in (element_snow3 -> 3); 1 without one.
int32_t LevelOf(const std::string& name) {
    // Walks back from the end to the first of the trailing digits. More than three digits count as
    // no level, which also keeps stoi within its range. A name ending in 0 does give level 0.
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
    if (digits == name.size() || name.size() - digits > 3) return 1;
    return std::stoi(name.substr(digits));
}

// A colour stone's colour from the colour word of its name.
Color StoneColour(const std::string& name, Color fallback) {
    // The word may stand anywhere in the name, and the first match in this order wins.
    static const std::pair<const char*, Color> kWords[] = {{"red", rgb(220, 40, 40)},     {"yellow", rgb(240, 210, 40)},
                                                           {"white", rgb(245, 245, 245)}, {"blue", rgb(50, 110, 230)},
                                                           {"green", rgb(50, 180, 70)},   {"purple", rgb(150, 60, 200)}};
    for (const auto& [word, colour] : kWords)
        if (name.find(word) != std::string::npos) return colour;
    return fallback;
}

// The skeletons of element views draw a quad per bone with the sprite "<skeleton>/<bone>" (an
// inline skeleton is named after its object). Where that name is the element's own, the bone the
// animations move shows the kind's picture, and the still root shows nothing, so the picture
// breathes and shakes with the animation.
struct BonePicture {
    const char* bone;
    const char* picture;  // empty: nothing
};
// Names are matched whole. No picture listed here is itself a bone name, so the call Draw makes to
// itself goes one level deep; a new entry must keep that true or the recursion may not end.
constexpr BonePicture kBonePictures[] = {
    {"eff_element_egg/body", "element_egg3"},     {"eff_element_egg/root", ""},
    {"eff_element_catnest/body", "element_catnest1"}, {"eff_element_catnest/root", ""},
    {"drill/body", "element_drill1"},            {"drill/root", ""},
    {"lump/body", "element_marshmallow_lump1"},   {"lump/root", ""},
    {"net/body", "element_marshmallow_net1"},     {"net/root", ""},
};

}  // namespace

std::shared_ptr<Texture> ElementPictures::Draw(const std::string& spriteName, int32_t size) {
    for (const BonePicture& bone : kBonePictures) {
        if (spriteName != bone.bone) continue;
        // The texture returned here carries the picture's name, not the bone's.
        if (*bone.picture) return Draw(bone.picture, size);
        // An empty texture rather than null, since null tells the caller that the name is not
        // covered at all.
        auto nothing = std::make_shared<Texture>("placeholder:" + spriteName, size, size);
        nothing->fill(kClear);
        return nothing;
    }
    const Row* found = RowFor(spriteName);
    if (!found) return nullptr;
    // A copy, because the stone's colour is written into it and the table is shared by all calls.
    Row row = *found;
    if (row.painter == Painter::Gem) row.base = StoneColour(spriteName, row.base);
    const int32_t level = LevelOf(spriteName);
    auto texture = std::make_shared<Texture>("placeholder:" + spriteName, size, size);
    texture->fill(kClear);
    const float half = static_cast<float>(size) / 2.0f;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            // Samples at the pixel's centre, so the picture is symmetric: at size 64 the first
            // column gives -0.984 and the last one 0.984.
            const float u = (static_cast<float>(x) + 0.5f - half) / half;
            const float v = -(static_cast<float>(y) + 0.5f - half) / half;  // texture rows run downwards
            const Color colour = paint(row, u, v, level);
            if (colour.a > 0.0f) texture->setPixel(x, y, colour);
        }
    return texture;
}

void ElementPictures::WriteLegend(const std::string& pngPath) {
    constexpr int32_t kCell = 64, kLabel = 300, kLevels = 6;
    const std::vector<Entry> entries = Legend();
    // 300 pixels for the label and six cells of 64 make the chart 684 wide, with one 64-pixel
    // strip per entry.
    Texture legend("legend", kLabel + kLevels * kCell, static_cast<int32_t>(entries.size()) * kCell);
    legend.fill(rgb(60, 60, 70));
    const Font font(Font::defaultPath(), 16);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const int32_t top = static_cast<int32_t>(i) * kCell;
        if (const auto label = font.render(entry.prefix)) legend.drawOver(*label, 6, top + (kCell - label->height()) / 2, Color{});
        // The floors come in corner indices 1 to 15: the legend shows the first six.
        for (int32_t level = 1; level <= std::clamp(entry.levels, 1, kLevels); ++level) {
            // A kind without levels is drawn once, under its bare prefix, because the loop's upper
            // limit is raised to 1.
            const std::string name = entry.levels == 0 ? entry.prefix : entry.prefix + std::to_string(level);
            if (const auto picture = Draw(name, kCell)) legend.drawOver(*picture, kLabel + (level - 1) * kCell, top, Color{});
        }
    }
    legend.savePng(pngPath);
}

std::vector<ElementPictures::Entry> ElementPictures::Legend() {
    std::vector<Entry> entries;
    // Copies the table's texts into strings, so callers may keep or change the entries freely.
    for (const Row& row : Rows()) entries.push_back({row.prefix, row.what, row.levels});
    return entries;
}

}  // namespace platform
