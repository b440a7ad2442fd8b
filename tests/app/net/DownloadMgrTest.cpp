// Download tasks against the development server: the limit of three, the pending list, retries
// spaced by their interval and bounded, exactly one completion, stop, size queries and the
// manager's disposal.

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "app/net/DownloadMgr.h"
#include "app/net/NetTestSupport.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

class DownloadMgrTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        manager_ = DownloadMgr::Instance();
        ASSERT_TRUE(manager_);
    }

    // A task for /res/<name> with its completions counted.
    std::shared_ptr<DownloadTask> Task(const std::string& name, std::vector<bool>& completions) {
        auto task = manager_->AddDownload(Url("/res/" + name), Local(name).string());
        task->OnComplete.Add(MakeDelegate<void(bool)>([&completions](bool ok) { completions.push_back(ok); }));
        return task;
    }

    DownloadMgr* manager_ = nullptr;
};

TEST_F(DownloadMgrTest, TheSameAddressGivesTheSameTask) {
    auto first = manager_->AddDownload(Url("/res/a"), Local("a").string());
    auto second = manager_->AddDownload(Url("/res/a"), Local("other").string());
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->LocalFilePath(), Local("a").string());
    EXPECT_EQ(manager_->AddDownload("", Local("a").string()), nullptr);
    EXPECT_EQ(manager_->GetDownload(Url("/res/a")), first);
}

TEST_F(DownloadMgrTest, AFourthTaskWaitsForAFreeSlotAndEveryTaskCompletesOnce) {
    for (const char* name : {"0", "1", "2", "3"}) nettest::WriteAll(Served(name), std::string("file ") + name);
    server_->SetDelay("/res/0", 300);
    server_->SetDelay("/res/1", 3000);
    server_->SetDelay("/res/2", 3000);
    std::vector<bool> completions;
    std::vector<std::shared_ptr<DownloadTask>> tasks;
    for (const char* name : {"0", "1", "2", "3"}) tasks.push_back(Task(name, completions));
    for (const auto& task : tasks) task->Start();  // added first, then started: no task blocks another
    EXPECT_EQ(manager_->GetDownloadingTaskCount(), 3);
    EXPECT_FALSE(manager_->CanStartDownloadImmediately());
    ASSERT_EQ(manager_->PendingDownloads().size(), 1u);
    EXPECT_FALSE(tasks[3]->IsDownloading());

    ASSERT_TRUE(PumpUntil([&] { return tasks[3]->IsComplete(); }));
    EXPECT_TRUE(tasks[0]->IsComplete());
    EXPECT_EQ(completions, (std::vector<bool>{true, true}));
    EXPECT_EQ(nettest::ReadAll(Local("3")), "file 3");
    EXPECT_EQ(manager_->GetDownload(Url("/res/3")), nullptr);  // a completed task leaves the manager
}

TEST_F(DownloadMgrTest, FailedTransfersAreRetriedAfterTheirIntervalWithinTheirCountThenFailOnce) {
    server_->SetStatus("/res/gone", 503);
    std::vector<bool> completions;
    auto task = Task("gone", completions);
    task->SetMaxRetryCount(2);
    task->Start();
    ASSERT_TRUE(PumpUntil([&] { return task->IsWaitForRetry(); }));
    EXPECT_EQ(server_->RequestCount("/res/gone"), 1);
    app_.Step(29, 1.0f);  // not yet 30 seconds
    EXPECT_EQ(server_->RequestCount("/res/gone"), 1);
    EXPECT_EQ(manager_->GetDownloadingTaskCount(), 1);  // the waiting task keeps its slot

    for (int retry = 1; retry <= 2; ++retry) {
        app_.Step(retry == 1 ? 2 : 31, 1.0f);  // past 30 seconds since the last failure
        ASSERT_TRUE(PumpUntil([&] { return task->IsWaitForRetry() || task->IsComplete(); })) << retry;
        EXPECT_EQ(task->RetriesUsed(), retry);
        EXPECT_EQ(server_->RequestCount("/res/gone"), 1 + retry);
    }
    EXPECT_TRUE(task->IsComplete());
    EXPECT_EQ(completions, (std::vector<bool>{false}));
    app_.Step(40, 1.0f);
    EXPECT_EQ(server_->RequestCount("/res/gone"), 3);
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("[download] task finished, but there has an error. message:")));
}

