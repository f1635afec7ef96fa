/*
 * Builds each furniture model from a short table of coloured boxes, cylinders and spheres, and
 * registers one builder per kind as a template. RegisterFurnitureTemplates walks FurnitureKinds
 * and ties each path to BuildFurniture, which turns the rows of PartsOf into child objects and
 * grows a box around them for the collider. The template path, the picture name and the part names
 * all come from EnumName, so they change together; the label shown to the player is kept apart.
 */
#include "modes/shop_furniture.h"

#include <algorithm>

#include "core/enum_names.h"
#include "core/layers.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace boltsquad {

namespace {

// The models share these colours, so a change to one reaches several of them: Brass is on the
// drum, the oven, the mirror, the cabinet and the dresser.
const Colour Wood(0.58f, 0.38f, 0.22f, 1);
const Colour DarkWood(0.36f, 0.23f, 0.14f, 1);
const Colour Linen(0.92f, 0.90f, 0.84f, 1);
const Colour Blanket(0.34f, 0.52f, 0.80f, 1);
const Colour Fabric(0.78f, 0.34f, 0.30f, 1);
const Colour Green(0.30f, 0.66f, 0.34f, 1);
const Colour Clay(0.80f, 0.48f, 0.30f, 1);
const Colour Steel(0.70f, 0.73f, 0.78f, 1);
const Colour Dark(0.15f, 0.16f, 0.19f, 1);
const Colour Glass(0.70f, 0.86f, 0.96f, 1);
const Colour Brass(0.86f, 0.70f, 0.30f, 1);

// One primitive of a model. It has no rotation, so every part stays aligned with the model's axes
// and a cylinder always stands upright.
struct Part {
    MeshKind Kind;
    Colour Look;
    glm::vec3 Position;  // of the part's middle, on the model
    glm::vec3 Size;      // boxes and spheres: the size; cylinders: diameter, height, diameter
};

// The rows measure from the model's origin: y = 0 is the floor and +z is the front, so a bed's
// headboard has a negative z and the oven's panels a positive one. A part's lowest point is its y
// minus half its height; the vase's body, at 0.3 and 0.6 high, starts at 0.
std::vector<Part> PartsOf(PlaceableID kind) {
    using K = MeshKind;
    switch (kind) {
        case PlaceableID::vase:
            return {{K::Cylinder, Clay, {0, 0.3f, 0}, {0.42f, 0.6f, 0.42f}},
                    {K::Sphere, Clay, {0, 0.62f, 0}, {0.46f, 0.3f, 0.46f}},
                    {K::Cylinder, Clay, {0, 0.82f, 0}, {0.2f, 0.2f, 0.2f}},
                    {K::Sphere, Green, {0, 1.0f, 0}, {0.34f, 0.3f, 0.34f}}};
        case PlaceableID::small_bed:
            return {{K::Box, Wood, {0, 0.15f, 0}, {0.7f, 0.3f, 1.05f}},
                    {K::Box, Blanket, {0, 0.36f, 0.08f}, {0.66f, 0.14f, 0.86f}},
                    {K::Box, Linen, {0, 0.38f, -0.38f}, {0.5f, 0.14f, 0.22f}},
                    {K::Box, DarkWood, {0, 0.4f, -0.52f}, {0.72f, 0.8f, 0.06f}}};
        case PlaceableID::large_bed:
            return {{K::Box, Wood, {0, 0.15f, 0}, {1.05f, 0.3f, 1.08f}},
                    {K::Box, Blanket, {0, 0.36f, 0.1f}, {1.0f, 0.14f, 0.86f}},
                    {K::Box, Linen, {-0.25f, 0.39f, -0.38f}, {0.4f, 0.14f, 0.22f}},
                    {K::Box, Linen, {0.25f, 0.39f, -0.38f}, {0.4f, 0.14f, 0.22f}},
                    {K::Box, DarkWood, {0, 0.45f, -0.53f}, {1.07f, 0.9f, 0.06f}}};
        case PlaceableID::armchair:
            return {{K::Box, Fabric, {0, 0.25f, 0.05f}, {0.8f, 0.3f, 0.75f}},
                    {K::Box, Fabric, {0, 0.6f, -0.3f}, {0.8f, 0.7f, 0.2f}},
                    {K::Box, Fabric, {-0.36f, 0.45f, 0.05f}, {0.16f, 0.3f, 0.75f}},
                    {K::Box, Fabric, {0.36f, 0.45f, 0.05f}, {0.16f, 0.3f, 0.75f}},
                    {K::Box, DarkWood, {0, 0.05f, 0}, {0.82f, 0.1f, 0.8f}}};
        case PlaceableID::sofa:
            // The widest model: the arms end at 0.5 + 0.07 = 0.57 on either side, 1.14 in all,
            // which still fits a floor cell of 1.2.
            return {{K::Box, Blanket, {0, 0.25f, 0.05f}, {1.1f, 0.3f, 0.7f}},
                    {K::Box, Blanket, {0, 0.58f, -0.27f}, {1.1f, 0.6f, 0.18f}},
                    {K::Box, Blanket, {-0.5f, 0.42f, 0.05f}, {0.14f, 0.28f, 0.7f}},
                    {K::Box, Blanket, {0.5f, 0.42f, 0.05f}, {0.14f, 0.28f, 0.7f}},
                    {K::Box, Linen, {-0.2f, 0.45f, 0.05f}, {0.36f, 0.1f, 0.5f}},
                    {K::Box, Linen, {0.2f, 0.45f, 0.05f}, {0.36f, 0.1f, 0.5f}}};
        case PlaceableID::drum:
            // The rims are 0.04 wider than the shell, so they stand out by 0.02 all round instead
            // of sharing its surface.
            return {{K::Cylinder, Fabric, {0, 0.3f, 0}, {0.7f, 0.6f, 0.7f}},
                    {K::Cylinder, Linen, {0, 0.62f, 0}, {0.66f, 0.04f, 0.66f}},
                    {K::Cylinder, Brass, {0, 0.02f, 0}, {0.74f, 0.04f, 0.74f}},
                    {K::Cylinder, Brass, {0, 0.58f, 0}, {0.74f, 0.04f, 0.74f}},
                    {K::Cylinder, Dark, {0.18f, 0.8f, 0}, {0.05f, 0.4f, 0.05f}}};
        case PlaceableID::oven:
            // The body's front face is at z = 0.35; the dark panels span 0.35 to 0.37, so they lie
            // on it and stay visible.
            return {{K::Box, Steel, {0, 0.45f, 0}, {0.8f, 0.9f, 0.7f}},
                    {K::Box, Dark, {0, 0.4f, 0.36f}, {0.6f, 0.4f, 0.02f}},
                    {K::Box, Dark, {0, 0.82f, 0.36f}, {0.7f, 0.1f, 0.02f}},
                    {K::Cylinder, Dark, {-0.24f, 0.82f, 0.37f}, {0.06f, 0.04f, 0.06f}},
                    {K::Cylinder, Dark, {0.24f, 0.82f, 0.37f}, {0.06f, 0.04f, 0.06f}},
                    {K::Box, Brass, {0, 0.65f, 0.37f}, {0.5f, 0.04f, 0.04f}}};
        case PlaceableID::plant:
            return {{K::Cylinder, Clay, {0, 0.2f, 0}, {0.45f, 0.4f, 0.45f}},
                    {K::Cylinder, DarkWood, {0, 0.55f, 0}, {0.06f, 0.4f, 0.06f}},
                    {K::Sphere, Green, {0, 0.9f, 0}, {0.7f, 0.6f, 0.7f}},
                    {K::Sphere, Green, {0.2f, 0.72f, 0.1f}, {0.4f, 0.36f, 0.4f}}};
        case PlaceableID::mirror:
            // The frame's front is at z = 0.04 and the glass reaches 0.05, so it shows 0.01 in
            // front of the frame.
            return {{K::Box, Brass, {0, 0.7f, 0}, {0.6f, 1.3f, 0.08f}},
                    {K::Box, Glass, {0, 0.72f, 0.03f}, {0.48f, 1.14f, 0.04f}},
                    {K::Box, DarkWood, {0, 0.04f, 0}, {0.6f, 0.08f, 0.4f}}};
        case PlaceableID::seat:
            // The legs fit under the round seat: their middles are about 0.24 out along the
            // diagonal, and with their radius of 0.03 they reach 0.27, inside the seat's 0.275.
            return {{K::Cylinder, Fabric, {0, 0.5f, 0}, {0.55f, 0.1f, 0.55f}},
                    {K::Cylinder, DarkWood, {-0.17f, 0.22f, -0.17f}, {0.06f, 0.44f, 0.06f}},
                    {K::Cylinder, DarkWood, {0.17f, 0.22f, -0.17f}, {0.06f, 0.44f, 0.06f}},
                    {K::Cylinder, DarkWood, {-0.17f, 0.22f, 0.17f}, {0.06f, 0.44f, 0.06f}},
                    {K::Cylinder, DarkWood, {0.17f, 0.22f, 0.17f}, {0.06f, 0.44f, 0.06f}}};
        case PlaceableID::cabinet:
            return {{K::Box, Wood, {0, 0.7f, 0}, {0.8f, 1.4f, 0.5f}},
                    {K::Box, DarkWood, {0, 0.7f, 0.26f}, {0.02f, 1.3f, 0.02f}},
                    {K::Box, Brass, {-0.08f, 0.75f, 0.27f}, {0.04f, 0.16f, 0.03f}},
                    {K::Box, Brass, {0.08f, 0.75f, 0.27f}, {0.04f, 0.16f, 0.03f}},
                    {K::Box, DarkWood, {0, 1.42f, 0}, {0.86f, 0.06f, 0.56f}}};
        case PlaceableID::smallDresser:
            // The sphere rests on the top at 0.7 and reaches 0.9, so the collider is that high
            // too, taller than the dresser's body.
            return {{K::Box, Wood, {0, 0.35f, 0}, {0.8f, 0.7f, 0.5f}},
                    {K::Box, DarkWood, {0, 0.2f, 0.26f}, {0.7f, 0.22f, 0.02f}},
                    {K::Box, DarkWood, {0, 0.48f, 0.26f}, {0.7f, 0.22f, 0.02f}},
                    {K::Box, Brass, {0, 0.2f, 0.28f}, {0.12f, 0.04f, 0.03f}},
                    {K::Box, Brass, {0, 0.48f, 0.28f}, {0.12f, 0.04f, 0.03f}},
                    {K::Sphere, Clay, {0.22f, 0.8f, 0}, {0.16f, 0.2f, 0.16f}}};
        // There is no default label, so a compiler that warns about unhandled enumerators points
        // here when a kind is added. An unlisted kind gets an empty table.
        case PlaceableID::none: break;
    }
    return {};
}

}  // namespace

