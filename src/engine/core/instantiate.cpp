/*
 * Copies object trees in two passes, and picks the store for creation and destruction. CopyTree
 * builds the objects and clones their components, pairing original tokens with the copies' tokens,
 * while Handle's copy constructor reports new handles through thread-local state. CopyObjectTree
 * then re-points those handles, attaches the components and activates the root last. That order
 * matters: a component step run earlier could follow a handle back into the original tree.
 */
#include "engine/core/instantiate.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/copy_scratch.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

// ---- Handles copied while a copy is being made

namespace detail {
thread_local int CopyDepth = 0;
namespace {
// The copy under way on this thread: its store's list of copied handles.
thread_local std::vector<std::pair<void*, RemapFn>>* CopiedHandles = nullptr;
}  // namespace
void RegisterCopiedHandle(void* handle, RemapFn remap) {
    if (CopiedHandles) CopiedHandles->emplace_back(handle, remap);
}
// A handle copied during the copy and gone before it ends is mostly the last one copied (a
// temporary), so the search starts at the back.
void UnregisterCopiedHandle(void* handle) {
    if (!CopiedHandles) return;
    auto& list = *CopiedHandles;
    for (std::size_t i = list.size(); i-- > 0;)
        if (list[i].first == handle) {
            // The list's order carries no meaning, so the last entry fills the gap: removing A
            // from A, B, C leaves C, B. An entry left behind would make the re-pointing write to a
            // destroyed handle.
            list[i] = list.back();
            list.pop_back();
            return;
        }
}
}  // namespace detail

// ---- The deep copy

