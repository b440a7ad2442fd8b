-- Launch helper: the texts the launch screens need before the main script runs.

local texts = {
    en = {
        progress_loading = "Loading...",
        progress_checking = "Checking for updates...",
        progress_updating = "Updating resources...",
        network_error = "No network connection.\nPlease try again.",
        update_force = "A new version is available. Please update the game.",
        btn_retry = "Retry",
        btn_ok = "OK",
    },
}

local language = "en"

function loadhelper()
    Log.LogInfo("[launch] launch helper loaded")
end

function unloadhelper()
    Log.LogInfo("[launch] launch helper released")
end

function GetLocalizeText(id)
    local text = texts[language][id]
    if text == nil then return id end
    return text
end

function GetLocalizeLanguageCode()
    return language
end
