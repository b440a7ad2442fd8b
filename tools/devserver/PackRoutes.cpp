// The pack endpoints of the development server. A pack version is a folder
// <pack folder>/<alias>/<version>/ with its files; its "dlcpack.json" is that folder's own file
// when it has one (tests write broken ones), else it is made from the files found there.

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "DevServer.h"
#include "FileAnswer.h"
#include "app/util/Util.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDescriptionName = "dlcpack.json";
constexpr std::size_t kMaxDescribedFiles = 4096;

// The description of a pack folder: every file below it but the description, in name order.
nlohmann::ordered_json Describe(const fs::path& folder, const std::string& alias, const std::string& version) {
    std::vector<std::string> names;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::string name = fs::relative(it->path(), folder, error).generic_string();
        if (name != kDescriptionName) names.push_back(name);
        if (names.size() >= kMaxDescribedFiles) break;
    }
    std::sort(names.begin(), names.end());
    nlohmann::ordered_json assets = nlohmann::ordered_json::array();
    for (const auto& name : names)
        assets.push_back({{"asset", name},
                          {"md5", Util::CaculateMD5((folder / name).string())},
                          {"size", static_cast<int64_t>(fs::file_size(folder / name, error))}});
    return {{"alias", alias}, {"version", version}, {"app_version_min", "*"}, {"app_version_max", "*"}, {"assets", assets}};
}

}  // namespace

void DevServer::RoutePacks() {
    server_->Get(R"(/dlc/([^/]+)/([^/]+)/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string alias = request.matches[1].str();
        const std::string version = request.matches[2].str();
        const std::string asset = request.matches[3].str();
        const std::string relative = alias + "/" + version + "/" + asset;
        if (const auto file = devserver::ContainedFile(options_.packDir, relative)) {
            devserver::AnswerContent(request, response, devserver::ReadWholeFile(*file), rangeSupport_, DropAfter(request.path));
            return;
        }
        std::error_code error;
        const fs::path packFolder = options_.packDir / alias / version;
        const bool plain = alias != "." && alias != ".." && version != "." && version != "..";
        if (asset != kDescriptionName || !plain || options_.packDir.empty() || !fs::is_directory(packFolder, error)) {
            response.status = 404;
            return;
        }
        response.set_content(Describe(packFolder, alias, version).dump(), "application/json");
    });
}
