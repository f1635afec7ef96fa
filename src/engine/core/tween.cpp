/*
 * Runs timed changes of positions, scales, rotations and colours. The builder functions at the end
 * register a tween with the engine's TweenSystem, whose Advance moves each active one forward,
 * eases its progress and hands the result to Apply. The starting value is read on the first step
 * after any delay, not when the tween is built. Tweens hold raw pointers to what they change, so
 * both Advance and a completing Kill check the target's token before touching it. Killing only
 * marks a tween; the end of an Advance takes it off the list.
 */
#include "engine/core/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

// Maps progress to eased progress. The input is clamped to 0..1 but the result is not: OutBack
// rises to about 1.1 near t = 0.58 before settling on 1, and InBack mirrors it by dipping to about
// -0.1. Whatever consumes the result must therefore cope with values outside 0..1.
float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float pi = 3.14159265358979f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        }
        case Ease::InBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            return c3 * t * t * t - c1 * t * t;
        }
        // Four parabolas that meet at height 1, with low points of 0, 0.75, 0.9375 and 0.984375.
        // For t = 0.5 the second applies: t becomes about -0.045 and the result about 0.766.
        case Ease::OutBounce: {
            const float n1 = 7.5625f, d1 = 2.75f;
            if (t < 1 / d1) return n1 * t * t;
            if (t < 2 / d1) {
                t -= 1.5f / d1;
                return n1 * t * t + 0.75f;
            }
            if (t < 2.5f / d1) {
                t -= 2.25f / d1;
                return n1 * t * t + 0.9375f;
            }
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
        case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
    }
    return t;
}

// Without `complete` the value stays wherever the last step left it and no callback runs. With it,
// a live target jumps to progress 1 first, and a tween that has not started yet captures its start
// so that Apply has something to work from. If the target is already gone, even a completing kill
// ends silently.
void Tween::Kill(bool complete) {
    if (!Active()) return;
    if (complete && _target && _target->Target) {
        if (!_captured) Capture();
        _captured = true;
        // Endless tweens have a negative loop count, so the loop index is floored at 0.
        Apply(1.0f, std::max(0, _loops - 1));
        _finished = true;
        if (_onComplete) _onComplete();
        return;
    }
    _killed = true;
}

// A tween reads and writes either through the member pointers in `_vec3` or through its two
// functions; a set `_vec3.Object` takes precedence here and in Apply.
void Tween::Capture() {
    if (_vec3.Object) _vec3.From = (_vec3.Object->*_vec3.Get)();
    else if (_capture) _capture();
}

void Tween::Apply(float eased, int loop) {
    if (_vec3.Object) (_vec3.Object->*_vec3.Set)(_vec3.From + (_vec3.To - _vec3.From) * eased);
    else if (_apply) _apply(eased, loop);
}

TweenPtr TweenSystem::Add(const HandleTarget& target, float duration, std::function<void()> capture,
                          std::function<void(float, int)> apply) {
    auto t = std::make_shared<Tween>();
    // The token tells whether the target still exists, while the plain address is only compared,
    // to find the tweens of one target.
    t->_target = target.Token();
    t->_targetId = &target;
    // A duration that is not a finite number of seconds ends the tween on its first step.
    t->_duration = std::isfinite(duration) && duration > 0 ? duration : 0.0f;
    t->_capture = std::move(capture);
    t->_apply = std::move(apply);
    (_advancing ? _added : _tweens).push_back(t);
    return t;
}

