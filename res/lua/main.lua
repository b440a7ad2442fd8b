-- Main script: the game's entry points. Until the screens exist it plays the sample levels one
-- after another: it enters a battle, shows its result, returns to the start screen, which names
-- the next level, and enters that one when the player clicks (at once without a window, where the
-- engine's own move chooser plays). A person at the window plays the board with the mouse.

local Battle = require("lua/battle")

local kLevelType = 0
local kSeed = 1
local kStartPause = 60  -- frames the start screen shows before a level is entered without a window
local kOneTouchEnd = 2  -- TouchManager's event of a finished tap or click

-- The battle's own first level, then the sample levels (read from "levels/", entered under ids of
-- their own).
local kLevels = {
    { id = 1, name = "level 1" },
    { id = 101, file = "levels/covers.json", name = "covers" },
    { id = 102, file = "levels/spreaders.json", name = "spreaders" },
    { id = 103, file = "levels/gifts.json", name = "gifts" },
    { id = 104, file = "levels/drops.json", name = "drops" },
    { id = 105, file = "levels/jelly.json", name = "jelly" },
    { id = 106, file = "levels/curtains.json", name = "curtains" },
    { id = 107, file = "levels/magicbox.json", name = "magicbox" },
    { id = 108, file = "levels/eggs.json", name = "eggs" },
    { id = 109, file = "levels/structure.json", name = "structure" },
}

local nextLevel = 1      -- index in kLevels of the level the start screen offers
local waiting = nil      -- frames the start screen has shown, nil while a battle runs
local clicked = false    -- the player clicked on the start screen
local clickHandler = nil

local texts = {
    en = {
        progress_loading = "Loading...",
        battle_win = "Level complete! {0} gold",
        battle_lose = "Out of moves",
        start_next = "Click to play {0}",
    },
}

local titleLabel = nil  -- the localised text on the start screen's title
local banner = nil      -- the start screen's banner (template "StartTitle"), made on first show

-- The start screen's object of that name on the kept canvas (found while it is hidden, too).
local function startScreenObject(name)
    local canvas = GameObject.Find("Canvas")
    return canvas and canvas:FindChild(name)
end

-- Shows or hides the start screen's logo and title; the title shows the text of id, its {0}
-- filled with arg.
local function showStartScreen(show, id, arg)
    for _, name in ipairs({ "Logo", "Title" }) do
        local object = startScreenObject(name)
        if object ~= nil then object:SetActive(show) end
    end
    if show and banner == nil then
        local template = GameApp.App.ResMgr:LoadTemplate("StartTitle", "StartTitle", false)
        if template ~= nil then banner = template:Instantiate(GameObject.Find("Canvas")) end
    end
    if banner ~= nil then banner:SetActive(show) end
    local object = startScreenObject("Title")
    if not show or object == nil or id == nil then return end
    if titleLabel == nil or titleLabel:IsNull() then titleLabel = object:AddComponent("LocalizeTextUpdate") end
    titleLabel:setFillList({ tostring(arg or "") })
    titleLabel:updateLocalization(id)
end

-- A click on the start screen enters the next level; one during a level's bonus skips the bonus.
local function onClick(position, distance)
    if waiting ~= nil then
        clicked = true
    elseif Battle.InBonus() then
        Battle.SkipBonus()
    end
end

-- The start screen hears the player's clicks from the touch manager, once it exists.
local function listenForClicks()
    if clickHandler ~= nil or not TouchManager.IsInited() then return end
    clickHandler = onClick
    TouchManager.GetInstance():AddHandler(kOneTouchEnd, clickHandler)
end

local function startBattle()
    showStartScreen(false)
    waiting = nil
    local level = kLevels[nextLevel]
    nextLevel = nextLevel % #kLevels + 1
    if level.file ~= nil then
        local text = GameApp.App.ResMgr:LoadText(level.file, true)
        if text == nil then
            -- The start screen offers the level after it instead.
            Log.LogError("[main] missing level file " .. level.file)
            showStartScreen(true, "start_next", kLevels[nextLevel].name)
            waiting = 0
            return
        end
        BattleManager.InjectDebugLevelInfo(kLevelType, level.id, text)
    end
    Battle.Enter(level.id, kLevelType, BattleType.normal, {
        seed = kSeed,
        autoPlay = not BattleManager.PlayedAtTheWindow(),
        onResult = function(victory, gold)
            -- The result over the board: the title without the logo.
            showStartScreen(true, victory and "battle_win" or "battle_lose", gold)
            local logo = startScreenObject("Logo")
            if logo ~= nil then logo:SetActive(false) end
            Log.LogInfo(string.format("[main] result: victory=%s gold=%d", tostring(victory), gold))
        end,
        onExit = function(victory, gold)
            Log.LogInfo(string.format("[main] level %d over: victory=%s gold=%d", level.id, tostring(victory), gold or 0))
            -- Back at the start: the screen names the next level.
            showStartScreen(true, "start_next", kLevels[nextLevel].name)
            waiting = 0
            clicked = false
            listenForClicks()
        end,
    })
    listenForClicks()
end

function Awake()
    Log.LogInfo("[main] awake")
end

-- The launch ends once the loading bar is full at the step Done: the loading panel fades out.
local function finishLaunch()
    local ui = Launcher.launchUI
    if ui == nil then return end
    ui.speed = 2
    ui:SetLoading(1, nil, LaunchUI.LaunchStep.Done, false)
end

function Start()
    GameApp.App.AudioMgr:PlaySFX("battle_start")
    startBattle()
    finishLaunch()
end

function Update(dt)
    if waiting ~= nil then
        waiting = waiting + 1
        local atWindow = BattleManager.PlayedAtTheWindow()
        if (atWindow and clicked) or (not atWindow and waiting >= kStartPause) then startBattle() end
        return
    end
    Battle.Update()
end

function LateUpdate(dt)
end

function OnDestroy()
    if clickHandler ~= nil and TouchManager.IsInited() then
        TouchManager.GetInstance():RemoveHandler(kOneTouchEnd, clickHandler)
        clickHandler = nil
    end
    Battle.Leave()
end

function GetLocalizeText(id)
    return texts.en[id] or id
end

function GetLocalizeLanguageCode()
    return "en"
end

function GetLocalizeImage(id)
    return nil
end

function RewardFromServer(award)
    Log.LogInfo("[main] reward received")
end

function OnBackPress()
    GameApp.App:QuitGame()
end

function GetPlayerName()
    return "Player"
end

function GetGameLocation()
    return "town"
end
