/*
 * Turns the compiler's encoded type name into the bare class name, keeping the encoded name when
 * demangling fails.
 */
#include "app/root/SingletonComponent.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string SimpleTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    // The demangled buffer comes from malloc, hence std::free as its deleter.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    const auto separator = name.rfind("::");
    return separator == std::string::npos ? name : name.substr(separator + 2);
}
