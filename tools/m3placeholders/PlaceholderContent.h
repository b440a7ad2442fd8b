#pragma once
// Placeholder content for every name the views use that has no art of its own yet. The build
// stages a copy of the source "res" folder with the placeholders added where the source has no
// file of that name, and m3sign packs the staged folder:
//   atlases/placeholders.json + .png   per sprite name the picture of its element kind and level
//                                      (ElementPictures), else a coloured, labelled shape; moving
//                                      names and frame templates also get "~pulse" and "~shake"
//                                      frames of it
//   templates/<name>.json              one object template per template name, by kind:
//                                        particle: a particle burst of 0.5 to 1.5 s
//                                        frame:    a sprite with an animator whose controller has
//                                                  every listed state (0.3 to 1.0 s), its own first,
//                                                  which pulses and shakes its picture
//                                        skeleton: a skeletal animation with every listed animation
//                                                  (0.3 to 1.0 s), their events at the midpoint
//                                        plain:    a sprite of the template's name
// Controllers and skeletons are written into their templates. Lengths come from a stable hash of
// the name, so a build always makes the same content. Sound names are listed for the tone
// generator of the audio module; nothing is made for them here.

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace m3placeholders {

struct NameLists {
    std::vector<std::string> sprites;
    std::vector<std::string> movingSprites;  // listed with "moving": they get pulse and shake frames
    std::vector<std::pair<std::string, std::string>> templates;  // name, kind
    std::set<std::string> loopingTemplates;  // frame templates listed with "loop": their motion repeats
    std::vector<std::string> animatorStates;
    std::vector<std::pair<std::string, std::vector<std::string>>> skeletonAnimations;  // name, events

    // Reads the lists of a folder (missing lists are empty); throws std::runtime_error on a bad line.
    static NameLists Read(const std::filesystem::path& folder);
};

// Writes the placeholders into the folder, leaving every file that is already there.
void WritePlaceholderContent(const NameLists& lists, const std::filesystem::path& outputDir);
// Replaces the staging folder with a copy of the source folder (less its name lists), then adds
// the placeholders of the lists.
void StageResources(const std::filesystem::path& sourceDir, const std::filesystem::path& listsDir,
                    const std::filesystem::path& stagingDir);

// A length in [min, max] seconds from the name, in steps of 0.05 s.
float LengthFor(const std::string& name, float min, float max);

}  // namespace m3placeholders
