/*
 * Resolves resource names to paths, loads them through one of three loaders, and offers static
 * helpers for plain file work. GetFilePath tries the patch lists, hops through bundle lists, and
 * falls back to the search folders; LoaderFor then picks a loader from the resulting path. The
 * lists and search folders are kept in priority order, and the first match wins. Init has to run
 * before loading, and the root folders should be set by then, because the choice of loader depends
 * on them.
 */
#include "app/resources/FileSystem.h"

#include "app/resources/AssetBundleManager.h"
#include "app/resources/BinCrypt.h"
#include "app/resources/ResManifest.h"
#include "app/resources/ResourceLimits.h"
#include "app/resources/ResourcePath.h"
#include "app/root/AppConst.h"
#include "app/root/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

void FileSystem::SetAssetBundleManager(AssetBundleManager* bundles) { bundles_ = bundles; }

AssetBundleManager* FileSystem::GetAssetBundleManager() const { return bundles_.Get(); }

// Until this has run, LoaderFor finds no loader and the load methods return nullopt. Each loader
// keeps working against this file system, and a second call replaces all three.
void FileSystem::Init() {
    resLoaders[LoaderType::Resource] = std::make_unique<ResResourceLoader>(*this);
    resLoaders[LoaderType::Asset] = std::make_unique<ResAssetLoader>(*this);
    resLoaders[LoaderType::File] = std::make_unique<ResFileLoader>(*this);
}

void FileSystem::SetupPath(LocPath loc, const std::string& path) {
    const int index = static_cast<int>(loc);
    // Loc_None (-1) and Loc_Count (3) are valid enum values without a slot, so they are turned
    // away before indexing.
    if (index < 0 || index > 2) return;
    locPaths[static_cast<std::size_t>(index)] = path;
}

std::optional<std::string> FileSystem::GetLocPath(LocPath loc) const {
    const int index = static_cast<int>(loc);
    if (index < 0 || index > 2) return std::nullopt;
    return locPaths[static_cast<std::size_t>(index)];
}

void FileSystem::AddPath(const std::string& path, const std::string& extensionPattern) {
    const std::string normal = NormalizePath(path);
    // A folder that is already listed keeps its place and its old pattern; call RemovePath first
    // to change either.
    if (normal.empty() || pathExtensions.count(normal)) return;
    // The vector holds the order and the map the pattern. Both must list the same folders, because
    // GetFilePath reads the map with at(), which throws on a missing key.
    searchPaths.push_back(normal);
    pathExtensions[normal] = extensionPattern;
}

void FileSystem::AddFirstPath(const std::string& path, const std::string& extensionPattern) {
    const std::string normal = NormalizePath(path);
    if (normal.empty() || pathExtensions.count(normal)) return;
    // Going to the front makes this folder win over those already listed whose patterns accept the
    // same extension.
    searchPaths.insert(searchPaths.begin(), normal);
    pathExtensions[normal] = extensionPattern;
}

void FileSystem::RemovePath(const std::string& path) {
    const std::string normal = NormalizePath(path);
    if (normal.empty() || !pathExtensions.count(normal)) return;
    searchPaths.erase(std::remove(searchPaths.begin(), searchPaths.end(), normal), searchPaths.end());
    pathExtensions.erase(normal);
}

std::string FileSystem::NormalizePath(const std::string& path) { return ResourcePath::Normalize(path); }

void FileSystem::AddResList(std::shared_ptr<IResList> resList) {
    // Type and pack name together identify a list. A replacement goes to the end, so it does not
    // inherit the search position of the one it replaces.
    const auto same = std::find_if(resLists.begin(), resLists.end(), [&](const auto& list) {
        return list->GetListType() == resList->GetListType() && list->GetPackName() == resList->GetPackName();
    });
    if (same != resLists.end()) resLists.erase(same);
    resLists.push_back(std::move(resList));
}

bool FileSystem::RemoveResList(const std::string& resPackName) {
    // Matches by pack name alone, whatever the type, and removes just the first hit in search
    // order.
    const auto it = std::find_if(resLists.begin(), resLists.end(),
                                 [&](const auto& list) { return list->GetPackName() == resPackName; });
    if (it == resLists.end()) return false;
    resLists.erase(it);
    return true;
}

