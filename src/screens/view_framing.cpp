#include "screens/view_framing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "progress/events_name.h"

namespace boltsquad {

glm::vec3 FrameBox(const glm::quat& rotation, float fovDegrees, float aspect, const FramingBox& box,
                   FreeBand band, float margin) {
    if (band.Top - band.Bottom <= 2 * margin + 0.05f || band.Right - band.Left <= 2 * margin + 0.05f)
        band = FreeBand{};
    aspect = std::max(aspect, 0.05f);
    const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    const glm::vec3 centre = (box.Min + box.Max) * 0.5f;
    const float k = std::tan(glm::radians(std::clamp(fovDegrees, 1.0f, 179.0f)) / 2);
    // The band's edges and the sides in normalised device units (-1 to 1).
    const float top = 2 * (band.Top - margin) - 1;
    const float bottom = 2 * (band.Bottom + margin) - 1;
    const float leftEdge = (2 * (band.Left + margin) - 1) * aspect;
    const float rightEdge = (2 * (band.Right - margin) - 1) * aspect;

    // The corners in the camera's axes, from the box's centre. The camera stands at
    // centre + right t + up s - forward d, where a corner sits at (x - t, y - s, z + d).
    std::array<glm::vec3, 8> corners;
    float nearest = -std::numeric_limits<float>::max();
    for (int n = 0; n < 8; ++n) {
        const glm::vec3 v = box.Corner(n) - centre;
        corners[n] = {glm::dot(v, right), glm::dot(v, up), glm::dot(v, forward)};
        nearest = std::max(nearest, -corners[n].z);
    }
    // The ranges of s and t that keep every corner in the band at distance d; both widen as d grows.
    struct Fit {
        float SLow, SHigh, TLow, THigh;
        bool Fits() const { return SLow <= SHigh && TLow <= THigh; }
    };
    auto fit = [&](float d) {
        Fit f{-std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
              -std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        for (const glm::vec3& c : corners) {
            const float depth = (c.z + d) * k;
            f.SLow = std::max(f.SLow, c.y - depth * top);
            f.SHigh = std::min(f.SHigh, c.y - depth * bottom);
            f.TLow = std::max(f.TLow, c.x - depth * rightEdge);
            f.THigh = std::min(f.THigh, c.x - depth * leftEdge);
        }
        return f;
    };
    float low = nearest + 0.5f;
    float high = low + 1;
    while (!fit(high).Fits() && high < 1e4f) high = low + (high - low) * 2;
    for (int n = 0; n < 40; ++n) {
        const float mid = (low + high) / 2;
        if (fit(mid).Fits()) high = mid;
        else low = mid;
    }
    const Fit f = fit(high);
    const float s = (f.SLow + f.SHigh) / 2;
    const float t = (f.TLow + f.THigh) / 2;
    return centre + right * t + up * s - forward * high;
}

void ViewFraming::OnEnable() {
    ListenEvent<BattleStartEvent>(EngineOf(*this), Delegate<void()>::Bind(this, &ViewFraming::OnBattleStart));
}

void ViewFraming::OnDisable() {
    StopListeningEvent<BattleStartEvent>(EngineOf(*this),
                                         Delegate<void()>::Bind(this, &ViewFraming::OnBattleStart));
}

void ViewFraming::OnBattleStart() { _battleStarted = true; }

namespace {

// Where an element rests: a button's pulse or press scales it about its pivot.
Rect2D RestingRect(const UiRect& rect) {
    Rect2D r = rect.ScreenRect();
    const glm::vec2 pivot = rect.ScreenPosition();
    const glm::vec2 scale = glm::max(glm::abs(glm::vec2(rect.Object().LocalScale())), glm::vec2(1e-3f));
    r.Min = pivot + (r.Min - pivot) / scale;
    r.Max = pivot + (r.Max - pivot) / scale;
    return r;
}

}  // namespace

void ViewFraming::AddLandscapePlace(UiRect* rect, glm::vec2 anchor, glm::vec2 position) {
    if (!rect) return;
    _landscapePlaces.push_back(
        {rect, rect->AnchorMin(), rect->AnchorMax(), rect->AnchoredPosition(), anchor, position});
}

void ViewFraming::PlaceForShape(bool landscape) {
    for (const LandscapePlace& place : _landscapePlaces) {
        UiRect* rect = place.Rect.Get();
        if (!rect) continue;
        if (landscape) {
            rect->SetAnchors(place.Anchor, place.Anchor);
            rect->SetAnchoredPosition(place.LandscapePosition);
        } else {
            rect->SetAnchors(place.AnchorMin, place.AnchorMax);
            rect->SetAnchoredPosition(place.Position);
        }
    }
}

Rect2D ViewFraming::FramedRect() const {
    Rect2D r{glm::vec2(1e9f), glm::vec2(-1e9f)};
    const Camera* camera = _camera.Get();
    if (!camera) return {};
    for (int n = 0; n < 8; ++n) {
        const glm::vec2 p(camera->WorldToScreenPoint(_box.Corner(n)));
        r.Min = glm::min(r.Min, p);
        r.Max = glm::max(r.Max, p);
    }
    return r;
}

bool ViewFraming::Covered(const Rect2D& view) const {
    for (const auto& handle : _covers) {
        const UiRect* rect = handle.Get();
        if (!rect || !rect->Object().ActiveInHierarchy()) continue;
        const Rect2D r = RestingRect(*rect);
        if (r.Min.x < view.Max.x && view.Min.x < r.Max.x && r.Min.y < view.Max.y && view.Min.y < r.Max.y)
            return true;
    }
    return false;
}

FreeBand ViewFraming::CurrentBand(float fromX, float toX) const {
    FreeBand band;
    const glm::vec2 screen = glm::max(Screen::Size(EngineOf(*this)), glm::vec2(1));
    const float height = screen.y;
    band.Left = std::clamp(fromX / screen.x, 0.0f, 1.0f);
    band.Right = std::clamp(toX / screen.x, 0.0f, 1.0f);
    for (const auto& handle : _covers) {
        const UiRect* rect = handle.Get();
        if (!rect || !rect->Object().ActiveInHierarchy()) continue;
        const Rect2D r = RestingRect(*rect);
        if (r.Max.x <= fromX || r.Min.x >= toX) continue;
        if (r.Center().y > height / 2) band.Top = std::min(band.Top, r.Min.y / height);
        else band.Bottom = std::max(band.Bottom, r.Max.y / height);
    }
    return band;
}

void ViewFraming::OnFrame() {
    // Only a new screen size frames again: the buttons' own animations (a pulse, a press) must
    // not shake the view.
    if (_framed && Screen::Size(EngineOf(*this)) == _framedScreen) return;
    if (!_battleStarted) {
        Frame();
        return;
    }
    // In the battle the camera follows the battle view, which the new shape places.
    _framedScreen = Screen::Size(EngineOf(*this));
    PlaceBattleView();
}

void ViewFraming::PlaceBattleView() {
    const Camera* camera = _camera.Get();
    SceneObject* view = _battleView.Get();
    if (!camera || !view || !_battleViewFor) return;
    const auto [position, lookAt] = _battleViewFor(camera->Aspect());
    view->SetPosition(position);
    view->LookAt(lookAt);
}

void ViewFraming::Frame() {
    Camera* camera = _camera.Get();
    if (!camera) return;
    _framed = true;
    _framedScreen = Screen::Size(EngineOf(*this));
    // Square screens and those nearly so take the side layout too: stacked at the bottom, the
    // buttons would take a third of a square screen's height from the grid.
    PlaceForShape(_framedScreen.x * SideLayoutHeight > _framedScreen.y * SideLayoutWidth);
    SceneObject& object = camera->Object();
    auto place = [&](FreeBand band) {
        object.SetPosition(
            FrameBox(object.Rotation(), camera->FieldOfView, camera->Aspect(), _box, band, Margin));
    };
    // The band across the whole width, clear of every element; or the part of the screen left
    // of the elements standing at the right edge, clear of those that reach into it. The one
    // that frames the grid larger wins.
    float cut = _framedScreen.x;
    for (const auto& handle : _covers)
        if (const UiRect* rect = handle.Get(); rect && rect->Object().ActiveInHierarchy()) {
            const Rect2D r = RestingRect(*rect);
            if (r.Min.x > _framedScreen.x / 2) cut = std::min(cut, r.Min.x);
        }
    FreeBand best = CurrentBand();
    place(best);
    const float bestSize = FramedRect().Size().x;
    if (cut < _framedScreen.x) {
        const FreeBand leftPart = CurrentBand(0, cut);
        place(leftPart);
        const Rect2D view = FramedRect();
        if (view.Size().x > bestSize && !Covered(view)) best = leftPart;
    }
    place(best);
    PlaceBattleView();
}

}  // namespace boltsquad
