/*
 * Forwards a clip name to the audio manager and stays silent without one.
 */
#include "world/puzzle/PuzzleSounds.h"

#include "app/audio/AudioManager.h"
#include "app/root/GameApp.h"

namespace Puzzle {

void PlayPuzzleSound(const char* clipName) {
    if (AudioManager* audio = GameApp::App().AudioMgr()) audio->PlaySFX(clipName, 0.0f, -1.0f, false);
}

}  // namespace Puzzle
