-- The tournament panel: the card view of the sample group in "json/tournament.json", sliding in
-- with the player's own card pinned below while the player's row is out of sight, and beside it
-- the ranking with its promotion and demotion zones. Box taps, clan bubbles and the move button
-- answer on the status line. Without a window it scrolls the cards once and returns.

local Panel = require("lua/panel")
local ListPanel = require("lua/listpanel")
local Screens = require("lua/screens")

local Tournament = {}

local kAutoFrames = 60   -- frames the panel shows without a window before the lists menu returns
local kRankingRows = 16  -- the ranking beside the cards shows the group's first sixteen
local kPromoteTo = 3     -- the first three places are promoted
local kDemoteFrom = 11   -- places from 11 on are demoted

local state = nil

local function status(text)
    if state ~= nil then Panel.SetText(state.panel, "Status", text) end
end

function Tournament.Enter(options)
    local text = GameApp.App.ResMgr:LoadText("json/tournament.json", true)
    local panel = Panel.Open("TournamentPanel")
    if panel == nil or text == nil then
        Log.LogWarning("[tournament] the sample group cannot be shown")
        Panel.Close(panel)
        Screens.Go("lists")
        return
    end
    state = { panel = panel }
    local cards = TournamentScroll.Medal.RankCardScrollView.Of(panel:FindChild("Cards"))
    local ranking = TournamentScroll.MedalScrollRect.Of(panel:FindChild("Ranking"))
    state.cards = cards
    state.ranking = ranking

    local rows = TournamentScroll.RankingNewItemData.ReadList(text)
    local own = nil
    for _, row in ipairs(rows) do
        if row.isSelf then own = row end
    end
    -- The game's own markup around the player's name, which the server sends: the name is
    -- escaped so that it shows as typed.
    local header = own ~= nil
        and string.format("<color=#ffd54a>Your place</color>: %d, %s", own.ranking, Text.EscapeRichText(own.nickName))
        or "<color=#ffd54a>You have no place yet</color>"
    local headerLabel = ScreenKit.Text(panel, "Header")
    if headerLabel ~= nil then headerLabel.text = header end

    cards.OnBoxClickListener = function(place, box) status("Reward box of place " .. place) end
    cards.OnSelfBoxClickListener = function(place, box) status("Your reward box, place " .. place) end
    cards.OnPlayerIconListener = function(clanId) status("Team " .. clanId) end
    cards:UpdateData(rows)

    local top = {}
    for _, row in ipairs(TournamentScroll.RankingItemData.ReadList(text)) do
        if #top < kRankingRows then top[#top + 1] = row end
    end
    ranking.OnBoxClickListener = function(place, x, y, z) status("Box preview of place " .. place) end
    ranking:UpdateRankingItems(top)
    state.staged = false

    Panel.OnClick(panel, "Back", ListPanel.ToMenu)
    Panel.OnClick(panel, "Avatars", function() Screens.Go("avatars") end)
    Panel.OnClick(panel, "Move", function()
        ranking:MoveItemTo(12, 3, 0.6)
        status("Place 12 moves up to place 3")
    end)
end

function Tournament.Update()
    if state == nil then return end
    -- The zones stand on the laid-out rows: staged on the first frame after the rows came in.
    if not state.staged then
        state.staged = true
        state.ranking:SetStagePromoteZone(kPromoteTo)
        -- The promotion row's extra height is in the laid-out rows already: no further move.
        state.ranking:SetStageDemoteZone(kDemoteFrom, false)
    end
    if BattleManager.PlayedAtTheWindow() then return end
    -- Without a window: scroll the cards part of the way, where the pinned card shows.
    if Screens.Frames() == 4 then state.cards:ScrollTo(12, 0, 0.3) end
    if Screens.Frames() >= kAutoFrames then Screens.Go("lists") end
end

-- The screenshot waits for the cards to slide in and the scroll to settle.
function Tournament.ShotReady()
    return Screens.Frames() >= 30
end

ListPanel.Returning(Tournament, function()
    local shown = state
    state = nil
    return shown
end)

return Tournament
