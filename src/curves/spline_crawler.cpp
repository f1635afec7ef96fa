#include "curves/spline_crawler.h"

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/scene_object.h"

namespace boltsquad {

void SplineCrawler::OnFrame() {
    const BezierSpline* path = spline.Get();
    if (!path || progress > 1) return;
    const auto step = PassStep(*this, duration, _durationWarning, "SplineCrawler");
    if (!step) return;
    WalkPath(progress, goingForward, *step, PathEndOfMode(static_cast<std::int32_t>(mode)));
    Object().SetPosition(path->GetPoint(progress));
    if (!LookForward) return;
    // Where the path has no direction (control points on top of each other) there is nothing to
    // turn towards: the crawler keeps the rotation it has.
    const glm::vec3 direction = path->GetDirection(progress);
    if (glm::dot(direction, direction) == 0) return;
    Object().SetRotation(glm::rotation(glm::vec3(1, 0, 0), glm::normalize(direction)));
}

}  // namespace boltsquad
