#pragma once
// A headless engine with one screen canvas, its raycaster and an event system, and helpers that
// build rectangles and drive the mouse one frame at a time.

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/headless/HeadlessInputBackend.h"
#include "platform/input/Input.h"
#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/PointerListener.h"
#include "platform/ui/events/Raycasters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class UITest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr int32_t kWidth = 400;
    static constexpr int32_t kHeight = 300;

    UITest() {
        auto inputBackend = std::make_unique<HeadlessInputBackend>(kWidth, kHeight);
        input = inputBackend.get();
        Input::Install(engine, std::move(inputBackend));
        render = RenderSystem::Install(engine, std::make_unique<HeadlessRenderBackend>(kWidth, kHeight));
        GameObject* root = GameObject::Create("Canvas");
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<GraphicRaycaster>();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        engine.step(kDt);
    }

    // A rectangle centred at (x, y) of the canvas (pixels from the bottom-left), with an image.
    GameObject* Box(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent ? parent : canvas->gameObject());
        RectTransform& rect = RectOf(*object);
        if (!parent) {
            rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        }
        rect.SetSizeDelta({w, h});
        rect.SetAnchoredPosition({x, y});
        object->AddComponent<Image>();
        return object;
    }

    // Records the pointer events of an object as "name:event".
    PointerListener* Listen(GameObject* object) {
        auto* listener = object->AddComponent<PointerListener>();
        const std::string name = object->name();
        const auto record = [this, name](const char* what) {
            return [this, name, what](PointerEventData&) { log.push_back(name + ":" + what); };
        };
        listener->onEnter.AddListener(record("enter"));
        listener->onExit.AddListener(record("exit"));
        listener->onDown.AddListener(record("down"));
        listener->onUp.AddListener(record("up"));
        listener->onClick.AddListener(record("click"));
        listener->onBeginDrag.AddListener(record("beginDrag"));
        listener->onDrag.AddListener(record("drag"));
        listener->onEndDrag.AddListener(record("endDrag"));
        return listener;
    }

    void MoveTo(float x, float y) {
        input->mouseMove({x, y});
        engine.step(kDt);
    }
    void Press(float x, float y) {
        input->mouseDown(MouseButton::Left, {x, y});
        engine.step(kDt);
    }
    void Release(float x, float y) {
        input->mouseUp(MouseButton::Left, {x, y});
        engine.step(kDt);
    }
    void Click(float x, float y) {
        Press(x, y);
        Release(x, y);
    }

    // What a frame draws of meshes, run by run: a texture and the vertices, world space.
    struct DrawnRun {
        std::shared_ptr<const Texture> texture;
        std::vector<MeshVertex> vertices;
    };
    // Every mesh draw of the last frame, in drawing order.
    std::vector<DrawnRun> DrawnRuns() const {
        std::vector<DrawnRun> runs;
        for (const DrawCommand& c : render->renderer().lastFrame().commands)
            if (c.kind == DrawCommand::Kind::Mesh)
                runs.push_back({c.texture ? c.texture->shared_from_this() : nullptr, c.mesh->vertices});
        return runs;
    }
    // The graphic's mesh as it is built now, placed as a screen canvas without groups or masks draws it.
    static std::vector<DrawnRun> FreshRuns(Graphic& graphic) {
        UIMesh mesh = graphic.BuildMesh();
        mesh.transform(graphic.transform().localToWorld());
        mesh.tint(graphic.tint());
        std::vector<DrawnRun> runs;
        for (const UIMesh::Run& run : mesh.runs()) runs.push_back({run.texture, run.mesh->vertices});
        return runs;
    }
    // Whether two lists of runs draw the same. Textures count as the same picture by name and
    // size: a text renders its line images afresh each time it is laid out.
    static bool Same(const std::vector<DrawnRun>& a, const std::vector<DrawnRun>& b) {
        const auto samePicture = [](const std::shared_ptr<const Texture>& t, const std::shared_ptr<const Texture>& u) {
            return t == u || (t && u && t->name() == u->name() && t->width() == u->width() && t->height() == u->height());
        };
        const auto sameVertex = [](const MeshVertex& v, const MeshVertex& w) {
            return v.position == w.position && v.color == w.color && v.uv == w.uv;
        };
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const DrawnRun& r, const DrawnRun& q) {
            return samePicture(r.texture, q.texture) &&
                   std::equal(r.vertices.begin(), r.vertices.end(), q.vertices.begin(), q.vertices.end(), sameVertex);
        });
    }

    Engine engine;
    HeadlessInputBackend* input = nullptr;
    RenderSystem* render = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    std::vector<std::string> log;
};

}  // namespace platform
