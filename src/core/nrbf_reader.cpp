/*
 * Reads a serialized object graph from a byte stream into a Graph of flat pools: objects, values,
 * class descriptions and array descriptions, tied together by indices. Both public functions go
 * through Reader::ReadOver, whose Run checks the header and takes top-level records until the end
 * record. ReadObjectRecord registers each object, then reads its contents through ReadMembers or
 * ReadElements, which recurse through MemberRecord for nested records. References keep only an id
 * during that pass and are turned into object indices afterwards, as a target may come later.
 * Names and texts are views into the stream's bytes, so those bytes must outlive the graph.
 * Malformed input ends the read with a FormatError carrying an offset.
 */
#include "core/nrbf_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstring>
#include <limits>
#include <new>
#include <string>

namespace boltsquad::nrbf {

namespace {
// The id table's slot of an id. The ids come from the stream, so a fixed hash could be driven
// into putting every id in one run of slots (ids that are multiples of a power of two did it to
// a multiplicative hash), making each lookup walk all the ids before it. The hash mixes the id
// with a key drawn afresh for each graph, so no stream can know which ids collide.
std::uint32_t Slot(std::int32_t id, std::uint64_t key, std::size_t mask) {
    // The id goes through uint32 so that a negative one is not sign-extended over the key's upper
    // half. The shifts fold high bits into the low ones, which are all that the mask keeps; the
    // table size must therefore be a power of two.
    std::uint64_t x = static_cast<std::uint32_t>(id) ^ key;
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return static_cast<std::uint32_t>(x & mask);
}

// Unknown to whoever wrote the stream: the clock's nanoseconds and where the graph lives.
std::uint64_t FreshKey(const void* graph) {
    // Only the number drawn here matters later: the address is mixed in once, so the graph may
    // move afterwards without upsetting its table.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::uint64_t x = static_cast<std::uint64_t>(now) ^ (reinterpret_cast<std::uintptr_t>(graph) << 17);
    x ^= x >> 31;
    x *= 0x9e3779b97f4a7c15ull;
    return x ^ (x >> 29);
}

// Accepts 1 to 16 except 4. ReadPrimitiveType asks this before casting, so the switches over
// PrimitiveType get only codes from this range.
bool IsValidPrimitive(std::uint8_t code) {
    return code == 1 || code == 2 || code == 3 || (code >= 5 && code <= 16);
}

// The fewest bytes a raw value of the type takes; used to check lengths before allocating.
std::size_t MinSize(PrimitiveType type) {
    // The default covers the one-byte types and also Char and Decimal, whose size varies: a
    // character may be a single UTF-8 byte, and a decimal is a string with at least its length
    // byte.
    switch (type) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        default: return 1;
    }
}
}  // namespace

// Open addressing with linear probing. Id 0 marks a free slot, so it can never be found, and
// meeting one ends the search. The loop terminates because AddObject keeps at least half of the
// slots free. The pointer returned is into the object pool and holds only until that pool grows.
const Object* Graph::Find(std::int32_t id) const {
    if (id == 0 || _indexSize == 0) return nullptr;
    std::size_t mask = _indexSize - 1;
    for (std::uint32_t s = Slot(id, _indexKey, mask);; s = (s + 1) & mask, ++_indexProbes) {
        if (_index[s].Id == id) return &_objects[_index[s].Index];
        if (_index[s].Id == 0) return nullptr;
    }
}

// Member i of a class object has its value at FirstValue + i, in the order of the class's names.
// Answers null for strings and arrays and for an unknown name; if a name occurs twice, the first
// one is taken.
const Value* Graph::Member(const Object& object, std::string_view name) const {
    if (object.Kind != ObjectKind::Class) return nullptr;
    const auto& names = object.Class->MemberNames;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return &_values[object.FirstValue + i].V;
    return nullptr;
}

// The state of a single read: a cursor over the bytes plus what must be remembered between
// records. Results are written straight into the graph, so a failed read leaves it half filled;
// ReadOver owns the graph and lets the exception discard it.
class Reader {
public:
    // Neither the bytes nor the limits are copied, so both must outlive the reader.
    Reader(Graph& graph, std::string_view bytes, const ReadLimits& limits)
        : _g(graph), _limits(limits), _data(bytes.data()), _size(bytes.size()) {}

