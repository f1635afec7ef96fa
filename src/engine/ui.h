#pragma once
// Every interface widget at once.
#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_element.h"
#include "engine/ui_event_system.h"
#include "engine/ui_image.h"
#include "engine/ui_layout.h"
#include "engine/ui_rect.h"
#include "engine/ui_scroll_rect.h"
#include "engine/ui_text.h"
