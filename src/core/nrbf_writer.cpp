/*
 * Appends MS-NRBF records to one growing byte string, each a type byte followed by its fields. The
 * record methods are built on Byte, Little and String, and earlier output is never patched, so the
 * order of calls is the order of the stream. The caller therefore writes Header first, then each
 * record followed by the values it announced, and MessageEnd last.
 */
#include "core/nrbf_writer.h"

#include <cstring>

namespace boltsquad::nrbf {

void Writer::Header(std::int32_t rootId, std::int32_t headerId) {
    Type(RecordType::SerializedStreamHeader);
    Int32(rootId);
    Int32(headerId);
    Int32(1);
    Int32(0);
}

void Writer::Library(std::int32_t id, std::string_view name) {
    Type(RecordType::BinaryLibrary);
    Int32(id);
    String(name);
}

void Writer::ClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                      std::initializer_list<MemberSpec> members, std::int32_t libraryId) {
    ClassRecord(id, name, members.begin(), members.size(), libraryId);
}

void Writer::ClassRecord(std::int32_t id, std::string_view name, const MemberSpec* members, std::size_t count,
                         std::int32_t libraryId) {
    Type(libraryId == 0 ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
    Int32(id);
    String(name);
    Int32(static_cast<std::int32_t>(count));
    const MemberSpec* end = members + count;
    // The format groups by kind, not by member: all names, then all type bytes, then the extra
    // type details, hence three passes in the same member order.
    for (const MemberSpec* m = members; m != end; ++m) String(m->Name);
    for (const MemberSpec* m = members; m != end; ++m) Byte(static_cast<std::uint8_t>(m->Binary));
    for (const MemberSpec* m = members; m != end; ++m) {
        switch (m->Binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: Byte(static_cast<std::uint8_t>(m->Primitive)); break;
            case BinaryType::SystemClass: String(m->ClassName); break;
            case BinaryType::Class:
                String(m->ClassName);
                Int32(m->LibraryId);
                break;
            default: break;
        }
    }
    // This test must agree with the one that picked the record type, since only the non-system
    // record ends with a library id.
    if (libraryId != 0) Int32(libraryId);
}

void Writer::SharedClassRecord(std::int32_t id, SharedClass& shape) {
    if (shape._firstId != 0) {
        ClassWithId(id, shape._firstId);
        return;
    }
    // Later calls point back to this id, so it must not be 0, and one shape must serve only one
    // stream.
    shape._firstId = id;
    ClassRecord(id, shape._name, shape._members.data(), shape._members.size(), shape._libraryId);
}

void Writer::ClassWithId(std::int32_t id, std::int32_t metadataId) {
    Type(RecordType::ClassWithId);
    Int32(id);
    Int32(metadataId);
}

void Writer::SingleArrayOfSystemClass(std::int32_t id, std::int32_t length, std::string_view elementClass) {
    Type(RecordType::BinaryArray);
    Int32(id);
    Byte(static_cast<std::uint8_t>(BinaryArrayType::Single));
    // The rank: one dimension, so exactly one length follows.
    Int32(1);
    Int32(length);
    Byte(static_cast<std::uint8_t>(BinaryType::SystemClass));
    String(elementClass);
}

void Writer::MemberReference(std::int32_t id) {
    Type(RecordType::MemberReference);
    Int32(id);
}

void Writer::Null() { Type(RecordType::ObjectNull); }

void Writer::MessageEnd() { Type(RecordType::MessageEnd); }

void Writer::Boolean(bool value) { Byte(value ? 1 : 0); }

void Writer::Little(std::uint64_t value, int size) {
    char bytes[8];
    // Shifting puts the low byte first whatever the host's byte order; `size` may not exceed the
    // 8-byte buffer.
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
    _out.append(bytes, static_cast<std::size_t>(size));
}

void Writer::Int32(std::int32_t value) { Little(static_cast<std::uint32_t>(value), 4); }

void Writer::Double(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Little(bits, 8);
}

void Writer::String(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    // The length counts bytes and goes out seven bits at a time, low bits first, with the high bit
    // set while more follow: 300 becomes 0xAC 0x02. Testing at the end of the loop gives an empty
    // string its single 0 byte.
    do {
        auto b = static_cast<std::uint8_t>(length & 0x7F);
        length >>= 7;
        Byte(length ? (b | 0x80) : b);
    } while (length);
    _out.append(text);
}

}  // namespace boltsquad::nrbf
