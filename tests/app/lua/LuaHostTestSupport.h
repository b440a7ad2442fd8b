#pragma once
// The app root of the process built in a test engine over a temporary resource folder, with
// scripts packed into the "luascript" bundle the way the build packs them.

#include <map>
#include <string>
#include <vector>

#include "app/lua/LuaMananger.h"
#include "app/resources/ResourceTestSupport.h"
#include "app/root/GameApp.h"

namespace luahost_test {

class LuaHostFixture : public resources_test::ResourceFixture {
protected:
    LuaHostFixture() {
        GameApp::App().Init();
        FileSystem& fs = GameApp::Fs();  // the app's own file system, moved to the fixture's folders
        fs.RemovePath(engine_.options().resourceRoot.string() + "/" + std::string(AppConst::ResBundlesDirName));
        fs.SetupPath(FileSystem::LocPath::Loc_StreamingAssets, PackageDir().string());
        fs.AddPath((PackageDir() / "bundles").string(), std::string(AppConst::AssetBundleExtName));
        GameApp::App().ResMgr()->Connect(GameApp::SharedFs());
        host_ = GameApp::App().LuaMgr();
        log_.clear();  // the start-scene objects this engine lacks
    }

    // Packs the scripts (name -> bundle entry bytes), with any other bundles, and mounts them.
    void MountScripts(const std::map<std::string, platform::Bytes>& scripts,
                      std::vector<m3sign::ResourceBuilder::BundleContents> others = {}) {
        m3sign::ResourceBuilder::BundleContents bundle{std::string(AppConst::LuaScriptAssetBundleName), {}, {}};
        for (const auto& [name, bytes] : scripts)
            bundle.entries.push_back({name, AssetKind::Text, bytes, nlohmann::json::object()});
        others.insert(others.begin(), bundle);
        m3sign::ResourceBuilder::WriteBundles(PackageDir() / "bundles", others);
        GameApp::App().AssetBundleMgr()->Initialize("bundles");
        GameApp::Fs().AddBundleResList(std::string(AppConst::LuaScriptAssetBundleName));
    }
    // A signed script under its module name ("lua/main" -> "lua/main.lua.bytes").
    std::pair<std::string, platform::Bytes> SignedScript(const std::string& module, const std::string& code) const {
        return {module + ".lua.bytes", Signed(code)};
    }

    template <typename V>
    V Global(const std::string& name) const {
        return host_->LuaEnv()->getGlobal<V>(name);
    }
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> errors;
        for (const auto& [channel, line] : log_.lines())
            if (channel == Log::Channel::Error) errors.push_back(line);
        return errors;
    }

    LuaMananger* host_ = nullptr;
};

}  // namespace luahost_test