void FileSystem::AddPatchResList(const std::string& patchRootPath, const std::string& resManifestPath) {
    if (!IsExistsFile(resManifestPath)) return;
    std::shared_ptr<ResManifest> manifest;
    try {
        manifest = ResManifest::LoadFromFile(resManifestPath);
    } catch (const std::exception& e) {
        // After a failed read the manifest is still null, so the test below ends the call with no
        // list added.
        Log::LogError(std::string("[FS] Read file bytes error:") + e.what());
    }
    if (!manifest) return;
    // The manifest is downloaded: its folder must be one plain folder under the patch root, and
    // its keys must stay inside that folder.
    if (!manifest->HasPlainPackageUrl()) {
        Log::LogError("[FS] refused patch folder that is not a plain folder name: \"" + manifest->packageUrl + "\"");
        return;
    }
    const std::string folder = ResourcePath::JoinContained(patchRootPath, manifest->packageUrl);
    if (folder.empty()) return;
    auto list = std::make_shared<PatchResList>(resManifestPath);
    if (manifest->assets) {
        for (const auto& asset : *manifest->assets) {
            if (!asset) continue;
            // An empty join drops this one entry, while an empty folder above drops the whole
            // list.
            const std::string filepath = ResourcePath::JoinContained(folder, asset->key);
            if (filepath.empty()) continue;
            // Any earlier entry for the path goes first, so a key repeated in the manifest ends up
            // with its last md5 and size.
            list->RemoveFile(filepath);
            list->AddFile(filepath, asset->md5, asset->size);
            // The bundle manager is told the bare key, not the joined path. Without a manager the
            // patch list is still built.
            if (auto* bundles = bundles_.Get()) bundles->AddExternalAssetBundle(asset->key);
        }
    }
    AddResList(std::move(list));
}

void FileSystem::AddBundleList(const std::string& assetbundleName, const std::vector<std::string>& assetNames) {
    auto list = std::make_shared<BundleResList>(assetbundleName);
    // Entries are reduced with FileName, and GetAssetBundleNameFromBundleList reduces its argument
    // the same way, so the two sides compare alike.
    for (const auto& name : assetNames) list->AddFile(ResourcePath::FileName(name));
    AddResList(std::move(list));
}

void FileSystem::AddBundleResList(const std::string& assetbundleName) {
    if (!bundles_) return;
    // The name is registered before the load is asked for, as in the asynchronous variant. A
    // bundle that does not load adds no list.
    bundles_->AddExternalAssetBundle(assetbundleName);
    const auto bundle = bundles_->LoadAssetBundle(assetbundleName);
    if (!bundle) return;
    AddBundleList(assetbundleName, bundle->GetAllAssetNames());
}

// onComplete also runs when there is no bundle manager or the load fails, so it signals the end of
// the attempt, not success.
void FileSystem::AddBundleResListAsync(const std::string& assetbundleName, std::function<void()> onComplete) {
    if (!bundles_) {
        if (onComplete) onComplete();
        return;
    }
    bundles_->AddExternalAssetBundle(assetbundleName);
    // The load finishes on a later frame, when a script may have replaced this file system.
    auto done = [self = weak_from_this(), assetbundleName, onComplete](const std::shared_ptr<AssetObject>& loaded) {
        const auto fs = self.lock();
        // The list is added only if the result is a bundle and this object still lives. The weak
        // reference requires the file system to be owned by a shared_ptr; otherwise lock() gives
        // null and no list is added.
        if (const auto bundle = std::dynamic_pointer_cast<AssetBundle>(loaded); bundle && fs)
            fs->AddBundleList(assetbundleName, bundle->GetAllAssetNames());
        if (onComplete) onComplete();
    };
    const auto request = bundles_->AsyncLoad(AssetKind::Bundle, assetbundleName, "", false, nullptr, done);
    // With no request to wait for, the caller is told here.
    if (!request && onComplete) onComplete();
}

// Gives the name of the first listed bundle that holds the file. GetFilePath uses that name as the
// next thing to look for.
std::optional<std::string> FileSystem::GetAssetBundleNameFromBundleList(const std::string& filename) const {
    const std::string name = ResourcePath::FileName(filename);
    for (const auto& list : resLists)
        if (list->GetListType() == ResListType::Bundle && list->HasFile(name)) return list->GetPackName();
    return std::nullopt;
}

