/*
 * Gives the clan protocol one integer type for its actions, and the functor that maps keyed by it
 * use. ClanActions ties action strings to these values, tests ranges of them to tell requests,
 * replies and broadcasts apart, and finds a reply's request by arithmetic. The numbers are
 * therefore part of the logic: a new action must fall inside its band without shifting the others.
 */
#pragma once
// The clan actions, numbered in bands: the heartbeat, requests 4-23, their replies 26-45
// (reply = request + 22), broadcasts and pushes 48-64, fire-and-forget messages 66-68.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Clan {

enum class ActionType : int32_t {
    None = 0,
    Ping = 1,
    Pong = 2,
    // The Start and End values only fence the bands; like None, they have no action string in the
    // catalogue.
    Req_Start = 3,
    Req_UserLogin = 4,
    Req_UserLogout = 5,
    Req_UserSetName = 6,
    Req_ClanCreate = 7,
    Req_ClanGetInfo = 8,
    Req_ClanSearch = 9,
    Req_ClanGetRecommendList = 10,
    Req_ClanJoinApply = 11,
    Req_ClanQuit = 12,
    Req_ClanEditInfoApply = 13,
    Req_ClanJoinApproved = 14,
    Req_ClanKickMember = 15,
    Req_ClanPromoteMember = 16,
    Req_ClanUploadMemberInfo = 17,
    Req_GetClanRanking = 18,
    Req_GetWorldPlayerRanking = 19,
    Req_GetSocialFriendsRanking = 20,
    Req_CheckClanGift = 21,
    Req_ClaimClanGift = 22,
    Req_EnergyRequest = 23,
    Req_End = 24,
    Resp_Start = 25,
    // Replies keep the order of the requests: create is 7, so its reply is 7 + 22 = 29. Inserting
    // into one band alone would pair replies with the wrong requests.
    Resp_UserLogin = 26,
    Resp_UserLogout = 27,
    Resp_UserSetName = 28,
    Resp_ClanCreate = 29,
    Resp_ClanGetInfo = 30,
    Resp_ClanSearch = 31,
    Resp_ClanGetRecommendList = 32,
    Resp_ClanJoinApply = 33,
    Resp_ClanQuit = 34,
    Resp_ClanEditInfoApply = 35,
    Resp_ClanJoinApproved = 36,
    Resp_ClanKickMember = 37,
    Resp_ClanPromoteMember = 38,
    Resp_ClanUploadMemberInfo = 39,
    Resp_GetClanRanking = 40,
    Resp_GetWorldPlayerRanking = 41,
    Resp_GetSocialFriendsRanking = 42,
    Resp_CheckClanGift = 43,
    Resp_ClaimClanGift = 44,
    Resp_EnergyRequest = 45,
    Resp_End = 46,
    BST_Start = 47,
    BST_UserLogin = 48,
    BST_UserLogout = 49,
    BST_MemberJoin = 50,
    BST_MemberQuit = 51,
    BST_MemberKickout = 52,
    BST_MemberInfoChange = 53,
    BST_LeaderChange = 54,
    BST_ClanInfo = 55,
    BST_JoinApplyAccepted = 56,
    BST_BeKickoutPush = 57,
    BST_BePromoteToLeader = 58,
    BST_MsgEnergyRequest = 59,
    BST_MsgEnergyHelp = 60,
    BST_MsgClanJoinApply = 61,
    BST_MsgChat = 62,
    BST_MsgNewClanGift = 63,
    BST_EnergyListPush = 64,
    BST_End = 65,
    SendChatMsg = 66,
    Send_EnergyHelp = 67,
    Send_EnergyClaim = 68,
    // One past the highest value: the 62 catalogued actions plus None and the six fences make 69.
    Count = 69,
};

// Equality by value and a hash that is the value itself, for maps keyed by action type.
struct ActionTypeComparer {
    // The overloads differ in argument count, so one type can serve as both the hasher and the
    // equality of an unordered_map.
    std::size_t operator()(ActionType type) const { return static_cast<std::size_t>(type); }
    bool operator()(ActionType a, ActionType b) const { return a == b; }
};

}  // namespace Clan
