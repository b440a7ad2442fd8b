/*
 * Makes the collections list, its cells and the sale image holder usable from Lua, and registers
 * their component types by name. A script parses its data with ReadList, fetches the list with Of,
 * assigns OnCellUpdate and then calls InitScroll. The callback belongs before InitScroll because a
 * cell updated without one leaves its content untouched.
 */
#include "ui/lists/collection/CollectionScrollBindings.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/lua/ClassBinder.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/controls/Button.h"
#include "ui/ScriptCallback.h"
#include "ui/lists/collection/CollectionScrollRect.h"
#include "ui/lists/collection/SaleImage.h"

using CollectionScroll::CollectionCell;
using CollectionScroll::CollectionData;
using CollectionScroll::CollectionScrollRect;

void RegisterCollectionScrollBindings(platform::LuaState& lua) {
    // A plain record without a component base: scripts can construct one themselves or get a list
    // of them from ReadList.
    platform::ClassBinder<CollectionData>(lua, "CollectionScroll.CollectionData")
        .constructor<>()
        .staticFunction("ReadList", &CollectionData::ReadList)
        .property("collectionId", &CollectionData::collectionId);
    // Of accepts a null object and answers null, so a script can pass on the result of a failed
    // lookup and test once.
    platform::ClassBinder<CollectionScrollRect>(lua, "CollectionScroll.CollectionScrollRect")
        .base<platform::Component>()
        .staticFunction("Of", [](platform::GameObject* o) { return o ? o->GetComponent<CollectionScrollRect>() : nullptr; })
        .method("CellTemplate", &CollectionScrollRect::CellTemplate)
        .method("InitScroll", &CollectionScrollRect::InitScroll)
        .method("ScrollToItem", [](CollectionScrollRect& v, int32_t index, float duration, platform::LuaFunction done) {
            // ScriptCallback adapts the Lua function to the std::function that ScrollToItem takes;
            // the centred alignment is added there.
            v.ScrollToItem(index, duration, ScriptCallback<>(done));
        })
        // Offered to scripts and without effect; they scroll with ScrollToItem.
        .method("ScrollTo", [](CollectionScrollRect&, int32_t) {})
        .setter("OnCellUpdate", [](CollectionScrollRect& v, platform::LuaFunction f) {
            // The list holds a single callback in its context, so a new assignment replaces the
            // previous one for all its cells.
            v.SetOnCellUpdate(ScriptCallback<CollectionCell*, const std::string&>(f));
        });
    // These properties are bound to lookup methods, so a read resolves the path again and may give
    // null. The spelling "Backgroud" is shared by the script names, the methods and the scene
    // fields; changing it in one place would break scripts or scenes that use it.
    platform::ClassBinder<CollectionCell>(lua, "CollectionScroll.CollectionCell")
        .base<platform::Component>()
        .property("nameText", &CollectionCell::nameText)
        .property("collectionIconImage", &CollectionCell::collectionIconImage)
        .property("collectionIconGrayImage", &CollectionCell::collectionIconGrayImage)
        .property("completeCountText", &CollectionCell::completeCountText)
        .property("requirementsTrans", &CollectionCell::requirementsTrans)
        .property("rewardsTrans", &CollectionCell::rewardsTrans)
        .property("btnComplete", &CollectionCell::btnComplete)
        .property("btnCompleteBackgroud", &CollectionCell::btnCompleteBackgroud)
        .property("btnCompleteGrayBackgroud", &CollectionCell::btnCompleteGrayBackgroud);
    // The sale screens' image holder sits with the collection screens it is shown beside.
    platform::ClassBinder<Sale::SaleImage>(lua, "Sale.SaleImage")
        .base<platform::Component>()
        .staticFunction("Of", [](platform::GameObject* o) { return o ? o->GetComponent<Sale::SaleImage>() : nullptr; })
        .property("Backgrounds", &Sale::SaleImage::Backgrounds)
        .property("Boxes", &Sale::SaleImage::Boxes);
}

// Type names here have no namespace prefix, unlike the Lua names: "CollectionCell" here,
// "CollectionScroll.CollectionCell" there. CollectionData is absent because it is not a component.
void RegisterCollectionScrollComponents() {
    auto& registry = platform::ComponentRegistry::Instance();
    registry.Register<CollectionScrollRect>("CollectionScrollRect");
    registry.Register<CollectionCell>("CollectionCell");
    registry.Register<Sale::SaleImage>("SaleImage");
}
