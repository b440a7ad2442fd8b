/*
 * Keeps the list of installed packs, stores it as a scrambled JSON index under the pack root, and
 * puts enabled packs into the shared file system. Loading checks the records against the files on
 * disk, so packs with missing or wrong files drop out of the list. Adding and removing change only
 * the list in memory; the index has to be saved afterwards for the change to last. Enabling looks
 * a pack up in that list, so it must be loaded or added first, and the enabled list then shares
 * the same pack object.
 */
#include "app/resources/packs/DLCInstaller.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/resources/AssetBundleManager.h"
#include "app/resources/FileSystem.h"
#include "app/resources/ResList.h"
#include "app/resources/packs/BytesShiftEncryptor.h"
#include "app/resources/packs/DLCUtils.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "platform/storage/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

}  // namespace

// The index path is built from the member because root has been moved away by then, so dlcRootPath
// must be declared before fullFilePath. No separator is added between root and file name.
DLCInstaller::DLCInstaller(std::string root, std::string appVersion)
    : dlcRootPath(std::move(root)), fullFilePath(dlcRootPath + IndexFileName), appVersion_(std::move(appVersion)) {}

std::string DLCInstaller::PackPath(const std::string& name) const {
    return DLCUtils::GetPackPathUnder(dlcRootPath, name);
}

bool DLCInstaller::LoadInstalledDLCIndexFile() {
    try {
        ReadIndex();
        return true;
    } catch (const std::exception& error) {
        // A failure can come halfway through the packs, so a partly filled list is dropped.
        installedDlcPacks.clear();
        Log::LogError(std::string("[DLC] load install index error: ") + error.what());
        return false;
    }
}

void DLCInstaller::ReadIndex() {
    // A missing or empty index is no error: the load succeeds and the list stays as it was.
    if (!FileSystem::IsExistsFile(fullFilePath)) return;
    platform::Bytes bytes = FileSystem::ReadWhole(fullFilePath, MaxIndexBytes);
    if (bytes.empty()) return;
    // The bytes are unscrambled in place, with the same offset that saving uses.
    const nlohmann::json records = DLCPackInfo::ParseBounded(platform::asText(BytesShiftEncryptor::decrypt(bytes, IndexOffset)), MaxIndexBytes);
    if (!records.is_array()) throw std::runtime_error("the index is not a list of packs");
    if (records.size() > MaxIndexRecords) throw std::runtime_error("the index lists too many packs");
    // Every record is checked before any file is touched: a record that names a path outside its
    // pack folder makes the whole index damaged, and nothing is deleted.
    std::vector<std::shared_ptr<DLCPackInfo>> packs;
    for (const auto& record : records) packs.push_back(DLCPackInfo::FromJsonRecord(record));
    installedDlcPacks.clear();
    for (auto& pack : packs) {
        const std::string folder = PackPath(pack->alias);
        // A pack is kept only if its folder path is usable and its files pass the size test. The
        // first file that fails is deleted and ends the check; the pack's other files stay on
        // disk.
        bool complete = !folder.empty();
        for (const auto& asset : pack->assets) {
            if (!complete) break;
            const std::string file = DLCUtils::GetAssetFilePath(folder, asset.asset);
            if (!DLCUtils::CheckDLCLocalAssetAvailable(asset, file, false)) {
                DLCUtils::DeleteDLCPackAsset(file);
                complete = false;
            }
        }
        if (!complete) continue;
        // A pack for another app version stays in the list as unavailable, which keeps it from
        // being enabled.
        pack->available = DLCUtils::IsAvailableForAppVersion(pack->app_version_min, pack->app_version_max, appVersion_);
        installedDlcPacks.push_back(std::move(pack));
    }
}

bool DLCInstaller::SaveInstalledDLCIndexFile() {
    std::error_code error;
    // The root folder is not created here; without it nothing is written and the result is false.
    if (!fs::is_directory(dlcRootPath, error)) return false;
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    for (const auto& pack : installedDlcPacks) records.push_back(pack->ToJsonRecord());
    const std::string text = records.dump();
    // A copy of the text, because encrypt changes the bytes in place.
    platform::Bytes bytes(text.begin(), text.end());
    try {
        platform::AtomicFile::write(fullFilePath, platform::asText(BytesShiftEncryptor::encrypt(bytes, IndexOffset)));
        return true;
    } catch (const std::exception& failure) {
        Log::LogError(std::string("[DLC] save install index error: ") + failure.what());
        return false;
    }
}

