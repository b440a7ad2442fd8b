-- Launch helper: the texts the launch screens need before the main script runs.

local texts = {
    en = {
        progress_loading = "Loading",
        progress_checking = "Checking for updates",
        progress_updating = "Updating resources",
        network_error = "No network connection.\nPlease try again.",
        update_force = "A new version is available. Please update the game.",
        btn_retry = "Retry",
        btn_ok = "OK",
        version_current = "Version",
        login_resource = "Getting the resource list",
        force_update_title = "New version",
        force_update_tips = "This version can no longer be played. Please get the new version from the store.",
        force_update_button = "Get it",
        force_update_tips_no_store = "This version can no longer be played, and this build names no store to get the new one from. Please get the new version where you got this one.",
        update_error_title = "Update failed",
        update_download_error = "A file could not be downloaded.",
        update_disk_error = "There is not enough free space for the update.",
        update_internet_error = "The update server cannot be reached.",
        continue_again = "Try again",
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
