-- The pull-puzzle screen: one of the sample puzzles over the current scene. At the window the
-- player swipes the pins with the mouse; without one the script pulls the winning pins itself,
-- each once the hero waits in front of it. The outcome goes back to the caller.

local PuzzleScreen = {}

-- Each sample puzzle with the pulls that win it, in order: the piece and the swipe in pixels.
local kPuzzles = {
    puzzle_pins = { { piece = "Pin1", swipe = { 0, 300 } }, { piece = "Pin2", swipe = { 0, 300 } } },
    puzzle_trap = { { piece = "Door", swipe = { 0, 300 } } },
    puzzle_drop = { { piece = "Door", swipe = { 0, 300 } } },
}
local kResultFrames = 90  -- frames the outcome shows before the caller takes over

local state = nil

local function heroOf(root)
    local object = root:FindChild("Hero")
    return object ~= nil and Puzzle.Pull.PullMover.Of(object) or nil
end

-- Names of the sample puzzles, in the order the caller offers them.
function PuzzleScreen.Names()
    return { "puzzle_pins", "puzzle_trap", "puzzle_drop" }
end

-- options: name (a sample puzzle), autoPlay (pull the winning pins without a player),
-- onResult(isWin) once the outcome has shown, onScreen(label) at the start, the middle and the end.
function PuzzleScreen.Enter(options)
    PuzzleScreen.Leave()
    local template = GameApp.App.ResMgr:LoadTemplate(options.name, options.name, false)
    if template == nil then
        Log.LogError("[puzzle] no puzzle " .. tostring(options.name))
        if options.onResult ~= nil then options.onResult(false) end
        return
    end
    local root = template:Instantiate(nil)
    local proxy = Puzzle.PuzzleGameProxy()
    state = { options = options, root = root, proxy = proxy, pulls = kPuzzles[options.name] or {}, next = 1,
              outcome = nil, shown = 0, middleShot = false }
    proxy:GameStart(root, function(isWin)
        if state ~= nil then state.outcome = isWin end
        Log.LogInfo("[puzzle] " .. options.name .. (isWin and " won" or " lost"))
    end)
    if options.onScreen ~= nil then options.onScreen("start") end
end

local function pullNext()
    local pull = state.pulls[state.next]
    local hero = heroOf(state.root)
    if pull == nil or hero == nil or not hero.isLockMoving then return end
    local object = state.root:FindChild(pull.piece)
    local piece = object ~= nil and Puzzle.Pull.PullObject.Of(object) or nil
    if piece == nil or not piece.isAcceptGesture then return end
    piece:OnGestureMove(Vector2(pull.swipe[1], pull.swipe[2]))
    state.next = state.next + 1
    if not state.middleShot and state.options.onScreen ~= nil then
        state.middleShot = true
        state.options.onScreen("middle")
    end
end

function PuzzleScreen.Update()
    if state == nil then return end
    if state.outcome == nil then
        if state.options.autoPlay then pullNext() end
        return
    end
    state.shown = state.shown + 1
    if state.shown == 1 and state.options.onScreen ~= nil then state.options.onScreen("result") end
    if state.shown >= kResultFrames then
        local options, isWin = state.options, state.outcome
        PuzzleScreen.Leave()
        if options.onResult ~= nil then options.onResult(isWin) end
    end
end

function PuzzleScreen.Leave()
    if state == nil then return end
    state.proxy:GameExit()
    if not state.root:IsNull() then GameObject.Destroy(state.root) end
    state = nil
end

function PuzzleScreen.Running()
    return state ~= nil
end

return PuzzleScreen
