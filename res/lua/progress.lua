-- The levels of the road and the player's progress: the highest level cleared, kept under one
-- key of the key-value store (the tower map reads the same key), so a restart goes on where the
-- player left off. A loss keeps it as it was.

local Progress = {}

Progress.Key = "progress_highest_level"

-- The battle's own first level, then the sample levels (read from "levels/", entered under ids
-- of their own).
Progress.Levels = {
    { id = 1, name = "Level 1" },
    { id = 101, file = "levels/covers.json", name = "Covers" },
    { id = 102, file = "levels/spreaders.json", name = "Spreaders" },
    { id = 103, file = "levels/gifts.json", name = "Gifts" },
    { id = 104, file = "levels/drops.json", name = "Drops" },
    { id = 105, file = "levels/jelly.json", name = "Jelly" },
    { id = 106, file = "levels/curtains.json", name = "Curtains" },
    { id = 107, file = "levels/magicbox.json", name = "Magic box" },
    { id = 108, file = "levels/eggs.json", name = "Eggs" },
    { id = 109, file = "levels/structure.json", name = "Structure" },
}

local function store()
    if MMKV == nil then return false end
    MMKV.Init()
    return true
end

-- How many levels of the road the player has cleared (0 .. #Levels); a stored value out of range
-- is read as the nearest valid one.
function Progress.Cleared()
    if not store() then return 0 end
    local cleared = MMKV.GetInt(Progress.Key, 0)
    return math.max(0, math.min(cleared, #Progress.Levels))
end

-- The position in Levels of the level the start screen offers: the one after the highest
-- cleared, or the last once all are cleared.
function Progress.NextIndex()
    return math.min(Progress.Cleared() + 1, #Progress.Levels)
end

-- A won level: its position becomes the highest cleared when it is higher.
function Progress.Won(index)
    if not store() or index <= Progress.Cleared() then return end
    MMKV.SetInt(Progress.Key, index)
    MMKV.Sync()
    Log.LogInfo(string.format("[progress] highest level cleared: %d", index))
end

return Progress
