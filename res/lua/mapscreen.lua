-- The tower map as a screen: opened scrolled to the level to play next; a click on the playable
-- level enters its battle, whose result leads back here. Escape and Back return to the start
-- screen. Without a window it plays the current level once, and after that battle it names the
-- map again for a screenshot and goes back to the start screen.

local Map = require("lua/map")
local Screens = require("lua/screens")

local MapScreen = {}

local kAutoLeaveFrames = 90  -- frames the map shows after its battle before the start screen returns

local played = false  -- the headless road has played a level from the map
local visit = nil

function MapScreen.Enter(options)
    local autoPlay = not BattleManager.PlayedAtTheWindow() and not played
    visit = { frames = 0, returned = options.returned == true }
    Map.Enter({
        autoPlay = autoPlay,
        onPlay = function(entry)
            played = true
            Screens.Go("battle", { index = entry.LevelId, seed = 1, from = "map" })
        end,
        onBack = function() Screens.Go("start") end,
    })
end

function MapScreen.Update()
    Map.Update()
    if visit == nil then return end
    visit.frames = visit.frames + 1
    if not visit.returned or BattleManager.PlayedAtTheWindow() then return end
    if visit.frames == 10 and ScreenCapture ~= nil then ScreenCapture.Save("map-after") end
    if visit.frames >= kAutoLeaveFrames then Screens.Go("start") end
end

-- The screenshot waits for the map's tiles and buttons (they are set up on its second frame).
function MapScreen.ShotReady()
    return Screens.Frames() >= 10
end

function MapScreen.Leave()
    Map.Leave()
    visit = nil
end

function MapScreen.Back()
    Screens.Go("start")
end

return MapScreen
