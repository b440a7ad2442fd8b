#pragma once
// Placeholder content for every name the views use that has no art of its own yet: read from
// the name lists of res/placeholders, written as a content folder in the source layout that
// m3sign packs after the real content (a real file of the same name always wins):
//   atlases/placeholders.json + .png   one coloured, labelled shape per sprite name
//   templates/<name>.json              one object template per template name, by kind:
//                                        particle: a particle burst of 0.5 to 1.5 s
//                                        frame:    a sprite with an animator (its own controller)
//                                        skeleton: a skeletal animation (its own skeleton)
//                                        plain:    a sprite of the template's name
//   animators/<name>.json              every animator state, 0.3 to 1.0 s, the template's first
//   skeletons/<name>.json              every skeletal animation, 0.3 to 1.0 s, events at the midpoint
// Lengths come from a stable hash of the name, so a build always makes the same content.
// Sound names are listed for the tone generator of the audio module; nothing is made here.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace m3placeholders {

struct NameLists {
    std::vector<std::string> sprites;
    std::vector<std::pair<std::string, std::string>> templates;  // name, kind
    std::vector<std::string> animatorStates;
    std::vector<std::pair<std::string, std::vector<std::string>>> skeletonAnimations;  // name, events

    // Reads the lists of a folder (missing lists are empty); throws std::runtime_error on a bad line.
    static NameLists Read(const std::filesystem::path& folder);
};

// Writes the content folder afresh.
void WritePlaceholderContent(const NameLists& lists, const std::filesystem::path& outputDir);

// A length in [min, max] seconds from the name, in steps of 0.05 s.
float LengthFor(const std::string& name, float min, float max);

}  // namespace m3placeholders
