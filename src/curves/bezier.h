#pragma once
// Bézier evaluation: points and first derivatives of quadratic and cubic curves in Bernstein
// form. The parameter is clamped to 0..1, and a parameter that is not a finite number (a
// progress divided by a zero duration, say) counts as 0, so no caller can read past an end.
#include <glm/vec3.hpp>

namespace boltsquad::Bezier {

// `t` clamped to 0..1; NaN and the infinities give 0.
float ClampParameter(float t);

glm::vec3 GetPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float t);
glm::vec3 GetFirstDerivative(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float t);

glm::vec3 GetPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t);
glm::vec3 GetFirstDerivative(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t);

}  // namespace boltsquad::Bezier
