/*
 * Keeps the started requests and the waiting ones in per-thread lists and drives them by polling.
 * SendRequest starts a request or queues it, and OnUpdate polls the active ones, drops the ended
 * ones and then refills the free slots from the queue. HTTPComponent ties this to the app's life:
 * Setup must come before the first send, and Quit ends it.
 */
#include "app/net/HTTPManager.h"

#include <algorithm>
#include <exception>

#include "app/net/HTTPRequest.h"
#include "app/root/Log.h"
#include "platform/core/Engine.h"
#include "platform/net/http/WebRequest.h"

namespace {

using RequestList = std::vector<std::shared_ptr<HTTPRequest>>;

// The manager's lists; the app runs one main thread, tests one per thread.
struct ManagerState {
    // Includes requests that have ended but are not yet removed; they hold their slot until a
    // later OnUpdate.
    RequestList activeRequests;
    RequestList requestQueue;
    RequestList removeRequests;
    bool isSetuped = false;
};

ManagerState& State() {
    static thread_local ManagerState state;
    return state;
}

bool Contains(const RequestList& list, const HTTPRequest* request) {
    return std::any_of(list.begin(), list.end(), [&](const auto& held) { return held.get() == request; });
}

}  // namespace

void HTTPManager::Setup() { State().isSetuped = true; }

bool HTTPManager::IsSetuped() { return State().isSetuped; }

const RequestList& HTTPManager::ActiveRequests() { return State().activeRequests; }

const RequestList& HTTPManager::RequestQueue() { return State().requestQueue; }

// Looked up at each call and not kept, so a request uses the engine that is current when it
// starts; null without an engine.
std::shared_ptr<platform::WebRequestPool> HTTPManager::Pool() {
    platform::Engine* engine = platform::Engine::Current();
    return engine ? platform::WebRequestPool::Of(*engine) : nullptr;
}

std::shared_ptr<HTTPRequest> HTTPManager::SendRequest(const std::shared_ptr<HTTPRequest>& request) {
    ManagerState& state = State();
    if (!state.isSetuped) {
        Log::LogError("HTTPManager has not been setuped, run Setup() first!");
        return nullptr;
    }
    if (state.activeRequests.size() >= static_cast<std::size_t>(MaxSupportConnections)) {
        request->State = HTTPRequestStates::Queued;
        state.requestQueue.push_back(request);
        return request;
    }
    // Compares objects, not addresses: two requests with the same Url both run.
    if (Contains(state.activeRequests, request.get())) {
        Log::LogWarning("HTTPManager same request to send, ignore. url:" + request->Url);
        return request;
    }
    // Listed before it starts, because StartProcess can run the callback at once, and a request
    // sent from there must find this slot taken.
    state.activeRequests.push_back(request);
    request->StartProcess();
    return request;
}

void HTTPManager::OnUpdate() {
    ManagerState& state = State();
    // Indexed on purpose: a callback of this pass may start a request, which is visited too.
    for (std::size_t i = 0; i < state.activeRequests.size(); ++i) {
        // Holds its own reference, since a callback that sends a request can make the vector
        // reallocate.
        const std::shared_ptr<HTTPRequest> request = state.activeRequests[i];
        switch (request->State) {
            // A request that finishes in this call is collected by the next OnUpdate, so its data
            // stays readable until then.
            case HTTPRequestStates::Processing: request->HandleProgress(); break;
            case HTTPRequestStates::Finished:
            case HTTPRequestStates::Aborted: state.removeRequests.push_back(request); break;
            default: break;
        }
    }
    for (const auto& request : state.removeRequests) {
        request->Dispose();
        std::erase(state.activeRequests, request);
    }
    state.removeRequests.clear();

    if (!CanProcessFromQueue()) return;
    // Lower numbers go first and equal ones keep their order of arrival: 5, 0, 1 becomes 0, 1, 5.
    // When all are 0 the order is already right.
    if (std::any_of(state.requestQueue.begin(), state.requestQueue.end(), [](const auto& r) { return r->Priority != 0; }))
        std::stable_sort(state.requestQueue.begin(), state.requestQueue.end(),
                         [](const auto& a, const auto& b) { return a->Priority < b->Priority; });
    // SendRequest puts back what finds no slot, so the loop must not walk the queue itself. With 3
    // active and 4 waiting, two start and two are queued again in the same order.
    RequestList waiting;
    waiting.swap(state.requestQueue);
    for (const auto& request : waiting) SendRequest(request);
}

bool HTTPManager::CanProcessFromQueue() {
    const ManagerState& state = State();
    return state.activeRequests.size() < static_cast<std::size_t>(MaxSupportConnections) && !state.requestQueue.empty();
}

void HTTPManager::RemoveFromQueue(const HTTPRequest& request) {
    std::erase_if(State().requestQueue, [&](const auto& held) { return held.get() == &request; });
}

void HTTPManager::AbortAll(bool allowCallbacks) {
    ManagerState& state = State();
    // Works on a copy, because a callback run by Abort may send a request and change the list.
    const RequestList active = state.activeRequests;
    for (const auto& request : active) {
        try {
            // Must come before Abort, which would otherwise call it.
            if (!allowCallbacks) request->Callback = nullptr;
            if (request->State < HTTPRequestStates::Finished) request->Abort();
            request->Dispose();
        } catch (const std::exception&) {
            // one request's failure does not stop the others from ending
        }
    }
    state.activeRequests.clear();
}

std::shared_ptr<HTTPRequest> HTTPManager::GetRequestByTag(const std::optional<std::string>& requestTag) {
    // Without this, an empty tag could match a request that was never tagged.
    if (!requestTag || requestTag->empty()) return nullptr;
    const ManagerState& state = State();
    for (const RequestList* list : {&state.activeRequests, &state.requestQueue})
        for (const auto& request : *list)
            if (request->RequestTag == requestTag) return request;
    return nullptr;
}

bool HTTPManager::HasRequest(const std::optional<std::string>& requestTag) { return GetRequestByTag(requestTag) != nullptr; }

void HTTPManager::Quit() {
    // Runs before the queue is cleared, so requests that the callbacks add to the queue are
    // dropped too. Waiting requests go without a callback.
    AbortAll(true);
    State().requestQueue.clear();
    State().isSetuped = false;
}

std::string HTTPManager::GetStatistics() {
    const ManagerState& state = State();
    return "max:" + std::to_string(MaxSupportConnections) + "\n" + "active: " + std::to_string(state.activeRequests.size()) +
           "\n" + "queue:" + std::to_string(state.requestQueue.size()) + "\n";
}

void HTTPComponent::Awake() { HTTPManager::Setup(); }

// Requests make progress and finish only through this call; without it their callbacks wait.
void HTTPComponent::Update() { HTTPManager::OnUpdate(); }

void HTTPComponent::OnDestroy() { HTTPManager::Quit(); }
