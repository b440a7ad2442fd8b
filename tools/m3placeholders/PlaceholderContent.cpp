/*
 * Turns plain-text name lists into an atlas picture and JSON object templates that stand in for
 * missing art. StageResources copies the source folder first, then NameLists::Read parses the
 * lists and WritePlaceholderContent fills the gaps, because the writers leave a file alone when it
 * already exists. Sprites and motion frames become cells of one atlas, and the templates refer to
 * sprites by name. Lengths and colours are computed from the names, so no state is kept between
 * runs.
 */
#include "PlaceholderContent.h"


#include "platform/render/PlaceholderSprites.h"
#include "platform/render/Texture.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;
using nlohmann::json;

namespace m3placeholders {

namespace {

constexpr std::size_t kMaxNames = 20000;
constexpr int32_t kCell = 64;

// A moving placeholder's frames: its picture, pulsed, again, shaken (PlaceholderSprites draws the
// suffixed names).
json MotionFrames(const std::string& name) {
    // The plain picture stands between pulse and shake, so the motion returns to rest after each
    // when it repeats.
    return json::array({name, name + platform::PlaceholderSprites::kPulse, name, name + platform::PlaceholderSprites::kShake});
}

// The words of each non-empty, non-comment line.
std::vector<std::vector<std::string>> ReadLines(const fs::path& file) {
    std::vector<std::vector<std::string>> lines;
    std::ifstream in(file);
    // A list that is absent is normal and gives no lines, so a folder may hold just the lists it
    // needs.
    if (!in) return lines;
    std::string line;
    while (std::getline(in, line)) {
        // A comment needs its # in the first column; after leading spaces it would be read as a
        // word.
        if (line.empty() || line.front() == '#') continue;
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;) parts.push_back(word);
        // Lines of spaces alone, or a lone carriage return, get this far with no words. Callers
        // rely on every returned line having a first word.
        if (parts.empty()) continue;
        // Names become file names such as templates/<name>.json, so separators and dots are
        // refused in every word, kinds and flags included.
        for (const auto& word : parts)
            if (word.find_first_of("/\\.") != std::string::npos) throw std::runtime_error("not a plain name in " + file.string() + ": " + word);
        lines.push_back(std::move(parts));
        if (lines.size() > kMaxNames) throw std::runtime_error("too many names in " + file.string());
    }
    return lines;
}

// Writes the file unless one is there already (real content wins over a placeholder).
void WriteJson(const fs::path& file, const json& value) {
    if (fs::exists(file)) return;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << value.dump(1) << "\n";
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

json ColorOf(const std::string& name) {
    const platform::Color c = platform::PlaceholderSprites::colorFor(name);
    return json::array({c.r, c.g, c.b, 1.0f});
}

json ParticleTemplate(const std::string& name) {
    // One value serves as duration and particle lifetime. The burst fires at time 0, so its
    // particles last as long as the system does.
    const float duration = LengthFor(name, 0.5f, 1.5f);
    json fields = {{"duration", duration},
                   {"startLifetime", duration},
                   {"startSpeed", 1.5f},
                   {"startSize", 0.12f},
                   {"gravityModifier", 0.3f},
                   {"startColor", ColorOf(name)},
                   {"sprite", name},
                   {"emission", {{"rateOverTime", 0}, {"bursts", json::array({{{"time", 0}, {"count", 16}}})}}},
                   {"shape", {{"type", "Circle"}, {"radius", 0.2f}}}};
    return {{"name", name}, {"components", json::array({{{"type", "MeshRenderer"}}, {{"type", "ParticleSystem"}, {"fields", fields}}})}};
}

json AnimatorFor(const std::string& name, const std::vector<std::string>& states, bool loops) {
    json list = json::array();
    // A state listed twice is kept once. The template's own name is put in first, so a listed
    // state of that name cannot add a second default state.
    std::set<std::string> seen;
    auto add = [&](const std::string& state) {
        if (!seen.insert(state).second) return;
        // The hash covers template and state together, so the same state can have different
        // lengths in two templates. These states carry no loop flag; the default one does.
        list.push_back({{"name", state}, {"frames", json::array({name, state})}, {"length", LengthFor(name + "/" + state, 0.3f, 1.0f)}});
    };
    // The default state carries the template's own name and moves: its picture pulses and shakes.
    seen.insert(name);
    list.push_back({{"name", name}, {"frames", MotionFrames(name)}, {"length", LengthFor(name + "/" + name, 0.3f, 1.0f)}, {"loop", loops}});
    for (const auto& state : states) add(state);
    return {{"defaultState", name}, {"states", list}};
}

json SkeletonFor(const std::vector<std::pair<std::string, std::vector<std::string>>>& animations) {
    json list = json::array();
    for (const auto& [animation, events] : animations) {
        const float duration = LengthFor(animation, 0.3f, 1.0f);
        json eventList = json::array();
        // Events sit at half the duration: an animation of 0.6 s fires all its events at 0.3 s.
        for (const auto& event : events) eventList.push_back({{"time", duration / 2.0f}, {"name", event}});
        // The body turns to 12 at the midpoint and is back at 0 at the end, so a repeat starts
        // without a jump.
        list.push_back({{"name", animation},
                        {"duration", duration},
                        {"events", eventList},
                        {"bones", {{"body", {{"rotate", json::array({json::array({0, 0}), json::array({duration / 2.0f, 12}),
                                                                     json::array({duration, 0})})}}}}}});
    }
    return {{"bones", json::array({{{"name", "root"}}, {{"name", "body"}, {"parent", "root"}, {"y", 0.25f}},
                                   {{"name", "top"}, {"parent", "body"}, {"y", 0.3f}}})},
            {"skins", json::array({"default"})},
            {"animations", list}};
}

// The atlas cells: every listed sprite, then the motion frames of every moving one (and the
// moving one itself when the list lacks it).
std::vector<std::string> AtlasCells(const std::vector<std::string>& sprites, const std::vector<std::string>& moving) {
    // Sprites {a} with moving {a, b} give a, a's pulse and shake, then b, b's pulse and shake. The
    // set keeps the plain picture of a from being added again.
    std::vector<std::string> cells = sprites;
    std::set<std::string> listed(sprites.begin(), sprites.end());
    for (const auto& name : moving) {
        if (listed.insert(name).second) cells.push_back(name);
        cells.push_back(name + platform::PlaceholderSprites::kPulse);
        cells.push_back(name + platform::PlaceholderSprites::kShake);
    }
    return cells;
}

void WriteAtlas(const std::vector<std::string>& cells, const fs::path& dir) {
    // The JSON is written last, so its presence stands for a finished atlas. An atlas brought in
    // from the source folder under this name also stops the drawing.
    if (cells.empty() || fs::exists(dir / "atlases" / "placeholders.json")) return;
    // The grid is as near to square as the count allows. Ten cells give 4 columns, and (10 + 3) /
    // 4 = 3 rows, so the texture is 256 by 192 pixels.
    const auto columns = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(cells.size()))));
    const auto rows = static_cast<int32_t>((cells.size() + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns));
    platform::Texture atlas("placeholders", columns * kCell, rows * kCell);
    atlas.fill({0, 0, 0, 0});
    platform::PlaceholderSprites generator(kCell);
    json entries = json::array();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Cells fill row by row: index 6 in 4 columns lands at x 128, y 64. The rect written below
        // uses the same numbers, so picture and JSON must change together.
        const int32_t x = static_cast<int32_t>(i % static_cast<std::size_t>(columns)) * kCell;
        const int32_t y = static_cast<int32_t>(i / static_cast<std::size_t>(columns)) * kCell;
        atlas.drawOver(*generator.generate(cells[i]), x, y, platform::Color{});
        entries.push_back({{"name", cells[i]}, {"rect", json::array({x, y, kCell, kCell})}, {"pivot", json::array({0.5, 0.5})}});
    }
    fs::create_directories(dir / "atlases");
    atlas.savePng((dir / "atlases" / "placeholders.png").string());
    WriteJson(dir / "atlases" / "placeholders.json", {{"texture", "placeholders.png"}, {"pixelsPerUnit", 100}, {"sprites", entries}});
}

}  // namespace

