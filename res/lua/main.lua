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
Screens.Register("tournament", require("lua/tournament"))
Screens.Register("avatars", require("lua/avatars"))
Screens.Register("clan", require("lua/clanscreen"))
Screens.Register("lists", require("lua/lists"))

local texts = {
    en = {
        progress_loading = "Loading...",
        -- the clan chat's texts; {0} and {1} are filled in
        team_message_now = "just now",
        team_message_time = "{0} min ago",
        team_time_hour = "{0} h ago",
        team_time_day = "{0} d ago",
        team_member_join = "{0} joined the clan",
        team_member_quit = "{0} left the clan",
        team_member_kick = "{0} was removed from the clan",
        team_leader_change = "{0} leads the clan now",
        team_join_apply = "{0} (level {1}) asks to join",
        team_gift_can_claim = "{0} {1} gold to claim",
    },
}

function Awake()
    Log.LogInfo("[main] awake")
end

-- The launch ends once the loading bar is full at the step Done: the loading panel fades out.
-- The game is ready by then, so the bar shows full at once instead of climbing from zero.
local function finishLaunch()
    local ui = Launcher.launchUI
    if ui == nil then return end
    ui:SetLoading(1, nil, LaunchUI.LaunchStep.Done, false)
    ui:Finish()
end

-- The anti-addiction service starts once a run. It may ask for the player's real name (its
-- form opens over the screens) and may order the game to quit.
local function startAntiAddiction()
    AASystem.AntiAddiction.SetOnForceQuit(function() GameApp.App:QuitGame() end)
    AASystem.AntiAddiction.Init("", false, function(ready, code, message)
        if not ready then Log.LogInfo("[main] anti-addiction not started: " .. message) end
    end)
end

function Start()
    GameApp.App.AudioMgr:PlaySFX("battle_start")
    startAntiAddiction()
    Shop.Init()
    Screens.Go("start", nil, true)
    finishLaunch()
end

function Update(dt)
    Screens.Update(dt)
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
