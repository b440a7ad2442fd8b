/*
 * Gives each login kind its text name through a switch without a default, which lets compilers
 * warn about a kind left out.
 */
#include "services/login/SocialUsers.h"

namespace SNS {

std::string PlatformName(Platform platform) {
    switch (platform) {
    case Platform::facebook: return "facebook";
    case Platform::apple: return "apple";
    case Platform::mobliephone: return "mobliephone";
    case Platform::wechat: return "wechat";
    case Platform::wechatweb: return "wechatweb";
    }
    return {};
}

}  // namespace SNS
