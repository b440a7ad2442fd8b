#pragma once
// Holds the images of a sale screen that scripts recolour or swap: its backgrounds and boxes.

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace platform {
class Image;
}

namespace Sale {

class SaleImage : public platform::Component {
public:
    // The images still there, in the order the scene lists them.
    std::vector<platform::Image*> Backgrounds() const { return Images(background_); }
    std::vector<platform::Image*> Boxes() const { return Images(box_); }

    // Fields: "background", "box" (lists of paths below the holder).
    void ReadFields(const nlohmann::json& fields) override;

private:
    std::vector<platform::Image*> Images(const std::vector<std::string>& paths) const;

    std::vector<std::string> background_;
    std::vector<std::string> box_;
};

}  // namespace Sale
