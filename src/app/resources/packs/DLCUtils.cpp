/*
 * Checks pack names, asset paths, files and version bounds for the download and index code. A name
 * becomes a folder through GetPackPathUnder, and that folder plus an asset path becomes a file
 * through GetAssetFilePath. A refusal travels on as an empty path, which the later steps accept:
 * joining gives empty again, checking gives false and deleting does nothing.
 */
#include "app/resources/packs/DLCUtils.h"

#include <filesystem>
#include <system_error>

#include "app/launch/VersionControl.h"
#include "app/net/GameResMgr.h"
#include "app/resources/FileUtils.h"
#include "app/resources/ResourcePath.h"
#include "app/resources/packs/DLCInstaller.h"
#include "app/resources/packs/DLCPackInfo.h"
#include "app/root/AppConst.h"
#include "app/root/Log.h"
#include "app/util/Util.h"
#include "platform/storage/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

bool IsUnbounded(const std::string& bound) { return bound.empty() || bound == "*"; }

}  // namespace

std::string DLCUtils::GetLocalInstallDLCPath() {
    return FileUtils::GetPersistentDataPath(std::string(AppConst::ResDLCDirName)) + "/";
}

std::string DLCUtils::GetLocalInstallDLCPackPath(const std::string& name) {
    return GetPackPathUnder(GetLocalInstallDLCPath(), name);
}

std::string DLCUtils::GetPackPathUnder(const std::string& root, const std::string& name) {
    // The path is only composed here; the name test runs before the disk is consulted, and nothing
    // is created until both tests pass.
    const std::string path = root + name + "/";
    if (!IsSafePackName(name) || !ResourcePath::IsInsideOnDisk(root, path)) {
        Log::LogError("[DLC] refused pack name: " + name);
        return {};
    }
    // The error code keeps create_directories from throwing. The path is returned even if creation
    // failed, so a non-empty result does not prove that the folder exists.
    std::error_code error;
    fs::create_directories(path, error);
    return path;
}

void DLCUtils::DeleteLocalInstallDLCDirectory() {
    std::error_code error;
    const fs::path root = GetLocalInstallDLCPath();
    if (fs::is_directory(root, error)) fs::remove_all(root, error);
}

void DLCUtils::DeleteDLCPackAsset(const std::string& filePath) {
    std::error_code error;
    // A directory at this path is left alone.
    if (!filePath.empty() && fs::is_regular_file(filePath, error)) fs::remove(filePath, error);
}

bool DLCUtils::CheckDLCLocalAssetAvailable(const DLCAsset& asset, const std::string& filePath, bool checkMD5) {
    std::error_code error;
    if (filePath.empty() || !fs::is_regular_file(filePath, error)) return false;
    // Comparing sizes first spares reading and hashing a file that is already known to be wrong.
    if (Util::GetFileSize(filePath) != asset.size) return false;
    return !checkMD5 || VerifyFileMD5Hash(asset.md5, filePath);
}

// Both bounds are inclusive, and an empty bound or "*" leaves its side open. With min "2.0" and
// max "*", version "2.0" compares as 0 and is available.
bool DLCUtils::IsAvailableForAppVersion(const std::string& min, const std::string& max, const std::string& appVersion) {
    const bool aboveMin = IsUnbounded(min) || VersionControl::CompareVersion(appVersion, min) >= 0;
    const bool belowMax = IsUnbounded(max) || VersionControl::CompareVersion(appVersion, max) <= 0;
    return aboveMin && belowMax;
}

bool DLCUtils::VerifyFileMD5Hash(const std::string& md5, const std::string& filePath) {
    return ResourcePath::EqualsIgnoreCase(Util::CaculateMD5(filePath), md5);
}

// The index and what its saving leaves beside it share the root with the pack folders.
bool DLCUtils::IsSafePackName(const std::string& name) {
    // A std::string, because two character pointers could not be joined with + below.
    const std::string index = DLCInstaller::IndexFileName;
    return ResourcePath::IsPlainName(name) && name != index && name != index + DLCInstaller::DamagedIndexSuffix &&
           name.rfind(platform::AtomicFile::temporaryPrefix(index), 0) != 0;
}

bool DLCUtils::IsSafeAssetPath(const std::string& asset) { return ResourcePath::IsPlainRelativePath(asset); }

std::string DLCUtils::GetAssetFilePath(const std::string& packPath, const std::string& asset) {
    // A refused pack name arrives as an empty folder; joining it would give a path outside any
    // pack.
    if (packPath.empty()) return {};
    if (!IsSafeAssetPath(asset)) {
        Log::LogError("[DLC] refused asset path: " + asset);
        return {};
    }
    return ResourcePath::JoinContained(packPath, asset);
}

std::string DLCUtils::ApplicationVersion() { return GameResMgr::DefaultAppVersion; }
