#pragma once
// An animation controller as plain state: named flags, triggers, integers and floats, layer
// weights, a playback speed and the state each layer plays. No clips run headless; every call
// is recorded in order so that tests (and the backend's animation playback) can read it.
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace boltsquad {

enum class AnimatorCall {
    SetBool,
    SetTrigger,
    ResetTrigger,
    SetInteger,
    SetFloat,
    SetLayerWeight,
    SetSpeed,
    Play,
    StartPlayback,
    StopPlayback
};

struct AnimatorCallRecord {
    AnimatorCall Call = AnimatorCall::SetBool;
    std::string Name;  // the parameter or state; empty for speed, weights and playback
    float Value = 0;   // the value set (flags and triggers as 1 or 0)
    int Layer = 0;     // for Play and SetLayerWeight

    bool operator==(const AnimatorCallRecord&) const = default;
};

class Animator : public ComponentOf<Animator> {
public:
    Animator() = default;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // A trigger stays set until it is reset (no state machine consumes it headless).
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;

    // Clamped to 0..1. Layer 0 weighs 1 and other layers 0 until set.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    void SetSpeed(float speed);
    float Speed() const { return _speed; }

    void Play(const std::string& state, int layer = 0);
    // The state last played on the layer; empty when none was.
    std::string CurrentState(int layer = 0) const;

    // Playback mode replays what was recorded instead of running the controller.
    void StartPlayback();
    void StopPlayback();
    bool InPlayback() const { return _playback; }

    // The calls made on this controller, oldest first. A copy of a template starts with an
    // empty record but keeps the template's values.
    const std::vector<AnimatorCallRecord>& Calls() const { return _calls.Records; }
    int CountCalls(AnimatorCall call, const std::string& name = {}) const;
    void ClearCalls() { _calls.Records.clear(); }

private:
    struct CallLog {
        CallLog() = default;
        CallLog(const CallLog&) {}
        CallLog& operator=(const CallLog&) { return *this; }
        std::vector<AnimatorCallRecord> Records;
    };
    void Record(AnimatorCall call, std::string name, float value, int layer = 0);

    std::map<std::string, bool> _bools;
    std::map<std::string, bool> _triggers;
    std::map<std::string, int> _integers;
    std::map<std::string, float> _floats;
    std::map<int, float> _layerWeights;
    std::map<int, std::string> _states;
    float _speed = 1;
    bool _playback = false;
    CallLog _calls;
};

}  // namespace boltsquad
