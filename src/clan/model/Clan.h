#pragma once
// The clan model: the player on the clan server, the player's clan and its members, the login
// status values, the energy units clan mates sent, and a server clock in seconds. Filled by
// the facade from replies and by the broadcasts (ClanBroadcast), which raise the model's
// events after changing it. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "clan/model/ClanInfo.h"
#include "clan/model/ClanMember.h"
#include "clan/model/ClanStatus.h"

namespace Clan {

class ClanClient;
class Chat;
class Clan;

template <typename T>
using BstEvent = std::function<void(const std::shared_ptr<T>&)>;

// The eleven events of the clan broadcasts; setting one replaces the previous callback.
class ClanBstHandler {
public:
    virtual ~ClanBstHandler() = default;
    BstEvent<Proto::UserLoginBst> OnUserLogin;
    BstEvent<Proto::UserLogoutBst> OnUserLogout;
    BstEvent<Proto::ClanInfoBst> OnClanInfoUpdate;
    BstEvent<Proto::MemberJoinBst> OnMemberJoin;
    BstEvent<Proto::MemberQuitBst> OnMemberQuit;
    BstEvent<Proto::MemberKickoutBst> OnMemberKickout;
    BstEvent<Proto::MemberInfoChangeBst> OnMemberInfoChange;
    BstEvent<Proto::LeaderChangeBst> OnLeaderChange;
    BstEvent<Proto::ClanJoinApplyResp> OnJoinApplyAccepted;
    BstEvent<Proto::BeKickoutPushBst> OnBeKickout;
    BstEvent<Proto::EnergyListBst> OnEnergyListUpdate;
};

// Applies the clan broadcasts to the model, then raises the model's event.
class ClanBroadcast {
public:
    explicit ClanBroadcast(Clan& clan) : clan(clan) {}
    void InitBroadcasts(ClanClient& client);

private:
    Clan& clan;
};

class Clan : public ClanBstHandler {
public:
    Clan(std::shared_ptr<ClanInfo> info, ClanClient* client);

    // The chat model that kicks and team-less logins clear.
    void SetChat(std::weak_ptr<Chat> chatModel) { chat = std::move(chatModel); }

    const std::shared_ptr<ClanMember>& Me() const { return me; }
    const std::shared_ptr<ClanInfo>& GetClanInfo() const { return clanInfo; }
    const std::vector<std::shared_ptr<ClanMember>>& Members() const { return members; }
    const std::shared_ptr<ClanStatus>& GetClanStatus() const { return status; }
    const std::vector<std::shared_ptr<EnergyMetaData>>& EnergyMetaDatas() const { return energyMetaDatas; }
    int MemberCount() const { return static_cast<int>(members.size()); }
    bool IsClanMember() const { return !clanInfo->clanId.empty(); }
    const std::string& CurClanId() const { return clanInfo->clanId; }
    int64_t CurServerTimeStamp() const { return static_cast<int64_t>(curTs); }
    void SetCurServerTimeStamp(int64_t value) { curTs = static_cast<double>(value); }

    void ProcessLoginResult(const Proto::UserLoginResp& resp, int localLv);
    void ProcessJoinClan(const Proto::ClanJoinApplyResp& resp);
    void ProcessMemberKickout(const std::string& memberId);
    void ResetClanAfterQuit();
    void Clear();
    void OnNetwork(bool connect);
    std::shared_ptr<ClanMember> GetMember(const std::string& memberId) const;
    bool HasMember(const std::string& memberId) const { return GetMember(memberId) != nullptr; }
    bool IsMe(const std::string& memberId) const { return me && memberId == me->id; }
    void AddMember(const std::shared_ptr<ClanMember>& member) { members.push_back(member); }
    void RemoveMember(const std::string& memberId);
    void UpdateClanMembers(const List<MemberInfoData>& membersInfoData, const std::string& meMemberId);
    void CreateMeShot(const std::string& memberId);
    void SetClanId(const std::string& clanId) { clanInfo->SetClanId(clanId); }
    void SortMembers();
    void UpdateLocalClanInfoStatistic();
    int GetOnlineMemberCount() const;
    std::shared_ptr<ClanMember> GetFirstClanMember(bool excludeMe) const;
    void DisableAllMembersPassTag();
    void UpdateEnergyMetaDatas(const List<std::shared_ptr<EnergyMetaData>>& list);
    void TickTime(float realTimeSinceStart);
    double GetElapsedSeconds(double timeStamp) const;
    bool IsClanGiftCanClaim(const std::shared_ptr<MsgClanGiftData>& data) const;
    bool IsClanGiftExpired(const std::shared_ptr<MsgClanGiftData>& data) const;
    void TrimInvalidClanGift(List<std::shared_ptr<MsgClanGiftData>>& giftDatas) const;

private:
    friend class ClanBroadcast;
    void ClearChat(bool clearStorage);

    ClanBroadcast broadcast;
    std::shared_ptr<ClanInfo> clanInfo;
    std::vector<std::shared_ptr<ClanMember>> members;
    std::shared_ptr<ClanMember> me;
    std::shared_ptr<ClanStatus> status;
    std::vector<std::shared_ptr<EnergyMetaData>> energyMetaDatas;
    double curTs = 0;
    float lastSyncRealTimeSinceStart = 0;
    std::weak_ptr<Chat> chat;
};

}  // namespace Clan
