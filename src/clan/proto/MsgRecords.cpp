/*
 * Builds chat records from single broadcasts and holds the rules for comparing and updating them.
 * The CreateFrom functions copy field by field into a new record, whose constructor or builder
 * sets the kind. Energy requests go on changing afterwards: each help broadcast replaces the
 * helper state through TakeHelpers, which ResetHelpers also uses to clear it.
 */
#include "clan/proto/MsgRecords.h"

#include "clan/proto/Proto.h"

namespace Clan {

// Two texts with index 12 are the same even if their time stamps differ. Against another kind
// there is no index, so time stamp and sender decide.
bool MsgChatData::IsSame(const MsgBase& other) const {
    if (const auto* chat = dynamic_cast<const MsgChatData*>(&other)) return chat_index == chat->chat_index;
    return MsgBase::IsSame(other);
}

std::shared_ptr<MsgChatData> MsgChatData::CreateFrom(const Proto::MsgChatBst& bst) {
    auto msg = std::make_shared<MsgChatData>();
    msg->from_id = bst.from_id;
    msg->from_name = bst.from_name;
    msg->avatar = bst.avatar;
    msg->user_tag = bst.user_tag;
    msg->chat_index = bst.chat_index;
    msg->content = bst.content;
    msg->ts = bst.ts;
    return msg;
}

// Overwrites the counters and all eight helper pairs, so nothing of the earlier state survives. It
// also overwrites max_count, which ResetHelpers has to work around.
template <typename Bst>
void MsgEnergyRequestData::TakeHelpers(const Bst& bst) {
    count = bst.count;
    max_count = bst.max_count;
    helper1 = bst.helper1, helper1_name = bst.helper1_name, helper2 = bst.helper2, helper2_name = bst.helper2_name;
    helper3 = bst.helper3, helper3_name = bst.helper3_name, helper4 = bst.helper4, helper4_name = bst.helper4_name;
    helper5 = bst.helper5, helper5_name = bst.helper5_name, helper6 = bst.helper6, helper6_name = bst.helper6_name;
    helper7 = bst.helper7, helper7_name = bst.helper7_name, helper8 = bst.helper8, helper8_name = bst.helper8_name;
}

std::shared_ptr<MsgEnergyRequestData> MsgEnergyRequestData::CreateFrom(const Proto::MsgEnergyRequestBst& bst) {
    auto msg = std::make_shared<MsgEnergyRequestData>();
    msg->from_id = bst.from_id;
    msg->from_name = bst.from_name;
    msg->ts = bst.ts;
    msg->max_count = bst.max_count;
    msg->user_tag = bst.user_tag;
    msg->ResetHelpers();
    return msg;
}

// Makes a complete record from a help alone, with no earlier request at hand. The user_tag is not
// taken over and stays 0.
std::shared_ptr<MsgEnergyRequestData> MsgEnergyRequestData::CreateFrom(const Proto::MsgEnergyHelpBst& bst) {
    auto msg = std::make_shared<MsgEnergyRequestData>();
    msg->from_id = bst.from_id;
    msg->from_name = bst.from_name;
    msg->ts = bst.ts;
    msg->TakeHelpers(bst);
    msg->IsNewHelp = true;
    return msg;
}

void MsgEnergyRequestData::MergeFrom(const Proto::MsgEnergyHelpBst& bst) {
    // A help belongs to a request by the requester's id alone; the time stamp is not compared.
    // Other requesters' records stay untouched.
    if (from_id != bst.from_id) return;
    // The broadcast carries totals, not increments: a count of 2 merged with a broadcast of 3
    // becomes 3, not 5.
    TakeHelpers(bst);
    IsNewHelp = true;
}

void MsgEnergyRequestData::ResetHelpers() {
    // Saved because the default broadcast passed below replaces max_count too: a limit of 8 would
    // otherwise be lost with the helpers.
    const int32_t keepMax = max_count;
    TakeHelpers(Proto::MsgEnergyHelpBst{});
    max_count = keepMax;
}

// Compares ids, not names. The id must not be empty, because an unused helper slot is an empty
// string and would match.
bool MsgEnergyRequestData::HasHelpedByMember(const std::string& memberId) const {
    for (const auto* helper : {&helper1, &helper2, &helper3, &helper4, &helper5, &helper6, &helper7, &helper8})
        if (*helper == memberId) return true;
    return false;
}

// The applicant's id goes to request_id; the inherited from_id is left empty.
std::shared_ptr<MsgClanJoinApplyData> MsgClanJoinApplyData::CreateFrom(const Proto::MsgClanJoinApplyBst& bst) {
    auto msg = std::make_shared<MsgClanJoinApplyData>();
    msg->request_id = bst.request_id;
    msg->name = bst.name;
    msg->lv = bst.lv;
    msg->grade = bst.grade;
    msg->user_tag = bst.user_tag;
    msg->avatar = bst.avatar;
    msg->ts = bst.ts;
    return msg;
}

namespace {
// Shared builder of the four member events. It sets the kind directly and leaves the type string
// empty, so a later AdjustMsgType changes nothing.
std::shared_ptr<MsgMemberEventData> MemberEvent(const std::string& id, const std::string& name, int64_t ts,
                                                ChatMsgType type) {
    auto msg = std::make_shared<MsgMemberEventData>();
    msg->from_id = id;
    msg->from_name = name;
    msg->event_index = 0;
    msg->ts = ts;
    msg->MsgType = type;
    return msg;
}
}  // namespace

std::shared_ptr<MsgMemberEventData> MsgMemberEventData::CreateFrom(const Proto::MemberJoinBst& bst) {
    return MemberEvent(bst.member_id, bst.name, bst.ts, ChatMsgType::MsgMemberJoinEvent);
}

std::shared_ptr<MsgMemberEventData> MsgMemberEventData::CreateFrom(const Proto::MemberQuitBst& bst) {
    return MemberEvent(bst.member_id, bst.name, bst.ts, ChatMsgType::MsgMemberQuitEvent);
}

std::shared_ptr<MsgMemberEventData> MsgMemberEventData::CreateFrom(const Proto::MemberKickoutBst& bst) {
    return MemberEvent(bst.member_id, bst.name, bst.ts, ChatMsgType::MsgMemberKickEvent);
}

// The event is filed under the new leader, whose id and name become the sender's.
std::shared_ptr<MsgMemberEventData> MsgMemberEventData::CreateFrom(const Proto::LeaderChangeBst& bst) {
    return MemberEvent(bst.new_mg_member_id, bst.new_mg_name, bst.ts, ChatMsgType::MsgLeaderChangeEvent);
}

// Needed after reading from JSON: MsgType is not among the record fields, so such an event still
// has the kind None from its constructor. For example, "team_kick" gives MsgMemberKickEvent.
void MsgMemberEventData::AdjustMsgType() {
    if (type == "team_join") MsgType = ChatMsgType::MsgMemberJoinEvent;
    else if (type == "team_quit") MsgType = ChatMsgType::MsgMemberQuitEvent;
    else if (type == "team_kick") MsgType = ChatMsgType::MsgMemberKickEvent;
    else if (type == "change_manager") MsgType = ChatMsgType::MsgLeaderChangeEvent;
}

std::shared_ptr<MsgClanGiftData> MsgClanGiftData::CreateFrom(const Proto::MsgClanGiftBst& bst) {
    auto msg = std::make_shared<MsgClanGiftData>();
    msg->from_id = bst.from_id;
    msg->from_name = bst.from_name;
    msg->ts = bst.ts;
    msg->award = bst.award;
    msg->is_claimed = bst.is_claimed;
    msg->box_id = bst.box_id;
    msg->expired_ts = bst.expired_ts;
    return msg;
}

}  // namespace Clan
