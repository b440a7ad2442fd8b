-- The result panel over the finished board (which it hides): the outcome, the score and stars,
-- "Next" (to the start screen, which then offers the next level after a win and the same one
-- after a loss) and "Retry" (the same level again with a new seed). A win is kept as progress
-- when the panel opens. Without a window it moves on by itself.

local Panel = require("lua/panel")
local Progress = require("lua/progress")
local Screens = require("lua/screens")

local Result = {}

local kAutoSeconds = 1.0  -- without a window the result is seen this long

local state = nil

-- Back where the battle came from: the map, or the start screen.
local function goOn()
    if state ~= nil and state.from == "map" then
        Screens.Go("map", { returned = true })
    else
        Screens.Go("start")
    end
end

local function retry()
    Screens.Go("battle", { index = state.index, seed = state.seed + 1, from = state.from })
end

function Result.Enter(options)
    state = { index = options.index or 1, seed = options.seed or 1, victory = options.victory == true, from = options.from }
    if state.victory then Progress.Won(state.index) end
    local panel = Panel.Open("ResultPanel")
    state.panel = panel
    if panel == nil then return end
    local level = Progress.Levels[state.index] or {}
    local stars = math.max(0, math.min(options.stars or 0, 3))
    Panel.SetText(panel, "Title", state.victory and "Level complete!" or "Out of moves")
    -- The outcome types itself out.
    local title = panel:FindChild("Title")
    if title ~= nil then
        local typing = title:AddComponent("TypewriterEffect")
        if typing ~= nil then
            typing.charsPerSecond = 0.05
            typing:StartEffect()
        end
    end
    Panel.SetText(panel, "Level", level.name or "")
    Panel.SetText(panel, "Score", "Score " .. Panel.Number(options.score or 0))
    Panel.SetText(panel, "Stars", string.rep("*", stars) .. string.rep("-", 3 - stars) ..
        string.format("   %d gold", options.gold or 0))
    Panel.SetText(panel, "Note", state.victory and "The next level is open" or "Try again: a loss does not move on")
    Panel.OnClick(panel, "Next", goOn)
    Panel.OnClick(panel, "Retry", retry)
    Panel.OnClick(panel, "Back", goOn)
end

function Result.Leave()
    if state == nil then return end
    Panel.Close(state.panel)
    state = nil
end

function Result.Update()
    if state ~= nil and not BattleManager.PlayedAtTheWindow() and Screens.Seconds() >= kAutoSeconds then goOn() end
end

function Result.Back()
    goOn()
end

return Result
