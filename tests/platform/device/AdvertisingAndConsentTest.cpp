#include "platform/device/DesktopAdvertisingIdProvider.h"
#include "platform/device/DesktopPrivacyConsent.h"
#include "platform/device/StoredIdentifier.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/TestSupport.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using testing::TempFolder;

// Requests one identifier and returns what the callback received (nullopt when it did not run).
std::optional<AdvertisingIdAnswer> requestOnce(AdvertisingIdProvider& provider) {
    std::optional<AdvertisingIdAnswer> received;
    provider.requestAdvertisingId([&](const AdvertisingIdAnswer& answer) { received = answer; });
    return received;
}

TEST(DesktopAdvertisingIdProviderTest, SuppliesOneStableIdentifierPerDataFolder) {
    TempFolder folder;
    std::string first;
    {
        DesktopAdvertisingIdProvider provider(folder / "data");
        auto answer = requestOnce(provider);
        ASSERT_TRUE(answer);
        first = answer->identifier;
        EXPECT_TRUE(StoredIdentifier::isWellFormed(first, StoredIdentifier::Form::Uuid)) << first;
        EXPECT_NE(first.rfind("00000000-0000-0000-0000-000000000000", 0), 0u);
        EXPECT_TRUE(answer->trackingEnabled);
        EXPECT_TRUE(answer->error.empty());
        EXPECT_EQ(requestOnce(provider)->identifier, first);
    }
    DesktopAdvertisingIdProvider reopened(folder / "data");
    EXPECT_EQ(requestOnce(reopened)->identifier, first) << "the same identifier after a restart";
    DesktopAdvertisingIdProvider elsewhere(folder / "other");
    EXPECT_NE(requestOnce(elsewhere)->identifier, first);
}

TEST(DesktopAdvertisingIdProviderTest, ADamagedStoredIdentifierIsReplaced) {
    TempFolder folder;
    DesktopAdvertisingIdProvider provider(folder.path());
    std::filesystem::create_directories(provider.identifierFile().parent_path());
    AtomicFile::write(provider.identifierFile(), "not-an-id\n");
    std::string identifier = requestOnce(provider)->identifier;
    EXPECT_TRUE(StoredIdentifier::isWellFormed(identifier, StoredIdentifier::Form::Uuid));
    EXPECT_EQ(AtomicFile::read(provider.identifierFile()), identifier);
}

TEST(DesktopAdvertisingIdProviderTest, TestsScriptHoldAndRefuseAnswers) {
    TempFolder folder;
    DesktopAdvertisingIdProvider provider(folder.path());

    provider.setScriptedAnswer(AdvertisingIdAnswer{"", false, "limited"});
    auto scripted = requestOnce(provider);
    ASSERT_TRUE(scripted);
    EXPECT_FALSE(scripted->trackingEnabled);
    EXPECT_EQ(scripted->error, "limited");
    provider.setScriptedAnswer(std::nullopt);

    provider.setHoldAnswers(true);
    int answered = 0;
    EXPECT_TRUE(provider.requestAdvertisingId([&](const AdvertisingIdAnswer&) { ++answered; }));
    EXPECT_TRUE(provider.requestAdvertisingId([&](const AdvertisingIdAnswer&) { ++answered; }));
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(provider.heldRequestCount(), 2u);
    EXPECT_EQ(provider.deliverHeldAnswers(), 2u);
    EXPECT_EQ(provider.deliverHeldAnswers(), 0u) << "each request is answered once";
    EXPECT_EQ(answered, 2);

    provider.setAcceptsRequests(false);
    EXPECT_FALSE(provider.requestAdvertisingId([&](const AdvertisingIdAnswer&) { ++answered; }));
    EXPECT_EQ(provider.deliverHeldAnswers(), 0u);
    EXPECT_EQ(answered, 2);
    EXPECT_EQ(provider.recorder().count("requestAdvertisingId"), 4u);
}

TEST(DesktopPrivacyConsentTest, NoConsentUntilThePlayerAgrees) {
    TempFolder folder;
    {
        DesktopPrivacyConsent consent(folder.path());
        EXPECT_EQ(consent.state(), ConsentState::NotAsked);
        EXPECT_FALSE(consent.isAgreed());
        consent.setAgreed(false);
        EXPECT_EQ(consent.state(), ConsentState::Refused);
        EXPECT_FALSE(consent.isAgreed());
    }
    {
        DesktopPrivacyConsent consent(folder.path());
        EXPECT_EQ(consent.state(), ConsentState::Refused) << "a refusal is kept across runs";
        consent.setAgreed(true);
        EXPECT_TRUE(consent.isAgreed());
        EXPECT_EQ(consent.recordedAnswers(), std::vector<bool>{true});
    }
    DesktopPrivacyConsent consent(folder.path());
    EXPECT_TRUE(consent.isAgreed()) << "consent is kept across runs";
}

TEST(DesktopPrivacyConsentTest, AnUnreadableAnswerIsNoConsent) {
    TempFolder folder;
    DesktopPrivacyConsent writer(folder.path());
    writer.setAgreed(true);
    for (const char* stored : {"", "yes", "agreed\n", "AGREED"}) {
        SCOPED_TRACE(stored);
        AtomicFile::write(writer.consentFile(), stored);
        EXPECT_FALSE(DesktopPrivacyConsent(folder.path()).isAgreed());
    }
}

} // namespace
} // namespace platform
