/*
 * Checks how the message bus behaves when the set of receivers, the filter or the bus itself
 * changes, above all in the middle of a delivery. Receivers register with the bus, a post calls
 * them one after another in that order before it returns, and each call leaves an entry in one
 * shared log that the tests compare whole. To act during a delivery, a test gives a recorder a
 * hook that posts, registers, removes, throws or destroys the bus. The fixture drops the bus
 * before and after each test, so no receiver or filter carries over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/MsgDispatch.h"

using namespace MatchThree;

namespace {

// Records every call as "<name>(<type>)" in a log shared by all receivers of a test; an
// optional hook runs inside receiveMsg.
class Recorder : public MsgDispatchDelegate {
public:
    // The log is kept by reference, so it must outlive the recorder.
    Recorder(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}

    void receiveMsg(MsgDispatchType msg, const std::shared_ptr<MsgBase>& msgData) override {
        // The type travels twice, as an argument and inside the message, and the two must agree.
        EXPECT_EQ(msg, msgData->MsgType);
        // The entry is written before the hook runs. So a nested post's entries follow the call
        // that caused them, and a receiver that throws is still logged.
        log.push_back(name + "(" + std::to_string(msg) + ")");
        if (onReceive) onReceive(msg);
    }

    std::string name;
    std::vector<std::string>& log;
    std::function<void(MsgDispatchType)> onReceive;
};

class MsgDispatchTest : public ::testing::Test {
protected:
    void SetUp() override { MsgDispatch::destroyInstance(); }
    void TearDown() override { MsgDispatch::destroyInstance(); }

    // Asks for the instance on every call: several tests destroy the bus midway, and a kept
    // reference would then point at the old one.
    static MsgDispatch& bus() { return MsgDispatch::getInstance(); }
    static void post(MsgDispatchType type) { bus().postMsg(type, std::make_shared<MsgBase>(type)); }

    // Declared before the recorders that refer to it, so it is destroyed after them.
    std::vector<std::string> log;
    Recorder a{"A", log}, b{"B", log}, c{"C", log};
};

// B posts 84 while it handles 82. That post runs through A, B and C before B returns, and only
// then does C get its 82.
TEST_F(MsgDispatchTest, NestedPostCompletesBeforeTheOuterDeliveryGoesOn) {
    for (auto* r : {&a, &b, &c}) bus().registMsgReceive(r);
    b.onReceive = [](MsgDispatchType msg) {
        // B also receives the message it posts here; without this check it would post again
        // without end.
        if (msg == Msg_GameStateChange) post(Msg_GameOver);
    };
    post(Msg_GameStateChange);
    EXPECT_EQ(log, (std::vector<std::string>{"A(82)", "B(82)", "A(84)", "B(84)", "C(84)", "C(82)"}));
}

// The second registration of A neither adds a call nor moves A behind B.
TEST_F(MsgDispatchTest, RegisteringTwiceDeliversOnceAndRemovingAStrangerChangesNothing) {
    bus().registMsgReceive(&a);
    bus().registMsgReceive(&b);
    bus().registMsgReceive(&a);
    bus().removeMsgReceive(&c);
    post(Msg_IntoNextTurn);
    EXPECT_EQ(log, (std::vector<std::string>{"A(81)", "B(81)"}));
}

// Additions wait, removals do not: D, registered during the 83 post, first hears 81, while C,
// removed before its turn, already misses 83. D stands after B because it joined last.
TEST_F(MsgDispatchTest, ChangesDuringAPostTakeEffectFromTheNextPost) {
    for (auto* r : {&a, &b, &c}) bus().registMsgReceive(r);
    Recorder d{"D", log};
    // A removes itself and registers D; B removes C, which this post then skips.
    a.onReceive = [&](MsgDispatchType) {
        bus().removeMsgReceive(&a);
        bus().registMsgReceive(&d);
    };
    b.onReceive = [&](MsgDispatchType) { bus().removeMsgReceive(&c); };
    post(Msg_AllComplete);
    post(Msg_IntoNextTurn);
    EXPECT_EQ(log, (std::vector<std::string>{"A(83)", "B(83)", "B(81)", "D(81)"}));
}

TEST_F(MsgDispatchTest, ClearingDuringAPostStopsTheRestAndADestroyedReceiverLeavesTheBus) {
    bus().registMsgReceive(&a);
    {
        // Leaves scope while still registered. Its destructor has to take it off the bus, or the
        // posts below would call a dead object.
        Recorder gone{"G", log};
        bus().registMsgReceive(&gone);
        EXPECT_TRUE(bus().isRegistered(&gone));
    }
    bus().registMsgReceive(&b);
    a.onReceive = [](MsgDispatchType) { bus().clearMsgReceive(); };
    post(Msg_ChessBoardWillChange);
    // Reaches nobody: the clearing in the first post removed the registrations as well as stopping
    // B's turn.
    post(Msg_ChessBoardWillChange);
    EXPECT_EQ(log, (std::vector<std::string>{"A(1)"}));
}

// The bus lets the exception through to the caller of post, so C misses the first message. The
// second post shows that all three are still registered, in the same order.
TEST_F(MsgDispatchTest, AFailingReceiverEndsTheDeliveryAndReachesThePoster) {
    for (auto* r : {&a, &b, &c}) bus().registMsgReceive(r);
    b.onReceive = [](MsgDispatchType) { throw std::runtime_error("view failed"); };
    EXPECT_THROW(post(Msg_Shuffle), std::runtime_error);
    // An empty hook is skipped by receiveMsg, so B only logs from here on.
    b.onReceive = nullptr;
    post(Msg_Shuffle);
    EXPECT_EQ(log, (std::vector<std::string>{"A(27)", "B(27)", "A(27)", "B(27)", "C(27)"}));
}

// B is registered but gets nothing, as the bus goes away during A's turn.
TEST_F(MsgDispatchTest, DestroyingTheBusDuringAPostEndsThatPost) {
    bus().registMsgReceive(&a);
    bus().registMsgReceive(&b);
    a.onReceive = [](MsgDispatchType) { MsgDispatch::destroyInstance(); };
    post(Msg_GameOver);
    EXPECT_EQ(log, (std::vector<std::string>{"A(84)"}));
    EXPECT_FALSE(bus().isRegistered(&a));  // the next bus starts empty
}

// The calls run 84 to A, 27 to A, 27 to B, and there the bus goes. C then misses 27, and B and C
// miss 84, although C is registered on the new bus by that time.
TEST_F(MsgDispatchTest, DestroyingTheBusInANestedPostEndsTheOuterPostsAsWell) {
    for (auto* r : {&a, &b, &c}) bus().registMsgReceive(r);
    // A posts again; in that post B drops the bus and registers C on the next one.
    a.onReceive = [](MsgDispatchType msg) {
        if (msg == Msg_GameOver) post(Msg_Shuffle);
    };
    b.onReceive = [&](MsgDispatchType) {
        MsgDispatch::destroyInstance();
        bus().registMsgReceive(&c);
    };
    post(Msg_GameOver);
    EXPECT_EQ(log, (std::vector<std::string>{"A(84)", "A(27)", "B(27)"}));
    EXPECT_FALSE(bus().isRegistered(&a));
    EXPECT_TRUE(bus().isRegistered(&c));
}

// With a list set, a type passes if it is listed or is one of the two Msg_MatchSystem types, which
// pass unlisted. An empty list blocks nothing.
TEST_F(MsgDispatchTest, TheFilterLetsThroughOnlyItsTypesAndTheRangeEnds) {
    struct Case {
        std::vector<MsgDispatchType> limit;
        MsgDispatchType posted;
        bool delivered;
    };
    const std::vector<Case> cases = {
        {{Msg_BombMatch, Msg_GameOver}, Msg_GameStateChange, false},
        {{Msg_BombMatch, Msg_GameOver}, Msg_GameOver, true},
        {{Msg_BombMatch, Msg_GameOver}, Msg_MatchSystem_Start, true},
        {{Msg_BombMatch, Msg_GameOver}, Msg_MatchSystem_End, true},
        {{Msg_BombMatch, Msg_GameOver}, Msg_ChessBoardWillChange, false},
        {{Msg_BombMatch, Msg_GameOver}, Msg_CustomMarkCollect, false},
        {{}, Msg_GameStateChange, true},
    };
    bus().registMsgReceive(&a);
    bus().registMsgReceive(&b);
    for (const Case& tc : cases) {
        log.clear();
        bus().setMsgDispatchLimit(std::make_shared<MsgDispatch::DispatchLimit>(tc.limit));
        post(tc.posted);
        // Two receivers are registered, so a delivered post leaves two entries.
        EXPECT_EQ(log.size(), tc.delivered ? 2u : 0u) << "type " << tc.posted;
    }
}

// The bus shares the list and does not copy it: 87 passes because it was added after the list was
// set, and clearing empties the owner's list too.
TEST_F(MsgDispatchTest, TheFilterIsTheOwnersListAndClearingEmptiesIt) {
    bus().registMsgReceive(&a);
    auto limit = std::make_shared<MsgDispatch::DispatchLimit>(MsgDispatch::DispatchLimit{Msg_GameOver});
    bus().setMsgDispatchLimit(limit);
    limit->push_back(Msg_StepConsume);  // the owner's later change counts
    post(Msg_StepConsume);
    post(Msg_Shuffle);
    bus().clearMsgDispatchLimit();
    EXPECT_TRUE(limit->empty());
    post(Msg_Shuffle);
    EXPECT_EQ(log, (std::vector<std::string>{"A(87)", "A(27)"}));
}

TEST_F(MsgDispatchTest, ContentIsWantedOnlyWhereAReceiverThatGetsTheTypeReadsIt) {
    // Notes every type and reads the content of the game's end only (as a trace recorder does).
    class TypesOnly : public Recorder {
    public:
        using Recorder::Recorder;
        // Changes only the answer about content; the recorder still receives the other types.
        bool readsContentOf(MsgDispatchType msg) const override { return msg == Msg_GameOver; }
    };
    TypesOnly counter{"T", log};
    EXPECT_FALSE(bus().anyReadsContentOf(Msg_GameOver)) << "nobody listens";
    bus().registMsgReceive(&counter);
    EXPECT_TRUE(bus().anyReadsContentOf(Msg_GameOver));
    EXPECT_FALSE(bus().anyReadsContentOf(Msg_PiecesDrop));
    bus().registMsgReceive(&a);  // reads every content
    EXPECT_TRUE(bus().anyReadsContentOf(Msg_PiecesDrop));
    bus().setMsgDispatchLimit(std::make_shared<MsgDispatch::DispatchLimit>(MsgDispatch::DispatchLimit{Msg_GameOver}));
    // The recorder A would read this content, but the filter keeps the type from it.
    EXPECT_FALSE(bus().anyReadsContentOf(Msg_PiecesDrop)) << "filtered out, it reaches nobody";
    EXPECT_TRUE(bus().anyReadsContentOf(Msg_GameOver));
}

TEST_F(MsgDispatchTest, EachThreadHasItsOwnBus) {
    bus().registMsgReceive(&a);
    // Starts as true, so the check below fails unless the thread really wrote its answer.
    bool otherThreadSawReceiver = true;
    std::thread battle([&] {
        otherThreadSawReceiver = MsgDispatch::getInstance().isRegistered(&a);
        // Drops the bus of this thread alone; the last check shows that the main thread's bus kept
        // its receiver.
        MsgDispatch::destroyInstance();
    });
    battle.join();
    EXPECT_FALSE(otherThreadSawReceiver);
    EXPECT_TRUE(bus().isRegistered(&a));
}

}  // namespace
