#pragma once
// Helpers for the element-control and skill tests: a board of pieces laid out from text, a log of
// the messages posted, a level text for a whole battle and the battle itself.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/PoolOfSize.h"
#include "engine/turn/GameDirector.h"

namespace MatchThree::test {

// Keeps every message of the given types, in order.
class MessageLog : public MsgDispatchDelegate {
public:
    explicit MessageLog(std::vector<MsgDispatchType> types) : types_(std::move(types)) {
        MsgDispatch::getInstance().registMsgReceive(this);
    }
    ~MessageLog() override { MsgDispatch::getInstance().removeMsgReceive(this); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    void receiveMsg(MsgDispatchType msg, const std::shared_ptr<MsgBase>& msgData) override {
        for (const auto type : types_)
            if (type == msg) messages.push_back(msgData);
    }

    template <typename T>
    std::shared_ptr<T> last() const {
        return messages.empty() ? nullptr : std::dynamic_pointer_cast<T>(messages.back());
    }

    std::vector<std::shared_ptr<MsgBase>> messages;

private:
    std::vector<MsgDispatchType> types_;
};

// Fills a fresh pool's board from rows of letters, the top row first: A to F a plain piece of
// that colour, a to f the same with a bomb, '*' a colour bomb, 'x' a collectable A, '.' no piece.
inline std::shared_ptr<MatchDataPool> boardOf(const std::vector<std::string>& rowsTopFirst) {
    const auto rows = static_cast<int32_t>(rowsTopFirst.size());
    const auto columns = static_cast<int32_t>(rowsTopFirst.front().size());
    auto pool = poolOfSize(columns, rows);
    for (int32_t r = 0; r < rows; ++r) {
        const std::string& line = rowsTopFirst[static_cast<std::size_t>(rows - 1 - r)];
        for (int32_t c = 0; c < columns; ++c) {
            const char ch = line[static_cast<std::size_t>(c)];
            if (ch >= 'A' && ch <= 'F')
                pool->createPiecesAtColumnRow(c, r, static_cast<PiecesType>(PiecesType_A + (ch - 'A')));
            else if (ch >= 'a' && ch <= 'f')
                pool->createPiecesAtColumnRow(c, r, static_cast<PiecesType>(PiecesType_A + (ch - 'a')), PiecesEffect_Bomb);
            else if (ch == '*')
                pool->createPiecesAtColumnRow(c, r, PiecesType_None, PiecesEffect_Color);
            else if (ch == 'x')
                pool->createPiecesAtColumnRow(c, r, PiecesType_CollectA);
        }
    }
    return pool;
}

// A level of columns x rows with spawners on the top row. cells maps (column, row) to the flat
// element entries of that cell; extra keys are merged in (they replace the defaults).
inline std::string levelText(int32_t columns, int32_t rows, const std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>>& cells,
                             const nlohmann::json& extra = nlohmann::json::object()) {
    nlohmann::json grid = nlohmann::json::array();
    for (int32_t r = 0; r < rows; ++r) {
        nlohmann::json row = nlohmann::json::array();
        for (int32_t c = 0; c < columns; ++c) {
            std::vector<int32_t> entries;
            if (const auto it = cells.find({c, r}); it != cells.end()) entries = it->second;
            if (r == rows - 1) entries.insert(entries.begin(), {Ele_PiecesCreate, 1});
            row.push_back(entries);
        }
        grid.push_back(row);
    }
    nlohmann::json level = {{"eVersion", 3},
                            {"column", columns},
                            {"row", rows},
                            {"colorEnable", {1, 1, 1, 1, 1, 0, 0}},
                            {"element", grid},
                            {"mission", {1, 500}},
                            {"missionLimit", {0, 30, 1000, 2000, 3000}}};
    for (const auto& [key, value] : extra.items()) level[key] = value;
    return level.dump();
}

// One battle on this thread, ended when the object goes.
class Battle {
public:
    explicit Battle(const std::string& text, uint64_t seed = 7) : director(GameDirector::getInstance()) {
        director->setChessBoardSeed(seed, false);
        director->loadLevelData(text, MatchVec2(0.0f, 0.0f));
        pool = director->getLevel();
    }
    ~Battle() { director->exitGame(); }
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    // The control of the director's list of that class.
    template <typename T>
    std::shared_ptr<T> control() const {
        for (const auto& control : director->getControlerList())
            if (auto typed = std::dynamic_pointer_cast<T>(control)) return typed;
        return nullptr;
    }

    GameDirector* director;
    std::shared_ptr<MatchDataPool> pool;
};

}  // namespace MatchThree::test
