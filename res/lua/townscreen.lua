-- The town as a screen: its level building leads to the tower map, its shop building to the
-- shop, building 4 to the pull puzzles, the clan building (3) to the clan screen. Escape and
-- Back return
-- to the start screen. Without a window the town tours itself (zoom, shake, focus on the level
-- building, whose click leads on) and names the zoomed and focused views for screenshots.

local Screens = require("lua/screens")
local Town = require("lua/town")

local TownScreen = {}

local kShots = { [90] = "town-zoomed", [185] = "town-focused" }  -- frames of the tour worth a picture

function TownScreen.Enter(options)
    Town.Enter({
        autoTour = not BattleManager.PlayedAtTheWindow(),
        onLevels = function() Screens.Go("map") end,
        onShop = function() Screens.Go("shop") end,
        onPuzzle = function() Screens.Go("puzzle") end,
        onClan = function() Screens.Go("clan", { back = "town" }) end,
    })
end

function TownScreen.Update()
    Town.Update()
    local shot = kShots[Screens.Frames()]
    if shot ~= nil and ScreenCapture ~= nil and not BattleManager.PlayedAtTheWindow() then ScreenCapture.Save(shot) end
end

-- The first picture waits for the town's camera and buildings to settle.
function TownScreen.ShotReady()
    return Screens.Frames() >= 30
end

function TownScreen.Leave()
    Town.Leave()
end

function TownScreen.Back()
    Screens.Go("start")
end

return TownScreen
