#pragma once
// The purchase tests' fixture: an app engine whose data folder and preference store are a
// temporary folder, the development order server on loopback, and a pump that steps frames
// until something has happened (bounded, so a broken exchange fails instead of hanging).

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include "OrderServer.h"
#include "app/AppTestSupport.h"
#include "app/net/Http.h"
#include "app/storage/PlayerPrefs.h"
#include "platform/storage/Paths.h"
#include "platform/storage/sqlite/SqlitePreferenceStore.h"

namespace purchasetest {

// One run of the game: an engine over the shared data folder.
class GameRun {
public:
    explicit GameRun(const std::filesystem::path& data) {
        platform::Paths::setCurrent(platform::Paths(data, data, data));
        PlayerPrefs::Install(app_.engine(), std::make_shared<platform::SqlitePreferenceStore>(data / "prefs.sqlite"));
    }
    apptest::AppEngine& app() { return app_; }

private:
    apptest::AppEngine app_;
};

class PurchaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<OrderServer>(OrderServer::Options{});
        server_->Start();
        Http::SetReachabilityCheck([this] { return reachable_; });
        run_ = std::make_unique<GameRun>(DataDir());
    }
    void TearDown() override {
        run_.reset();
        Http::SetReachabilityCheck({});
        server_.reset();
    }

    // A new run over the same data folder, as after the process was killed.
    void Restart() {
        run_.reset();
        run_ = std::make_unique<GameRun>(DataDir());
    }

    // Steps frames of dt until done() holds; the short pause lets the loopback server answer.
    bool PumpUntil(const std::function<bool()>& done, float dt = 1.0f / 60.0f, int maxFrames = 3000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return true;
            Step(1, dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void Step(int frames = 1, float dt = 1.0f / 60.0f) { run_->app().Step(frames, dt); }
    // Beside the engine's own temporary folder, which each run removes when it ends.
    std::filesystem::path DataDir() const { return dataDir_.path(); }
    std::string Url(const std::string& protocol) const { return server_->Url(protocol); }

    apptest::LogCapture log_;
    struct DataFolder {
        DataFolder() {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            path_ = std::filesystem::temp_directory_path() /
                    ("m3-purchase-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
                     std::to_string(::getpid()));
            std::filesystem::remove_all(path_);
            std::filesystem::create_directories(path_);
        }
        ~DataFolder() { std::filesystem::remove_all(path_); }
        const std::filesystem::path& path() const { return path_; }
        std::filesystem::path path_;
    };
    DataFolder dataDir_;
    std::unique_ptr<OrderServer> server_;
    std::unique_ptr<GameRun> run_;
    bool reachable_ = true;
};

}  // namespace purchasetest
