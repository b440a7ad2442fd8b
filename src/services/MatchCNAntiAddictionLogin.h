#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace platform {
class InputField;
}  // namespace platform

// The real-name form: a Chinese name and a resident identity card number, checked as the player
// types. A check or a cross shows beside each field, and the green submit button stands in for
// the grey one exactly while both checks pass. Templates name the parts by their paths below the
// form ("InputFieldName", "InputFieldIDCard", "button_gray", "button_green", "name_right",
// "name_wrong", "id_right", "id_wrong"); they are found at the first frame. The green button
// submits: the name and number go to the installed anti-addiction facade, and the form closes
// once the registration succeeded.
class MatchCNAntiAddictionLogin : public platform::Component {
public:
    static constexpr const char* kTemplateName = "MatchCNAntiAddictionLoginPanel";

    // 2 to 6 characters, each in U+4E00..U+9FA5 (UTF-8 text).
    static bool CheckName(std::string_view name);
    // 18 characters: digits (the last may be x or X), region, date of birth, check character.
    static bool CheckIDCard18(std::string_view number);
    // 15 digits: region and a date of birth with a two-digit year (read as 19yy); no check character.
    static bool CheckIDCard15(std::string_view number);
    // By length: 15 or 18 characters; any other length fails.
    static bool CheckIDCard(std::string_view number);

    // The form from its template on "CanvasTop"; null when the template cannot be loaded.
    static MatchCNAntiAddictionLogin* Open();

    void OnNameChanged();
    void OnIDCardChanged();
    void ShowButton(bool checkedstatus);
    void Submit();
    void ReadFields(const nlohmann::json& fields) override;

    platform::ObjectRef<platform::InputField> InputFieldName;
    platform::ObjectRef<platform::InputField> InputFieldIDCard;
    platform::ObjectRef<platform::GameObject> button_gray;
    platform::ObjectRef<platform::GameObject> button_green;
    platform::ObjectRef<platform::GameObject> name_right;
    platform::ObjectRef<platform::GameObject> name_wrong;
    platform::ObjectRef<platform::GameObject> id_right;
    platform::ObjectRef<platform::GameObject> id_wrong;
    bool name_check = false;
    bool idcard_check = false;

protected:
    void Start() override;

private:
    static void Mark(const platform::ObjectRef<platform::GameObject>& right, const platform::ObjectRef<platform::GameObject>& wrong,
                     bool passed);

    std::map<std::string, std::string> paths_;  // part name -> path below the form
};