void DLCInstaller::SetAsideDamagedIndex() {
    std::error_code error;
    if (!fs::exists(fullFilePath, error)) return;
    fs::rename(fullFilePath, fullFilePath + DamagedIndexSuffix, error);
    // If the file cannot be renamed it is removed instead, so that the next load does not meet the
    // same damaged index.
    if (error) fs::remove(fullFilePath, error);
    Log::LogError(std::string("[DLC] damaged install index set aside as ") + IndexFileName + DamagedIndexSuffix);
}

// A pack with the same alias is replaced and the new one goes to the end. False does not always
// mean it was refused: a pack for another app version is stored as well, and only null is turned
// away.
bool DLCInstaller::AddDLCPackInfo(std::shared_ptr<DLCPackInfo> pack) {
    if (!pack) return false;
    std::erase_if(installedDlcPacks, [&](const auto& held) { return held->alias == pack->alias; });
    pack->available = DLCUtils::IsAvailableForAppVersion(pack->app_version_min, pack->app_version_max, appVersion_);
    installedDlcPacks.push_back(pack);
    return pack->available;
}

// Takes the pack off the installed list only; its files and its place among the enabled packs are
// left alone.
bool DLCInstaller::RemoveInstallDLCPackInfo(const std::string& name) {
    const auto found = std::find_if(installedDlcPacks.begin(), installedDlcPacks.end(),
                                    [&](const auto& held) { return held->alias == name; });
    if (found == installedDlcPacks.end()) return false;
    installedDlcPacks.erase(found);
    return true;
}

std::shared_ptr<DLCPackInfo> DLCInstaller::GetInstallDLCPackInfo(const std::string& name) const {
    for (const auto& pack : installedDlcPacks)
        if (pack->alias == name) return pack;
    return nullptr;
}

bool DLCInstaller::IsDLCPackEnabled(const std::string& name) const {
    // Availability is asked for again because the pack object is shared and its flag may have
    // changed since it was enabled.
    return std::any_of(enabledDlcPacks.begin(), enabledDlcPacks.end(),
                       [&](const auto& pack) { return pack->alias == name && pack->available; });
}

void DLCInstaller::EnableDLCPack(const std::string& name) {
    const auto pack = GetInstallDLCPackInfo(name);
    if (!pack) {
        Log::LogWarning("[DLC] enable dlc pack: " + name + " not found!");
        return;
    }
    if (!pack->available) return;
    const std::string folder = PackPath(pack->alias);
    if (folder.empty()) return;
    const auto fileSystem = GameApp::SharedFs();
    AssetBundleManager* bundles = fileSystem->GetAssetBundleManager();
    // The list carries the pack's alias as its name, by which DisableDLCPack takes it out again.
    auto list = std::make_shared<PatchResList>(pack->alias);
    for (const auto& asset : pack->assets) {
        const std::string file = DLCUtils::GetAssetFilePath(folder, asset.asset);
        if (file.empty()) continue;
        // Clears an entry for the same path first, as when a pack lists an asset twice, so that
        // the later MD5 and size count.
        list->RemoveFile(file);
        list->AddFile(file, asset.md5, asset.size);
        if (bundles) bundles->AddExternalAssetBundle(asset.asset);
    }
    // Handed over only once filled, so the file system does not get a half-built list.
    fileSystem->AddResList(std::move(list));
    enabledDlcPacks.push_back(pack);
}

void DLCInstaller::DisableDLCPack(const std::string& name) {
    // Done even when the pack is not among the enabled ones.
    GameApp::SharedFs()->RemoveResList(name);
    const auto found = std::find_if(enabledDlcPacks.begin(), enabledDlcPacks.end(),
                                    [&](const auto& pack) { return pack->alias == name; });
    if (found != enabledDlcPacks.end()) enabledDlcPacks.erase(found);
}

// Drops only the record of the pack being enabled; unlike DisableDLCPack it leaves the file
// system's list in place.
void DLCInstaller::ForgetEnabledDLCPack(const std::string& name) {
    std::erase_if(enabledDlcPacks, [&](const auto& pack) { return pack->alias == name; });
}
