-- The town screen: loads the town scene, sets each building's state, scatters map items of every
-- kind, sends a walker along the roads, and answers clicks: a building that is open leads on
-- (the level building to the levels, the shop, the clan and the puzzle building to their
-- callbacks when given), a locked one shows its lock with a floating tip. Drag and the mouse wheel move and zoom
-- the camera (Left Alt stands in for the second finger). Without a window the screen tours
-- itself: at rest, zoomed in, back, focused on the level building, then on to the levels.

local Town = {}

local kLevelBuilding = 1
local kShopBuilding = 2
local kClanBuilding = 3
local kPuzzleBuilding = 4  -- the first unlocked chapter's building holds the pull puzzles
local kAirship = 10001
local kTotem = 10002
local kMoveSpeed = 40

-- Chapters 1 to 3 are open and playing, 4 to 6 unlocked, the rest locked.
local function stateOf(id)
    if id <= 3 then return 3 elseif id <= 6 then return 2 else return 1 end
end

-- Map items of every kind: id, type, x, y, look.
local kItems = {
    { 1, 0, -30, 6, "town_flower" }, { 2, 1, -24, -6, "town_lamp" }, { 3, 2, 4, 14, "town_rock" },
    { 4, 3, -6, -4, "town_coin" }, { 5, 4, 6, -6, "town_box" }, { 6, 5, 0, 0, "" },
    { 7, 6, 24, 6, "" }, { 8, 7, 30, -4, "town_figure" }, { 9, 3, 20, -14, "town_coin" },
    { 10, 0, -44, -28, "town_tree" }, { 11, 0, 44, 28, "town_tree" }, { 12, 1, 0, -26, "town_lamp" },
}

local current = nil

local function log(text)
    Log.LogInfo("[town] " .. text)
end

local function leadOn(id)
    local options = current.options
    if id == kLevelBuilding and options.onLevels then
        options.onLevels()
    elseif id == kShopBuilding and options.onShop then
        options.onShop()
    elseif id == kClanBuilding and options.onClan then
        options.onClan()
    elseif id == kPuzzleBuilding and options.onPuzzle then
        options.onPuzzle()
    end
end

local function onBuildingClick(id)
    if current == nil then return end
    local town = current.town
    local building = town:FindBuildingById(id)
    if building == nil then return end
    if id < kAirship and stateOf(id) == 1 then
        -- A locked building: the camera nudges and a tip says what opens it.
        log("building " .. id .. " is locked")
        town:Shake(nil)
        local totem = town:FindBuildingById(kTotem)
        if totem ~= nil then totem:ShowTip(CameraManager.main, "Locked: finish chapter " .. (id - 1)) end
        return
    end
    log("building " .. id .. " clicked")
    if id == kTotem then
        -- The totem lights its next sign.
        current.signs = (current.signs or 0) % 12 + 1
        building:PlayTargetLevelSignActiveAnimation(current.signs, function() log("totem sign " .. current.signs .. " active") end)
    end
    town:MoveToBuilding(id, kMoveSpeed, function()
        if current ~= nil then leadOn(id) end
    end)
end

local function onItemClick(id)
    if current == nil then return end
    local town = current.town
    local item = town:GetMapItem(id)
    if item == nil then return end
    log("map item " .. id .. " collected")
    item:PlayAnimation("disappear", function()
        if current ~= nil then current.town:RemoveMapItem(id) end
    end)
    local totem = town:FindBuildingById(kTotem)
    if totem ~= nil then totem:PlayTotemCollectFx(0.5) end
end

local function placeItems(town)
    for _, entry in ipairs(kItems) do
        local id, kind, x, y, look = entry[1], entry[2], entry[3], entry[4], entry[5]
        local item = town:PlaceMapItemAt(id, kind, x, y)
        if item ~= nil then
            item:LoadRes(look, x > 0)
            item:PlayAnimation(kind == 7 and "wave" or "appear", nil)
            item:AddClickListener(function() onItemClick(id) end)
        end
    end
end

-- The walker takes the two roads in turn.
local function walk(road)
    if current == nil or current.walker == nil then return end
    current.walker:WalkByPath(road, 6, function() walk(1 - road) end)
end

-- The tour without a window: frame -> what happens.
local function tour(frame)
    local town = current.town
    if frame == 40 then
        log("tour: zoom in")
        town:Zoom(true, 0.6, Vector3(0, 0, 0), nil)
    elseif frame == 100 then
        log("tour: back to the default view")
        local totem = town:FindBuildingById(kTotem)
        if totem ~= nil then totem:PlayTargetLevelSignActiveAnimation(3, function() log("totem sign 3 active") end) end
        town:RestoreToDefaultView(0.4, nil)
        town:Shake(nil)
    elseif frame == 140 then
        log("tour: focus on the level building")
        town:ZoomInFocusOnBuilding(kLevelBuilding, 0.6, nil)
    elseif frame == 190 then
        onBuildingClick(kLevelBuilding)
    end
end

-- Enters the town. options: onLevels (the level building leads on), onShop, onClan (called when
-- those buildings are clicked), autoTour (tour the screen without a player).
function Town.Enter(options)
    options = options or {}
    GameScene.LoadScene("town")
    local town = MainTown.Of(GameObject.Find("Town"))
    if town == nil then
        Log.LogError("[town] the town scene has no town")
        return
    end
    current = { town = town, options = options, frame = 0 }
    CameraManager.Instance:Init()  -- the town camera is the scene's main camera
    for id = 1, 12 do
        local building = town:FindBuildingById(id)
        if building ~= nil then
            building:SetBuidlingState(stateOf(id), true)
            building:AddClickListener(function() onBuildingClick(id) end)
            -- The padlock shows on locked buildings only.
            local lock = building.gameObject:FindChild("lock")
            if lock ~= nil then lock:SetActive(stateOf(id) == 1) end
        end
    end
    for _, id in ipairs({ kAirship, kTotem }) do
        local building = town:FindBuildingById(id)
        if building ~= nil then
            building:SetBuidlingState(3, true)
            building:AddClickListener(function() onBuildingClick(id) end)
        end
    end
    placeItems(town)
    current.walker = PathActor.Of(GameObject.Find("Town/walker"))
    walk(0)
    town:Show()
    town:Resume()
    log("entered")
end

function Town.Leave()
    if current == nil then return end
    local town = current.town
    current = nil
    if town ~= nil and not town:IsNull() then town:Suspend() end
    log("left")
end

function Town.IsActive()
    return current ~= nil
end

-- Called once per frame by the main script.
function Town.Update()
    if current == nil then return end
    current.frame = current.frame + 1
    if current.options.autoTour then tour(current.frame) end
end

return Town
