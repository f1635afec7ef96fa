// The window's list of what to draw: enabled renderers and effects, and nothing else.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/render/draw_list.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"

namespace boltsquad {
namespace {

// Matches by address, so two renderers with equal settings still count as different items.
template <class T>
bool Listed(const std::vector<T*>& list, const T& item) {
    return std::find(list.begin(), list.end(), &item) != list.end();
}

TEST(DrawList, ListsEachEnabledRendererByKindUntilItIsDisabledDeactivatedOrDestroyed) {
    Engine engine;
    SceneObject& a = CreateObject(engine, "A");
    auto& meshA = a.AddComponent<MeshRenderer>(MeshKind::Box);
    auto& line = a.AddComponent<LineRenderer>();
    auto& effect = a.AddComponent<ParticleEffect>();
    SceneObject& b = CreateObject(engine, "B");
    auto& meshB = b.AddComponent<MeshRenderer>(MeshKind::Sphere);
    auto& sprite = b.AddComponent<SpriteRenderer>();
    SceneObject& c = CreateObject(engine, "C");
    auto& meshC = c.AddComponent<MeshRenderer>(MeshKind::Capsule);

    // The reference is taken once and asked again after every change below, so the checks read the
    // list's current content and not a snapshot.
    const DrawList& list = engine.System<DrawList>();
    // Comparing whole vectors also fixes the order: the meshes come in the order they were added,
    // across the three objects.
    EXPECT_EQ(list.Meshes(), (std::vector<MeshRenderer*>{&meshA, &meshB, &meshC}));
    EXPECT_EQ(list.Lines(), std::vector<LineRenderer*>{&line});
    EXPECT_EQ(list.Sprites(), std::vector<SpriteRenderer*>{&sprite});
    EXPECT_EQ(list.Effects(), std::vector<ParticleEffect*>{&effect});

    meshA.SetEnabled(false);
    EXPECT_FALSE(Listed(list.Meshes(), meshA));
    // From here on membership is checked instead of order, which leaves open the place meshA takes
    // when it is enabled again.
    EXPECT_TRUE(Listed(list.Meshes(), meshB) && Listed(list.Meshes(), meshC));
    meshA.SetEnabled(true);
    EXPECT_TRUE(Listed(list.Meshes(), meshA));

    // Switching off the object must take out both of its renderers, the mesh and the sprite,
    // although neither had its own enabled flag changed.
    b.SetActive(false);
    EXPECT_FALSE(Listed(list.Meshes(), meshB));
    EXPECT_TRUE(list.Sprites().empty());
    b.SetActive(true);
    EXPECT_EQ(list.Meshes().size(), 3u);

    Destroy(c);
    // Destruction takes effect at the end of a frame, so the list is read after a step.
    engine.Step(1.0f / 60);
    EXPECT_FALSE(Listed(list.Meshes(), meshC));
    EXPECT_EQ(list.Meshes().size(), 2u);
    // This object carries a mesh, a line and an effect, so one destruction has to clean three
    // lists and leave meshB alone.
    Destroy(a);
    engine.Step(1.0f / 60);
    EXPECT_EQ(list.Meshes(), std::vector<MeshRenderer*>{&meshB});
    EXPECT_TRUE(list.Lines().empty());
    EXPECT_TRUE(list.Effects().empty());
}

TEST(DrawList, CopiesAreListedOnTheirOwnAndTemplatesNever) {
    Engine engine;
    SceneObject& original = CreateObject(engine, "Original");
    auto& mesh = original.AddComponent<MeshRenderer>(MeshKind::Box);
    SceneObject& copy = Instantiate(engine, original);
    const DrawList& list = engine.System<DrawList>();
    ASSERT_EQ(list.Meshes().size(), 2u);
    MeshRenderer* copied = copy.GetComponent<MeshRenderer>();
    EXPECT_TRUE(Listed(list.Meshes(), *copied));
    // The copy has its own enabled flag and its own entry, so disabling the original leaves
    // exactly one mesh.
    mesh.SetEnabled(false);
    EXPECT_EQ(list.Meshes(), std::vector<MeshRenderer*>{copied});

    // An object in the template store can hold an enabled renderer and still add nothing: the
    // count stays at the one copied mesh.
    SceneObject& stored = Resources::TemplateStore().Create("Template", nullptr);
    stored.AddComponent<MeshRenderer>(MeshKind::Box);
    EXPECT_EQ(list.Meshes().size(), 1u);
    // The template store is reached without the engine, so it is emptied here to keep this
    // template out of later tests.
    Resources::ClearBuiltTemplates();
}

}  // namespace
}  // namespace boltsquad
