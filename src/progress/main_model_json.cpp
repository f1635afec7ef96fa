/*
 * Converts a progress record to an ordered JSON object and back, refusing bad input with
 * std::invalid_argument. Writing walks the record's dictionary, while reading passes field values
 * through small checking helpers and collects the fighters in a vector before handing them to the
 * record. The helpers share one error route, which puts the field's path before the reason. The
 * two directions must stay in step: a field added to the writer is refused as unknown until the
 * reader's lists name it too.
 */
#include "progress/main_model_json.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace boltsquad {

using Json = nlohmann::ordered_json;

Json MainModelToJson(const MainModel& model) {
    // Starts as an explicit array so that a record without fighters gives [] and not null, which
    // the reader would refuse as "must be a list".
    Json fighters = Json::array();
    for (const auto& [key, bot] : model.BotModels) {
        if (!bot) continue;
        Json fighter{{"id", bot->ID},
                     {"rank", EnumName(bot->BotRang)},
                     {"weapon", EnumName(bot->WeaponID)},
                     {"cell", Json::array({bot->Place.i, bot->Place.j, bot->Place.k})},
                     {"level", bot->Level}};
        // An entry under key 2.0 whose fighter has ID 5.0 gets "id" 5.0 and "key" 2.0. Without the
        // extra field the reader would file that fighter under 5.0.
        if (!(key == bot->ID)) fighter["key"] = key;
        fighters.push_back(std::move(fighter));
    }
    return Json{{"firstStart", model.FirstStart},
                {"money", model.MoneyCount},
                {"moneyChanged", model.MoneyCountChanged},
                {"level", model.Level},
                {"fighters", std::move(fighters)}};
}

namespace {
[[noreturn]] void Invalid(const std::string& field, const std::string& why) {
    throw std::invalid_argument(field + ": " + why);
}

// The path is a prefix that already ends in its dot, such as "fighters[2].", or is empty at the
// top level. The result refers into the given object, so it is valid only while that object lives
// unchanged. A field holding null counts as present and is left to the type check.
const Json& Field(const Json& object, const std::string& name, const std::string& path) {
    auto it = object.find(name);
    if (it == object.end()) Invalid(path + name, "missing");
    return *it;
}

void OnlyKnownFields(const Json& object, std::initializer_list<const char*> known, const std::string& path) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) Invalid(path + it.key(), "unknown field");
    }
}

bool Bool(const Json& v, const std::string& field) {
    if (!v.is_boolean()) Invalid(field, "must be true or false");
    return v.get<bool>();
}

std::int32_t Int(const Json& v, const std::string& field,
                 std::int64_t min = std::numeric_limits<std::int32_t>::min(),
                 std::int64_t max = std::numeric_limits<std::int32_t>::max()) {
    // A number written with a fraction, even 2.0, is stored as floating point and is refused here.
    if (!v.is_number_integer()) Invalid(field, "must be a whole number");
    // Non-negative numbers parse as unsigned and may exceed int64.
    bool inRange = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(max) &&
                                                static_cast<std::int64_t>(v.get<std::uint64_t>()) >= min
                                          : v.get<std::int64_t>() >= min && v.get<std::int64_t>() <= max;
    if (!inRange) Invalid(field, "must be from " + std::to_string(min) + " to " + std::to_string(max));
    auto n = v.get<std::int64_t>();
    return static_cast<std::int32_t>(n);
}

