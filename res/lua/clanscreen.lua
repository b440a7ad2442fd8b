-- The clan screen: logs in to the clan server the game was given, shows the clans to join and
-- the clan ranking, the members of the player's clan, the clan chat and the clan and world
-- leaderboards. A player without a clan joins one from the list or creates one under the name
-- typed in the field (without a window the first open clan is joined by itself); the same field
-- searches clans by name. A tap on a clan to join or a ranked clan visits it: its members show
-- until "My clan". "Gift skin" switches the chat's clan gifts between the seasons' looks.
-- Without a configured server the screen says so and the rest of the game plays on. Back
-- returns to where the screen was opened from.

local Panel = require("lua/panel")
local Progress = require("lua/progress")
local Screens = require("lua/screens")

local ClanScreen = {}

local kMemberLimit = 30
local kAutoFrames = 360   -- frames the screen shows without a window before it goes back
local kHello = "Hello from <b>the game</b>!"  -- markup typed into a chat line stays as typed
local kSearchWindow = 20  -- search results asked for at once
local kRoadSearch = "Candy"  -- what the road without a window searches for
local kRoadFrames = 120  -- frames before the road searches

local state = nil
local initialized = false  -- the clan client is started once a run; it reconnects by itself

local function status(text)
    if state ~= nil then Panel.SetText(state.panel, "Status", text) end
end

local function log(text)
    Log.LogInfo("[clan] " .. text)
end

local function view(kind, path)
    local object = state.panel:FindChild(path)
    return object ~= nil and kind.Of(object) or nil
end

local function loginValues()
    local values = LoginParams()
    values.authUserId = ServerAddresses.clanUser
    values.token = ServerAddresses.clanToken
    values.nickName = GetPlayerName()
    values.level = Progress.Cleared() + 1
    values.avatar = "1"
    return values
end

local function showLeaderboards()
    state.clanBoard:ShowClanLeaderboard(function() log("clan leaderboard: " .. state.clanBoard:GetItemCount() .. " rows") end)
    local me = Leaderboard.PlayerLeaderboardEntry()
    me.rank = 101
    me.name = GetPlayerName()
    me.isSelf = true
    state.playerBoard:ShowPlayerLeaderboard(me, function() log("world leaderboard: " .. state.playerBoard:GetItemCount() .. " rows") end)
end

local function refused(event)
    status("The clan server refused: " .. event.Msg)
end

local function typedName()
    local field = ScreenKit.InputField(state.panel, "SearchField")
    return field ~= nil and field.text or ""
end

-- The member list shows the player's own clan, or the visited one's members.
local function showVisit(visiting, title)
    Panel.Show(state.panel, "MemberList", not visiting)
    Panel.Show(state.panel, "VisitList", visiting)
    Panel.Show(state.panel, "MyClan", visiting)
    Panel.SetText(state.panel, "MembersTitle", title)
end

local function visit(clanId)
    ClanAPI.GetInfo(clanId, function(event)
        if state == nil then return end
        if not event.IsOk then return refused(event) end
        showVisit(true, "Visiting: " .. event.Response.team_info.name)
        state.visit:UpdateVisitClanMemberList(event)
        state.visited = true
        log("visiting " .. clanId .. ": " .. state.visit:GetItemCount() .. " members")
    end)
end

local function search(word)
    state.join:SearchClan(word, 0, kSearchWindow, function(ok)
        if state == nil then return end
        log("search " .. word .. ": " .. state.join:GetItemCount() .. " clans")
        status(ok and ("Clans called like \"" .. word .. "\": " .. state.join:GetItemCount())
                   or ("No clan is called like \"" .. word .. "\"."))
        -- Without a window the road visits the first clan found.
        if ok and not BattleManager.PlayedAtTheWindow() then
            local first = state.join:CellObject(0)
            local cell = first ~= nil and ClanScroll.ClanJoinCardCell.Of(first) or nil
            if cell ~= nil then visit(cell.clanId) end
        end
    end, kMemberLimit)
end

