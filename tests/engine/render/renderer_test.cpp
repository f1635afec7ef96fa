/*
 * Checks that instantiating a template points a component's material handle at the copy's own
 * material, the first one its copied MeshRenderer holds, and not at the template's.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/material.h"
#include "engine/core/resources.h"
#include "engine/render/mesh_renderer.h"

namespace boltsquad {
namespace {

class EngineTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(EngineTest, CopyRepointsHandlesToTheMaterialsOfCopiedRenderers) {
    class Tinter : public ComponentOf<Tinter> {
    public:
        Handle<Material> Body;
    };
    Resources::RegisterTemplate("Test/Tinted", [](SceneObject& root) {
        auto& renderer = root.AddComponent<MeshRenderer>();
        // The handle is made from the reference AddMaterial returns, so it names the renderer's
        // entry and not the temporary passed in.
        Material& body = renderer.AddMaterial(Material("body", Colour(1, 0, 0, 1)));
        root.AddComponent<Tinter>().Body = Handle<Material>(body);
    });
    SceneObject& copy = Instantiate(engine, *Resources::Load("Test/Tinted"));
    EXPECT_EQ(copy.GetComponent<Tinter>()->Body.Get(), copy.GetComponent<MeshRenderer>()->GetMaterial(0));
}

}  // namespace
}  // namespace boltsquad