namespace {

using TokenPairs = std::vector<std::pair<const LifeToken*, std::shared_ptr<LifeToken>>>;

// The originals' tokens, sorted, each with its copy's.
class TokenMap : public CloneMap {
public:
    explicit TokenMap(TokenPairs& pairs) : _pairs(pairs) {
        std::sort(_pairs.begin(), _pairs.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    const std::shared_ptr<LifeToken>* Find(const LifeToken* original) const override {
        // The search stops at the first key not below the original, so the key is compared again:
        // with tokens at 10 and 30, looking up 20 lands on 30 and answers null, which leaves that
        // handle as it was.
        auto it = std::lower_bound(_pairs.begin(), _pairs.end(), original,
                                   [](const auto& pair, const LifeToken* key) { return pair.first < key; });
        return it == _pairs.end() || it->first != original ? nullptr : &it->second;
    }

private:
    TokenPairs& _pairs;
};

SceneObject& CopyTree(const SceneObject& original, ObjectStore& store, SceneObject* parent,
                      CopyScratch& scratch) {
    SceneObject& copy = store.Create(original.Name(), nullptr);
    scratch.Tokens.emplace_back(original.Token().get(), copy.Token());
    copy.SetLayer(original.Layer());
    if (!original.ActiveSelf()) copy.SetActive(false);
    if (parent) copy.SetParent(parent, false);
    copy.SetLocalPosition(original.LocalPosition());
    copy.SetLocalRotation(original.LocalRotation());
    copy.SetLocalScale(original.LocalScale());
    copy.ReserveComponents(original.Components().size());
    for (auto& c : original.Components()) {
        // A component about to go is not cloned and gets no token pair, so a copied handle to it
        // still points at the original.
        if (c->IsDestroyPending()) continue;
        auto clone = c->Clone();
        scratch.Tokens.emplace_back(c->Token().get(), clone->Token());
        clone->PairOwnedTargets(*c, scratch.Tokens);
        scratch.Components.emplace_back(&copy, std::move(clone));
    }
    for (auto* child : original.Children())
        if (!child->IsDestroyPending()) CopyTree(*child, store, &copy, scratch);
    return copy;
}

// The store's scratch lists while a copy holds them, emptied (keeping their capacity) when it ends.
class ScratchLease {
public:
    // A copy begun while another holds the store's lists gets lists of its own; sharing them would
    // mix the pairs, and the inner copy's end would clear the outer one's.
    explicit ScratchLease(ObjectStore& store)
        : _owned(store.Scratch().InUse ? std::make_unique<CopyScratch>() : nullptr),
          _scratch(_owned ? *_owned : store.Scratch()) {
        _scratch.InUse = true;
    }
    ~ScratchLease() {
        _scratch.Tokens.clear();
        _scratch.Handles.clear();
        _scratch.Components.clear();
        _scratch.InUse = false;
    }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    CopyScratch& Get() { return _scratch; }

private:
    // Must stay declared before _scratch: members are initialized in declaration order, and
    // _scratch is bound by looking at _owned.
    std::unique_ptr<CopyScratch> _owned;
    CopyScratch& _scratch;
};

}  // namespace

SceneObject& CopyObjectTree(const SceneObject& original, ObjectStore& store, SceneObject* parent,
                            std::optional<std::pair<glm::vec3, glm::quat>> placement) {
    SceneObject* root = nullptr;
    bool active = false;
    {
        ScratchLease lease(store);
        CopyScratch& scratch = lease.Get();
        // Saved and put back on both ways out, so that a copy nested in another on this thread
        // hands the recording back to the outer one.
        auto* previous = detail::CopiedHandles;
        detail::CopiedHandles = &scratch.Handles;
        ++detail::CopyDepth;
        try {
            // The copy is built inactive and detached, so that no step runs before every handle is
            // re-pointed.
            root = &CopyTree(original, store, nullptr, scratch);
        } catch (...) {
            --detail::CopyDepth;
            detail::CopiedHandles = previous;
            throw;
        }
        --detail::CopyDepth;
        detail::CopiedHandles = previous;
        // Built only once the whole tree is copied: a handle on the root may point at the last
        // child, whose pair is added late.
        TokenMap map(scratch.Tokens);
        for (auto& [handle, remap] : scratch.Handles) remap(handle, map);

        // Read before the root is switched off below; an original that is itself inactive gives a
        // copy that stays inactive.
        active = root->ActiveSelf();
        if (active) root->SetActive(false);
        // Attached to an inactive, detached root, the components run no step yet.
        for (auto& [object, component] : scratch.Components) object->Attach(std::move(component));
    }
    if (parent) root->SetParent(parent, false);
    if (placement) {
        root->SetPosition(placement->first);
        root->SetRotation(placement->second);
    }
    // Comes after parenting and placement, so that the enabled steps see both. The lease has ended
    // too, so a step that instantiates something can borrow the store's lists again.
    if (active) root->SetActive(true);
    return *root;
}

// ---- Creating, copying and destroying

namespace {
ObjectStore& StoreUnder(SceneObject* parent) {
    if (!parent) throw std::logic_error("an object made without an engine needs a parent");
    return parent->Store();
}
}  // namespace

// A parent's store wins over the engine's scene, so that child and parent share one.
SceneObject& CreateObject(Engine& engine, std::string name, SceneObject* parent) {
    return (parent ? parent->Store() : engine.Scene()).Create(std::move(name), parent);
}

SceneObject& CreateObject(std::string name, SceneObject* parent) {
    return StoreUnder(parent).Create(std::move(name), parent);
}

SceneObject& Instantiate(Engine& engine, const SceneObject& original, SceneObject* parent) {
    return CopyObjectTree(original, parent ? parent->Store() : engine.Scene(), parent);
}

SceneObject& Instantiate(Engine& engine, const SceneObject& original, glm::vec3 position, glm::quat rotation,
                         SceneObject* parent) {
    return CopyObjectTree(original, parent ? parent->Store() : engine.Scene(), parent,
                          std::make_pair(position, rotation));
}

SceneObject& Instantiate(const SceneObject& original, SceneObject* parent) {
    return CopyObjectTree(original, StoreUnder(parent), parent);
}

SceneObject& Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation,
                         SceneObject* parent) {
    return CopyObjectTree(original, StoreUnder(parent), parent, std::make_pair(position, rotation));
}

void Destroy(SceneObject& object, float delay) {
    // Checked before the store's owner is asked, so a template gets no destroy request, with or
    // without a delay.
    if (object.IsTemplate()) {
        Log::Warning("refusing to destroy the template " + object.Name());
        return;
    }
    object.Store().Owner()->RequestDestroy(object, delay);
}

void Destroy(Component& component) {
    if (component.Object().IsTemplate()) return;
    component.Object().Store().Owner()->RequestDestroy(component);
}

}  // namespace boltsquad
