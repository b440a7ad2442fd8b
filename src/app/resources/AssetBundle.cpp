/*
 * Writes and reads bundle files and turns their entries into asset objects on demand. Loading
 * checks the header, parses the index and bounds every entry before a bundle exists; the assets
 * themselves are built at their first request and kept in loaded_ by entry index. Lookups go
 * through Find or the sprite scan to Objects, which calls Build once per entry. Exceptions inside
 * are turned into null or empty results for callers of the load methods. After Unload the bundle
 * stays usable as an object but loads nothing.
 */
#include "app/resources/AssetBundle.h"

#include "platform/core/SceneManager.h"

#include "app/resources/FileSystem.h"
#include "app/resources/ResourceLimits.h"
#include "app/resources/ResourcePath.h"
#include "platform/core/SceneManager.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture.h"

#include <SDL_image.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace {

constexpr char kMagic[4] = {'M', '3', 'A', 'B'};
// Four magic bytes and the four bytes of the index length.
constexpr std::size_t kHeaderBytes = 8;

// Lowest byte first, whatever the machine's own order: 300 is written as 2C 01 00 00.
void putLength(platform::Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// PNG stores its integers highest byte first: 00 00 01 00 reads as 256. The caller must have
// checked that four bytes follow at.
uint32_t bigEndian32(platform::ByteView bytes, std::size_t at) {
    return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
           static_cast<uint32_t>(bytes[at + 2]) << 8 | static_cast<uint32_t>(bytes[at + 3]);
}

// Atlas images are PNG only, told by their signature, and their size is checked in the header
// before anything is decoded: other formats and huge images never reach the decoder.
void checkPng(const std::string& name, platform::ByteView png) {
    constexpr std::size_t kHeaderEnd = 8 + 8 + 8;  // signature, IHDR length and type, width and height
    // The size test comes first because the comparisons read up to byte 15 and the dimensions up
    // to byte 23.
    if (png.size() < kHeaderEnd || !std::equal(std::begin(kPngSignature), std::end(kPngSignature), png.begin()) ||
        !std::equal(png.begin() + 12, png.begin() + 16, "IHDR"))
        throw std::runtime_error("atlas image is not a PNG: " + name);
    // Widened to 64 bits so that the product of two 32-bit sizes cannot overflow and slip under
    // the pixel limit.
    const uint64_t width = bigEndian32(png, 16);
    const uint64_t height = bigEndian32(png, 20);
    const ResourceLimits& limits = ResourceLimits::Current();
    if (width == 0 || height == 0 || width > limits.maxImageDimension || height > limits.maxImageDimension ||
        width * height > limits.maxImagePixels)
        throw std::runtime_error("atlas image is too large: " + name);
}

// The stream reads png in place, so the bytes must stay alive until decoding ends. IMG_LoadPNG_RW
// does not close the stream, which is why it is closed here whether or not decoding worked.
std::shared_ptr<platform::Texture> decodePng(const std::string& name, platform::ByteView png) {
    checkPng(name, png);
    SDL_RWops* stream = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    SDL_Surface* surface = stream ? IMG_LoadPNG_RW(stream) : nullptr;
    if (stream) SDL_RWclose(stream);
    if (!surface) throw std::runtime_error("atlas image is unreadable: " + name);
    auto texture = platform::Texture::fromSurface(name, surface);
    SDL_FreeSurface(surface);
    return texture;
}

// An offset or a size of the index: a JSON integer that fits, never a float converted blindly.
std::size_t byteCount(const nlohmann::json& asset, const char* member) {
    const auto& value = asset.at(member);
    // The parser stores integers without a sign as unsigned, so -1, 1.5 and "12" are all refused
    // here.
    if (!value.is_number_unsigned() || value.get<uint64_t>() > std::numeric_limits<std::size_t>::max())
        throw std::runtime_error(std::string("bundle asset ") + member + " is not a byte count");
    return static_cast<std::size_t>(value.get<uint64_t>());
}

platform::Vector2 readPivot(const nlohmann::json& sprite) {
    const auto it = sprite.find("pivot");
    // Without a pivot the sprite turns about its centre.
    if (it == sprite.end()) return {0.5f, 0.5f};
    return {it->at(0).get<float>(), it->at(1).get<float>()};
}

}  // namespace

