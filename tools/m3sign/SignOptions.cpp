/*
 * Turns the argument list into checked options in one pass, then tests them together. Each option
 * fills an optional, which keeps "not given" apart from "given but empty" until the end. Every
 * failure found here is thrown as UsageError, which main answers with the usage text.
 */
#include "SignOptions.h"

#include "app/resources/ResourcePath.h"

#include <optional>

namespace m3sign {

SignOptions ParseSignOptions(const std::vector<std::string>& arguments, const std::string& defaultPassword) {
    std::optional<std::string> source, output, keys, password;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        std::optional<std::string>* target = option == "--src"        ? &source
                                             : option == "--out"      ? &output
                                             : option == "--keys"     ? &keys
                                             : option == "--password" ? &password
                                                                      : nullptr;
        if (!target) throw UsageError("unknown option " + option);
        // The next argument is taken as the value whatever it looks like, and a repeated option
        // overwrites the earlier value.
        if (i + 1 >= arguments.size()) throw UsageError(option + " needs a value");
        *target = arguments[++i];
    }
    if (!source || !output || !keys) throw UsageError("--src, --out and --keys are required");
    // Runs after the required check, since it dereferences all three optionals.
    for (const auto& [folder, role] : {std::pair{*source, "source"}, std::pair{*output, "output"}}) {
        if (ResourcePath::IsInsideOnDisk(folder, *keys))
            throw UsageError("the key folder " + *keys + " lies inside the " + role + " folder " + folder +
                             ": keep the private key outside the resources");
    }
    return {*source, *output, *keys, password.value_or(defaultPassword)};
}

}  // namespace m3sign
