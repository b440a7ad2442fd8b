#pragma once

#include "platform/core/GameObject.h"

#include <functional>

namespace platform {

// Makes one cell object under the parent (a list's content or a view's cell container).
using CellFactory = std::function<GameObject*(GameObject& parent)>;

// Copies of a template object under the parent, shown; none once the template is gone. The
// template's components need registered copies (ComponentRegistry).
CellFactory CopiesOf(GameObject* cellTemplate);

}  // namespace platform
