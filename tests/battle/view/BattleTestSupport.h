#pragma once
// The battle over the build's runtime resources: an engine with the headless back ends, the app
// root with its resource system, the battle's types and bindings, and the battle scene loaded.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppTestSupport.h"
#include "app/resources/SpriteMgr.h"
#include "app/root/AppComponentTypes.h"
#include "app/root/GameApp.h"
#include "battle/elements/ElementControl.h"
#include "battle/view/BattleManager.h"
#include "battle/view/lua/BattleBindings.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "engine/turn/GameDirector.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/null/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/headless/HeadlessInputBackend.h"
#include "platform/input/Input.h"
#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/render/components/RenderSystem.h"
#include "world/WorldComponentTypes.h"

namespace battletest {

class BattleFixture : public ::testing::Test {
protected:
    BattleFixture() {
        platform::RenderSystem::Install(engine_, std::make_unique<platform::HeadlessRenderBackend>(1280, 720));
        auto input = std::make_unique<platform::HeadlessInputBackend>(1280, 720);
        input_ = input.get();
        platform::Input::Install(engine_, std::move(input));
        auto mixer = std::make_unique<platform::NullAudioBackend>();
        mixer_ = mixer.get();
        platform::AudioSystem::Install(engine_, std::move(mixer));
        RegisterWorldComponentTypes();  // the real touch manager, as the game registers it
        RegisterAppComponentTypes();
        RegisterBattle();
        GameApp::App().Init();
        GameApp::App().InitGameResource();
        SpriteMgr::Instance().LoadAtlasSpritesMap("sprites_map.txt");  // as the game's start does
        engine_.scenes().LoadScene("battle");
        log_.clear();
    }
    ~BattleFixture() override {
        ExitCurrentBattle();
        // A battle destroyed without its exit leaves its view controllers, with their tables of
        // its objects, to the next battle in the process, which then loses objects whose ids match.
        EXPECT_EQ(ElementControl::currentInstance(), nullptr) << "a battle of this test was destroyed without its exit";
        if (auto* director = MatchThree::GameDirector::getInstanceIfExists()) director->exitGame();
    }

    // A new battle, held until the fixture ends, so that the exit there still finds it.
    std::shared_ptr<BattleManager> NewBattle() { return lastBattle_ = std::make_shared<BattleManager>(); }
    // A fixture whose battle a script holds calls it before the script goes.
    static void ExitCurrentBattle() {
        if (BattleManager* battle = BattleManager::getInstance()) battle->gameExit();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_.step(1.0f / 60.0f);
    }
    // Steps until the engine reports game over, the chooser playing every move; false when the
    // battle is not over after maxFrames.
    bool AutoPlayToGameOver(BattleManager& battle, int maxFrames = 20000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (battle.BattleStatus == BattleStatus_GameOver) return true;
            auto* director = MatchThree::GameDirector::getInstance();
            if (battle.isStateWaitSwap() && director->isCurrrentSwapPiecesEnable()) director->operateWithAI();
            Step();
        }
        return battle.BattleStatus == BattleStatus_GameOver;
    }
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> errors;
        for (const auto& [channel, line] : log_.lines())
            if (channel == Log::Channel::Error) errors.push_back(line);
        return errors;
    }

    apptest::LogCapture log_{Log::LogLevel::LL_Info};
    platform::Engine engine_{platform::EngineOptions{M3_BUILT_RES_DIR}};
    platform::NullAudioBackend* mixer_ = nullptr;  // records what the battle asks of the mixer
    platform::HeadlessInputBackend* input_ = nullptr;  // injects the mouse and touches

private:
    std::shared_ptr<BattleManager> lastBattle_;  // after the engine, so it goes first
};

inline std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A sample level's text from res/levels.
inline std::string SampleLevel(const std::string& name) { return FileText(std::string(M3_RES_DIR) + "/levels/" + name); }

// A test-only level's text from tests/data/levels: small boards that end in a few moves, so a
// battle played to its end stays short.
inline std::string FixtureLevel(const std::string& name) {
    return FileText(std::string(M3_SOURCE_DIR) + "/tests/data/levels/" + name);
}

// A readied battle, on the plain board (its pool holds the keys of every battle) or on the given
// level text.
class ReadiedBattleFixture : public BattleFixture {
protected:
    explicit ReadiedBattleFixture(const std::string& levelText = "") {
        if (!levelText.empty()) BattleManager::InjectDebugLevelInfo(0, 1, levelText);
        battle_ = NewBattle();
        battle_->readyBattle(1, 0, 1);
    }
    static BattlePoolManager& Pool() { return BattlePoolManager::getInstance(); }
    static bool IsOut(const platform::GameObject* object) { return Pool().SpawnSerial(object) != 0; }
    // The pool's instances of the asset that are out now.
    static std::vector<platform::GameObject*> OutInstances(const std::string& asset) {
        std::vector<platform::GameObject*> out;
        if (platform::GameObject* holder = platform::GameObject::Find("GameScene/SpawnPool_Battle"))
            for (std::size_t i = 0; i < holder->childCount(); ++i)
                if (holder->GetChild(i)->name() == asset && IsOut(holder->GetChild(i))) out.push_back(holder->GetChild(i));
        return out;
    }
    static platform::GameObject* OutInstance(const std::string& asset) {
        const auto out = OutInstances(asset);
        return out.empty() ? nullptr : out.front();
    }

    std::shared_ptr<BattleManager> battle_;
};

}  // namespace battletest
