#pragma once
// Types a label's text one character per interval. A colour run ("<color=...>...</color>") is
// shown with its opening tag whole and a closing tag after the typed part, so the label never
// shows half a tag.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Text;
}

class TypewriterEffect : public platform::Component {
public:
    // One colour run of the full text; all positions are byte indices into it.
    struct ColorLabel {
        int32_t beginPos = 0;         // first character of the opening tag
        int32_t endPos = 0;           // last character of the closing tag
        int32_t contentBeginPos = 0;  // first content character
        int32_t contentEndPos = 0;    // last content character
        std::string beginLabel;
        std::string endLabel;
    };

    float charsPerSecond = 0.1f;  // despite its name, seconds between two characters

    // The colour runs of a text, in text order (the shortest opening tag, content and closing
    // tag, none of them crossing a line break).
    static std::vector<ColorLabel> FindColorLabels(const std::string& text);

    void StartEffect();
    void OnEffectFinish(std::function<void()> callback) { finish_ = std::move(callback); }
    // Ends the effect at once: the label gets its full text and the callback is called.
    void OnFinish();
    bool active() const { return active_; }

    // Fields: "charsPerSecond".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    platform::Text* Label();
    void Step();
    // Appends the character (a whole UTF-8 sequence) at the position; returns its length.
    size_t AppendCharacter(size_t position);

    platform::ObjectRef<platform::Text> label_;
    std::string fullText_;
    bool active_ = false;
    float timer_ = 0.0f;
    size_t position_ = 0;
    std::vector<ColorLabel> labels_;
    size_t currentLabel_ = 0;
    std::string shown_;
    std::function<void()> finish_;
};
