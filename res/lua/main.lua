-- Main script: the game's entry points. Until the screens exist it plays one sample level
-- through the engine's director to game over, with the engine's own move chooser, and logs the
-- result.

local GameDirector = MatchThree.GameDirector
local GameState = MatchThree.GameState

local kLevel = "levels/plain.json"
local kSeed = 1
local kFrameTime = 1 / 60       -- the engine is stepped as a 60 fps battle would step it
local kStepsPerFrame = 120       -- engine steps per game frame: the demo battle plays fast
local kMaxStepsPerMove = 60000   -- a board that stops offering moves ends the demo

local texts = {
    en = {
        progress_loading = "Loading...",
        battle_win = "Level complete!",
        battle_lose = "Out of moves",
    },
}

local battle = nil

local function starsOf(director, victory)
    if not victory then return 0 end
    local score, stars = director:getCurrentScore(), 0
    for _, needed in ipairs({ director:getOneStarScore(), director:getTwoStarScore(), director:getThreeStarScore() }) do
        if score >= needed then stars = stars + 1 end
    end
    return stars
end

local function startBattle()
    local text = GameApp.App.ResMgr:LoadText(kLevel, false)
    if text == nil then
        Log.LogError("[main] missing level " .. kLevel)
        return
    end
    local director = GameDirector.getInstance()
    director:setChessBoardSeed(kSeed, false)
    director:setMoveAiSeed(kSeed)
    director:loadLevelData(text, MatchThree.MatchVec2(0, 0))
    director:gameStart()
    battle = { director = director, moves = 0, steps = 0, sinceMove = 0, sawGameOver = false }
    Log.LogInfo("[main] playing " .. kLevel)
end

-- Plays the chooser's move: a tap on a special, or a swap.
local function playMove(director)
    local swap = director:randomSwapOnceAI()
    if swap == nil or swap.PiecesA == nil then return false end
    local a, b = swap.PiecesA, swap.PiecesB
    local played
    if swap.clickMatch or b == nil then
        played = director:tryClickEffectPiecesMatch(a.Column, a.Row)
    else
        played = director:trySwapPieces(a.Column, a.Row, b.Column, b.Row)
    end
    if played then
        battle.moves = battle.moves + 1
        battle.sinceMove = 0
    end
    return true
end

local function finishBattle(stalled)
    local director = battle.director
    local victory = director:checkAllMissionComplete()
    Log.LogInfo(string.format("[main] %s over: victory=%s stars=%d score=%d moves=%d steps=%d%s", kLevel,
        tostring(victory), starsOf(director, victory), director:getCurrentScore(), battle.moves, battle.steps,
        stalled and " stalled" or ""))
    director:exitGame()
    battle = nil
end

local function stepBattle()
    local director = battle.director
    for _ = 1, kStepsPerFrame do
        local state = director.MatchState
        if state == GameState.GameState_GameOver then battle.sawGameOver = true end
        if battle.sawGameOver and state == GameState.GameState_None then
            finishBattle(false)
            return
        end
        if state == GameState.GameState_WaitSwap and director:isCurrrentSwapPiecesEnable() then
            if not playMove(director) then
                finishBattle(true)
                return
            end
        end
        battle.sinceMove = battle.sinceMove + 1
        if battle.sinceMove > kMaxStepsPerMove then
            finishBattle(true)
            return
        end
        director:matchGameLoop(kFrameTime)
        battle.steps = battle.steps + 1
    end
end

function Awake()
    Log.LogInfo("[main] awake")
end

function Start()
    GameApp.App.AudioMgr:PlaySFX("battle_start")
    startBattle()
end

function Update(dt)
    if battle ~= nil then stepBattle() end
end

function LateUpdate(dt)
end

function OnDestroy()
    if battle ~= nil then
        battle.director:exitGame()
        battle = nil
    end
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
