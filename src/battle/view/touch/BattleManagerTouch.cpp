// The player's side of the battle controller: one-finger touches from the touch manager become
// swaps and taps on special pieces, a marker shows the selected piece, and the tutorial lock
// lists restrict which cells may be touched, swapped or tapped.

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/resources/AssetBundleManager.h"
#include "app/resources/AssetObjects.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "battle/view/BattleCommon.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleUtils.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/Pieces.h"
#include "engine/turn/GameDirector.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "world/touch/TouchManager.h"

using namespace MatchThree;

namespace {

// The key under which the battle's handlers sit on the touch manager's events.
constexpr int kHandlerTag = 0;
// The address of kHandlerTag and the controller together name one registration, so
// deregisterTouchEvent can remove what registerTouchEvent added without keeping the handlers.
TouchHandlerKey keyOf(const BattleManager* battle) { return {battle, &kHandlerTag}; }

// A handler the script left on the touch manager after its battle ended does nothing.
template <typename Handler>
TouchManager::TouchEventHandler forBattle(BattleManager* battle, Handler handler) {
    // The captured pointer is compared before it is used, so once the battle is gone its address
    // is not followed.
    return [battle, handler](platform::Vector2 pos, float dis) {
        if (BattleManager::getInstance() == battle) (battle->*handler)(pos, dis);
    };
}

TouchManager* Touches() {
    TouchManager* touches = TouchManager::GetInstance();
    if (!touches) touches = dynamic_cast<TouchManager*>(GameApp::App().TouchMgr());
    return touches;
}

// The list must hold a value, which the callers check first. An empty list matches no cell and so
// locks the whole board.
bool listed(const std::optional<std::vector<MatchVec2>>& list, int32_t col, int32_t row) {
    return std::any_of(list->begin(), list->end(), [col, row](const MatchVec2& cell) {
        return cell.x == static_cast<float>(col) && cell.y == static_cast<float>(row);
    });
}

// Truncated toward zero, one lower for a negative offset; -1 (off the board) for a point that is
// no number or lies beyond any board (a script's touch).
int32_t cellIndex(float offset, float size) {
    const auto index = BattleCoordinate::ScriptCellIndex(offset / size, "a touch point");
    if (!index) return -1;
    // Truncation alone would put a point just outside into cell 0: an offset of -0.5 tiles gives
    // 0, lowered here to -1.
    return offset < 0.0f ? *index - 1 : *index;
}

}  // namespace

// ---- registration -----------------------------------------------------------------------------

void BattleManager::registerTouchEvent() {
    if (TouchManager* touches = Touches()) {
        touches->OneTouchBeginHandler.Add(forBattle(this, &BattleManager::touchBegin), keyOf(this));
        touches->OneTouchMovedHandler.Add(forBattle(this, &BattleManager::touchMoved), keyOf(this));
        touches->OneTouchEndedHandler.Add(forBattle(this, &BattleManager::touchEnded), keyOf(this));
    }
    // Counted even without a touch manager; the idle hints stand still while this count is 0.
    ++registerCount;
    if (registerCount > 1) Log::LogError(fmt::format("[Battle] touch event register repeat, count: {0}", registerCount));
}

void BattleManager::deregisterTouchEvent() {
    if (TouchManager* touches = Touches()) {
        touches->OneTouchBeginHandler.Remove(keyOf(this));
        touches->OneTouchMovedHandler.Remove(keyOf(this));
        touches->OneTouchEndedHandler.Remove(keyOf(this));
    }
    // One registration before the call is the balanced case. A call with none logs -1, the count
    // after the decrease.
    const int32_t before = registerCount--;
    if (before != 1) Log::LogError(fmt::format("[Battle] touch event deregister error, count: {0}", registerCount));
}

void BattleManager::SetTouchEventEnable(bool enable) {
    if (TouchManager* touches = Touches()) touches->SetTouchProcess(enable);
}

// ---- cells ------------------------------------------------------------------------------------