void TweenSystem::Advance(float scaledDt, float unscaledDt) {
    // While this is set, Add puts new tweens in `_added`, so callbacks can start tweens without
    // growing the list being walked. Those take their first step in the next Advance.
    _advancing = true;
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        auto t = _tweens[i];  // keep alive through its callbacks
        if (!t->Active()) continue;
        if (!t->_target || !t->_target->Target) {
            t->_killed = true;  // the target is gone: end silently
            continue;
        }
        float dt = t->_unscaled ? unscaledDt : scaledDt;
        // Time left over from the delay goes into the tween: a delay of 0.25 and a step of 0.5
        // start it 0.25 seconds in.
        if (t->_delay > 0) {
            t->_delay -= dt;
            if (t->_delay > 0) continue;
            dt = -t->_delay;
            t->_delay = 0;
        }
        if (!t->_captured) {
            t->_captured = true;
            t->Capture();
        }
        t->_elapsed += dt;
        // A zero duration counts as a finished loop on every step, which also keeps it out of the
        // divisions below.
        bool loopEnded = t->_duration <= 0 || t->_elapsed >= t->_duration;
        float raw = t->_duration <= 0 ? 1.0f : std::min(1.0f, t->_elapsed / t->_duration);
        // Odd loops of a yoyo run in reverse: on loop 1, a raw progress of 0.25 is eased as 0.75.
        bool backwards = t->_loopType == LoopType::Yoyo && (t->_loop % 2 == 1);
        float progress = backwards ? 1 - raw : raw;
        float eased = t->_linearAlways ? progress : Evaluate(t->_ease, progress);
        t->Apply(eased, t->_loop);
        if (!loopEnded) continue;
        ++t->_loop;
        // A negative count repeats until killed; 0 and 1 both play once. The time past the end
        // carries over, so with a duration of 1 an elapsed 1.25 begins the next loop at 0.25. One
        // step ends at most one loop, however long it is.
        if (t->_loops < 0 || t->_loop < t->_loops) {
            t->_elapsed = t->_duration > 0 ? std::fmod(t->_elapsed, t->_duration) : 0;
            continue;
        }
        t->_finished = true;
        if (t->_onComplete) t->_onComplete();
    }
    _advancing = false;
    // Finished and killed tweens leave only now, so the indices above stay valid during the walk.
    std::erase_if(_tweens, [](const TweenPtr& t) { return !t->Active(); });
    for (auto& t : _added) _tweens.push_back(t);
    _added.clear();
}

// Returns how many active tweens it ended. Both lists are searched because a callback inside
// Advance may have just started a tween on the same target.
int TweenSystem::Kill(const void* target, bool complete) {
    int n = 0;
    // A completion may add tweens to the list: those are not this kill's, so the walk stops at
    // the length the list had, and holds each tween it reaches while its callback runs.
    auto kill = [&](std::vector<TweenPtr>& list) {
        const std::size_t count = list.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!(list[i]->Active() && list[i]->_targetId == target)) continue;
            const TweenPtr t = list[i];
            t->Kill(complete);
            ++n;
        }
    };
    kill(_tweens);
    kill(_added);
    return n;
}

// Marks without completing, so no callback runs and the lists keep their length, even when called
// from within Advance.
void TweenSystem::KillAll() {
    for (auto& t : _tweens) t->_killed = true;
    for (auto& t : _added) t->_killed = true;
}

bool TweenSystem::IsTweening(const void* target) const {
    auto active = [&](const TweenPtr& t) { return t->Active() && t->_targetId == target; };
    return std::any_of(_tweens.begin(), _tweens.end(), active) ||
           std::any_of(_added.begin(), _added.end(), active);
}

// ---- The tweens

namespace {
TweenSystem& Tweens(const SceneObject& object) { return EngineOf(object).Tweens(); }

template <class T>
T Lerp(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}

}  // namespace

// A vec3 tween from the value `get` reads when it starts to `target`, written through `set`.
TweenPtr Vec3Tween(SceneObject& object, glm::vec3 target, float duration,
                   glm::vec3 (SceneObject::*get)() const, void (SceneObject::*set)(glm::vec3)) {
    // Both functions stay null because the `_vec3` record set next does their work; its start
    // value is a placeholder until Capture.
    TweenPtr t = Tweens(object).Add(object, duration, nullptr, nullptr);
    t->_vec3 = {&object, get, set, glm::vec3(0), target};
    return t;
}

TweenPtr MoveTo(SceneObject& object, glm::vec3 worldTarget, float duration) {
    return Vec3Tween(object, worldTarget, duration, &SceneObject::Position, &SceneObject::SetPosition);
}

TweenPtr LocalMoveTo(SceneObject& object, glm::vec3 localTarget, float duration) {
    return Vec3Tween(object, localTarget, duration, &SceneObject::LocalPosition,
                     &SceneObject::SetLocalPosition);
}

TweenPtr ScaleTo(SceneObject& object, glm::vec3 target, float duration) {
    return Vec3Tween(object, target, duration, &SceneObject::LocalScale, &SceneObject::SetLocalScale);
}

TweenPtr ScaleTo(SceneObject& object, float target, float duration) {
    return ScaleTo(object, glm::vec3(target), duration);
}

namespace {
// Interpolates between orientations, not angles, so the turn is at most 180 degrees: from no
// rotation, a yaw of 270 turns 90 the other way and 360 does not turn at all. The start is shared
// because one function writes it and the other reads it later.
TweenPtr RotationTween(SceneObject& object, glm::vec3 euler, float duration, bool local) {
    auto start = std::make_shared<glm::quat>();
    glm::quat end = EulerToQuat(euler);
    SceneObject* o = &object;
    return Tweens(object).Add(
        object, duration, [o, start, local] { *start = local ? o->LocalRotation() : o->Rotation(); },
        [o, start, end, local](float t, int) {
            glm::quat target = end;
            if (glm::dot(*start, target) < 0) target = -target;  // the shortest way
            glm::quat q = glm::normalize(glm::slerp(*start, target, t));
            if (local) o->SetLocalRotation(q);
            else o->SetRotation(q);
        });
}
}  // namespace

