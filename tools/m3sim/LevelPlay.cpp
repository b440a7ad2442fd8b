#include "LevelPlay.h"

#include <array>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <initializer_list>

#include "engine/foundation/LevelDataLoader.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/foundation/messages/ProgressMessages.h"
#include "engine/turn/GameDirector.h"
#include "engine/turn/MatchSwap.h"
#include "engine/turn/PiecesOperateControl.h"

namespace m3sim {

using namespace MatchThree;

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

// Watches the bus for one run: hashes the message trace and notes the result.
class RunRecorder final : public MsgDispatchDelegate {
public:
    explicit RunRecorder(PlayResult& _result) : result(_result) { MsgDispatch::getInstance().registMsgReceive(this); }
    ~RunRecorder() override { MsgDispatch::getInstance().removeMsgReceive(this); }
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    int64_t frame = 0;

    // The hash of the messages so far.
    uint64_t trace() const { return hash; }

    // The trace takes every message's frame and type, and the content of these types only.
    bool readsContentOf(MsgDispatchType msg) const override {
        return msg == Msg_GameStateChange || msg == Msg_ScoreUpdate || msg == Msg_StepConsume || msg == Msg_Shuffle ||
               msg == Msg_GameOver;
    }

    void receiveMsg(MsgDispatchType msg, const std::shared_ptr<MsgBase>& msgData) override {
        // Every message adds its frame and type; only the few of readsContentOf add more.
        hash = mixed(mixed(hash, frame), static_cast<int64_t>(msg));
        if (readsContentOf(msg)) noteContent(msg, msgData);
    }

private:
    // Out of line: the few messages with content then cost the many others no register saves.
    [[gnu::noinline]] void noteContent(MsgDispatchType msg, const std::shared_ptr<MsgBase>& msgData) {
        switch (msg) {
            case Msg_GameStateChange:
                if (auto change = std::dynamic_pointer_cast<MsgGameStateChange>(msgData)) mix({change->lastState, change->nowState});
                break;
            case Msg_ScoreUpdate:
                if (auto score = std::dynamic_pointer_cast<MsgScoreUpdate>(msgData))
                    mix({score->currentScore, static_cast<int64_t>(score->recordList.size())});
                break;
            case Msg_StepConsume:
                if (auto step = std::dynamic_pointer_cast<MsgStepConsume>(msgData)) mix({step->remainStep});
                break;
            case Msg_Shuffle:
                ++result.shuffles;
                if (auto shuffle = std::dynamic_pointer_cast<MsgShuffle>(msgData))
                    mix({static_cast<int64_t>(shuffle->shuffleList.size())});
                break;
            case Msg_GameOver:
                if (auto over = std::dynamic_pointer_cast<MsgGameOver>(msgData)) {
                    result.gameOver = true;
                    result.victory = over->victory;
                    result.stars = over->getStar;
                    result.score = over->finalScore;
                    mix({over->victory, over->getStar, over->finalScore, over->useStep});
                }
                break;
            default: break;
        }
    }

    // FNV-1a over the values, byte by byte, least significant first. A zero byte only multiplies
    // the hash by the prime, so a value's zero high bytes (most values are small) are taken in one
    // multiplication by the prime's power: the same hash, modulo 2^64, in fewer steps.
    static constexpr uint64_t kPrime = 0x100000001b3ULL;
    static constexpr auto kPrimePowers = [] {
        std::array<uint64_t, 9> powers{};
        powers[0] = 1;
        for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * kPrime;
        return powers;
    }();

    static uint64_t mixed(uint64_t state, int64_t value) {
        auto bits = static_cast<uint64_t>(value);
        // Message types and frame numbers take one or two bytes: the loop below, written out for them.
        if (bits < 0x100u) return (state ^ bits) * kPrimePowers[8];
        if (bits < 0x10000u) return ((state ^ (bits & 0xffu)) * kPrime ^ (bits >> 8)) * kPrimePowers[7];
        std::size_t bytes = 0;
        // Eight shifts leave no bits: at most eight bytes are taken.
        for (; bits != 0; ++bytes) {
            state ^= bits & 0xffu;
            state *= kPrime;
            bits >>= 8;
        }
        return state * kPrimePowers[8 - bytes];
    }

