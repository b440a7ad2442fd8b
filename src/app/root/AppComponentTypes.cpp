/*
 * Fills the shared ComponentRegistry, tying each component type to the text name it is looked up
 * by, partly here and partly through the register functions of the UI, audio, video, script and
 * animation parts.
 */
#include "app/root/AppComponentTypes.h"

#include "app/audio/AudioManager.h"
#include "app/lua/LuaComponentTypes.h"
#include "app/root/EventDispatch.h"
#include "app/launch/LaunchUI.h"
#include "app/launch/Launcher.h"
#include "app/video/BackgroudVideoController.h"
#include "app/root/StandInManagers.h"
#include "platform/anim/AnimComponentTypes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/UIComponentTypes.h"
#include "platform/video/VideoPlayer.h"

void RegisterAppComponentTypes() {
    // The start scene's loading panel is built of UI widgets.
    platform::RegisterUIComponentTypes();
    // The text is the name that scene files use, so changing it breaks the scenes even if the
    // class keeps its name.
    platform::ComponentRegistry::Instance().Register<Launcher>("Launcher");
    platform::ComponentRegistry::Instance().Register<LaunchUI>("LaunchUI");
    platform::ComponentRegistry::Instance().Register<AudioManager>("AudioManager");
    platform::AudioSystem::RegisterComponentTypes();
    platform::ComponentRegistry::Instance().Register<BackgroudVideoController>("BackgroudVideoController");
    platform::VideoPlayer::RegisterComponentTypes();
    platform::ComponentRegistry::Instance().Register<EventDispatch>("EventDispatch");
    // Covers only names still free at this point, so real types must be registered earlier.
    RegisterServiceComponentStandIns();
    RegisterLuaComponentTypes();
    platform::RegisterAnimComponentTypes();
}