platform::Bytes AssetBundleFormat::Encode(const std::vector<std::string>& dependencies, const std::vector<Entry>& entries) {
    nlohmann::json index{{"dependencies", dependencies}, {"assets", nlohmann::json::array()}};
    platform::Bytes payload;
    for (const auto& entry : entries) {
        // Starts from the extra members, so the four standard ones set below win over any of the
        // same name. extra has to be a JSON object.
        nlohmann::json asset = entry.extra;
        asset["name"] = entry.name;
        asset["kind"] = AssetKindName(entry.kind);
        // Taken before the bytes are appended, so it is the entry's start: entries of 120 and 900
        // bytes get offsets 0 and 120.
        asset["offset"] = payload.size();
        asset["size"] = entry.bytes.size();
        index["assets"].push_back(std::move(asset));
        payload.insert(payload.end(), entry.bytes.begin(), entry.bytes.end());
    }
    const std::string indexText = index.dump();
    platform::Bytes file(std::begin(kMagic), std::end(kMagic));
    putLength(file, static_cast<uint32_t>(indexText.size()));
    file.insert(file.end(), indexText.begin(), indexText.end());
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

// Checks the header and parses only the index; the entries are checked by the AssetBundle
// constructor. An index of 50 bytes gives a payloadOffset of 58.
AssetBundleFormat::Decoded AssetBundleFormat::DecodeIndex(const platform::Bytes& file) {
    if (file.size() < kHeaderBytes || !std::equal(std::begin(kMagic), std::end(kMagic), file.begin()))
        throw std::runtime_error("not an asset bundle");
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= static_cast<uint32_t>(file[4 + i]) << (8 * i);
    // The subtraction cannot wrap, because the file is known to hold at least the header.
    if (length > kMaxIndexBytes || length > file.size() - kHeaderBytes) throw std::runtime_error("bundle index is cut off");
    Decoded decoded;
    decoded.index = nlohmann::json::parse(file.begin() + kHeaderBytes, file.begin() + kHeaderBytes + length);
    decoded.payloadOffset = kHeaderBytes + length;
    return decoded;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& name, const std::string& path) {
    if (path.empty() || !FileSystem::IsExistsFile(path)) return nullptr;
    platform::Bytes file;
    try {
        file = FileSystem::ReadWhole(path, ResourceLimits::Current().maxFileBytes);
    } catch (const std::exception&) {
        return nullptr;
    }
    return LoadFromMemory(name, std::move(file));
}

// Both the index and the constructor may throw, and either way the caller gets null. The decoded
// index holds no pointers into file, so the bytes can be moved into the bundle after decoding.
std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(const std::string& name, platform::Bytes file) {
    try {
        auto decoded = AssetBundleFormat::DecodeIndex(file);
        return std::shared_ptr<AssetBundle>(new AssetBundle(name, std::move(file), std::move(decoded)));
    } catch (const std::exception&) {
        return nullptr;
    }
}

AssetBundle::AssetBundle(std::string name, platform::Bytes file, AssetBundleFormat::Decoded decoded)
    : AssetObject(std::move(name), AssetKind::Bundle), file_(std::move(file)), payloadOffset_(decoded.payloadOffset) {
    const auto& index = decoded.index;
    if (const auto deps = index.find("dependencies"); deps != index.end())
        dependencies_ = deps->get<std::vector<std::string>>();
    // DecodeIndex has made sure that the payload offset is not past the end of the file.
    const std::size_t payloadSize = file_.size() - payloadOffset_;
    const auto& assets = index.at("assets");
    if (!assets.is_array()) throw std::runtime_error("bundle assets are not a list");
    for (const auto& asset : assets) {
        Stored entry{asset.at("name").get<std::string>(), AssetKindFromName(asset.at("kind").get<std::string>()),
                     byteCount(asset, "offset"), byteCount(asset, "size"), asset};
        // Testing the offset first and then subtracting avoids the overflow that offset + size
        // could have. With a payload of 1020 bytes, offset 120 allows a size of 900 but not 901.
        if (entry.offset > payloadSize || entry.size > payloadSize - entry.offset)
            throw std::runtime_error("bundle asset lies outside the bundle: " + entry.name);
        entries_.push_back(std::move(entry));
    }
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& entry : entries_) names.push_back(entry.name);
    return names;
}

// The first match in index order wins, so "main.lua.bytes" finds "lua/main.lua.bytes" unless an
// earlier entry of that kind has the same file name. The pointer goes into entries_ and is valid
// until Unload.
const AssetBundle::Stored* AssetBundle::Find(const std::string& assetName, AssetKind kind) const {
    for (const auto& entry : entries_)
        if (entry.kind == kind && (ResourcePath::EqualsIgnoreCase(entry.name, assetName) ||
                                   ResourcePath::EqualsIgnoreCase(ResourcePath::FileName(entry.name), assetName)))
            return &entry;
    return nullptr;
}

std::shared_ptr<AssetObject> AssetBundle::LoadAsset(const std::string& assetName, AssetKind kind) {
    if (unloaded_) return nullptr;
    if (kind == AssetKind::Sprite) {
        // A sprite's own name first, then an atlas's name.
        for (const auto& entry : entries_) {
            // The sprite names come from built atlases, so this scan decodes atlas after atlas
            // until one holds the name; a miss builds them all. Sprite names are compared with
            // exact case, unlike the names in Find.
            if (entry.kind != AssetKind::Sprite) continue;
            for (const auto& sprite : Objects(entry))
                if (sprite->name() == assetName) return sprite;
        }
    }
    const auto* entry = Find(assetName, kind);
    if (!entry) return nullptr;
    const auto& objects = Objects(*entry);
    // The list is empty for an entry that could not be built.
    return objects.empty() ? nullptr : objects.front();
}

