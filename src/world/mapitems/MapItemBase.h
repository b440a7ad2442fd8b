#pragma once
// The small objects that scripts scatter over the town (decorations, lights, obstacles,
// collectables, boxes, gas clouds, skeletal figures, invisible placeholders). Each carries its
// map item id and type; its look arrives later (LoadRes), its appear and disappear animations
// report their end through a completion. Its box, once the look has one, is captured where it
// stood then: hit tests and the top-centre point keep using that place.

#include "platform/core/Vector.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/render/components/Camera.h"
#include "platform/physics2d/Bounds.h"
#include "world/clickable/ObjectClickable.h"

#include <cstdint>
#include <functional>
#include <string>


enum class MapItemType : int32_t {
    normal = 0,
    light = 1,
    obstacle = 2,
    collectable = 3,
    box = 4,
    dummy = 5,
    gas = 6,
    skeleton = 7,
};

class MapItemBase : public ObjectClickable {
public:
    using Completion = std::function<void()>;

    int32_t MapItemId() const { return mapItemId; }
    void SetMapItemId(int32_t id) { mapItemId = id; }
    MapItemType ItemType() const { return mapItemType; }
    void SetItemType(MapItemType type) { mapItemType = type; }
    float Height() const;
    platform::BoxCollider2D* Box() const { return box.Get(); }

    void SetPosition(platform::Vector3 position);
    platform::Vector3 GetItemPosition() const;
    platform::Vector3 GetBoxTopCenterPosition() const;
    bool IsInteractWithPoint(platform::Vector2 point, platform::Camera* townCam) const;
    void SetClickable(bool active);
    void SetVisible(bool visible);

    virtual void OnInit() {}
    virtual void SetSprite(const std::string& /*spriteName*/, bool /*flipX*/) {}
    virtual void LoadRes(const std::string& /*resName*/, bool /*flipX*/) {}
    virtual void PlayAnimation(const std::string& animationName, Completion complete);

protected:
    void Awake() override { OnInit(); }
    void SetCollider2D(platform::BoxCollider2D* collider);

private:
    int32_t mapItemId = -1;
    MapItemType mapItemType = MapItemType::normal;
    platform::ObjectRef<platform::BoxCollider2D> box;
    platform::Bounds boxBounds;
};
