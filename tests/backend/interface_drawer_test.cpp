/*
 * Builds small scenes of canvases, images, buttons and text, passes them through InterfaceDrawer
 * into a QuadBatch, and checks the vertices that come out. A test places elements under canvases,
 * calls Draw and reads the result by index: a quad is four vertices in a row, so quad n starts at
 * v[4n]. Pixels turns clip positions back into screen pixels, the units the rectangles are given
 * in. Each Draw replaces _runs, so the runs must be read before drawing again.
 */
#include "backend/interface_drawer.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"

namespace boltsquad {
namespace {

// The engine's screen, the view and Pixels must all use this one size, or the positions checked
// below would be scaled wrongly. A vertex at the clip centre comes back as (270, 480).
constexpr glm::vec2 Viewport{540, 960};

// Pixels from the bottom left of a quad vertex on the screen.
glm::vec2 Pixels(const QuadVertex& v) { return (glm::vec2(v.Clip) / v.Clip.w * 0.5f + 0.5f) * Viewport; }

class InterfaceDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(engine, static_cast<int>(Viewport.x), static_cast<int>(Viewport.y));
        // A failed ASSERT here makes gtest skip the test body, so nothing is laid out with a font
        // that did not open.
        ASSERT_TRUE(_font.Open(Resources::AssetFolder() / "fonts" / "DejaVuSans-Bold.ttf"));
        SceneObject& cameraObject = CreateObject(engine, "Camera");
        // Stands back from z = 0, so that a world canvas there is in view; the sort order test
        // moves its canvas to z = -20 to get behind the camera.
        cameraObject.SetPosition({0, 0, -10});
        _camera = &cameraObject.AddComponent<Camera>();
    }
    SceneObject& ScreenCanvas(int sortOrder = 0) {
        SceneObject& o = CreateObject(engine, "Hud");
        Canvas& canvas = o.AddComponent<Canvas>();
        // Keeps one canvas unit at one screen pixel, so element sizes compare directly with
        // Pixels.
        canvas.ScaleMode = CanvasScaleMode::ConstantPixelSize;
        canvas.SortOrder = sortOrder;
        return o;
    }
    // The offset runs from the parent's bottom left corner to the element's own: {50, 100} with
    // size {200, 40} covers x 50 to 250 and y 100 to 140.
    static SceneObject& Element(SceneObject& parent, glm::vec2 bottomLeft, glm::vec2 size) {
        SceneObject& o = CreateObject("Element", &parent);
        o.AddComponent<UiRect>().Place({0, 0}, bottomLeft, size, {0, 0});
        return o;
    }
    // Draws the scene's canvases; answers the quads in drawing order.
    std::vector<QuadVertex> Draw() {
        InterfaceDrawer drawer;
        // The whole scene is offered to the drawer between Begin and the first quads. World
        // canvases are added before screen ones, so that the interface on the screen covers them.
        drawer.Begin();
        for (const auto& object : engine.Scene().Objects())
            for (const auto& component : object->Components()) drawer.Consider(*component);
        QuadBatch quads;
        const ViewState view = ViewState::From(_camera, Viewport);
        drawer.AddWorldCanvases(quads, _font, view);
        drawer.AddScreenCanvases(quads, _font, view);
        _runs = quads.Runs();
        return quads.Vertices();
    }

    Engine engine;
    FontAtlas _font;
    std::vector<PictureRun> _runs;  // of the last Draw
    Camera* _camera = nullptr;
};