// A value without a name, as EnumName writes it: a whole number of 32 bits, in decimal.
template <NamedEnum E>
std::optional<E> Numbered(const std::string& text) {
    // The longest 32-bit value, -2147483648, takes 11 characters.
    if (text.empty() || text.size() > 11) return std::nullopt;
    std::size_t used = 0;
    long long n = 0;
    try {
        n = std::stoll(text, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // Comparing with the number printed again admits one spelling per value: "7" passes, while
    // "07", "+7" and " 7" parse to 7 but are refused.
    if (used != text.size() || std::to_string(n) != text || n < std::numeric_limits<std::int32_t>::min() ||
        n > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<E>(static_cast<std::int32_t>(n));
}

template <NamedEnum E>
E Name(const Json& v, const std::string& field, const char* what) {
    std::string names;
    for (const auto& e : EnumNames<E>::Entries) names += (names.empty() ? "" : ", ") + std::string(e.Name);
    if (!v.is_string()) Invalid(field, std::string("must be a ") + what + " name (" + names + ")");
    auto value = ParseEnum<E>(v.get<std::string>());
    // Names are tried first; the decimal form is only the fallback for text that matches none.
    if (!value) value = Numbered<E>(v.get<std::string>());
    if (!value)
        Invalid(field, std::string("unknown ") + what + " \"" + v.get<std::string>() + "\" (" + names + ")");
    return *value;
}

double FiniteNumber(const Json& v, const std::string& field) {
    // The type test must come first, since get<double> on a string would throw the JSON library's
    // own exception instead of std::invalid_argument.
    if (!v.is_number() || !std::isfinite(v.get<double>())) Invalid(field, "must be a number");
    return v.get<double>();
}
}  // namespace

MainModel MainModelFromJson(const Json& json) {
    if (!json.is_object()) Invalid("record", "must be a JSON object");
    OnlyKnownFields(json, {"firstStart", "money", "moneyChanged", "level", "fighters"}, "");
    MainModel model;
    model.FirstStart = Bool(Field(json, "firstStart", ""), "firstStart");
    model.MoneyCount = Int(Field(json, "money", ""), "money");
    model.MoneyCountChanged = Bool(Field(json, "moneyChanged", ""), "moneyChanged");
    model.Level = Int(Field(json, "level", ""), "level");

    const Json& fighters = Field(json, "fighters", "");
    if (!fighters.is_array()) Invalid("fighters", "must be a list");
    std::vector<BotModelDictionary::Entry> bots;
    bots.reserve(fighters.size());
    // Ordering doubles is sound here because FiniteNumber has already refused NaN, which would
    // break the map's comparison.
    std::map<double, std::size_t> keys;  // key -> the fighter that has it
    for (std::size_t n = 0; n < fighters.size(); ++n) {
        const std::string path = "fighters[" + std::to_string(n) + "].";
        const Json& f = fighters[n];
        if (!f.is_object()) Invalid("fighters[" + std::to_string(n) + "]", "must be a JSON object");
        OnlyKnownFields(f, {"id", "rank", "weapon", "cell", "level", "key"}, path);

        const double id = FiniteNumber(Field(f, "id", path), path + "id");
        const auto keyField = f.find("key");
        const double key = keyField == f.end() ? id : FiniteNumber(*keyField, path + "key");
        // A failed emplace leaves the earlier entry in place, so the message can name both: if
        // fighters[0] and fighters[2] both have id 1.0 and no key, it reads "fighters[2].id:
        // repeats the id of fighters[0]".
        if (auto [at, added] = keys.emplace(key, n); !added)
            Invalid(path + (keyField == f.end() ? "id" : "key"),
                    "repeats the id of fighters[" + std::to_string(at->second) + "]");
        auto rank = Name<BotRang>(Field(f, "rank", path), path + "rank", "rank");
        auto weapon = Name<WeaponID>(Field(f, "weapon", path), path + "weapon", "weapon");
        const Json& cell = Field(f, "cell", path);
        if (!cell.is_array() || cell.size() != 3)
            Invalid(path + "cell", "must be a list of three indices [i, j, k]");
        // The order in which these arguments are evaluated is not fixed, so with two bad indices
        // either may be the one reported.
        PlaceID place(Int(cell[0], path + "cell[0]"), Int(cell[1], path + "cell[1]"),
                      Int(cell[2], path + "cell[2]"));
        auto bot =
            std::make_shared<BotModel>(0, rank, weapon, place, Int(Field(f, "level", path), path + "level"));
        bot->ID = id;
        bots.push_back({key, std::move(bot)});
    }
    model.BotModels.Assign(std::move(bots));  // the keys are unique: checked above
    return model;
}

}  // namespace boltsquad
