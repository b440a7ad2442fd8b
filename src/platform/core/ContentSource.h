#pragma once
// Where the engine layer reads its named content: object templates, animator controllers and
// skeletons, each a JSON text found by kind and name. The app host can point a kind at its
// asset bundles; a kind without a loader reads files <resourceRoot>/<kind folder>/<name>.json
// ("templates", "animators", "skeletons"). Names are plain relative names, never paths out.

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace platform {

class Engine;

enum class ContentKind { Template, Animator, Skeleton };

class ContentSource {
public:
    using Loader = std::function<std::optional<std::string>(const std::string& name)>;

    static constexpr std::size_t kMaxTextBytes = 4u << 20;

    explicit ContentSource(Engine& engine) : engine_(engine) {}
    // The engine's source, made on first use.
    static ContentSource& Of(Engine& engine);

    void SetLoader(ContentKind kind, Loader loader) { loaders_[static_cast<std::size_t>(kind)] = std::move(loader); }
    // The text, or none when there is no such content (or the name is not a plain name).
    std::optional<std::string> Load(ContentKind kind, const std::string& name) const;

    static const char* FolderOf(ContentKind kind);
    static bool IsPlainName(const std::string& name);

private:
    Engine& engine_;
    std::array<Loader, 3> loaders_;
};

}  // namespace platform
