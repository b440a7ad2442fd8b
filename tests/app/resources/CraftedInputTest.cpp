// Resource loading under crafted input: malformed bundles and images, signed files made by
// another tool, size caps, symbolic links, patch manifests, and long dependency chains.

#include "ResourceTestSupport.h"

#include "app/resources/ResManifest.h"
#include "app/resources/ResourceLimits.h"
#include "platform/crypto/Base64.h"

#include <gmock/gmock.h>

#include <pthread.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>

namespace resources_test {
namespace {

using ::testing::HasSubstr;

// Restores the process's resource limits when the test ends.
struct LimitsGuard {
    ResourceLimits saved = ResourceLimits::Current();
    ~LimitsGuard() { ResourceLimits::Current() = saved; }
};

class CraftedInputTest : public ResourceFixture {
protected:
    // A bundle file of exactly these bytes.
    void PlaceBundle(const std::string& name, const platform::Bytes& bytes) {
        std::ofstream(PackageDir() / "bundles" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A bundle whose index is the given JSON text, followed by the payload.
    static platform::Bytes BundleWithIndex(const std::string& index, const std::string& payload = "0123456789") {
        platform::Bytes file = BytesOf("M3AB");
        for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(index.size() >> (8 * i)));
        file.insert(file.end(), index.begin(), index.end());
        file.insert(file.end(), payload.begin(), payload.end());
        return file;
    }
    // A PNG header (signature and IHDR) claiming the given size, with no image data after it.
    static std::string PngHeader(uint32_t width, uint32_t height) {
        std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        for (uint32_t value : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>(value >> shift));
        return png + std::string("\x08\x06\0\0\0", 5);
    }
    // A complete, valid PNG of the given size: one-bit grey, every pixel black, so even a huge
    // one compresses to a few kilobytes; only a decoder cap keeps it from being unpacked.
    static std::string BlackPng(uint32_t width, uint32_t height) {
        const auto chunk = [](const std::string& type, const std::string& data) {
            std::string out;
            for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(data.size() >> shift));
            const std::string body = type + data;
            const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
            out += body;
            for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(crc >> shift));
            return out;
        };
        std::string header;
        for (uint32_t value : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<char>(value >> shift));
        header += std::string("\x01\0\0\0\0", 5);  // bit depth 1, grey, no interlace
        z_stream stream{};
        deflateInit(&stream, Z_BEST_COMPRESSION);
        const std::vector<Bytef> row(1 + (width + 7) / 8, 0);  // filter byte, then the packed pixels
        std::string compressed;
        Bytef buffer[1 << 14];
        for (uint32_t y = 0; y <= height; ++y) {
            const bool last = y == height;
            stream.next_in = const_cast<Bytef*>(row.data());
            stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
            do {
                stream.next_out = buffer;
                stream.avail_out = sizeof buffer;
                deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
                compressed.append(reinterpret_cast<const char*>(buffer), sizeof buffer - stream.avail_out);
            } while (stream.avail_out == 0);
        }
        deflateEnd(&stream);
        return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", compressed) + chunk("IEND", "");
    }
    void Run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }
    std::string Path(const std::string& name) const { return (root_ / name).string(); }
};

