#pragma once
// Writes MS-NRBF records into a byte string. The caller lays out the graph; this class knows
// how each record and value is spelled, so a writer of one record type reads as its layout.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/nrbf_format.h"

namespace boltsquad::nrbf {

struct MemberSpec {
    MemberSpec(std::string_view name, PrimitiveType primitive)
        : Name(name), Binary(BinaryType::Primitive), Primitive(primitive) {}
    MemberSpec(std::string_view name, std::string_view systemClass)
        : Name(name), Binary(BinaryType::SystemClass), ClassName(systemClass) {}
    MemberSpec(std::string_view name, std::string_view className, std::int32_t libraryId)
        : Name(name), Binary(BinaryType::Class), ClassName(className), LibraryId(libraryId) {}

    std::string_view Name;
    BinaryType Binary = BinaryType::Primitive;
    PrimitiveType Primitive = PrimitiveType::None;  // for Primitive and PrimitiveArray
    std::string_view ClassName;                     // for SystemClass and Class
    std::int32_t LibraryId = 0;                     // for Class
};

// The shape of a class whose objects share one record: the first object written carries the
// names and types in full, every later one names the first (ClassWithId).
class SharedClass {
public:
    SharedClass(std::string_view name, std::initializer_list<MemberSpec> members, std::int32_t libraryId)
        : _name(name), _members(members), _libraryId(libraryId) {}

private:
    friend class Writer;
    std::string_view _name;
    std::vector<MemberSpec> _members;
    std::int32_t _libraryId;
    std::int32_t _firstId = 0;  // 0 until the first object is written
};

class Writer {
public:
    void Header(std::int32_t rootId, std::int32_t headerId);
    void Library(std::int32_t id, std::string_view name);
    // A class record with member names and types; a system class when libraryId is 0.
    // The member values follow, written by the caller in the order of `members`.
    void ClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                  std::initializer_list<MemberSpec> members, std::int32_t libraryId);
    // A class record that reuses the names and types of the earlier record `metadataId`.
    void ClassWithId(std::int32_t id, std::int32_t metadataId);
    // The record of an object of `shape`: in full for its first object, by reference after.
    // The member values follow, as for ClassWithMembersAndTypes.
    void SharedClassRecord(std::int32_t id, SharedClass& shape);
    // A one-dimensional array of records of the system class `elementClass`; the elements follow.
    void SingleArrayOfSystemClass(std::int32_t id, std::int32_t length, std::string_view elementClass);
    void MemberReference(std::int32_t id);
    void Null();
    void MessageEnd();

    void Boolean(bool value);
    void Int32(std::int32_t value);
    void Double(double value);

    const std::string& Bytes() const { return _out; }
    std::string Take() { return std::move(_out); }
    void Reserve(std::size_t n) { _out.reserve(n); }

private:
    void Byte(std::uint8_t value) { _out.push_back(static_cast<char>(value)); }
    void Little(std::uint64_t value, int size);
    void Type(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
    void String(std::string_view text);
    void ClassRecord(std::int32_t id, std::string_view name, const MemberSpec* members, std::size_t count,
                     std::int32_t libraryId);
    std::string _out;
};

}  // namespace boltsquad::nrbf
