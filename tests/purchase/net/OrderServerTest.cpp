// The development order server as the client's peer: it believes only receipts the store
// stand-in signed, rewards each store order once (the same awards until the client reports
// "client_acquired"), and answers a request of the wrong form with its own error reply.

#include <httplib.h>

#include <gtest/gtest.h>

#include "OrderServer.h"
#include "app/util/Util.h"
#include "platform/device/StoreReceipt.h"

namespace {

using Json = nlohmann::ordered_json;
using platform::StoreReceipt;

// Each test gets a new fixture and with it a new server, so store orders recorded in one test
// cannot turn another's first claim into a repeat.
class OrderServerTest : public ::testing::Test {
protected:
    void SetUp() override { server_.Start(); }

    struct Answer {
        // Stays 0 when no HTTP answer came at all; the reply stays null when the body could not be
        // decoded.
        int http = 0;
        Json reply;
        // httplib sets this header when a handler throws, which tells a crash in the handler from
        // an error reply the server wrote itself.
        bool exceptionHeader = false;
    };
    Answer Post(const std::string& protocol, const Json& request) {
        httplib::Client client("127.0.0.1", server_.port());
        // The request travels as packed text inside a small JSON envelope, the same form the
        // client uses.
        const Json envelope{{"payload", Util::GZipCompressString(request.dump())}};
        const auto result = client.Post("/" + protocol, envelope.dump(), "application/json");
        Answer answer;
        if (!result) return answer;
        answer.http = result->status;
        answer.exceptionHeader = result->has_header("EXCEPTION_WHAT");
        std::string body = result->body;
        // The packed reply arrives as a JSON string; its quotes are not part of the codec and
        // would spoil the decoding.
        std::erase(body, '"');
        if (auto text = Util::TryGZipDecompressString(body)) answer.reply = Json::parse(*text);
        return answer;
    }
    static Json Verify(const std::string& gorder, const std::string& sorder, const std::string& product,
                       const std::string& receipt) {
        return Json{{"gorder_id", gorder}, {"sorder_id", sorder}, {"production_id", product},
                    {"receipt", receipt},  {"is_patch", false},   {"api_version", 1}};
    }
    // Signs with the configured key unless the caller passes another, which gives a well-formed
    // receipt with the wrong signature.
    static std::string Signed(const std::string& sorder, const std::string& product,
                              const std::string& key = StoreReceipt::configuredKey()) {
        return StoreReceipt::sign(key, {sorder, product});
    }

    OrderServer server_{OrderServer::Options{}};
};

TEST_F(OrderServerTest, OnlyAReceiptTheStoreSignedForThatOrderAndProductIsRewarded) {
    std::string edited = Signed("SO-1", "com.m3.gems6");
    // Only the order id in the readable part changes; the signature still belongs to SO-1. The
    // request names SO-9 as well, so the mismatch of the signature is the only thing left to
    // refuse.
    edited.replace(edited.find("SO-1"), 4, "SO-9");
    struct Case {
        const char* name;
        Json request;
        int status;
    } cases[] = {
        {"another key", Verify("g1", "SO-1", "com.m3.gems6", Signed("SO-1", "com.m3.gems6", "other key")), 9},
        {"edited receipt", Verify("g1", "SO-9", "com.m3.gems6", edited), 9},
        {"not a receipt", Verify("g1", "SO-1", "com.m3.gems6", "receipt-1"), 9},
        {"another store order", Verify("g1", "SO-2", "com.m3.gems6", Signed("SO-1", "com.m3.gems6")), 10},
        {"another product", Verify("g1", "SO-1", "com.m3.gems68", Signed("SO-1", "com.m3.gems6")), 10},
        {"the store's receipt", Verify("g1", "SO-1", "com.m3.gems6", Signed("SO-1", "com.m3.gems6")), 0},
    };
    // Status 9 means the signature failed, 10 that a genuine receipt belongs to another order or
    // product. "com.m3.gems68" begins with "com.m3.gems6", so the product must be compared whole.
    // The accepted claim comes last and reuses g1 and SO-1, which shows that the refusals recorded
    // nothing.
    for (const Case& c : cases) {
        const Answer answer = Post("verify_gorder_id", c.request);
        // A refusal is still HTTP 200; the verdict is in the status field alone.
        EXPECT_EQ(answer.http, 200) << c.name;
        EXPECT_EQ(answer.reply["status"], c.status) << c.name;
    }
}

TEST_F(OrderServerTest, AStoreOrderGetsTheSameAwardsUntilTheClientHasThemAndNeverTwiceAfter) {
    const Json first = Verify("gorder-1", "SO-1", "com.m3.gems6", Signed("SO-1", "com.m3.gems6"));
    const Answer paid = Post("verify_gorder_id", first);
    ASSERT_EQ(paid.reply["status"], 0);
    EXPECT_EQ(paid.reply["awards"], "gems:60");

    // The answer was lost: asking again, with or without the order id, gives the same awards.
    for (const Json& again : {first, Verify("", "SO-1", "com.m3.gems6", Signed("SO-1", "com.m3.gems6"))}) {
        const Answer repeated = Post("verify_gorder_id", again);
        EXPECT_EQ(repeated.reply["status"], 0);
        EXPECT_EQ(repeated.reply["awards"], "gems:60");
        // Even when the claim carries no order id, the server finds the order by SO-1 and names it
        // in the answer.
        EXPECT_EQ(repeated.reply["gorder_id"], "gorder-1");
    }
    // Another order claiming the same payment is refused.
    EXPECT_EQ(Post("verify_gorder_id", Verify("gorder-2", "SO-1", "com.m3.gems6", Signed("SO-1", "com.m3.gems6")))
                  .reply["status"],
              13);

    const Answer acknowledged =
        Post("gorder_patch", Json{{"gorder_id", "gorder-1"}, {"client_status", "client_acquired"}, {"api_version", 1}});
    EXPECT_EQ(acknowledged.reply["status"], 0);
    // The very request that was answered with 0 twice now gets 13: the acknowledgement, not the
    // first answer, closes the store order.
    EXPECT_EQ(Post("verify_gorder_id", first).reply["status"], 13);
}

TEST_F(OrderServerTest, ARequestWithFieldsOfTheWrongTypeIsAnswered400WithTheServersOwnReply) {
    Json request = Verify("gorder-1", "SO-1", "com.m3.gems6", Signed("SO-1", "com.m3.gems6"));
    // A text where a boolean belongs; the receipt and ids stay valid, so the type alone causes the
    // refusal.
    request["is_patch"] = "yes";
    const Answer answer = Post("verify_gorder_id", request);
    EXPECT_EQ(answer.http, 400);
    EXPECT_FALSE(answer.exceptionHeader);
    EXPECT_EQ(answer.reply["status"], 2);
    // Nothing was recorded: the well-formed request is rewarded.
    request["is_patch"] = false;
    EXPECT_EQ(Post("verify_gorder_id", request).reply["status"], 0);
}

}  // namespace