TEST_F(InterfaceDrawerTest, ImagesBecomeQuadsOverTheirRectanglesCutByTheirFill) {
    SceneObject& hud = ScreenCanvas();
    Element(hud, {50, 100}, {200, 40}).AddComponent<Image>().SetColour({1, 0, 0, 1});
    Image& bar = Element(hud, {50, 200}, {200, 40}).AddComponent<Image>();
    bar.Type = ImageType::Filled;
    bar.SetFillAmount(0.25f);
    Element(hud, {0, 0}, {10, 10}).AddComponent<Image>().SetColour({1, 1, 1, 0});  // invisible
    SceneObject& hidden = Element(hud, {0, 0}, {10, 10});
    hidden.AddComponent<Image>();
    hidden.SetActive(false);

    const std::vector<QuadVertex> v = Draw();
    ASSERT_EQ(v.size(), 8u) << "two drawn images; transparent and inactive ones are skipped";
    // Vertex 0 of a quad is its bottom left and vertex 2 the opposite corner: 50 + 200 = 250 and
    // 100 + 40 = 140.
    EXPECT_NEAR(Pixels(v[0]).x, 50, 0.01f);
    EXPECT_NEAR(Pixels(v[0]).y, 100, 0.01f);
    EXPECT_NEAR(Pixels(v[2]).x, 250, 0.01f);
    EXPECT_NEAR(Pixels(v[2]).y, 140, 0.01f);
    EXPECT_EQ(v[0].Colour, glm::vec4(1, 0, 0, 1));
    EXPECT_NEAR(Pixels(v[6]).x - Pixels(v[4]).x, 50, 0.01f) << "a quarter of the bar's width";
}

TEST_F(InterfaceDrawerTest, APictureFillsItsRectangleWithItsColourAsTintAndItsOwnTexture) {
    auto picture = std::make_shared<Picture>();
    picture->Width = picture->Height = 2;
    // Two by two pixels of four bytes each, all opaque white, so the tint alone decides the
    // colour.
    picture->Pixels.assign(16, 255);
    SceneObject& hud = ScreenCanvas();
    Element(hud, {0, 0}, {10, 10}).AddComponent<Image>("Disc");  // no picture: its shape
    Image& portrait = Element(hud, {100, 200}, {80, 40}).AddComponent<Image>("Disc");
    portrait.Picture = picture;
    portrait.SetColour({0.5f, 0.5f, 0.5f, 1});
    Image& bar = Element(hud, {100, 300}, {80, 40}).AddComponent<Image>();
    bar.Picture = picture;
    bar.Type = ImageType::Filled;
    bar.SetFillAmount(0.25f);
    Element(hud, {0, 0}, {10, 10}).AddComponent<Image>();  // after them: the atlas again

    const std::vector<QuadVertex> v = Draw();
    ASSERT_EQ(v.size(), 16u);
    EXPECT_EQ(static_cast<QuadShape>(v[0].Style.x), QuadShape::Disc);
    EXPECT_EQ(static_cast<QuadShape>(v[4].Style.x), QuadShape::Picture) << "the picture, not the disc";
    EXPECT_NEAR(Pixels(v[4]).x, 100, 0.01f);
    EXPECT_NEAR(Pixels(v[6]).x, 180, 0.01f) << "stretched to its rectangle";
    EXPECT_NEAR(Pixels(v[6]).y, 240, 0.01f);
    EXPECT_EQ(v[4].Colour, glm::vec4(0.5f, 0.5f, 0.5f, 1)) << "tinted by its colour";
    EXPECT_EQ(v[4].Uv, glm::vec2(0, 1)) << "the bottom left shows the picture's last row";
    EXPECT_EQ(v[6].Uv, glm::vec2(1, 0));
    // Vertex 10 is the right edge of the third quad. At a fill of 0.25 it stops a quarter of the
    // way across the picture; a squeezed picture would reach 1 there.
    EXPECT_NEAR(v[10].Uv.x, 0.25f, 1e-5f) << "a fill cuts the picture, not squeezes it";
    ASSERT_EQ(_runs.size(), 2u) << "one run for both pictured quads, then the atlas";
    // First counts quads, not vertices. Quad 0 precedes the first run and needs none, quads 1 and
    // 2 share the picture, and the run at quad 3 has a null picture to go back to the atlas.
    EXPECT_EQ(_runs[0].First, 1);
    EXPECT_EQ(_runs[0].Picture.get(), picture.get());
    EXPECT_EQ(_runs[1].First, 3);
    EXPECT_EQ(_runs[1].Picture, nullptr);
}

TEST_F(InterfaceDrawerTest, ButtonsGetRoundCornersAndAShadowBelow) {
    SceneObject& hud = ScreenCanvas();
    SceneObject& button = Element(hud, {100, 100}, {300, 100});
    button.AddComponent<Image>().SetColour({1, 0.6f, 0.1f, 1});
    button.AddComponent<Button>();
    const std::vector<QuadVertex> v = Draw();
    // One image gives two quads because its object is also a button: the shadow is v[0] to v[3],
    // the face v[4] to v[7].
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(static_cast<QuadShape>(v[4].Style.x), QuadShape::RoundedRect);
    EXPECT_GT(v[4].Style.y, 0) << "a corner radius";
    EXPECT_LT(Pixels(v[0]).y, Pixels(v[4]).y) << "the shadow is drawn first, lower";
    EXPECT_LT(v[0].Colour.x, v[4].Colour.x) << "and darker";
}

