#pragma once
// Finding a button as a player sees it: the pointer button on the object of that name that is
// active in the scene now (the last one in the scene's order, when several share the name).
#include <string_view>

#include "engine/core/engine.h"
#include "screens/pointer_button.h"

namespace boltsquad::testing {

inline PointerButton* ShownButton(Engine& engine, std::string_view name) {
    PointerButton* button = nullptr;
    for (const auto& object : engine.Scene().Objects())
        if (object->Name() == name && object->ActiveInHierarchy())
            button = object->GetComponent<PointerButton>();
    return button;
}

}  // namespace boltsquad::testing
