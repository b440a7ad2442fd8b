-- The screens and the moves between them. Each screen is a module with Enter(options), Leave()
-- and, where it needs them, Update() (once a frame) and Back() (Escape or its back button; a
-- screen without Back goes to the start screen). Go leaves the shown screen and enters the next;
-- the first frame drawn of a screen's visit is also its screenshot, for headless runs.

local Screens = {}

local registered = {}
local shown = nil       -- { name, module }
local pending = nil     -- a move asked for during a frame, made at the start of the next Update
local frames = 0        -- frames the shown screen has been up
local seconds = 0       -- engine seconds the shown screen has been up
local delta = 0         -- the seconds of this frame
local shot = {}         -- screen names already photographed in this run

function Screens.Register(name, module)
    registered[name] = module
end

local function enter(name, options)
    local module = registered[name]
    if module == nil then
        Log.LogError("[screens] no screen named " .. tostring(name))
        return
    end
    if shown ~= nil then shown.module.Leave() end
    shown = { name = name, module = module }
    frames = 0
    seconds = 0
    Log.LogInfo("[screens] " .. name)
    module.Enter(options or {})
end

-- Moves to the named screen. now: at once (from a frame's own Update, never from inside the
-- engine's message delivery); otherwise at the start of the next frame.
function Screens.Go(name, options, now)
    if now then
        pending = nil
        enter(name, options)
    else
        pending = { name = name, options = options }
    end
end

function Screens.Current()
    return shown ~= nil and shown.name or nil
end

function Screens.Frames()
    return frames
end

-- The road's pauses are engine seconds, so they look the same at any frame rate or step.
function Screens.Seconds()
    return seconds
end

function Screens.DeltaTime()
    return delta
end

-- Whether the shown screen's screenshot is still to be taken, in a run that writes them.
function Screens.ShotPending()
    return shown ~= nil and not shot[shown.name] and ScreenCapture ~= nil and ScreenCapture.Writing
end

-- Once per frame from the main script, with the frame's seconds.
function Screens.Update(dt)
    delta = dt or 0
    if pending ~= nil then
        local move = pending
        pending = nil
        enter(move.name, move.options)
    end
    if shown == nil then return end
    frames = frames + 1
    seconds = seconds + delta
    local module = shown.module
    -- The screen's first settled frame, once per run (a screen may hold it back with ShotReady).
    if not shot[shown.name] and (module.ShotReady == nil or module.ShotReady()) and ScreenCapture ~= nil then
        shot[shown.name] = true
        ScreenCapture.Save(shown.name)
    end
    if module.Update ~= nil then module.Update() end
end

function Screens.Back()
    if shown == nil then return false end
    if shown.module.Back ~= nil then
        shown.module.Back()
        return true
    end
    if shown.name == "start" then return false end
    Screens.Go("start")
    return true
end

function Screens.LeaveAll()
    pending = nil
    if shown ~= nil then shown.module.Leave() end
    shown = nil
end

return Screens
