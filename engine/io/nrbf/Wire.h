#pragma once

// Byte-level pieces shared by the stream reader and writer.

#include "engine/io/Nrbf.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf::wire {

enum class Record : std::uint8_t {
    Header = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

inline constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;

bool IsValidPrimitive(std::uint8_t code);
// Fewest bytes one raw value of `p` takes, so an item count can be checked against the input.
std::size_t MinSize(PrimitiveType p);
bool IsUtf8(std::string_view text);

class ByteWriter {
public:
    void U8(std::uint8_t v) { m_out.push_back(v); }
    void Rec(Record r) { U8(static_cast<std::uint8_t>(r)); }
    template <class T>
    void Le(T v) {
        auto u = static_cast<std::make_unsigned_t<T>>(v);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            m_out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
        }
    }
    void I32(std::int32_t v) { Le(v); }
    // 7-bit length prefix, then UTF-8. Text that is not UTF-8 marks the writer as failed.
    void String(std::string_view text);
    // False for a lone surrogate (UTF-8 cannot hold one).
    bool Char(char16_t c);
    // False when `v` is not a `p`, or holds what the stream cannot.
    bool Primitive(const Value& v, PrimitiveType p);

    bool badText() const { return m_badText; }
    std::vector<std::uint8_t>& bytes() { return m_out; }

private:
    std::vector<std::uint8_t> m_out;
    bool m_badText = false;
};

// Every getter checks the remaining length first and leaves a reason on failure.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> in) : m_in(in) {}

    std::size_t Remaining() const { return m_in.size() - m_pos; }
    bool U8(std::uint8_t& v);
    template <class T>
    bool Le(T& v) {
        if (Remaining() < sizeof(T)) {
            return Fail("truncated");
        }
        std::make_unsigned_t<T> u = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            u |= static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(m_in[m_pos + i])
                                                      << (8 * i));
        }
        m_pos += sizeof(T);
        v = static_cast<T>(u);
        return true;
    }
    bool I32(std::int32_t& v) { return Le(v); }
    bool String(std::string& out);
    bool Char(char16_t& out);
    bool Primitive(PrimitiveType p, Value& out);

    bool Fail(const char* why) {
        if (m_error == nullptr) {
            m_error = why;
        }
        return false;
    }
    const char* error() const { return m_error; }

private:
    std::span<const std::uint8_t> m_in;
    std::size_t m_pos = 0;
    const char* m_error = nullptr;
};

}  // namespace engine::nrbf::wire
