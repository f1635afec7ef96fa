#include "progress/main_model_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "core/nrbf_writer.h"
#include "engine/core/log.h"

namespace boltsquad {

namespace {
using nrbf::FormatError;
using nrbf::PrimitiveType;

constexpr std::string_view DoubleType =
    "System.Double, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

bool IsPrime(std::int32_t n) {
    if (n < 2) return false;
    for (std::int32_t d = 2; d * d <= n; ++d)
        if (n % d == 0) return false;
    return true;
}

// A dictionary's bucket count: a prime no smaller than its entries (3 at least, as a
// dictionary's first allocation has).
std::int32_t HashSizeFor(std::size_t count) {
    auto n = static_cast<std::int32_t>(count < 3 ? 3 : count);
    while (!IsPrime(n)) ++n;
    return n;
}

struct TypeNames {
    std::string Library, Dictionary, Comparer, Pair, PairArray;

    explicit TypeNames(std::string_view library) : Library(library) {
        std::string args = "[[" + std::string(DoubleType) + "],[BotModel, " + std::string(library) + "]]";
        Dictionary = "System.Collections.Generic.Dictionary`2" + args;
        Comparer = "System.Collections.Generic.GenericEqualityComparer`1[[" + std::string(DoubleType) + "]]";
        Pair = "System.Collections.Generic.KeyValuePair`2" + args;
        PairArray = Pair + "[]";
    }
};

// The names are the same for every save of one library; composing them is a good part of a save's cost.
const TypeNames& NamesFor(std::string_view library) {
    thread_local std::optional<TypeNames> cached;
    if (!cached || cached->Library != library) cached.emplace(library);
    return *cached;
}

constexpr std::int32_t RootId = 1, LibraryId = 2, DictionaryId = 3, ComparerId = 4, PairsId = 5;
}  // namespace

std::string EncodeMainModel(const MainModel& model, std::string_view libraryName) {
    const TypeNames& names = NamesFor(libraryName);
    const auto& bots = model.BotModels;
    const auto count = static_cast<std::int32_t>(bots.Count());

    nrbf::Writer w;
    w.Reserve(1400 + 120 * bots.Count());
    w.Header(RootId, -1);
    w.Library(LibraryId, libraryName);

    w.ClassWithMembersAndTypes(RootId, "MainModel",
                               {{"FirstStart", PrimitiveType::Boolean},
                                {"MoneyCount", PrimitiveType::Int32},
                                {"MoneyCountChanged", PrimitiveType::Boolean},
                                {"Level", PrimitiveType::Int32},
                                {"BotModels", names.Dictionary}},
                               LibraryId);
    w.Boolean(model.FirstStart);
    w.Int32(model.MoneyCount);
    w.Boolean(model.MoneyCountChanged);
    w.Int32(model.Level);
    w.MemberReference(DictionaryId);

    // An empty dictionary is written as one that never held entries: no pairs member at all.
    if (count == 0) {
        w.ClassWithMembersAndTypes(DictionaryId, names.Dictionary,
                                   {{"Version", PrimitiveType::Int32},
                                    {"Comparer", names.Comparer},
                                    {"HashSize", PrimitiveType::Int32}},
                                   0);
        w.Int32(0);
        w.MemberReference(ComparerId);
        w.Int32(0);
    } else {
        w.ClassWithMembersAndTypes(DictionaryId, names.Dictionary,
                                   {{"Version", PrimitiveType::Int32},
                                    {"Comparer", names.Comparer},
                                    {"HashSize", PrimitiveType::Int32},
                                    {"KeyValuePairs", names.PairArray}},
                                   0);
        w.Int32(std::max(bots.Version(), count));
        w.MemberReference(ComparerId);
        w.Int32(HashSizeFor(bots.Count()));
        w.MemberReference(PairsId);
    }
    w.ClassWithMembersAndTypes(ComparerId, names.Comparer, {}, 0);
    if (count == 0) {
        w.MessageEnd();
        return w.Take();
    }

    // Ids run on from the array: each pair (a value type, so a negative id) is followed by the
    // id of the BotModel it refers to; the BotModels come after the array.
    std::int32_t next = PairsId + 1;
    w.SingleArrayOfSystemClass(PairsId, count, names.Pair);
    nrbf::SharedClass pair(names.Pair, {{"key", PrimitiveType::Double}, {"value", "BotModel", LibraryId}}, 0);
    std::vector<std::int32_t> botIds;  // 0 for an empty value
    botIds.reserve(bots.Count());
    for (const auto& [key, bot] : bots) {
        w.SharedClassRecord(-(next++), pair);
        w.Double(key);
        if (bot) {
            botIds.push_back(next++);
            w.MemberReference(botIds.back());
        } else {
            botIds.push_back(0);
            w.Null();
        }
    }

    nrbf::SharedClass botClass("BotModel",
                               {{"ID", PrimitiveType::Double},
                                {"BotRang", "BotRang", LibraryId},
                                {"WeaponID", "WeaponID", LibraryId},
                                {"Place", "PlaceID", LibraryId},
                                {"Level", PrimitiveType::Int32}},
                               LibraryId);
    nrbf::SharedClass rang("BotRang", {{"value__", PrimitiveType::Int32}}, LibraryId);
    nrbf::SharedClass weapon("WeaponID", {{"value__", PrimitiveType::Int32}}, LibraryId);
    nrbf::SharedClass place(
        "PlaceID", {{"i", PrimitiveType::Int32}, {"j", PrimitiveType::Int32}, {"k", PrimitiveType::Int32}},
        LibraryId);
    std::size_t index = 0;
    for (const auto& [key, bot] : bots) {
        std::int32_t id = botIds[index++];
        if (!bot) continue;
        w.SharedClassRecord(id, botClass);
        w.Double(bot->ID);
        w.SharedClassRecord(-(next++), rang);
        w.Int32(static_cast<std::int32_t>(bot->BotRang));
        w.SharedClassRecord(-(next++), weapon);
        w.Int32(static_cast<std::int32_t>(bot->WeaponID));
        w.SharedClassRecord(-(next++), place);
        w.Int32(bot->Place.i);
        w.Int32(bot->Place.j);
        w.Int32(bot->Place.k);
        w.Int32(bot->Level);
    }
    w.MessageEnd();
    return w.Take();
}

namespace {
// The class name without namespace, assembly or generic arguments: "Game.BotModel" and
// "BotModel, Game" are both BotModel, and "System.Collections.Generic.Dictionary`2[[...]]" is
// Dictionary`2.
std::string_view SimpleName(std::string_view name) {
    name = name.substr(0, name.find_first_of("[,"));
    auto cut = name.find_last_of(".+");
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

// A type name as a reader of messages wants it: "Dictionary<Double, BotModel>", "Pair[]".
// Generic arguments nest at most a few levels in a name anyone writes; deeper ones show as "...".
std::string ReadableName(std::string_view name, int depth = 0) {
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    std::string_view base = SimpleName(name);
    std::string out(base.substr(0, base.find('`')));
    auto open = name.find('[');
    if (open == std::string_view::npos) return out;
    if (name.compare(open, 2, "[]") == 0 || name.compare(open, 2, "[,") == 0)
        return out + std::string(name.substr(open, name.find(']', open) - open + 1));
    if (depth >= 4) return out + "<...>";
    // Arguments: [[A, lib],[B, lib]] or [A,B]; split at the commas of the first level.
    std::vector<std::string> args;
    int level = 0;
    std::size_t start = open + 1, end = open + 1;
    for (; end < name.size(); ++end) {
        char c = name[end];
        if (c == '[') ++level;
        else if (c == ']' && level-- == 0) break;
        else if (c == ',' && level == 0) {
            args.push_back(ReadableName(name.substr(start, end - start), depth + 1));
            start = end + 1;
        }
    }
    args.push_back(ReadableName(name.substr(start, end - start), depth + 1));
    out += "<";
    for (std::size_t n = 0; n < args.size(); ++n) out += (n ? ", " : "") + args[n];
    out += ">";
    if (end + 1 < name.size() && name.compare(end + 1, 2, "[]") == 0) out += "[]";
    return out;
}

std::string IdText(std::int32_t id) { return "object " + std::to_string(id); }

class Mapper {
public:
    explicit Mapper(const nrbf::Graph& graph) : _g(graph), _reached(graph.Objects().size(), 0) {}

    MainModel Map() {
        const nrbf::Object& root = _g.Root();
        Reach(root);
        if (root.Kind != nrbf::ObjectKind::Class || SimpleName(root.Class->Name) != "MainModel")
            Fail("the root object is " + Describe(root) + ", not a MainModel", root);
        MainModel model;
        model.FirstStart = Bool(root, "FirstStart");
        model.MoneyCount = Int32(root, "MoneyCount");
        model.MoneyCountChanged = Bool(root, "MoneyCountChanged");
        model.Level = Int32(root, "Level");
        const nrbf::Value& dictionary = Required(root, "BotModels");
        if (!dictionary.IsNull()) MapDictionary(Object(dictionary, root, "BotModels"), model.BotModels);
        EveryObjectHangsFromTheRoot();
        return model;
    }

private:
    [[noreturn]] void Fail(const std::string& what, const nrbf::Object& where) {
        throw FormatError(what, where.Offset);
    }

    std::string Describe(const nrbf::Object& o) {
        switch (o.Kind) {
            case nrbf::ObjectKind::Class: return "a " + ReadableName(o.Class->Name);
            case nrbf::ObjectKind::String: return "a string";
            default: return "an array";
        }
    }

    // The failures build their messages out of line, so the checks on the way of every
    // fighter stay small enough to inline.
    [[noreturn, gnu::noinline]] void FailReachedTwice(const nrbf::Object& o) {
        Fail(IdText(o.Id) + " is reached twice (a cycle or a shared object)", o);
    }
    [[noreturn, gnu::noinline]] void FailNoMember(const nrbf::Object& o, std::string_view member) {
        Fail(Named(o) + " has no member " + std::string(member), o);
    }
    [[noreturn, gnu::noinline]] void FailNotObject(const nrbf::Object& owner, std::string_view member) {
        Fail(What(owner, member) + " is not an object", owner);
    }

    // A writer of the format writes the objects that the root reaches, and only those: an object
    // that nothing reaches is the mark of a damaged length or count (an array cut to nothing
    // leaves its fighters behind it in the stream).
    void EveryObjectHangsFromTheRoot() {
        const auto& objects = _g.Objects();
        std::vector<std::uint8_t> seen(objects.size(), 0);
        std::vector<const nrbf::Object*> next{&_g.Root()};
        seen[static_cast<std::size_t>(&_g.Root() - objects.data())] = 1;
        while (!next.empty()) {
            const nrbf::Object& o = *next.back();
            next.pop_back();
            for (std::uint32_t i = 0; i < o.ValueCount; ++i)
                if (const nrbf::ObjectRef* ref = _g.ValueAt(o, i).AsRef()) {
                    const nrbf::Object* target = _g.Find(*ref);
                    auto index = static_cast<std::size_t>(target - objects.data());
                    if (!seen[index]) {
                        seen[index] = 1;
                        next.push_back(target);
                    }
                }
        }
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (!seen[i]) Fail(Named(objects[i]) + " hangs from nothing in the record", objects[i]);
    }

    void Reach(const nrbf::Object& o) {
        auto index = static_cast<std::size_t>(&o - _g.Objects().data());
        if (_reached[index]) FailReachedTwice(o);
        _reached[index] = 1;
    }

    const nrbf::Value& Required(const nrbf::Object& o, std::string_view member) {
        const nrbf::Value* v = _g.Member(o, member);
        if (!v) FailNoMember(o, member);
        return *v;
    }

    // Any object by its kind and id: "BotModel object 7", "array object 5". Failures name
    // arrays and strings too, so nothing here may take an object for a class.
    static std::string Named(const nrbf::Object& o) {
        switch (o.Kind) {
            case nrbf::ObjectKind::Class: return ReadableName(o.Class->Name) + " " + IdText(o.Id);
            case nrbf::ObjectKind::String: return "string " + IdText(o.Id);
            default: return "array " + IdText(o.Id);
        }
    }

    std::string What(const nrbf::Object& o, std::string_view member) {
        return std::string(member) + " of " + Named(o);
    }

    // The object a member refers to (written in place or by reference); reached once only.
    const nrbf::Object& Object(const nrbf::Value& v, const nrbf::Object& owner, std::string_view member) {
        const nrbf::ObjectRef* ref = v.AsRef();
        if (!ref) FailNotObject(owner, member);
        const nrbf::Object* o = _g.Find(*ref);  // the reader has checked every reference
        Reach(*o);
        return *o;
    }

    bool Bool(const nrbf::Object& o, std::string_view member) {
        const bool* b = Required(o, member).AsBool();
        if (!b) Fail(What(o, member) + " is not a Boolean", o);
        return *b;
    }

    std::int32_t Int32(const nrbf::Object& o, std::string_view member) {
        return Int32Of(Required(o, member), o, member);
    }

    // The game writes these members as Int32 and Double: a member of another type is a damaged
    // record, even where its value would fit.
    std::int32_t Int32Of(const nrbf::Value& v, const nrbf::Object& o, std::string_view member) {
        auto n = v.AsInteger();
        if (v.Type != PrimitiveType::Int32 || !n) Fail(What(o, member) + " is not a 32-bit integer", o);
        return static_cast<std::int32_t>(*n);
    }

    double Finite(const nrbf::Value& v, const nrbf::Object& o, std::string_view member) {
        auto n = v.AsNumber();
        if (v.Type != PrimitiveType::Double || !n || !std::isfinite(*n))
            Fail(What(o, member) + " is not a finite Double", o);
        return *n;
    }

    // Member positions of one class, found once and reused by every object that shares the
    // class record through ClassWithId (all fighters do), so a fighter costs no name lookups.
    template <std::size_t N>
    struct Layout {
        const nrbf::ClassInfo* Info = nullptr;
        bool NameMatches = false;
        std::array<int, N> Index{};
    };

    // The object's layout for the members `names`, checking once that its class is `simple`.
    template <std::size_t N>
    const Layout<N>& LayoutOf(Layout<N>& cache, const nrbf::Object& o, std::string_view simple,
                              const std::array<std::string_view, N>& names) {
        if (o.Kind == nrbf::ObjectKind::Class && cache.Info != o.Class) {
            cache.Info = o.Class;
            cache.NameMatches = SimpleName(o.Class->Name) == simple;
            const auto& members = o.Class->MemberNames;
            for (std::size_t n = 0; n < N; ++n) {
                cache.Index[n] = -1;
                for (std::size_t m = 0; m < members.size(); ++m)
                    if (members[m] == names[n]) cache.Index[n] = static_cast<int>(m);
            }
        }
        if (o.Kind != nrbf::ObjectKind::Class || !cache.NameMatches)
            Fail("found " + Describe(o) + " where a " + std::string(simple) + " belongs", o);
        return cache;
    }

    template <std::size_t N>
    const nrbf::Value& At(const nrbf::Object& o, const Layout<N>& layout, std::size_t n,
                          const std::array<std::string_view, N>& names) {
        if (layout.Index[n] < 0) FailNoMember(o, names[n]);
        return _g.ValueAt(o, static_cast<std::size_t>(layout.Index[n]));
    }

    void MapDictionary(const nrbf::Object& dict, BotModelDictionary& bots) {
        if (dict.Kind != nrbf::ObjectKind::Class ||
            dict.Class->Name.find("Dictionary") == std::string_view::npos)
            Fail("BotModels is " + Describe(dict) + ", not a dictionary", dict);
        // A dictionary's members say how many entries it holds: a pairs member whose name is
        // damaged must not read as an empty squad.
        const std::int32_t version = Int32(dict, "Version");
        const std::int32_t hashSize = Int32(dict, "HashSize");
        Required(dict, "Comparer");
        const nrbf::Value* pairsValue = _g.Member(dict, "KeyValuePairs");
        if (!pairsValue || pairsValue->IsNull()) {
            // A dictionary that never held entries.
            if (hashSize != 0)
                Fail("BotModels has a HashSize of " + std::to_string(hashSize) + " but no KeyValuePairs",
                     dict);
            return;
        }
        const nrbf::Object& pairs = Object(*pairsValue, dict, "KeyValuePairs");
        if (pairs.Kind != nrbf::ObjectKind::Array || pairs.Array->Lengths.size() != 1)
            Fail("KeyValuePairs is " + Describe(pairs) + ", not an array of pairs", pairs);
        if (pairs.ValueCount > static_cast<std::uint32_t>(std::max(hashSize, 0)))
            Fail("BotModels holds " + std::to_string(pairs.ValueCount) +
                     " pairs, more than its HashSize of " + std::to_string(hashSize),
                 dict);
        if (pairs.ValueCount > static_cast<std::uint32_t>(std::max(version, 0)))
            Fail("BotModels holds " + std::to_string(pairs.ValueCount) + " pairs, more than its Version of " +
                     std::to_string(version) + " changes",
                 dict);
        static constexpr std::array<std::string_view, 2> PairMembers{"key", "value"};
        Layout<2> pairLayout;
        std::vector<BotModelDictionary::Entry> entries;
        entries.reserve(pairs.ValueCount);
        // The fighters share one allocation through aliasing handles: each is still an object
        // of its own, and loading a squad costs one allocation rather than one per fighter.
        auto block = std::make_shared<std::vector<BotModel>>();
        block->reserve(pairs.ValueCount);  // never regrows below, so the handles stay valid
        for (std::uint32_t i = 0; i < pairs.ValueCount; ++i) {
            const nrbf::Value& element = _g.ValueAt(pairs, i);
            if (element.IsNull()) Fail("entry " + std::to_string(i) + " of BotModels is null", pairs);
            const nrbf::Object& pair = Object(element, pairs, "an entry");
            if (pair.Kind != nrbf::ObjectKind::Class)
                Fail("an entry of BotModels is " + Describe(pair), pair);
            // Pair types are spelled in many ways; any class with "key" and "value" will do.
            if (pairLayout.Info != pair.Class) {
                pairLayout = {};
                pairLayout.Info = pair.Class;
                pairLayout.NameMatches = true;
                const auto& members = pair.Class->MemberNames;
                for (std::size_t n = 0; n < 2; ++n) {
                    pairLayout.Index[n] = -1;
                    for (std::size_t m = 0; m < members.size(); ++m)
                        if (members[m] == PairMembers[n]) pairLayout.Index[n] = static_cast<int>(m);
                }
            }
            double key = Finite(At(pair, pairLayout, 0, PairMembers), pair, "key");
            const nrbf::Value& value = At(pair, pairLayout, 1, PairMembers);
            if (value.IsNull()) {
                Log::Warning("the saved fighter with key " + std::to_string(key) + " is empty; skipped");
                continue;
            }
            const nrbf::Object& bot = Object(value, pair, "value");
            block->push_back(MapBot(bot));
            entries.push_back({key, std::shared_ptr<BotModel>(block, &block->back())});
        }
        if (!bots.Assign(std::move(entries))) Fail("a key appears twice in BotModels", pairs);
    }

    static constexpr std::array<std::string_view, 5> BotMembers{"ID", "BotRang", "WeaponID", "Place",
                                                                "Level"};
    static constexpr std::array<std::string_view, 1> EnumMembers{"value__"};
    static constexpr std::array<std::string_view, 3> PlaceMembers{"i", "j", "k"};

    BotModel MapBot(const nrbf::Object& o) {
        const auto& layout = LayoutOf(_bot, o, "BotModel", BotMembers);
        auto rang = Enum(At(o, layout, 1, BotMembers), o, "BotRang", _rang);
        auto weapon = Enum(At(o, layout, 2, BotMembers), o, "WeaponID", _weapon);
        PlaceID place = Place(At(o, layout, 3, BotMembers), o);
        BotModel bot(0, static_cast<BotRang>(rang), static_cast<WeaponID>(weapon), place,
                     Int32Of(At(o, layout, 4, BotMembers), o, "Level"));
        bot.ID = Finite(At(o, layout, 0, BotMembers), o, "ID");
        return bot;
    }

    // An enumeration: a record of the enumeration's class holding "value__", or a bare integer.
    std::int32_t Enum(const nrbf::Value& v, const nrbf::Object& owner, std::string_view member,
                      Layout<1>& cache) {
        if (!v.AsRef()) return Int32Of(v, owner, member);
        const nrbf::Object& e = Object(v, owner, member);
        const auto& layout = LayoutOf(cache, e, member, EnumMembers);
        return Int32Of(At(e, layout, 0, EnumMembers), e, "value__");
    }

    PlaceID Place(const nrbf::Value& v, const nrbf::Object& owner) {
        const nrbf::Object& p = Object(v, owner, "Place");
        const auto& layout = LayoutOf(_place, p, "PlaceID", PlaceMembers);
        return PlaceID(Int32Of(At(p, layout, 0, PlaceMembers), p, "i"),
                       Int32Of(At(p, layout, 1, PlaceMembers), p, "j"),
                       Int32Of(At(p, layout, 2, PlaceMembers), p, "k"));
    }

    Layout<5> _bot;
    Layout<1> _rang, _weapon;
    Layout<3> _place;
    const nrbf::Graph& _g;
    std::vector<std::uint8_t> _reached;
};
}  // namespace

MainModel MapMainModel(const nrbf::Graph& graph) { return Mapper(graph).Map(); }

// The graph lives only while it is mapped, and the record keeps no view into it.
MainModel DecodeMainModel(std::string_view bytes) {
    nrbf::Graph graph = nrbf::ReadGraphInPlace(bytes);
    if (graph.TrailingBytes() > 0)
        Log::Warning("the save has " + std::to_string(graph.TrailingBytes()) +
                     " bytes after the message end; they are ignored");
    return MapMainModel(graph);
}

}  // namespace boltsquad