std::pair<int32_t, int32_t> BattleManager::getTouchPosColumnRow(platform::Vector2 touchPos) const {
    // Dividing by the canvas scale brings the touch into the units of the board corner and the
    // tile size: at scale 2, a touch at x 300 with the corner at 50 and tiles 100 wide gives (150
    // - 50) / 100, column 1. Cells beyond the far edges are returned as they come, so touchBegin
    // asks the engine whether the cell is valid.
    const float s = canvasScaleFactor;
    const float dx = touchPos.x / s - ChessBoardLeftBottomPos.x;
    const float dy = touchPos.y / s - ChessBoardLeftBottomPos.y;
    const platform::Vector2 pixels = TilePixelSize();
    return {cellIndex(dx, MatchConfig::Cof_TileWidth * pixels.x), cellIndex(dy, MatchConfig::Cof_TileHeight * pixels.y)};
}

// Takes a point in the board's own units and measures from its centre. With nine columns of width
// 1 around x 0 the left edge is -4.5, so x 0 lies 4.5 tiles in and falls in column 4.
bool BattleManager::getColumRowByPoint(MatchVec2 pos, int32_t& column, int32_t& row) const {
    const float tw = MatchConfig::Cof_TileWidth, th = MatchConfig::Cof_TileHeight;
    const auto columns = static_cast<float>(MatchDataPool::TotalNumColumns);
    const auto rows = static_cast<float>(MatchDataPool::TotalNumRows);
    const float dx = pos.x - (ChessBoardCenter.x - tw * columns / 2);
    const float dy = pos.y - (ChessBoardCenter.y - th * rows / 2);
    // Written so that a point that is no number (a script's NaN) is off the board too.
    if (!(dx >= 0.0f && dy >= 0.0f && dx <= tw * columns && dy <= th * rows)) return false;
    column = static_cast<int32_t>(std::floor(dx / tw));
    row = static_cast<int32_t>(std::floor(dy / th));
    // A point exactly on the far edge passes the test above but gives an index one too high, for
    // which false is returned with column and row already written.
    return column < MatchDataPool::TotalNumColumns && row < MatchDataPool::TotalNumRows;
}

// Exactly one step along one axis: the same cell gives 0 and a diagonal neighbour 2, and both are
// refused.
bool BattleManager::checkTwoPosAdjacent(int32_t columnA, int32_t rowA, int32_t columnB, int32_t rowB) {
    return std::abs(columnA - columnB) + std::abs(rowA - rowB) == 1;
}

// ---- locks ------------------------------------------------------------------------------------

bool BattleManager::CanTouchPieceAt(int32_t col, int32_t row) const { return !lockedTouchArea || listed(lockedTouchArea, col, row); }

// The two click locks work as a pair. With neither set each cell is free; with just the other one
// set this action is barred everywhere; with its own list set, the listed cells alone pass.
bool BattleManager::CanSwapOrSingleClickPieceAt(int32_t col, int32_t row) const {
    if (!lockedSwapOrSigleClickPieces) return !lockedDoubleClickPieces;
    return listed(lockedSwapOrSigleClickPieces, col, row);
}

bool BattleManager::CanDoubleClickPieceAt(int32_t col, int32_t row) const {
    if (!lockedDoubleClickPieces) return !lockedSwapOrSigleClickPieces;
    return listed(lockedDoubleClickPieces, col, row);
}

// No value lifts the lock, whereas an empty list bars every cell.
void BattleManager::LockSwapOrSingleClickPieces(std::optional<std::vector<MatchVec2>> posArray) {
    lockedSwapOrSigleClickPieces = std::move(posArray);
}

void BattleManager::LockDoubleClickPieces(std::optional<std::vector<MatchVec2>> posArray) { lockedDoubleClickPieces = std::move(posArray); }

void BattleManager::LockTouchablePieces(std::optional<std::vector<MatchVec2>> touchArea) { lockedTouchArea = std::move(touchArea); }

void BattleManager::ClearAlllockedPieces() {
    lockedSwapOrSigleClickPieces.reset();
    lockedDoubleClickPieces.reset();
    lockedTouchArea.reset();
}

