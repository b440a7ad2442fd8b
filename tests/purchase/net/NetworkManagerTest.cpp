// The order-server client against the development order server: the codec and records on the
// wire, block times and single flight, which failures are retried, and the fan-out of a failure
// to every queued request.

#include <gmock/gmock.h>

#include "purchase/PurchaseTestSupport.h"
#include "purchase/net/GZip.h"
#include "purchase/net/NetworkManager.h"
#include "purchase/net/Protocols.h"

namespace {

using namespace brivane::common::iap;
using ::testing::Contains;
using ::testing::HasSubstr;

// The number of calls is kept beside the last answer, because a request answered twice would
// otherwise look the same as one answered once.
struct Reply {
    int calls = 0;
    std::shared_ptr<ResponseData> data;
    std::shared_ptr<RequestData> request;
};

// The callback holds a reference to the reply, so the Reply must outlive the request; the tests
// declare it before they send.
NetworkManager::NetworkResponse Record(Reply& reply) {
    return [&reply](std::shared_ptr<ResponseData> data, std::shared_ptr<RequestData> request) {
        ++reply.calls;
        reply.data = std::move(data);
        reply.request = std::move(request);
    };
}

class NetworkManagerTest : public purchasetest::PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        client_ = NetworkManager::CreateInstance();
        // Request looks up the address by protocol name in what is registered here; RequestWithUrl
        // is given its address by the caller.
        for (const char* protocol : OrderServer::Protocols) client_->AddProtocolUrl(protocol, Url(protocol));
    }
    // Pumps until the first answer and then insists on exactly one. A larger dt passes the
    // client's waits between tries in fewer steps. The checks are EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    Reply Wait(Reply& reply, float dt = 1.0f / 60.0f) {
        EXPECT_TRUE(PumpUntil([&] { return reply.calls > 0; }, dt));
        EXPECT_EQ(reply.calls, 1);
        return reply;
    }
    std::shared_ptr<GorderPatchSendData> Patch(const std::string& order) {
        auto data = std::make_shared<GorderPatchSendData>();
        data->gorder_id = order;
        return data;
    }

    NetworkManager* client_ = nullptr;
};

TEST_F(NetworkManagerTest, CodecRoundTripsTextAndLeavesTheEmptyTextEmpty) {
    // The text mixes multi-byte characters with "+", "/" and "=", so the round trip must keep
    // bytes as they are, and those three signs must not be confused with the packed form.
    const std::string text = R"({"name":"Zoë","city":"東京","sign":"a+b/c=d"})";
    const std::string packed = GZip::GZipCompressString(text);
    EXPECT_EQ(packed.find_first_of("+/="), std::string::npos);
    EXPECT_EQ(GZip::GZipDecompressString(packed), text);
    EXPECT_EQ(GZip::GZipCompressString(""), "");
    // The empty text decodes to a present but empty value, while text that is not in the codec
    // gives no value at all; callers can tell the two apart.
    EXPECT_EQ(GZip::GZipDecompressString(""), "");
    EXPECT_FALSE(GZip::GZipDecompressString("not the codec"));
}

TEST_F(NetworkManagerTest, RequestAndReplyRecordsCrossTheWireInOrder) {
    auto data = std::make_shared<GetShopInfoSendData>();
    data->api_version = 7;
    Reply reply;
    // The last argument is the silence flag. The returned id is 1 or more for an accepted request
    // and -1 for a refused one.
    const int64_t id = client_->Request(ProtocolNames::PROTOCOL_GET_SHOP_INFO, data, Record(reply), true);
    EXPECT_GE(id, 1);
    Wait(reply);

    const auto calls = server_->Calls();
    ASSERT_EQ(calls.size(), 1u);
    // Both sides are ordered JSON, so the comparison covers the order of the fields as well as
    // their values.
    EXPECT_EQ(calls[0].request, data->ToJson());
    EXPECT_EQ(calls[0].request.begin().key(), "user_id");
    EXPECT_EQ(calls[0].request["api_version"], 7);

    // The cast succeeds only if the client built the reply record that belongs to this protocol
    // and not just the common base.
    auto catalogue = std::dynamic_pointer_cast<GetShopInfoReceiveData>(reply.data);
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->requestID, static_cast<uint32_t>(id));
    EXPECT_EQ(catalogue->status, 0);
    ASSERT_TRUE(catalogue->info);
    ASSERT_EQ(catalogue->info->size(), 4u);
    EXPECT_TRUE((*catalogue->info)[1]->Subscription());
    EXPECT_EQ((*catalogue->info)[0]->price_cn, 6.0);
    EXPECT_EQ(reply.request, data);  // the very record that was passed in
}

