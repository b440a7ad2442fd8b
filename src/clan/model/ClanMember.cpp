/*
 * Updates a member record from full server data, from broadcasts and from the player's own
 * changes. A broadcast merge writes just the fields it names and keeps the rest, so title and help
 * count survive it. Merges do not compare ids: the caller must pick the right record first.
 */
#include "clan/model/ClanMember.h"

#include "ui/tags/UserTag.h"

namespace Clan {

namespace {
// Keeps the avatar text usable: an empty one becomes "0", while "12" stays "12".
std::string AvatarOrZero(const std::string& avatar) { return avatar.empty() ? "0" : avatar; }
}  // namespace

ClanMember::ClanMember(const std::string& memberId) {
    // Clears the id too, so the given one is stored after it.
    Reset();
    id = memberId;
}

void ClanMember::Reset() {
    title = ClanMemberTitle::Member;
    id.clear();
    name.clear();
    avatar.assign(1, '0');  // a one-character assign: GCC 12 misreads the literal form at -O2 (-Wrestrict)
    levels = grade = userTag = helpCount = 0;
    isOnline = false;
}

// Drops what belongs to the membership and keeps identity, levels, tags and online state.
void ClanMember::ResetClanData() {
    helpCount = 0;
    title = ClanMemberTitle::Member;
}

ClanMember& ClanMember::MergeFrom(const MemberInfoData& m) {
    id = m.member_id;
    name = m.name;
    avatar = AvatarOrZero(m.avatar);
    levels = m.lv;
    grade = m.grade;
    userTag = m.user_tag;
    helpCount = m.help_count;
    isOnline = m.is_online;
    title = m.is_mg ? ClanMemberTitle::Leader : ClanMemberTitle::Member;
    return *this;
}

ClanMember& ClanMember::MergeFrom(const Proto::UserLoginBst& b) {
    isOnline = true;
    name = b.member_name;
    avatar = AvatarOrZero(b.avatar);
    levels = b.lv;
    grade = b.grade;
    userTag = b.user_tag;
    return *this;
}

// Avatar, levels and tags stay as last seen, so an offline member can still be shown.
ClanMember& ClanMember::MergeFrom(const Proto::UserLogoutBst& b) {
    isOnline = false;
    name = b.name;
    return *this;
}

ClanMember& ClanMember::MergeFrom(const Proto::MemberJoinBst& b) {
    id = b.member_id;
    name = b.name;
    avatar = AvatarOrZero(b.avatar);
    levels = b.lv;
    grade = b.grade;
    isOnline = true;
    userTag = b.user_tag;
    return *this;
}

ClanMember& ClanMember::MergeFrom(const Proto::MemberInfoChangeBst& b) {
    name = b.member_name;
    avatar = AvatarOrZero(b.avatar);
    levels = b.lv;
    grade = b.grade;
    userTag = b.user_tag;
    return *this;
}

void ClanMember::UpdateLocalInfo(const std::string& newName, const std::string& newAvatar, int level, int tag) {
    name = newName;
    avatar = AvatarOrZero(newAvatar);
    levels = level;
    userTag = tag;
    isOnline = true;
}

// Changes the pass bit alone: tag 1 becomes 3 when enabled, and 3 goes back to 1 when disabled.
void ClanMember::SetUserPassTagEnable(bool enable) {
    userTag = enable ? UserTag::AddPassUserTag(userTag) : UserTag::RemovePassUserTag(userTag);
}

bool ClanMember::IsPassUser() const { return UserTag::IsPassUser(userTag); }

}  // namespace Clan
