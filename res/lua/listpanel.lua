-- What the list panels opened from the Lists menu share: Escape and their Back button lead back
-- to the menu, and leaving a panel closes it.

local Panel = require("lua/panel")
local Screens = require("lua/screens")

local ListPanel = {}

function ListPanel.ToMenu()
    Screens.Go("lists")
end

-- Gives a list panel's screen its Back and Leave. `takeState` hands over the shown state (a table
-- with its `panel`, or nil) and forgets it.
function ListPanel.Returning(screen, takeState)
    screen.Back = ListPanel.ToMenu
    screen.Leave = function()
        local shown = takeState()
        if shown ~= nil then Panel.Close(shown.panel) end
    end
    return screen
end

return ListPanel
