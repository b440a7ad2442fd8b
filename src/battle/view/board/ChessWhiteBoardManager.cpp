/*
 * Creates a highlight object per cell from a bundle template and plays its start and over
 * animations as strikes cover and leave the cell. The map finds the object by cell, and the
 * WhiteBoardStatus on the object holds the count of active strikes and the fish flag.
 * PlayStartColumnRow raises the count, PLayStopColumnRow lowers it, and the over animation waits
 * for the count to reach zero.
 */
#include "battle/view/board/ChessWhiteBoardManager.h"

#include <fmt/format.h>

#include "app/resources/AssetBundleManager.h"
#include "app/resources/AssetObjects.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "battle/view/BattleCommon.h"
#include "battle/view/BattleOrderInLayer.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/SpriteRenderer.h"

namespace {

// Small whole numbers are exact as floats, so cell 3,5 always gives the same key and equality
// lookups work.
std::pair<float, float> cellKey(int32_t column, int32_t row) { return {static_cast<float>(column), static_cast<float>(row)}; }

void playState(platform::GameObject* white, const char* state) {
    if (auto* animator = white->GetComponentInChildren<platform::Animator>(true)) animator->Play(state);
}

}  // namespace

platform::GameObject* ChessWhiteBoardManager::AddWhiteAtColumnRow(int32_t column, int32_t row) {
    // Only a live object blocks the cell; an entry whose object is gone is overwritten below.
    if (WhiteAt(column, row)) {
        Log::LogError(fmt::format("[battle] a second highlight for cell {0},{1}", column, row));
        return nullptr;
    }
    AssetBundleManager* bundles = GameApp::App().AssetBundleMgr();
    const auto loaded = bundles ? bundles->LoadTemplate("eff_chesswhite", "eff_chesswhite", false) : nullptr;
    // The cell then has no entry, and later starts and stops for it do nothing.
    if (!loaded) return nullptr;
    platform::GameObject* white = loaded->Instantiate();
    // The root's own renderer keeps its template order; only the children are put on the highlight
    // layer.
    for (auto* renderer : white->GetComponentsInChildren<platform::SpriteRenderer>(true))
        if (renderer->gameObject() != white) renderer->SetSortingOrder(static_cast<int32_t>(BattleOrderInLayer::WhiteBoard));
    white->AddComponent<WhiteBoardStatus>();
    white->transform().SetPosition(BattleCoordinate::GetPosition(column, row));
    whiteBoardDic[cellKey(column, row)] = platform::ObjectRef<platform::GameObject>(white);
    return white;
}

// Null both for a cell never added and for one whose object has been destroyed.
platform::GameObject* ChessWhiteBoardManager::WhiteAt(int32_t column, int32_t row) const {
    const auto found = whiteBoardDic.find(cellKey(column, row));
    return found == whiteBoardDic.end() ? nullptr : found->second.Get();
}

void ChessWhiteBoardManager::PlayStartColumnRow(int32_t column, int32_t row, bool isFishTarget) {
    platform::GameObject* white = WhiteAt(column, row);
    auto* status = white ? white->GetComponent<WhiteBoardStatus>() : nullptr;
    // While a fish holds the cell, further starts neither restart the animation nor raise the
    // count.
    if (!status || status->isFishTarget) return;
    playState(white, "chesswhite_start");
    status->isFishTarget = isFishTarget;
    ++status->isActive;
}

void ChessWhiteBoardManager::PLayStopColumnRow(int32_t column, int32_t row, bool isFishTarget) {
    platform::GameObject* white = WhiteAt(column, row);
    auto* status = white ? white->GetComponent<WhiteBoardStatus>() : nullptr;
    if (!status) return;
    // Cleared before the test below, so the fish's own stop can end the highlight.
    if (isFishTarget) status->isFishTarget = false;
    --status->isActive;
    // Two overlapping bombs raise the count to 2; the first stop leaves 1 and the light stays on,
    // the second reaches 0 and plays the ending.
    if (status->isActive == 0 && !status->isFishTarget) playState(white, "chesswhite_over");
}

void ChessWhiteBoardManager::gameOver() {
    Log::LogDebug("=======white chess board gameover");
    gameExit();
}

void ChessWhiteBoardManager::gameExit() {
    for (const auto& [cell, white] : whiteBoardDic)
        if (platform::GameObject* live = white.Get()) platform::Object::Destroy(live);
    whiteBoardDic.clear();
    // Comes last, after the final use of the map, because it lets go of this instance.
    dropInstance();
}
