/*
 * Scales by frame time: 0.02 seconds turns it 0.5 degrees.
 */
#include "ui/motion/Rotate.h"

#include "platform/core/Time.h"

void Rotate::Update() { transform().Rotate({0.0f, 0.0f, kDegreesPerSecond * time().deltaTime()}, true); }