// Two separate rules are tested: get_shop_info is refused when it follows too soon, gorder_patch
// while an earlier one is still running.
TEST_F(NetworkManagerTest, BlockTimesRefuseCloseRequestsAndSingleFlightRefusesWhileOneRuns) {
    Reply first, second, third;
    const int64_t firstId = client_->Request(ProtocolNames::PROTOCOL_GET_SHOP_INFO, nullptr, Record(first), true);
    // A protocol with request fields refuses the envelope alone.
    EXPECT_EQ(firstId, -1);
    // Already answered without a single pump: refusals call back inside Request itself.
    EXPECT_EQ(first.calls, 1);
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("协议[get_shop_info]传入的请求类型错误!")));

    // Accepted straight after the refusal above, so a refused request does not start the block
    // time.
    ASSERT_GE(client_->Request(ProtocolNames::PROTOCOL_GET_SHOP_INFO, std::make_shared<GetShopInfoSendData>(),
                               Record(second), true), 1);
    // The block time lies between the two steps: 0.3 after the accepted request the third is
    // refused, at 0.6 the fourth passes. The refused third did not restart it, or the fourth would
    // be only 0.3 along and refused too.
    Step(1, 0.3f);
    EXPECT_EQ(client_->Request(ProtocolNames::PROTOCOL_GET_SHOP_INFO, std::make_shared<GetShopInfoSendData>(),
                               Record(third), true), -1);
    ASSERT_EQ(third.calls, 1);  // answered at once
    EXPECT_EQ(third.data->status, -1);
    // A refused request never gets an id, so its answer carries 0.
    EXPECT_EQ(third.data->requestID, 0u);
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("协议[get_shop_info]的连续请求被阻止!")));
    Step(1, 0.3f);
    Reply fourth;
    EXPECT_GE(client_->Request(ProtocolNames::PROTOCOL_GET_SHOP_INFO, std::make_shared<GetShopInfoSendData>(),
                               Record(fourth), true), 1);

    Reply patchA, patchB, patchC;
    // A queued behaviour serves one call: G1 gets status 5, and G3 later gets the server's own 0.
    server_->QueueBehaviour("gorder_patch", {200, 5, 0});
    ASSERT_GE(client_->Request(ProtocolNames::PROTOCOL_GORDER_PATCH, Patch("G1"), Record(patchA), true), 1);
    // Refused although it names another order, since the limit is on the protocol and not on the
    // order.
    EXPECT_EQ(client_->Request(ProtocolNames::PROTOCOL_GORDER_PATCH, Patch("G2"), Record(patchB), true), -1);
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("协议[gorder_patch]同一时间只能存在一个请求")));
    Wait(patchA);
    EXPECT_EQ(patchA.data->status, 5);  // any outcome frees the protocol
    EXPECT_GE(client_->Request(ProtocolNames::PROTOCOL_GORDER_PATCH, Patch("G3"), Record(patchC), true), 1);
    Wait(patchC);
    EXPECT_EQ(patchC.data->status, 0);
}

// Each of these HTTP codes becomes a negative status of the client's own, which keeps it apart
// from the server's verdicts: 500 and 503 give -4, 403 gives -2, 404 gives -3.
TEST_F(NetworkManagerTest, ServerErrorsAreNotRetried) {
    struct Case {
        int http;
        int32_t code;
    };
    for (const Case& c : {Case{500, -4}, Case{503, -4}, Case{403, -2}, Case{404, -3}}) {
        // The server's count runs on through the cases, so each case compares with the count it
        // started from.
        const int32_t before = server_->CallCount("verify_gorder_id");
        server_->QueueBehaviour("verify_gorder_id", {c.http, std::nullopt, 0});
        Reply reply;
        client_->Request(ProtocolNames::PROTOCOL_VERIFY_GORDER_ID, std::make_shared<VerifyGorderIdSendData>(),
                         Record(reply), true);
        Wait(reply, 0.25f);
        EXPECT_EQ(reply.data->status, c.code) << c.http;
        // The condition is never true, so the pump runs to its limit. The bad behaviour was queued
        // for one call only, and a retry would show as before + 2.
        PumpUntil([] { return false; }, 0.5f, 10);  // time for a retry, were there one
        EXPECT_EQ(server_->CallCount("verify_gorder_id"), before + 1) << c.http;
    }
}

