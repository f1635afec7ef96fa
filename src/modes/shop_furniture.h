#pragma once
// The shop's furniture: a small model for each kind of placeable (a vase, beds, an armchair, a
// sofa, a drum, an oven, a plant, a mirror, a seat, a cabinet, a dresser), built from the
// renderer's primitives, standing on the origin and within one floor cell. Each is a template
// ("Furniture/Furniture_<kind>") with its placeable handle, its visible parts and a box volume
// around it; the art tool draws its picture (Furniture_<kind>.png) for the panel.
#include <string>
#include <vector>

#include "squad/placeable_object.h"

namespace boltsquad {

class SceneObject;

// The kinds on sale, in panel order: every kind but none.
std::vector<PlaceableID> FurnitureKinds();
// "Furniture/Furniture_vase" and the like.
std::string FurnitureTemplatePath(PlaceableID kind);
// The picture's name in the interface's pictures' folder: "Furniture_vase".
std::string FurniturePictureName(PlaceableID kind);
// What the panel's entry says: "Vase", "Small bed", ...
std::string FurnitureLabel(PlaceableID kind);

// Builds the model under `root` and makes `root` the placeable of that kind.
void BuildFurniture(SceneObject& root, PlaceableID kind);
// Registers every furniture template (once a process); the shop's registration calls it.
void RegisterFurnitureTemplates();

}  // namespace boltsquad
