/*
 * Keeps a tree of named objects with their placement, active state, layer and components.
 * Placement is stored relative to the parent; world matrices are caches that setters mark as dirty
 * and LocalToWorld rebuilds on demand, going up through the parents first. World setters convert
 * through the parent and end in the local setters, so the marking happens in one place. Changes of
 * active state run down the tree, and the engine that owns a live store is told once the subtree
 * is up to date. Parent links must stay free of cycles, because many methods walk them to the
 * root.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object_store.h"

namespace boltsquad {

SceneObject::SceneObject(std::string name) : _name(std::move(name)) {}

SceneObject::~SceneObject() {
    // Components go first so that their tokens clear while the object still exists.
    _components.clear();
}

// An object without a store is neither live nor a template. One that is pending destruction stops
// being live at once, though it still sits in its store.
bool SceneObject::IsLive() const { return _store && _store->Live() && !_destroyPending; }
bool SceneObject::IsTemplate() const { return _store && !_store->Live(); }

bool SceneObject::SurvivesSceneLoads() const {
    // The mark on an ancestor covers its whole subtree, so moving an object under another parent
    // can change the answer.
    for (const SceneObject* o = this; o; o = o->_parent)
        if (o->_surviveLoads) return true;
    return false;
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("layer " + std::to_string(layer) + " of " + _name + " is outside 0 to 31; kept " +
                     std::to_string(_layer));
        return;
    }
    _layer = layer;
}

void SceneObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (auto* c : _children) c->SetLayerRecursively(layer);
}

void SceneObject::SetActive(bool active) {
    // The comparison is with the object's own flag, not with the state in the hierarchy. Under an
    // inactive parent a change of the flag still goes on to the engine, which gets the former
    // hierarchy state to compare with.
    if (_activeSelf == active) return;
    bool was = _activeInHierarchy;
    _activeSelf = active;
    UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
    if (_store && _store->Live() && _store->Owner()) _store->Owner()->ActiveChanged(*this, was);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    // An object whose own flag is off stays inactive when its parent turns active, and so does all
    // that is below it.
    _activeInHierarchy = parentActive && _activeSelf;
    for (auto* c : _children) c->UpdateActiveInHierarchy(_activeInHierarchy);
}

bool SceneObject::IsComponentGone(const Component& c) { return c._destroyPending; }

// ---- Placement

void SceneObject::MarkWorldDirty() {
    // Stopping here relies on an invariant: below a dirty object everything is dirty already. It
    // holds because LocalToWorld cleans the parents before the object itself. Code that clears the
    // flag in another way would leave descendants with stale matrices.
    if (_worldDirty) return;
    _worldDirty = true;
    for (auto* c : _children) c->MarkWorldDirty();
}

void SceneObject::SetLocalPosition(glm::vec3 p) {
    _localPosition = p;
    MarkWorldDirty();
}
void SceneObject::SetLocalRotation(glm::quat r) {
    // Normalizing keeps rounding errors from piling up over many small turns.
    _localRotation = glm::normalize(r);
    MarkWorldDirty();
}
void SceneObject::SetLocalScale(glm::vec3 s) {
    _localScale = s;
    MarkWorldDirty();
}
void SceneObject::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(EulerToQuat(degrees)); }
glm::vec3 SceneObject::LocalEulerAngles() const { return QuatToEuler(_localRotation); }

namespace {
// translate(p) * rotate(r) * scale(s) without the products by the identity's zeros and ones;
// every element comes out exactly as the full product makes it.
glm::mat4 PlacementMatrix(glm::vec3 p, glm::quat r, glm::vec3 s) {
    // Each column of the rotation is scaled by one axis, so scale acts before rotation and the
    // position is added last. With no rotation, scale 2 and position (1, 2, 3), the local point
    // (1, 0, 0) lands on (3, 2, 3).
    const glm::mat3 m = glm::mat3_cast(r);
    return glm::mat4(glm::vec4(m[0] * s.x, 0), glm::vec4(m[1] * s.y, 0), glm::vec4(m[2] * s.z, 0),
                     glm::vec4(p, 1));
}

// parent * local for matrices whose last row is (0, 0, 0, 1), summed in the order of the full
// product (((a + b) + c) + d, where d is zero or the translation), so that the result is the
// same to the last bit.
glm::mat4 AffineProduct(const glm::mat4& a, const glm::mat4& b) {
    const glm::vec3 x(a[0]), y(a[1]), z(a[2]), w(a[3]);
    glm::mat4 out;
    for (int c = 0; c < 3; ++c) out[c] = glm::vec4(x * b[c].x + y * b[c].y + z * b[c].z, 0);
    // Only this column takes the parent's translation. For a parent at x = 10 with scale 2 and a
    // child at local x = 1, it gives 1 * 2 + 10 = 12.
    out[3] = glm::vec4(x * b[3].x + y * b[3].y + z * b[3].z + w, 1);
    return out;
}
}  // namespace

const glm::mat4& SceneObject::LocalToWorld() const {
    if (_worldDirty) {
        const glm::mat4 local = PlacementMatrix(_localPosition, _localRotation, _localScale);
        _localToWorld = _parent ? AffineProduct(_parent->LocalToWorld(), local) : local;
        _worldDirty = false;
        _inverseDirty = true;
        // The version counts rebuilds, not setter calls: three moves followed by one read raise it
        // by one.
        ++_worldVersion;
    }
    return _localToWorld;
}

const glm::mat4& SceneObject::WorldToLocal() const {
    // This call must come before the test below, since a rebuild of the world matrix is what marks
    // the inverse as outdated.
    const glm::mat4& world = LocalToWorld();
    if (_inverseDirty) {
        _worldToLocal = glm::inverse(world);
        _inverseDirty = false;
    }
    return _worldToLocal;
}

glm::vec3 SceneObject::Position() const { return glm::vec3(LocalToWorld()[3]); }

glm::quat SceneObject::Rotation() const {
    glm::quat r = _localRotation;
    // Parents multiply from the left, nearest first. Working from the local rotations and not from
    // the world matrix keeps scale and shear out of the result.
    for (const SceneObject* p = _parent; p; p = p->_parent) r = p->_localRotation * r;
    return r;
}

glm::vec3 SceneObject::LossyScale() const {
    glm::vec3 s = _localScale;
    // The scales are multiplied axis by axis without regard to rotation. A child turned by 90
    // degrees about z under a parent of scale (2, 1, 1) still reports (2, 1, 1), although its x
    // axis now runs along the parent's unscaled y.
    for (const SceneObject* p = _parent; p; p = p->_parent) s *= p->_localScale;
    return s;
}

void SceneObject::SetPosition(glm::vec3 p) {
    // For a parent at x = 10 with scale 2, the world position x = 12 becomes local x = 1.
    SetLocalPosition(_parent ? glm::vec3(_parent->WorldToLocal() * glm::vec4(p, 1)) : p);
}

void SceneObject::SetRotation(glm::quat r) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * r : r);
}

void SceneObject::SetPositionAndRotation(glm::vec3 p, glm::quat r) {
    SetPosition(p);
    SetRotation(r);
}

void SceneObject::SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerToQuat(degrees)); }
glm::vec3 SceneObject::EulerAngles() const { return QuatToEuler(Rotation()); }

glm::vec3 SceneObject::Forward() const { return glm::normalize(Rotation() * glm::vec3(0, 0, 1)); }
glm::vec3 SceneObject::Right() const { return glm::normalize(Rotation() * glm::vec3(1, 0, 0)); }
glm::vec3 SceneObject::Up() const { return glm::normalize(Rotation() * glm::vec3(0, 1, 0)); }

void SceneObject::Translate(glm::vec3 offset, Space space) {
    // In Self space the offset is turned by the world rotation but not scaled, so its length is in
    // world units.
    SetPosition(Position() + (space == Space::Self ? Rotation() * offset : offset));
}

void SceneObject::Rotate(glm::vec3 eulerDegrees, Space space) {
    glm::quat q = EulerToQuat(eulerDegrees);
    // Multiplying on the right turns about the object's own axes; the other branch multiplies on
    // the left and turns about the world's.
    if (space == Space::Self) SetLocalRotation(_localRotation * q);
    else SetRotation(q * Rotation());
}

void SceneObject::LookAt(glm::vec3 worldPoint, glm::vec3 worldUp) {
    glm::vec3 dir = worldPoint - Position();
    // A point at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // When the direction lies within about 0.8 degrees of the up vector or its opposite, the two
    // do not fix a roll. With up (0, 1, 0) and a target straight overhead, the z axis serves as up
    // instead.
    if (std::abs(glm::dot(dir, glm::normalize(worldUp))) > 0.9999f) worldUp = {0, 0, 1};
    SetRotation(glm::quatLookAtLH(dir, worldUp));
}

glm::vec3 SceneObject::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1));
}
glm::vec3 SceneObject::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1));
}
// Directions are rotated only; neither position nor scale affects them, so their length is kept.
glm::vec3 SceneObject::TransformDirection(glm::vec3 local) const { return Rotation() * local; }
glm::vec3 SceneObject::InverseTransformDirection(glm::vec3 world) const {
    return glm::inverse(Rotation()) * world;
}

// ---- Tree

void SceneObject::RemoveChild(SceneObject* child) {
    // This drops the entry in the list and leaves the child's own parent pointer to the caller.
    // The order of the remaining siblings is kept.
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) _children.erase(it);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == _parent) return;
    // IsChildOf does not count an object as its own child, hence the separate test. A cycle would
    // make the walks up the parents endless.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Log::Warning("cannot make " + _name + " a child of its own descendant " + parent->_name);
        return;
    }
    if (parent && parent->_store != _store) {
        Log::Warning("cannot parent " + _name + " to " + parent->_name + ", which lives in another store");
        return;
    }
    // The world placement must be read while the old parent is still linked. Without keepWorld the
    // local values stay, and the object moves with its new parent.
    glm::vec3 worldPos = Position();
    glm::quat worldRot = Rotation();
    glm::vec3 worldScale = LossyScale();
    if (_parent) _parent->RemoveChild(this);
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    _worldDirty = false;  // re-establish the invariant for the subtree
    MarkWorldDirty();
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Dividing by the size and multiplying by the sign keeps mirrored parents right: world
        // scale 1 under parent scale -4 gives -0.25. On an axis where the parent's scale is 0, the
        // lower bound avoids a division by zero and the sign makes the result 0.
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1);
        SetLocalScale(worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-12f)) *
                      glm::sign(parentScale));
    }
    bool was = _activeInHierarchy;
    UpdateActiveInHierarchy(parent ? parent->_activeInHierarchy : true);
    if (was != _activeInHierarchy && _store && _store->Live() && _store->Owner())
        _store->Owner()->ActiveChanged(*this, was);
}

SceneObject* SceneObject::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

int SceneObject::SiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    // The object is taken out first, so the index refers to the list without it. In A, B, C,
    // moving A to 1 gives B, A, C; an index of 99 is clamped to 2 and puts it last.
    s.erase(std::find(s.begin(), s.end(), this));
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->_parent) o = o->_parent;
    return *o;
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    // An empty path answers the object itself, and a slash at the end is ignored. The first child
    // with a matching name is followed without going back: if two children are called "Arm" and
    // only the second has a "Hand", "Arm/Hand" finds nothing.
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto* c : current->_children)
            if (c->_name == name && !c->_destroyPending) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

SceneObject* SceneObject::FindDeep(std::string_view name) {
    if (_name == name) return this;
    // The search goes depth first in sibling order, so a match deep under the first child wins
    // over the second child itself.
    for (auto* c : _children)
        if (auto* found = c->FindDeep(name)) return found;
    return nullptr;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = _parent; p; p = p->_parent)
        if (p == &ancestor) return true;
    return false;
}

// ---- Components

void SceneObject::ReserveComponents(std::size_t count) { _components.reserve(count); }

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    // The component must not be null. The reference outlives the move below and later growth of
    // the list, because the list holds pointers to components on the heap.
    Component& ref = *component;
    ref._object = this;
    _components.push_back(std::move(component));
    // The engine hears of the component after it is linked and stored, so it can already reach the
    // object from it. Components of templates are attached without notice.
    if (_store && _store->Live() && _store->Owner()) _store->Owner()->ComponentAttached(ref);
    return ref;
}

// ---- Euler angles: degrees; a rotation is yaw (y) · pitch (x) · roll (z).

glm::quat EulerToQuat(glm::vec3 d) {
    glm::vec3 r = glm::radians(d);
    // The rightmost factor acts first: roll, then pitch, then yaw. The angles (0, 90, 0) turn the
    // forward axis (0, 0, 1) to (1, 0, 0).
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 QuatToEuler(glm::quat q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m = Ry * Rx * Rz; m[2][1] = -sin(x) (column 2, row 1).
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin would give NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near a pitch of 90 degrees up or down, yaw and roll turn about the same axis and cannot be
    // told apart. The other branch sets roll to 0 and puts the whole turn into yaw. As asin limits
    // pitch to 90 degrees either way, other angles may come back for the same rotation: (100, 0,
    // 0) returns as (80, 180, 180).
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (deg[i] < 0) deg[i] += 360.0f;
        // Adding 360 to a tiny negative angle such as -0.000001 rounds to exactly 360, which this
        // turns into 0, so results stay below 360.
        if (deg[i] >= 360.0f) deg[i] -= 360.0f;
    }
    return deg;
}

}  // namespace boltsquad
