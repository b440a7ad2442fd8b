-- The pass track panel: the sample track of "json/passtrack.json" for a player holding 35 keys.
-- Levels up to the keys are reached and their rewards can be claimed (a claim turns the reward
-- into "Claimed"); the pass column stays locked until "Unlock the pass".

local Panel = require("lua/panel")
local ListPanel = require("lua/listpanel")
local Screens = require("lua/screens")

local PassTrack = {}

local kData = "json/passtrack.json"
local kKeys = 35
local kBonusCoins, kBonusMax = 37, 50
local kRowWidth, kRowHeight = 760, 120
local kAutoFrames = 40

local state = nil

local function say(text)
    if state ~= nil then Panel.SetText(state.panel, "Event", text) end
end

-- The keys of the level before the row: where the row's bar starts.
local function previousKeys(index)
    for i = index - 1, 1, -1 do
        local row = state.rows[i]
        if row.cellType == 0 then return row.unlockKeyAmount end
    end
    return 0
end

local function fillMain(cell, index, row)
    local main = cell.itemMain
    local level = state.claimed[row.levelIndex] or {}
    local reached = kKeys >= row.unlockKeyAmount
    main:SetFreeRewardItem(nil, "x" .. (row.levelIndex * 50), false, false)
    main:SetPassRewardItem(nil, "x" .. (row.levelIndex * 2), false, row.levelIndex % 4 == 0, row.levelIndex == 7)
    main:SetFreeClaimStatus(level.free == true, reached)
    main:SetPassClaimStatus(level.pass == true, reached, state.passActive)
    local from = previousKeys(index)
    if row.unlockKeyAmount == 0 then
        main:SetProgress(0, 0, 0)
    else
        main:SetProgressValue((kKeys - from) / (row.unlockKeyAmount - from))
    end
end

local function onCellUpdate(cell)
    local index = cell.CellIndex + 1
    local row = state.rows[index]
    if row == nil then return end
    local item = cell.PassItem
    if row.cellType == 0 then
        fillMain(cell, index, row)
    elseif row.cellType == 1 then
        item:SetPassTicketClickable(not state.passActive)
    elseif row.cellType == 2 then
        item:SetStatus(state.passActive)
        item:SetProgress(0, kBonusCoins, kBonusMax, 0)
    end
end

local function claim(level, slot)
    local index = state.indexOfLevel[level]
    if index == nil then return end
    local claimed = state.claimed[level] or {}
    if slot == 1 then claimed.free = true else claimed.pass = true end
    state.claimed[level] = claimed
    say(string.format("Claimed the %s reward of level %d", slot == 1 and "free" or "pass", level))
    state.track:UpdateCell(index - 1, state.rows[index])
end

function PassTrack.Enter(options)
    local text = GameApp.App.ResMgr:LoadText(kData, true)
    local panel = Panel.Open("pass_panel")
    local list = panel ~= nil and panel:FindChild("List") or nil
    local track = list ~= nil and RazezevPassScroll.PassScrollController.Of(list) or nil
    if track == nil then
        Log.LogWarning("[passtrack] the pass track cannot be shown")
        Panel.Close(panel)
        Screens.Go("lists")
        return
    end
    state = { panel = panel, track = track, rows = RazezevPassScroll.PassCellData.ReadList(text or ""), claimed = {},
              indexOfLevel = {}, passActive = false }
    Panel.SetText(panel, "Keys", string.format("Keys collected: %d", kKeys))
    track.OnCellUpdate = onCellUpdate
    track.OnCellItemClaim = function(level, slot, at) claim(level, slot) end
    track.OnCellItemSelect = function(level, slot, at)
        say(string.format("Level %d: %s", level, slot == 0 and "collect more keys" or (slot == 1 and "free reward" or "pass reward")))
    end
    for index, row in ipairs(state.rows) do
        if row.cellType == 0 then state.indexOfLevel[row.levelIndex] = index end
        local height = row.cellType == 0 and kRowHeight or 80
        track:AddCell(row, kRowWidth, height)
    end
    track:Refresh(function() say(string.format("%d rows", track:GetDataCount())) end)
    Panel.OnClick(panel, "Unlock", function()
        state.passActive = true
        track:UnlockPassCells()
        say("The pass is unlocked")
    end)
    Panel.OnClick(panel, "Back", ListPanel.ToMenu)
end

function PassTrack.Update()
    if state == nil or BattleManager.PlayedAtTheWindow() then return end
    -- Without a window: claim the first two levels' free rewards the way a tap does, then scroll.
    if Screens.Frames() == 5 then
        for level = 1, 2 do
            local cell = state.track:GetCell(state.indexOfLevel[level] - 1)
            if cell ~= nil then cell:InvokeCellItemClaim(level, 1, Vector3(0, 0, 0)) end
        end
        state.track:ScrollTo(1, 0.4)
    elseif Screens.Frames() == kAutoFrames then
        Screens.Go("lists")
    end
end

function PassTrack.ShotReady()
    return Screens.Frames() >= 30
end

ListPanel.Returning(PassTrack, function()
    local shown = state
    state = nil
    return shown
end)

return PassTrack
