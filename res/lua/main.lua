-- Main script: the game's entry points. It registers the screens and moves between them; the
-- road until the town and the tower map exist is start screen -> battle -> result -> start
-- screen (which then offers the next level). The town (whose level building opens the tower
-- map), the map, the shop, the pull puzzles and the air race open from the start screen; a level
-- played from the map returns to it. A person at
-- the window plays with the mouse; without a window the screens walk the road by themselves
-- and each names its first frame for a screenshot.

local Screens = require("lua/screens")
local Shop = require("lua/shop")

Screens.Register("start", require("lua/start"))
Screens.Register("battle", require("lua/battlescreen"))
Screens.Register("result", require("lua/result"))
Screens.Register("shop", Shop)
Screens.Register("map", require("lua/mapscreen"))
Screens.Register("town", require("lua/townscreen"))
Screens.Register("puzzle", require("lua/puzzle"))
Screens.Register("speedrace", require("lua/speedrace"))
Screens.Register("lists", require("lua/lists"))

local texts = {
    en = {
        progress_loading = "Loading...",
    },
}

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
    Shop.Init()
    Screens.Go("start", nil, true)
    finishLaunch()
end

function Update(dt)
    Screens.Update()
end

function LateUpdate(dt)
end

function OnDestroy()
    Screens.LeaveAll()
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

-- Escape and the phone's back key: the shown screen's way back; on the start screen, quitting.
function OnBackPress()
    if not Screens.Back() then GameApp.App:QuitGame() end
end

function GetPlayerName()
    return "Player"
end

function GetGameLocation()
    return "town"
end
