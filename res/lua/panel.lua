-- Panels made from templates on the kept canvas, and the small things every screen does with
-- their parts: set a label, listen to a button.

local Panel = {}

-- An instance of the template on the kept canvas, or nil (logged) when the template is missing.
function Panel.Open(templateName)
    local template = GameApp.App.ResMgr:LoadTemplate(templateName, templateName, false)
    local parent = GameObject.Find("Canvas")
    if template == nil or parent == nil then
        Log.LogError("[screens] cannot open " .. templateName)
        return nil
    end
    return template:Instantiate(parent)
end

-- A row made from a template below a part of a panel.
function Panel.Add(templateName, parent)
    if parent == nil then return nil end
    local template = GameApp.App.ResMgr:LoadTemplate(templateName, templateName, true)
    if template == nil then return nil end
    return template:Instantiate(parent)
end

function Panel.Close(panel)
    if panel ~= nil and not panel:IsNull() then GameObject.Destroy(panel) end
end

-- Sets a label's text; the text is shown as it stands (no markup), since some of it comes
-- from servers and level files.
function Panel.SetText(root, path, text)
    local label = root ~= nil and ScreenKit.Text(root, path) or nil
    if label == nil then return end
    label.supportRichText = false
    label.text = tostring(text)
end

function Panel.OnClick(root, path, handler)
    local button = root ~= nil and ScreenKit.Button(root, path) or nil
    if button ~= nil then button:AddClickListener(handler) end
    return button
end

function Panel.Show(root, path, show)
    local object = root ~= nil and root:FindChild(path) or nil
    if object ~= nil then object:SetActive(show) end
end

-- "1234567" -> "1,234,567"
function Panel.Number(value)
    local text = tostring(math.floor(value or 0))
    local sign, digits = text:match("^(-?)(%d+)$")
    if digits == nil then return text end
    return sign .. digits:reverse():gsub("(%d%d%d)", "%1,"):reverse():gsub("^,", "")
end

return Panel
