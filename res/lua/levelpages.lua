-- The start screen's level pages: the road's levels six to a page in a strip the player drags
-- sideways (or pages with the arrows); the page view settles on a whole page and names it. A
-- level up to the next one to play starts it; later levels are locked.

local Panel = require("lua/panel")
local Progress = require("lua/progress")

local LevelPages = {}

local kPerPage = 6
local kCleared = { 0.25, 0.6, 0.35, 1 }
local kNext = { 0.85, 0.55, 0.25, 1 }
local kLocked = { 0.45, 0.47, 0.55, 1 }

local function colourOf(index, nextIndex)
    if index < nextIndex then return kCleared elseif index == nextIndex then return kNext else return kLocked end
end

-- Builds one page of level buttons at its place along the content.
local function addPage(content, pageIndex, pageWidth, nextIndex, onPlay)
    local page = Panel.Add("LevelPage", content)
    if page == nil then return end
    ScreenKit.Rect(page, "").anchoredPosition = Vector2((pageIndex + 0.5) * pageWidth, 0)
    for slot = 1, kPerPage do
        local index = pageIndex * kPerPage + slot
        local name = "Level" .. slot
        if index > #Progress.Levels then
            Panel.Show(page, name, false)
        else
            Panel.SetText(page, name .. "/Text", tostring(index))
            local c = colourOf(index, nextIndex)
            ScreenKit.Image(page, name):SetColor(c[1], c[2], c[3], c[4])
            Panel.OnClick(page, name, function()
                if index <= Progress.NextIndex() then
                    onPlay(index)
                else
                    Log.LogInfo("[start] level " .. index .. " is locked")
                end
            end)
        end
    end
end

-- Opens the strip on the page of the next level; onPlay(index) starts a level. Returns the
-- panel (close it with Panel.Close).
function LevelPages.Open(onPlay)
    local panel = Panel.Open("LevelPages")
    if panel == nil then return nil end
    local view = panel:FindChild("view")
    local viewRect = ScreenKit.Rect(panel, "view")
    local pageWidth = viewRect:GetSize().x
    local count = math.max(1, math.ceil(#Progress.Levels / kPerPage))
    local nextIndex = Progress.NextIndex()
    local content = view:FindChild("content")
    local contentRect = ScreenKit.Rect(view, "content")
    contentRect.sizeDelta = Vector2(count * pageWidth, 0)
    contentRect.anchoredPosition = Vector2(0, 0)  -- places it now, before the scroll rect measures it
    for pageIndex = 0, count - 1 do addPage(content, pageIndex, pageWidth, nextIndex, onPlay) end
    -- The scroll rect and the page view go on once the pages are there: the page view measures
    -- them when it is made.
    local scroll = view:AddComponent("ScrollRect")
    scroll.horizontal = true
    scroll.vertical = false
    scroll.inertia = false  -- the page view glides instead
    scroll.content = contentRect
    local pages = view:AddComponent("PageView")
    pages.OnPageChanged = function(page)
        Panel.SetText(panel, "Page", string.format("Page %d of %d", page + 1, count))
    end
    pages:pageTo(math.floor((nextIndex - 1) / kPerPage))
    Panel.OnClick(panel, "Previous", function() pages:pageTo(math.max(pages.currentPage - 1, 0)) end)
    Panel.OnClick(panel, "Next", function() pages:pageTo(math.min(pages.currentPage + 1, count - 1)) end)
    return panel
end

return LevelPages
