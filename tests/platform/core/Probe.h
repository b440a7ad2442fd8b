#pragma once
// A component that writes each life-cycle call it receives into a shared log, as "name:Hook".

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform::testing {

using CallLog = std::vector<std::string>;

class Probe : public Component {
public:
    explicit Probe(CallLog& log, std::string label = {}) : log_(log), label_(std::move(label)) {}

    // Runs inside Update, after it is logged.
    std::function<void(Probe&)> onUpdate;

    std::string label() const { return label_.empty() && gameObject() ? gameObject()->name() : label_; }

protected:
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override {
        Write("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* hook) {
        if (label_.empty()) label_ = gameObject()->name();
        log_.push_back(label_ + ":" + hook);
    }
    CallLog& log_;
    std::string label_;
};

// Takes the log so far and leaves it empty, so a test can check one step at a time.
inline CallLog Take(CallLog& log) { return std::exchange(log, {}); }

}  // namespace platform::testing
