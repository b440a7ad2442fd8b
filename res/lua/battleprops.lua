-- The battle screen's prop buttons: one button per prop with the count the battle gives it.
-- A tap arms the prop (the board is dimmed but for its cells and the button), a second tap
-- disarms it, and a tap on a cell releases it there. The count drops when the battle reports the
-- prop used, which it does only once the board has taken it; until then a released prop counts
-- as used, so no more uses can be armed than the count holds.
--
-- When the engine's move chooser plays (no window), it also shows the hammer once: armed after
-- the board first settles with the battle's sounds and effects loaded, held a moment, then
-- released on the middle cell; the chooser waits while a prop is armed or its animation runs.
--
-- Install(Battle) hooks the buttons into the battle screen's Enter, Leave and Update.

local BattleProps = {}

local kPanel = "BattlePropPanel"
local kMask = "ClippingNode"
local kPropIds = { 4, 5, 6, 7 }    -- hammer, rockets, across, bomb
local kCounts = { [4] = 3, [5] = 2, [6] = 2, [7] = 1 }
local kShowProp = 4                -- the prop the chooser shows
local kShowCell = { 4, 4 }
local kShowSettle = 0.5            -- seconds the settled board is seen before the prop is armed
local kShowHold = 1.5              -- seconds the armed prop is seen before it is released

local state = nil

local function refresh(propId)
    local binder = state.binders[propId]
    if binder ~= nil then binder:ShowCount(state.counts[propId]) end
end

local function onUsed(action, propId)
    local count = state.counts[propId]
    if count == nil then return end
    state.counts[propId] = math.max(count - 1, 0)
    refresh(propId)
    Log.LogInfo(string.format("[battle] prop %d used, %d left", propId, state.counts[propId]))
end

local function buttonPosition(action, propId)
    local binder = state.binders[propId]
    if binder == nil then return Vector2(0, 0) end
    return binder:ButtonPosition()
end

local function buttonSize(action, propId)
    local binder = state.binders[propId]
    if binder == nil then return Vector2(0, 0) end
    return binder:ButtonSize()
end

-- A tap on a prop's button: disarms the armed prop, or arms this one while it has uses left.
-- A released prop whose strike is still to come counts as used.
function BattleProps.Tap(propId)
    if state == nil then return end
    local manager = state.manager
    if not manager.UsingProp and (state.counts[propId] or 0) - manager:propUsesInFlight(propId) <= 0 then
        Log.LogInfo(string.format("[battle] prop %d has no uses left", propId))
        return
    end
    manager:clickUseProp(propId, true)
    Log.LogInfo(string.format("[battle] prop %d %s", propId, manager.UsingProp and "armed" or "disarmed"))
end

function BattleProps.Count(propId)
    return state ~= nil and state.counts[propId] or 0
end

function BattleProps.Attach(manager, options)
    local resources = GameApp.App.ResMgr
    resources:LoadTemplate(kMask, kMask, true)  -- the prop mask is taken from the cache
    local panel = nil
    local template = resources:LoadTemplate(kPanel, kPanel, false)
    if template ~= nil then panel = template:Instantiate(GameObject.Find("Canvas")) end
    state = { manager = manager, panel = panel, binders = {}, counts = {}, showing = options.autoPlay, waited = 0, held = 0 }
    for _, propId in ipairs(kPropIds) do
        state.counts[propId] = kCounts[propId]
        local slot = panel ~= nil and panel:FindChild("Prop" .. propId) or nil
        local binder = slot ~= nil and PropBinder.Of(slot) or nil
        state.binders[propId] = binder
        if binder ~= nil then binder:AddClickListener(function() BattleProps.Tap(propId) end) end
        refresh(propId)
    end
    manager:RegisterActionHandler(LuaActionType.UsePropSuccess, onUsed)
    manager:RegisterActionHandler(LuaActionType.GetPropPosition, buttonPosition)
    manager:RegisterActionHandler(LuaActionType.GetPropSize, buttonSize)
end

function BattleProps.Detach()
    if state == nil then return end
    if state.panel ~= nil then GameObject.Destroy(state.panel) end
    state = nil
end

-- Whether a prop holds the board: armed, or its animation running (touch is off meanwhile).
local function busy()
    if state.manager.UsingProp then return true end
    local touches = TouchManager ~= nil and TouchManager.GetInstance() or nil
    return touches ~= nil and not touches.TouchProcess
end

-- The chooser's one showing of a prop, frame by frame (dt: the frame's seconds).
local function show(dt)
    local manager = state.manager
    local director = MatchThree.GameDirector.getInstance()
    if not manager.UsingProp then
        if manager:isStateWaitSwap() and director:isCurrrentSwapPiecesEnable() and GameApp.App.ResMgr:HasAllAssetLoadDone() then
            state.waited = state.waited + dt
        else
            state.waited = 0
        end
        if state.waited >= kShowSettle then BattleProps.Tap(kShowProp) end
        return
    end
    state.held = state.held + dt
    if state.held < kShowHold then return end
    state.showing = false
    local at = manager:GetPeiceScreenPosAt(kShowCell[1], kShowCell[2])
    manager:touchBegin(at, 0)
    manager:touchEnded(at, 0)
    if manager.UsingProp then manager:cancelPropUse() end  -- the cell did not take it
end

-- Once per frame with its seconds; true while the chooser should wait for a prop.
function BattleProps.Update(dt)
    if state == nil or state.manager.BattleStatus == BattleStatus.BattleStatus_GameOver then return false end
    if state.showing then
        show(dt)
        return true
    end
    return busy()
end

function BattleProps.Install(Battle)
    local enter, leave, update = Battle.Enter, Battle.Leave, Battle.Update
    Battle.Enter = function(levelId, levelType, battleType, options)
        local manager = enter(levelId, levelType, battleType, options)
        BattleProps.Attach(manager, options or {})
        return manager
    end
    Battle.Leave = function()
        BattleProps.Detach()
        leave()
    end
    Battle.Update = function(dt)
        if BattleProps.Update(dt) then return end
        update(dt)
    end
end

return BattleProps