std::vector<std::shared_ptr<AssetObject>> AssetBundle::LoadAllAssets(AssetKind kind) {
    std::vector<std::shared_ptr<AssetObject>> all;
    if (unloaded_) return all;
    for (const auto& entry : entries_)
        if (entry.kind == kind) {
            const auto& objects = Objects(entry);
            all.insert(all.end(), objects.begin(), objects.end());
        }
    return all;
}

std::vector<std::shared_ptr<AssetObject>> AssetBundle::LoadAssetWithSubAssets(const std::string& assetName, AssetKind kind) {
    if (unloaded_) return {};
    const auto* entry = Find(assetName, kind);
    if (!entry) {
        // Find knows only entry names, so a sprite's own name ends up here and gives a list of
        // that one sprite.
        auto single = LoadAsset(assetName, kind);
        return single ? std::vector<std::shared_ptr<AssetObject>>{single} : std::vector<std::shared_ptr<AssetObject>>{};
    }
    return Objects(*entry);
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    // Has to run before loaded_ is cleared, since that map is the only record of what was built.
    // Objects still held elsewhere stay in memory, marked destroyed; without the flag they simply
    // live on.
    if (unloadAllLoadedObjects)
        for (auto& [index, objects] : loaded_)
            for (auto& object : objects) object->MarkDestroyed();
    loaded_.clear();
    file_.clear();
    file_.shrink_to_fit();
    entries_.clear();
    unloaded_ = true;
}

// entry must be an element of entries_, because its index is worked out from its address. A map
// keeps its elements in place when others are added, so the returned reference holds until Unload.
// An empty result is stored as well, so a damaged asset is not built again at each request.
const std::vector<std::shared_ptr<AssetObject>>& AssetBundle::Objects(const Stored& entry) {
    const auto index = static_cast<std::size_t>(&entry - entries_.data());
    auto it = loaded_.find(index);
    if (it == loaded_.end()) {
        std::vector<std::shared_ptr<AssetObject>> objects;
        try {
            objects = Build(entry);
        } catch (const std::exception&) {
            // A damaged asset loads as nothing, like a missing one.
        }
        it = loaded_.emplace(index, std::move(objects)).first;
    }
    return it->second;
}

// A view into file_, bounded by the constructor's checks; it must not outlive Unload.
platform::ByteView AssetBundle::Payload(const Stored& entry) const {
    return platform::ByteView(file_).subspan(payloadOffset_ + entry.offset, entry.size);
}

// The objects get a copy of the bytes, so they do not depend on file_ after an unload. Any
// exception gives up the whole entry: one sprite without a rect makes its entire atlas load as
// nothing.
std::vector<std::shared_ptr<AssetObject>> AssetBundle::Build(const Stored& entry) const {
    const auto bytes = Payload(entry);
    platform::Bytes copy(bytes.begin(), bytes.end());
    const std::string objectName = ResourcePath::FileName(entry.name);
    switch (entry.kind) {
        case AssetKind::Text: return {std::make_shared<TextAsset>(objectName, std::move(copy))};
        case AssetKind::Template: {
            auto description = nlohmann::json::parse(copy.begin(), copy.end());
            platform::SceneManager::CheckObject(description);
            return {std::make_shared<ObjectTemplate>(objectName, std::move(description))};
        }
        case AssetKind::AudioClip: return {std::make_shared<AudioClip>(objectName, std::move(copy))};
        case AssetKind::Font: return {std::make_shared<FontAsset>(objectName, std::move(copy))};
        case AssetKind::AnimatorController: return {std::make_shared<AnimatorController>(objectName, std::move(copy))};
        case AssetKind::BundleManifest:
            return {AssetBundleManifest::FromJson(objectName, nlohmann::json::parse(copy.begin(), copy.end()))};
        case AssetKind::Sprite: {
            auto atlas = std::make_shared<platform::SpriteAtlas>(objectName, decodePng(objectName, bytes));
            // A sprite's own value comes first, then the atlas's, then 100: with 50 on the atlas
            // and 200 on one sprite, that sprite gets 200 and the others 50.
            const float pixelsPerUnit = entry.extra.value("pixelsPerUnit", 100.0f);
            std::vector<std::shared_ptr<AssetObject>> sprites;
            for (const auto& sprite : entry.extra.value("sprites", nlohmann::json::array())) {
                const auto& r = sprite.at("rect");
                atlas->add(sprite.at("name").get<std::string>(),
                           platform::Rect{r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>(), r.at(3).get<float>()},
                           readPivot(sprite), sprite.value("pixelsPerUnit", pixelsPerUnit));
            }
            // The order of spriteNames() decides which sprite stands for the atlas when it is
            // asked for by its own name.
            for (const auto& name : atlas->spriteNames()) sprites.push_back(std::make_shared<SpriteAsset>(atlas->find(name), atlas));
            return sprites;
        }
        case AssetKind::Bundle: break;
    }
    return {};
}
