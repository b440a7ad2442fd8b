-- The battle's head-up display beside the board: the level's name, the moves or time left, the
-- score with its star thresholds, and every mission target with its icon and the count still
-- to collect. The numbers are read from the engine once a frame and a label is written only
-- when its number changed. It also says when the bonus of a won level runs (a tap skips it).

local Panel = require("lua/panel")

local Hud = {}

local kMaxRows = 12            -- mission rows that fit the column (two columns of six)
local kRowWidth, kRowHeight = 145, 52
-- The goals' holder in the display (BattleHud "Missions": 290 x 320 about (1120, 230)) and the
-- icon's centre within a row.
local kMissionsLeft, kMissionsBottom, kMissionsHeight = 975, 70, 320
local kIconX = 24
local kLimitNone = 0           -- MissionLimitTypeEnum: no limit (neither moves nor time in the level)
local kLimitTime = 2           -- MissionLimitTypeEnum.MissionLimit_Time
local kLimitNames = { [kLimitNone] = "No limit", [kLimitTime] = "Time left" }

-- Mission icons: the piece colours for the colour goals, a shade and a short name otherwise.
local kPieceColours = {
    [1] = { 0.86, 0.22, 0.22 }, [2] = { 0.92, 0.78, 0.2 }, [3] = { 0.93, 0.5, 0.15 },
    [4] = { 0.2, 0.45, 0.9 }, [5] = { 0.25, 0.7, 0.3 }, [6] = { 0.6, 0.3, 0.8 },
}
local kMissionNames = {
    [7] = "A", [8] = "B", [9] = "ice", [10] = "snow", [11] = "choc", [12] = "line", [13] = "bomb",
    [14] = "colr", [21] = "fly", [22] = "fly", [23] = "ston", [24] = "bear", [25] = "jam",
    [26] = "mrsh", [28] = "hony", [29] = "rock", [31] = "nut", [32] = "lamp", [33] = "dish",
    [38] = "ball", [39] = "cat", [40] = "mail", [41] = "prl", [42] = "safe", [43] = "potn", [44] = "coin",
}

local state = nil

local function director()
    return MatchThree.GameDirector.getInstanceIfExists()
end

-- A list of {key, value} pairs as a table by key.
local function byKey(pairsList)
    local values = {}
    for _, entry in ipairs(pairsList or {}) do values[entry[1]] = entry[2] end
    return values
end

local function setIfChanged(key, path, text)
    if state.shown[key] == text then return end
    state.shown[key] = text
    Panel.SetText(state.panel, path, text)
end

local function limitText(d)
    if d:getMissionLimitType() == kLimitNone then return "-" end
    if d:getMissionLimitType() == kLimitTime then
        local seconds = math.max(0, math.ceil(d:getRemainTime()))
        return string.format("%d:%02d", seconds // 60, seconds % 60)
    end
    return Panel.Number(math.max(0, d:getRemainStep()))
end

local function starsText(d, score)
    local thresholds = { d:getOneStarScore(), d:getTwoStarScore(), d:getThreeStarScore() }
    local marks = {}
    for i, at in ipairs(thresholds) do
        marks[i] = (at > 0 and score >= at) and "*" or "-"
    end
    return string.format("%s   %s / %s / %s", table.concat(marks), Panel.Number(thresholds[1]),
        Panel.Number(thresholds[2]), Panel.Number(thresholds[3]))
end

-- How many stars a score earns against the level's thresholds (0 to 3).
function Hud.Stars(score)
    local d = director()
    if d == nil then return 0 end
    local stars = 0
    for _, at in ipairs({ d:getOneStarScore(), d:getTwoStarScore(), d:getThreeStarScore() }) do
        if at > 0 and score >= at then stars = stars + 1 end
    end
    return stars
end

local function makeRows(d)
    local targets = d:getMissionTarget() or {}
    local holder = state.panel:FindChild("Missions")
    for i, entry in ipairs(targets) do
        if i > kMaxRows then break end
        local missionType = entry[1]
        local row = Panel.Add("HudMission", holder)
        if row ~= nil then
            local column, line = (i - 1) % 2, (i - 1) // 2
            local x, y = column * kRowWidth + kRowWidth / 2, kMissionsHeight - line * kRowHeight - kRowHeight / 2
            ScreenKit.Place(row, x, y, kRowWidth, 44)
            -- The icon's screen point: the holder's bottom-left corner plus the row's place and the icon's.
            state.icons[missionType] = { kMissionsLeft + x - kRowWidth / 2 + kIconX, kMissionsBottom + y }
            local colour = kPieceColours[missionType] or { 0.8, 0.8, 0.85 }
            local icon = ScreenKit.Image(row, "Icon")
            if icon ~= nil then icon:SetColor(colour[1], colour[2], colour[3], 1) end
            Panel.SetText(row, "Icon/Text", kMissionNames[missionType] or (kPieceColours[missionType] and "" or tostring(missionType)))
            state.rows[#state.rows + 1] = { missionType = missionType, row = row, shown = nil }
        end
    end
    if #targets == 0 then
        Panel.SetText(state.panel, "More", "No goals: reach the score")
    elseif #targets > kMaxRows then
        Panel.SetText(state.panel, "More", string.format("and %d more goals", #targets - kMaxRows))
    end
end

function Hud.Attach(manager, level)
    local panel = Panel.Open("BattleHud")
    state = { panel = panel, rows = {}, shown = {}, icons = {} }
    if panel == nil then return end
    Panel.SetText(panel, "Level", level.name or "")
    local d = director()
    if d == nil then return end
    Panel.SetText(panel, "LimitName", kLimitNames[d:getMissionLimitType()] or "Moves left")
    makeRows(d)
    Hud.Update()
end

-- The world position of a mission's icon, where collect flights aim; nil for a mission without
-- a row (the flight then goes to the origin).
function Hud.TargetPosition(missionType)
    local icon = state ~= nil and state.icons[missionType] or nil
    if icon == nil then return nil end
    return ScreenKit.WorldAt(icon[1], icon[2])
end

function Hud.Detach()
    if state == nil then return end
    Panel.Close(state.panel)
    state = nil
end

function Hud.Panel()
    return state ~= nil and state.panel or nil
end

function Hud.Update(inBonus)
    if state == nil or state.panel == nil then return end
    local d = director()
    if d == nil then return end
    setIfChanged("limit", "Limit", limitText(d))
    local score = d:getCurrentScore()
    if state.shown.score ~= score then
        state.shown.score = score
        Panel.SetText(state.panel, "Score", Panel.Number(score))
        Panel.SetText(state.panel, "Stars", starsText(d, score))
        local fill = ScreenKit.Image(state.panel, "ScoreBar/Fill")
        local top = d:getThreeStarScore()
        if fill ~= nil then fill.fillAmount = top > 0 and math.min(score / top, 1) or 0 end
    end
    if #state.rows > 0 then
        local targets, progress = byKey(d:getMissionTarget()), byKey(d:getMissionProgress())
        for _, mission in ipairs(state.rows) do
            local left = math.max((targets[mission.missionType] or 0) - (progress[mission.missionType] or 0), 0)
            if mission.shown ~= left then
                mission.shown = left
                Panel.SetText(mission.row, "Count", left == 0 and "done" or Panel.Number(left))
            end
        end
    end
    if state.shown.bonus ~= (inBonus == true) then
        state.shown.bonus = inBonus == true
        Panel.Show(state.panel, "Bonus", state.shown.bonus)
    end
end

return Hud