float LengthFor(const std::string& name, float min, float max) {
    const uint32_t hash = platform::PlaceholderSprites::hashName(name);
    // Rounding keeps a float quotient just under a whole number from losing a step. From 0.5 to
    // 1.5 there are 20 steps, and the remainder by 21 includes both ends: a hash of 47 leaves 5,
    // giving 0.75.
    const auto steps = static_cast<uint32_t>(std::lround((max - min) / 0.05f));
    return min + 0.05f * static_cast<float>(hash % (steps + 1));
}

NameLists NameLists::Read(const fs::path& folder) {
    NameLists lists;
    for (const auto& words : ReadLines(folder / "sprites.txt")) {
        lists.sprites.push_back(words.front());
        if (words.size() > 1 && words[1] == "moving") lists.movingSprites.push_back(words.front());
    }
    for (const auto& words : ReadLines(folder / "templates.txt")) {
        // The words are name, kind, flag. A name alone is plain, and "loop" has to come third: in
        // second place it is taken as a kind and throws.
        const std::string kind = words.size() > 1 ? words[1] : "plain";
        if (kind != "particle" && kind != "frame" && kind != "skeleton" && kind != "plain")
            throw std::runtime_error("unknown template kind " + kind + " of " + words.front());
        lists.templates.emplace_back(words.front(), kind);
        if (words.size() > 2 && words[2] == "loop") lists.loopingTemplates.insert(words.front());
    }
    for (const auto& words : ReadLines(folder / "animator_states.txt")) lists.animatorStates.push_back(words.front());
    // The words after the name are its events; a line with just a name gives an animation without
    // events.
    for (const auto& words : ReadLines(folder / "skeleton_animations.txt"))
        lists.skeletonAnimations.emplace_back(words.front(), std::vector<std::string>(words.begin() + 1, words.end()));
    return lists;
}

