/*
 * Names the result codes as plain 32-bit constants, so a number taken from a reply compares with
 * them without a cast, and a number that is not listed can still be held. One state may have
 * several codes, depending on which side found it and for which operation.
 */
#pragma once
// Result codes of clan requests: 0 success, 1-7 and 1001-1003 raised by the client, the rest
// sent by the server.

#include <cstdint>

namespace Clan {

struct ErrorCode {
    // The only success value; an int32_t that starts at zero therefore reads as success until a
    // code is stored.
    static constexpr int32_t EcOk = 0;
    static constexpr int32_t EcSendFail = 1;
    static constexpr int32_t EcRequestTimeout = 2;
    static constexpr int32_t EcParamsInvalid = 3;
    static constexpr int32_t EcUserInvalid = 4;
    static constexpr int32_t EcUserWasMember = 5;
    // A missing membership is 6 when the client finds it, but 104 or 105 when the server refuses
    // to quit or edit. Code reacting to that state must test all three.
    static constexpr int32_t EcUserWasNotMember = 6;
    static constexpr int32_t EcUserPermissionDenied = 7;
    // The client's second range lies above 999, the highest server code listed, so the two do not
    // collide.
    static constexpr int32_t EcResponseInvalid = 1001;
    static constexpr int32_t EcResponseErrorInvalid = 1002;
    static constexpr int32_t EcUnIdentifiedErrorCode = 1003;
    static constexpr int32_t EcUserWasNotMemberToQuitClan = 104;
    static constexpr int32_t EcUserWasNotMemberToEditClan = 105;
    static constexpr int32_t EcCannotChangeClan = 106;
    static constexpr int32_t EcPermissionDeniedToEditClan = 107;
    static constexpr int32_t EcEnergyBeHelpedBefore = 108;
    static constexpr int32_t EcExceedMaxEnergyRequestTime = 109;
    static constexpr int32_t EcEnergyRequestIsColdown = 110;
    static constexpr int32_t EcMemberNameInvalid = 111;
    static constexpr int32_t EcUserJoinApplyRequestedDuplicate = 112;
    static constexpr int32_t EcUserHasJoinedOtherClan = 113;
    static constexpr int32_t EcPermissionDeniedToApproveJoinApply = 114;
    static constexpr int32_t EcClanMemberFull = 115;
    static constexpr int32_t EcUserLoginWithSameId = 116;
    static constexpr int32_t EcNotExistSocialAccount = 117;
    static constexpr int32_t EcNotFoundTeamId = 118;
    static constexpr int32_t EcHasExpired = 119;
    static constexpr int32_t EcAppVersionIsTooLow = 120;
    static constexpr int32_t EcNotFoundUserId = 121;
    // A failure here, unlike status 200 in HTTP.
    static constexpr int32_t EcServerError = 200;
    static constexpr int32_t EcPostDataFormatErorr = 301;
    static constexpr int32_t EcActionUndefined = 302;
    static constexpr int32_t EcNotFoundAction = 404;
    static constexpr int32_t EcServerInternalError = 500;
    static constexpr int32_t EcTheMessageSentIsNotInJsonFormat = 501;
    static constexpr int32_t EcRequiredParametersAreMissing = 502;
    static constexpr int32_t EcDefaultError = 999;
};

}  // namespace Clan
