#pragma once
// The network tests' fixture: an app engine, the development server on loopback with a resource
// folder of its own, the request manager set up, and a pump that steps frames until the server
// has answered (bounded, so a broken exchange fails instead of hanging).

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "DevServer.h"
#include "app/net/HTTPManager.h"
#include "app/net/Http.h"
#include "app/net/NTPDate.h"
#include "platform/core/GameObject.h"

namespace nettest {

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Bytes that differ from position to position, so a splice at the wrong offset shows.
inline std::string Pattern(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return text;
}

class NetTest : public ::testing::Test {
protected:
    void SetUp() override {
        resDir_ = files_.path() / "served";
        std::filesystem::create_directories(resDir_);
        DevServer::Options options;
        options.resourceDir = resDir_;
        options.packDir = files_.path() / "packs";
        StartServer(options);
        platform::GameObject::Create("GameApp")->AddComponent<HTTPComponent>();  // sets the manager up
        Http::SetReachabilityCheck([] { return true; });
        // Time queries of any test go to the development server, never out.
        NTPDate::SetServer("127.0.0.1", static_cast<uint16_t>(server_->ntpPort()));
    }
    void TearDown() override {
        HTTPManager::AbortAll(false);  // the tests' callbacks refer to their own locals, gone by now
        HTTPManager::Quit();
        Http::SetReachabilityCheck({});
        NTPDate::SetServer("127.0.0.1", NTPDate::DefaultServerPort);
        server_.reset();
    }

    void StartServer(DevServer::Options options) {
        server_ = std::make_unique<DevServer>(std::move(options));
        server_->Start();
    }

    // Steps frames until done() holds; the short pause lets the loopback server answer.
    bool PumpUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return true;
            app_.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    std::string Url(const std::string& path) const { return server_->BaseUrl() + path; }
    std::filesystem::path Served(const std::string& name) const { return resDir_ / name; }
    // A file of a pack version the server offers under /dlc/<alias>/<version>/.
    std::filesystem::path ServedPack(const std::string& alias, const std::string& version, const std::string& name) const {
        return files_.path() / "packs" / alias / version / name;
    }
    std::filesystem::path Local(const std::string& name) const { return files_.path() / "local" / name; }

    apptest::LogCapture log_;
    apptest::TempDir files_;
    std::filesystem::path resDir_;
    apptest::AppEngine app_;
    std::unique_ptr<DevServer> server_;
};

}  // namespace nettest