void WritePlaceholderContent(const NameLists& lists, const fs::path& outputDir) {
    fs::create_directories(outputDir);
    // Frame placeholders move, so their own pictures get motion frames too.
    std::vector<std::string> moving = lists.movingSprites;
    for (const auto& [name, kind] : lists.templates)
        if (kind == "frame") moving.push_back(name);
    WriteAtlas(AtlasCells(lists.sprites, moving), outputDir);
    // Built once, since every skeleton template gets the same bones and animations.
    const json skeleton = SkeletonFor(lists.skeletonAnimations);
    for (const auto& [name, kind] : lists.templates) {
        json object;
        if (kind == "particle") {
            object = ParticleTemplate(name);
        } else if (kind == "frame") {
            // The animator's default state has the template's name, and its frames are the atlas
            // cells added for frame templates above.
            object = {{"name", name},
                      {"components", json::array({{{"type", "SpriteRenderer"}, {"fields", {{"sprite", name}}}},
                                                  {{"type", "Animator"}, {"fields", {{"controller", AnimatorFor(name, lists.animatorStates, lists.loopingTemplates.contains(name))}}}}})}};
        } else if (kind == "skeleton") {
            object = {{"name", name},
                      {"components", json::array({{{"type", "MeshRenderer"}}, {{"type", "SkeletonAnimation"}, {"fields", {{"skeleton", skeleton}}}}})}};
        } else {
            object = {{"name", name}, {"components", json::array({{{"type", "SpriteRenderer"}, {"fields", {{"sprite", name}}}}})}};
        }
        WriteJson(outputDir / "templates" / (name + ".json"), object);
    }
}

void StageResources(const fs::path& sourceDir, const fs::path& listsDir, const fs::path& stagingDir) {
    const fs::path source = fs::weakly_canonical(sourceDir), staging = fs::weakly_canonical(stagingDir);
    const auto rel = staging.lexically_relative(source);
    // A staging folder inside the source would have the wipe below delete source files and the
    // copy run into its own output. For /p/res, the staging folder /p/build gives "../build" and
    // passes, while /p/res/out gives "out" and throws, as does the source folder itself.
    if (rel.empty() || *rel.begin() != "..") throw std::runtime_error("the staging folder lies inside the source folder");
    fs::remove_all(stagingDir);
    fs::create_directories(stagingDir);
    for (const auto& entry : fs::directory_iterator(sourceDir)) {
        // Compares the folders on disk, not their spelling, so a relative path or a link still
        // matches. Just the top level is compared: a lists folder deeper down is copied along.
        if (fs::equivalent(entry.path(), listsDir)) continue;
        fs::copy(entry.path(), stagingDir / entry.path().filename(), fs::copy_options::recursive);
    }
    // Has to follow the copy. Placeholders written first would take the names of real files, and
    // the copy, which has no overwrite option, would fail on them.
    WritePlaceholderContent(NameLists::Read(listsDir), stagingDir);
    // The sound names go on to m3sign, which makes a tone for every one without a clip.
    if (fs::is_regular_file(listsDir / "sounds.txt")) {
        // The lists folder was left out of the copy, so the target folder may not exist yet.
        fs::create_directories(stagingDir / "placeholders");
        fs::copy_file(listsDir / "sounds.txt", stagingDir / "placeholders" / "sounds.txt");
    }
}

}  // namespace m3placeholders
