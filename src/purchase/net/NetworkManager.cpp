/*
 * Takes requests in RequestWithUrl, which either refuses them at once through the callback or
 * queues them and calls Pump. Pump, also run from Update, moves the front of the queue to
 * m_curRequestItem, starts it with StartAttempt and hands a finished attempt to CompleteAttempt,
 * which schedules a retry or ends in FinishItem. A current item without an m_webRequest is waiting
 * for its retry time. Callbacks sit in m_responseDict under the request id and are taken out
 * before they run. Awake has to come before the first request, because it fills the protocol
 * table.
 */
#include "purchase/net/NetworkManager.h"

#include <fmt/format.h>

#include "app/launch/GameOptionsSetting.h"
#include "app/net/Http.h"
#include "app/root/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/crypto/Bytes.h"
#include "purchase/core/IAPWaittingAspect.h"
#include "purchase/net/GZip.h"
#include "purchase/net/TimeHelper.h"

namespace brivane::common::iap {

namespace {

platform::ObjectRef<NetworkManager>& Registered() {
    static platform::ObjectRef<NetworkManager> instance;
    return instance;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The host of an absolute address, without user part, port or brackets.
std::string HostOf(const std::string& url, std::size_t schemeEnd) {
    std::string rest = url.substr(schemeEnd);
    // Cutting at the path, query or fragment comes first, so an '@' or ':' further on is not taken
    // for part of the host.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
    // "[::1]:8080" gives "::1". Brackets are handled before the port, since cutting at the first
    // colon would leave just "[".
    if (!rest.empty() && rest.front() == '[') return rest.substr(1, rest.find(']') - 1);
    return rest.substr(0, rest.find(':'));
}

}  // namespace

// Incremented before use, so the first id is 1, and 0 stays free for replies that belong to no
// queued request. Refused requests use up a number too.
uint32_t NetworkManager::s_nextRequestID = 0;

NetworkManager* NetworkManager::Instance() { return Registered().Get(); }

NetworkManager* NetworkManager::CreateInstance() {
    if (NetworkManager* live = Instance()) return live;
    auto* object = platform::GameObject::Create(ObjectName);
    platform::GameObject::DontDestroyOnLoad(object);
    return object->AddComponent<NetworkManager>();
}

void NetworkManager::Awake() {
    // Instance() finds the component only from here on; CreateInstance itself does not register
    // it.
    Registered() = platform::ObjectRef<NetworkManager>(this);
    Protocols::Setup();
}

void NetworkManager::OnDestroy() {
    if (m_webRequest) m_webRequest->Abort();
    m_webRequest.reset();
    // Another component may have registered itself since, and its reference must survive the end
    // of this one.
    if (Registered().Get() == this) Registered().Reset();
}

bool NetworkManager::HasNetwork() { return Http::IsReachable(); }

bool NetworkManager::IsAllowedUrl(const std::string& url) {
    const std::string lower = Lower(url);
    // The 8 and 7 passed to HostOf are the lengths of the two prefixes. The comparison is on
    // lower-case text, so the scheme may be written in any case.
    if (lower.rfind("https://", 0) == 0) return !HostOf(lower, 8).empty();
    if (lower.rfind("http://", 0) != 0) return false;
    const std::string host = HostOf(lower, 7);
    // The whole host must match; a longer name that merely starts with "localhost" is refused.
    return host == "127.0.0.1" || host == "::1" || host == "localhost";
}

void NetworkManager::AddProtocolUrl(const std::string& protocol, const std::string& url) {
    // A second URL for a known protocol is dropped without a log. A refused address is not stored,
    // so a later usable one can still take the place.
    if (protocol.empty() || url.empty() || m_urlDict.count(protocol)) return;
    if (!IsAllowedUrl(url)) {
        Log::LogError("[IAP] order server address refused (https only, except loopback): " + Http::AddressForLog(url));
        return;
    }
    m_urlDict[protocol] = url;
}

// Runs the callback before RequestWithUrl returns -1, with request id 0 and the same TIME_OUT code
// as a failed transfer. The data may be null here, as blank data is filled in only after the
// protocol and network checks.
void NetworkManager::Refuse(const NetworkResponse& response, const std::shared_ptr<RequestData>& data) const {
    if (response) response(std::make_shared<ResponseData>(0, NetworkErrorCodes::TIME_OUT), data);
}

// Pooled items were reset before they came back, except after an unknown protocol, where only
// requestID was set, and the next request overwrites that.
std::unique_ptr<NetworkManager::RequestItem> NetworkManager::TakeItem() {
    if (m_requestDataPool.empty()) return std::make_unique<RequestItem>();
    auto item = std::move(m_requestDataPool.back());
    m_requestDataPool.pop_back();
    return item;
}

int64_t NetworkManager::RequestWithUrl(const std::string& protocolName, const std::optional<std::string>& url,
                                       std::shared_ptr<RequestData> data, NetworkResponse response, bool silence) {
    auto item = TakeItem();
    item->requestID = ++s_nextRequestID;
    const ProtocolCfg* protocol = Protocols::GetProtocol(protocolName);
    if (!protocol) {
        Log::LogError("[IAP] 协议[" + protocolName + "]不存在!");
        m_requestDataPool.push_back(std::move(item));
        Refuse(response, data);
        return -1;
    }
    item->protocol = protocol;
    item->url = url;
    Log::LogInfo("[IAP] 发起请求 " + protocolName);
    // Resets the item before pooling it, so that no data, URL or retry count leaks into a later
    // request.
    auto refuse = [&] {
        *item = RequestItem{};
        m_requestDataPool.push_back(std::move(item));
        Refuse(response, data);
        return int64_t{-1};
    };
    if (!HasNetwork()) return refuse();
    if (!data) data = std::make_shared<BlankRequestData>();
    item->data = data;
    item->silence = silence;
    // A protocol with a request type takes only that record; one without a type takes only the
    // blank record, which is also what null data has become by now.
    if (protocol->request ? data->TypeName() != *protocol->request : data->TypeName() != "BlankRequestData") {
        Log::LogError("[IAP] 协议[" + protocolName + (protocol->request ? "]传入的请求类型错误!" : "]不能传递请求参数!"));
        return refuse();
    }
    // Checked last, so a request refused for another reason leaves no time behind. With a block
    // time of 0.5, a request at 10.0 blocks one at 10.3 and lets one at 10.6 pass; the blocked one
    // does not extend the window.
    if (protocol->blockTime != 0) {
        const double now = TimeHelper::CurrentTime();
        auto record = m_requestTimeDict.find(protocolName);
        if (record != m_requestTimeDict.end()) {
            // For a one-at-a-time protocol the mere presence of the entry blocks, whatever its
            // age, until the running request ends and erases it.
            if (protocol->blockTime < 0) {
                Log::LogWarning("[IAP] 协议[" + protocolName + "]同一时间只能存在一个请求");
                return refuse();
            }
            if (now - record->second < protocol->blockTime) {
                Log::LogWarning("[IAP] 协议[" + protocolName + "]的连续请求被阻止!");
                return refuse();
            }
            record->second = now;
        } else {
            m_requestTimeDict[protocolName] = now;
        }
    }
    // Kept aside because the item is moved into the queue below and may already be finished when
    // Pump returns.
    const uint32_t id = item->requestID;
    if (response) {
        item->response = response;
        m_responseDict.emplace(id, response);
    }
    Log::LogInfo("[IAP] 发起请求 加入到请求流程");
    m_requestQueue.push_back(std::move(item));
    // An idle client starts the request within this call. If no usable URL is found, the callback
    // runs before the id is returned.
    Pump();
    return id;
}

void NetworkManager::Update() { Pump(); }

void NetworkManager::Pump() {
    if (m_curRequestItem) {
        CheckWait();
        if (m_webRequest) {
            if (!m_webRequest->isDone()) return;
            CompleteAttempt();
        } else if (TimeHelper::CurrentTime() > m_curRequestItem->nextRequestTime) {
            // Reached when the current item has no web request and its one-second pause is over.
            StartAttempt();
            return;
        }
    }
    // Tested again because CompleteAttempt may have ended the item, or a callback may already have
    // started another one.
    if (!m_curRequestItem && !m_requestQueue.empty()) {
        m_curRequestItem = std::move(m_requestQueue.front());
        m_requestQueue.pop_front();
        StartAttempt();
    }
}

void NetworkManager::StartAttempt() {
    RequestItem& item = *m_curRequestItem;
    const std::string body = item.data->ToJsonString();
    // The URL found is kept in the item, so retries go to the same address.
    if (!item.url) {
        auto found = m_urlDict.find(item.protocol->name);
        if (found != m_urlDict.end()) item.url = found->second;
    }
    // A URL passed in with the request has not been through AddProtocolUrl, so the address rule is
    // applied here as well.
    if (!item.url || !IsAllowedUrl(*item.url)) {
        Log::LogError("[IAP] 协议 " + item.protocol->name + " 的Url获取失败");
        FinishItem(NetworkErrorCodes::TIME_OUT);
        return;
    }
    // A negative time marks the first attempt. Retries keep the value, so MAX_RETRY_TIME and the
    // wait display count from the first send.
    if (item.fristRequestTime < 0) {
        item.fristRequestTime = TimeHelper::CurrentTime();
        if (GameOptionsSetting::EnableDBG())
            Log::LogDebug("[IAP] [[[ NETWORK REQUEST " + item.protocol->name + " URL=" + Http::AddressForLog(*item.url) +
                          " :]]]\n" + item.data->ToString(1));
    }
    platform::Engine* engine = platform::Engine::Current();
    m_webRequest = std::make_unique<platform::WebRequest>(platform::WebRequestPool::Of(*engine), *item.url, "POST");
    m_webRequest->SetRequestHeader("Content-Type", "application/json;charset=utf-8");
    const std::string envelope = "{\"payload\":\"" + GZip::GZipCompressString(body) + "\"}";
    const platform::ByteView bytes = platform::asBytes(envelope);
    m_webRequest->SetBody(platform::Bytes(bytes.begin(), bytes.end()));
    m_webRequest->SetTimeoutSeconds(RequestTimeoutSeconds);
    m_webRequest->SetMaxBodyBytes(MaxReplyBytes);
    m_webRequest->Send();
}

void NetworkManager::CompleteAttempt() {
    RequestItem& item = *m_curRequestItem;
    const long http = m_webRequest->responseCode();
    std::optional<int32_t> code;
    // The codes set here are final and are not retried. Other outcomes, such as no connection or a
    // 400, leave the code unset.
    if (http == 200 && m_webRequest->result() == platform::WebRequestResult::Success) code = NetworkErrorCodes::NO_ERROR;
    else if (http == 403) code = NetworkErrorCodes::FORBIDDEN;
    else if (http == 404) code = NetworkErrorCodes::NOT_FOUND;
    else if (http >= 500) code = NetworkErrorCodes::SERVER_ERROR;
    if (!code) {
        const double now = TimeHelper::CurrentTime();
        // numRetry values 0, 1 and 2 pass, which allows three retries after the first attempt. The
        // time limit can end this sooner: with ten-second timeouts and one-second pauses, attempts
        // fail at about 10, 21 and 32 seconds, and the third is past the 30.
        if (HasNetwork() && item.numRetry <= MAX_RETRY_COUNT - 1 && now - item.fristRequestTime < MAX_RETRY_TIME) {
            Log::LogWarning(fmt::format("[IAP] retring [{0}] num {1}", item.protocol->name, item.numRetry));
            item.nextRequestTime = now + 1.0;
            ++item.numRetry;
            // Without a web request Pump goes to its waiting branch instead of completing this
            // attempt again.
            m_webRequest.reset();
            return;
        }
        Log::LogError("[IAP] request [" + item.protocol->name + "] error");
        // A transport that has used up its retries is taken as down for the waiting requests too,
        // so they end now instead of each running through its own retries.
        FailQueued();
        code = NetworkErrorCodes::TIME_OUT;
    }
    FinishItem(*code);
}

void NetworkManager::FailQueued() {
    auto queued = std::move(m_requestQueue);
    m_requestQueue.clear();
    for (auto& waiting : queued) {
        auto callback = m_responseDict.find(waiting->requestID);
        if (callback == m_responseDict.end()) continue;
        Log::LogWarning("[IAP] 请求超时,取消请求 " + waiting->protocol->name);
        NetworkResponse response = std::move(callback->second);
        m_responseDict.erase(callback);
        m_requestTimeDict.erase(waiting->protocol->name);
        response(std::make_shared<ResponseData>(waiting->requestID, NetworkErrorCodes::TIME_OUT), waiting->data);
    }
}

void NetworkManager::FinishItem(int32_t code) {
    // Moved out first, so that a callback which sends a new request finds no current item and the
    // new request can start at once.
    std::unique_ptr<RequestItem> item = std::move(m_curRequestItem);
    std::string replyBody;
    // The body must be read before the web request is released.
    if (m_webRequest) replyBody = platform::asText(m_webRequest->body());
    m_webRequest.reset();
    // Done before the callback, which may then send the same protocol again.
    if (item->protocol->IsSingle()) m_requestTimeDict.erase(item->protocol->name);
    if (m_isWaittingUIShowing) {
        m_isWaittingUIShowing = false;
        if (WaittingAspect) WaittingAspect->EndWaitNetwork();
    }
    auto callback = m_responseDict.find(item->requestID);
    if (callback != m_responseDict.end()) {
        NetworkResponse response = std::move(callback->second);
        m_responseDict.erase(callback);
        std::shared_ptr<ResponseData> reply;
        if (code == NetworkErrorCodes::NO_ERROR) {
            // Removes double quotes, so a reply wrapped as a JSON string decodes like bare text.
            std::erase(replyBody, '"');
            reply = MakeResponseRecord(item->protocol->response.value_or(""));
            try {
                const std::optional<std::string> text = GZip::GZipDecompressString(replyBody);
                const std::optional<Json> parsed = text ? JsonHelper::DeserializeObject(*text) : std::nullopt;
                if (!parsed) throw JsonError("reply does not decode");
                reply->FromJson(*parsed);
            } catch (const JsonError& error) {
                // A reply that cannot be read is no verdict: a paid order stays for a later try.
                Log::LogError("[IAP] request [" + item->protocol->name + "] reply unreadable: " + error.what());
                reply = std::make_shared<ResponseData>(0, NetworkErrorCodes::TIME_OUT);
            }
        } else {
            reply = std::make_shared<ResponseData>(0, code);
        }
        // Set for each outcome, since the replacement records above are made with id 0.
        reply->requestID = item->requestID;
        Log::LogInfo(fmt::format("[IAP] request [{0}] errorCode = {1}: {2}", item->protocol->name, reply->status, reply->errlog));
        response(reply, item->data);
    }
    *item = RequestItem{};
    m_requestDataPool.push_back(std::move(item));
}

void NetworkManager::CheckWait() {
    if (m_isWaittingUIShowing || !m_curRequestItem) return;
    const RequestItem& item = *m_curRequestItem;
    // A silent current request still shows the wait when a queued request that is not silent has a
    // callback pending.
    bool visible = !item.silence;
    for (const auto& waiting : m_requestQueue)
        if (!visible && !waiting->silence && m_responseDict.count(waiting->requestID)) visible = true;
    // The time runs from the current item's first attempt: one sent at 5.0 shows nothing at 5.2
    // and the wait at 5.4.
    if (!visible || item.fristRequestTime < 0 || TimeHelper::CurrentTime() - item.fristRequestTime <= WAITTING_START_TIME)
        return;
    m_isWaittingUIShowing = true;
    if (WaittingAspect) WaittingAspect->StartWaitNetwork();
}

}  // namespace brivane::common::iap
