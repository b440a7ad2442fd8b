#pragma once
// Where the engine layer reads its named content: object templates, animator controllers and
// skeletons, each a JSON text found by kind and name. The app host points the loader at its
// asset bundles; without one the texts are files <resourceRoot>/<kind folder>/<name>.json
// ("templates", "animators", "skeletons"). Names are plain relative names, never paths out.

#include <functional>
#include <optional>
#include <string>

namespace platform {

class Engine;

enum class ContentKind { Template, Animator, Skeleton };

class ContentSource {
public:
    using Loader = std::function<std::optional<std::string>(ContentKind, const std::string& name)>;

    static constexpr std::size_t kMaxTextBytes = 4u << 20;

    explicit ContentSource(Engine& engine) : engine_(engine) {}
    // The engine's source, made on first use.
    static ContentSource& Of(Engine& engine);

    void SetLoader(Loader loader) { loader_ = std::move(loader); }
    // The text, or none when there is no such content (or the name is not a plain name).
    std::optional<std::string> Load(ContentKind kind, const std::string& name) const;

    static const char* FolderOf(ContentKind kind);
    static bool IsPlainName(const std::string& name);

private:
    Engine& engine_;
    Loader loader_;
};

}  // namespace platform
