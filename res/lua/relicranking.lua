-- The relic-treasure ranking panel: the sample ranking of "json/relicranking.json" (20 players,
-- the reward line after rank 10 and the join line after rank 15), the player's own card pinned
-- at the bottom while the own row is out of sight (a tap on it scrolls there) and "End the event"
-- greying the reward area.

local Panel = require("lua/panel")
local ListPanel = require("lua/listpanel")
local Screens = require("lua/screens")

local RelicRanking = {}

local kData = "json/relicranking.json"
local kMemberCount, kUnrankCount = 10, 5
local kAutoFrames = 30

local state = nil

local function say(text)
    if state ~= nil then Panel.SetText(state.panel, "Event", text) end
end

function RelicRanking.Enter(options)
    local text = GameApp.App.ResMgr:LoadText(kData, true)
    local panel = Panel.Open("relic_panel")
    local list = panel ~= nil and panel:FindChild("List") or nil
    local control = list ~= nil and RelicTreasureSrcoll.RelicTreasureScrollControl.Of(list) or nil
    if control == nil then
        Log.LogWarning("[relicranking] the ranking cannot be shown")
        Panel.Close(panel)
        Screens.Go("lists")
        return
    end
    state = { panel = panel, control = control }
    control.OnShowRewardTips = function(at) say("Reward of this rank") end
    local rows = RelicTreasureSrcoll.RelicTreasureCellData.ReadList(text or "")
    control:UpdateData(rows, kMemberCount, kUnrankCount, 0)
    say(string.format("%d rows; your own card stays at the bottom until your row scrolls in", #rows))
    Panel.OnClick(panel, "EndEvent", function()
        control.IsGray = true
        say("The event is over: its rewards are greyed")
    end)
    Panel.OnClick(panel, "Back", ListPanel.ToMenu)
end

function RelicRanking.Update()
    if state == nil or BattleManager.PlayedAtTheWindow() then return end
    -- Without a window the event ends at once, so the shot shows its greyed rewards.
    if Screens.Frames() == 3 then
        state.control.IsGray = true
    elseif Screens.Frames() == kAutoFrames then
        Screens.Go("lists")
    end
end

function RelicRanking.ShotReady()
    return Screens.Frames() >= 10
end

ListPanel.Returning(RelicRanking, function()
    local shown = state
    state = nil
    return shown
end)

return RelicRanking
