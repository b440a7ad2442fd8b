/*
 * Fills the component registry with the UI types, each under a string equal to its class name.
 * Lookups by name depend on these strings, so renaming a class must leave its string alone or
 * existing data no longer resolves. Graphic and Selectable, which serve as bases, have no entry
 * here. The list component types add theirs through their own function.
 */
#include "platform/ui/UIComponentTypes.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/DimMask.h"
#include "platform/ui/GreyscaleEffect.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ShadowEffect.h"
#include "platform/ui/Text.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/InputField.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/PointerListener.h"
#include "platform/ui/events/Raycasters.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "platform/ui/lists/ListComponentTypes.h"

namespace platform {

void RegisterUIComponentTypes() {
    // The entries go into the one shared registry, so this has to run before a UI component is
    // looked up by name.
    auto& r = ComponentRegistry::Instance();
    r.Register<RectTransform>("RectTransform");
    r.Register<Canvas>("Canvas");
    r.Register<CanvasScaler>("CanvasScaler");
    r.Register<CanvasGroup>("CanvasGroup");
    r.Register<RectMask>("RectMask");
    r.Register<Image>("Image");
    r.Register<Text>("Text");
    r.Register<DimMask>("DimMask");
    r.Register<ShadowEffect>("ShadowEffect");
    r.Register<GreyscaleEffect>("GreyscaleEffect");
    r.Register<Button>("Button");
    r.Register<Toggle>("Toggle");
    r.Register<ToggleGroup>("ToggleGroup");
    r.Register<Slider>("Slider");
    r.Register<InputField>("InputField");
    r.Register<ScrollRect>("ScrollRect");
    r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    r.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    r.Register<GridLayoutGroup>("GridLayoutGroup");
    r.Register<EventSystem>("EventSystem");
    r.Register<GraphicRaycaster>("GraphicRaycaster");
    r.Register<WorldRaycaster>("WorldRaycaster");
    r.Register<WorldHitArea>("WorldHitArea");
    r.Register<PointerListener>("PointerListener");
    // The list types are registered in a function of their own; calling it here means one call
    // covers both sets.
    RegisterListComponentTypes();
}

}  // namespace platform
