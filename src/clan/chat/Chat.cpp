/*
 * Keeps the chat list in memory and decides which records also go to the history file.
 * LoadChatHistory fills the list from storage for one user; later records are either appended by
 * AddHistory or placed by timestamp through InsertHistory. curChatIndex links list and file: a
 * text message is saved when its index is above it, and saving moves it up. Lookups scan the list
 * from the front, and Dispose empties the list while letting storage finish its queue.
 */
#include "clan/chat/Chat.h"

#include <algorithm>
#include <fmt/format.h>

#include "clan/ClanAPI.h"
#include "clan/proto/ClanActions.h"
#include "clan/proto/InnerLog.h"

namespace Clan {

// The broadcast helper just stores the reference during construction; handlers are registered in
// the body, when every member exists. A null client gives a model without broadcasts.
Chat::Chat(const std::filesystem::path& historyStoragePath, ClanClient* client, std::weak_ptr<Clan> clanModel)
    : broadcast(*this), storage(historyStoragePath / "history"), clan(std::move(clanModel)) {
    if (client) broadcast.InitBroadcasts(*client);
}

Chat::~Chat() { Dispose(); }

// PrepareForUser must come first, as it selects the file that LoadSync reads. Records go straight
// into the list, because AddHistory could queue them for writing to the file they came from.
void Chat::LoadChatHistory(const std::string& authUserId) {
    sortedHistory.clear();
    storage.PrepareForUser(authUserId);
    const auto records = storage.LoadSync();
    for (const auto& record : records) sortedHistory.push_back(record);
    if (!records.empty()) curChatIndex = records.back()->chat_index;
    InnerLog::d(fmt::format("clan load chat cached history:{0}, latest index:{1} (default:-1)", records.size(),
                            curChatIndex));
}

void Chat::SendMsg(const std::string& content) {
    auto msg = ClanActions::CreateProto<Proto::SendChatMsg>(ActionType::SendChatMsg);
    msg->content = content;
    Proto::SendMsg(msg);
}

void Chat::SendEnergyRequestMsg() { ClanAPI::SendEnergyRequest(nullptr); }

void Chat::SendEnergyHelpMsg(const std::string& helpMemberId) {
    auto msg = ClanActions::CreateProto<Proto::SendEnergyHelpMsg>(ActionType::Send_EnergyHelp);
    msg->to_help_member_id = helpMemberId;
    msg->api_version = 1;
    Proto::SendMsg(msg);
}

// Appends without looking at the timestamp. Only a text message with a rising index is stored:
// with curChatIndex 41, index 42 is saved, while another 41 joins the list but not the file.
void Chat::AddHistory(const std::shared_ptr<MsgBase>& msg) {
    sortedHistory.push_back(msg);
    auto text = std::dynamic_pointer_cast<MsgChatData>(msg);
    if (text && text->MsgType == ChatMsgType::MsgText && text->chat_index > curChatIndex) {
        curChatIndex = text->chat_index;
        storage.SaveMsg(text);
    }
}

// Ascending order matters to AddHistory: given 7, 5, 6 unsorted, 7 would be saved and 5 and 6
// passed over. The sort works on a copy, leaving the caller's list as it was.
void Chat::AddChatHistorys(const List<std::shared_ptr<MsgChatData>>& historys) {
    if (!historys) return;
    auto sorted = *historys;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->chat_index < b->chat_index; });
    for (const auto& msg : sorted) AddHistory(msg);
}

// Places the record before the first later one, so equal timestamps keep arrival order: 20 put
// into 10, 20, 30 lands just before 30. With no later record it goes to the end.
void Chat::InsertHistory(const std::shared_ptr<MsgBase>& msg) {
    const auto at = std::find_if(sortedHistory.begin(), sortedHistory.end(), [&](const auto& r) { return r->ts > msg->ts; });
    sortedHistory.insert(at, msg);
}

