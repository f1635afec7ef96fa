#pragma once
// Every interface widget at once.
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scene_pointer.h"
#include "engine/ui/ui_scroll_rect.h"
#include "engine/ui/ui_text.h"
