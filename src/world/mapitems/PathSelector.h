#pragma once
// The paths walkers follow: the preset paths laid out in the scene and paths generated between
// two points, whose objects are pooled for the next walk.

#include "platform/core/Component.h"
#include "platform/tween/PathCreator.h"

#include <string>
#include <vector>

class PathSelector final : public platform::Component {
public:
    static constexpr const char* kReleasedTwiceError = "Internal error. Trying to destroy path that is already released to pool.";

    int32_t PresetPathsCount() const { return static_cast<int32_t>(presetPaths.size()); }
    platform::PathCreator* GetPresetPath(int32_t pathIndex) const;
    platform::PathCreator* GeneratePath(platform::Vector3 wayPoint1, platform::Vector3 wayPoint2);
    platform::PathCreator* Get();
    // Puts a path object back into the pool; false (with the error logged) for one that is there
    // already, which would otherwise be handed out twice.
    bool Recycle(platform::PathCreator* path);
    bool IsGeneratePath(const platform::PathCreator* path) const;
    // Ends a walk's use of the path: a generated one goes back to the pool, a preset one stays.
    void Release(platform::PathCreator* path);
    std::size_t cachedCount() const { return cachePaths.size(); }
    std::size_t generatedCount() const { return generatePaths.size(); }

    // Fields: "presetPaths" (links to objects carrying a path).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<std::string> presetLinks;
    std::vector<platform::ObjectRef<platform::PathCreator>> presetPaths;
    std::vector<platform::ObjectRef<platform::PathCreator>> generatePaths;
    std::vector<platform::ObjectRef<platform::PathCreator>> cachePaths;
};
