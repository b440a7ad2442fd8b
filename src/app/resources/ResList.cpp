/*
 * Answers file lookups by last path component, for loose patch files and for the assets of one
 * bundle. The patch list cuts each path to its file name on both insertion and lookup, so a query
 * is one hash probe and the folder part never matters. The bundle list keeps its names in the
 * order they were added and scans them, ignoring case.
 */
#include "app/resources/ResList.h"

#include "app/resources/ResourcePath.h"

bool PatchResList::HasFile(const std::string& filepath) const {
    return resEntries.count(ResourcePath::FileName(filepath)) > 0;
}

std::optional<std::string> PatchResList::GetFilePath(const std::string& filename) const {
    if (const auto* entry = GetResEntry(filename)) return entry->filepath;
    return std::nullopt;
}

// Paths that end in the same file name share one entry and the later call wins: after "a/x.png",
// adding "b/x.png" leaves only "b/x.png".
void PatchResList::AddFile(const std::string& filepath, const std::string& md5, int64_t size) {
    resEntries[ResourcePath::FileName(filepath)] = ResEntry{filepath, md5, size};
}

void PatchResList::RemoveFile(const std::string& filepath) { resEntries.erase(ResourcePath::FileName(filepath)); }

// The pointer aims into the map, so it holds only until that entry is erased; adding other files
// does not move it.
const PatchResList::ResEntry* PatchResList::GetResEntry(const std::string& filepath) const {
    const auto it = resEntries.find(ResourcePath::FileName(filepath));
    return it == resEntries.end() ? nullptr : &it->second;
}

std::optional<std::string> PatchResList::GetFileMD5(const std::string& filepath) const {
    if (const auto* entry = GetResEntry(filepath)) return entry->md5;
    return std::nullopt;
}

int64_t PatchResList::GetFileSize(const std::string& filepath) const {
    const auto* entry = GetResEntry(filepath);
    return entry ? entry->size : -1;
}

bool BundleResList::HasFile(const std::string& filename) const { return GetFilePath(filename).has_value(); }

std::optional<std::string> BundleResList::GetFilePath(const std::string& filename) const {
    const std::string name = ResourcePath::FileName(filename);
    for (const auto& stored : assetnames)
        if (ResourcePath::EqualsIgnoreCase(stored, name)) return stored;
    return std::nullopt;
}

void BundleResList::AddFile(const std::string& filename) {
    if (!filename.empty()) assetnames.push_back(filename);
}
