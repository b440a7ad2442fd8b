#pragma once
// The managers the app root carries, and empty stand-ins for the components of higher layers
// that nobody has registered yet, so the app root has its full shape from the start.

#include "app/audio/AudioManager.h"
#include "app/lua/LuaMananger.h"
#include "app/net/DownloadMgr.h"
#include "app/net/HTTPManager.h"
#include "app/resources/AssetBundleManager.h"
#include "app/resources/ResourceMgr.h"
#include "app/resources/packs/DLCManager.h"
#include "app/root/SingletonComponent.h"
#include "platform/core/Component.h"

// Components of the higher layers (touch input, social login, word filter, back key): the app
// root adds them by their registered type names, which those layers fill in at start-up. Empty
// stand-ins take the names that nobody has registered yet.
struct ServiceComponentNames {
    static constexpr const char* SNSManager = "SNS.SNSManager";
    static constexpr const char* TouchManager = "TouchManager";
    static constexpr const char* DirtyWordsManager = "DirtyWordsManager";
    static constexpr const char* AndroidBack = "AndroidBack";
};

void RegisterServiceComponentStandIns();
