#pragma once

#include "platform/ui/UIMesh.h"

#include <memory>
#include <unordered_map>

namespace platform {

// Grey copies of textures for graphics drawn with a greyscale material (locked or finished
// items): the copy is made once and kept while the original is alive.
class GreyTextures {
public:
    // The material style that draws UI graphics in grey.
    static constexpr const char* GreyStyle = "UI/Grey";

    static GreyTextures& Instance();

    std::shared_ptr<const Texture> Of(const std::shared_ptr<const Texture>& texture);
    // Turns every texture and vertex colour of the mesh grey.
    void Apply(UIMesh& mesh);

private:
    struct Copy {
        std::weak_ptr<const Texture> source;
        std::shared_ptr<const Texture> grey;
    };
    std::unordered_map<uint64_t, Copy> copies_;
};

}  // namespace platform
