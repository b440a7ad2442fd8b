/*
 * Get returns a live skeleton whose name and text both match, and parses otherwise; DropExpired
 * then clears out entries whose data has died.
 */
#include "platform/anim/SkeletonDataCache.h"

#include <iterator>

#include "platform/core/Engine.h"

namespace platform {

SkeletonDataCache& SkeletonDataCache::Of(Engine& engine) {
    if (auto* cache = engine.service<SkeletonDataCache>()) return *cache;
    return *engine.addService(std::make_shared<SkeletonDataCache>());
}

std::shared_ptr<const SkeletonData> SkeletonDataCache::Get(const std::string& name, const std::string& text) {
    if (auto it = entries_.find(name); it != entries_.end())
        for (const Entry& entry : it->second)
            if (entry.text == text)
                if (auto data = entry.data.lock()) return data;
    // Parsing comes before any change to entries_, so a throw leaves the cache as it was.
    std::shared_ptr<const SkeletonData> data = SkeletonData::Parse(name, text);
    // Sweeping on each new parse keeps the cache no larger than the texts still in use.
    DropExpired();
    // The sweep may have erased this name's list; operator[] makes it anew.
    entries_[name].push_back(Entry{text, data});
    return data;
}

void SkeletonDataCache::DropExpired() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        std::erase_if(it->second, [](const Entry& entry) { return entry.data.expired(); });
        it = it->second.empty() ? entries_.erase(it) : std::next(it);
    }
}

}  // namespace platform
