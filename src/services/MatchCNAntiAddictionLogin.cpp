#include "services/MatchCNAntiAddictionLogin.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/root/Log.h"
#include "app/launch/UpdateTipPopup.h"
#include "platform/ui/Text.h"
#include "platform/ui/controls/Button.h"
#include "services/AntiAddiction.h"
#include "platform/ui/controls/InputField.h"

namespace {

// The cast matters: isdigit is undefined for negative char values, which UTF-8 bytes can be. Empty
// text is refused.
bool AllDigits(std::string_view text) {
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !text.empty();
}

// Needs digits only and does not check; callers pass at most four after AllDigits, so int cannot
// overflow.
int Number(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

bool IsRegion(std::string_view code) {
    static constexpr std::array<int, 35> kRegions = {11, 12, 13, 14, 15, 21, 22, 23, 31, 32, 33, 34, 35, 36, 37, 41, 42, 43,
                                                     44, 45, 46, 50, 51, 52, 53, 54, 61, 62, 63, 64, 65, 71, 81, 82, 91};
    int value = Number(code);
    for (int region : kRegions)
        if (region == value) return true;
    return false;
}

bool IsDate(int year, int month, int day) {
    // February is listed with 29 days and the leap test decides last: 29 February passes in 2000
    // but not in 1900, which divides by 100 and not by 400. The month is tested before it indexes
    // the table.
    static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month != 2 || day <= 28 || leap;
}

} // namespace

bool MatchCNAntiAddictionLogin::CheckName(std::string_view name) {
    int count = 0;
    for (std::size_t i = 0; i < name.size();) {
        // Every allowed character is three bytes in UTF-8: 1110xxxx 10xxxxxx 10xxxxxx.
        auto byte = [&](std::size_t at) { return static_cast<unsigned char>(name[at]); };
        // The length test comes first, so a sequence cut short fails before its missing bytes are
        // read.
        if (i + 2 >= name.size() || (byte(i) & 0xF0) != 0xE0 || (byte(i + 1) & 0xC0) != 0x80 ||
            (byte(i + 2) & 0xC0) != 0x80)
            return false;
        // Joins 4, 6 and 6 payload bits: E4 B8 80 gives 0x4000, 0xE00 and 0, together 0x4E00, the
        // lowest accepted character.
        std::uint32_t code = ((byte(i) & 0x0Fu) << 12) | ((byte(i + 1) & 0x3Fu) << 6) | (byte(i + 2) & 0x3Fu);
        if (code < 0x4E00 || code > 0x9FA5) return false;
        ++count;
        i += 3;
    }
    // Counts characters, so accepted names take 6 to 18 bytes.
    return count >= 2 && count <= 6;
}

bool MatchCNAntiAddictionLogin::CheckIDCard18(std::string_view number) {
    if (number.size() != 18 || !AllDigits(number.substr(0, 17)) || number[0] == '0') return false;
    char last = number[17];
    if (!std::isdigit(static_cast<unsigned char>(last)) && last != 'x' && last != 'X') return false;
    if (!IsRegion(number.substr(0, 2))) return false;
    if (!IsDate(Number(number.substr(6, 4)), Number(number.substr(10, 2)), Number(number.substr(12, 2)))) return false;
    static constexpr std::array<int, 17> kWeights = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    // The weighted sum modulo 11 picks the expected character: a sum of 190 leaves 3 and wants
    // '9', 167 leaves 2 and wants 'x', which is why the typed character is lowered first.
    static constexpr std::string_view kCheck = "10x98765432";
    int sum = 0;
    for (std::size_t i = 0; i < 17; ++i) sum += (number[i] - '0') * kWeights[i];
    return kCheck[static_cast<std::size_t>(sum % 11)] == static_cast<char>(std::tolower(static_cast<unsigned char>(last)));
}

bool MatchCNAntiAddictionLogin::CheckIDCard15(std::string_view number) {
    if (number.size() != 15 || !AllDigits(number) || number[0] == '0') return false;
    if (!IsRegion(number.substr(0, 2))) return false;
    // Digits 7 to 12 hold the birth date: 850229 becomes 29 February 1985, refused since 1985 is
    // no leap year.
    return IsDate(1900 + Number(number.substr(6, 2)), Number(number.substr(8, 2)), Number(number.substr(10, 2)));
}

// While an 18-character number is typed, its first 15 go through the short check, then 16 and 17
// characters fail, so the result can switch on the way.
bool MatchCNAntiAddictionLogin::CheckIDCard(std::string_view number) {
    if (number.size() == 15) return CheckIDCard15(number);
    if (number.size() == 18) return CheckIDCard18(number);
    return false;
}

MatchCNAntiAddictionLogin* MatchCNAntiAddictionLogin::Open() {
    platform::GameObject* panel = InstantiatePanel(kTemplateName);
    if (!panel) return nullptr;
    panel->SetActive(false);
    OpenPanelOnCanvas(panel, "CanvasTop", "[AT] real-name form can not found the canvas!");
    return panel->GetComponent<MatchCNAntiAddictionLogin>();
}

void MatchCNAntiAddictionLogin::ReadFields(const nlohmann::json& fields) {
    // Entries that are missing or not text are skipped; Start then finds no path for that part and
    // leaves its reference as it was.
    for (const char* name : {"InputFieldName", "InputFieldIDCard", "button_gray", "button_green", "name_right", "name_wrong",
                             "id_right", "id_wrong"})
        if (fields.contains(name) && fields[name].is_string()) paths_[name] = fields[name].get<std::string>();
}

void MatchCNAntiAddictionLogin::Start() {
    const auto below = [this](const char* name) -> platform::GameObject* {
        const auto found = paths_.find(name);
        return found == paths_.end() ? nullptr : gameObject()->FindChild(found->second);
    };
    const auto object = [&below](platform::ObjectRef<platform::GameObject>& held, const char* name) {
        if (!held) held = below(name);
    };
    // A field shows what is typed in its child "Text".
    const auto field = [&below](platform::ObjectRef<platform::InputField>& held, const char* name) {
        platform::GameObject* found = below(name);
        if (!found || held) return;
        held = found->GetComponent<platform::InputField>();
        platform::GameObject* shown = found->FindChild("Text");
        if (held && shown) held->SetTextComponent(shown->GetComponent<platform::Text>());
    };
    field(InputFieldName, "InputFieldName");
    field(InputFieldIDCard, "InputFieldIDCard");
    object(button_gray, "button_gray");
    object(button_green, "button_green");
    object(name_right, "name_right");
    object(name_wrong, "name_wrong");
    object(id_right, "id_right");
    object(id_wrong, "id_wrong");
    // Neither marker shows until the first edit, so an untouched field is not marked wrong.
    for (auto* marker : {&name_right, &name_wrong, &id_right, &id_wrong})
        if (platform::GameObject* shown = marker->Get()) shown->SetActive(false);
    name_check = false;
    idcard_check = false;
    ShowButton(false);
    // Listeners hold an ObjectRef, not this, since a control may fire after the form is destroyed;
    // they test what Get returns.
    const platform::ObjectRef<MatchCNAntiAddictionLogin> self(this);
    if (platform::InputField* name = InputFieldName.Get())
        name->onValueChanged.AddListener([self](const std::string&) {
            if (MatchCNAntiAddictionLogin* form = self.Get()) form->OnNameChanged();
        });
    if (platform::InputField* number = InputFieldIDCard.Get())
        number->onValueChanged.AddListener([self](const std::string&) {
            if (MatchCNAntiAddictionLogin* form = self.Get()) form->OnIDCardChanged();
        });
    if (platform::GameObject* green = button_green.Get())
        if (platform::Button* submit = green->GetComponent<platform::Button>())
            submit->onClick.AddListener([self] {
                if (MatchCNAntiAddictionLogin* form = self.Get()) form->Submit();
            });
}

void MatchCNAntiAddictionLogin::Submit() {
    // The flags become true only in the change handlers, after reading a present field, and the
    // dereferences below rely on that.
    if (!name_check || !idcard_check) return;
    AASystem::AntiAddiction* facade = AASystem::AntiAddiction::Instance();
    if (!facade) {
        Log::LogWarning("[AT] real-name form: no anti-addiction service to register with");
        return;
    }
    // The answer may come later, when the panel is already gone, so the callback keeps a reference
    // it can test. A refusal leaves the form open for another try.
    const platform::ObjectRef<platform::GameObject> panel(gameObject());
    facade->RegistAntiAddiction(InputFieldName->text(), InputFieldIDCard->text(),
                                [panel](bool success, int code, const std::string& message) {
                                    if (!success) {
                                        Log::LogWarning("[AT] real-name registration refused (" + std::to_string(code) + "): " + message);
                                        return;
                                    }
                                    if (platform::GameObject* form = panel.Get()) platform::Object::Destroy(form);
                                });
}

void MatchCNAntiAddictionLogin::Mark(const platform::ObjectRef<platform::GameObject>& right,
                                     const platform::ObjectRef<platform::GameObject>& wrong, bool passed) {
    if (platform::GameObject* marker = right.Get()) marker->SetActive(passed);
    if (platform::GameObject* marker = wrong.Get()) marker->SetActive(!passed);
}

void MatchCNAntiAddictionLogin::OnNameChanged() {
    const platform::InputField* field = InputFieldName.Get();
    // A missing field counts as failed, which keeps the button grey.
    name_check = field && CheckName(field->text());
    Mark(name_right, name_wrong, name_check);
    ShowButton(name_check && idcard_check);
}

void MatchCNAntiAddictionLogin::OnIDCardChanged() {
    const platform::InputField* field = InputFieldIDCard.Get();
    const std::string number = field ? field->text() : std::string();
    idcard_check = CheckIDCard(number);
    // Logs only at the two lengths that get a full check, and gives the outcome rather than the
    // number.
    if (number.size() == 15 || number.size() == 18)
        Log::LogInfo(std::string(number.size() == 15 ? "check15:" : "check18:") + (idcard_check ? "True" : "False"));
    Mark(id_right, id_wrong, idcard_check);
    ShowButton(name_check && idcard_check);
}

void MatchCNAntiAddictionLogin::ShowButton(bool checkedstatus) {
    if (platform::GameObject* green = button_green.Get()) green->SetActive(checkedstatus);
    if (platform::GameObject* gray = button_gray.Get()) gray->SetActive(!checkedstatus);
}
