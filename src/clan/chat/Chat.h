/*
 * Ties the chat's data, its events and its network input into one object. Chat inherits the
 * callbacks of ChatBstHandler, so scripts or UI set them directly on the model. Its ChatBroadcast
 * member turns client broadcasts into changes of the list and then fires those callbacks.
 * ChatHistoryStorage sits below as the file side, and curChatIndex tells which text messages it
 * still has to receive.
 */
#pragma once
// The chat model: one time-ordered list of message records (text, energy requests, join
// applications, member events, gifts), fed by the login and join replies and by the chat
// broadcasts, with the text messages kept in the per-user history file. Main thread only.

#include <filesystem>
#include <functional>
#include <list>
#include <memory>

#include "clan/chat/ChatHistoryStorage.h"
#include "clan/proto/Proto.h"

namespace Clan {

class ClanClient;
class Clan;
class Chat;

using ChatEvent = std::function<void(const std::shared_ptr<MsgBase>&)>;

// The nine chat events; setting one replaces the previous callback.
class ChatBstHandler {
public:
    virtual ~ChatBstHandler() = default;
    ChatEvent OnMsg;
    ChatEvent OnMsgEnergyRequest;
    ChatEvent OnMsgEnergyHelp;
    ChatEvent OnMsgJoinApply;
    ChatEvent OnMemberJoin;
    ChatEvent OnMemberQuit;
    ChatEvent OnMemberKickout;
    ChatEvent OnLeaderChange;
    ChatEvent OnMsgNewClanGift;
};

// Lives inside the Chat it refers to, so the reference lasts exactly as long as this helper does.
class ChatBroadcast {
public:
    explicit ChatBroadcast(Chat& chat) : chat(chat) {}
    void InitBroadcasts(ClanClient& client);

private:
    Chat& chat;
};

class Chat : public ChatBstHandler {
public:
    using History = std::list<std::shared_ptr<MsgBase>>;

    Chat(const std::filesystem::path& historyStoragePath, ClanClient* client, std::weak_ptr<Clan> clanModel);
    ~Chat() override;

    void LoadChatHistory(const std::string& authUserId);
    void SendMsg(const std::string& content);
    void SendEnergyRequestMsg();
    void SendEnergyHelpMsg(const std::string& helpMemberId);
    void AddHistory(const std::shared_ptr<MsgBase>& msg);
    void AddChatHistorys(const List<std::shared_ptr<MsgChatData>>& historys);
    void InsertHistory(const std::shared_ptr<MsgBase>& msg);
    bool MergeOther(const List<std::shared_ptr<MsgEnergyRequestData>>& energyRequests,
                    const List<std::shared_ptr<MsgMemberEventData>>& memberEvents,
                    const List<std::shared_ptr<MsgClanJoinApplyData>>& joinApplyRequests,
                    const List<std::shared_ptr<MsgClanGiftData>>& availableClanGiftDatas);
    std::vector<std::shared_ptr<MsgBase>> GetAllHistorys(bool isReverse) const;
    bool HasHistory() const { return !sortedHistory.empty(); }
    // Gives the last record in list order, which is the latest appended and need not have the
    // greatest timestamp; null when the list is empty.
    std::shared_ptr<MsgBase> GetLastHistory() const { return sortedHistory.empty() ? nullptr : sortedHistory.back(); }
    bool RemoveHistory(const std::shared_ptr<MsgBase>& msg);
    bool CheckSameInHistory(const MsgChatData& chatMsg) const;
    std::shared_ptr<MsgEnergyRequestData> FindEnergyRequestHistory(const std::string& fromId) const;
    std::shared_ptr<MsgClanJoinApplyData> FindJoinApplyRequestHistory(const std::string& requestId) const;
    std::shared_ptr<MsgClanGiftData> FindClanGiftHistory(const std::string& giftId) const;
    void DeleteChatMsgHistory(int32_t chatIndex);
    bool ClearEnergyRequestForMember(const std::string& memberId);
    void ClearLeaderOnlyHistorys();
    // Join applications are the one kind that ClearLeaderOnlyHistorys drops.
    static bool IsLeaderOnlyMsg(ChatMsgType type) { return type == ChatMsgType::MsgJoinRequest; }
    void ClearOtherHistorys();
    void ClearHistorys(bool clearStorage);
    void Dispose();

    int64_t CurrentChatIndex() const { return curChatIndex; }
    // This is the live list, not a copy: adding or removing records changes it under the caller,
    // and removal invalidates iterators to the removed entries.
    const History& SortedHistory() const { return sortedHistory; }
    ChatHistoryStorage& Storage() { return storage; }

    bool HasNewEnergyRequest = false;
    std::function<void()> OnMsgUpdate;
    std::function<void(const std::string&)> OnNewHelpRequest;

private:
    // The broadcast handlers need the private clan pointer and RaiseUpdate.
    friend class ChatBroadcast;
    template <typename T>
    std::shared_ptr<T> FindFirst(ChatMsgType type, const std::function<bool(const T&)>& match) const;
    void RaiseUpdate() {
        if (OnMsgUpdate) OnMsgUpdate();
    }

    ChatBroadcast broadcast;
    // Index of the newest text message loaded or added, sent to the server at login; -1 until
    // there is one.
    int64_t curChatIndex = -1;
    ChatHistoryStorage storage;
    History sortedHistory;
    // Held weakly so the chat does not keep the clan alive; lock it and test the result before
    // each use.
    std::weak_ptr<Clan> clan;
    // Lets both an explicit Dispose and the destructor run the teardown once.
    bool disposed = false;
};

}  // namespace Clan
