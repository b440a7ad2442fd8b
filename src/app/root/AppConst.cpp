/*
 * Holds one process-wide password text in a function-local static, created on first use and shared
 * by getter and setter.
 */
#include "app/root/AppConst.h"

#include <utility>

namespace {

std::string& AesSetting() {
    static std::string password = "QMRW";
    return password;
}

}  // namespace

const std::string& AppConst::AES() { return AesSetting(); }

void AppConst::SetAES(std::string password) { AesSetting() = std::move(password); }
