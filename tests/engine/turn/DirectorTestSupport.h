#pragma once
// A director-level fixture: sample level texts built in code, a recorder of the bus, and stepping
// the engine frame by frame. Every test runs on a fresh thread, so the engine's class-wide state
// (tuning settings, board size, random streams, the director itself) starts from its defaults.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/TestSupport.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/ProgressMessages.h"
#include "engine/turn/GameDirector.h"

namespace MatchThree::test {

// Every message, in order, with the frame it came in.
class BusLog : public MsgDispatchDelegate {
public:
    BusLog() { MsgDispatch::getInstance().registMsgReceive(this); }
    ~BusLog() override { MsgDispatch::getInstance().removeMsgReceive(this); }
    BusLog(const BusLog&) = delete;
    BusLog& operator=(const BusLog&) = delete;

    void receiveMsg(MsgDispatchType msg, const std::shared_ptr<MsgBase>& msgData) override {
        types.push_back(msg);
        messages.push_back(msgData);
        if (auto change = std::dynamic_pointer_cast<MsgGameStateChange>(msgData)) states.push_back(change->nowState);
    }
    int count(MsgDispatchType type) const {
        int n = 0;
        for (auto t : types) n += t == type ? 1 : 0;
        return n;
    }
    template <typename Msg>
    std::shared_ptr<Msg> last(MsgDispatchType type) const {
        for (auto i = types.size(); i-- > 0;)
            if (types[i] == type) return std::dynamic_pointer_cast<Msg>(messages[i]);
        return nullptr;
    }

    std::vector<MsgDispatchType> types;
    std::vector<std::shared_ptr<MsgBase>> messages;
    // The states entered, in order.
    std::vector<GameState> states;
};

// A 9 x 9 level with spawners on the top row and five colours. mission is the level file's flat
// list of (mission type, target) pairs; limits are (time, steps, one-, two-, three-star score).
inline std::string levelText(const std::string& mission, const std::string& limits, const std::string& extra = "") {
    std::string element = "[";
    for (int row = 0; row < 9; ++row) {
        element += row == 0 ? "[" : ",[";
        for (int column = 0; column < 9; ++column) element += std::string(column ? "," : "") + (row == 8 ? "[1,1]" : "[]");
        element += "]";
    }
    element += "]";
    return "{\"eVersion\":3,\"column\":9,\"row\":9,\"colorEnable\":[1,1,1,1,1,0,0],\"element\":" + element +
           ",\"mission\":" + mission + ",\"missionLimit\":" + limits + extra + "}";
}

// Steps the director until the condition holds or the frames run out; whether it held.
inline bool stepUntil(GameDirector& director, const std::function<bool()>& done, int maxFrames = 20000) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) return true;
        director.matchGameLoop(1.0f / 60.0f);
    }
    return done();
}

// The plain level of most tests: a mission of colour A, ten steps.
inline const std::string kPlainLevel = levelText("[1,50]", "[0,10,100,200,300]");

// The director with the level loaded, not started.
inline GameDirector& loadLevel(const std::string& text = kPlainLevel, uint64_t seed = 1) {
    GameDirector& director = *GameDirector::getInstance();
    director.setChessBoardSeed(seed, true);
    director.loadLevelData(text, MatchVec2(0.0f, 0.0f));
    return director;
}

// The director with the level loaded and started.
inline GameDirector& startLevel(const std::string& text, uint64_t seed = 1) {
    GameDirector& director = loadLevel(text, seed);
    director.gameStart();
    return director;
}

}  // namespace MatchThree::test
