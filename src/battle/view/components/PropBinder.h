#pragma once
// The parts of one prop slot of the battle UI, set up in its scene and read by scripts: the prop
// it stands for, its lock node, the three backgrounds of its count and the count's label.
// Nothing in the battle writes them. The slot's own object is the prop's button: scripts listen
// to its clicks, show the prop's count and give the button's place and size to the prop mask.

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/lua/LuaFunction.h"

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
    // The binder on the object; null when it has none.
    static PropBinder* Of(const platform::GameObject* object);
    // Calls the script function on each click of the button on the slot's object (none without one).
    void AddClickListener(const platform::LuaFunction& listener);
    // Writes the count into the count's label.
    void ShowCount(int32_t count);
    // The centre of the slot's rectangle in world space, and its size in its canvas's units.
    platform::Vector2 ButtonPosition() const;
    platform::Vector2 ButtonSize() const;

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
