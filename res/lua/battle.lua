-- The battle screen: loads the battle scene, creates the battle controller, answers its
-- callbacks, readies and enters a level and starts it; on game over it shows the result over the
-- board for a moment, then ends and leaves the battle (never inside the engine's own message
-- delivery).

local Battle = {}

local kMsgAllComplete = 83        -- MsgDispatchType.Msg_AllComplete: the bonus of the left-over moves starts
local kMsgGameOver = 84           -- MsgDispatchType.Msg_GameOver
local kAutoPlayPause = 0.06       -- seconds the settled board is shown before the chooser moves
local kResultFrames = 150         -- frames the result stays over the board before the battle is left

local current = nil

-- Collect flights aim at the mission's icon, where the caller's display has one (options
-- targetPosition), else at the origin.
local function missionTargetPosition(action, missionType)
    local find = current ~= nil and current.options.targetPosition or nil
    return (find ~= nil and find(missionType)) or Vector3(0, 0, 0)
end

local function missionProgress(action, missionType, count)
    current.collected = current.collected + count
end

-- The caller's battle UI answers for its parts (options uiTransform, a function from a child
-- path to the object there), else there are none.
local function battleUITransform(action, childPath)
    local find = current ~= nil and current.options.uiTransform or nil
    return find ~= nil and find(childPath) or nil
end

local function onMessage(msgType, value)
    if msgType == kMsgAllComplete then
        current.bonus = true
    elseif msgType == kMsgGameOver then
        current.victory = value
        current.over = true
        local balance = PiecesMatchControl.getInstance()
        current.gold = balance and balance:get_total_gold() or 0
        Log.LogInfo(string.format("[battle] game over: victory=%s gold=%d", tostring(value), current.gold))
        if current.options.onResult then current.options.onResult(current.victory, current.gold) end
    end
end

-- Enters a level and takes the player's touches on its board. options: seed (0 draws one),
-- autoPlay (the engine's move chooser plays as well), onResult (called with the victory flag and
-- the gold at game over, while the board is still shown), onExit (called with the victory flag
-- and the gold when the battle is left after its game over), holdResult (the battle stays after
-- its game over until the caller leaves it; otherwise it leaves by itself a moment later),
-- targetPosition (a function from a mission type to the world position of its icon, or nil),
-- uiTransform (a function from a child path of the battle UI to the object there, or nil).
function Battle.Enter(levelId, levelType, battleType, options)
    options = options or {}
    GameScene.LoadScene("battle")
    local manager = BattleManager()
    current = { manager = manager, options = options, over = false, victory = false, gold = 0, collected = 0, waited = 0,
                shown = 0 }

    manager:registerLuaMsgReceiver(onMessage)
    manager:addListenMsgTypeForLua(kMsgAllComplete)
    manager:addListenMsgTypeForLua(kMsgGameOver)
    manager:RegisterActionHandler(LuaActionType.GetMissionTargetPosition, missionTargetPosition)
    manager:RegisterActionHandler(LuaActionType.UpdateMissionProgress, missionProgress)
    manager:RegisterActionHandler(LuaActionType.GetBattleUITransform, battleUITransform)

    manager:readyBattle(levelId, levelType, battleType)
    manager:intoBattle(levelId, levelType, 0, 0, options.seed or 0)
    manager:StartBattle()
    manager:registerTouchEvent()
    Log.LogInfo(string.format("[battle] entered level %d (type %d, battle type %d)", levelId, levelType, battleType))
    return manager
end

function Battle.Leave()
    if current == nil then return end
    local battle = current
    current = nil
    battle.manager:deregisterTouchEvent()
    battle.manager:gameOver()
    battle.manager:gameExit()
    if battle.over and battle.options.onExit then battle.options.onExit(battle.victory, battle.gold) end
end

-- Called once per frame by the main script, after the battle scene has stepped the engine, with
-- the frame's seconds.
function Battle.Update(dt)
    if current == nil then return end
    if current.over then
        if current.options.holdResult then return end
        current.shown = current.shown + 1
        if current.shown >= kResultFrames then Battle.Leave() end
        return
    end
    if not current.options.autoPlay then return end
    local director = MatchThree.GameDirector.getInstance()
    if current.manager:isStateWaitSwap() and director:isCurrrentSwapPiecesEnable() then
        current.waited = current.waited + dt
    else
        current.waited = 0
    end
    if current.waited >= kAutoPlayPause then
        current.waited = 0
        director:operateWithAI()
    end
end

-- While the bonus plays, the player may skip it: the battle runs to its end at once, with the
-- same gold.
function Battle.InBonus()
    return current ~= nil and current.bonus == true and not current.over
end

function Battle.SkipBonus()
    if not Battle.InBonus() then return end
    Log.LogInfo("[battle] bonus skipped")
    PiecesMatchControl.getInstance():set_is_skip_balance()
end

function Battle.IsIn()
    return current ~= nil
end

require("lua/battleprops").Install(Battle)  -- the prop buttons

return Battle
