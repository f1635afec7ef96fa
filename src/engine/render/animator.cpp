/*
 * Stores the parameters, layer weights and states set by game code and plays nothing itself. Each
 * setter updates its own map or field and then appends a record of the call, so getters answer
 * with the latest value while CountCalls searches the history. Repeated calls with the same value
 * are recorded again.
 */
#include "engine/render/animator.h"

#include <algorithm>

namespace boltsquad {

namespace {
// Looks up without inserting, so reading an unknown name leaves the map unchanged.
template <class Map, class V>
V Find(const Map& map, const typename Map::key_type& key, V fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}
}  // namespace

void Animator::Record(AnimatorCall call, std::string name, float value, int layer) {
    _calls.Records.push_back({call, std::move(name), value, layer});
}

void Animator::SetBool(const std::string& name, bool value) {
    _bools[name] = value;
    Record(AnimatorCall::SetBool, name, value ? 1.0f : 0.0f);
}
bool Animator::GetBool(const std::string& name) const { return Find(_bools, name, false); }

void Animator::SetTrigger(const std::string& name) {
    _triggers[name] = true;
    Record(AnimatorCall::SetTrigger, name, 1);
}
void Animator::ResetTrigger(const std::string& name) {
    // The entry stays with the value false, which reads the same as a trigger never set.
    _triggers[name] = false;
    Record(AnimatorCall::ResetTrigger, name, 0);
}
bool Animator::IsTriggerSet(const std::string& name) const { return Find(_triggers, name, false); }

void Animator::SetInteger(const std::string& name, int value) {
    _integers[name] = value;
    // Records hold floats, so integers beyond 16777216 may be rounded there; GetInteger still
    // returns the exact value.
    Record(AnimatorCall::SetInteger, name, static_cast<float>(value));
}
int Animator::GetInteger(const std::string& name) const { return Find(_integers, name, 0); }

void Animator::SetFloat(const std::string& name, float value) {
    _floats[name] = value;
    Record(AnimatorCall::SetFloat, name, value);
}
float Animator::GetFloat(const std::string& name) const { return Find(_floats, name, 0.0f); }

void Animator::SetLayerWeight(int layer, float weight) {
    // Clamped before both uses, so a weight of 1.5 is stored and recorded as 1.
    weight = std::clamp(weight, 0.0f, 1.0f);
    _layerWeights[layer] = weight;
    Record(AnimatorCall::SetLayerWeight, {}, weight, layer);
}
float Animator::GetLayerWeight(int layer) const {
    // Until a weight is set, layer 0 counts as full and other layers as zero.
    return Find(_layerWeights, layer, layer == 0 ? 1.0f : 0.0f);
}

void Animator::SetSpeed(float speed) {
    _speed = speed;
    Record(AnimatorCall::SetSpeed, {}, speed);
}

void Animator::Play(const std::string& state, int layer) {
    _states[layer] = state;
    Record(AnimatorCall::Play, state, 0, layer);
}
std::string Animator::CurrentState(int layer) const { return Find(_states, layer, std::string()); }

void Animator::StartPlayback() {
    _playback = true;
    Record(AnimatorCall::StartPlayback, {}, 1);
}
void Animator::StopPlayback() {
    _playback = false;
    Record(AnimatorCall::StopPlayback, {}, 0);
}

// An empty name counts the calls of that kind under any name, which also suits kinds recorded
// without one, such as SetSpeed.
int Animator::CountCalls(AnimatorCall call, const std::string& name) const {
    return static_cast<int>(std::count_if(
        _calls.Records.begin(), _calls.Records.end(),
        [&](const AnimatorCallRecord& r) { return r.Call == call && (name.empty() || r.Name == name); }));
}

}  // namespace boltsquad