// For example, "hero.png" is in no patch list but in the bundle list of "ui.pack". The second pass
// looks for "ui.pack" in the patch lists and returns its path if it is there. If not, and no
// bundle list holds it, the search folders are tried for "ui.pack", no longer for "hero.png".
std::string FileSystem::GetFilePath(const std::string& filename) const {
    std::string current = filename;
    // A bundle list may name a bundle that another list holds; every hop moves to a list entry,
    // so more hops than lists mean a cycle.
    for (std::size_t hop = 0; hop <= resLists.size(); ++hop) {
        const std::string patched = GetFilePathInPatchResList(current);
        if (!patched.empty()) return patched;
        const auto bundle = GetAssetBundleNameFromBundleList(current);
        if (!bundle) break;
        current = *bundle;
    }
    const std::string extension = ResourcePath::Extension(current);
    for (const auto& folder : searchPaths) {
        const auto& pattern = pathExtensions.at(folder);
        // The first folder whose pattern accepts the extension decides the result. The file's
        // existence is not tested here, so later folders are not tried when it is absent.
        if (pattern == "*.*" || ResourcePath::EndsWith(pattern, extension))
            return ResourcePath::JoinContained(folder, current);
    }
    return {};
}

// Patch lists are asked in search order, and an empty string means that none has the file.
std::string FileSystem::GetFilePathInPatchResList(const std::string& filename) const {
    for (const auto& list : resLists)
        if (list->GetListType() == ResListType::Patch)
            if (auto path = list->GetFilePath(filename)) return *path;
    return {};
}

FileSystem::LocPath FileSystem::GetFileLocation(const std::string& filepath) const {
    // Roots are tested in enum order: streaming assets, persistent, custom. A path that matches
    // two of them counts as the earlier one.
    for (int loc = 0; loc < 3; ++loc)
        if (IsInPath(filepath, static_cast<LocPath>(loc))) return static_cast<LocPath>(loc);
    return LocPath::Loc_None;
}

bool FileSystem::IsInPath(const std::string& path, LocPath loc) const {
    const auto root = GetLocPath(loc);
    // A root that was never set up matches nothing.
    return root && path.find(*root) != std::string::npos;
}

std::string FileSystem::GetWWWPath(const std::string& url) {
    return url.rfind("file://", 0) == 0 ? url : "file://" + url;
}

ResLoader* FileSystem::LoaderFor(const std::string& path) {
    LoaderType type = LoaderType::Resource;
    // The bundle extension is tested before the location, so a patched bundle in the persistent
    // folder goes to the asset loader and not to the file loader.
    if (!path.empty() && ResourcePath::EndsWith(path, AppConst::AssetBundleExtName)) {
        type = LoaderType::Asset;
    } else {
        switch (GetFileLocation(path)) {
            case LocPath::Loc_Persistent:
            case LocPath::Loc_Custom: type = LoaderType::File; break;
            case LocPath::Loc_StreamingAssets: type = LoaderType::Asset; break;
            // Paths under no known root land here, including the empty path of a name that was not
            // resolved; such names are looked up among the built-in texts.
            default: type = LoaderType::Resource; break;
        }
    }
    const auto it = resLoaders.find(type);
    return it == resLoaders.end() ? nullptr : it->second.get();
}

std::optional<std::string> FileSystem::LoadText(const std::string& filename) {
    const std::string path = GetFilePath(filename);
    auto* loader = LoaderFor(path);
    if (!loader) return std::nullopt;
    // Only the file loader wants the resolved path. The others get the name the caller asked for,
    // since resolving may have replaced it with the name of its bundle.
    return dynamic_cast<ResFileLoader*>(loader) ? loader->LoadText(path) : loader->LoadText(filename);
}

std::optional<platform::Bytes> FileSystem::LoadBytes(const std::string& filename) {
    const std::string path = GetFilePath(filename);
    auto* loader = LoaderFor(path);
    if (!loader) return std::nullopt;
    return dynamic_cast<ResFileLoader*>(loader) ? loader->LoadBytes(path) : loader->LoadBytes(filename);
}