    // Reads over `bytes`, which `keep` holds or the caller keeps alive for the graph's life.
    static Graph ReadOver(std::string_view bytes, const ReadLimits& limits, std::vector<char> keep) {
        Graph graph;
        // Moving a vector hands over its buffer, so a view of `keep` made by the caller still
        // points at the right bytes.
        graph._bytes = std::move(keep);
        // The key must be set before the first object is added, since every slot position depends
        // on it.
        graph._indexKey = FreshKey(&graph);
        // Sized from the stream so that a typical graph never regrows: an object record takes
        // at least 5 bytes and a value at least 1. Reservations never touch memory until used.
        graph._objects.reserve(std::min(bytes.size() / 16 + 16, limits.MaxObjects));
        // A stream of 1600 bytes reserves 1600 / 4 + 16 = 416 values and 1600 / 16 + 16 = 116
        // objects, unless the limits are lower.
        graph._values.reserve(std::min(bytes.size() / 4 + 16, limits.MaxValues));
        Reader(graph, bytes, limits).Run();
        return graph;
    }

    void Run() {
        if (_size == 0) Fail("empty stream", 0);
        if (U8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            Fail("not a serialized stream (no header record)", 0);
        // The root is only an id here; its object is looked up once all records are read.
        std::int32_t root = I32();
        I32();  // header id: unused by object graphs
        // Kept so that a version error points at the major number, which is at offset 9: one byte
        // of record type and two 4-byte ids come before it.
        std::size_t versionAt = _pos;
        std::int32_t major = I32();
        std::int32_t minor = I32();
        if (major != 1 || minor != 0)
            Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor),
                 versionAt);
        // Only the end record leaves this loop normally. A stream that stops earlier fails in U8
        // as truncated.
        for (;;) {
            std::size_t at = _pos;
            auto type = static_cast<RecordType>(U8());
            if (type == RecordType::MessageEnd) break;
            if (type == RecordType::BinaryLibrary) {
                ReadLibrary(at);
                continue;
            }
            if (!IsObjectRecord(type)) FailRecord(type, at, "at the top level");
            ReadObjectRecord(type, at);
        }
        // A reader of the format takes the graph up to its end and ignores what follows.
        _g._trailingBytes = _size - _pos;
        // Runs after the last record, when the object pool no longer grows and every id is known,
        // so references forward, backward and in cycles are all settled the same way.
        for (auto& slot : _g._values) {
            auto* ref = std::get_if<ObjectRef>(&slot.V.Data);
            // References that MemberRecord made for objects written in place already have their
            // index.
            if (!ref || ref->Index != Unresolved) continue;
            const Object* target = _g.Find(ref->Id);
            if (!target) Fail("reference to missing object id " + std::to_string(ref->Id), ref->Offset);
            ref->Index = static_cast<std::uint32_t>(target - _g._objects.data());
        }
        const Object* rootObject = _g.Find(root);
        // Offset 1 is where the root id is written, just after the header's type byte.
        if (!rootObject) Fail("root object id " + std::to_string(root) + " is missing", 1);
        _g._root = static_cast<std::size_t>(rootObject - _g._objects.data());
    }

