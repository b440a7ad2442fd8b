-- The start screen: names the level to play next and the progress, says which servers are
-- reachable and what a purchase completed, and leads to the battle, the town, the tower map, the
-- shop, the pull puzzles, the air race, the menu of list panels and the clan; its level pages
-- start any level up to the next one. Its back button (and Escape) quits. Without a window it
-- walks the road by itself: the battle first, then the shop, the town and from its level
-- building the map and a level played from it, a puzzle, the race, each list panel and the clan
-- screen, then it ends the run.

local LevelPages = require("lua/levelpages")
local Panel = require("lua/panel")
local Progress = require("lua/progress")
local Screens = require("lua/screens")
local Shop = require("lua/shop")

local Start = {}

local kAutoRoad = { "battle", "shop", "town", "puzzle", "speedrace", "lists", "clan", "quit" }  -- what the headless run does at each visit

local state = nil
local visits = 0
local seed = 0

local function play(index)
    seed = seed + 1
    Screens.Go("battle", { index = index or Progress.NextIndex(), seed = seed })
end

local function quit()
    Log.LogInfo("[main] quit")
    GameApp.App:QuitGame()
end

local function statusText()
    local lines = {}
    if ServerAddresses == nil or ServerAddresses.game == "" then
        lines[#lines + 1] = "Game server not reachable: playing offline."
    end
    local shopState = Shop.Status()
    if shopState ~= nil then lines[#lines + 1] = shopState end
    return table.concat(lines, "  ")
end

local function showLogo(show)
    local canvas = GameObject.Find("Canvas")
    for _, name in ipairs({ "Logo", "Title" }) do
        local object = canvas ~= nil and canvas:FindChild(name) or nil
        if object ~= nil then object:SetActive(show and name == "Logo") end
    end
end

function Start.Enter(options)
    visits = visits + 1
    showLogo(true)
    local panel = Panel.Open("StartMenu")
    -- The title banner with its sweeping flow light.
    state = { panel = panel, banner = Panel.Open("StartTitle"), levels = LevelPages.Open(play), lists = Panel.Add("lists_button", panel) }
    if panel == nil then return end
    local index = Progress.NextIndex()
    Log.LogInfo(string.format("[start] next: level %d (%s), %d cleared", index, Progress.Levels[index].name,
        Progress.Cleared()))
    Panel.SetText(panel, "Level", string.format("Next: level %d, %s", index, Progress.Levels[index].name))
    Panel.SetText(panel, "Progress", string.format("Levels cleared: %d of %d", Progress.Cleared(), #Progress.Levels))
    Panel.OnClick(panel, "Play", function() play() end)
    Panel.OnClick(panel, "Shop", function() Screens.Go("shop") end)
    Panel.OnClick(panel, "Map", function() Screens.Go("map") end)
    Panel.OnClick(panel, "Town", function() Screens.Go("town") end)
    Panel.OnClick(panel, "Puzzle", function() Screens.Go("puzzle") end)
    Panel.OnClick(panel, "Race", function() Screens.Go("speedrace") end)
    require("lua/clanscreen").AddButton(panel)
    Panel.OnClick(panel, "Back", quit)
    -- The feature lists (the pass track, the relic ranking, the showcase, the tournament ranking
    -- and the avatar grid) behind one button.
    Panel.OnClick(state.lists, "Lists", function() Screens.Go("lists") end)
    Start.Update()
end

function Start.Leave()
    if state == nil then return end
    Panel.Close(state.panel)
    Panel.Close(state.banner)
    Panel.Close(state.levels)
    Panel.Close(state.lists)
    showLogo(false)
    state = nil
end

function Start.Update()
    if state == nil then return end
    local status = statusText()
    if state.status ~= status then
        state.status = status
        Panel.SetText(state.panel, "Status", status)
    end
    -- The road takes one step a visit, from a frame of the screen's own, once the launch is done
    -- and the screen's screenshot, in a run that writes them, is taken.
    if BattleManager.PlayedAtTheWindow() or state.roadTaken or Screens.Frames() < 1 then return end
    if (Launcher ~= nil and Launcher.launchUI ~= nil) or Screens.ShotPending() then return end
    state.roadTaken = true
    local step = kAutoRoad[math.min(visits, #kAutoRoad)]
    if step == "battle" then
        play()
    elseif step == "shop" or step == "town" or step == "puzzle" or step == "speedrace" or step == "lists"
        or step == "clan" then
        Screens.Go(step)
    else
        quit()
    end
end

-- The screenshot waits for the launch's loading panel to fade away.
function Start.ShotReady()
    if state ~= nil and not state.settled then state.settled = GameObject.Find("CanvasTop/LoadingPanel") == nil end
    return state ~= nil and state.settled
end

function Start.Back()
    quit()
end

return Start
