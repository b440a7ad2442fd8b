-- The pull-puzzle screen: one of the sample puzzles over the current scene, with a hint, the
-- outcome and a way back. At the window the player swipes the pins with the mouse; without one
-- the screen pulls the winning pins itself, each once the hero waits in front of it, and names
-- its middle and its result for screenshots. The outcome shows, then the start screen returns.

local Panel = require("lua/panel")
local Screens = require("lua/screens")

local PuzzleScreen = {}

-- The sample puzzles in the order they are offered, each with the pulls that win it: the piece
-- and the swipe in pixels.
local kPuzzles = {
    { name = "puzzle_pins", pulls = { { piece = "Pin1", swipe = { 0, 300 } }, { piece = "Pin2", swipe = { 0, 300 } } } },
    { name = "puzzle_trap", pulls = { { piece = "Door", swipe = { 0, 300 } } } },
    { name = "puzzle_drop", pulls = { { piece = "Door", swipe = { 0, 300 } } } },
}
local kResultFrames = 90  -- frames the outcome shows before the start screen returns

local nextPuzzle = 1
local state = nil

local function heroOf(root)
    local object = root:FindChild("Hero")
    return object ~= nil and Puzzle.Pull.PullMover.Of(object) or nil
end

local function shot(label)
    if ScreenCapture ~= nil and not BattleManager.PlayedAtTheWindow() then ScreenCapture.Save(label) end
end

-- options.index: which sample puzzle (else the next one in turn).
function PuzzleScreen.Enter(options)
    local index = options.index or nextPuzzle
    local puzzle = kPuzzles[index] or kPuzzles[1]
    nextPuzzle = index % #kPuzzles + 1
    local template = GameApp.App.ResMgr:LoadTemplate(puzzle.name, puzzle.name, false)
    if template == nil then
        Log.LogError("[puzzle] no puzzle " .. puzzle.name)
        Screens.Go("start")
        return
    end
    state = { puzzle = puzzle, root = template:Instantiate(nil), hud = Panel.Open("PuzzleHud"), next = 1,
              outcome = nil, shown = 0, proxy = Puzzle.PuzzleGameProxy(),
              autoPlay = not BattleManager.PlayedAtTheWindow() }
    Panel.OnClick(state.hud, "Back", function() Screens.Go("start") end)
    state.proxy:GameStart(state.root, function(isWin)
        if state == nil then return end
        state.outcome = isWin
        Panel.SetText(state.hud, "Outcome", isWin and "The hero reached the chest!" or "The hero was caught")
        Log.LogInfo("[puzzle] " .. puzzle.name .. (isWin and " won" or " lost"))
    end)
end

-- Pulls the next winning pin once the hero waits in front of it.
local function pullNext()
    local pull = state.puzzle.pulls[state.next]
    local hero = heroOf(state.root)
    if pull == nil or hero == nil or not hero.isLockMoving then return end
    local object = state.root:FindChild(pull.piece)
    local piece = object ~= nil and Puzzle.Pull.PullObject.Of(object) or nil
    if piece == nil or not piece.isAcceptGesture then return end
    if state.next == 1 then shot("puzzle-middle") end
    piece:OnGestureMove(Vector2(pull.swipe[1], pull.swipe[2]))
    state.next = state.next + 1
end

function PuzzleScreen.Update()
    if state == nil then return end
    if state.outcome == nil then
        if state.autoPlay then pullNext() end
        return
    end
    state.shown = state.shown + 1
    if state.shown == 2 then shot("puzzle-result") end
    if state.shown >= kResultFrames then Screens.Go("start") end
end

function PuzzleScreen.Leave()
    if state == nil then return end
    state.proxy:GameExit()
    if not state.root:IsNull() then GameObject.Destroy(state.root) end
    Panel.Close(state.hud)
    state = nil
end

return PuzzleScreen
