#pragma once
// The pull puzzle's game: takes the pointer's clicks and drags over its pieces (through a 2D
// physics raycaster on its camera), turns them into taps and swipes for the piece under the
// pointer, and ends once with a win or a loss that it reports to the script's proxy.

#include "platform/ui/events/EventHandlers.h"
#include "world/puzzle/PuzzleMainEntry.h"

#include <optional>
#include <string>

namespace platform {
class Camera;
class Physics2DRaycaster;
}  // namespace platform

namespace Puzzle::Pull {

class ITouchHandler;

class PullMain : public PuzzleMainEntry,
                 public platform::IPointerClickHandler,
                 public platform::IBeginDragHandler,
                 public platform::IDragHandler,
                 public platform::IEndDragHandler {
public:
    static constexpr float CM_TO_INCH = 0.3937008f;
    static constexpr float DefaultDotsPerCentimeter = 37.795273f;  // 96 dots per inch

    platform::ObjectRef<platform::Camera> bindCamera;
    bool startOnCreation = false;
    float moveGestureDistanceLimit = 0.8f;  // centimetres
    float dotsPerCentimeter = DefaultDotsPerCentimeter;
    float distanceLimitInPixelsSquared = 0.0f;
    bool hasAttachedPhysicsRaycatser = false;
    platform::ObjectRef<platform::Physics2DRaycaster> raycaster;
    std::optional<int32_t> historyLayerMask;
    platform::Vector2 touchStartPos;
    std::shared_ptr<PuzzleGameProxy> gameProxy;
    bool isStart = false;
    bool isGameOver = false;

    void GameStart(std::shared_ptr<PuzzleGameProxy> proxy) override;
    void GameOver(bool isWin) override;
    void SetGameInputEnable(bool isEnable) override { isStart = isEnable; }
    bool IsGameOver() const override { return isGameOver; }

    void OnPointerClick(platform::PointerEventData& data) override;
    void OnDrag(platform::PointerEventData& data) override;
    void OnBeginDrag(platform::PointerEventData& data) override;
    void OnEndDrag(platform::PointerEventData& data) override;
    // The piece the current drag began on, while it is there.
    ITouchHandler* touchedHandler() const;

    // Fields: "bindCamera" (a path or name), "startOnCreation", "moveGestureDistanceLimit".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The component under the pointer that takes gestures.
    platform::Component* HandlerUnder(const platform::PointerEventData& data) const;
    void SetRaycasterEnabled(bool enabled);

    std::string cameraPath_;
    platform::ObjectRef<platform::Component> touched_;
};

}  // namespace Puzzle::Pull
