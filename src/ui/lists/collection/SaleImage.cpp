/*
 * Stores two lists of image paths from the scene and looks the images up afresh whenever a script
 * asks for them.
 */
#include "ui/lists/collection/SaleImage.h"

#include "platform/render/components/FieldReaders.h"
#include "platform/ui/Image.h"
#include "ui/SceneRef.h"

namespace Sale {

namespace {

// A sale screen names a handful of images.
constexpr std::size_t kMaxImages = 64;

}  // namespace

std::vector<platform::Image*> SaleImage::Images(const std::vector<std::string>& paths) const {
    std::vector<platform::Image*> images;
    for (const std::string& path : paths) {
        // Paths without an image are skipped, so later ones move up: if b is missing from a, b, c,
        // then c is at index 1.
        if (auto* image = FindSceneComponent<platform::Image>(*this, path)) images.push_back(image);
    }
    return images;
}

void SaleImage::ReadFields(const nlohmann::json& fields) {
    for (auto [key, target] : {std::pair{"background", &background_}, std::pair{"box", &box_}}) {
        *target = platform::readField(fields, key, *target);
        // A list of 70 paths keeps its first 64.
        if (target->size() > kMaxImages) target->resize(kMaxImages);
    }
}

}  // namespace Sale