// Counts through the enum's numeric values, so their order is the panel's order. A kind numbered
// after smallDresser is left out until the loop's end is moved.
std::vector<PlaceableID> FurnitureKinds() {
    std::vector<PlaceableID> kinds;
    for (int k = static_cast<int>(PlaceableID::vase); k <= static_cast<int>(PlaceableID::smallDresser); ++k)
        kinds.push_back(static_cast<PlaceableID>(k));
    return kinds;
}

std::string FurniturePictureName(PlaceableID kind) { return std::string("Furniture_") + EnumName(kind); }

std::string FurnitureTemplatePath(PlaceableID kind) { return "Furniture/" + FurniturePictureName(kind); }

std::string FurnitureLabel(PlaceableID kind) {
    switch (kind) {
        case PlaceableID::vase: return "Vase";
        case PlaceableID::small_bed: return "Small bed";
        case PlaceableID::large_bed: return "Large bed";
        case PlaceableID::armchair: return "Armchair";
        case PlaceableID::sofa: return "Sofa";
        case PlaceableID::drum: return "Drum";
        case PlaceableID::oven: return "Oven";
        case PlaceableID::plant: return "Plant";
        case PlaceableID::mirror: return "Mirror";
        case PlaceableID::seat: return "Seat";
        case PlaceableID::cabinet: return "Cabinet";
        case PlaceableID::smallDresser: return "Dresser";
        case PlaceableID::none: break;
    }
    return "";
}

