/*
 * Works out the client's folders from a command-line value, the environment and the executable's
 * location, and keeps one process-wide set of them. resolveForProcess() passes the real
 * environment and executable path to resolve(), which makes the choices and so can be run with
 * other inputs. setCurrent() has to run before current(), which throws otherwise. No folder is
 * created until ensureDataDir() is called.
 */
#include "platform/storage/Paths.h"

#include "platform/storage/StorageError.h"

#include <cstdlib>
#include <system_error>
#include <utility>

namespace platform {

namespace {

constexpr const char* kAppFolderName = "match3";

// The local static is built on the first call, so it is ready even if another file's static
// initialisation asks for it. setCurrent() assigns into the same object, so a reference taken
// earlier from current() then shows the new folders.
std::optional<Paths>& installedPaths() {
    static std::optional<Paths> paths;
    return paths;
}

// An environment value that names an absolute folder; relative values are ignored as the
// XDG base-directory rules ask.
std::optional<std::filesystem::path> absoluteFolder(const char* value) {
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path folder(value);
    if (!folder.is_absolute()) return std::nullopt;
    return folder;
}

// An empty value counts as not set. The argument and M3_DATA_DIR may be relative to the working
// directory, while a relative XDG_DATA_HOME or HOME is skipped: "data" and "/home/u" give
// /home/u/.local/share/match3.
std::filesystem::path resolveDataDir(const std::optional<std::string>& dataDirArgument,
                                     const Paths::EnvironmentLookup& environment) {
    if (dataDirArgument && !dataDirArgument->empty())
        return std::filesystem::absolute(*dataDirArgument);
    if (const char* override = environment("M3_DATA_DIR"); override != nullptr && *override != '\0')
        return std::filesystem::absolute(override);
    if (auto xdg = absoluteFolder(environment("XDG_DATA_HOME"))) return *xdg / kAppFolderName;
    if (auto home = absoluteFolder(environment("HOME")))
        return *home / ".local" / "share" / kAppFolderName;
    throw StorageError("no data folder: neither --data-dir, M3_DATA_DIR, XDG_DATA_HOME nor HOME is set");
}

} // namespace

Paths::Paths(std::filesystem::path dataDir, std::filesystem::path streamingAssetsDir,
             std::filesystem::path tempDir)
    : dataDir_(std::move(dataDir)),
      streamingAssetsDir_(std::move(streamingAssetsDir)),
      tempDir_(std::move(tempDir)) {}

Paths Paths::resolve(const std::optional<std::string>& dataDirArgument,
                     const std::filesystem::path& executablePath,
                     const EnvironmentLookup& environment) {
    std::filesystem::path tempDir;
    if (auto tmp = absoluteFolder(environment("TMPDIR")))
        tempDir = *tmp;
    else
        tempDir = "/tmp";
    // An executable at /opt/game/client gives /opt/game/res.
    return Paths(resolveDataDir(dataDirArgument, environment),
                 executablePath.parent_path() / "res", tempDir);
}

Paths Paths::resolveForProcess(const std::optional<std::string>& dataDirArgument) {
    return resolve(dataDirArgument, runningExecutable(),
                   [](const char* name) { return std::getenv(name); });
}

std::filesystem::path Paths::runningExecutable() {
    std::error_code error;
    // The error-code overload lets a failure surface as StorageError, like the other failures
    // here.
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) throw StorageError("cannot find the running executable: " + error.message());
    return executable;
}

void Paths::setCurrent(Paths paths) { installedPaths() = std::move(paths); }

const Paths& Paths::current() {
    if (!installedPaths()) throw StorageError("the client folders have not been configured");
    return *installedPaths();
}

bool Paths::hasCurrent() { return installedPaths().has_value(); }

void Paths::ensureDataDir() const {
    std::error_code error;
    // The result is false without an error when the folder already exists.
    bool created = std::filesystem::create_directories(dataDir_, error);
    if (error) throw StorageError("cannot create the data folder: " + error.message());
    // Only a folder made here is narrowed; a folder the user named keeps its own rights.
    if (created)
        std::filesystem::permissions(dataDir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, error);
}

} // namespace platform