// Requests run one after another, so the two sent later are still queued while the first uses up
// its tries. Its final failure answers them too, each with status -1 and its own id, without
// sending them.
TEST_F(NetworkManagerTest, OtherFailuresAreTriedFourTimesThenFailEveryQueuedRequest) {
    // A standing behaviour, since every try must meet the 400; a queued one would let the second
    // try succeed.
    server_->SetBehaviour("verify_gorder_id", {400, std::nullopt, 0});
    Reply failing, queuedA, queuedB;
    const int64_t failingId = client_->Request(ProtocolNames::PROTOCOL_VERIFY_GORDER_ID,
                                               std::make_shared<VerifyGorderIdSendData>(), Record(failing), true);
    const int64_t idA = client_->Request(ProtocolNames::PROTOCOL_GORDER_PATCH, Patch("G1"), Record(queuedA), true);
    const int64_t idB = client_->Request(ProtocolNames::PROTOCOL_GENERATE_GORDER_ID,
                                         std::make_shared<GenerateGorderIdSendData>(), Record(queuedB), false);
    Wait(failing, 0.25f);
    EXPECT_EQ(failing.data->status, -1);
    EXPECT_EQ(failing.data->requestID, static_cast<uint32_t>(failingId));
    // The first try and three retries.
    EXPECT_EQ(server_->CallCount("verify_gorder_id"), 4);
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("retring [verify_gorder_id] num 2")));
    ASSERT_EQ(queuedA.calls, 1);
    ASSERT_EQ(queuedB.calls, 1);
    EXPECT_EQ(queuedA.data->status, -1);
    EXPECT_EQ(queuedA.data->requestID, static_cast<uint32_t>(idA));
    EXPECT_EQ(queuedB.data->requestID, static_cast<uint32_t>(idB));
    EXPECT_TRUE(client_->IsIdle());
    // The queued report never reached the server, so its failure says nothing about the order
    // itself.
    EXPECT_EQ(server_->CallCount("gorder_patch"), 0);
    // The dropped requests' block records went with them.
    Reply again;
    EXPECT_GE(client_->Request(ProtocolNames::PROTOCOL_GORDER_PATCH, Patch("G1"), Record(again), true), 1);
}

TEST_F(NetworkManagerTest, OrderServerAddressesMustBeHttpsUnlessLoopback) {
    struct Case {
        const char* url;
        bool allowed;
    };
    for (const Case& c : {Case{"https://orders.example.com/verify", true}, Case{"http://127.0.0.1:9/x", true},
                          Case{"http://[::1]:9/x", true}, Case{"http://localhost/x", true},
                          Case{"http://orders.example.com/verify", false}, Case{"HTTP://10.0.0.1/x", false},
                          Case{"http://127.0.0.1.evil.com/x", false}, Case{"http://127.0.0.1@evil.com/x", false},
                          Case{"ftp://127.0.0.1/x", false}, Case{"orders", false}})
        EXPECT_EQ(NetworkManager::IsAllowedUrl(c.url), c.allowed) << c.url;

    Reply reply;
    // An address handed in directly passes the same check as a registered one, and its refusal
    // reaches the callback as status -1.
    client_->RequestWithUrl(ProtocolNames::PROTOCOL_VERIFY_GORDER_ID, std::string("http://orders.example.com/verify"),
                            std::make_shared<VerifyGorderIdSendData>(), Record(reply), true);
    Wait(reply);
    EXPECT_EQ(reply.data->status, -1);
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("协议 verify_gorder_id 的Url获取失败")));
}

