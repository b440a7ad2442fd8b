/*
 * Connects the carousel components to the engine in two independent ways: one function publishes
 * them to Lua as classes, the other registers them by name as components. Scripts obtain an
 * existing component through each class's Of function and then use its properties and methods.
 * Script handlers are wrapped into the components' own callback members, so native code calls them
 * like any other listener.
 */
#include "ui/lists/carousel/CarouselBindings.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"
#include "platform/ui/RectTransform.h"
#include "ui/ScriptCallback.h"
#include "ui/lists/carousel/Carousel.h"
#include "ui/lists/carousel/CreateIndex.h"
#include "ui/lists/carousel/RebornScrollview.h"

namespace {

// Gives null both for a null object and for one without the component, so a script can test the
// result of Of instead of checking beforehand.
template <typename T>
T* ComponentOf(platform::GameObject* object) {
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

void RegisterCarouselBindings(platform::LuaState& lua) {
    using Reborn::Carousel;
    using Reborn::CreateIndex;
    using Reborn::RebornScrollview;
    using platform::LuaFunction;
    // CurrentIndex has no setter and is worked out from the head cell's position on every read;
    // scripts change pages with MoveToIndex. OnIndexChange can only be assigned, and a new
    // function replaces the previous handler. The virtual methods are bound by member pointer, so
    // a derived carousel's overrides are the ones that run.
    platform::ClassBinder<Carousel>(lua, "Reborn.Carousel")
        .base<platform::Component>()
        .staticFunction("Of", &ComponentOf<Carousel>)
        .property("CurrentIndex", [](Carousel& c) { return c.CurrentIndex(); })
        .property("CellCount", &Carousel::CellCount)
        .property("CellSize", &Carousel::CellSize)
        .property("Spacing", &Carousel::Spacing)
        .property("MoveAxis", &Carousel::MoveAxis)
        .property("TweenStepCount", &Carousel::TweenStepCount)
        .property("AutoLoop", &Carousel::AutoLoop)
        .property("LoopSpace", &Carousel::LoopSpace)
        .property("LoopDir", &Carousel::LoopDir)
        .property("Drag", &Carousel::Drag)
        .setter("OnIndexChange", [](Carousel& c, LuaFunction f) { c.OnIndexChange = ScriptCallback<int32_t>(f); })
        .method("resizeChildren", &Carousel::resizeChildren)
        .method("AddChild", &Carousel::AddChild)
        .method("MoveToIndex", &Carousel::MoveToIndex)
        .method("EnsureListCanAdjust", &Carousel::EnsureListCanAdjust)
        .method("ContentIsLongerThanRect", &Carousel::ContentIsLongerThanRect)
        .method("GetBoundaryState", &Carousel::GetBoundaryState)
        .method("CalcCorrectDeltaPos", &Carousel::CalcCorrectDeltaPos);
    // After the class, whose table holds it.
    platform::EnumBinder<Carousel::Axis>(lua, "Reborn.Carousel.Axis")
        .value("Horizontal", Carousel::Axis::Horizontal)
        .value("Vertical", Carousel::Axis::Vertical);
    // The carousel calls ChangeCurDian itself when it snaps, so a page marked from a script lasts
    // only until the next snap marks its own.
    platform::ClassBinder<CreateIndex>(lua, "Reborn.CreateIndex")
        .base<platform::Component>()
        .staticFunction("Of", &ComponentOf<CreateIndex>)
        .method("CreatDians", &CreateIndex::CreatDians)
        .method("ChangeCurDian", &CreateIndex::ChangeCurDian);
    // MoveDian is write-only too, and its handler receives an integer and a boolean.
    platform::ClassBinder<RebornScrollview>(lua, "Reborn.RebornScrollview")
        .base<platform::Component>()
        .staticFunction("Of", &ComponentOf<RebornScrollview>)
        .setter("MoveDian", [](RebornScrollview& r, LuaFunction f) { r.MoveDian = ScriptCallback<int32_t, bool>(f); })
        .method("MoveContent", &RebornScrollview::MoveContent)
        .method("GetCurIndex", &RebornScrollview::GetCurIndex);
}

void RegisterCarouselComponents() {
    auto& registry = platform::ComponentRegistry::Instance();
    // These names match the Lua class names above but are separate strings, so a rename has to be
    // made in both places. Scene data that uses a name must change with it.
    registry.Register<Reborn::Carousel>("Reborn.Carousel");
    registry.Register<Reborn::CreateIndex>("Reborn.CreateIndex");
    registry.Register<Reborn::RebornScrollview>("Reborn.RebornScrollview");
}
