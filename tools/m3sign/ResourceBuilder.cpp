/*
 * Builds a runtime resource folder from a source folder in a single pass. Build checks that the
 * output may be replaced, empties it, then walks the source one folder at a time, writing loose
 * files and gathering the same bytes as bundle entries. The bundles are encoded once everything is
 * gathered, and the resource manifest comes last because it hashes the finished bundle files.
 * Scripts and tuning files pass through Signed, while the other sources are stored unsigned. The
 * static helpers for bundles, atlases and the sprite list use no builder state, so they also work
 * without a key.
 */
#include "ResourceBuilder.h"

#include "SignedFileWriter.h"
#include "ToneGenerator.h"
#include "app/resources/FileSystem.h"
#include "app/resources/ResManifest.h"
#include "app/resources/ResourcePath.h"
#include "app/root/AppConst.h"
#include "platform/crypto/Digest.h"
#include "platform/storage/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace fs = std::filesystem;

namespace m3sign {

namespace {

// Sources are ours: no cap but the memory.
platform::Bytes readFile(const fs::path& path) {
    return FileSystem::ReadWhole(path.string(), std::numeric_limits<std::uint64_t>::max());
}

void writeFile(const fs::path& path, platform::ByteView bytes) {
    // Names carry subfolders, such as lua/ui/a.lua plus its extension, so the parent folders have
    // to exist before the write.
    fs::create_directories(path.parent_path());
    platform::AtomicFile::write(path, platform::asText(bytes));
}

// Regular files below a folder of the source, relative to the source root, in sorted order.
std::vector<fs::path> filesBelow(const fs::path& root, const std::string& folder) {
    // A missing folder gives an empty list and no error, which makes each source folder optional.
    // The sort matters because directory iteration has no fixed order: without it, the order of
    // entries and bundles could differ between machines.
    std::vector<fs::path> found;
    const fs::path dir = root / folder;
    if (!fs::is_directory(dir)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) found.push_back(fs::relative(entry.path(), root));
    std::sort(found.begin(), found.end());
    return found;
}

// Forward slashes on every platform, because these names become bundle entry names as well as
// output paths.
std::string generic(const fs::path& path) { return path.generic_string(); }

// Whether the folder may be replaced: missing, empty, or an earlier output (its marker file, or
// for outputs made before the marker existed, the key and the manifest a build always writes).
bool replaceable(const fs::path& folder) {
    // The order of the checks counts: a plain file at this path is refused before is_empty, which
    // would accept a file of zero bytes.
    if (!fs::exists(folder)) return true;
    if (!fs::is_directory(folder)) return false;
    if (fs::is_empty(folder) || fs::is_regular_file(folder / ResourceBuilder::OutputMarker)) return true;
    return fs::is_regular_file(folder / "builtin" / "pub.key") && fs::is_regular_file(folder / "res_manifest");
}

}  // namespace

ResourceBuilder::ResourceBuilder(BuildOptions options, platform::RsaPrivateKey key)
    : options_(std::move(options)), key_(std::move(key)) {}

// The key and the password are fixed for the builder's lifetime, so the signed files of one build
// all open with the same pair.
platform::Bytes ResourceBuilder::Signed(const platform::Bytes& plain) const {
    return SignAndEncrypt(key_, options_.password, plain);
}

void ResourceBuilder::WriteOutput(const std::string& relative, const platform::Bytes& bytes) const {
    writeFile(options_.outputDir / relative, bytes);
}

void ResourceBuilder::Build() {
    const fs::path& src = options_.sourceDir;
    // The output is replaced whole: it must be a folder of its own, apart from the source.
    const fs::path out = fs::weakly_canonical(options_.outputDir);
    const fs::path source = fs::weakly_canonical(src);
    // Judges by the first step of the relative path. From /a/res, /a/res/out gives "out" and
    // counts as inside, /a/res itself gives "." and also counts, and /a/out gives "../out" and
    // does not. An empty result means that no relative path exists, as between two drives.
    const auto inside = [](const fs::path& inner, const fs::path& outer) {
        const auto rel = inner.lexically_relative(outer);
        return !rel.empty() && *rel.begin() != "..";
    };
    // Both directions are tested: a source inside the output would be deleted by remove_all below,
    // and an output inside the source would mix built files with the input.
    if (inside(out, source) || inside(source, out)) throw std::runtime_error("the output folder overlaps the source folder");
    if (!replaceable(options_.outputDir))
        throw std::runtime_error("the output folder " + options_.outputDir.string() +
                                 " is not empty and is not an earlier output of m3sign");
    // Nothing has been changed on disk up to here, so the refusals above leave the old output
    // whole. A failure from here on leaves a partial folder.
    fs::remove_all(options_.outputDir);
    fs::create_directories(options_.outputDir);
    const std::string_view marker = "made by m3sign; the next build replaces this folder\n";
    // The marker is written before the other files, so a build that stops halfway still leaves a
    // folder that replaceable accepts next time.
    WriteOutput(OutputMarker, platform::Bytes(marker.begin(), marker.end()));
    const std::string ext(AppConst::AssetBundleExtName);

    const std::string publicKey = key_.publicKey().toXml();
    WriteOutput("builtin/pub.key", platform::Bytes(publicKey.begin(), publicKey.end()));

    // These two are filled along the way and copied into the bundle list near the end. They are
    // written even when they hold no entries.
    BundleContents lua{std::string(AppConst::LuaScriptAssetBundleName), {}, {}};
    BundleContents data{std::string(AppConst::DataResAssetBundleName), {}, {}};
    for (const auto& file : filesBelow(src, "lua")) {
        if (file.extension() != ".lua") continue;
        // The crypt extension is added after the full name and does not replace ".lua". The path
        // below the source root stays in the name, so scripts with the same file name in different
        // folders remain distinct.
        const std::string name = generic(file) + std::string(AppConst::CryptDataExtension);
        // Signed once and used twice, so the loose file and the bundle entry hold identical bytes.
        const auto bytes = Signed(readFile(src / file));
        WriteOutput(name, bytes);
        lua.entries.push_back({name, AssetKind::Text, bytes, nlohmann::json::object()});
    }
    for (const auto& file : filesBelow(src, "json")) {
        // Only ".yaml" files are signed and get the longer name. Anything else in this folder is
        // copied as it stands, under its own name.
        const bool tuning = file.extension() == ".yaml";
        const std::string name = generic(file) + (tuning ? std::string(AppConst::CryptDataExtension) : std::string());
        const auto bytes = tuning ? Signed(readFile(src / file)) : readFile(src / file);
        WriteOutput(name, bytes);
        data.entries.push_back({name, AssetKind::Text, bytes, nlohmann::json::object()});
    }
    // The sample levels, and the level files the battle reads by level and battle type.
    for (const char* folder : {"levels", "level", "levelnightmare", "levelbonus", "levelfull"}) {
        for (const auto& file : filesBelow(src, folder)) {
            const auto bytes = readFile(src / file);
            WriteOutput(generic(file), bytes);
            data.entries.push_back({generic(file), AssetKind::Text, bytes, nlohmann::json::object()});
        }
    }
    // Scenes are written as loose files only; no bundle receives them.
    for (const auto& file : filesBelow(src, "scenes")) WriteOutput(generic(file), readFile(src / file));
    // The word lists of the text filter, plain text at the top of the content.
    for (const char* list : {"dirtywords.txt", "dirtywords_en.txt"}) {
        if (!fs::is_regular_file(src / list)) continue;
        const auto bytes = readFile(src / list);
        WriteOutput(list, bytes);
        data.entries.push_back({list, AssetKind::Text, bytes, nlohmann::json::object()});
    }

    std::vector<BundleContents> bundles;
    for (const auto& file : filesBelow(src, "templates")) {
        if (file.extension() != ".json") continue;
        const auto bytes = readFile(src / file);
        const std::string stem = file.stem().string();
        // The bundle is named by the stem alone, without the subfolder. Stems therefore have to be
        // unique across templates and atlases, and differ from the fixed bundle names, since a
        // later bundle of the same name overwrites the earlier file.
        bundles.push_back({stem + ext, {}, {{stem, AssetKind::Template, bytes, nlohmann::json::object()}}});
    }
    std::vector<AssetBundleFormat::Entry> atlases;
    for (const auto& file : filesBelow(src, "atlases")) {
        if (file.extension() != ".json") continue;
        // Each entry is kept here for the sprite list and copied into a bundle of its own, so the
        // list and the bundles show the same names.
        atlases.push_back(AtlasEntry(src / file));
        bundles.push_back({file.stem().string() + ext, {}, {atlases.back()}});
    }
    // Needs the complete atlas list, and has to join the data entries before data is copied into
    // the bundle list below.
    const std::string spritesMap = SpritesMap(atlases);
    const platform::Bytes spritesMapBytes(spritesMap.begin(), spritesMap.end());
    WriteOutput("sprites_map.txt", spritesMapBytes);
    data.entries.push_back({"sprites_map.txt", AssetKind::Text, spritesMapBytes, nlohmann::json::object()});

    BundleContents fonts{"font" + ext, {}, {}};
    for (const auto& file : filesBelow(src, "fonts"))
        fonts.entries.push_back({file.filename().string(), AssetKind::Font, readFile(src / file), nlohmann::json::object()});
    BundleContents sounds{"sounds" + ext, {}, {}};
    PackSounds(sounds.entries);

    // The braces copy both bundles, so an entry added to lua or data after this line would not
    // reach the output.
    bundles.insert(bundles.begin(), {lua, data});
    if (!fonts.entries.empty()) bundles.push_back(fonts);
    if (!sounds.entries.empty()) bundles.push_back(sounds);
    // Has to run before the manifest loop, which reads the written bundle files back.
    WriteBundles(options_.outputDir / AppConst::ResBundlesDirName, bundles);

    ResManifest manifest;
    manifest.packageUrl = AppConst::ResPatchDirName;
    // The asset list is optional and starts out unset; it has to be created before anything is
    // pushed through it.
    manifest.assets.emplace();
    // Hash and size are taken from the files on disk, so they describe exactly what a reader will
    // load. The bundle manifest file that WriteBundles adds is not in this list and gets no entry.
    for (const auto& bundle : bundles) {
        const auto bytes = readFile(options_.outputDir / AppConst::ResBundlesDirName / bundle.name);
        manifest.assets->push_back(ResManifest::Asset{std::string(AppConst::ResBundlesDirName) + "/" + bundle.name, platform::Digest::md5Hex(bytes), false,
                                    static_cast<int64_t>(bytes.size())});
    }
    manifest.WriteToFile((options_.outputDir / AppConst::ResManifestFileName).string());
}

void ResourceBuilder::WriteBundles(const fs::path& bundleDir, const std::vector<BundleContents>& bundles) {
    std::vector<AssetBundleManifest::Entry> listed;
    for (const auto& bundle : bundles) {
        // Checked before each write, so a name that climbs out with ".." cannot place a file
        // outside bundleDir. Bundles written earlier in the loop stay on disk when this throws.
        if (!ResourcePath::IsContained(bundle.name)) throw std::runtime_error("bundle name leaves its folder: " + bundle.name);
        writeFile(bundleDir / bundle.name, AssetBundleFormat::Encode(bundle.dependencies, bundle.entries));
        listed.push_back({bundle.name, bundle.dependencies});
    }
    // The manifest is itself stored as a bundle with a single entry. Its file name is the bundle
    // folder name without an extension, whatever bundleDir is called.
    const std::string manifest = AssetBundleManifest(std::string(AppConst::ResBundlesDirName), listed).ToJson().dump();
    const AssetBundleFormat::Entry manifestEntry{"AssetBundleManifest", AssetKind::BundleManifest,
                                                 platform::Bytes(manifest.begin(), manifest.end()), nlohmann::json::object()};
    writeFile(bundleDir / AppConst::ResBundlesDirName, AssetBundleFormat::Encode({}, {manifestEntry}));
}

// Recorded clips of res/sounds as they stand, then a generated tone for every name of the tone
// lists (res/sounds/*.txt and res/placeholders/sounds.txt) that has no recorded clip.
void ResourceBuilder::PackSounds(std::vector<AssetBundleFormat::Entry>& entries) const {
    const fs::path& src = options_.sourceDir;
    // Lists are only collected during the walk and read afterwards. In sorted order a.txt comes
    // before b.wav, so reading a list at once could generate a tone for a name whose recording
    // follows.
    std::vector<std::pair<fs::path, bool>> lists;  // with lengths, or names only
    for (const auto& file : filesBelow(src, "sounds")) {
        if (file.extension() == ".txt") {
            lists.emplace_back(src / file, true);
            continue;
        }
        WriteOutput(generic(file), readFile(src / file));
        // The clip is known by its stem, so a recorded click.wav stands in for a listed tone named
        // "click".
        entries.push_back({file.stem().string(), AssetKind::AudioClip, readFile(src / file), nlohmann::json::object()});
    }
    // Added last, so a name that also appears in a list under sounds takes its tone from there.
    if (fs::is_regular_file(src / "placeholders" / "sounds.txt")) lists.emplace_back(src / "placeholders" / "sounds.txt", false);
    for (const auto& [list, withLengths] : lists) {
        const auto text = readFile(list);
        for (const auto& tone : ToneGenerator::ReadList(std::string(text.begin(), text.end()), withLengths)) {
            // Looks through recorded clips and the tones made so far, so a name repeated within or
            // across the lists is generated once, from its first mention.
            const bool known = std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.name == tone.name; });
            if (known) continue;
            const auto clip = ToneGenerator::Generate(tone);
            WriteOutput("sounds/" + tone.name + ".wav", clip);
            entries.push_back({tone.name, AssetKind::AudioClip, clip, nlohmann::json::object()});
        }
    }
}