std::optional<std::string> FileSystem::LoadBuiltinText(const std::string& filename) {
    const auto it = resLoaders.find(LoaderType::Resource);
    return it == resLoaders.end() ? std::nullopt : it->second->LoadText(filename);
}

bool FileSystem::IsExistsFile(const std::string& path) {
    // The error_code overload does not throw; a path that cannot be examined counts as absent.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool FileSystem::IsExistsDir(const std::string& dirpath) {
    std::error_code ec;
    return fs::is_directory(dirpath, ec);
}

std::optional<platform::Bytes> FileSystem::ReadFileBytes(const std::string& path) {
    // A missing file gives nullopt without a log entry, whereas a file that exists but cannot be
    // read is logged.
    if (!IsExistsFile(path)) return std::nullopt;
    try {
        return ReadWhole(path, ResourceLimits::Current().maxFileBytes);
    } catch (const std::exception& e) {
        Log::LogError(std::string("[FS] Read file bytes error:") + e.what());
        return std::nullopt;
    }
}

platform::Bytes FileSystem::ReadWhole(const std::string& path, std::uint64_t maxBytes) {
    // Opening at the end lets tellg() report the length, so the limit is tested before any memory
    // is allocated. A file of exactly maxBytes is accepted.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("cannot open " + path);
    const std::streamoff length = in.tellg();
    if (length < 0) throw std::runtime_error("cannot read " + path);
    if (static_cast<std::uint64_t>(length) > maxBytes)
        throw std::runtime_error(fmt::format("{0} is larger than {1} bytes", path, maxBytes));
    platform::Bytes bytes(static_cast<std::size_t>(length));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), length);
    // A file that shrank after it was measured gives a short read, which is refused instead of
    // returning a tail of zeros.
    if (in.gcount() != length) throw std::runtime_error("cannot read " + path);
    return bytes;
}

std::optional<std::string> FileSystem::ReadFile(const std::string& path) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    return platform::asText(*bytes);
}

