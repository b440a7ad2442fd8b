/*
 * Splits a leaderboard into data that views read, an instance, and the work that fetches it, a
 * request. The registry shares ownership of both; a request holds its instance strongly while the
 * instance points back weakly, so the two form no ownership cycle. A concrete request derives from
 * LeaderboardLoadRequest for attempts and retries and from ILeaderboardLoad for the actual call.
 * Load state and the dirty flag are separate, so old rows stay readable while a reload runs.
 */
#pragma once
// The leaderboard cache: one instance per leaderboard name with its rows, load state and age;
// reusable load requests that ask the clan facade and turn the reply into rows; a registry that
// loads on demand, reloads dirty or expired leaderboards and retries failures with growing
// pauses. Main thread only; ages run on the clan clock (the engine's stepped clock).

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Leaderboard::Core {

class ILeaderboardEntry {
public:
    // The virtual destructor lets rows be deleted through this type and cast back to their
    // concrete type with dynamic_cast.
    virtual ~ILeaderboardEntry() = default;
};

using Entries = std::vector<std::shared_ptr<ILeaderboardEntry>>;
class LeaderboardLoadRequest;

class LeaderboardInstance {
public:
    enum class LoadStatus : int32_t { None = 0, Loaded = 1, Loading = 2 };
    static constexpr int DefaultRefreshIntervalSeconds = 600;

    explicit LeaderboardInstance(std::string name, int refreshInterval = DefaultRefreshIntervalSeconds,
                                 int entryRange = 100, int entryOffset = 0);

    bool IsLoading() const { return loadStatus == LoadStatus::Loading; }
    bool IsLoaded() const { return loadStatus == LoadStatus::Loaded; }
    // Loaded rows that were marked dirty are not valid, which is what makes LoadLeaderboardEntries
    // fetch them again.
    bool IsValid() const { return loadStatus == LoadStatus::Loaded && !isDirty; }
    bool IsDirty() const { return isDirty; }
    const std::string& LeaderboardName() const { return leaderboardName; }
    // Null until a first reply has arrived, and again once nobody owns that request any longer.
    std::shared_ptr<LeaderboardLoadRequest> CacheLoadRequest() const { return cachedLoadRequest.lock(); }
    void SetDirty() { isDirty = true; }
    bool IsExpired() const;
    // Returns a copy of the list, empty before the first load, but the row objects themselves are
    // shared with the cache.
    Entries GetLeaderboardEntries() const { return leaderboardEntries ? *leaderboardEntries : Entries{}; }
    int GetLeaderboardEntryCount() const { return leaderboardEntries ? static_cast<int>(leaderboardEntries->size()) : 0; }
    void SetLoading(bool isLoading) { loadStatus = isLoading ? LoadStatus::Loading : LoadStatus::Loaded; }
    void SetLoadResult(bool isSuccess, const std::shared_ptr<Entries>& entries);
    void SetCacheLoadRequest(const std::shared_ptr<LeaderboardLoadRequest>& loadRequest) { cachedLoadRequest = loadRequest; }
    void UploadScore(int score);
    LoadStatus Status() const { return loadStatus; }

private:
    std::string leaderboardName;
    int entryRange;
    int entryOffset;
    LoadStatus loadStatus = LoadStatus::None;
    std::shared_ptr<Entries> leaderboardEntries;
    double lastRefreshTime;
    int refreshIntervalSeconds;
    // Starts true, so a new instance is not valid before its first successful load.
    bool isDirty = true;
    std::weak_ptr<LeaderboardLoadRequest> cachedLoadRequest;
};

using LoadCompletion = std::function<void(bool success, const std::shared_ptr<Entries>& rows)>;

// The part a concrete request supplies. Load may call the completion before it returns or later; a
// failure is reported with false and starts the retry wait.
class ILeaderboardLoad {
public:
    virtual ~ILeaderboardLoad() = default;
    // True lets the registry's Update reload a dirty leaderboard unasked; with false it is
    // reloaded only when LoadLeaderboardEntries is called for it.
    virtual bool IsSupportRefresh() const = 0;
    virtual void Load(LoadCompletion onRequestComplete) = 0;
};

// Must be owned by a shared_ptr before it is started, because replies use weak_from_this and
// shared_from_this. The same object can be started again after it has finished.
class LeaderboardLoadRequest : public std::enable_shared_from_this<LeaderboardLoadRequest> {
public:
    // Waits in seconds, picked by the number of retries already made.
    static constexpr int RetryIntervals[5] = {5, 10, 15, 30, 60};

    explicit LeaderboardLoadRequest(std::string name);
    virtual ~LeaderboardLoadRequest() = default;

    void StartRequest(const std::shared_ptr<LeaderboardInstance>& instance);
    // Reports a result on behalf of the newest attempt, whichever attempt it really belongs to.
    void OnLeaderboardEntryLoaded(bool isSuccess, const std::shared_ptr<Entries>& entries) {
        OnLoaded(attempt, isSuccess, entries);
    }
    bool CanRetry() const;
    // The index stops at the last entry: 0 retries give 5 seconds, 3 give 30, and 4 or more give
    // 60.
    int GetCurrentRetryWaitSeconds() const { return RetryIntervals[retryCount < 4 ? retryCount : 4]; }
    void Retry();
    // Ignores replies of every attempt started so far; a later attempt is heard again.
    void Dispose() { disposedUpTo = attempt; }
    bool IsDone() const { return isDone; }
    const std::string& LeaderboardName() const { return leaderboardName; }
    int RetryCount() const { return retryCount; }
    void AddRetry() { ++retryCount; }
    bool HasWorkingInstance() const { return workingLeaderboardInstance != nullptr; }
    const std::shared_ptr<LeaderboardInstance>& WorkingInstance() const { return workingLeaderboardInstance; }

private:
    void OnLoaded(uint64_t fromAttempt, bool isSuccess, const std::shared_ptr<Entries>& entries);

    std::shared_ptr<LeaderboardInstance> workingLeaderboardInstance;
    bool isDone = false;
    std::string leaderboardName;
    int retryCount = 0;
    double lastRetryTime;
    bool isTryRetry = false;
    // Raised before each Load, so the first real attempt is 1 and 0 means that none was made.
    uint64_t attempt = 0;
    uint64_t disposedUpTo = 0;
};

class Leaderboard {
public:
    std::shared_ptr<LeaderboardInstance> LoadLeaderboardEntries(const std::shared_ptr<LeaderboardLoadRequest>& request);
    void SetLeaderboardDirty(const std::string& leaderboardName);
    void SetAllLeaderboardDirty();
    void ClearAllLeaderboards();
    void Update();
    std::shared_ptr<LeaderboardInstance> GetLeaderboardInstance(const std::string& leaderboardName) const;
    std::shared_ptr<LeaderboardLoadRequest> GetLeaderboardLoadRequest(const std::string& leaderboardName) const;
    // Also counts requests waiting for a retry and finished ones that Update has not removed yet.
    std::size_t LoadingCount() const { return loadingRequests.size(); }

private:
    std::vector<std::shared_ptr<LeaderboardInstance>> leaderboardInstances;
    // Holds a request from its start until Update finds it done, which keeps it alive without
    // another owner.
    std::vector<std::shared_ptr<LeaderboardLoadRequest>> loadingRequests;
};

// The clock the cache ages and retries by, in seconds.
double NowSeconds();

}  // namespace Leaderboard::Core
