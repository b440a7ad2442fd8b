/*
 * A test calls board() first, which builds the pool from text, fills it and then makes the control
 * on top of it. It then drives play with frames() or direct calls on the control, and reads the
 * result through at(), piecesOnBoard() or a recorder. The fixture saves the tuning values as it is
 * constructed and TearDown() writes them back. Tests that loop over cases may call TearDown()
 * themselves at the end of each round, then set their tuning values and call board() again.
 */
#pragma once
// A fixed board for the turn-engine tests: the battle pool with tiles everywhere, pieces laid out
// from text, the match control, and a recorder of the bus's messages. Every tuning setting and
// class-wide value a test changes is put back afterwards.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/ObjectCache.h"
#include "engine/foundation/Pieces.h"
#include "engine/turn/MatchControl.h"

namespace MatchThree::test {

// Records every message; copies what the reused instances carry only when asked to.
class MsgRecorder : public MsgDispatchDelegate {
public:
    // The bus is given this object's address, so the recorder hears messages only during its own
    // lifetime, and the destructor has to take the address back.
    MsgRecorder() { MsgDispatch::getInstance().registMsgReceive(this); }
    ~MsgRecorder() override { MsgDispatch::getInstance().removeMsgReceive(this); }

    void receiveMsg(MsgDispatchType msg, const std::shared_ptr<MsgBase>& msgData) override {
        types.push_back(msg);
        messages.push_back(msgData);
        // Runs after both lists have grown, so the callback sees the current message as their last
        // entry. This is the moment to copy fields out of an instance that will be reused, since
        // the list keeps only the pointer.
        if (onMessage) onMessage(msg, msgData);
    }

    int count(MsgDispatchType type) const {
        int n = 0;
        for (auto t : types) n += t == type ? 1 : 0;
        return n;
    }
    // The cast is unchecked: Msg must be the class that is really sent with this message type.
    template <typename Msg>
    std::vector<std::shared_ptr<Msg>> all(MsgDispatchType type) const {
        std::vector<std::shared_ptr<Msg>> found;
        for (std::size_t i = 0; i < types.size(); ++i)
            if (types[i] == type) found.push_back(std::static_pointer_cast<Msg>(messages[i]));
        return found;
    }
    void clear() {
        types.clear();
        messages.clear();
    }