TEST_F(InterfaceDrawerTest, TextIsLaidOutInItsBoxWithAnOutlineWhenLight) {
    SceneObject& hud = ScreenCanvas();
    Text& dark = Element(hud, {20, 500}, {300, 60}).AddComponent<Text>("GET 100", 40);
    dark.SetColour({0.1f, 0.1f, 0.1f, 1});
    dark.Alignment = UiAlignment::MiddleCenter;
    std::vector<QuadVertex> v = Draw();
    // The space in "GET 100" takes up width but gets no quad, which leaves six of the seven
    // characters.
    ASSERT_EQ(v.size(), 6u * 4) << "one quad per visible character";
    for (const QuadVertex& q : v) {
        const glm::vec2 p = Pixels(q);
        EXPECT_GE(p.x, 20);
        EXPECT_LE(p.x, 320);
        // The box spans y 500 to 560; five pixels of slack are allowed above and below, none at
        // the sides.
        EXPECT_GE(p.y, 495);
        EXPECT_LE(p.y, 565);
    }
    dark.SetColour({1, 1, 1, 1});
    v = Draw();
    EXPECT_EQ(v.size(), 2u * 6 * 4) << "light text gets an outline quad under each character";

    // Text far too wide for its box shrinks to fit it.
    dark.Value = "GET FIGHTERS FOR 100 EACH";
    // Dark again, so that no outline quads widen the measured extent.
    dark.SetColour({0.1f, 0.1f, 0.1f, 1});
    v = Draw();
    float right = 0, left = 1e9f;
    for (const QuadVertex& q : v) right = std::max(right, Pixels(q).x), left = std::min(left, Pixels(q).x);
    EXPECT_LE(right - left, 300.5f);
}

TEST_F(InterfaceDrawerTest, ScreenCanvasesDrawInSortOrderAfterWorldCanvases) {
    // The canvases are created in the reverse of the expected order, with the world canvas last,
    // so drawing them in creation order would fail the test.
    SceneObject& top = ScreenCanvas(5);
    Element(top, {0, 0}, {10, 10}).AddComponent<Image>().SetColour({0, 0, 1, 1});
    SceneObject& below = ScreenCanvas(-1);
    Element(below, {0, 0}, {10, 10}).AddComponent<Image>().SetColour({0, 1, 0, 1});
    SceneObject& label = CreateObject(engine, "Overhead");
    label.SetPosition({1, 2, 0});
    label.AddComponent<Canvas>(CanvasRenderMode::WorldSpace).WorldSize = {100, 20};
    label.GetComponent<UiRect>()->SetSize({100, 20});
    Element(label, {0, 0}, {100, 20}).AddComponent<Image>("star").SetColour({1, 1, 0, 1});

    const std::vector<QuadVertex> v = Draw();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].Colour, glm::vec4(1, 1, 0, 1)) << "world canvases first";
    EXPECT_EQ(static_cast<QuadShape>(v[0].Style.x), QuadShape::Star);
    EXPECT_EQ(v[4].Colour, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(v[8].Colour, glm::vec4(0, 0, 1, 1));
    // The star sits where the canvas's centre projects.
    const glm::vec3 centre = _camera->WorldToScreenPoint({1, 2, 0});
    glm::vec2 mean(0);
    // The mean of a quad's four corners is its centre, whatever size the projection gives it.
    for (int i = 0; i < 4; ++i) mean += Pixels(v[i]) / 4.0f;
    EXPECT_NEAR(mean.x, centre.x, 1);
    EXPECT_NEAR(mean.y, centre.y, 1);

    // Behind the camera a world canvas is not drawn.
    label.SetPosition({0, 0, -20});
    // Only the two screen quads are left, four vertices each.
    EXPECT_EQ(Draw().size(), 8u);
}

}  // namespace
}  // namespace boltsquad