bool BattleManager::trySwapPieces(int32_t fromColumn, int32_t fromRow, int32_t toColumn, int32_t toRow) {
    // Both cells need the swap permission, but the target alone is tested against the touch lock
    // here, since touchBegin tests the cell the finger comes down on.
    if (!CanSwapOrSingleClickPieceAt(fromColumn, fromRow) || !CanSwapOrSingleClickPieceAt(toColumn, toRow) || !CanTouchPieceAt(toColumn, toRow))
        return false;
    GameDirector* director = GameDirector::getInstanceIfExists();
    return director && director->trySwapPieces(fromColumn, fromRow, toColumn, toRow);
}

// ---- touches ----------------------------------------------------------------------------------

void BattleManager::touchBegin(platform::Vector2 touchPos, float) {
    // Cleared before the early returns, so that a refused touch leaves no start cell for
    // touchMoved.
    SwapStartColumn = -1;
    SwapStartRow = -1;
    GameDirector* director = GameDirector::getInstanceIfExists();
    if (!director || !director->isCurrrentSwapPiecesEnable()) {
        couldTouchMoveEnd = false;
        return;
    }
    const auto [c, r] = getTouchPosColumnRow(touchPos);
    if (!CanTouchPieceAt(c, r)) {
        couldTouchMoveEnd = false;
        return;
    }
    couldTouchMoveEnd = true;
    if (usingProp) return;  // the armed prop takes the cell when the touch ends
    if (director->isValidColumnRow(c, r)) {
        if (director->isExistSwapEnablePieces(c, r)) {
            SwapStartColumn = c;
            SwapStartRow = r;
            const bool selectedHere = c == SelectedTagColumn && r == SelectedTagRow;
            // A neighbour keeps the old selection, so that lifting the finger there swaps the two.
            if (!selectedHere && (!isExistSelectTage() || !checkTwoPosAdjacent(c, r, SelectedTagColumn, SelectedTagRow)))
                showSelectedTagSprite(c, r);
        } else if (director->getClickRespondItemAtColumnRow(c, r) && isExistSelectTage()) {
            hideSeletedTagSprite();
        }
        return;
    }
    // Reached when the engine does not accept the cell as valid: the swap is still tried, and the
    // selection ends whatever the result.
    if (isExistSelectTage()) {
        trySwapPieces(SelectedTagColumn, SelectedTagRow, c, r);
        hideSeletedTagSprite();
    }
}

void BattleManager::touchMoved(platform::Vector2 touchPos, float) {
    if (!couldTouchMoveEnd || SwapStartColumn == -1 || SwapStartRow == -1) return;
    const auto [c, r] = getTouchPosColumnRow(touchPos);
    // From (3, 4) the finger has to reach a cell such as (4, 4); on (5, 4) or (4, 5) the start
    // cell is kept and nothing happens.
    if (!CanTouchPieceAt(c, r) || !checkTwoPosAdjacent(SwapStartColumn, SwapStartRow, c, r)) return;
    const int32_t fromColumn = SwapStartColumn, fromRow = SwapStartRow;
    // Forgotten before the swap, so one drag swaps once at most. Dropping the selection below
    // keeps touchEnded from swapping again when the finger lifts.
    SwapStartColumn = -1;
    SwapStartRow = -1;
    trySwapPieces(fromColumn, fromRow, c, r);
    if (isExistSelectTage()) hideSeletedTagSprite();
}

