/*
 * Gives the render tests one-colour sprites built in memory, so that no image file is needed, and
 * a scratch folder tied to the running test for those that write files and read them back.
 */
#pragma once

#include "platform/render/Sprite.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace platform::testing {

// A sprite of one colour, pivot in the centre.
inline std::shared_ptr<const Sprite> solidSprite(const std::string& name, int32_t width, int32_t height, Color color,
                                                 float pixelsPerUnit = 100.0f) {
    auto texture = std::make_shared<Texture>(name, width, height);
    texture->fill(color);
    return Sprite::wholeTexture(name, std::move(texture), pixelsPerUnit);
}

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        // Null outside a running test, so a TempDir has to be made inside a test body or fixture.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps two runs of the same test at once out of each other's folder.
        path_ = std::filesystem::temp_directory_path() /
                ("m3-render-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
                 std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    // A copy would remove the folder while the first object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace platform::testing
