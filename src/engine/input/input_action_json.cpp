// Reading an input-action asset from its JSON text. Every rule is checked before the asset is
// handed out; the first broken one refuses the whole text with one message naming the member.
#include <algorithm>
#include <cctype>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/input/input_action_asset.h"

namespace boltsquad {

namespace {
using nlohmann::json;

// Thrown at the first broken rule and caught in FromJson, so the readers in between need no error
// returns. Message starts with the path of the member at fault, or with "the text" when the root
// itself is wrong.
struct Refusal {
    std::string Message;
};

// One cursor runs through all five groups, with a dash required before every group but the first.
// The length is tested before each character is read, so a short text gives false instead of a
// read past its end.
bool IsGuid(std::string_view text) {
    static constexpr std::size_t groups[] = {8, 4, 4, 4, 12};
    std::size_t at = 0;
    for (std::size_t g = 0; g < 5; ++g) {
        if (g > 0) {
            if (at >= text.size() || text[at] != '-') return false;
            ++at;
        }
        for (std::size_t i = 0; i < groups[g]; ++i, ++at)
            if (at >= text.size() || std::isxdigit(static_cast<unsigned char>(text[at])) == 0) return false;
    }
    // By now 32 digits and 4 dashes have matched; anything left over, such as a closing brace,
    // makes the text no GUID.
    return at == text.size();
}

// Typed access to JSON members, where a missing or wrongly typed one throws a Refusal carrying its
// path. One Reader must serve a whole asset, because the ids it remembers are how a duplicate is
// found across maps, actions and bindings.
class Reader {
public:
    const json& Member(const json& object, const std::string& where, const char* key) {
        // On a value that is no object find() also gives end(), which would be reported as a
        // missing member. Callers therefore run Object() first, to get the accurate message.
        auto it = object.find(key);
        if (it == object.end()) throw Refusal{Path(where, key) + " is missing"};
        return *it;
    }
    std::string Text(const json& object, const std::string& where, const char* key) {
        const json& value = Member(object, where, key);
        if (!value.is_string()) throw Refusal{Path(where, key) + " must be a text"};
        return value.get<std::string>();
    }
    bool Flag(const json& object, const std::string& where, const char* key) {
        const json& value = Member(object, where, key);
        if (!value.is_boolean()) throw Refusal{Path(where, key) + " must be true or false"};
        return value.get<bool>();
    }
    const json& List(const json& object, const std::string& where, const char* key) {
        const json& value = Member(object, where, key);
        if (!value.is_array()) throw Refusal{Path(where, key) + " must be a list"};
        return value;
    }
    static void Object(const json& value, const std::string& where) {
        if (!value.is_object()) throw Refusal{where + " must be an object"};
    }
    // Checks that `id` is a GUID that no other member of the asset uses.
    void Id(const std::string& id, const std::string& where) {
        if (!IsGuid(id))
            throw Refusal{where + " \"" + id + "\" is not a GUID (8-4-4-4-12 hexadecimal digits)"};
        // The lower-case key makes ids that differ only in case collide. A failed emplace leaves
        // the map as it was and points `it` at the earlier entry, whose path goes into the
        // message.
        auto [it, fresh] = _ids.emplace(LowerName(id), where);
        if (!fresh) throw Refusal{where + " \"" + id + "\" is used twice (first by " + it->second + ")"};
    }
    // An empty `where` stands for the root: Path("", "name") is "name", while Path("maps[0]",
    // "id") is "maps[0].id".
    static std::string Path(const std::string& where, const char* key) {
        return where.empty() ? std::string(key) : where + "." + key;
    }
    // Item("maps[0]", "bindings", 3) gives "maps[0].bindings[3]", with the index counted from 0 as
    // in the JSON list.
    static std::string Item(const std::string& where, const char* key, std::size_t index) {
        return Path(where, key) + "[" + std::to_string(index) + "]";
    }

private:
    std::unordered_map<std::string, std::string> _ids;  // lower-case id -> the member that has it
};

// ReadAction and ReadBinding drop the result: they call this to check the text, and store the text
// itself. Parse words its errors without a subject, so the member's path is put in front.
InputInteraction Interaction(const std::string& text, const std::string& where) {
    std::string error;
    auto parsed = InputInteraction::Parse(text, error);
    if (!parsed) throw Refusal{where + " " + error};
    return *parsed;
}

// An empty text, or one of only spaces and tabs, passes.
void NoProcessors(const std::string& text, const std::string& where) {
    if (text.find_first_not_of(" \t") != std::string::npos)
        throw Refusal{where + " \"" + text + "\" names processors, which this facility does not have"};
}

// The action joins the map only in the last statement, after all its members have been checked.
// Later calls rely on that, since the duplicate test looks at the actions already in the map.
void ReadAction(Reader& r, const json& a, const std::string& where, InputActionMap& map) {
    Reader::Object(a, where);
    InputActionSettings settings;
    settings.Name = r.Text(a, where, "name");
    if (settings.Name.empty()) throw Refusal{where + ".name must not be empty"};
    // Only this map is searched, so two maps may each have an action of the same name.
    if (map.FindAction(settings.Name))
        throw Refusal{where + ".name \"" + settings.Name + "\" is used twice in map \"" + map.Name() + "\""};
    // Unlike names, the type is compared with case: "button" is refused.
    const std::string type = r.Text(a, where, "type");
    if (type == "Value") settings.Type = InputActionType::Value;
    else if (type == "Button") settings.Type = InputActionType::Button;
    else throw Refusal{where + ".type \"" + type + "\" is neither \"Value\" nor \"Button\""};
    settings.Id = r.Text(a, where, "id");
    r.Id(settings.Id, where + ".id");
    settings.ExpectedControlType = r.Text(a, where, "expectedControlType");
    const std::string& expected = settings.ExpectedControlType;
    // An empty type is accepted and means that none is declared; the other three must match in
    // case too.
    if (!expected.empty() && expected != "Vector2" && expected != "Button" && expected != "Axis")
        throw Refusal{where + ".expectedControlType \"" + expected +
                      "\" is not \"Vector2\", \"Button\" or \"Axis\""};
    settings.Processors = r.Text(a, where, "processors");
    NoProcessors(settings.Processors, where + ".processors");
    settings.Interactions = r.Text(a, where, "interactions");
    Interaction(settings.Interactions, where + ".interactions");
    settings.InitialStateCheck = r.Flag(a, where, "initialStateCheck");
    map.AddAction(std::move(settings));
}

// Needs the map's actions to be in place, and the bindings to arrive in list order, because a part
// belongs to the composite before it. The path of an ordinary binding or a part is stored
// unchecked; a control the machine lacks is a matter for InputActionSystem::Resolve, not a
// refusal.
void ReadBinding(Reader& r, const json& b, const std::string& where, InputActionMap& map) {
    Reader::Object(b, where);
    InputBinding binding;
    binding.Name = r.Text(b, where, "name");
    binding.Id = r.Text(b, where, "id");
    binding.Path = r.Text(b, where, "path");
    binding.Interactions = r.Text(b, where, "interactions");
    binding.Processors = r.Text(b, where, "processors");
    binding.Groups = r.Text(b, where, "groups");
    binding.Action = r.Text(b, where, "action");
    binding.IsComposite = r.Flag(b, where, "isComposite");
    binding.IsPartOfComposite = r.Flag(b, where, "isPartOfComposite");
    r.Id(binding.Id, where + ".id");
    Interaction(binding.Interactions, where + ".interactions");
    NoProcessors(binding.Processors, where + ".processors");
    if (binding.IsComposite && binding.IsPartOfComposite)
        throw Refusal{where + ".isPartOfComposite is true for a composite; a binding is one or the other"};
    if (binding.IsComposite && binding.Path != "2DVector")
        throw Refusal{where + ".path \"" + binding.Path + "\" is not a composite kind (\"2DVector\")"};
    if (binding.IsPartOfComposite) {
        const auto& before = map.Bindings();
        // Walks back over sibling parts to the nearest binding that is not a part. After a
        // composite, "up" and "down", a "left" skips both parts and finds the composite; had a
        // plain binding come in between, that would be found instead and the part refused.
        auto head = std::find_if(before.rbegin(), before.rend(),
                                 [](const InputBinding& x) { return !x.IsPartOfComposite; });
        if (head == before.rend() || !head->IsComposite)
            throw Refusal{where + ".isPartOfComposite is true, but no composite comes before it"};
        const std::string& name = binding.Name;
        // Only the name is checked here: the parts may come in any order, and nothing demands all
        // four or refuses a repeated one.
        if (!SameName(name, "up") && !SameName(name, "down") && !SameName(name, "left") &&
            !SameName(name, "right"))
            throw Refusal{where + ".name \"" + name +
                          "\" is not a part of a 2DVector (up, down, left, right)"};
        // A part has to repeat its composite's action, so that the whole group drives a single
        // action.
        if (!SameName(binding.Action, head->Action))
            throw Refusal{where + ".action \"" + binding.Action + "\" differs from its composite's \"" +
                          head->Action + "\""};
    }
    if (!map.FindAction(binding.Action))
        throw Refusal{where + ".action names \"" + binding.Action + "\", which map \"" + map.Name() +
                      "\" lacks"};
    // The result can be ignored: AddBinding declines an unknown action or a part without a
    // composite, and both were refused above.
    map.AddBinding(std::move(binding));
}

void ReadScheme(Reader& r, const json& s, const std::string& where, InputActionAsset& asset) {
    Reader::Object(s, where);
    InputControlScheme scheme;
    scheme.Name = r.Text(s, where, "name");
    if (scheme.Name.empty()) throw Refusal{where + ".name must not be empty"};
    // Earlier schemes are already in the asset, so any index from 0 up means the name is taken; -1
    // means it is free.
    if (asset.FindControlSchemeIndex(scheme.Name) >= 0)
        throw Refusal{where + ".name \"" + scheme.Name + "\" is used twice"};
    // Not compared with the groups the bindings use, so a scheme may name a group that no binding
    // has.
    scheme.BindingGroup = r.Text(s, where, "bindingGroup");
    const json& devices = r.List(s, where, "devices");
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const std::string at = Reader::Item(where, "devices", i);
        Reader::Object(devices[i], at);
        // Braced initialisers are evaluated left to right, so when several of these members are
        // wrong, devicePath is reported first, then isOptional, then isOR.
        scheme.Devices.push_back({r.Text(devices[i], at, "devicePath"), r.Flag(devices[i], at, "isOptional"),
                                  r.Flag(devices[i], at, "isOR")});
    }
    asset.AddControlScheme(std::move(scheme));
}
}  // namespace

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(Engine& engine, std::string_view text,
                                                             std::string* error) {
    // Declared outside the try so that the handler can still name the asset; it stays empty when
    // the text fails before its name is read.
    std::string name;
    try {
        json root;
        try {
            root = json::parse(text);
        } catch (const json::parse_error& e) {
            // Rethrown as a Refusal so that a syntax error takes the same way out, with one log
            // line and a null result, as a broken rule.
            throw Refusal{std::string("the text is not JSON: ") + e.what()};
        }
        Reader r;
        Reader::Object(root, "the text");
        name = r.Text(root, "", "name");
        // Filled step by step but owned here until the return, so a Refusal from any later step
        // destroys the partial asset and the caller never sees it.
        auto asset = std::make_unique<InputActionAsset>(engine, name);
        const json& maps = r.List(root, "", "maps");
        for (std::size_t m = 0; m < maps.size(); ++m) {
            const std::string where = Reader::Item("", "maps", m);
            Reader::Object(maps[m], where);
            const std::string mapName = r.Text(maps[m], where, "name");
            if (mapName.empty()) throw Refusal{where + ".name must not be empty"};
            if (asset->FindActionMap(mapName))
                throw Refusal{where + ".name \"" + mapName + "\" is used twice"};
            const std::string id = r.Text(maps[m], where, "id");
            r.Id(id, where + ".id");
            const json& actions = r.List(maps[m], where, "actions");
            // Both lists are fetched before the map is added, so a missing "bindings" is reported
            // ahead of any fault inside an action.
            const json& bindings = r.List(maps[m], where, "bindings");
            InputActionMap& map = asset->AddActionMap(mapName, id);
            // Actions go first because ReadBinding looks up the action each binding names; with
            // the loops swapped, the first binding would be refused.
            for (std::size_t a = 0; a < actions.size(); ++a)
                ReadAction(r, actions[a], Reader::Item(where, "actions", a), map);
            for (std::size_t b = 0; b < bindings.size(); ++b)
                ReadBinding(r, bindings[b], Reader::Item(where, "bindings", b), map);
        }
        const json& schemes = r.List(root, "", "controlSchemes");
        for (std::size_t s = 0; s < schemes.size(); ++s)
            ReadScheme(r, schemes[s], Reader::Item("", "controlSchemes", s), *asset);
        return asset;
    } catch (const Refusal& refusal) {
        // Gives, for example: input actions "Player" refused: maps[0].id is missing. The quoted
        // name is left out while it is unknown.
        const std::string message = "input actions" + (name.empty() ? std::string() : " \"" + name + "\"") +
                                    " refused: " + refusal.Message;
        Log::Warning(message);
        if (error) *error = message;
        return nullptr;
    }
}

}  // namespace boltsquad
