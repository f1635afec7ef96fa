#include "modes/collect_goods.h"

#include <cctype>

#include "engine/core/instantiate.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "engine/render/mesh_part.h"

namespace boltsquad {

namespace {

const Colour Leaf(0.30f, 0.66f, 0.22f, 1);
const Colour Stem(0.42f, 0.27f, 0.14f, 1);
const Colour Paper(0.95f, 0.93f, 0.86f, 1);

void Apple(SceneObject& m) {
    MeshPart(m, "Fruit", MeshKind::Sphere, GoodsColour(MovableID::apple), {0, 0.22f, 0},
             {0.44f, 0.4f, 0.44f});
    MeshPart(m, "Stem", MeshKind::Cylinder, Stem, {0, 0.46f, 0}, {0.04f, 0.05f, 0.04f});
    MeshPart(m, "Leaf", MeshKind::Sphere, Leaf, {0.07f, 0.47f, 0}, {0.14f, 0.03f, 0.07f}, {0, 0, 20});
}

void WaterMellon(SceneObject& m) {
    const Colour c = GoodsColour(MovableID::waterMellon);
    MeshPart(m, "Rind", MeshKind::Sphere, c, {0, 0.22f, 0}, {0.62f, 0.44f, 0.46f});
    // The stripes sit at x = -0.18, 0 and 0.18. Each is slightly deeper than the rind (0.47
    // against 0.46), so that it shows through the surface instead of being buried in it.
    for (int i = 0; i < 3; ++i)
        MeshPart(m, "Stripe", MeshKind::Sphere, c * Colour(0.55f, 0.7f, 0.55f, 1),
                 {-0.18f + 0.18f * static_cast<float>(i), 0.24f, 0}, {0.05f, 0.43f, 0.47f});
}

void Lemone(SceneObject& m) {
    const Colour c = GoodsColour(MovableID::lemone);
    MeshPart(m, "Fruit", MeshKind::Sphere, c, {0, 0.17f, 0}, {0.44f, 0.32f, 0.32f});
    MeshPart(m, "TipLeft", MeshKind::Sphere, c, {-0.22f, 0.17f, 0}, {0.09f, 0.08f, 0.08f});
    MeshPart(m, "TipRight", MeshKind::Sphere, c, {0.22f, 0.17f, 0}, {0.09f, 0.08f, 0.08f});
    MeshPart(m, "Leaf", MeshKind::Sphere, Leaf, {0.05f, 0.34f, 0}, {0.14f, 0.03f, 0.07f}, {0, 30, 10});
}

void Cash(SceneObject& m) {
    const Colour c = GoodsColour(MovableID::cash);
    // The bundles are centred at heights 0.06, 0.18 and 0.30; being 0.11 high, they leave gaps of
    // 0.01. They are turned by -8, 0 and 8 degrees, which makes the stack look hand-laid.
    for (int i = 0; i < 3; ++i)
        MeshPart(m, "Bundle", MeshKind::Box, c, {0, 0.06f + 0.12f * static_cast<float>(i), 0},
                 {0.52f, 0.11f, 0.3f}, {0, 8.0f * static_cast<float>(i - 1), 0});
    // Centred on the middle bundle, the band is a little taller than the whole stack (0.37 against
    // 0.35) and deeper than a bundle, so it encloses all three. It shares the top bundle's turn of
    // 8 degrees.
    MeshPart(m, "Band", MeshKind::Box, Paper, {0, 0.18f, 0}, {0.1f, 0.37f, 0.32f}, {0, 8, 0});
}

void Steak(SceneObject& m) {
    MeshPart(m, "Meat", MeshKind::Sphere, GoodsColour(MovableID::steak), {0, 0.1f, 0}, {0.52f, 0.18f, 0.4f});
    MeshPart(m, "Fat", MeshKind::Sphere, Colour(0.98f, 0.86f, 0.78f, 1), {0.02f, 0.13f, 0},
             {0.3f, 0.15f, 0.2f});
    MeshPart(m, "Bone", MeshKind::Cylinder, Paper, {0.27f, 0.1f, 0}, {0.06f, 0.08f, 0.06f}, {0, 0, 90});
}

void Coal(SceneObject& m) {
    const Colour c = GoodsColour(MovableID::coal);
    MeshPart(m, "Lump", MeshKind::Box, c, {0, 0.15f, 0}, {0.34f, 0.28f, 0.3f}, {18, 30, 12});
    MeshPart(m, "Lump", MeshKind::Box, c * Colour(1.3f, 1.3f, 1.3f, 1), {0.16f, 0.1f, 0.08f},
             {0.2f, 0.18f, 0.2f}, {-20, 10, 35});
    MeshPart(m, "Lump", MeshKind::Box, c, {-0.15f, 0.09f, -0.05f}, {0.18f, 0.16f, 0.2f}, {10, -25, -15});
}

void Food(SceneObject& m) {
    const Colour c = GoodsColour(MovableID::food);
    MeshPart(m, "Box", MeshKind::Box, c, {0, 0.2f, 0}, {0.46f, 0.38f, 0.38f});
    // The box's top is at 0.2 + 0.19 = 0.39 and the tape spans 0.39 to 0.40, so it lies on the
    // lid. A tape level with the lid would flicker against it.
    MeshPart(m, "Tape", MeshKind::Box, Colour(0.85f, 0.7f, 0.45f, 1), {0, 0.395f, 0}, {0.1f, 0.01f, 0.39f});
    MeshPart(m, "Label", MeshKind::Box, Colour(0.86f, 0.2f, 0.18f, 1), {0, 0.2f, 0.192f},
             {0.22f, 0.14f, 0.01f});
}

void Sheets(SceneObject& m) {
    // Even sheets take the kind's colour and odd ones the paper colour. The turns run -6, 0, 6, -6
    // degrees, since i % 3 starts again at the fourth sheet.
    for (int i = 0; i < 4; ++i)
        MeshPart(m, "Sheet", MeshKind::Box, i % 2 ? Paper : GoodsColour(MovableID::sheets),
                 {0, 0.04f + 0.08f * static_cast<float>(i), 0}, {0.5f, 0.07f, 0.36f},
                 {0, 6.0f * static_cast<float>(i % 3 - 1), 0});
}

}  // namespace

// MovableID::none is left out on purpose: it has no model, and every kind listed here gets a
// template.
std::vector<MovableID> GoodsKinds() {
    return {MovableID::lemone,      MovableID::food,   MovableID::cash,  MovableID::apple,
            MovableID::waterMellon, MovableID::sheets, MovableID::steak, MovableID::coal};
}

std::string GoodsTemplatePath(MovableID kind) { return "Goods/" + EnumName(kind); }

std::string GoodsPictureName(MovableID kind) {
    std::string name = EnumName(kind);
    // std::toupper is undefined for negative values, which a plain char may hold, hence the cast
    // to unsigned char. Only the first letter changes, so inner capitals survive.
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return "Goods" + name;
}

Colour GoodsColour(MovableID kind) {
    switch (kind) {
        case MovableID::lemone: return {1.0f, 0.86f, 0.22f, 1};
        case MovableID::food: return {0.78f, 0.58f, 0.36f, 1};
        case MovableID::cash: return {0.36f, 0.72f, 0.40f, 1};
        case MovableID::apple: return {0.88f, 0.18f, 0.16f, 1};
        case MovableID::waterMellon: return {0.20f, 0.55f, 0.24f, 1};
        case MovableID::sheets: return {0.45f, 0.66f, 0.95f, 1};
        case MovableID::steak: return {0.72f, 0.22f, 0.22f, 1};
        case MovableID::coal: return {0.2f, 0.2f, 0.23f, 1};
        case MovableID::none: break;
    }
    // Reached for none and for a value outside the enum: a neutral light grey. The switch has no
    // default, which lets a compiler warn when a new kind is not handled.
    return {0.8f, 0.8f, 0.8f, 1};
}

void BuildGoodsModel(SceneObject& parent, MovableID kind) {
    // For none nothing is built and the parent stays as it was.
    switch (kind) {
        case MovableID::lemone: Lemone(parent); break;
        case MovableID::food: Food(parent); break;
        case MovableID::cash: Cash(parent); break;
        case MovableID::apple: Apple(parent); break;
        case MovableID::waterMellon: WaterMellon(parent); break;
        case MovableID::sheets: Sheets(parent); break;
        case MovableID::steak: Steak(parent); break;
        case MovableID::coal: Coal(parent); break;
        case MovableID::none: break;
    }
}

void BuildGoodsItem(SceneObject& root, MovableID kind) {
    // The model is a child so that its scale and animation leave the root alone: the root can be
    // placed freely, and the trigger's radius is not multiplied by 1.25.
    SceneObject& model = CreateObject("Model", &root);
    // A little larger than the picture's model, to read well on the field.
    model.SetLocalScale(glm::vec3(1.25f));
    BuildGoodsModel(model, kind);
    MovableObject& movable = root.AddComponent<MovableObject>(kind);
    // MovableObject::Init plays the appear animation through this handle; unset, the item would
    // appear without one.
    movable._animator = &model.AddComponent<Animator>();
    SphereCollider& volume = root.AddComponent<SphereCollider>();
    // A trigger reports overlaps without blocking movement, so a character can walk into the item.
    // The sphere reaches from -0.15 to 0.65 in height, which covers the model and dips below its
    // base.
    volume.IsTrigger = true;
    volume.Center = {0, 0.25f, 0};
    volume.Radius = 0.4f;
}

void RegisterGoodsTemplates() {
    // The kind is captured by value because the closure can run after this loop has ended.
    for (MovableID kind : GoodsKinds())
        Resources::RegisterTemplate(GoodsTemplatePath(kind),
                                    [kind](SceneObject& root) { BuildGoodsItem(root, kind); });
}

}  // namespace boltsquad
