-- The level monster of the battle screen. A level listed here brings its monster: the top panel
-- (template "BattleTop": the monster's portrait "Top/TopPanel/npc" and the mascot beside it) and
-- the monster's skills, added to the battle as it starts. The battle's views find the portrait
-- through the battle-UI lookup (Monster.Find); a cast plays the portrait's attack, a skill that
-- finds no target shows "Missed!" over it. The mascot keeps time with the player: each move
-- postpones its yawn, it turns nervous when few moves are left and cheers a win.

local Panel = require("lua/panel")

local Monster = {}

-- Per level (its file's name; "level_1" for the battle's own first level): the skills as the
-- battle adds them: skill id, moves between strikes, targets per strike, the skill's extra
-- numbers as texts.
local kMonsters = {
    level_1 = { skills = { { id = 9, step = 2, count = 3, params = {} } } },     -- steals pieces
    triggered = { skills = { { id = 6, step = 2, count = 2, params = {} } } },   -- grows mushrooms
    covers = { skills = { { id = 2, step = 3, count = 2, params = { "3" } } } },  -- raises snow
}

local kCast = "attack"         -- the portrait's cast, then its resting loop
local kMissed = "miss"         -- the portrait shrugs off a skill without a target
local kMissFrames = 40         -- frames "Missed!" stays up
local kNervousMoves = 5        -- the mascot is nervous from this many moves left
local kLimitSteps = 1          -- MissionLimitTypeEnum.MissionLimit_Step
-- The display's column (BattleHud "Column") gives its lower part to the portrait and the mascot.
local kColumnX, kColumnY, kColumnWidth, kColumnHeight = 1120, 505, 300, 410

local state = nil

local function keyOf(level)
    if level.file == nil then return "level_1" end
    return level.file:match("([%w_]+)%.json$")
end

-- The skills of the level's monster, or nil for a level without one.
function Monster.Of(level)
    local monster = kMonsters[keyOf(level)]
    return monster ~= nil and monster.skills or nil
end

-- The battle-UI object at a child path of the top panel ("Top/TopPanel/npc"), or nil.
function Monster.Find(path)
    if state == nil or state.top == nil or state.top:IsNull() or type(path) ~= "string" then return nil end
    if path == "Top" then return state.top end
    local below = path:match("^Top/(.+)$")
    return below ~= nil and state.top:FindChild(below) or nil
end

local function portrait()
    local npc = Monster.Find("Top/TopPanel/npc")
    return npc ~= nil and MonsterPlayControl.Of(npc) or nil
end

local function mascot()
    local object = Monster.Find("Top/TopPanel/mascot")
    return object ~= nil and ZarnBattleAniControl.Of(object) or nil
end

local function onCast(action)
    state.casts = state.casts + 1
    local npc = portrait()
    if npc ~= nil then npc:LoopAfterPlayNpc(kCast) end
    local zarn = mascot()
    if zarn ~= nil then zarn:PlayAniByName("scared") end
    Log.LogInfo(string.format("[battle] the monster casts (%d)", state.casts))
end

local function onMiss(action)
    local npc = portrait()
    if npc ~= nil then npc:LoopAfterPlayNpc(kMissed) end
    Panel.Show(state.top, "TopPanel/Missed", true)
    state.missFrames = kMissFrames
end

-- Makes the level's monster on the battle when it has one: the top panel (beside the display
-- hud, when given), the script's answers to the casts and the skills.
function Monster.Enter(manager, level, hud)
    local skills = Monster.Of(level)
    if skills == nil then return end
    local template = GameApp.App.ResMgr:LoadTemplate("BattleTop", "BattleTop", false)
    if template == nil then
        Log.LogError("[battle] cannot make the monster: no template BattleTop")
        return
    end
    state = { top = template:Instantiate(), casts = 0, missFrames = 0, moves = nil }
    Panel.Show(state.top, "TopPanel/Missed", false)
    local column = hud ~= nil and hud:FindChild("Column") or nil
    if column ~= nil then ScreenKit.Place(column, kColumnX, kColumnY, kColumnWidth, kColumnHeight) end
    manager:RegisterActionHandler(LuaActionType.PlayMonsterSkill, onCast)
    manager:RegisterActionHandler(LuaActionType.PlaySkillMiss, onMiss)
    for _, skill in ipairs(skills) do
        manager:increaseSkill(skill.id, skill.step, skill.count, skill.params or {})
    end
end

-- Casts seen in this battle (0 without a monster).
function Monster.Casts()
    return state ~= nil and state.casts or 0
end

-- Once a frame while the battle runs.
function Monster.Update()
    if state == nil then return end
    if state.missFrames > 0 then
        state.missFrames = state.missFrames - 1
        if state.missFrames == 0 then Panel.Show(state.top, "TopPanel/Missed", false) end
    end
    local director = MatchThree.GameDirector.getInstanceIfExists()
    local zarn = mascot()
    if director == nil or zarn == nil then return end
    local moves = director:getRemainStep()
    if moves ~= state.moves then
        if state.moves ~= nil then zarn:SetTimeZero() end
        state.moves = moves
        zarn:SetNerversStatus(director:getMissionLimitType() == kLimitSteps and moves <= kNervousMoves)
    end
end

-- The battle's game over: the mascot cheers a win.
function Monster.Over(victory)
    local zarn = state ~= nil and mascot() or nil
    if zarn == nil then return end
    zarn:SetNerversStatus(false)
    if victory then zarn:PlayAniByName("cheer") end
end

function Monster.Leave()
    if state == nil then return end
    Panel.Close(state.top)
    state = nil
end

return Monster
