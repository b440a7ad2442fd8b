#pragma once
// Constants of the app: frame rate, script tick, resource folder and bundle names.

#include <cstdint>
#include <string>
#include <string_view>

struct AppConst {
    // The one file extension every asset bundle file carries.
    static constexpr std::string_view AssetBundleExtName = ".bundle";
    static constexpr int32_t GameFrameRate = 60;
    // Seconds between two periodic ticks of the script environment.
    static constexpr float LuaTickTime = 5.0f;
    static constexpr std::string_view ResBundlesDirName = "bundles";
    static constexpr std::string_view ResJsonDirName = "json";
    static constexpr std::string_view ResLevelDirName = "level";
    static constexpr std::string_view ResPatchDirName = "patches";
    static constexpr std::string_view ResDLCDirName = "dlc";
    static constexpr std::string_view ResPatchTempDirName = "temp";
    static constexpr std::string_view ResManifestFileName = "res_manifest";
    static constexpr std::string_view LuaScriptAssetBundleName = "luascript.bundle";
    static constexpr std::string_view DataResAssetBundleName = "data.bundle";
    static constexpr std::string_view InfinityDataAssetBundleName = "infdata.bundle";
    static constexpr int32_t DEFAULT_RES_VERSION = 0;
    static constexpr std::string_view CryptDataExtension = ".bytes";

    // The password of the signed-file decryption. A setting, not a constant baked into the
    // code paths: the default is the shipped value, and the start-up may replace it.
    static const std::string& AES();
    static void SetAES(std::string password);
};