TEST_F(CraftedInputTest, MalformedBundlesLoadAsNothing) {
    const std::string text = R"({"name":"a.txt","kind":"text")";
    struct Case {
        const char* what;
        platform::Bytes file;
    } cases[] = {
        {"empty file", {}},
        {"wrong magic", BytesOf("M3AX\x02\0\0\0{}")},
        {"header cut short", BytesOf("M3AB\x10")},
        {"index longer than the file", BytesOf("M3AB\xff\0\0\0{}")},
        {"index is no JSON", BundleWithIndex("{not json")},
        {"assets missing", BundleWithIndex(R"({"dependencies":[]})")},
        {"assets not a list", BundleWithIndex(R"({"assets":{"a":1}})")},
        {"unknown kind", BundleWithIndex(R"({"assets":[{"name":"a","kind":"shader","offset":0,"size":1}]})")},
        {"offset a float", BundleWithIndex("{\"assets\":[" + text + R"(,"offset":1e20,"size":1}]})")},
        {"offset 2^64", BundleWithIndex("{\"assets\":[" + text + R"(,"offset":18446744073709551616,"size":1}]})")},
        {"offset negative", BundleWithIndex("{\"assets\":[" + text + R"(,"offset":-1,"size":1}]})")},
        {"size a float", BundleWithIndex("{\"assets\":[" + text + R"(,"offset":0,"size":2.5}]})")},
        {"size past the end", BundleWithIndex("{\"assets\":[" + text + R"(,"offset":4,"size":7}]})")},
        {"size near 2^64", BundleWithIndex("{\"assets\":[" + text + R"(,"offset":4,"size":18446744073709551615}]})")},
        {"dependencies not names", BundleWithIndex(R"({"dependencies":[1],"assets":[]})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AssetBundle::LoadFromMemory("x", c.file), nullptr);
    }
    // A well-formed one for contrast.
    EXPECT_NE(AssetBundle::LoadFromMemory("x", BundleWithIndex("{\"assets\":[" + text + R"(,"offset":4,"size":6}]})")),
              nullptr);
}

TEST_F(CraftedInputTest, AtlasImagesArePngsWithinTheSizeCaps) {
    const auto atlas = [](const std::string& image) {
        nlohmann::json extra{{"sprites", {{{"name", "s"}, {"rect", {0, 0, 1, 1}}}}}};
        return AssetBundleFormat::Entry{"atlas", AssetKind::Sprite, BytesOf(image), extra};
    };
    const platform::Bytes realPng = [this] {
        platform::Texture texture("t", 2, 2);
        texture.savePng(Path("t.png"));
        return FileSystem::ReadWhole(Path("t.png"), 1 << 20);
    }();
    struct Case {
        const char* what;
        std::string image;
        bool loads;
    } cases[] = {
        {"a real PNG", platform::asText(realPng), true},
        {"an SVG", "<svg", false},
        {"a BMP", "BM\x36\0\0\0\0\0\0\0", false},
        {"a valid PNG within the caps", BlackPng(300, 200), true},
        {"16384 x 16384", BlackPng(16384, 16384), false},
        {"wider than the cap", BlackPng(8193, 1), false},
        {"more pixels than the cap", BlackPng(8192, 8192), false},
        {"zero width", PngHeader(0, 4), false},
        {"a PNG cut after its header", PngHeader(2, 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bundle = AssetBundle::LoadFromMemory("b", AssetBundleFormat::Encode({}, {atlas(c.image)}));
        ASSERT_NE(bundle, nullptr);
        EXPECT_EQ(bundle->LoadAsset("s", AssetKind::Sprite) != nullptr, c.loads);
    }
}

TEST_F(CraftedInputTest, FilesOverTheSizeCapAreRefusedBeforeTheyAreRead) {
    LimitsGuard guard;
    ResourceLimits::Current().maxFileBytes = 4096;
    PackBundles({{"big.bundle", {}, {TextEntry("big.txt", std::string(5000, 'b'))}}, {"small.bundle", {}, {TextEntry("s.txt", "s")}}});
    EXPECT_EQ(bundles_->LoadAssetBundle("big.bundle"), nullptr);
    EXPECT_NE(bundles_->LoadAssetBundle("small.bundle"), nullptr);

    const fs::path signedFile = PersistentDir() / "patches" / "big.yaml.bytes";
    WriteFile(signedFile, platform::asText(Signed(std::string(5000, 'y'))));
    auto list = std::make_shared<PatchResList>("big");
    list->AddFile(signedFile.string(), "", 0);
    fileSystem_.AddResList(list);
    TakeLogs();
    EXPECT_EQ(resources_->LoadText("big.yaml.bytes", true), "");
    EXPECT_THAT(TakeLogs().front(), HasSubstr("[FS] Read file bytes error:" + signedFile.string() + " is larger than 4096 bytes"));
    EXPECT_EQ(FileSystem::ReadAllLines(signedFile.string()), std::nullopt);

    // A patch manifest too.
    ResManifest manifest;
    manifest.packageUrl = "patches";
    manifest.assets = std::vector<std::optional<ResManifest::Asset>>(200, ResManifest::Asset{"a.txt", "m", false, 1});
    manifest.WriteToFile((PersistentDir() / "patches" / "res_manifest").string());
    const std::size_t lists = fileSystem_.ResLists().size();
    fileSystem_.AddPatchResList(PersistentDir().string(), (PersistentDir() / "patches" / "res_manifest").string());
    EXPECT_EQ(fileSystem_.ResLists().size(), lists);
}

// A signed file made with the openssl command line, apart from our own signing code.
TEST_F(CraftedInputTest, ASignedFileMadeByAnotherToolDecodes) {
    Run("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out " + Path("k.pem") + " 2>/dev/null");
    Run("openssl rsa -in " + Path("k.pem") + " -noout -modulus > " + Path("modulus.txt") + " 2>/dev/null");
    std::string hex = platform::asText(FileSystem::ReadWhole(Path("modulus.txt"), 4096));
    hex = hex.substr(hex.find('=') + 1, 256);
    platform::Bytes modulus;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) modulus.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    WriteFile(PackageDir() / "builtin" / "pub.key", "<RSAKeyValue><Modulus>" + platform::Base64::encode(modulus) +
                                                        "</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>");

    const std::string plain = "Option_GameModel: 2\nOption_Text: \"made elsewhere\"\n";
    WriteFile(root_ / "plain.txt", plain);
    // The key is "QMRW" followed by twelve zero bytes; the vector is all zeros.
    Run("openssl enc -aes-128-cbc -K 514d5257000000000000000000000000 -iv 00000000000000000000000000000000 -in " +
        Path("plain.txt") + " -out " + Path("body"));
    Run("openssl dgst -md5 -sign " + Path("k.pem") + " -out " + Path("sig") + " " + Path("body"));
    platform::Bytes file = FileSystem::ReadWhole(Path("sig"), 4096);
    const platform::Bytes body = FileSystem::ReadWhole(Path("body"), 4096);
    file.insert(file.end(), body.begin(), body.end());
    const fs::path served = PersistentDir() / "patches" / "Elsewhere.yaml.bytes";
    fs::create_directories(served.parent_path());
    ASSERT_TRUE(FileSystem::WriteBytes(served.string(), file));
    auto list = std::make_shared<PatchResList>("elsewhere");
    list->AddFile(served.string(), "", 0);
    fileSystem_.AddResList(list);

    EXPECT_EQ(resources_->LoadText("Elsewhere.yaml.bytes", true), plain);
}

TEST_F(CraftedInputTest, SignedFilesOfEveryShapeAreCheckedBeforeDecryption) {
    const platform::Bytes good = Signed("tuning");
    platform::Bytes longer = good;
    longer.push_back(0);
    struct Case {
        const char* what;
        platform::Bytes file;
    } cases[] = {
        {"empty", {}},
        {"only half a signature", platform::Bytes(good.begin(), good.begin() + 64)},
        {"signature without body", platform::Bytes(good.begin(), good.begin() + 128)},
        {"one byte more", longer},
        {"one byte short", platform::Bytes(good.begin(), good.end() - 1)},
        {"all zeros", platform::Bytes(good.size(), 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string("crafted-") + std::to_string(c.file.size()) + ".bytes";
        const fs::path path = PersistentDir() / "patches" / name;
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(FileSystem::WriteBytes(path.string(), c.file));
        auto list = std::make_shared<PatchResList>(name);
        list->AddFile(path.string(), "", 0);
        fileSystem_.AddResList(list);
        EXPECT_EQ(resources_->LoadBytes(name, true), std::nullopt);
    }
}

TEST_F(CraftedInputTest, SymbolicLinksMayNotLeadOutOfARoot) {
    WriteFile(root_ / "outside" / "secret.txt", "secret");
    WriteFile(PersistentDir() / "patches" / "ok.txt", "ok");
    fs::create_directory_symlink(root_ / "outside", PersistentDir() / "patches" / "link");
    fs::create_directory_symlink(root_ / "outside", PackageDir() / "bundles" / "link");
    ResManifest manifest;
    manifest.packageUrl = "patches";
    manifest.assets = {{ResManifest::Asset{"link/secret.txt", "", false, 6}, ResManifest::Asset{"ok.txt", "", false, 2}}};
    manifest.WriteToFile((PersistentDir() / "patches" / "res_manifest").string());
    fileSystem_.AddPatchResList(PersistentDir().string(), (PersistentDir() / "patches" / "res_manifest").string());
    EXPECT_FALSE(fileSystem_.ResLists().back()->HasFile("secret.txt"));
    EXPECT_TRUE(fileSystem_.ResLists().back()->HasFile("ok.txt"));

    fileSystem_.AddPath((PackageDir() / "bundles").string(), "*.*");
    EXPECT_EQ(fileSystem_.GetFilePath("link/secret.txt"), "");
    EXPECT_EQ(fileSystem_.LoadText("link/secret.txt"), std::nullopt);
    EXPECT_TRUE(Logged("[E] [FS] refused path outside its root: link/secret.txt"));

    // A patch folder that is itself a link out of the data folder.
    fs::create_directory_symlink(root_ / "outside", PersistentDir() / "elsewhere");
    manifest.packageUrl = "elsewhere";
    manifest.assets = {{ResManifest::Asset{"secret.txt", "", false, 6}}};
    manifest.WriteToFile((PersistentDir() / "m2").string());
    const std::size_t lists = fileSystem_.ResLists().size();
    fileSystem_.AddPatchResList(PersistentDir().string(), (PersistentDir() / "m2").string());
    EXPECT_EQ(fileSystem_.ResLists().size(), lists);
}

TEST_F(CraftedInputTest, FileWalksEndOverLinkLoopsAndSkipLinksLeadingOut) {
    const fs::path dir = root_ / "walk";
    WriteFile(dir / "a.json", "{}");
    WriteFile(dir / "sub" / "b.json", "{}");
    WriteFile(root_ / "outside" / "c.json", "{}");
    fs::create_directory_symlink(dir, dir / "self");
    fs::create_directory_symlink(dir / "sub", dir / "sub" / "again");
    fs::create_directory_symlink(root_ / "outside", dir / "out");
    fs::create_symlink(root_ / "outside" / "c.json", dir / "c.json");
    std::vector<std::string> names;
    for (const auto& file : FileSystem::GetFiles(dir.string(), ".json")) names.push_back(file.name);
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("a.json", "b.json"));
}

TEST_F(CraftedInputTest, PatchFoldersArePlainFolderNames) {
    WriteFile(PersistentDir() / "x.txt", "x");
    for (const std::string url : {"", ".", "..", "a/b", "/tmp", "patches\\x"}) {
        SCOPED_TRACE("packageUrl '" + url + "'");
        ResManifest manifest;
        manifest.packageUrl = url;
        manifest.assets = {{ResManifest::Asset{"x.txt", "", false, 1}}};
        EXPECT_FALSE(manifest.HasPlainPackageUrl());
        manifest.WriteToFile((PersistentDir() / "m").string());
        const std::size_t lists = fileSystem_.ResLists().size();
        fileSystem_.AddPatchResList(PersistentDir().string(), (PersistentDir() / "m").string());
        EXPECT_EQ(fileSystem_.ResLists().size(), lists);
    }
    ResManifest plain;
    plain.packageUrl = "patches";
    EXPECT_TRUE(plain.HasPlainPackageUrl());
}

TEST_F(CraftedInputTest, ManifestsKeepNullEntries) {
    const auto manifest = ResManifest::LoadFromJson(
        R"({"packageUrl":"patches","assets":[null,{"key":"a.txt","md5":"m","size":3},null]})");
    ASSERT_TRUE(manifest && manifest->assets);
    ASSERT_EQ(manifest->assets->size(), 3u);
    EXPECT_FALSE((*manifest->assets)[0]);
    EXPECT_EQ((*manifest->assets)[1]->key, "a.txt");
    EXPECT_TRUE(manifest->HasAsset("a.txt"));
    EXPECT_THAT(manifest->ToJson(), HasSubstr(R"("assets":[null,{"key":"a.txt")"));
    EXPECT_EQ(ResManifest::LoadFromJson(manifest->ToJson())->ToJson(), manifest->ToJson());

    WriteFile(PersistentDir() / "patches" / "a.txt", "abc");
    manifest->WriteToFile((PersistentDir() / "patches" / "res_manifest").string());
    fileSystem_.AddPatchResList(PersistentDir().string(), (PersistentDir() / "patches" / "res_manifest").string());
    EXPECT_EQ(fileSystem_.LoadText("a.txt"), "abc");
}

// Runs the work on a thread with a small stack (512 KiB), where a walk that recursed once per
// bundle of a long chain would run out of stack.
void RunOnSmallStack(const std::function<void()>& work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 512u << 10);
    pthread_t thread;
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

class DependencyChainTest : public CraftedInputTest {
protected:
    static std::string Name(int i) { return "c" + std::to_string(i) + ".bundle"; }
    // Bundles c0 .. c(length-1), each depending on the next one.
    void PackChain(int length) {
        std::vector<AssetBundleManifest::Entry> listed;
        for (int i = 0; i < length; ++i) {
            const auto dependencies = i + 1 < length ? std::vector<std::string>{Name(i + 1)} : std::vector<std::string>{};
            listed.push_back({Name(i), dependencies});
            PlaceBundle(Name(i), AssetBundleFormat::Encode(dependencies, {TemplateEntry("T" + std::to_string(i))}));
        }
        const std::string manifest = AssetBundleManifest("bundles", listed).ToJson().dump();
        PlaceBundle("bundles", AssetBundleFormat::Encode({}, {{"AssetBundleManifest", AssetKind::BundleManifest, BytesOf(manifest), {}}}));
        bundles_->Initialize("bundles");
    }
    int Count(int i) const {
        const auto* info = bundles_->GetLoadedAssetBundle(Name(i));
        return info ? info->referencedCount : 0;
    }
};

// The chain loads whole, each bundle once, and unloads whole.
TEST_F(DependencyChainTest, ALongChainLoadsAndUnloadsWithoutRecursion) {
    constexpr int kChain = 6000;
    PackChain(kChain);
    bool loaded = false;
    RunOnSmallStack([&] {
        loaded = bundles_->LoadAssetBundle(Name(0)) != nullptr;
        for (int i : {0, 1, kChain / 2, kChain - 1}) loaded = loaded && Count(i) == 1;
        bundles_->UnloadAssetBundle(Name(0), false);
    });
    EXPECT_TRUE(loaded);
    EXPECT_EQ(Count(kChain - 1), 0);
}

TEST_F(DependencyChainTest, TheQueuedLoadWalksAChainOneBundlePerFrame) {
    constexpr int kChain = 2000;
    PackChain(kChain);
    bool done = false;
    bundles_->AsyncLoad(AssetKind::Template, Name(0), "T0", false, nullptr,
                        [&done](const std::shared_ptr<AssetObject>& asset) { done = asset != nullptr; });
    for (int frame = 0; frame < kChain + 10 && !done; ++frame) engine_.step(1.0f / 60.0f);
    EXPECT_TRUE(done);
    for (int i : {0, kChain / 2, kChain - 1}) EXPECT_EQ(Count(i), 1) << i;
}

}  // namespace
}  // namespace resources_test