// A missing "texture", "sprites" or sprite name throws and ends the build, while a missing
// "pixelsPerUnit" falls back to 100. The texture path is taken relative to the atlas file's own
// folder.
AssetBundleFormat::Entry ResourceBuilder::AtlasEntry(const fs::path& atlasFile) {
    const auto doc = nlohmann::json::parse(platform::asText(readFile(atlasFile)));
    const std::string texture = doc.at("texture").get<std::string>();
    if (!ResourcePath::IsContained(texture)) throw std::runtime_error("atlas texture leaves its folder: " + texture);
    nlohmann::json extra{{"pixelsPerUnit", doc.value("pixelsPerUnit", 100.0f)}, {"sprites", nlohmann::json::array()}};
    // Taken by value because the name is changed and the object is then moved away. The sprite's
    // other fields pass through untouched.
    for (auto sprite : doc.at("sprites")) {
        // Sprites reach the cache under lower-case names; the list and the bundle agree with it.
        sprite["name"] = ResourcePath::ToLower(sprite.at("name").get<std::string>());
        extra["sprites"].push_back(std::move(sprite));
    }
    return {atlasFile.stem().string(), AssetKind::Sprite, readFile(atlasFile.parent_path() / texture), std::move(extra)};
}

// Writes three lines per atlas: an atlas "gems" with sprites "red" and "blue" gives "atlas:gems",
// "2" and "red;blue". An atlas without sprites still gets its third line, left empty, so the
// three-line rhythm holds.
std::string ResourceBuilder::SpritesMap(const std::vector<AssetBundleFormat::Entry>& atlases) {
    std::string text;
    for (const auto& atlas : atlases) {
        const auto& sprites = atlas.extra.at("sprites");
        text += "atlas:" + atlas.name + "\n" + std::to_string(sprites.size()) + "\n";
        for (std::size_t i = 0; i < sprites.size(); ++i) text += (i ? ";" : "") + sprites[i].at("name").get<std::string>();
        text += "\n";
    }
    return text;
}

}  // namespace m3sign
