/*
 * The old count is compared: 0 passes, 1 destroys the component.
 */
#include "app/root/CheckFrame.h"

void CheckFrame::Update() {
    if (frameCount_++ == 1) platform::Object::Destroy(this);
}
