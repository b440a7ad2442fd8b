/*
 * Declares the family of chat entries under one base, so that a mixed list can be held and
 * compared through MsgBase. The base holds time stamp, sender and kind; each class sets its kind
 * in the constructor, except member events, whose kind depends on the event. Only members named in
 * CLAN_RECORD_FIELDS belong to the JSON form, and the others are local state. Broadcast classes
 * convert through CreateFrom, while records read from JSON are filled by their field lists.
 */
#pragma once
// The records the clan chat shows: text messages, energy requests with their helps, join
// applications, member events and clan gifts. They arrive in reply lists (read straight from
// JSON) or are built from single broadcasts; text messages are also the history file's lines.

#include "clan/proto/RecordFields.h"

namespace Clan {

namespace Proto {
// Forward declarations suffice because the broadcasts appear here only as references; the source
// file includes the full definitions.
class MsgChatBst;
class MsgEnergyRequestBst;
class MsgEnergyHelpBst;
class MsgClanJoinApplyBst;
class MemberJoinBst;
class MemberQuitBst;
class MemberKickoutBst;
class LeaderChangeBst;
class MsgClanGiftBst;
}  // namespace Proto

// These numbers are local to the client's records: the server names member events by strings,
// which AdjustMsgType translates.
enum class ChatMsgType : int32_t {
    None = 0,
    MsgText = 1,
    MsgEnergyRequest = 2,
    MsgJoinRequest = 3,
    MsgMemberJoinEvent = 4,
    MsgMemberQuitEvent = 5,
    MsgMemberKickEvent = 6,
    MsgLeaderChangeEvent = 7,
    MsgClanGift = 8,
};

// Polymorphic base of the chat entries. The default IsSame ignores the kind, so a class for which
// sender and time are not enough has to override it, as MsgChatData does.
class MsgBase : public JsonRecord {
public:
    MsgBase() = default;
    explicit MsgBase(ChatMsgType type) : MsgType(type) {}

    int64_t ts = 0;
    std::string from_id;
    // Not in the field list, so reading JSON does not set it; it comes from the constructor or a
    // builder.
    ChatMsgType MsgType = ChatMsgType::None;
    bool IsValid = true;

    // The same event: equal time stamps and senders.
    virtual bool IsSame(const MsgBase& other) const { return ts == other.ts && from_id == other.from_id; }

    // Derived records name MsgBase as parent in their own lists, so ts and from_id are listed only
    // here.
    CLAN_RECORD_FIELDS(JsonRecord, ts, from_id)
};

class MsgChatData : public MsgBase {
public:
    MsgChatData() : MsgBase(ChatMsgType::MsgText) {}
    std::string from_name;
    std::string avatar;
    int32_t user_tag = 0;
    // Decides whether two texts are the same; it stays 0 until filled, and two unfilled texts
    // would compare equal.
    int32_t chat_index = 0;
    std::string content;

    // Text messages are the same when their running index is.
    bool IsSame(const MsgBase& other) const override;
    static std::shared_ptr<MsgChatData> CreateFrom(const Proto::MsgChatBst& bst);

    CLAN_RECORD_FIELDS(MsgBase, from_name, avatar, user_tag, chat_index, content)
};

// An energy request together with its helps so far. The sender is the member who asked; the
// helpers fill up to eight flat id and name pairs.
class MsgEnergyRequestData : public MsgBase {
public:
    MsgEnergyRequestData() : MsgBase(ChatMsgType::MsgEnergyRequest) {}
    std::string from_name;
    int32_t user_tag = 0;
    int32_t count = 0;
    int32_t max_count = 0;
    std::string helper1, helper1_name, helper2, helper2_name, helper3, helper3_name, helper4, helper4_name;
    std::string helper5, helper5_name, helper6, helper6_name, helper7, helper7_name, helper8, helper8_name;
    // Set when a help broadcast creates or updates the record. It is no record field, and nothing
    // in this class clears it, not even ResetHelpers.
    bool IsNewHelp = false;

    static std::shared_ptr<MsgEnergyRequestData> CreateFrom(const Proto::MsgEnergyRequestBst& bst);
    static std::shared_ptr<MsgEnergyRequestData> CreateFrom(const Proto::MsgEnergyHelpBst& bst);
    // Does nothing when the broadcast concerns another requester, and gives no sign of it.
    void MergeFrom(const Proto::MsgEnergyHelpBst& bst);
    void ResetHelpers();
    bool HasHelpedByMember(const std::string& memberId) const;

    CLAN_RECORD_FIELDS(MsgBase, from_name, user_tag, count, max_count, helper1, helper1_name, helper2, helper2_name,
                       helper3, helper3_name, helper4, helper4_name, helper5, helper5_name, helper6, helper6_name,
                       helper7, helper7_name, helper8, helper8_name)

private:
    // Defined in the source file, so it can be instantiated only there.
    template <typename Bst>
    void TakeHelpers(const Bst& bst);
};

class MsgClanJoinApplyData : public MsgBase {
public:
    MsgClanJoinApplyData() : MsgBase(ChatMsgType::MsgJoinRequest) {}
    std::string request_id;
    std::string name;
    int32_t lv = 0;
    int32_t grade = 0;
    int32_t user_tag = 0;
    std::string avatar;

    static std::shared_ptr<MsgClanJoinApplyData> CreateFrom(const Proto::MsgClanJoinApplyBst& bst);

    CLAN_RECORD_FIELDS(MsgBase, request_id, name, lv, grade, user_tag, avatar)
};

// One class for joining, leaving, being kicked and a change of leader; MsgType tells them apart.
class MsgMemberEventData : public MsgBase {
public:
    MsgMemberEventData() : MsgBase(ChatMsgType::None) {}
    std::string from_name;
    int32_t event_index = 0;
    // The server's name of the event, filled from JSON only; records built from broadcasts leave
    // it empty.
    std::string type;

    static std::shared_ptr<MsgMemberEventData> CreateFrom(const Proto::MemberJoinBst& bst);
    static std::shared_ptr<MsgMemberEventData> CreateFrom(const Proto::MemberQuitBst& bst);
    static std::shared_ptr<MsgMemberEventData> CreateFrom(const Proto::MemberKickoutBst& bst);
    static std::shared_ptr<MsgMemberEventData> CreateFrom(const Proto::LeaderChangeBst& bst);
    // Takes the kind from the server's "type" name; an unknown name keeps the kind.
    void AdjustMsgType();

    CLAN_RECORD_FIELDS(MsgBase, from_name, event_index, type)
};

// A gift entry whose claimed flag comes from the server and can also be set locally. SetClaimed
// changes this record only and sends nothing.
class MsgClanGiftData : public MsgBase {
public:
    MsgClanGiftData() : MsgBase(ChatMsgType::MsgClanGift) {}
    std::string from_name;
    std::string award;
    bool is_claimed = false;
    std::string box_id;
    int64_t expired_ts = 0;

    static std::shared_ptr<MsgClanGiftData> CreateFrom(const Proto::MsgClanGiftBst& bst);
    void SetClaimed() { is_claimed = true; }

    CLAN_RECORD_FIELDS(MsgBase, from_name, award, is_claimed, box_id, expired_ts)
};

}  // namespace Clan
