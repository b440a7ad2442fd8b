#pragma once
// The parts of one prop slot of the battle UI, set up in its scene and read by scripts: the prop
// it stands for, its lock node, the three backgrounds of its count and the count's label.
// Nothing in the battle writes them.

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

class PropBinder : public platform::Component {
public:
    int32_t PropId() const { return propId; }
    platform::GameObject* LockSlot() const { return lockSlot.Get(); }
    platform::GameObject* CountBgNormal() const { return countBgNormal.Get(); }
    platform::GameObject* CountBgAd() const { return countBgAd.Get(); }
    platform::GameObject* CountBgEmpty() const { return countBgEmpty.Get(); }
    platform::Text* CountText() const { return countText.Get(); }

    // Fields: "propId", and the paths below the binder's object of "lockSlot", "countBgNormal",
    // "countBgAd", "countBgEmpty" and "countText" (an object with a label).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;

private:
    int32_t propId = -1;
    platform::ObjectRef<platform::GameObject> lockSlot, countBgNormal, countBgAd, countBgEmpty;
    platform::ObjectRef<platform::Text> countText;
    std::string lockSlotPath, countBgNormalPath, countBgAdPath, countBgEmptyPath, countTextPath;
};
