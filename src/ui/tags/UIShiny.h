#pragma once
// A mesh effect that runs a bright shine across a label or image from left to right, over
// `duration` seconds, then waits `loopDelay` seconds before the next pass when it loops.

#include "platform/ui/Graphic.h"

class UIShiny : public platform::MeshModifier {
public:
    float duration = 1.0f;
    float width = 0.25f;      // of the mesh's width
    float brightness = 0.6f;  // added to the colour at the band's centre
    bool loop = false;
    float loopDelay = 0.0f;

    // Plays from the beginning.
    void Play() {
        time_ = 0.0f;
        playing_ = true;
    }
    bool playing() const { return playing_; }
    // Where the band is, 0 (left edge) to 1 (right edge).
    float progress() const { return duration > 0.0f ? std::min(time_ / duration, 1.0f) : 1.0f; }

    void ModifyMesh(platform::UIMesh& mesh) override;
    // The band moves while it plays, so the mesh follows its time as well as its settings.
    bool PollMeshChange() override { return polled_.Poll(duration, width, brightness, time_, playing_); }

protected:
    void Update() override;

private:
    float time_ = 0.0f;
    bool playing_ = false;
    platform::PolledSettings<float, float, float, float, bool> polled_;
};