// Expects a root without these components, since it adds the placeable handle and the collider to
// it. Each part is both drawn and handed to the placeable through AddMeshRenderer.
void BuildFurniture(SceneObject& root, PlaceableID kind) {
    root.SetLayer(PlacedObjectLayer);
    PlaceableObject& placeable = root.AddComponent<PlaceableObject>();
    placeable.SetPlaceableID(kind);
    // The bounds start at the origin, not at the first part, so the volume always includes the
    // point the model stands on.
    glm::vec3 low(0), high(0);
    int n = 0;
    for (const Part& part : PartsOf(kind)) {
        SceneObject& object = CreateObject(std::string(EnumName(kind)) + "Part" + std::to_string(n++), &root);
        object.SetLayer(PlacedObjectLayer);
        object.SetLocalPosition(part.Position);
        const bool tall = part.Kind == MeshKind::Cylinder;
        // The cylinder primitive is two units high at scale 1, so its height is halved: the vase's
        // body, 0.6 high, gets a y scale of 0.3. The bounds below still use the full size.
        object.SetLocalScale(tall ? glm::vec3(part.Size.x, part.Size.y * 0.5f, part.Size.z) : part.Size);
        MeshRenderer& mesh = object.AddComponent<MeshRenderer>(part.Kind, Material("Furniture", part.Look));
        placeable.AddMeshRenderer(mesh);
        low = glm::min(low, part.Position - part.Size * 0.5f);
        high = glm::max(high, part.Position + part.Size * 0.5f);
    }
    // One volume around the whole model: the pointer's ray finds it, and it touches forbidden zones.
    BoxCollider& volume = root.AddComponent<BoxCollider>();
    // The parts are unrotated direct children of the root, so their positions serve as its local
    // space unchanged. For the vase the bounds run from (-0.23, 0, -0.23) to (0.23, 1.15, 0.23),
    // giving the centre (0, 0.575, 0) and the size (0.46, 1.15, 0.46).
    volume.Center = (low + high) * 0.5f;
    // The floor of 0.1 on each axis keeps the box from being flat, even for a kind with no parts.
    volume.Size = glm::max(high - low, glm::vec3(0.1f));
    placeable.AddCollision(volume);
}

void RegisterFurnitureTemplates() {
    // The lambda copies the kind, so each builder keeps its own after the loop variable is gone.
    for (PlaceableID kind : FurnitureKinds())
        Resources::RegisterTemplate(FurnitureTemplatePath(kind),
                                    [kind](SceneObject& root) { BuildFurniture(root, kind); });
}

}  // namespace boltsquad
