#pragma once

#include "platform/ui/UIMesh.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace platform {

// UI materials: named draw styles that a graphic's geometry passes through before drawing.
// Built in: "UI/Default" (unchanged) and "UI/Gray" (textures and colours turned to grey, as for
// disabled or locked items). Unknown names draw as the default.
class UIStyles {
public:
    using Style = std::function<void(UIMesh&)>;

    static UIStyles& Instance();

    void Register(const std::string& name, Style style);
    bool Contains(const std::string& name) const { return styles_.count(name) != 0; }
    void Apply(const std::string& name, UIMesh& mesh) const;

    // A grey copy of the texture, kept while the original is alive.
    std::shared_ptr<const Texture> Grayed(const std::shared_ptr<const Texture>& texture);

private:
    UIStyles();

    struct GrayCopy {
        std::weak_ptr<const Texture> source;
        std::shared_ptr<const Texture> gray;
    };

    std::map<std::string, Style> styles_;
    std::unordered_map<uint64_t, GrayCopy> grayed_;
};

}  // namespace platform
