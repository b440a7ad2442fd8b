#pragma once
// Turns the source "res" folder into the runtime layout:
//   builtin/pub.key                 the verification key (XML key-value form)
//   json/<name>.yaml.bytes          tuning files, signed and encrypted
//   lua/<path>.lua.bytes            scripts, signed and encrypted
//   levels/, scenes/                copied as they are
//   sprites_map.txt                 atlas name and sprite names of every atlas
//   bundles/bundles                 the bundle manifest (all bundles and their dependencies)
//   bundles/luascript<ext>          the scripts; bundles/data<ext>: tuning, levels, data, sprite list
//   bundles/<template><ext>         one bundle per object template (res/templates/*.json)
//   bundles/<atlas><ext>            one bundle per atlas (res/atlases/*.json with its PNG)
//   bundles/font<ext>               fonts, when there are any
//   bundles/sounds<ext>, sounds/    the clips of res/sounds and a generated tone for each name
//                                   of the tone lists (res/sounds/*.txt, res/placeholders/sounds.txt)
//   res_manifest                    every bundle file with its MD5 and size

#include "app/resources/AssetBundle.h"
#include "platform/crypto/RsaKey.h"

#include <filesystem>
#include <string>
#include <vector>

namespace m3sign {

struct BuildOptions {
    std::filesystem::path sourceDir;
    std::filesystem::path outputDir;
    std::string password;
};

class ResourceBuilder {
public:
    ResourceBuilder(BuildOptions options, platform::RsaPrivateKey key);

    // Replaces the output folder with a fresh build. Throws on unreadable input, and leaves a
    // folder alone that is neither empty nor an earlier output (which holds OutputMarker).
    void Build();

    static constexpr const char* OutputMarker = ".m3sign-output";

    // Packs named bundles into a bundle folder with the manifest bundle "bundles"; the tests use
    // it for their fixtures.
    struct BundleContents {
        std::string name;  // with the bundle extension
        std::vector<std::string> dependencies;
        std::vector<AssetBundleFormat::Entry> entries;
    };
    static void WriteBundles(const std::filesystem::path& bundleDir, const std::vector<BundleContents>& bundles);
    // A sprite-atlas entry from an atlas file of the render module's JSON format.
    static AssetBundleFormat::Entry AtlasEntry(const std::filesystem::path& atlasFile);
    // The sprite list text of atlas entries (names as the bundles hold them).
    static std::string SpritesMap(const std::vector<AssetBundleFormat::Entry>& atlases);

private:
    platform::Bytes Signed(const platform::Bytes& plain) const;
    void WriteOutput(const std::string& relative, const platform::Bytes& bytes) const;
    void PackSounds(std::vector<AssetBundleFormat::Entry>& entries) const;

    BuildOptions options_;
    platform::RsaPrivateKey key_;
};

}  // namespace m3sign
