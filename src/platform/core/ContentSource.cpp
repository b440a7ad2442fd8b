/*
 * Finds a JSON text by kind and name, through the kind's loader if one is set and otherwise from a
 * file under the resource root. Load checks the name first, so loaders and the file path alike see
 * only names that passed.
 */
#include "platform/core/ContentSource.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "platform/core/Engine.h"

namespace platform {

ContentSource& ContentSource::Of(Engine& engine) {
    if (auto* source = engine.service<ContentSource>()) return *source;
    return *engine.addService(std::make_shared<ContentSource>(engine));
}

const char* ContentSource::FolderOf(ContentKind kind) {
    switch (kind) {
        case ContentKind::Template: return "templates";
        case ContentKind::Animator: return "animators";
        case ContentKind::Skeleton: return "skeletons";
    }
    // Reached only by a value outside the enum.
    return "";
}

bool ContentSource::IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 256 || name.front() == '/' || name.front() == '.') return false;
    for (char c : name)
        if (c == '\\' || c == '\0' || c == ':') return false;
    // Slashes inside a name are allowed, so "ui/button" passes; "ui/../x" fails, and so does
    // "a..b".
    return name.find("..") == std::string::npos;
}

std::optional<std::string> ContentSource::Load(ContentKind kind, const std::string& name) const {
    if (!IsPlainName(name)) return std::nullopt;
    std::optional<std::string> text;
    // A set loader is the only source for its kind: when it finds nothing, no file is tried.
    if (const Loader& loader = loaders_[static_cast<std::size_t>(kind)]) {
        text = loader(name);
    } else {
        std::ifstream in(engine_.options().resourceRoot / FolderOf(kind) / (name + ".json"), std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
    }
    // Text over 4 MiB counts as not found, whichever source gave it.
    if (text && text->size() > kMaxTextBytes) return std::nullopt;
    return text;
}

}  // namespace platform
