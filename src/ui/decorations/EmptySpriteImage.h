#pragma once
// An invisible touch area: it draws nothing, and a touch anywhere in its rectangle hits it.

#include "platform/ui/Graphic.h"

class EmptySpriteImage : public platform::Graphic {
public:
    bool Raycast(platform::Vector2 world) const override;

protected:
    void Awake() override { SetColor({1.0f, 1.0f, 1.0f, 0.0f}); }
    void PopulateMesh(platform::UIMesh& mesh, const platform::Rect&) override { mesh.clear(); }
};
