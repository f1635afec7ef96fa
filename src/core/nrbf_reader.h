#pragma once
// A general reader of MS-NRBF streams into an object graph. It knows no record type of the
// game: class and library names, member names, primitive values, strings and arrays come out
// as they stand, and references are checked once the whole stream has been read (so forward
// references work). Hostile input ends in a FormatError, never in a crash, a hang or an
// allocation beyond a fixed budget.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "core/nrbf_format.h"

namespace boltsquad::nrbf {

// A reference to an object of the graph by its id; Offset is where the reference was read.
// Index is the object's place in the graph, filled in once the whole stream has been read.
struct ObjectRef {
    std::int32_t Id;
    std::uint32_t Offset;
    std::uint32_t Index = 0;
};

// One member or array element. Signed integers (and TimeSpan, DateTime) read as int64,
// unsigned as uint64, Single and Double as double; Char, Decimal and strings as text.
// Objects (class records written in place, strings, arrays) and references are an ObjectRef.
struct Value {
    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string_view, ObjectRef> Data;
    PrimitiveType Type = PrimitiveType::Null;

    bool IsNull() const { return std::holds_alternative<std::monostate>(Data); }
    const ObjectRef* AsRef() const { return std::get_if<ObjectRef>(&Data); }
    const bool* AsBool() const { return std::get_if<bool>(&Data); }
    // Any integer that fits in int64.
    std::optional<std::int64_t> AsInteger() const {
        if (auto* v = std::get_if<std::int64_t>(&Data)) return *v;
        if (auto* v = std::get_if<std::uint64_t>(&Data); v && *v <= std::uint64_t(INT64_MAX))
            return static_cast<std::int64_t>(*v);
        return std::nullopt;
    }
    // Any number, integer or floating.
    std::optional<double> AsNumber() const {
        if (auto* v = std::get_if<double>(&Data)) return *v;
        if (auto* v = std::get_if<std::int64_t>(&Data)) return static_cast<double>(*v);
        if (auto* v = std::get_if<std::uint64_t>(&Data)) return static_cast<double>(*v);
        return std::nullopt;
    }
};

struct MemberType {
    BinaryType Binary = BinaryType::Object;
    PrimitiveType Primitive = PrimitiveType::None;  // for Primitive and PrimitiveArray
    std::string_view ClassName;                     // for SystemClass and Class
    std::int32_t LibraryId = 0;                     // for Class
};

// Shared by every class record that names it through ClassWithId.
struct ClassInfo {
    std::int32_t MetadataId = 0;  // the object id of the record that defined it
    std::string_view Name;
    bool IsSystem = false;
    std::int32_t LibraryId = 0;  // 0 for system classes
    std::string_view LibraryName;
    std::vector<std::string_view> MemberNames;
    std::vector<MemberType> MemberTypes;  // empty when the record carried no type information
};

struct ArrayInfo {
    BinaryArrayType Kind = BinaryArrayType::Single;
    std::vector<std::int32_t> Lengths;
    std::vector<std::int32_t> LowerBounds;  // empty unless an offset kind
    MemberType Element;
};

enum class ObjectKind { Class, String, Array };

struct Object {
    ObjectKind Kind = ObjectKind::Class;
    std::int32_t Id = 0;
    std::uint32_t Offset = 0;          // where the record starts
    const ClassInfo* Class = nullptr;  // for Class
    const ArrayInfo* Array = nullptr;  // for Array
    std::string_view Text;             // for String
    std::uint32_t FirstValue = 0;      // members or elements, in the graph's value pool
    std::uint32_t ValueCount = 0;
};

// Limits that keep a hostile stream's cost bounded.
struct ReadLimits {
    std::size_t MaxValues = 1u << 20;  // members and array elements over the whole graph
    std::size_t MaxObjects = 1u << 18;
    std::size_t MaxDepth = 64;  // records nested in place
    std::size_t MaxLibraries = 256;
    std::size_t MaxArrayRank = 32;
};

class Graph {
public:
    Graph() = default;
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;
    Graph(Graph&&) = default;
    Graph& operator=(Graph&&) = default;

    const Object& Root() const { return _objects[_root]; }
    const Object* Find(std::int32_t id) const;
    // The object a reference of this graph names; every reference is checked when read.
    const Object* Find(const ObjectRef& ref) const { return &_objects[ref.Index]; }
    const std::vector<Object>& Objects() const { return _objects; }
    // Bytes after the message end, which the graph ignores.
    std::size_t TrailingBytes() const { return _trailingBytes; }
    // The occupied slots that the id table's insertions and lookups have stepped over: its work
    // beyond one slot each, which stays near the number of objects whatever the ids are.
    std::size_t IndexProbes() const { return _indexProbes; }

    // The members of a class object or the elements of an array.
    const Value& ValueAt(const Object& object, std::size_t index) const {
        return _values[object.FirstValue + index].V;
    }
    // The member of a class object with this name, or none.
    const Value* Member(const Object& object, std::string_view name) const;

private:
    friend class Reader;
    // The stream, unless the caller keeps it (ReadGraphInPlace); every string_view of the
    // graph points into the stream.
    std::vector<char> _bytes;
    std::vector<Object> _objects;
    // A pool slot that growing the pool leaves unconstructed: the reader constructs every slot
    // it reserves before the graph is handed out, so zeroing them first would be wasted work.
    struct ValueSlot {
        union {
            Value V;
        };
        ValueSlot() {}
    };
    std::vector<ValueSlot> _values;
    std::deque<ClassInfo> _classes;
    std::deque<ArrayInfo> _arrays;
    // Open addressing from object id to index in _objects, hashed with a key of this graph's
    // own; id 0 marks a free slot.
    struct IndexSlot {
        std::int32_t Id;
        std::uint32_t Index;
    };
    std::unique_ptr<IndexSlot[]> _index;
    std::size_t _indexSize = 0;
    std::uint64_t _indexKey = 0;  // mixed into every slot (see Slot)
    mutable std::size_t _indexProbes = 0;
    std::size_t _root = 0;
    std::size_t _trailingBytes = 0;
};

// Reads one whole message: the header, its records and the message end. Bytes after the end are
// left alone (TrailingBytes counts them). Throws FormatError.
Graph ReadGraph(std::string_view bytes, const ReadLimits& limits = {});

// As ReadGraph, without copying the stream: the graph's names and strings point into `bytes`,
// which must outlive the graph.
Graph ReadGraphInPlace(std::string_view bytes, const ReadLimits& limits = {});

}  // namespace boltsquad::nrbf
