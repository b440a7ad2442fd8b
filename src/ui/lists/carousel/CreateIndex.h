#pragma once
// The page dots of a carousel: one copy of the dot template per cell, each with the children
// "curPage" (shown on the current page) and "notPage" (shown otherwise).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Reborn {

class Carousel;

class CreateIndex : public platform::Component {
public:
    platform::ObjectRef<platform::GameObject> dotTemplate;
    platform::ObjectRef<platform::GameObject> dotsContainer;
    platform::ObjectRef<Carousel> carousel;

    // Makes the dots, once, for a carousel of two cells or more; dot 0 is current.
    void CreatDians();
    void ChangeCurDian(int32_t index);
    const std::vector<platform::ObjectRef<platform::GameObject>>& dots() const { return dots_; }
    int32_t lastIndex() const { return lastIndex_; }

    // Fields: "dotTemplate", "dotsContainer", "carousel" (object paths; the carousel is the one
    // on that object, or on this object without the field).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;

private:
    void SetDot(int32_t index, bool current);

    std::string templatePath_;
    std::string containerPath_;
    std::string carouselPath_;
    std::vector<platform::ObjectRef<platform::GameObject>> dots_;
    bool created_ = false;
    int32_t lastIndex_ = -1;
};

}  // namespace Reborn
