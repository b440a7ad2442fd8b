/*
 * Passes itself to the mini-game at the start and carries the result back to the script's
 * callback.
 */
#include "world/puzzle/PuzzleGameProxy.h"

#include "platform/core/GameObject.h"
#include "world/puzzle/PuzzleMainEntry.h"

namespace Puzzle {

void PuzzleGameProxy::GameStart(platform::GameObject* gameRoot, platform::LuaFunction callback) {
    if (gameRoot) {
        if (auto* entry = gameRoot->GetComponent<PuzzleMainEntry>()) entry->GameStart(shared_from_this());
    }
    // Replaces an earlier callback, and happens even when no game was found.
    onGameOver = std::move(callback);
}

void PuzzleGameProxy::ProcessGameOver(bool isWin) {
    if (onGameOver) onGameOver.tryCall(isWin);
}

void PuzzleGameProxy::GameExit() { onGameOver.release(); }

}  // namespace Puzzle
