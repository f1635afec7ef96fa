#pragma once
// The "Shop" scene: a room's floor with a placement grid and a patch where nothing may stand,
// and along the bottom a scrolling panel of furniture, one entry for each kind ("ShopItem0",
// "ShopItem1", ... in panel order), each with a picture of its model. Pulling an entry up onto
// the floor makes a copy that snaps to the cells; let go on a free cell it stays, fixed for
// turning by swipes or the arrow keys, until "Done" confirms it or "Remove" takes it away. A tap
// on placed furniture selects it again.
#include <nlohmann/json.hpp>

namespace boltsquad {

class Engine;

inline constexpr int ShopSceneIndex = 4;
inline constexpr const char* ShopSceneName = "Shop";

void BuildShopScene(Engine& engine);
// Registers the scene and its templates (the furniture, the floor's cell); the content's
// registration calls it.
void RegisterShopScene();

// The scene's state for a dump: {"state" (the placement controller's), "canRotate", "rotated",
// "held" (the held object's kind, or null), "placed": [{"kind", "cell": [i, j, k] or null,
// "yAngle"}], "panelScroll" (the panel's scrolling on or off), "lastSelected" (the entry pressed
// last, or null), "swipe": {"onDrag", "delta"}}. Null when the scene is not loaded.
nlohmann::ordered_json ShopDump(Engine& engine);

}  // namespace boltsquad
