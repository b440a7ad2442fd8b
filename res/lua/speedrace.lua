-- The speed-race panel: one row a player of the sample race in "json/speedrace.json", the
-- player's own row first, with the medal, box and claim buttons answered in the log.

local SpeedRace = {}

local panel = nil

-- options: onBack() when the player leaves the panel.
function SpeedRace.Enter(options)
    SpeedRace.Leave()
    local resources = GameApp.App.ResMgr
    local template = resources:LoadTemplate("speedrace_panel", "speedrace_panel", false)
    local rowTemplate = resources:LoadTemplate("speedrace_row", "speedrace_row", false)
    local text = resources:LoadText("json/speedrace.json", true)
    if template == nil or rowTemplate == nil or text == nil then
        Log.LogWarning("[speedrace] the sample race cannot be shown")
        if options.onBack ~= nil then options.onBack() end
        return
    end
    panel = template:Instantiate(GameObject.Find("Canvas"))
    local rows = panel:FindChild("Rows")
    for _, player in ipairs(Speedrace.Airship.PlayerItemData.ReadList(text)) do
        local row = Speedrace.Airship.PlayerItemUIInit.Of(rowTemplate:Instantiate(rows))
        row:InitItemData(player)
        row:OnShowRankReward(function(rank) Log.LogInfo("[speedrace] reward of rank " .. rank) end)
        row:OnClaimReward(function() Log.LogInfo("[speedrace] claimed") end)
        row:OnViewTeam(function(clanId) Log.LogInfo("[speedrace] team " .. clanId) end)
    end
    local back = panel:FindChild("Back")
    if back ~= nil then
        back:AddComponent("PointerListener"):AddClickListener(function()
            SpeedRace.Leave()
            if options.onBack ~= nil then options.onBack() end
        end)
    end
end

function SpeedRace.Leave()
    if panel ~= nil and not panel:IsNull() then GameObject.Destroy(panel) end
    panel = nil
end

function SpeedRace.Showing()
    return panel ~= nil
end

return SpeedRace