// Returns whether any list was supplied, so a list that is present but empty still counts as true.
bool Chat::MergeOther(const List<std::shared_ptr<MsgEnergyRequestData>>& energyRequests,
                      const List<std::shared_ptr<MsgMemberEventData>>& memberEvents,
                      const List<std::shared_ptr<MsgClanJoinApplyData>>& joinApplyRequests,
                      const List<std::shared_ptr<MsgClanGiftData>>& availableClanGiftDatas) {
    if (energyRequests)
        for (const auto& r : *energyRequests) InsertHistory(r);
    if (memberEvents)
        for (const auto& e : *memberEvents) {
            // The type is settled before insertion because lookups and clears select records by
            // MsgType.
            e->AdjustMsgType();
            InsertHistory(e);
        }
    if (joinApplyRequests)
        for (const auto& j : *joinApplyRequests) InsertHistory(j);
    if (availableClanGiftDatas)
        for (const auto& g : *availableClanGiftDatas) InsertHistory(g);
    return energyRequests || memberEvents || joinApplyRequests || availableClanGiftDatas;
}

std::vector<std::shared_ptr<MsgBase>> Chat::GetAllHistorys(bool isReverse) const {
    std::vector<std::shared_ptr<MsgBase>> msgs;
    if (isReverse) {
        msgs.assign(sortedHistory.rbegin(), sortedHistory.rend());
    } else {
        for (const auto& r : sortedHistory)
            if (r->IsValid) msgs.push_back(r);
    }
    return msgs;
}

bool Chat::RemoveHistory(const std::shared_ptr<MsgBase>& msg) {
    const auto it = std::find(sortedHistory.begin(), sortedHistory.end(), msg);
    if (it == sortedHistory.end()) return false;
    sortedHistory.erase(it);
    return true;
}

bool Chat::CheckSameInHistory(const MsgChatData& chatMsg) const {
    for (const auto& r : sortedHistory)
        if (chatMsg.IsSame(*r)) {
            InnerLog::d("clan chat same msg found, index: " + std::to_string(chatMsg.chat_index));
            return true;
        }
    return false;
}

// Returns the first match in list order, or null. The type test skips other records before the
// costlier cast.
template <typename T>
std::shared_ptr<T> Chat::FindFirst(ChatMsgType type, const std::function<bool(const T&)>& match) const {
    for (const auto& r : sortedHistory) {
        if (r->MsgType != type) continue;
        auto typed = std::dynamic_pointer_cast<T>(r);
        if (typed && match(*typed)) return typed;
    }
    return nullptr;
}

std::shared_ptr<MsgEnergyRequestData> Chat::FindEnergyRequestHistory(const std::string& fromId) const {
    return FindFirst<MsgEnergyRequestData>(ChatMsgType::MsgEnergyRequest, [&](const auto& r) { return r.from_id == fromId; });
}

std::shared_ptr<MsgClanJoinApplyData> Chat::FindJoinApplyRequestHistory(const std::string& requestId) const {
    return FindFirst<MsgClanJoinApplyData>(ChatMsgType::MsgJoinRequest, [&](const auto& r) { return r.request_id == requestId; });
}

std::shared_ptr<MsgClanGiftData> Chat::FindClanGiftHistory(const std::string& giftId) const {
    return FindFirst<MsgClanGiftData>(ChatMsgType::MsgClanGift, [&](const auto& r) { return r.box_id == giftId; });
}

void Chat::DeleteChatMsgHistory(int32_t chatIndex) {
    if (auto m = FindFirst<MsgChatData>(ChatMsgType::MsgText, [&](const auto& r) { return r.chat_index == chatIndex; }))
        RemoveHistory(m);
}

// Removes at most one request, the first from that member, and returns true only if one was
// removed.
bool Chat::ClearEnergyRequestForMember(const std::string& memberId) {
    auto request = FindEnergyRequestHistory(memberId);
    return request && RemoveHistory(request);
}

void Chat::ClearLeaderOnlyHistorys() {
    sortedHistory.remove_if([](const auto& r) { return IsLeaderOnlyMsg(r->MsgType); });
}

void Chat::ClearOtherHistorys() {
    sortedHistory.remove_if([](const auto& r) { return r->MsgType != ChatMsgType::MsgText; });
}

// Wiping the file must also reset the index to -1, or new messages with low indexes would not be
// saved. Without clearStorage both file and index stay.
void Chat::ClearHistorys(bool clearStorage) {
    sortedHistory.clear();
    if (clearStorage) {
        storage.ClearStorage();
        curChatIndex = -1;
    }
}

// The list is cleared without touching storage, so messages still queued reach the file before the
// writer is joined. The flag turns the destructor's later call into a no-op.
void Chat::Dispose() {
    if (disposed) return;
    disposed = true;
    ClearHistorys(false);
    storage.Dispose();
}

}  // namespace Clan
