/*
 * Keeps leaderboard instances by name and drives the requests that fill them.
 * LoadLeaderboardEntries finds or creates the instance, queues the request and starts it; the
 * reply comes back through OnLoaded, which stores the rows or notes a failure. Update has to be
 * called regularly, because it removes finished requests, starts due retries and reloads dirty
 * instances. The queue also tells whether a name already has a request, so a finished request
 * holds back a new one for its name until Update has taken it out.
 */
#include "clan/leaderboard/Leaderboard.h"

#include <limits>
#include <stdexcept>

#include "clan/net/Utils.h"

namespace Leaderboard::Core {

// The clock value is divided by ten million, so 25,000,000 becomes 2.5 seconds.
double NowSeconds() { return static_cast<double>(Clan::Utils::Now()) / 1e7; }

LeaderboardInstance::LeaderboardInstance(std::string name, int refreshInterval, int range, int offset)
    : leaderboardName(std::move(name)), entryRange(range), entryOffset(offset),
      lastRefreshTime(std::numeric_limits<double>::lowest()), refreshIntervalSeconds(refreshInterval) {}

bool LeaderboardInstance::IsExpired() const {
    // The age must exceed the interval: with 600, a leaderboard is still fresh at exactly 600
    // seconds. An instance that is loading or was never loaded does not expire.
    return loadStatus == LoadStatus::Loaded && NowSeconds() - lastRefreshTime > refreshIntervalSeconds;
}

void LeaderboardInstance::SetLoadResult(bool isSuccess, const std::shared_ptr<Entries>& entries) {
    // A failure leaves the previous rows, their age and the status alone, so IsLoading stays true
    // while the request waits for its retry.
    if (!isSuccess) return;
    loadStatus = LoadStatus::Loaded;
    leaderboardEntries = entries;
    lastRefreshTime = NowSeconds();
    isDirty = false;
}

void LeaderboardInstance::UploadScore(int) { throw std::logic_error("upload score is not indeed by now"); }

LeaderboardLoadRequest::LeaderboardLoadRequest(std::string name)
    : leaderboardName(std::move(name)), lastRetryTime(NowSeconds()) {}

void LeaderboardLoadRequest::StartRequest(const std::shared_ptr<LeaderboardInstance>& instance) {
    if (!instance) {
        OnLeaderboardEntryLoaded(false, nullptr);
        return;
    }
    workingLeaderboardInstance = instance;
    // Flag and status are set before Load, because a request may complete inside that call and its
    // result must not be overwritten.
    isDone = false;
    instance->SetLoading(true);
    auto* load = dynamic_cast<ILeaderboardLoad*>(this);
    if (!load) return;
    const uint64_t thisAttempt = ++attempt;
    // The callback holds the request weakly, so a pending reply does not prolong its life and is
    // dropped once the request is gone.
    std::weak_ptr<LeaderboardLoadRequest> weak = weak_from_this();
    load->Load([weak, thisAttempt](bool ok, const std::shared_ptr<Entries>& rows) {
        if (auto self = weak.lock()) self->OnLoaded(thisAttempt, ok, rows);
    });
}

void LeaderboardLoadRequest::OnLoaded(uint64_t fromAttempt, bool isSuccess, const std::shared_ptr<Entries>& entries) {
    // After a Dispose during attempt 2, replies 1 and 2 are dropped and reply 3 is heard. Zero
    // means nothing was disposed, which lets through a failure reported before the first attempt,
    // when the attempt number is still 0.
    if (fromAttempt <= disposedUpTo && disposedUpTo != 0) return;
    if (workingLeaderboardInstance) {
        workingLeaderboardInstance->SetCacheLoadRequest(shared_from_this());
        workingLeaderboardInstance->SetLoadResult(isSuccess, entries);
    }
    if (isSuccess) {
        isTryRetry = false;
        isDone = true;
    } else {
        isTryRetry = true;
        // The wait before a retry is counted from the moment the failure arrives.
        lastRetryTime = NowSeconds();
    }
}

bool LeaderboardLoadRequest::CanRetry() const {
    return isTryRetry && NowSeconds() - lastRetryTime >= GetCurrentRetryWaitSeconds();
}

void LeaderboardLoadRequest::Retry() {
    if (!workingLeaderboardInstance) return;
    StartRequest(workingLeaderboardInstance);
    // The raised count lengthens the wait that CanRetry asks for, from 5 to 10 seconds after the
    // first retry.
    ++retryCount;
}

std::shared_ptr<LeaderboardInstance> Leaderboard::LoadLeaderboardEntries(const std::shared_ptr<LeaderboardLoadRequest>& request) {
    if (!request || request->LeaderboardName().empty())
        throw std::invalid_argument("the leaderboard name to load is invalid.");
    const std::string& name = request->LeaderboardName();
    if (!dynamic_cast<ILeaderboardLoad*>(request.get()))
        throw std::invalid_argument("the leaderboard(" + name + ") request must implements interface <ILeaderboardLoad>");
    auto instance = GetLeaderboardInstance(name);
    if (!instance) {
        instance = std::make_shared<LeaderboardInstance>(name, 600, 100, 0);
        leaderboardInstances.push_back(instance);
    }
    // The instance is returned at once, possibly still without rows, so callers have to look at
    // its status. If it is loading or valid, or its name has a queued request, the request passed
    // in is not started.
    if (instance->IsLoading() || instance->IsValid() || GetLeaderboardLoadRequest(name)) return instance;
    loadingRequests.push_back(request);
    request->StartRequest(instance);
    return instance;
}

void Leaderboard::SetLeaderboardDirty(const std::string& leaderboardName) {
    if (auto instance = GetLeaderboardInstance(leaderboardName)) instance->SetDirty();
}

void Leaderboard::SetAllLeaderboardDirty() {
    for (auto& instance : leaderboardInstances) instance->SetDirty();
}

void Leaderboard::ClearAllLeaderboards() {
    // Other owners may still hold these requests, so emptying the queue alone would not silence
    // their replies.
    for (auto& request : loadingRequests) request->Dispose();
    loadingRequests.clear();
    leaderboardInstances.clear();
}

void Leaderboard::Update() {
    for (std::size_t i = 0; i < loadingRequests.size(); ++i) {
        auto request = loadingRequests[i];
        if (request->IsDone()) {
            loadingRequests.erase(loadingRequests.begin() + static_cast<std::ptrdiff_t>(i));
            // Erasing shifts the later elements, so the loop stops here and the remaining requests
            // wait for the next call.
            break;
        }
        if (request->CanRetry() && request->HasWorkingInstance()) {
            request->StartRequest(request->WorkingInstance());
            request->AddRetry();
        }
    }
    // The loop walks a copy, so changes to the registry's list during a reload cannot invalidate
    // the iteration. At most one reload starts per call.
    for (const auto& instance : std::vector(leaderboardInstances)) {
        auto cached = instance->CacheLoadRequest();
        auto* load = dynamic_cast<ILeaderboardLoad*>(cached.get());
        if (instance->IsLoaded() && instance->IsDirty() && load && load->IsSupportRefresh()) {
            LoadLeaderboardEntries(cached);
            break;
        }
        // Expiry only sets the flag; the check above picks it up in a later call.
        if (instance->IsExpired()) instance->SetDirty();
    }
}

std::shared_ptr<LeaderboardInstance> Leaderboard::GetLeaderboardInstance(const std::string& leaderboardName) const {
    for (const auto& instance : leaderboardInstances)
        if (instance->LeaderboardName() == leaderboardName) return instance;
    return nullptr;
}

std::shared_ptr<LeaderboardLoadRequest> Leaderboard::GetLeaderboardLoadRequest(const std::string& leaderboardName) const {
    for (const auto& request : loadingRequests)
        if (request->LeaderboardName() == leaderboardName) return request;
    return nullptr;
}

}  // namespace Leaderboard::Core