    // Entry i here belongs to entry i of messages, so the two lists must grow and be cleared
    // together.
    std::vector<MsgDispatchType> types;
    std::vector<std::shared_ptr<MsgBase>> messages;
    std::function<void(MsgDispatchType, const std::shared_ptr<MsgBase>&)> onMessage;
};

// Puts the tuning settings and the board's class-wide values back when the test ends.
class TurnTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The control goes before the pool it was built on. Both resets accept null, so a second
        // call after a test's own TearDown() does no harm.
        control.reset();
        pool.reset();
        MatchConfig::Cof_MatchSquare = matchSquare;
        MatchConfig::Cof_NormalMatchWaitDrop = waitDrop;
        MatchConfig::Cof_NeedCombineProcess = combine;
        MatchConfig::Cof_SwapInMatching = swapInMatching;
        MatchConfig::Cof_EffectWithColor = effectWithColor;
        MatchConfig::Cof_BombMatchHandleType = bombHandleType;
        MatchConfig::Cof_Match_Bomb_Range = bombRange;
        MatchConfig::Cof_Time_DropOverDelay = dropOverDelay;
        MatchConfig::Cof_EnhanceColourEffectRoundMatch = enhanceColourRound;
        MatchConfig::Cof_VerticalDropSpeedStart = dropSpeedStart;
        MatchConfig::Cof_VerticalDropSpeedUp = dropSpeedUp;
        MatchConfig::Cof_VerticalDropMaxSpeed = dropMaxSpeed;
        // The board size returns to a plain 9 by 9, not to a saved value.
        MatchDataPool::TotalNumColumns = 9;
        MatchDataPool::TotalNumRows = 9;
        MatchDataPool::setFixedSeed(fixedSeed);
        ObjectCache::exitGame();
    }

    // Rows of text, top row first: 'A'..'F' a piece of that colour, 'L' liquorice of level 2, 'O' balloon,
    // '.' an empty cell, '#' a hole (no tile).
    MatchDataPool& board(const std::vector<std::string>& rows) {
        const auto height = static_cast<int32_t>(rows.size());
        // The first row sets the width, so there must be at least one row and the others must be
        // as long.
        const auto width = static_cast<int32_t>(rows.front().size());
        pool = std::make_shared<MatchDataPool>();
        MatchDataPool::TotalNumColumns = width;
        MatchDataPool::TotalNumRows = height;
        pool->initData();
        for (PiecesType type : pool->NormalPiecesTypeOrder) pool->normalPiecesTypeEnable.insert_or_assign(type, type != PiecesType_Balloon);
        for (int32_t r = 0; r < height; ++r) {
            // Row 0 is the bottom of the board, so the text is read from its end: with two lines,
            // r = 0 takes rows[1] and r = 1 takes rows[0].
            const std::string& line = rows[static_cast<std::size_t>(height - 1 - r)];
            for (int32_t c = 0; c < width; ++c) {
                const char ch = line[static_cast<std::size_t>(c)];
                if (ch == '#') pool->_tiles(c, r).reset();
                // Relies on the six colours being consecutive in the enum: 'C' gives PiecesType_A
                // + 2.
                if (ch >= 'A' && ch <= 'F') place(c, r, static_cast<PiecesType>(PiecesType_A + (ch - 'A')));
                if (ch == 'L') place(c, r, PiecesType_Liquorice, 2);
                if (ch == 'O') place(c, r, PiecesType_Balloon);
            }
        }
        control = std::make_unique<MatchControl>(pool);
        control->initData();
        return *pool;
    }

    std::shared_ptr<Pieces> place(int32_t column, int32_t row, PiecesType type, int32_t level = 0,
                                  PiecesEffectType effect = PiecesEffect_None) {
        return pool->createPiecesAtColumnRow(column, row, type, effect, level);
    }
    std::shared_ptr<Pieces> at(int32_t column, int32_t row) const { return pool->getPiecesWithPos(column, row); }

    // Steps the control's frame a number of times.
    void frames(int n, float dTime = 1.0f / 60.0f) {
        // The default step is a sixtieth of a second, so 30 frames are half a second of play.
        for (int i = 0; i < n; ++i) control->update(dTime);
    }

    int piecesOnBoard() const {
        int n = 0;
        for (int32_t c = 0; c < MatchDataPool::TotalNumColumns; ++c)
            for (int32_t r = 0; r < MatchDataPool::TotalNumRows; ++r) n += at(c, r) ? 1 : 0;
        return n;
    }

    std::shared_ptr<MatchDataPool> pool;
    std::unique_ptr<MatchControl> control;

private:
    // These initialisers run when the fixture is constructed, before the test body, so they hold
    // the values from before the test's changes.
    int32_t matchSquare = MatchConfig::Cof_MatchSquare;
    bool waitDrop = MatchConfig::Cof_NormalMatchWaitDrop;
    bool combine = MatchConfig::Cof_NeedCombineProcess;
    int32_t swapInMatching = MatchConfig::Cof_SwapInMatching;
    int32_t effectWithColor = MatchConfig::Cof_EffectWithColor;
    int32_t bombHandleType = MatchConfig::Cof_BombMatchHandleType;
    std::vector<int32_t> bombRange = MatchConfig::Cof_Match_Bomb_Range;
    float dropOverDelay = MatchConfig::Cof_Time_DropOverDelay;
    bool enhanceColourRound = MatchConfig::Cof_EnhanceColourEffectRoundMatch;
    float dropSpeedStart = MatchConfig::Cof_VerticalDropSpeedStart;
    float dropSpeedUp = MatchConfig::Cof_VerticalDropSpeedUp;
    float dropMaxSpeed = MatchConfig::Cof_VerticalDropMaxSpeed;
    bool fixedSeed = MatchDataPool::getFixedSeed();
};

}  // namespace MatchThree::test
