-- The tower map screen: the endless tower of level buttons, opened scrolled to the player's
-- current level. Drag or wheel scrolls it (with the rubber band at its ends); a click on the
-- playable level calls options.onPlay with its button. The map's levels are the battle's own
-- level 1 and then the recorded sample levels, easiest first ("levels/outcomes.json"); progress
-- is the highest level cleared, one key of the key-value store.
--
--   Map.Enter(options)  options: currentLevel (default: the level after the highest cleared),
--                       onPlay(levelEntry), onBack(), autoPlay (plays the current level by
--                       itself after a moment, for runs without a window)
--   Map.Leave()
--   Map.Update()        once per frame while the map shows
--   Map.Levels()        the map's levels in order: { name, file, winRate, movesMean }
--   Map.LoadProgress(), Map.RecordWin(levelId)

local Map = {}

Map.ProgressKey = "highest_level_cleared"

local kLevelList = "levels/outcomes.json"
local kLocked, kPlaying, kClear, kInValid = 0, 1, 2, 3
local kAutoPlayFrames = 90   -- frames the map shows before autoPlay plays the current level
local kHardBelow = 1.0       -- levels the move chooser does not always win show their hard look

local levels = nil
local current = nil  -- the shown map: its scroll script, towers and handlers

-- The battle's own first level opens the road, however it ranks among the others.
local kFirstLevel = "level_1"

function Map.Levels()
    if levels == nil then
        local text = GameApp.App.ResMgr:LoadText(kLevelList, true)
        levels = text ~= nil and InfinityLevel.MapLevelOrder.Parse(text) or {}
        for position, level in ipairs(levels) do
            if level.name == kFirstLevel then
                table.insert(levels, 1, table.remove(levels, position))
                break
            end
        end
        if #levels == 0 then Log.LogWarning("[map] no levels in " .. kLevelList) end
    end
    return levels
end

-- The highest level cleared; a stored value outside 0..the level count is kept within it.
function Map.LoadProgress()
    MMKV.Init()
    local count = #Map.Levels()
    local value = MMKV.GetInt(Map.ProgressKey, 0)
    if value < 0 or value > count then
        Log.LogWarning(string.format("[map] stored progress %d is outside 0..%d and is kept within", value, count))
        value = math.max(0, math.min(value, count))
    end
    return value
end

-- A win of the next level raises the progress (a replayed level leaves it); saved at once, so
-- only the level being played is lost when the game is killed.
function Map.RecordWin(levelId)
    if levelId ~= Map.LoadProgress() + 1 or levelId > #Map.Levels() then return end
    MMKV.SetInt(Map.ProgressKey, levelId)
    MMKV.Sync()
end

local function statusOf(levelId)
    if levelId < 1 or levelId > #levels then return kInValid end
    if levelId <= current.cleared then return kClear end
    if levelId == current.cleared + 1 then return kPlaying end
    return kLocked
end

local function fill(entry, levelId)
    if entry == nil then return end
    local info = InfinityLevel.LevelEntryInfo()
    info.levelId = levelId
    info.statusIntValue = statusOf(levelId)
    local level = levels[levelId]
    info.levelDifficultyIntValue = (level ~= nil and level.winRate < kHardBelow) and 1 or 0
    info.hasGift = false
    entry:SetLevelEntryInfo(info)
    if info.statusIntValue == kPlaying then
        -- Played from the next update, not inside the pointer event that leaves the scene.
        entry:AddClickListener(function()
            if current ~= nil then current.chosen = entry end
        end)
    end
end

-- A tower section shows the levels of its index.
local function fillTower(tower)
    local bottom = InfinityLevel.Tower.BottomTowerLevelEntryCount
    local first = bottom + tower.LevelsOfTower * (tower.TowerIndex - 1)
    for i, entry in ipairs(tower.LevelEntries) do fill(entry, first + i) end
    local last = math.min(first + tower.LevelsOfTower, #levels)
    tower:SetLabel(first + 1 <= last and string.format("Levels %d-%d", first + 1, last) or "")
end

local function setUp()
    local root = GameObject.Find("Map")
    local script = root and InfinityLevel.ScrollScript.Of(root)
    if script == nil then
        Log.LogError("[map] the map scene has no scroll script")
        return
    end
    current.script = script
    script:InitLevelData(#levels)
    current.towers = script.Towers
    for _, tower in ipairs(current.towers) do
        local handler = function() fillTower(tower) end
        tower:AddOnTowerIndexChange(handler)
        current.handlers[#current.handlers + 1] = { tower = tower, handler = handler }
        fillTower(tower)
    end
    local ground = root:FindChild("Ground")
    local base = ground and InfinityLevel.Tower.Of(ground)
    if base ~= nil then
        for i, entry in ipairs(base.LevelEntries) do fill(entry, i) end
    end
    script:SetScrollPositionToLevel(current.level)
    script:StartScrolling()
    Log.LogInfo(string.format("[map] %d levels, %d cleared, scrolled to level %d", #levels, current.cleared, current.level))
end

-- The battle's screen draws through the kept camera; the map through its own three.
local function showKeptCamera(show)
    local camera = GameObject.Find("UICamera") or (current and current.keptCamera)
    if camera ~= nil then camera:SetActive(show) end
    return camera
end

function Map.Enter(options)
    Map.Levels()
    GameScene.LoadScene("map")
    local cleared = Map.LoadProgress()
    current = { options = options or {}, cleared = cleared, frames = 0, handlers = {}, towers = {} }
    local level = current.options.currentLevel or math.min(cleared + 1, #levels)
    if level < 1 or level > #levels then
        Log.LogWarning(string.format("[map] no level %s on the map; it opens at level 1", tostring(level)))
        level = 1
    end
    current.level = level
    current.keptCamera = showKeptCamera(false)
end

function Map.Leave()
    if current == nil then return end
    local map = current
    current = nil
    for _, h in ipairs(map.handlers) do
        if not h.tower:IsNull() then h.tower:RemoveOnTowerIndexChange(h.handler) end
    end
    if map.script ~= nil and not map.script:IsNull() then map.script:StopScrolling() end
    if map.keptCamera ~= nil then map.keptCamera:SetActive(true) end
end

-- The playable level's button: on the ground or in a tower section.
local function playableEntry()
    local root = GameObject.Find("Map")
    local ground = root and root:FindChild("Ground")
    local towers = { ground and InfinityLevel.Tower.Of(ground) }
    for _, tower in ipairs(current.towers) do towers[#towers + 1] = tower end
    for _, tower in ipairs(towers) do
        for _, entry in ipairs(tower.LevelEntries) do
            if entry.LevelStatusValue == kPlaying then return entry end
        end
    end
    return nil
end

function Map.Update()
    if current == nil then return end
    current.frames = current.frames + 1
    -- Set up once the map's objects have started (the frame after the scene loaded).
    if current.frames == 2 then setUp() end
    if current.options.autoPlay and current.frames == kAutoPlayFrames then current.chosen = playableEntry() end
    local entry = current.chosen
    current.chosen = nil
    if entry ~= nil and not entry:IsNull() and current.options.onPlay then current.options.onPlay(entry) end
end

function Map.IsIn()
    return current ~= nil
end

-- Back leaves the map to the screen that opened it.
function Map.Back()
    if current ~= nil and current.options.onBack then current.options.onBack() end
end

return Map
