#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// The folders the client works in: the persistent data folder (preferences, saves, patches),
// the streaming-assets folder (the built "res" next to the executable) and a temporary folder.
// The game executable resolves them once at start-up and installs them with setCurrent().
class Paths {
public:
    // Reads an environment variable; returns nullptr when it is not set.
    using EnvironmentLookup = std::function<const char*(const char*)>;

    Paths(std::filesystem::path dataDir, std::filesystem::path streamingAssetsDir,
          std::filesystem::path tempDir);

    // Data folder: the --data-dir value, else $M3_DATA_DIR, else $XDG_DATA_HOME/match3, else
    // $HOME/.local/share/match3. Streaming assets: "res" beside the executable.
    static Paths resolve(const std::optional<std::string>& dataDirArgument,
                         const std::filesystem::path& executablePath,
                         const EnvironmentLookup& environment);
    // resolve() with the process environment and the running executable.
    static Paths resolveForProcess(const std::optional<std::string>& dataDirArgument);

    static std::filesystem::path runningExecutable();

    // Installed process-wide by the game executable; current() throws StorageError until then.
    static void setCurrent(Paths paths);
    static const Paths& current();
    static bool hasCurrent();

    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::filesystem::path& streamingAssetsDir() const { return streamingAssetsDir_; }
    const std::filesystem::path& tempDir() const { return tempDir_; }

    // Creates the data folder (private to the user) when it is missing.
    void ensureDataDir() const;

private:
    std::filesystem::path dataDir_;
    std::filesystem::path streamingAssetsDir_;
    std::filesystem::path tempDir_;
};

} // namespace platform