    void mix(std::initializer_list<int64_t> values) {
        for (const int64_t value : values) hash = mixed(hash, value);
    }

    PlayResult& result;
    uint64_t hash = 0xcbf29ce484222325ULL;
};

// Plays the policy's pick; false when it offers none. A refused or swapped-back move leaves the
// engine waiting, and the next frame picks again.
bool playOneMove(GameDirector& director, MovePolicy policy) {
    if (policy == MovePolicy::Chooser) {
        if (director.getAllSwapEnableData().empty()) return false;
        director.operateWithAI();
        return true;
    }
    const auto swap = director.randomSwapOnceAI();
    if (!swap || !swap->PiecesA) return false;
    const auto& a = swap->PiecesA;
    if (swap->clickMatch || !swap->PiecesB)
        director.tryClickEffectPiecesMatch(a->Column, a->Row);
    else
        director.trySwapPieces(a->Column, a->Row, swap->PiecesB->Column, swap->PiecesB->Row);
    return true;
}

}  // namespace

bool waitsForMove(GameDirector& director) {
    // The state first: asked every frame, the swap input's handle is taken only while it may wait.
    return director.MatchState() == GameState_WaitSwap && director.isCurrrentSwapPiecesEnable() &&
           director.getPiecesOperateControl()->handleComplete();
}

PlayResult playLevel(const std::string& levelName, const std::string& levelText, const PlayOptions& options) {
    return playLevel(levelName, ParsedLevel(levelText), options);
}

PlayResult playLevel(const std::string& levelName, const ParsedLevel& level, const PlayOptions& options) {
    PlayResult result;
    result.level = levelName;
    result.seed = options.seed;
    RunRecorder recorder(result);
    GameDirector* director = GameDirector::getInstance();
    try {
        director->setChessBoardSeed(options.seed, options.fixedSeed);
        director->setMoveAiSeed(options.aiSeed);
        director->loadParsedLevelData(level, MatchVec2(0.0f, 0.0f));
        applyLevelAids(*director, options.skills, options.profits);
    } catch (...) {
        director->exitGame();
        throw;
    }
    director->gameStart();
    // Frames since the engine last began to wait for a move: one move with its resolution.
    int64_t framesThisMove = 0;
    GameState lastState = GameState_None;
    std::vector<PropUse> props = options.props;
    while (!result.gameOver || director->MatchState() != GameState_None) {
        const GameState state = director->MatchState();
        if (state == GameState_WaitSwap && lastState != GameState_WaitSwap) framesThisMove = 0;
        lastState = state;
        if (waitsForMove(*director) && !useDueProps(*director, props) &&
            !playOneMove(*director, options.policy)) {
            result.stall = true;
            break;
        }
        if (++framesThisMove > options.maxFrames) {
            result.stall = true;
            break;
        }
        if (options.timeMatchingFrames && director->MatchState() == GameState_Matching) {
            const auto start = std::chrono::steady_clock::now();
            director->matchGameLoop(kFrameTime);
            result.matchingSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++result.matchingFrames;
        } else {
            director->matchGameLoop(kFrameTime);
        }
        ++result.frames;
        recorder.frame = result.frames;
    }
    result.moves = director->getMoveStep();
    director->exitGame();
    result.trace = recorder.trace();
    return result;
}

std::string toJsonLine(const PlayResult& result) {
    std::string level;
    for (const char c : result.level) {
        if (c == '"' || c == '\\') level += '\\';
        level += c;
    }
    char buffer[512];
    std::snprintf(buffer, sizeof buffer,
                  "{\"level\":\"%s\",\"seed\":%" PRIu64 ",\"victory\":%s,\"stars\":%d,\"score\":%d,\"moves\":%d,"
                  "\"frames\":%" PRId64 ",\"shuffles\":%d,\"stall\":%s,\"trace\":\"%016" PRIx64 "\"}",
                  level.c_str(), result.seed, result.victory ? "true" : "false", result.stars, result.score, result.moves,
                  result.frames, result.shuffles, result.stall ? "true" : "false", result.trace);
    return buffer;
}

}  // namespace m3sim