std::optional<std::vector<std::string>> FileSystem::ReadAllLines(const std::string& path) {
    if (!IsExistsFile(path)) return std::nullopt;
    platform::Bytes bytes;
    try {
        bytes = ReadWhole(path, ResourceLimits::Current().maxFileBytes);
    } catch (const std::exception& e) {
        Log::LogError(std::string("[FS] Read file all lines error:") + e.what());
        return std::nullopt;
    }
    // "a\r\nb\n" splits into "a\r", "b" and an empty piece; the steps below leave "a" and "b".
    // Just one empty piece is dropped, so blank lines before it survive.
    std::vector<std::string> lines = ResourcePath::Split(platform::asText(bytes), '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();  // the break ending the last line
    for (auto& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    return lines;
}

bool FileSystem::WriteBytes(const std::string& path, platform::ByteView bytes) {
    try {
        const fs::path parent = fs::path(path).parent_path();
        // A bare file name has an empty parent, which create_directories would reject.
        if (!parent.empty()) fs::create_directories(parent);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot open " + path);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a failure such as a full disk shows in the stream state
        // before success is returned. Left to the destructor, it would go unnoticed.
        out.close();
        if (!out) throw std::runtime_error("cannot write " + path);
        return true;
    } catch (const std::exception& e) {
        Log::LogError(std::string("[FS] Write bytes error:") + e.what());
        return false;
    }
}

bool FileSystem::WriteFile(const std::string& path, const std::string& content) {
    return WriteBytes(path, platform::asBytes(content));
}

void FileSystem::MakeDirectory(const std::string& pathdir) {
    std::error_code ec;
    // An existing folder is no error, and missing parents are created along with the last one.
    if (IsExistsDir(pathdir)) return;
    fs::create_directories(pathdir, ec);
    if (ec) Log::LogError("[FS] Make directory error:" + ec.message());
}

void FileSystem::DeleteDirectory(const std::string& pathdir) {
    if (!IsExistsDir(pathdir)) return;
    std::error_code ec;
    // Removes the whole tree. If it fails partway, what was already deleted stays deleted.
    fs::remove_all(pathdir, ec);
    if (ec) Log::LogError("[FS] Delete directory error:" + ec.message());
}

void FileSystem::DeleteFile(const std::string& filepath) {
    if (!IsExistsFile(filepath)) return;
    std::error_code ec;
    fs::remove(filepath, ec);
    if (ec) Log::LogError("[FS] Delete file error:" + ec.message());
}

void FileSystem::CopyFile(const std::string& srcFile, const std::string& destFile) {
    if (!IsExistsFile(srcFile)) return;
    std::error_code ec;
    const fs::path parent = fs::path(destFile).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    // One error code serves both steps: if the target folder cannot be made, the copy is skipped
    // and the log shows that first error.
    if (!ec) fs::copy_file(srcFile, destFile, fs::copy_options::overwrite_existing, ec);
    if (ec) Log::LogError("[FS] Copy file error: " + ec.message());
}

// Both lists are plain strings searched for the lower-cased extension, so they must be written in
// lower case: ".txt|.lua" as files keeps "A.TXT". An empty files string accepts every extension,
// and filters then removes matches.
std::vector<FileSystem::FileEntry> FileSystem::GetFiles(const std::string& directory, const std::string& files,
                                                        const std::string& filters) {
    std::vector<FileEntry> kept;
    std::vector<fs::path> stack{directory};
    // Symbolic links are followed only while they stay inside the walked folder, and each folder
    // is walked once, so links to a parent or to each other end; the walk is also bounded.
    std::set<fs::path> visited;
    std::size_t folders = 0;
    while (!stack.empty()) {
        const fs::path folder = stack.back();
        stack.pop_back();
        std::error_code ec;
        // The resolved path is the identity of a folder, so one reached by two links is listed
        // once, under the path that was popped first.
        if (!visited.insert(fs::weakly_canonical(folder, ec)).second) continue;
        // Reaching the limit ends the walk but still returns the files collected so far.
        if (++folders > kMaxWalkedFolders) {
            Log::LogError("[FS] Get files stopped after " + std::to_string(kMaxWalkedFolders) + " folders: " + directory);
            break;
        }
        std::vector<fs::path> subFolders;
        std::vector<fs::path> folderFiles;
        // A listing error ends this folder's loop through ec, and the walk goes on with the
        // remaining folders.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code entryError;
            if (it->is_symlink(entryError) && !ResourcePath::IsInsideOnDisk(directory, it->path().string())) continue;
            if (it->is_directory(entryError)) subFolders.push_back(it->path());
            else folderFiles.push_back(it->path());
        }
        // Listing order is unspecified; sorting keeps walks repeatable.
        std::sort(subFolders.begin(), subFolders.end());
        std::sort(folderFiles.begin(), folderFiles.end());
        // The stack is popped from the back, so of subfolders "a" and "b", "b" is walked first. A
        // folder's own files come before those of its subfolders.
        stack.insert(stack.end(), subFolders.begin(), subFolders.end());
        for (const auto& file : folderFiles) {
            const std::string name = file.filename().string();
            const std::string extension = ResourcePath::ToLower(file.extension().string());
            if (!files.empty() && files.find(extension) == std::string::npos) continue;
            // The empty string is found in every string, so a file without an extension is left
            // out whatever filters holds.
            if (filters.find(extension) != std::string::npos) continue;
            if (name == ".DS_Store") continue;
            kept.push_back({file.string(), name});
        }
    }
    return kept;
}

bool FileSystem::WriteEncodeFile(const std::string& path, const std::string& content, const std::string& encodekey) {
    // Empty content is refused before the disk is touched, so an existing file keeps its content.
    // ReadEncodeFile likewise treats an empty file as no result.
    if (content.empty()) return false;
    platform::Bytes bytes(content.begin(), content.end());
    BinCrypt::EncodeBytes(bytes, encodekey);
    return WriteBytes(path, bytes);
}

std::optional<std::string> FileSystem::ReadEncodeFile(const std::string& path, const std::string& encodekey) {
    auto bytes = ReadFileBytes(path);
    if (!bytes || bytes->empty()) return std::nullopt;
    // Masking again with the same key restores the text. Nothing checks the key, so a different
    // one yields garbled text and no error.
    BinCrypt::EncodeBytes(*bytes, encodekey);
    return platform::asText(*bytes);
}
