-- The shop: the catalogue of the script-facing store, bought through the desktop store stand-in
-- against the order server whose address the game was started with. The store is set up when
-- the game starts (Init), so that a purchase interrupted by closing the game completes then and
-- its award shows on the start screen; the panel (Enter) lists what is on sale and buys on a
-- tap. Without an order server, or when it does not answer, the panel says so and the rest of
-- the game plays on.

local Panel = require("lua/panel")
local Progress = require("lua/progress")
local Screens = require("lua/screens")

local Shop = {}

local kMaxRows = 7             -- rows that fit the panel; the rest are counted below it
local kRowHeight = 66
local kReadyFrames = 600       -- frames without the catalogue before the server counts as not reachable
local kAutoBuyFrames = 30      -- without a window: the first product with a price is bought
local kAutoLeaveFrames = 90    -- and the panel left this long after the award (or the verdict)
local kPlayerId = "desktop-player"

local store = nil
local ready = false
local waiting = false
local award = nil              -- the rewards text of the last completed purchase
local failure = nil            -- what went wrong with the last purchase or the setup
local panel = nil
local shown = {}               -- what the open panel shows, to redraw on change
local frames = 0
local settled = nil            -- the frame the panel's outcome (award or verdict) showed

local function orderServer()
    if ServerAddresses == nil then return "" end
    return ServerAddresses.orders
end

local function onComplete(ok, code, result)
    waiting = false
    if ok and result ~= nil then
        award = result.rewards ~= "" and result.rewards or "(no award)"
        failure = nil
        Log.LogInfo("[shop] purchase completed")
    else
        failure = string.format("The purchase did not complete (code %s).", tostring(code))
        Log.LogInfo("[shop] purchase not completed: code " .. tostring(code))
    end
end

-- Sets the store up against the order server; nothing without an address.
function Shop.Init()
    local base = orderServer()
    if base == "" or store ~= nil then return end
    store = billing.Store.GetInstance()
    local params = billing.BillingInitParams()
    params.version = 3
    params.urlGetShopInfo = base .. "/get_shop_info"
    params.urlGenOrder = base .. "/generate_gorder_id"
    params.urlVerifyOrder = base .. "/verify_gorder_id"
    params.urlFinishOrder = base .. "/gorder_patch"
    params.GetUserId = function() return kPlayerId end
    params.GetLevelCount = function() return Progress.Cleared() end
    local listener = billing.IPurchaseListener()
    listener.OnPurchaseReady = function()
        ready = true
        Log.LogInfo("[shop] catalogue ready")
    end
    listener.OnPurchaseComplete = onComplete
    listener.OnPurchaseWaiting = function(wait) waiting = wait end
    store:Init(params, listener)
end

-- One line for the start screen: the last award, or that the shop's server is not reachable.
function Shop.Status()
    if award ~= nil then return "Purchase completed: " .. award end
    if orderServer() == "" then return "Shop server not reachable." end
    return nil
end

local function products()
    local list = {}
    if store == nil or not ready then return list, 0 end
    local count = store.ProductCount
    for i = 0, count - 1 do
        local product = store:GetProductByIndex(i)
        if product ~= nil and product.IsVisible then
            if #list < kMaxRows then list[#list + 1] = product end
        end
    end
    return list, count
end

-- The price text, or nil for a product without a price (none given, or nothing to pay).
local function priceOf(product)
    local price = store:GetProductPrice(product.Identifier)
    if price == nil or price == "" or not (store:GetProductPriceAmount(product.Identifier) > 0) then return nil end
    return price
end

local function buy(product)
    if store == nil or waiting or priceOf(product) == nil then return end
    Log.LogInfo("[shop] buying " .. product.Identifier)
    failure = nil
    waiting = true
    local ok, err = pcall(function() store:Purchase(product.Identifier) end)
    if not ok then
        waiting = false
        failure = "The purchase could not start."
        Log.LogError("[shop] " .. tostring(err))
    end
end

local function fillRows()
    local list, count = products()
    local holder = panel:FindChild("List")
    for i, product in ipairs(list) do
        local row = Panel.Add("ShopRow", holder)
        if row ~= nil then
            ScreenKit.Place(row, 410, 500 - (i - 1) * kRowHeight - kRowHeight / 2, 800, 58)
            local title = product.LocaleTitle ~= "" and product.LocaleTitle or product.ProductName
            if title == "" then title = product.Identifier end
            Panel.SetText(row, "Name", title)
            local price = priceOf(product)
            Panel.SetText(row, "Price", price or "no price")
            local button = Panel.OnClick(row, "Buy", function() buy(product) end)
            if button ~= nil then button.interactable = price ~= nil end
        end
    end
    shown.first = list[1]
    if count == 0 then
        Panel.SetText(panel, "More", "Nothing is on sale right now.")
    elseif count > #list then
        Panel.SetText(panel, "More", string.format("and %s more", Panel.Number(count - #list)))
    end
end

local function statusLine()
    if orderServer() == "" then return "The shop's server is not reachable: no order server address was given." end
    if not ready then
        if frames >= kReadyFrames then return "No catalogue: the shop's server is not reachable or its answer was refused." end
        return "Loading the catalogue..."
    end
    if waiting then return "Buying..." end
    if failure ~= nil then return failure end
    return "Pick something to buy."
end

function Shop.Enter(options)
    panel = Panel.Open("ShopPanel")
    shown, frames, settled = {}, 0, nil
    if panel == nil then return end
    Panel.OnClick(panel, "Back", function() Screens.Go("start") end)
    Shop.Update()
end

function Shop.Leave()
    Panel.Close(panel)
    panel = nil
end

function Shop.Update()
    if panel == nil then return end
    frames = frames + 1
    if ready and not shown.rows then
        shown.rows = true
        fillRows()
    end
    local status = statusLine()
    if shown.status ~= status then
        shown.status = status
        Panel.SetText(panel, "Status", status)
    end
    local awardText = award ~= nil and ("Bought: " .. award) or ""
    if shown.award ~= awardText then
        shown.award = awardText
        Panel.SetText(panel, "Award", awardText)
    end
    local done = shown.bought and (award ~= nil or failure ~= nil) and not waiting
    local stuck = not ready and (orderServer() == "" or frames >= kReadyFrames)
    if settled == nil and (done or stuck or (ready and shown.first == nil)) then settled = frames end
    if BattleManager.PlayedAtTheWindow() then return end
    if not shown.bought and shown.first ~= nil and frames >= kAutoBuyFrames then
        shown.bought = true
        award = nil
        buy(shown.first)
    elseif settled ~= nil and frames >= settled + kAutoLeaveFrames then
        Screens.Go("start")
    end
end

-- The screenshot shows the outcome: the award, or why there is none.
function Shop.ShotReady()
    return settled ~= nil
end

function Shop.Back()
    Screens.Go("start")
end

return Shop
