-- The battle screen: enters the level at a position of the road with a seed, shows the board
-- with its prop buttons and head-up display, takes a tap during a won level's bonus as a skip,
-- and a moment after the game over moves to the result panel. Its back button and Escape leave
-- the level unfinished (no progress) for the start screen.

local Battle = require("lua/battle")
local Hud = require("lua/hud")
local Monster = require("lua/monster")
local Panel = require("lua/panel")
local Progress = require("lua/progress")
local Screens = require("lua/screens")

local BattleScreen = {}

local kLevelType = 0
local kOverSeconds = 0.75   -- seconds the finished board stays before the result
local kShotFrames = 600     -- the headless screenshot shows the display after a few moves,
local kBonusShotFrames = 10 -- or the bonus of a won level once it runs,
local kCastShotFrames = 17  -- or a monster's first cast as it hits (its bullets have landed)
local kBonusSkipFrames = 15 -- without a window the bonus is skipped, as a tap would
local kOneTouchEnd = 2      -- TouchManager's event of a finished tap or click

local state = nil

local function onTap(position, distance)
    if Battle.InBonus() then Battle.SkipBonus() end
end

local function listenForTaps()
    if state.tapHandler ~= nil or not TouchManager.IsInited() then return end
    state.tapHandler = onTap
    TouchManager.GetInstance():AddHandler(kOneTouchEnd, state.tapHandler)
end

-- options: index (the level's position in the road), seed, from (the screen the result returns
-- to: "map", else the start screen).
function BattleScreen.Enter(options)
    local index = math.max(1, math.min(options.index or 1, #Progress.Levels))
    local level = Progress.Levels[index]
    state = { index = index, level = level, seed = options.seed or 1, from = options.from, over = nil, overSeconds = 0,
              bonusFrames = 0 }
    if level.file ~= nil then
        local text = GameApp.App.ResMgr:LoadText(level.file, true)
        if text == nil then
            Log.LogError("[battle] missing level file " .. level.file)
            Screens.Go("start")
            return
        end
        BattleManager.InjectDebugLevelInfo(kLevelType, level.id, text)
    end
    local manager = Battle.Enter(level.id, kLevelType, BattleType.normal, {
        seed = state.seed,
        autoPlay = not BattleManager.PlayedAtTheWindow(),
        holdResult = true,
        targetPosition = Hud.TargetPosition,
        uiTransform = Monster.Find,
        onResult = function(victory, gold)
            Monster.Over(victory)
            local director = MatchThree.GameDirector.getInstanceIfExists()
            local score = director ~= nil and director:getCurrentScore() or 0
            state.over = { victory = victory, gold = gold, score = score, stars = Hud.Stars(score) }
            Log.LogInfo(string.format("[main] result: victory=%s gold=%d", tostring(victory), gold))
        end,
    })
    Log.LogInfo(string.format("[battle] level %d with seed %d", index, state.seed))
    Hud.Attach(manager, level)
    Monster.Enter(manager, level, Hud.Panel())
    Panel.OnClick(Hud.Panel(), "Back", function() BattleScreen.Back() end)
    listenForTaps()
end

function BattleScreen.Leave()
    if state == nil then return end
    if state.tapHandler ~= nil and TouchManager.IsInited() then
        TouchManager.GetInstance():RemoveHandler(kOneTouchEnd, state.tapHandler)
    end
    Hud.Detach()
    Battle.Leave()
    Monster.Leave()
    state = nil
end

function BattleScreen.Update()
    if state == nil then return end
    listenForTaps()
    Battle.Update(Screens.DeltaTime())
    Hud.Update(Battle.InBonus())
    Monster.Update()
    if Battle.InBonus() then
        state.bonusFrames = state.bonusFrames + 1
        if state.bonusFrames >= kBonusSkipFrames and not BattleManager.PlayedAtTheWindow() then Battle.SkipBonus() end
    end
    if state.over == nil then return end
    state.overSeconds = state.overSeconds + Screens.DeltaTime()
    if state.overSeconds < kOverSeconds then return end
    local over = state.over
    Screens.Go("result", { index = state.index, seed = state.seed, victory = over.victory, gold = over.gold,
                           score = over.score, stars = over.stars, from = state.from }, true)
end

function BattleScreen.ShotReady()
    if state == nil then return true end
    if Monster.Casts() > 0 and state.castFrames == nil then state.castFrames = Screens.Frames() end
    if state.castFrames ~= nil and Screens.Frames() - state.castFrames >= kCastShotFrames then return true end
    return Screens.Frames() >= kShotFrames or state.over ~= nil or state.bonusFrames >= kBonusShotFrames
end

function BattleScreen.Back()
    Log.LogInfo("[battle] left unfinished")
    Screens.Go("start")
end

return BattleScreen