TEST_F(NetworkManagerTest, NoNetworkAndUnknownProtocolsAreRefusedAtOnce) {
    reachable_ = false;
    Reply offline;
    EXPECT_EQ(client_->Request(ProtocolNames::PROTOCOL_VERIFY_GORDER_ID, std::make_shared<VerifyGorderIdSendData>(),
                               Record(offline), true), -1);
    EXPECT_EQ(offline.calls, 1);
    // Back on the network, so that the next refusal can only come from the unknown name.
    reachable_ = true;
    Reply unknown;
    EXPECT_EQ(client_->Request("no_such_protocol", nullptr, Record(unknown), true), -1);
    EXPECT_EQ(unknown.calls, 1);
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("协议[no_such_protocol]不存在!")));
    // Neither refusal sent anything to the server.
    EXPECT_EQ(server_->Calls().size(), 0u);
}

TEST_F(NetworkManagerTest, ASlowVisibleRequestIsWaitedOnAndASilentOneIsNot) {
    struct Case {
        bool silence;
        bool waited;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        // The reply is held back long enough for several pumps of 0.1 to pass while the request
        // runs.
        server_->QueueBehaviour("generate_gorder_id", {200, std::nullopt, 300});
        Reply reply;
        bool waited = false;
        client_->Request(ProtocolNames::PROTOCOL_GENERATE_GORDER_ID, std::make_shared<GenerateGorderIdSendData>(),
                         Record(reply), c.silence);
        ASSERT_TRUE(PumpUntil([&] {
            // Sampled on each pump and remembered, because the waiting sign is already gone when
            // the answer has arrived.
            waited = waited || client_->IsWaittingUIShowing();
            return reply.calls > 0;
        }, 0.1f));
        EXPECT_EQ(waited, c.waited) << c.silence;
        EXPECT_FALSE(client_->IsWaittingUIShowing());
        Step(1, 1.0f);  // past the block time
    }
}

// The HTTP code is 200, but the fourth field spoils the body. The client must still answer with
// the request's own id, and with -1, so the caller does not take it for a decision on the order.
TEST_F(NetworkManagerTest, AReplyThatDoesNotDecodeIsAnsweredOnceAsNoVerdict) {
    server_->QueueBehaviour("verify_gorder_id", {200, std::nullopt, 0, true});
    Reply reply;
    const int64_t id = client_->Request(ProtocolNames::PROTOCOL_VERIFY_GORDER_ID,
                                        std::make_shared<VerifyGorderIdSendData>(), Record(reply), true);
    Wait(reply);
    // More time after the answer, so that a late second callback would be counted.
    PumpUntil([] { return false; }, 0.5f, 10);
    EXPECT_EQ(reply.calls, 1);
    EXPECT_EQ(reply.data->status, -1);
    EXPECT_EQ(reply.data->requestID, static_cast<uint32_t>(id));
    EXPECT_TRUE(client_->IsIdle());
}

}  // namespace

namespace {

using namespace brivane::common::iap;

// Order ids and the receipt are masked, while the product id stays readable. Members of the common
// base, such as user_id and device_id, are left out altogether.
TEST(NetworkDataDumpTest, DumpsShowTheRecordsOwnMembersAndHideIdsAndSecrets) {
    VerifyGorderIdSendData request;
    request.gorder_id = "gorder-42";
    request.sorder_id = "SO-42";
    request.receipt = "receipt-42";
    request.production_id = "com.m3.gems6";
    // The argument is the depth of indentation: depth 1 puts four spaces before each member.
    const std::string dump = request.ToString(1);
    EXPECT_NE(dump.find("    [production_id:com.m3.gems6]\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("    [is_patch:False]\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("[receipt:***]"), std::string::npos) << dump;
    // The last two are searched with bracket and colon, so they match a member's name and not some
    // value that contains the word.
    for (const char* hidden : {"gorder-42", "SO-42", "receipt-42", "[user_id:", "[device_id:"})
        EXPECT_EQ(dump.find(hidden), std::string::npos) << hidden;
    // A request with no members of its own leaves nothing to print, not even a heading.
    EXPECT_EQ(BlankRequestData().ToString(0), "");

    VerifyGorderIdReceiveData reply;
    reply.subscription = std::make_shared<SubscriptionReceiveData>();
    reply.subscription->account_status = 4;
    // The nested record is printed one level deeper than its owner, so at depth 0 its members
    // start with four spaces.
    EXPECT_NE(reply.ToString(0).find("[subscription:\n    [is_expired:False]\n    [account_status:4]\n"), std::string::npos)
        << reply.ToString(0);
}

}  // namespace
