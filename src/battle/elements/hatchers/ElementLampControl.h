#pragma once
// Lamps: a frame-animation template with the Lamp component, dark at level 2 and lit at level 1;
// the engine darkens a lit lamp again after some turns, and a lamp hit to level 0 flies to the
// lamp mission (or vanishes at once in a nightmare battle, or plays its clear effect in a level
// without a lamp mission).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "battle/elements/stones/ClearingElementItem.h"
#include "battle/elements/ElementViewControl.h"

namespace platform {
class Animator;
}  // namespace platform

namespace ElementItem {

class Lamp final : public IElementItem<Lamp, MatchThree::ItemBase> {
public:
    // Always sets the lamp's own orders, whatever it is passed.
    void SetSortingOrder(int32_t sortingOrder) override;
    void SetupItem(platform::GameObject* itemGo, const std::shared_ptr<MatchThree::ItemBase>& item, ClearCallback onItemClear) override;
    void OnItemMatch(const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel) override;
    void Reset() override;
    void ShowOnAni(bool firstIn);
    void ShowOffAni(bool firstIn);
    void PlayOnEffect();
    void PlayOffEffect();
    void PlayClearEffect(platform::GameObject* object);
    // The look of a level: lit at 1, dark otherwise.
    void ShowLevel(int32_t level, bool firstIn);

    platform::Animator* animator() const;
    platform::GameObject* OnGameObj() const { return child(onPath); }
    platform::GameObject* OffGameObj() const { return child(offPath); }
    platform::GameObject* OnEffect() const { return child(onEffectPath); }
    platform::GameObject* OffEffect() const { return child(offEffectPath); }
    platform::GameObject* ClearEffect() const { return child(clearEffectPath); }

    // Fields: the child paths "on", "off" (the lit and dark sprites), "onEffect", "offEffect" and
    // "clearEffect" (particle objects).
    void ReadFields(const nlohmann::json& fields) override;

private:
    platform::GameObject* child(const std::string& path) const { return gameObject()->FindChild(path); }
    // Shows the one effect, hides the other two and restarts its first particle system.
    void playEffect(platform::GameObject* effect);
    void trigger(const char* name);

    std::string onPath = "on";
    std::string offPath = "off";
    std::string onEffectPath = "on_effect";
    std::string offEffectPath = "off_effect";
    std::string clearEffectPath = "clear_effect";
    ClearCallback onItemClear;
};

}  // namespace ElementItem

class ElementLampControl final : public ElementViewControl<ElementLampControl> {
public:
    ElementLampControl();

    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
    void viewObject(platform::GameObject* object, int32_t level);
    void OnItemMatch(platform::GameObject* object, const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel);
    // The component never clears itself; the level-0 paths remove the lamp.
    void OnItemClear(ElementItem::Lamp*, const std::shared_ptr<MatchThree::ItemBase>&) {}
    void gameOver() override { flying.clear(); }

    const float fly_time;
    const float unitTime;

private:
    void upgraded(const MatchThree::MsgLampAutoUpgrade& upgrade);
    void flyToMission(platform::GameObject* object, uint64_t id);

    // Lamps on their way to the mission: a repeated report of the same lamp flies nothing more.
    std::unordered_set<uint64_t> flying;
};
