-- The levels of the road and the player's progress. The levels are the tower map's (the battle's
-- own level 1, then the sample levels easiest first, as "levels/outcomes.json" records them);
-- the progress is the map's too: the highest level cleared, under one key of the key-value
-- store, so a restart goes on where the player left off. A loss keeps it as it was.

local Map = require("lua/map")

local Progress = {}

Progress.Key = Map.ProgressKey

local kOwnLevel = "level_1"  -- the battle's own first level, entered by its id without a file

-- Name of a level as the screens show it: "oversize_zones" -> "Oversize zones".
local function shownName(name)
    local words = tostring(name):gsub("_", " ")
    return words:sub(1, 1):upper() .. words:sub(2)
end

-- The road's levels in map order: { id, file, name }, the sample files under ids 100 + position.
Progress.Levels = {}
for position, level in ipairs(Map.Levels()) do
    if level.name == kOwnLevel then
        Progress.Levels[position] = { id = 1, name = shownName(level.name) }
    else
        Progress.Levels[position] = { id = 100 + position, file = level.file, name = shownName(level.name) }
    end
end
if #Progress.Levels == 0 then Progress.Levels[1] = { id = 1, name = "Level 1" } end

-- How many levels of the road the player has cleared (0 .. #Levels); a stored value out of range
-- is read as the nearest valid one.
function Progress.Cleared()
    if MMKV == nil then return 0 end
    return Map.LoadProgress()
end

-- The position in Levels of the level to play next: the one after the highest cleared, or the
-- last once all are cleared.
function Progress.NextIndex()
    return math.min(Progress.Cleared() + 1, #Progress.Levels)
end

-- A won level: the next one after the highest cleared raises the progress (a replay leaves it).
function Progress.Won(index)
    if MMKV == nil or index ~= Progress.Cleared() + 1 then return end
    Map.RecordWin(index)
    Log.LogInfo(string.format("[progress] highest level cleared: %d", index))
end

return Progress
