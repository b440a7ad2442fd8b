-- The avatar panel: the avatars of "json/avatars.json" three to a row, the chosen one lit and
-- ticked, locked ones dimmed and marked. A tap chooses an unlocked avatar (the grid redraws to
-- show it) or says that the avatar is locked. Without a window it picks one itself and returns.

local Panel = require("lua/panel")
local ListPanel = require("lua/listpanel")
local Screens = require("lua/screens")

local Avatars = {}

local kAutoFrames = 50   -- frames the panel shows without a window before the lists menu returns
local kAutoPick = 4      -- the avatar the headless run picks

local state = nil
local chosen = 1         -- the player's avatar, kept while the game runs

local function showChoice()
    Panel.SetText(state.panel, "Chosen", "Your avatar: " .. chosen)
end

local function onSelect(headId, locked)
    if state == nil then return end
    if locked then
        Panel.SetText(state.panel, "Status", "Avatar " .. headId .. " is locked")
        return
    end
    chosen = headId
    showChoice()
    Panel.SetText(state.panel, "Status", "Avatar " .. headId .. " chosen")
    state.grid:RefreshView()
end

function Avatars.Enter(options)
    local text = GameApp.App.ResMgr:LoadText("json/avatars.json", true)
    local panel = Panel.Open("AvatarPanel")
    if panel == nil or text == nil then
        Log.LogWarning("[avatars] the avatars cannot be shown")
        Panel.Close(panel)
        Screens.Go("lists")
        return
    end
    local grid = HeadScroll.HeadGridView.Of(panel:FindChild("Grid"))
    state = { panel = panel, grid = grid, heads = HeadScroll.HeadItemData.ReadList(text) }
    grid.OnHeadSelectListener = onSelect
    grid:InitScrollView(chosen, "icon_head_", state.heads)
    showChoice()
    Panel.OnClick(panel, "Back", ListPanel.ToMenu)
end

function Avatars.Update()
    if state == nil or BattleManager.PlayedAtTheWindow() then return end
    if Screens.Frames() == 3 then
        -- As if the player had picked one: the grid shows the new choice.
        chosen = kAutoPick
        showChoice()
        state.grid:InitScrollView(chosen, "icon_head_", state.heads)
    end
    if Screens.Frames() >= kAutoFrames then Screens.Go("lists") end
end

function Avatars.ShotReady()
    return Screens.Frames() >= 6
end

ListPanel.Returning(Avatars, function()
    local shown = state
    state = nil
    return shown
end)

return Avatars