private:
    [[noreturn]] void Fail(const std::string& what, std::size_t at) { throw FormatError(what, at); }

    // Remote calls are tested first so that they get their own message whatever their code. The
    // rest are either known types in the wrong place or codes that the format does not have.
    [[noreturn]] void FailRecord(RecordType type, std::size_t at, const char* where) {
        auto code = static_cast<int>(type);
        if (type == RecordType::MethodCall || type == RecordType::MethodReturn)
            Fail("unsupported record type " + std::to_string(code) + " (remote call)", at);
        if (code <= 17) Fail("unexpected record type " + std::to_string(code) + " " + where, at);
        Fail("unknown record type " + std::to_string(code), at);
    }

    static bool IsObjectRecord(RecordType type) {
        switch (type) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: return true;
            default: return false;
        }
    }

    // Every advance of _pos is checked first, so _pos never exceeds _size and the subtraction
    // cannot wrap. Written as _pos + n > _size, the test could overflow for a large n.
    void Need(std::size_t n) {
        if (_size - _pos < n) Fail("truncated", _size);
    }
    std::uint8_t U8() {
        Need(1);
        return static_cast<std::uint8_t>(_data[_pos++]);
    }
    // Reads n bytes, least significant first; n must be at most 8, the size of the result. The
    // upper bytes stay zero: 34 12 with n = 2 gives 0x1234. Callers that want a signed number
    // narrow the result to its own width before widening it.
    std::uint64_t Raw(std::size_t n) {
        Need(n);
        std::uint64_t v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, _data + _pos, n);
        } else {
            for (std::size_t i = 0; i < n; ++i)
                v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(_data[_pos + i])) << (8 * i);
        }
        _pos += n;
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Raw(4))); }

    // A count that must not be negative.
    std::size_t Count(const char* what) {
        std::size_t at = _pos;
        std::int32_t n = I32();
        if (n < 0) Fail(std::string("negative ") + what + " " + std::to_string(n), at);
        return static_cast<std::size_t>(n);
    }

    // The length comes first, seven bits per byte with the lowest group first; a set top bit says
    // that another byte follows. AC 02 is 0x2C + (2 << 7) = 44 + 256 = 300. The text itself is not
    // copied.
    std::string_view String() {
        std::size_t at = _pos;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = U8();
            // The fifth byte supplies bits 28 and up. Allowing it at most 0x07 keeps the length
            // within 31 bits, and also refuses a sixth byte, whose continuation bit would make
            // this one larger than 0x07.
            if (i == 4 && b > 0x07) Fail("bad string length", at);
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
            if (i == 4) Fail("bad string length", at);
        }
        if (_size - _pos < length)
            Fail("string of " + std::to_string(length) + " bytes longer than the stream", at);
        std::string_view text(_data + _pos, length);
        _pos += length;
        return text;
    }

    PrimitiveType ReadPrimitiveType() {
        std::size_t at = _pos;
        std::uint8_t code = U8();
        if (!IsValidPrimitive(code)) Fail("bad primitive type " + std::to_string(code), at);
        return static_cast<PrimitiveType>(code);
    }

    using ValueData = decltype(Value::Data);

    // Constructs a value in its unconstructed pool slot, in place: building a Value and copying
    // it would stall on store forwarding once per value.
    template <class T>
    static void Put(Value& slot, PrimitiveType type, T data) {
        ::new (static_cast<void*>(&slot)) Value{ValueData(std::in_place_type<T>, data), type};
    }
    // A default Value stands for null.
    static void PutNull(Value& slot) { ::new (static_cast<void*>(&slot)) Value{}; }

    // Reads a raw value straight into its slot.
    void ReadPrimitive(PrimitiveType type, Value& v) {
        // Values are widened to a few storage types: signed integers to int64, unsigned ones to
        // uint64, both float types to double. The PrimitiveType stored beside the value is what
        // still tells the original type.
        switch (type) {
            case PrimitiveType::Boolean: Put(v, type, U8() != 0); break;
            case PrimitiveType::Byte: Put(v, type, static_cast<std::uint64_t>(U8())); break;
            case PrimitiveType::SByte:
                // The step through int8 extends the sign: 0xFF becomes -1, not 255. Int16 and
                // Int32 below do the same at their widths.
                Put(v, type, static_cast<std::int64_t>(static_cast<std::int8_t>(U8())));
                break;
            case PrimitiveType::Int16:
                Put(v, type, static_cast<std::int64_t>(static_cast<std::int16_t>(Raw(2))));
                break;
            case PrimitiveType::UInt16: Put(v, type, Raw(2)); break;
            case PrimitiveType::Int32:
                Put(v, type, static_cast<std::int64_t>(static_cast<std::int32_t>(Raw(4))));
                break;
            case PrimitiveType::UInt32: Put(v, type, Raw(4)); break;
            case PrimitiveType::Int64:
            case PrimitiveType::TimeSpan:
            // Time spans and dates are kept as their raw 64 bits; only the type tag tells them
            // from an Int64.
            case PrimitiveType::DateTime: Put(v, type, static_cast<std::int64_t>(Raw(8))); break;
            case PrimitiveType::UInt64: Put(v, type, Raw(8)); break;
            case PrimitiveType::Single: {
                // The bits are copied into a float rather than converted as a number. Widening it
                // to double is exact.
                auto bits = static_cast<std::uint32_t>(Raw(4));
                float f;
                std::memcpy(&f, &bits, sizeof f);
                Put(v, type, static_cast<double>(f));
                break;
            }
            case PrimitiveType::Double: {
                std::uint64_t bits = Raw(8);
                double d;
                std::memcpy(&d, &bits, sizeof d);
                Put(v, type, d);
                break;
            }
            case PrimitiveType::Char: {
                std::size_t at = _pos;
                std::uint8_t lead = U8();
                // The lead byte's top bits tell how many bytes follow. For E2 82 AC, E2 & F0 is
                // E0, so two more belong to the character and the view covers three bytes. A lead
                // byte of 80 to BF, or F8 and above, fits no pattern and gets 4, which is refused.
                std::size_t extra = lead < 0x80             ? 0
                                    : (lead & 0xE0) == 0xC0 ? 1
                                    : (lead & 0xF0) == 0xE0 ? 2
                                    : (lead & 0xF8) == 0xF0 ? 3
                                                            : 4;
                if (extra == 4) Fail("bad UTF-8 character", at);
                Need(extra);
                _pos += extra;
                Put(v, type, std::string_view(_data + at, extra + 1));
                break;
            }
            // A decimal is written as text and stays text here.
            case PrimitiveType::Decimal: Put(v, type, String()); break;
            default: Fail("bad primitive type " + std::to_string(static_cast<int>(type)), _pos);
        }
    }

    // Only these kinds have anything after their type code; for the others no byte may be
    // consumed, or every later read would be out of step.
    MemberType ReadAdditionalInfo(BinaryType binary) {
        MemberType t;
        t.Binary = binary;
        switch (binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: t.Primitive = ReadPrimitiveType(); break;
            case BinaryType::SystemClass: t.ClassName = String(); break;
            case BinaryType::Class:
                t.ClassName = String();
                t.LibraryId = I32();
                break;
            default: break;
        }
        return t;
    }

    BinaryType ReadBinaryType() {
        std::size_t at = _pos;
        std::uint8_t code = U8();
        if (code > 7) Fail("bad member type " + std::to_string(code), at);
        return static_cast<BinaryType>(code);
    }

    // Library records may stand between objects or just before a member's record, so both Run and
    // MemberRecord call this. An id may be defined once only, which keeps LibraryName's answer
    // unambiguous.
    void ReadLibrary(std::size_t at) {
        std::int32_t id = I32();
        std::string_view name = String();
        for (const auto& lib : _libraries)
            if (lib.first == id) Fail("library id " + std::to_string(id) + " defined twice", at);
        if (_libraries.size() >= _limits.MaxLibraries) Fail("too many libraries", at);
        _libraries.emplace_back(id, name);
    }

    // The library must have been defined earlier in the stream than the class that names it.
    std::string_view LibraryName(std::int32_t id, std::size_t at) {
        for (const auto& lib : _libraries)
            if (lib.first == id) return lib.second;
        Fail("library id " + std::to_string(id) + " is not defined", at);
    }

    // Registers an object under its id; returns its index.
    std::size_t AddObject(ObjectKind kind, std::int32_t id, std::size_t at) {
        // Id 0 means a free slot in the table, so an object with it could not be stored or found.
        if (id == 0) Fail("object id 0", at);
        if (_g._objects.size() >= _limits.MaxObjects) Fail("too many objects", at);
        // Keeps the table at most half full, which also guarantees the free slot that ends each
        // probe. With 64 slots the 32nd object still fits (32 * 2 = 64), and the 33rd doubles the
        // table. The first object creates it. This must come before the mask and slot are
        // computed, as both depend on the size.
        if ((_g._objects.size() + 1) * 2 > _g._indexSize) Rehash();
        std::size_t mask = _g._indexSize - 1;
        std::uint32_t s = Slot(id, _g._indexKey, mask);
        // One walk does both jobs: it meets an equal id if there is one, or else stops at the free
        // slot where the new id goes.
        for (; _g._index[s].Id != 0; s = (s + 1) & mask) {
            ++_g._indexProbes;
            if (_g._index[s].Id == id) Fail("object id " + std::to_string(id) + " defined twice", at);
        }
        auto index = static_cast<std::uint32_t>(_g._objects.size());
        _g._index[s] = {id, index};
        // This may move the whole pool. Callers therefore hold the returned index across nested
        // reads, never a reference to the object.
        Object& o = _g._objects.emplace_back();
        o.Kind = kind;
        o.Id = id;
        o.Offset = static_cast<std::uint32_t>(at);
        return index;
    }

    // The smallest power of two, from 64 to 1 << 20, that holds the reserved objects at half load.
    // A capacity of 116 needs 232 slots and gets 256, so no regrowth follows unless the pool
    // outgrows its reservation.
    std::size_t InitialIndexSize() const {
        std::size_t n = 64;
        while (n < _g._objects.capacity() * 2 && n < (1u << 20)) n *= 2;
        return n;
    }

    void Rehash() {
        std::size_t oldSize = _g._indexSize;
        std::size_t capacity = oldSize == 0 ? InitialIndexSize() : oldSize * 2;
        // Left uninitialised (the browser build's standard library has no make_unique_for_overwrite).
        std::unique_ptr<Graph::IndexSlot[]> old(new Graph::IndexSlot[capacity]);
        // Zero bytes give every slot id 0, which is what marks it free.
        std::memset(old.get(), 0, capacity * sizeof(Graph::IndexSlot));  // all free
        // After the swap `old` holds the previous table, which is read below and released on
        // return.
        old.swap(_g._index);
        _g._indexSize = capacity;
        std::size_t mask = capacity - 1;
        for (std::size_t i = 0; i < oldSize; ++i) {
            const auto& e = old[i];
            if (e.Id == 0) continue;
            // A larger mask changes the home slots, so each id is placed anew. The ids are already
            // known to differ, so only a free slot is looked for.
            std::uint32_t s = Slot(e.Id, _g._indexKey, mask);
            while (_g._index[s].Id != 0) {
                s = (s + 1) & mask;
                ++_g._indexProbes;
            }
            _g._index[s] = e;
        }
    }

    // Values in the pool and those of arrays still being read.
    std::size_t PoolUse() const { return _g._values.size() + _staged; }

    // Appends n slots in one run and answers the index of the first; the caller must fill them. An
    // index is used because later growth moves the pool. Each addition is checked against the
    // limit first, so PoolUse never exceeds MaxValues and the subtraction cannot wrap.
    std::uint32_t ReserveValues(std::size_t n, std::size_t at) {
        if (n > _limits.MaxValues - PoolUse()) Fail("too many values", at);
        auto first = static_cast<std::uint32_t>(_g._values.size());
        _g._values.resize(_g._values.size() + n);
        return first;
    }

    const ClassInfo& ReadClassInfo(std::size_t at, bool system, bool withTypes, bool withLibrary) {
        // Objects keep a pointer to this entry, and this reference is used while nested records
        // add further classes, so _classes must be a container whose elements stay put when it
        // grows.
        ClassInfo& info = _g._classes.emplace_back();
        info.MetadataId = I32();
        info.Name = String();
        info.IsSystem = system;
        std::size_t count = Count("member count");
        // Each member name takes at least its length byte, so a count above the bytes left cannot
        // be true. Testing it here keeps the reservation below in proportion to the stream.
        if (count > _size - _pos) Fail("member count " + std::to_string(count) + " beyond the stream", at);
        if (count > _limits.MaxValues - PoolUse()) Fail("too many values", at);
        info.MemberNames.reserve(count);
        for (std::size_t i = 0; i < count; ++i) info.MemberNames.push_back(String());
        if (withTypes) {
            Need(count);
            // The type codes of all members come first, and only then the extra information of
            // those that have any. The codes must therefore be collected before the first extra is
            // read.
            std::vector<BinaryType> binaries;
            binaries.reserve(count);
            for (std::size_t i = 0; i < count; ++i) binaries.push_back(ReadBinaryType());
            info.MemberTypes.reserve(count);
            for (std::size_t i = 0; i < count; ++i)
                info.MemberTypes.push_back(ReadAdditionalInfo(binaries[i]));
        }
        if (withLibrary) {
            std::size_t libraryAt = _pos;
            info.LibraryId = I32();
            info.LibraryName = LibraryName(info.LibraryId, libraryAt);
        }
        return info;
    }

    // The object's slots are reserved together before any member is read, so member i stays at
    // first + i while nested objects put their values after them.
    void ReadMembers(std::size_t objectIndex, const ClassInfo& info, std::size_t at) {
        std::size_t count = info.MemberNames.size();
        std::uint32_t first = ReserveValues(count, at);
        // Set before the members are read, because a nested ClassWithId may already name this
        // object as its class. The object is indexed afresh each time, as the pool may have moved.
        _g._objects[objectIndex].Class = &info;
        _g._objects[objectIndex].FirstValue = first;
        _g._objects[objectIndex].ValueCount = static_cast<std::uint32_t>(count);
        for (std::size_t i = 0; i < count; ++i) {
            // A class record without types leaves MemberTypes empty; each of its members then
            // comes as a record of its own.
            if (!info.MemberTypes.empty() && info.MemberTypes[i].Binary == BinaryType::Primitive) {
                ReadPrimitive(info.MemberTypes[i].Primitive, _g._values[first + i].V);
            } else {
                // The lambda captures the slot's index, not a reference, since a nested record may
                // move the pool before the value is stored.
                const auto slot = static_cast<std::uint32_t>(first + i);
                MemberRecord([this, slot]() -> Value& { return _g._values[slot].V; }, nullptr);
            }
        }
    }

    // A member's or element's record, stored in the value that `slotOf()` answers once any nested
    // records are read (they may grow the pool, so the slot is found only then). Null runs are
    // allowed only where `nullRun` is given.
    template <class SlotOf>
    void MemberRecord(SlotOf slotOf, std::size_t* nullRun) {
        // Repeats only for library records, which may come before the member's actual record.
        for (;;) {
            std::size_t at = _pos;
            auto type = static_cast<RecordType>(U8());
            switch (type) {
                case RecordType::BinaryLibrary: ReadLibrary(at); continue;
                case RecordType::MemberPrimitiveTyped: ReadPrimitive(ReadPrimitiveType(), slotOf()); return;
                case RecordType::MemberReference: {
                    std::int32_t id = I32();
                    if (id == 0) Fail("reference to object id 0", at);
                    // Left for Run to resolve even if the target has been read already.
                    SetRef(slotOf(), id, at, Unresolved);
                    return;
                }
                case RecordType::ObjectNull: PutNull(slotOf()); return;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (!nullRun) FailRecord(type, at, "outside an array");
                    std::size_t n = type == RecordType::ObjectNullMultiple256 ? U8() : Count("null count");
                    // ReadElements takes a run of 0 to mean one ordinary element, so an empty run
                    // must not get through.
                    if (n == 0) Fail("empty run of nulls", at);
                    *nullRun = n;
                    return;
                }
                default:
                    if (!IsObjectRecord(type)) FailRecord(type, at, "inside an object");
                    // The nested object is read completely before slotOf() is called; calling it
                    // sooner could leave a reference into the old pool.
                    std::size_t index = ReadObjectRecord(type, at);
                    SetRef(slotOf(), _g._objects[index].Id, at, static_cast<std::uint32_t>(index));
                    return;
            }
        }
    }

    // A record written in place is resolved at once; a reference waits for the end of the stream.
    static constexpr std::uint32_t Unresolved = UINT32_MAX;

    static void SetRef(Value& slot, std::int32_t id, std::size_t at, std::uint32_t index) {
        // The offset is stored so that a reference whose target never appears can be reported
        // where it stands.
        Put(slot, PrimitiveType::None, ObjectRef{id, static_cast<std::uint32_t>(at), index});
    }

    void ReadElements(std::size_t objectIndex, std::size_t count, const MemberType& element, std::size_t at) {
        if (element.Binary == BinaryType::Primitive) {
            // Dividing the bytes left avoids the overflow that count * size could have. With 100
            // bytes left, 25 Int32 elements pass and 26 fail before anything is allocated.
            if (count > (_size - _pos) / MinSize(element.Primitive))
                Fail("array of " + std::to_string(count) + " elements longer than the stream", at);
            std::uint32_t first = ReserveValues(count, at);
            _g._objects[objectIndex].FirstValue = first;
            _g._objects[objectIndex].ValueCount = static_cast<std::uint32_t>(count);
            for (std::size_t i = 0; i < count; ++i) ReadPrimitive(element.Primitive, _g._values[first + i].V);
            return;
        }
        // Elements that are records take a byte or more each, except in runs of nulls, so the
        // length the array claims is no measure of what the stream holds. They are gathered as they
        // are read (their nested records take pool slots meanwhile) and moved into the pool at the
        // end, so memory follows the bytes that are there, not the count.
        if (count > _limits.MaxValues - PoolUse()) Fail("too many values", at);
        std::vector<Value> elements;
        elements.reserve(std::min(count, _size - _pos));
        // What enclosing arrays have staged so far. This array's elements are counted on top of it
        // and taken off again at the end, so nested arrays all count towards one limit.
        const std::size_t stagedBefore = _staged;
        for (std::size_t i = 0; i < count;) {
            std::size_t elementAt = _pos;
            std::size_t run = 0;
            Value v;
            // The element is read into a local, which no growth of the pool can move.
            MemberRecord([&v]() -> Value& { return v; }, &run);
            std::size_t n = run > 0 ? run : 1;
            // In an array of 5 with 2 elements read, a run of 3 is accepted and a run of 4
            // refused. As i is below count here, the subtraction cannot wrap.
            if (n > count - i) Fail("run of nulls longer than the array", elementAt);
            if (n > _limits.MaxValues - PoolUse()) Fail("too many values", elementAt);
            // The added elements are default values, that is, nulls.
            if (run > 0) elements.resize(elements.size() + run);
            else elements.push_back(v);
            i += n;
            // Updated after each element so that the records nested in the next one see the true
            // pool use.
            _staged = stagedBefore + elements.size();
        }
        _staged = stagedBefore;
        // The slots are taken only now, so an array's values lie after those of the objects nested
        // in it, whereas a class's members lie before theirs.
        std::uint32_t first = ReserveValues(count, at);
        _g._objects[objectIndex].FirstValue = first;
        _g._objects[objectIndex].ValueCount = static_cast<std::uint32_t>(count);
        for (std::size_t i = 0; i < count; ++i)
            ::new (static_cast<void*>(&_g._values[first + i].V)) Value(elements[i]);
    }

    // Reads an object's record and returns its index in the graph.
    std::size_t ReadObjectRecord(RecordType type, std::size_t at) {
        // Nested records recurse through this method, so the limit bounds the call stack. The
        // count goes down only on a normal return; a failure ends the whole read, so it needs no
        // restoring.
        if (++_depth > _limits.MaxDepth) Fail("records nested too deeply", at);
        std::int32_t id = 0;
        std::size_t index = 0;
        switch (type) {
            case RecordType::ClassWithId: {
                id = I32();
                std::size_t metaAt = _pos;
                // Looked up before the new id is registered, so an object cannot name itself as
                // its class.
                const ClassInfo& info = ClassById(I32(), metaAt);
                index = AddObject(ObjectKind::Class, id, at);
                ReadMembers(index, info, at);
                break;
            }
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: {
                bool system = type == RecordType::SystemClassWithMembers ||
                              type == RecordType::SystemClassWithMembersAndTypes;
                bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                             type == RecordType::ClassWithMembersAndTypes;
                // Only the non-system records carry a library id, hence the last argument.
                const ClassInfo& info = ReadClassInfo(at, system, typed, !system);
                // The class description and the first object of that class share one id; later
                // ClassWithId records name the class by it.
                id = info.MetadataId;
                index = AddObject(ObjectKind::Class, id, at);
                ReadMembers(index, info, at);
                break;
            }
            case RecordType::BinaryObjectString: {
                id = I32();
                std::string_view text = String();
                index = AddObject(ObjectKind::String, id, at);
                _g._objects[index].Text = text;
                break;
            }
            case RecordType::BinaryArray: index = ReadBinaryArray(at); break;
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                id = I32();
                std::size_t length = Count("array length");
                // Like a class description, this entry is pointed to by its object and used while
                // nested arrays add more, so _arrays must not move its elements either.
                ArrayInfo& info = _g._arrays.emplace_back();
                info.Lengths.push_back(static_cast<std::int32_t>(length));
                if (type == RecordType::ArraySinglePrimitive) {
                    info.Element.Binary = BinaryType::Primitive;
                    info.Element.Primitive = ReadPrimitiveType();
                } else {
                    info.Element.Binary =
                        type == RecordType::ArraySingleObject ? BinaryType::Object : BinaryType::String;
                }
                // Registered before its elements are read, so an id used again inside the array is
                // caught as a duplicate.
                index = AddObject(ObjectKind::Array, id, at);
                _g._objects[index].Array = &info;
                ReadElements(index, length, info.Element, at);
                break;
            }
            default: FailRecord(type, at, "here");
        }
        --_depth;
        return index;
    }

    // The class record that a ClassWithId names. A fighter names four classes in turn, so the
    // last few answers spare most lookups; an id keeps its object once defined.
    const ClassInfo& ClassById(std::int32_t meta, std::size_t metaAt) {
        for (const auto& recent : _recentClasses)
            if (recent.Info && recent.Id == meta) return *recent.Info;
        const Object* source = _g.Find(meta);
        if (!source || source->Kind != ObjectKind::Class)
            Fail("class metadata id " + std::to_string(meta) + " is not defined", metaAt);
        // The entries are overwritten in turn: after four misses have filled them, the fifth
        // replaces the first. A null Info marks an entry not used yet.
        _recentClasses[_nextRecent++ % _recentClasses.size()] = {meta, source->Class};
        return *source->Class;
    }

    std::size_t ReadBinaryArray(std::size_t at) {
        std::int32_t id = I32();
        std::size_t kindAt = _pos;
        std::uint8_t kindCode = U8();
        if (kindCode > 5) Fail("bad array type " + std::to_string(kindCode), kindAt);
        auto kind = static_cast<BinaryArrayType>(kindCode);
        std::size_t rankAt = _pos;
        std::size_t rank = Count("array rank");
        // All kinds but the two rectangular ones have exactly one dimension; a jagged array is a
        // single row whose elements are arrays.
        bool single = kind != BinaryArrayType::Rectangular && kind != BinaryArrayType::RectangularOffset;
        if (rank == 0 || rank > _limits.MaxArrayRank || (single && rank != 1))
            Fail("bad array rank " + std::to_string(rank), rankAt);
        ArrayInfo& info = _g._arrays.emplace_back();
        info.Kind = kind;
        std::size_t total = 1;
        for (std::size_t i = 0; i < rank; ++i) {
            std::size_t length = Count("array length");
            info.Lengths.push_back(static_cast<std::int32_t>(length));
            // Tests the product before multiplying. With a limit of 1000 and a total of 10 so far,
            // a length of 200 fails because 10 > 1000 / 200 = 5. A length of 0 skips the division
            // and makes the total 0, which it then stays.
            if (length != 0 && total > _limits.MaxValues / length)
                Fail("array of more than " + std::to_string(_limits.MaxValues) + " elements", at);
            total *= length;
        }
        bool offset = kind == BinaryArrayType::SingleOffset || kind == BinaryArrayType::JaggedOffset ||
                      kind == BinaryArrayType::RectangularOffset;
        // The lower bounds of all dimensions follow all the lengths. They are only recorded and do
        // not change how many elements are read.
        if (offset)
            for (std::size_t i = 0; i < rank; ++i) info.LowerBounds.push_back(I32());
        info.Element = ReadAdditionalInfo(ReadBinaryType());
        std::size_t index = AddObject(ObjectKind::Array, id, at);
        _g._objects[index].Array = &info;
        // The elements of all dimensions are read as one flat run of `total` values, in stream
        // order.
        ReadElements(index, total, info.Element, at);
        return index;
    }

    Graph& _g;
    const ReadLimits& _limits;
    const char* _data;
    std::size_t _size;
    std::size_t _pos = 0;
    std::size_t _depth = 0;
    std::size_t _staged = 0;  // elements of arrays still being read, not yet in the pool
    std::vector<std::pair<std::int32_t, std::string_view>> _libraries;
    struct RecentClass {
        std::int32_t Id = 0;
        const ClassInfo* Info = nullptr;
    };
    // Searched by ClassById before the id table.
    std::array<RecentClass, 4> _recentClasses{};
    std::size_t _nextRecent = 0;
};

Graph ReadGraph(std::string_view bytes, const ReadLimits& limits) {
    // The graph gets bytes of its own, so the caller's may go once this returns. The view must be
    // of the copy, because every name and text in the graph will point into it.
    std::vector<char> copy(bytes.begin(), bytes.end());
    std::string_view own(copy.data(), copy.size());
    return Reader::ReadOver(own, limits, std::move(copy));
}

Graph ReadGraphInPlace(std::string_view bytes, const ReadLimits& limits) {
    // Nothing is copied and the graph keeps no bytes, so the caller's buffer must stay unchanged
    // and alive as long as the graph is used.
    return Reader::ReadOver(bytes, limits, {});
}

}  // namespace boltsquad::nrbf
