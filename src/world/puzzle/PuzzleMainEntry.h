#pragma once
// The component base of a mini-game: what the proxy starts and what ends it.

#include "platform/core/Component.h"

#include <memory>
#include <string>

namespace Puzzle {

class PuzzleGameProxy;

class PuzzleMainEntry : public platform::Component {
public:
    virtual void GameStart(std::shared_ptr<PuzzleGameProxy> gameProxy) = 0;
    virtual void GameOver(bool isWin) = 0;
    virtual void SetGameInputEnable(bool isEnable) = 0;
    virtual bool IsGameOver() const = 0;
};

// An object a piece names: a path from the root of the mini-game the piece is in, else a name
// or path anywhere in the loaded scenes; null when there is none.
platform::GameObject* FindInPuzzle(const platform::Component& from, const std::string& path);

}  // namespace Puzzle
