#pragma once
// The engine's parsed skeletons, shared by every player built from the same text: a battle's
// object pool makes hundreds of copies of a few skeletal objects, and parsing each one's JSON
// again dominated loading. An entry is found by name and used only when its text matches in
// full: content replaced under the same name (a resource update, a downloaded pack) parses
// afresh, while players already holding the old data keep it. One name may carry several
// texts (an inline skeleton takes its object's name, and many objects are called "body").
// The cache holds weak references only: data lives as long as some player uses it.
// Skeletons are built in Awake, on the engine's thread, so the cache takes no lock.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/SkeletonData.h"

namespace platform {

class Engine;

class SkeletonDataCache {
public:
    // The engine's cache, made on first use.
    static SkeletonDataCache& Of(Engine& engine);

    // The data parsed from the text under that name, shared while any holder keeps it.
    // Throws AnimationAssetError as SkeletonData::Parse does; a failure is not remembered.
    std::shared_ptr<const SkeletonData> Get(const std::string& name, const std::string& text);

private:
    struct Entry {
        std::string text;
        std::weak_ptr<const SkeletonData> data;
    };

    void DropExpired();

    std::map<std::string, std::vector<Entry>, std::less<>> entries_;  // by name
};

}  // namespace platform