local function switchGiftSkin()
    state.christmas = not state.christmas
    if state.christmas then state.chat:ChangeClanGiftChristmasSkin() else state.chat:ChangeClanGiftNewYearSkin() end
    -- The gifts shown so far take the new look too.
    state.chat:UpdateAllChatItems()
    log("gift skin: " .. (state.christmas and "Christmas" or "New Year"))
end

local function showClan()
    local clan = ClanGlobal.Clan
    if clan == nil or not clan.IsClanMember then return end
    state.members:UpdateMemberList()
    log("members: " .. state.members:GetItemCount())
    if not state.chatStarted then
        state.chatStarted = true
        state.chat:InitChatScroll()
    end
    -- One request of a kind at a time: the leaderboards load after the ranking.
    state.rank:RequestClanRanking(clan.CurClanId, function(ok)
        log("ranking: " .. tostring(ok))
        if state ~= nil then showLeaderboards() end
    end)
    status("Clan: " .. clan.ClanInfo.ClanName)
    state.ready = true
end

local function join(clanId)
    ClanAPI.JoinClan(clanId, function(event)
        if state == nil then return end
        if event.IsOk then
            log("joined " .. clanId)
            showClan()
        else
            refused(event)
        end
    end)
end

local function create(name)
    if name == "" then return status("Type the new clan's name first.") end
    ClanAPI.CreateClan(name, "", 1, 0, true, Progress.Cleared() + 1, function(event)
        if state == nil then return end
        if not event.IsOk then return refused(event) end
        log("created " .. name)
        showClan()
    end)
end

local function listClans()
    state.join:RequestClanRecommentList(function(ok)
        if state == nil then return end
        log("clans to join: " .. state.join:GetItemCount())
        local clan = ClanGlobal.Clan
        if clan ~= nil and clan.IsClanMember then
            showClan()
        elseif not BattleManager.PlayedAtTheWindow() and state.join:GetItemCount() > 0 then
            local first = state.join:CellObject(0)
            local cell = first ~= nil and ClanScroll.ClanJoinCardCell.Of(first) or nil
            if cell ~= nil then join(cell.clanId) end
        else
            status("Pick a clan to join.")
        end
    end, kMemberLimit)
end

local function onLogin(event)
    if state == nil then return end
    if not event.IsOk then
        status("The clan server refused the login.")
        return
    end
    log("logged in")
    listClans()
end

local function connect()
    local global = ClanGlobal.Instance()
    global.OnNetworkChange = function(connected)
        if state ~= nil and not connected then status("Clan server not reachable: trying again.") end
    end
    global.OnUserLoginIn = onLogin
    if ClanGlobal.IsUserLogin then
        listClans()
    elseif not initialized then
        initialized = true
        local params = ClientParams()
        params.Url = ServerAddresses.clan
        global:Init(params, true, loginValues)
        status("Connecting to the clan server...")
    end
end

