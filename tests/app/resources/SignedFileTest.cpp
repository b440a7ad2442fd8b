/*
 * Checks how signed files are loaded: when decryption is asked for, a name ending in ".bytes" is
 * verified against the built-in public key and then decrypted. A test signs content, places it
 * under a name with Serve() and loads it through resources_. A failed check gives an empty text or
 * no bytes plus a log line.
 */
#include "ResourceTestSupport.h"

#include "platform/crypto/CryptoError.h"

namespace resources_test {
namespace {

class SignedFileTest : public ResourceFixture {
protected:
    // Serves files as patches, so each test can place exact bytes under a name.
    void Serve(const std::string& name, const platform::Bytes& bytes) {
        const auto path = PersistentDir() / "patches" / name;
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(FileSystem::WriteBytes(path.string(), bytes));
        auto list = std::make_shared<PatchResList>("signed-" + name);
        list->AddFile(path.string(), "", static_cast<int64_t>(bytes.size()));
        fileSystem_.AddResList(list);
    }
};

TEST_F(SignedFileTest, SignedFileDecryptsAndRawBytesStayRaw) {
    const auto file = Signed("Option_GameModel: 1\n");
    Serve("Tuning.yaml.bytes", file);
    // Served without a folder but asked for with "json/" in front: the lookup still finds it by
    // its file name.
    EXPECT_EQ(resources_->LoadText("json/Tuning.yaml.bytes", true), "Option_GameModel: 1\n");
    EXPECT_EQ(resources_->LoadBytes("Tuning.yaml.bytes", false), file);
    EXPECT_TRUE(TakeLogs().empty());
}

TEST_F(SignedFileTest, OneChangedByteFailsTheCheck) {
    const auto good = Signed(std::string(100, 'x'));
    struct Case {
        const char* what;
        std::size_t offset;
    };
    // A signature of the 1024-bit key fills bytes 0 to 127, so the encrypted body starts at 128.
    // The cases touch both ends of both parts.
    for (const Case c : {Case{"first signature byte", 0}, Case{"last signature byte", 127}, Case{"first body byte", 128},
                         Case{"last body byte", good.size() - 1}}) {
        SCOPED_TRACE(c.what);
        auto bad = good;
        // Flipping one bit changes the byte whatever its value, which writing a fixed value would
        // not guarantee.
        bad[c.offset] ^= 0x01;
        const std::string name = "bad" + std::to_string(c.offset) + ".bytes";
        Serve(name, bad);
        EXPECT_EQ(resources_->LoadText(name, true), "");
        EXPECT_EQ(resources_->LoadBytes(name, true), std::nullopt);
        // One line from LoadText and one from LoadBytes. Comparing the full list also shows that
        // nothing else was logged.
        EXPECT_EQ(TakeLogs(), (std::vector<std::string>(2, "[E] [decode] file sig check error: " + name)));
    }
}

TEST_F(SignedFileTest, ShortFilesAndEmptyBodies) {
    // One byte short of a whole signature.
    Serve("short.bytes", platform::Bytes(127, 0xAB));
    EXPECT_EQ(resources_->LoadText("short.bytes", true), "");
    EXPECT_TRUE(Logged("[E] [decode] file sig check error: short.bytes"));

    // A 128-byte file signed over the MD5 of nothing verifies, and then cannot be decrypted.
    Serve("empty.bytes", TestKey().sign(platform::DigestAlgorithm::Md5, {}));
    // Here the exception reaches the caller, while a failed signature check ends in an empty
    // result.
    EXPECT_THROW(resources_->LoadBytes("empty.bytes", true), platform::CryptoError);

    // A missing file fails silently.
    TakeLogs();
    EXPECT_EQ(resources_->LoadText("missing.bytes", true), "");
    EXPECT_TRUE(TakeLogs().empty());
}

TEST_F(SignedFileTest, OnlyTheExactSuffixIsDecrypted) {
    const auto file = Signed("plain");
    Serve("Upper.BYTES", file);
    // The suffix test is case-sensitive, so the file comes back whole, signature included.
    EXPECT_EQ(resources_->LoadBytes("Upper.BYTES", true), file);
}

TEST_F(SignedFileTest, MissingKeyStaysFailedForTheProcess) {
    fs::remove(PackageDir() / "builtin" / "pub.key");
    Serve("a.bytes", Signed("a"));
    EXPECT_EQ(resources_->LoadText("a.bytes", true), "");
    EXPECT_TRUE(Logged("[E] [decode] can not found rsa key, exception: resource not found: pub.key"));
    EXPECT_TRUE(Logged("[E] [decode] file sig check error: a.bytes"));

    WriteFile(PackageDir() / "builtin" / "pub.key", TestKey().publicKey().toXml());
    // The key file is back, but the earlier failure to read it is remembered, so the load still
    // fails.
    EXPECT_EQ(resources_->LoadText("a.bytes", true), "");
}

// The verification key comes from the read-only built-in resources only: a patch or a bundle
// that brings its own "pub.key" cannot make its own signatures pass.
TEST_F(SignedFileTest, KeyFromPatchesOrBundlesIsIgnored) {
    const auto intruder = platform::RsaPrivateKey::generate(1024);
    // With the built-in key gone, any key that was found could only come from the patch or the
    // bundle.
    fs::remove(PackageDir() / "builtin" / "pub.key");
    Serve("pub.key", BytesOf(intruder.publicKey().toXml()));
    PackBundles({{"data.bundle", {}, {TextEntry("pub.key", intruder.publicKey().toXml())}}});
    fileSystem_.AddBundleResList("data.bundle");
    Serve("evil.lua.bytes", m3sign::SignAndEncrypt(intruder, AppConst::AES(), platform::asBytes("os.exit()")));
    EXPECT_EQ(resources_->LoadText("evil.lua.bytes", true), "");
}

TEST_F(SignedFileTest, PasswordIsASetting) {
    const std::string shipped = AppConst::AES();
    AppConst::SetAES("ANOTHERPASSWORD!extra");  // cut to 16 bytes
    Serve("p.bytes", m3sign::SignAndEncrypt(TestKey(), "ANOTHERPASSWORD!", platform::asBytes("secret")));
    EXPECT_EQ(resources_->LoadText("p.bytes", true), "secret");
    // The setting outlives this test. A failed EXPECT does not leave the function, so this restore
    // is still reached.
    AppConst::SetAES(shipped);
}

}  // namespace
}  // namespace resources_test
