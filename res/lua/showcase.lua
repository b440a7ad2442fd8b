-- The event showcase: an endless carousel of five event pages with its page dots; it turns by
-- itself every three seconds, by a drag or a quick swipe, and a tap on a page names it.

local Panel = require("lua/panel")
local ListPanel = require("lua/listpanel")
local Screens = require("lua/screens")

local Showcase = {}

local kPages = {
    { "Relic hunt", "Dig up relics for the ranking" },
    { "Pass season", "Collect keys, open the track" },
    { "Free gifts", "A gift every day this week" },
    { "Air race", "Race the other clans" },
    { "Tower climb", "New floors every weekend" },
}
local kAutoFrames = 40

local state = nil

function Showcase.Enter(options)
    local panel = Panel.Open("carousel_panel")
    local strip = panel ~= nil and panel:FindChild("Carousel") or nil
    local carousel = strip ~= nil and Reborn.Carousel.Of(strip) or nil
    if carousel == nil then
        Log.LogWarning("[showcase] the showcase cannot be shown")
        Panel.Close(panel)
        Screens.Go("lists")
        return
    end
    state = { panel = panel, carousel = carousel }
    for index, page in ipairs(kPages) do
        local name = "Page" .. (index - 1)
        Panel.SetText(strip, name .. "/Title", page[1])
        Panel.SetText(strip, name .. "/Body", page[2])
        Panel.OnClick(strip, name, function() Panel.SetText(panel, "Event", "Opened " .. page[1]) end)
    end
    local function showPage(index)
        Panel.SetText(panel, "Page", string.format("Page %d of %d", index + 1, carousel.CellCount))
    end
    carousel.OnIndexChange = showPage
    showPage(0)
    Reborn.CreateIndex.Of(strip):CreatDians()
    Panel.OnClick(panel, "Back", ListPanel.ToMenu)
end

function Showcase.Update()
    if state == nil or BattleManager.PlayedAtTheWindow() then return end
    if Screens.Frames() == 10 then
        state.carousel:MoveToIndex(state.carousel.CurrentIndex + 1)
    elseif Screens.Frames() == kAutoFrames then
        Screens.Go("lists")
    end
end

-- The shot shows the carousel settled on the second page.
function Showcase.ShotReady()
    return Screens.Frames() >= 25
end

ListPanel.Returning(Showcase, function()
    local shown = state
    state = nil
    return shown
end)

return Showcase
