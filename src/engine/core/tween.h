#pragma once
// Tweens: engine-driven animations of a placement, a scale or a material colour towards a
// target over a duration. Start values are taken when the tween first advances, so a tween
// made now and one made after a move both start from where the target is then.
//
//   MoveTo(obj, {0, 2, 0}, 0.5f)->SetEase(Ease::OutQuad).OnComplete([] { ... });
//
// Keeping the returned pointer is safe after the tween ends; Kill on an ended tween does nothing.
//
// The default easing is Ease::OutQuad. A tween whose target is destroyed ends silently:
// no completion callback. Kill stops a tween where it is, without completing it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/handle.h"
#include "engine/core/material.h"

namespace boltsquad {

class Engine;
class SceneObject;
class Tween;
using TweenPtr = std::shared_ptr<Tween>;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutBack,
    InBack,
    OutBounce,
    InOutSine
};
enum class LoopType { Restart, Yoyo };

float Evaluate(Ease ease, float t);

class Tween {
public:
    Tween& SetEase(Ease ease) {
        _ease = ease;
        return *this;
    }
    // -1 loops for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart) {
        _loops = loops;
        _loopType = type;
        return *this;
    }
    Tween& SetDelay(float seconds) {
        _delay = seconds;
        return *this;
    }
    // Advance with unscaled time instead of scaled time.
    Tween& SetUnscaled(bool unscaled = true) {
        _unscaled = unscaled;
        return *this;
    }
    Tween& OnComplete(std::function<void()> callback) {
        _onComplete = std::move(callback);
        return *this;
    }
    // Punches and shakes shape their own curve; easing does not apply to them.
    Tween& IgnoreEase() {
        _linearAlways = true;
        return *this;
    }
    // Stops where it is; with complete, jumps to the end and calls the completion callback.
    void Kill(bool complete = false);
    bool Active() const { return !_killed && !_finished; }
    float Duration() const { return _duration; }
    const void* Target() const { return _targetId; }

private:
    friend class TweenSystem;
    friend TweenPtr Vec3Tween(SceneObject&, glm::vec3, float, glm::vec3 (SceneObject::*)() const,
                              void (SceneObject::*)(glm::vec3));
    void Capture();
    void Apply(float eased, int loop);
    // A tween of one of an object's vec3 placements (a move or a scale) keeps its values here
    // instead of in callbacks: a battle starts such a tween with every shot.
    struct Vec3Placement {
        SceneObject* Object = nullptr;
        glm::vec3 (SceneObject::*Get)() const = nullptr;
        void (SceneObject::*Set)(glm::vec3) = nullptr;
        glm::vec3 From{0};
        glm::vec3 To{0};
    };
    Vec3Placement _vec3;
    // Apply(eased progress 0..1, loop number)
    std::function<void(float, int)> _apply;
    std::function<void()> _capture;  // takes start values on the first advance
    std::shared_ptr<LifeToken> _target;
    const void* _targetId = nullptr;
    float _duration = 0;
    float _elapsed = 0;
    float _delay = 0;
    Ease _ease = Ease::OutQuad;
    int _loops = 1;
    int _loop = 0;
    LoopType _loopType = LoopType::Restart;
    bool _unscaled = false;
    bool _captured = false;
    bool _killed = false;
    bool _finished = false;
    bool _linearAlways = false;  // punches and shakes shape their own curve
    std::function<void()> _onComplete;
};

class TweenSystem {
public:
    TweenPtr Add(const HandleTarget& target, float duration, std::function<void()> capture,
                 std::function<void(float, int)> apply);
    void Advance(float scaledDt, float unscaledDt);
    // Stops every tween of the target where it is (or completes them).
    int Kill(const void* target, bool complete = false);
    void KillAll();
    std::size_t Count() const { return _tweens.size(); }
    bool IsTweening(const void* target) const;

private:
    std::vector<std::shared_ptr<Tween>> _tweens;
    std::vector<std::shared_ptr<Tween>> _added;
    bool _advancing = false;
};

// ---- The tweens the game uses, each run by its target's engine. Each returns the tween for chaining.
TweenPtr MoveTo(SceneObject& object, glm::vec3 worldTarget, float duration);
TweenPtr LocalMoveTo(SceneObject& object, glm::vec3 localTarget, float duration);
// To Euler angles in degrees, the shortest way.
TweenPtr RotateTo(SceneObject& object, glm::vec3 eulerDegrees, float duration);
TweenPtr LocalRotateTo(SceneObject& object, glm::vec3 eulerDegrees, float duration);
TweenPtr ScaleTo(SceneObject& object, glm::vec3 target, float duration);
TweenPtr ScaleTo(SceneObject& object, float target, float duration);
// Jumps from where the object is to worldTarget in `jumps` hops of `height`.
TweenPtr JumpTo(SceneObject& object, glm::vec3 worldTarget, float height, int jumps, float duration);
// Shakes the local scale by `punch` and settles back where it started.
TweenPtr PunchScaleTween(SceneObject& object, glm::vec3 punch, float duration, int vibrato = 10,
                         float elasticity = 1);
// Shakes the local position by `punch` and settles back where it started.
TweenPtr PunchPositionTween(SceneObject& object, glm::vec3 punch, float duration, int vibrato = 10,
                            float elasticity = 1);
// A material's colour, on the engine whose renderer owns the material.
TweenPtr ColourTo(Engine& engine, Material& material, Colour target, float duration,
                  const std::string& property = "_Color");
// Stops the target's tweens where they are.
int KillTweens(Engine& engine, const HandleTarget& target, bool complete = false);
int KillTweens(SceneObject& object, bool complete = false);

}  // namespace boltsquad
