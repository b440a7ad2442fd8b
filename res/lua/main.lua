-- Main script: the game's entry points. Until the screens exist it enters a battle on the first
-- sample level, logs the result and, at a window, enters it again. A person at the window plays
-- it with the mouse; without a window the engine's own move chooser plays it.

local Battle = require("lua/battle")

local kLevelId = 1
local kLevelType = 0
local kSeed = 1
local replay = false  -- enter the level again on the next frame

local texts = {
    en = {
        progress_loading = "Loading...",
        battle_win = "Level complete!",
        battle_lose = "Out of moves",
    },
}

local function startBattle()
    -- The start screen's logo and title stay on the kept canvas; the battle replaces them.
    for _, path in ipairs({ "Canvas/Logo", "Canvas/Title" }) do
        local object = GameObject.Find(path)
        if object ~= nil then object:SetActive(false) end
    end
    Battle.Enter(kLevelId, kLevelType, BattleType.normal, {
        seed = kSeed,
        autoPlay = not BattleManager.PlayedAtTheWindow(),
        onExit = function(victory)
            Log.LogInfo(string.format("[main] level %d over: victory=%s", kLevelId, tostring(victory)))
            replay = BattleManager.PlayedAtTheWindow()
        end,
    })
end

function Awake()
    Log.LogInfo("[main] awake")
end

function Start()
    GameApp.App.AudioMgr:PlaySFX("battle_start")
    startBattle()
end

function Update(dt)
    if replay then
        replay = false
        startBattle()
        return
    end
    Battle.Update()
end

function LateUpdate(dt)
end

function OnDestroy()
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
