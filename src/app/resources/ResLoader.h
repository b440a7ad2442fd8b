#pragma once
// The three ways the file system reads a resolved file: built-in text resources, text assets
// inside a loaded bundle, and loose files on disk.

#include "platform/crypto/Bytes.h"

#include <optional>
#include <string>
#include <vector>

class FileSystem;

class ResLoader {
public:
    explicit ResLoader(FileSystem& fs) : fs_(fs) {}
    virtual ~ResLoader() = default;
    // The bytes decoded as UTF-8 text.
    virtual std::optional<std::string> LoadText(const std::string& filename);
    virtual std::optional<platform::Bytes> LoadBytes(const std::string& filename) = 0;

protected:
    FileSystem& fs_;
};

// Built-in text resources: read-only files that ship with the app, in the "builtin" folder of
// the package asset root. A name is looked up without its text suffix, with any of them.
class ResResourceLoader : public ResLoader {
public:
    using ResLoader::ResLoader;
    static const std::vector<std::string> TextFileSupportFormats;

    std::optional<platform::Bytes> LoadBytes(const std::string& filename) override;
    // The name with the first matching text suffix cut at its last occurrence.
    static std::string ResourceName(const std::string& filename);
};

// A text asset of the loaded bundle whose bundle list holds the file name.
class ResAssetLoader : public ResLoader {
public:
    using ResLoader::ResLoader;
    std::optional<platform::Bytes> LoadBytes(const std::string& filename) override;
};

// A loose file on disk, read whole.
class ResFileLoader : public ResLoader {
public:
    using ResLoader::ResLoader;
    std::optional<platform::Bytes> LoadBytes(const std::string& filename) override;
};