void BattleManager::touchEnded(platform::Vector2 touchPos, float) {
    if (!couldTouchMoveEnd) return;
    const auto [c, r] = getTouchPosColumnRow(touchPos);
    // An armed prop is offered the cell first; with nothing selected the touch ends here.
    if (usingProp && offerCellToProp(c, r)) return;
    if (!isExistSelectTage() || !CanTouchPieceAt(c, r)) return;
    if (checkTwoPosAdjacent(SelectedTagColumn, SelectedTagRow, c, r)) {
        trySwapPieces(SelectedTagColumn, SelectedTagRow, c, r);
        hideSeletedTagSprite();
        return;
    }
    if (c != SelectedTagColumn || r != SelectedTagRow) return;
    // Lifting the finger after the touch that selected the piece counts as 1, and the next tap on
    // it makes 2 and sets it off. touchBegin leaves the counter alone on the selected cell, as
    // showing the marker again would return it to 0.
    ++countTouchEndedInSelectedTagPos;
    if (countTouchEndedInSelectedTagPos < 2 || !CanDoubleClickPieceAt(c, r)) return;
    GameDirector* director = GameDirector::getInstanceIfExists();
    // When the engine declines, the selection and the count stay, so the next tap tries again.
    if (director && director->tryClickEffectPiecesMatch(c, r)) hideSeletedTagSprite();
    GetLuaBattleActions().DoubleClickPieceMatched();
}

// ---- selection marker ---------------------------------------------------------------------------

void BattleManager::showSelectedTagSprite(int32_t column, int32_t row) {
    // Recorded before the marker is sought, so that the selection works even if its template
    // cannot be loaded.
    SelectedTagColumn = column;
    SelectedTagRow = row;
    countTouchEndedInSelectedTagPos = 0;
    platform::GameObject* marker = seletedTagObject.Get();
    if (!marker) {
        AssetBundleManager* bundles = GameApp::App().AssetBundleMgr();
        const auto loaded = bundles ? bundles->LoadTemplate("element_sprite", "element_sprite", false) : nullptr;
        if (loaded) {
            marker = loaded->Instantiate(ElementRootObject.Get());
            // Switched off because the sprite is set directly below and an animation could replace
            // it.
            if (auto* animator = marker->GetComponent<platform::Animator>()) animator->SetEnabled(false);
            marker->SetName("SeletedTag");
            BattleUtils::SetSprite(marker, "qizi_select");
            BattleUtils::SetSpriteSortingOrder(marker, BattleOrderInLayer::SelectedTag);
            seletedTagObject = platform::ObjectRef<platform::GameObject>(marker);
        }
    } else if (!marker->activeSelf()) {
        marker->SetActive(true);
    }
    GameDirector* director = GameDirector::getInstanceIfExists();
    if (marker && director) {
        const MatchVec2 point = director->pointForColumnRow(column, row);
        marker->transform().SetLocalPosition({point.x, point.y, 0.0f});
    }
    const auto pieces = director ? director->piecesAtColumnRow(column, row) : nullptr;
    SelectedTagPiecesId = pieces ? pieces->ObjUUID() : 0;
    // A piece that can be set off by a double tap gets a limit of 2 seconds; for others the limit
    // is more than eleven days, in effect none.
    delayHideSelectedTime = director && director->isPiecesCouldDoubleClickMatch(column, row) ? 2.0f : 999999.0f;
}

platform::GameObject* BattleManager::SelectedTagObject() const { return seletedTagObject.Get(); }

// The marker is deactivated, not destroyed, so showSelectedTagSprite can use the same object
// again.
void BattleManager::hideSeletedTagSprite() {
    if (platform::GameObject* marker = seletedTagObject.Get(); marker && marker->activeSelf()) marker->SetActive(false);
    countTouchEndedInSelectedTagPos = 0;
    SelectedTagColumn = -1;
    SelectedTagRow = -1;
    SelectedTagPiecesId = 0;
}

void BattleManager::DelayHideSeletedTagSprite(float dt) {
    platform::GameObject* marker = seletedTagObject.Get();
    if (!marker || !marker->activeSelf()) return;
    delayHideSelectedTime -= dt;
    if (delayHideSelectedTime >= 0.0f || !isExistSelectTage()) return;
    const GameDirector* director = GameDirector::getInstanceIfExists();
    const auto pieces = director ? director->piecesAtColumnRow(SelectedTagColumn, SelectedTagRow) : nullptr;
    // A plain piece keeps its selection even when the time is up. The time stays below zero, so if
    // the cell's piece becomes a special one, the next call hides the marker.
    if (pieces && !pieces->isEffectNone()) hideSeletedTagSprite();
}
