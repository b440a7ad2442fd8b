-- The list panels: the pass track, the relic ranking, the event showcase, the tournament ranking
-- and the avatar grid, each opened from this small menu (itself opened by the start screen's
-- Lists button) and each leading back to it. Without a window the menu shows each panel in turn
-- and then returns to the start screen.

local Panel = require("lua/panel")
local Screens = require("lua/screens")

local Lists = {}

local kAutoFrames = 10
local kAutoRoad = { "passtrack", "relicranking", "showcase", "tournament", "avatars", "start" }

local panel = nil
local visits = 0

Screens.Register("passtrack", require("lua/passtrack"))
Screens.Register("relicranking", require("lua/relicranking"))
Screens.Register("showcase", require("lua/showcase"))

function Lists.Enter(options)
    visits = visits + 1
    panel = Panel.Open("lists_panel")
    Panel.OnClick(panel, "Pass", function() Screens.Go("passtrack") end)
    Panel.OnClick(panel, "Relic", function() Screens.Go("relicranking") end)
    Panel.OnClick(panel, "Carousel", function() Screens.Go("showcase") end)
    Panel.OnClick(panel, "Tournament", function() Screens.Go("tournament") end)
    Panel.OnClick(panel, "Avatars", function() Screens.Go("avatars") end)
    Panel.OnClick(panel, "Back", function() Screens.Go("start") end)
end

function Lists.Update()
    if panel == nil or BattleManager.PlayedAtTheWindow() or Screens.Frames() ~= kAutoFrames then return end
    Screens.Go(kAutoRoad[math.min(visits, #kAutoRoad)])
    if visits >= #kAutoRoad then visits = 0 end
end

function Lists.Leave()
    Panel.Close(panel)
    panel = nil
end

function Lists.Back()
    Screens.Go("start")
end

return Lists