local function wire()
    state.join.OnJoinListener = function(clanId) join(clanId) end
    state.join.OnSelectListener = function(clanId) visit(clanId); return true end
    state.rank.OnSelectListener = function(clanId) visit(clanId); return true end
    state.visit.OnSelectListener = function() return false end
    -- Members may be acted on by the leader only, never the leader on themself.
    state.members.OnSelectListener = function(memberId)
        local clan = ClanGlobal.Clan
        return clan ~= nil and clan.Me ~= nil and clan.Me.IsLeader and not clan:IsMe(memberId)
    end
    state.members.OnMemberKickListener = function(memberId) ClanAPI.KickMember(memberId, function(e) showClan() end) end
    state.members.OnMemberTransferListener = function(memberId) ClanAPI.PromoteMember(memberId, function(e) showClan() end) end
    state.clanBoard.OnSelectListener = function(clanId) log("leaderboard clan " .. clanId .. " selected") end
    state.playerBoard.OnSelectListener = function(clanId) log("player of clan " .. clanId .. " selected") end
    state.chat.OnWidgetClickListener = function(name, first)
        log("chat button " .. name)
        local answered = function(e) if state ~= nil and not e.IsOk then refused(e) end end
        if name == "btnAccept" or name == "btnReject" then
            ClanAPI.ApproveJoinApply(first, name == "btnAccept", answered)
        elseif name == "btnClaim" then
            ClanAPI.ClaimClanGift(first, answered)
        end
    end
    local field = ScreenKit.InputField(state.panel, "SearchField")
    if field ~= nil then
        field.characterLimit = 40
        field:AddValueChangedListener(function(text)
            Panel.SetText(state.panel, "SearchField/Text", text)
            Panel.Show(state.panel, "SearchField/Placeholder", text == "")
        end)
    end
    Panel.OnClick(state.panel, "Search", function() search(typedName()) end)
    Panel.OnClick(state.panel, "Create", function() create(typedName()) end)
    Panel.OnClick(state.panel, "MyClan", function() showVisit(false, "Members") end)
    Panel.OnClick(state.panel, "GiftSkin", switchGiftSkin)
    Panel.OnClick(state.panel, "Send", function()
        local chat = ClanGlobal.Chat
        if chat ~= nil then chat:SendMsg(kHello) end
    end)
end

function ClanScreen.Enter(options)
    local panel = Panel.Open("clan_panel")
    state = { panel = panel, back = options.back or "start", ready = false }
    if panel == nil then return end
    Panel.OnClick(panel, "Back", function() Screens.Go(state.back) end)
    if ServerAddresses == nil or ServerAddresses.clan == "" then
        status("Clan server not reachable: no clan server is configured. The rest of the game plays on.")
        log("no clan server")
        return
    end
    state.join = view(ClanScroll.CardScrollRect, "JoinList")
    state.rank = view(ClanScroll.CardScrollRect, "RankList")
    state.members = view(ClanScroll.CardScrollRect, "MemberList")
    state.visit = view(ClanScroll.CardScrollRect, "VisitList")
    state.chat = view(ClanScroll.WidgetScrollController, "Chat")
    state.clanBoard = view(LeaderboardScroll.LeaderboardScrollRect, "ClanBoard")
    state.playerBoard = view(LeaderboardScroll.LeaderboardScrollRect, "PlayerBoard")
    wire()
    connect()
end

function ClanScreen.Update()
    if state == nil or BattleManager.PlayedAtTheWindow() then return end
    -- Without a window: say hello once the clan is shown, then go back after a while.
    if state.ready and not state.said then
        state.said = true
        local chat = ClanGlobal.Chat
        if chat ~= nil then chat:SendMsg(kHello) end
    end
    -- Then it searches, visits what it found and dresses the gifts for the season.
    if state.said and not state.searched and Screens.Frames() >= kRoadFrames then
        state.searched = true
        search(kRoadSearch)
        switchGiftSkin()
    end
    if Screens.Frames() >= kAutoFrames then Screens.Go(state.back) end
end

-- The picture waits for the chat to show the hello, or for the message about the server.
function ClanScreen.ShotReady()
    if state == nil then return true end
    if state.join == nil then return Screens.Frames() >= 2 end
    return (state.visited and state.chat:GetItemCount() > 0 and Screens.Frames() >= kRoadFrames + 30) or Screens.Frames() >= kAutoFrames - 2
end

function ClanScreen.Leave()
    if state == nil then return end
    if state.chat ~= nil then state.chat:Dispose(false) end
    local global = ClanGlobal.Instance()
    if global ~= nil then
        global.OnNetworkChange = nil
        global.OnUserLoginIn = nil
    end
    Panel.Close(state.panel)
    state = nil
end

function ClanScreen.Back()
    Screens.Go(state ~= nil and state.back or "start")
end

-- The start screen's button to this screen, added below its panel.
function ClanScreen.AddButton(panel, options)
    local button = Panel.Add("ClanButton", panel)
    if button == nil then return end
    Panel.OnClick(panel, "ClanButton", function() Screens.Go("clan", options) end)
end

return ClanScreen
