-- The air-race panel: one row a player of the sample race in "json/speedrace.json", the
-- player's own row first, with the medal, box and claim buttons answered in the log.

local Panel = require("lua/panel")
local Screens = require("lua/screens")

local SpeedRace = {}

local kAutoFrames = 60  -- frames the panel shows without a window before the start screen returns

local panel = nil

function SpeedRace.Enter(options)
    local text = GameApp.App.ResMgr:LoadText("json/speedrace.json", true)
    panel = Panel.Open("speedrace_panel")
    if panel == nil or text == nil then
        Log.LogWarning("[speedrace] the sample race cannot be shown")
        Screens.Go("start")
        return
    end
    local rows = panel:FindChild("Rows")
    for _, player in ipairs(Speedrace.Airship.PlayerItemData.ReadList(text)) do
        local object = Panel.Add("speedrace_row", rows)
        local row = object ~= nil and Speedrace.Airship.PlayerItemUIInit.Of(object) or nil
        if row ~= nil then
            row:InitItemData(player)
            row:OnShowRankReward(function(rank) Log.LogInfo("[speedrace] reward of rank " .. rank) end)
            row:OnClaimReward(function() Log.LogInfo("[speedrace] claimed") end)
            row:OnViewTeam(function(clanId) Log.LogInfo("[speedrace] team " .. clanId) end)
        end
    end
    Panel.OnClick(panel, "Back", function() Screens.Go("start") end)
end

function SpeedRace.Update()
    if panel ~= nil and not BattleManager.PlayedAtTheWindow() and Screens.Frames() >= kAutoFrames then Screens.Go("start") end
end

function SpeedRace.Leave()
    Panel.Close(panel)
    panel = nil
end

return SpeedRace