TEST_F(DownloadMgrTest, RetriesKeepTheLimitAndWaitWhileOffline) {
    for (const char* name : {"a", "b", "c"}) nettest::WriteAll(Served(name), name);
    for (const char* path : {"/res/a", "/res/b", "/res/c"}) server_->SetDelay(path, 5000);
    server_->SetStatus("/res/flaky", 503);
    std::vector<bool> completions;
    auto flaky = Task("flaky", completions);
    flaky->SetMaxRetryCount(5);
    flaky->Start();
    ASSERT_TRUE(PumpUntil([&] { return flaky->IsWaitForRetry(); }));
    for (const char* name : {"a", "b"}) Task(name, completions)->Start();
    app_.Step(31, 1.0f);  // the retry is due while two others run: a slot is free
    EXPECT_EQ(flaky->RetriesUsed(), 1);
    ASSERT_TRUE(PumpUntil([&] { return flaky->IsWaitForRetry(); }));

    Task("c", completions)->Start();  // three running: the due retry must wait for a slot
    app_.Step(31, 1.0f);
    EXPECT_EQ(flaky->RetriesUsed(), 1);
    EXPECT_LE(manager_->GetDownloadingTaskCount(), DownloadMgr::MaxDownloadingTaskLimit);

    manager_->GetDownload(Url("/res/c"))->Stop();
    Http::SetReachabilityCheck([] { return false; });
    app_.Step(1);
    EXPECT_EQ(flaky->RetriesUsed(), 1);  // offline: the wait starts again
    EXPECT_TRUE(flaky->IsWaitForRetry());
    EXPECT_FALSE(flaky->CanRetry());
}

TEST_F(DownloadMgrTest, StopCompletesWithFalseAndRemovesTheTask) {
    nettest::WriteAll(Served("slow"), "slow");
    server_->SetDelay("/res/slow", 3000);
    std::vector<bool> completions;
    auto task = Task("slow", completions);
    task->Start();
    ASSERT_TRUE(task->IsDownloading());
    task->Stop();
    EXPECT_EQ(completions, (std::vector<bool>{false}));
    EXPECT_EQ(manager_->GetDownload(Url("/res/slow")), nullptr);
    app_.Step(3);
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(DownloadMgrTest, SizeQueriesAnswerTheStoredLengthOrFalse) {
    nettest::WriteAll(Served("sized"), std::string(4321, 's'));
    std::vector<std::pair<bool, uint64_t>> answers;
    manager_->GetDownloadFileSizeAsync(Url("/res/sized"), [&](bool ok, uint64_t size) { answers.emplace_back(ok, size); });
    manager_->GetDownloadFileSizeAsync(Url("/res/missing"), [&](bool ok, uint64_t size) { answers.emplace_back(ok, size); });
    ASSERT_TRUE(PumpUntil([&] { return answers.size() == 2; }));
    EXPECT_THAT(answers, Contains(std::make_pair(true, uint64_t{4321})));
    EXPECT_THAT(answers, Contains(std::make_pair(false, uint64_t{0})));
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("[download] Get file size fail. Status Code: 404")));
}

TEST_F(DownloadMgrTest, DestroyingTheManagerDisposesEveryTask) {
    nettest::WriteAll(Served("slow"), "slow");
    server_->SetDelay("/res/slow", 3000);
    std::vector<bool> completions;
    std::vector<std::shared_ptr<DownloadTask>> tasks;
    for (int i = 0; i < 5; ++i) tasks.push_back(Task("slow?" + std::to_string(i), completions));
    tasks[0]->Start();
    platform::Object::Destroy(manager_->gameObject());
    app_.Step();
    for (const auto& task : tasks) EXPECT_TRUE(task->OnComplete.Empty());
    EXPECT_TRUE(completions.empty());  // disposed tasks tell nobody
    EXPECT_TRUE(tasks[0]->IsComplete());
}

}  // namespace
