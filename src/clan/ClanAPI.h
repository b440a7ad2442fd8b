/*
 * Gathers the clan requests as static functions of a class without data members, so callers need
 * no object and pass what a request needs as arguments. Outcomes come back through Callback;
 * CheckUserLoginStatus is the one function that also returns a value. The event reaches the
 * callback by non-const reference, so changes made there land in the caller's object, and a
 * callback that needs the event after returning has to copy it.
 */
#pragma once
// The clan operations that scripts, the list views and the leaderboards call. Each checks the
// local state first (a failed check answers the callback at once and sends nothing), sends one
// request and, on success, updates the models before the callback receives the outcome.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clan/ClanGlobal.h"
#include "clan/proto/ResponseEvent.h"

namespace Clan {

class ClanAPI {
public:
    using Callback = std::function<void(ResponseEvent&)>;

    static void Login(const std::shared_ptr<Proto::UserLogin>& record, Callback callback);
    static void Logout(bool silent, Callback callback);
    static bool CheckUserLoginStatus(const Callback& callback);
    static void SetUserName(const std::string& name, Callback callback);
    static void CreateClan(const std::shared_ptr<Proto::ClanCreate>& record, int ownLevel, Callback callback);
    // lowestLevel stands before isOpen here but after it in ApplyEditInfo. Since int and bool
    // convert to each other silently, swapped arguments still compile: passing true, 20 here would
    // mean a lowest level of 1 and an open clan.
    static void CreateClan(const std::string& name, const std::string& description, int badgeIndex, int lowestLevel,
                           bool isOpen, int ownLevel, Callback callback);
    static void JoinClan(const std::string& clanId, Callback callback);
    static void QuitClan(Callback callback);
    static void GetInfo(const std::string& clanId, Callback callback);
    static void Search(const std::string& word, int start, int end, Callback callback);
    static void GetRecommedList(Callback callback);
    static void ApplyEditInfo(const std::string& description, int badgeIndex, bool isOpen, int lowestLevel,
                              Callback callback);
    static void ApproveJoinApply(const std::string& applicationId, bool accept, Callback callback);
    static void KickMember(const std::string& memberId, Callback callback);
    static void PromoteMember(const std::string& memberId, Callback callback);
    static void UpdateMemberInfo(const UploadMemberInfoParams& values, Callback callback);
    static void UploadMemberInfo(const std::string& userId, const std::string& avatar, const std::string& name,
                                 int level, int grade, int userTag, Callback callback);
    static void CheckClanGift(Callback callback);
    static void ClaimClanGift(const std::string& giftId, Callback callback);
    // Takes no callback and returns nothing, so a caller cannot learn the outcome from this call.
    static void SendEnergyClaim(const std::string& userId, const std::vector<std::string>& energyIds);
    static void SendEnergyRequest(Callback callback);
    static void GetClanRanking(Callback callback);
    static void GetSocialFriendsRanking(const std::shared_ptr<Proto::GetSocialFriendsRanking>& record, Callback callback);
    // Shares its name with the record overload above, so taking its address needs a cast or a
    // lambda.
    static void GetSocialFriendsRanking(const std::string& networkKind, const std::vector<std::string>& friendIds,
                                        Callback callback);
    static void GetWorldPlayerRanking(Callback callback);
    static void CallbackError(const Callback& callback, int32_t code, const std::string& reason);
};

}  // namespace Clan
