#pragma once
// The start and end handshake between a script and a mini-game: the script starts the game on a
// scene object and hears once how it ended.

#include "platform/core/Object.h"
#include "platform/lua/LuaFunction.h"

#include <memory>

namespace platform {
class GameObject;
}

namespace Puzzle {

// Made by scripts (PuzzleGameProxy()) and shared with the game it starts.
class PuzzleGameProxy : public std::enable_shared_from_this<PuzzleGameProxy> {
public:
    PuzzleGameProxy() = default;
    PuzzleGameProxy(const PuzzleGameProxy&) = delete;
    PuzzleGameProxy& operator=(const PuzzleGameProxy&) = delete;

    // The script function taking one boolean (true for a win), or empty.
    platform::LuaFunction onGameOver;

    // Starts the mini-game whose entry component sits on gameRoot (nothing starts when there is
    // none), then keeps the callback.
    void GameStart(platform::GameObject* gameRoot, platform::LuaFunction onGameOver);
    // Tells the kept script function how the game ended.
    void ProcessGameOver(bool isWin);
    // Releases the kept script function.
    void GameExit();
};

}  // namespace Puzzle
