#pragma once

#include <filesystem>
#include <string>

namespace platform {

// A random identifier made once and kept in a file, so that it stays the same across runs.
class StoredIdentifier {
public:
    enum class Form {
        Hex32,  // 32 lower-case hexadecimal digits
        Uuid,   // a random (version 4) UUID in its 36-character text form
    };

    // Reads the identifier from file; when the file is missing or does not hold one of this
    // form, makes a new one and writes it (atomically, readable by the user only).
    static std::string loadOrCreate(const std::filesystem::path& file, Form form);
    static std::string generate(Form form);
    static bool isWellFormed(const std::string& text, Form form);
};

} // namespace platform
