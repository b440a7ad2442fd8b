/*
 * Describes a clan member and what that member may do. Permissions are not stored: they are worked
 * out from title on each call, so Promote and Demote take effect at once. A fresh record is an
 * offline plain member with avatar "0" until a merge fills it.
 */
#pragma once
// One member of the player's clan (also the player's own record).

#include <string>

#include "clan/proto/Proto.h"

namespace Clan {

enum class ClanMemberTitle : int32_t { Member = 0, Leader = 1 };
enum class ClanTypes : int32_t { Closed = 0, InviteOnly = 1, Open = 2 };

class ClanMember {
public:
    explicit ClanMember(const std::string& memberId = "");

    ClanMemberTitle title = ClanMemberTitle::Member;
    std::string id;
    std::string name;
    std::string avatar = "0";
    int levels = 0;
    int grade = 0;
    int userTag = 0;
    int helpCount = 0;
    bool isOnline = false;

    void Reset();
    void ResetClanData();
    ClanMember& MergeFrom(const MemberInfoData& mem);
    ClanMember& MergeFrom(const Proto::UserLoginBst& bst);
    ClanMember& MergeFrom(const Proto::UserLogoutBst& bst);
    ClanMember& MergeFrom(const Proto::MemberJoinBst& bst);
    ClanMember& MergeFrom(const Proto::MemberInfoChangeBst& bst);
    void UpdateLocalInfo(const std::string& newName, const std::string& newAvatar, int level, int tag);
    void SetUserPassTagEnable(bool enable);
    // Changes this record alone; a transfer of leadership has to demote the old leader on that
    // leader's own record.
    void Promote() { title = ClanMemberTitle::Leader; }
    void PromoteToLeader() { Promote(); }
    void Demote() { title = ClanMemberTitle::Member; }
    void DemoteToMember() { Demote(); }
    bool IsLeader() const { return title == ClanMemberTitle::Leader; }
    // This and the next two checks follow the leader title, so a new rank would need a decision in
    // each.
    bool HasPermisstionToApproveJoinApply() const { return IsLeader(); }
    bool HasPermisstionToKickMember() const { return IsLeader(); }
    bool HasPermisstionToTransferLeader() const { return IsLeader(); }
    bool IsPassUser() const;
};

}  // namespace Clan