TweenPtr RotateTo(SceneObject& object, glm::vec3 eulerDegrees, float duration) {
    return RotationTween(object, eulerDegrees, duration, false);
}

TweenPtr LocalRotateTo(SceneObject& object, glm::vec3 eulerDegrees, float duration) {
    return RotationTween(object, eulerDegrees, duration, true);
}

// Adds a parabola per jump to the straight path. The term 4 * hop * (1 - hop) peaks at 1 halfway:
// with 2 jumps, progress 0.25 is at full height and 0.5 is back on the line.
TweenPtr JumpTo(SceneObject& object, glm::vec3 worldTarget, float height, int jumps, float duration) {
    auto start = std::make_shared<glm::vec3>();
    SceneObject* o = &object;
    jumps = std::max(1, jumps);
    auto t = Tweens(object).Add(
        object, duration, [o, start] { *start = o->Position(); },
        [o, start, worldTarget, height, jumps](float p, int) {
            glm::vec3 pos = Lerp(*start, worldTarget, p);
            float hop = std::fmod(p * static_cast<float>(jumps), 1.0f);
            // Matters when a caller sets an ease that exceeds 1, where the remainder would
            // otherwise begin another hop.
            if (p >= 1.0f) hop = 0;
            pos.y += height * 4 * hop * (1 - hop);
            o->SetPosition(pos);
        });
    t->SetEase(Ease::Linear);
    return t;
}

namespace {
// A punch of one local vector (`get`, `set`): a damped oscillation of `vibrato` swings,
// overshooting back by `elasticity`, that always ends where it started.
template <class Get, class Set>
TweenPtr Punch(SceneObject& object, Get get, Set set, glm::vec3 punch, float duration, int vibrato,
               float elasticity) {
    // The resting value is whatever is read at the start, so a punch begun while another is
    // displacing the same value returns to that displaced value.
    auto start = std::make_shared<glm::vec3>();
    SceneObject* o = &object;
    vibrato = std::max(1, vibrato);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    auto t = Tweens(object).Add(
        object, duration, [o, start, get] { *start = (o->*get)(); },
        [o, start, set, punch, vibrato, elasticity](float p, int) {
            if (p >= 1.0f) {
                (o->*set)(*start);
                return;
            }
            constexpr float pi = 3.14159265358979f;
            // Each swing is half a sine wave, fading linearly. With vibrato 2 and elasticity 0.5,
            // progress 0.25 gives 0.75 of the punch and progress 0.75 gives -0.125 of it.
            float swing = std::sin(p * pi * static_cast<float>(vibrato));
            if (swing < 0) swing *= elasticity;
            (o->*set)(*start + punch * swing * (1 - p));
        });
    t->IgnoreEase();
    return t;
}
}  // namespace

TweenPtr PunchScaleTween(SceneObject& object, glm::vec3 punch, float duration, int vibrato,
                         float elasticity) {
    return Punch(object, &SceneObject::LocalScale, &SceneObject::SetLocalScale, punch, duration, vibrato,
                 elasticity);
}

TweenPtr PunchPositionTween(SceneObject& object, glm::vec3 punch, float duration, int vibrato,
                            float elasticity) {
    return Punch(object, &SceneObject::LocalPosition, &SceneObject::SetLocalPosition, punch, duration,
                 vibrato, elasticity);
}

// The material itself is the tween's target, so its tweens end with it and are killed through it,
// not through an object that shows it.
TweenPtr ColourTo(Engine& engine, Material& material, Colour target, float duration,
                  const std::string& property) {
    auto start = std::make_shared<Colour>();
    Material* m = &material;
    return engine.Tweens().Add(
        material, duration, [m, start, property] { *start = m->GetColour(property); },
        [m, start, target, property](float t, int) { m->SetColour(property, Lerp(*start, target, t)); });
}

// Taking a HandleTarget gives the same base address that Add stored, which the comparison of plain
// pointers in Kill relies on.
int KillTweens(Engine& engine, const HandleTarget& target, bool complete) {
    return engine.Tweens().Kill(&target, complete);
}

int KillTweens(SceneObject& object, bool complete) { return KillTweens(EngineOf(object), object, complete); }

}  // namespace boltsquad
