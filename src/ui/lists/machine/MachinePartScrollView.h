#pragma once
// The machine-part carousel: the parts of a machine with their state (locked, collecting,
// complete). Each cell's look along the carousel is its state animation "scroll" frozen at the
// cell's position; the assemble and gift buttons go back to scripts.

#include "platform/ui/lists/PositionScrollView.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {
class Animator;
class Button;
class Text;
}  // namespace platform

namespace MachinePartScroll {

enum class PartStatus : int32_t { Unkown = 0, Locked = 1, Collecting = 2, Complete = 3 };

struct MachinePartItemData {
    int32_t partStatus = 0;        // a PartStatus value
    int32_t requireMatAmount = 0;  // materials still needed

    MachinePartItemData() = default;
    MachinePartItemData(int32_t status, int32_t amount) : partStatus(status), requireMatAmount(amount) {}
    PartStatus status() const { return static_cast<PartStatus>(partStatus); }
};

class MachinePartCell;

class MachinePartContext : public platform::ScrollViewContext {
public:
    // (cell, index)
    std::function<void(MachinePartCell*, int32_t)> OnAssembleClicked;
    std::function<void(MachinePartCell*, int32_t)> OnGiftClicked;
    // (cell, index, previous index)
    std::function<void(MachinePartCell*, int32_t, int32_t)> OnUpdatePartItem;
};

class MachinePartScrollView : public platform::PositionScrollView {
public:
    MachinePartScrollView();
    MachinePartScrollView(const MachinePartScrollView& other);

    platform::GameObject* CellTemplate() const;
    MachinePartContext& partContext() const { return *partContext_; }

    // Shows the parts; the scroller's item count becomes their number.
    void UpdateData(const std::vector<MachinePartItemData>& items);
    // The scroller moves to the index over the duration (scripts call it ScrollTo).
    void ScrollToIndex(int32_t index, float duration);

    // Fields: "cellTemplate", "scroller" (paths below the view), "cellInterval", "scrollOffset".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<MachinePartContext> partContext_;
    std::string cellTemplate_;
    std::string scroller_;
};

class MachinePartCell : public platform::ScrollViewCell {
public:
    // The state whose normalised time follows the cell's position.
    static const std::string ScrollState;

    MachinePartCell() = default;
    MachinePartCell(const MachinePartCell& other) : ScrollViewCell(other), paths_(other.paths_) {}

    int32_t LastIndex = -1;
    float currentPosition = 0.0f;

    platform::Animator* animator() const;
    platform::GameObject* PartIconAnchor() const;
    platform::GameObject* statusComplete() const;
    platform::GameObject* statusCollecting() const;
    platform::GameObject* statusLocked() const;
    platform::Button* btnAssemble() const;
    platform::Button* btnPreviewGift() const;
    platform::Text* amountLabel() const;

    using ScrollViewCell::UpdatePosition;
    void UpdateContent(const std::any& itemData) override;
    void UpdatePosition(float position) override;

    // Fields: the paths below the cell of "animator", "partIconAnchor", "statusComplete",
    // "statusCollecting", "statusLocked", "btnAssemble", "btnPreviewGift", "amountLabel".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void OnEnable() override { UpdatePosition(currentPosition); }

private:
    struct Paths {
        std::string animator, partIconAnchor, statusComplete, statusCollecting, statusLocked, btnAssemble, btnPreviewGift,
            amountLabel;
    };
    Paths paths_;
};

}  // namespace MachinePartScroll
