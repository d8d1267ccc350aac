/*
 * Encodes and decodes the smallest pieces of the stream: little-endian integers, length-prefixed
 * UTF-8 text, single characters and the primitive types built on them. ByteWriter appends to a
 * growing buffer, while ByteReader moves a position through a span it does not own and keeps the
 * first failure reason. Both sides use IsUtf8, so text refused on reading is also flagged on
 * writing. Unencodable primitives make the writer return false, but bad string text only sets a
 * flag, so badText() has to be checked before the bytes are used.
 */
#include "engine/io/nrbf/Wire.h"

#include "engine/core/Bits.h"

namespace engine::nrbf::wire {

// Accepts 1 to 16 with a gap at 4. It takes the raw byte, so a code can be tested before it is
// cast to PrimitiveType.
bool IsValidPrimitive(std::uint8_t code) {
    return code >= 1 && code <= 16 && code != 4;
}

std::size_t MinSize(PrimitiveType p) {
    // A lower bound, not the exact size: a Char can take three bytes and a Decimal grows with its
    // text. The result is at least 1 even for an unknown code, so it can be a divisor but does not
    // prove the type valid.
    switch (p) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 1;  // Boolean, Byte, SByte, a one-byte Char, an empty Decimal's prefix
    }
}

bool IsUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // The bounds test comes first, so a sequence cut off by the end of the text fails instead of
    // reading past it. The range is narrowed only for the second byte of some leads.
    auto cont = [&](std::size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
        return i < n && s[i] >= lo && s[i] <= hi;
    };
    std::size_t i = 0;
    while (i < n) {
        const unsigned c = s[i];
        if (c < 0x80) {
            i += 1;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (!cont(i + 1)) {
                return false;
            }
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            // E0 would allow overlong forms, ED the UTF-16 surrogates.
            const unsigned lo = c == 0xE0 ? 0xA0 : 0x80;
            const unsigned hi = c == 0xED ? 0x9F : 0xBF;
            if (!cont(i + 1, lo, hi) || !cont(i + 2)) {
                return false;
            }
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            // F0 followed by less than 90 would be an overlong form of something below U+10000,
            // and F4 followed by more than 8F would pass U+10FFFF.
            const unsigned lo = c == 0xF0 ? 0x90 : 0x80;
            const unsigned hi = c == 0xF4 ? 0x8F : 0xBF;
            if (!cont(i + 1, lo, hi) || !cont(i + 2) || !cont(i + 3)) {
                return false;
            }
            i += 4;
        } else {
            // Reached by a stray continuation byte, by C0 and C1, which could only start overlong
            // forms, and by F5 to FF.
            return false;
        }
    }
    return true;
}

// ---- ByteWriter

void ByteWriter::String(std::string_view text) {
    // The bytes still go out and the caller is not told here; the flag stays set for the writer's
    // lifetime.
    if (!IsUtf8(text)) {
        m_badText = true;
    }
    auto n = static_cast<std::uint32_t>(text.size());
    // Seven bits per byte, low group first, with the high bit set while more follow. 300 goes out
    // as AC 02.
    while (n >= 0x80) {
        U8(static_cast<std::uint8_t>(n | 0x80));
        n >>= 7;
    }
    U8(static_cast<std::uint8_t>(n));
    m_out.insert(m_out.end(), text.begin(), text.end());
}

bool ByteWriter::Char(char16_t c) {
    // No length prefix is written, as the lead byte tells the size. U+20AC becomes E2 82 AC. A
    // surrogate is refused before any byte is appended.
    const unsigned u = c;
    if (u < 0x80) {
        U8(static_cast<std::uint8_t>(u));
    } else if (u < 0x800) {
        U8(static_cast<std::uint8_t>(0xC0 | (u >> 6)));
        U8(static_cast<std::uint8_t>(0x80 | (u & 0x3F)));
    } else if (u >= 0xD800 && u <= 0xDFFF) {
        return false;
    } else {
        U8(static_cast<std::uint8_t>(0xE0 | (u >> 12)));
        U8(static_cast<std::uint8_t>(0x80 | ((u >> 6) & 0x3F)));
        U8(static_cast<std::uint8_t>(0x80 | (u & 0x3F)));
    }
    return true;
}

bool ByteWriter::Primitive(const Value& v, PrimitiveType p) {
    // This must stay ahead of the switch, because the cases dereference As<T>() without testing
    // the pointer.
    if (v.primitiveType() != p) {
        return false;
    }
    switch (p) {
        case PrimitiveType::Boolean:
            U8(*v.As<bool>() ? 1 : 0);
            return true;
        case PrimitiveType::Byte:
            U8(*v.As<std::uint8_t>());
            return true;
        case PrimitiveType::SByte:
            Le(*v.As<std::int8_t>());
            return true;
        case PrimitiveType::Char:
            return Char(*v.As<char16_t>());
        case PrimitiveType::Decimal:
            String(v.As<Decimal>()->text);
            return true;
        case PrimitiveType::Double:
            Le(engine::BitCast<std::uint64_t>(*v.As<double>()));
            return true;
        case PrimitiveType::Single:
            Le(engine::BitCast<std::uint32_t>(*v.As<float>()));
            return true;
        case PrimitiveType::Int16:
            Le(*v.As<std::int16_t>());
            return true;
        case PrimitiveType::UInt16:
            Le(*v.As<std::uint16_t>());
            return true;
        case PrimitiveType::Int32:
            Le(*v.As<std::int32_t>());
            return true;
        case PrimitiveType::UInt32:
            Le(*v.As<std::uint32_t>());
            return true;
        case PrimitiveType::Int64:
            Le(*v.As<std::int64_t>());
            return true;
        case PrimitiveType::UInt64:
            Le(*v.As<std::uint64_t>());
            return true;
        case PrimitiveType::TimeSpan:
            Le(v.As<TimeSpan>()->ticks);
            return true;
        case PrimitiveType::DateTime: {
            const DateTime& d = *v.As<DateTime>();
            const auto kind = static_cast<std::uint64_t>(d.kind);
            // Ticks fill the low 62 bits and kind the top two. Without this check, larger ticks
            // would spill into the kind bits and a larger kind would lose its high bits in the
            // shift.
            if (d.ticks > kTicksMask || kind > 3) {
                return false;
            }
            Le(d.ticks | (kind << 62));
            return true;
        }
        case PrimitiveType::None:
            break;
    }
    return false;
}

// ---- ByteReader

bool ByteReader::U8(std::uint8_t& v) {
    if (Remaining() < 1) {
        return Fail("truncated");
    }
    v = m_in[m_pos++];
    return true;
}

bool ByteReader::String(std::string& out) {
    std::uint32_t length = 0;
    // Undoes the writer's grouping: AC 02 gives 0x2C plus 2 << 7, which is 300. On failure the
    // position is not put back.
    for (int i = 0;; ++i) {
        std::uint8_t b = 0;
        if (!U8(b)) {
            return false;
        }
        // The fifth byte supplies bits 28 to 30, so 07 is its largest value. A set continuation
        // bit fails here too, which ends the loop and keeps the shift at 28 or less.
        if (i == 4 && b > 0x07) {
            return Fail("length prefix overflow");  // more than 31 bits, or a sixth byte
        }
        length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) {
            break;
        }
    }
    // Tested before the copy, so a false length cannot cause a huge allocation.
    if (length > Remaining()) {
        return Fail("truncated");
    }
    out.assign(reinterpret_cast<const char*>(m_in.data() + m_pos), length);
    m_pos += length;
    if (!IsUtf8(out)) {
        return Fail("invalid UTF-8");
    }
    return true;
}

bool ByteReader::Char(char16_t& out) {
    std::uint8_t lead = 0;
    if (!U8(lead)) {
        return false;
    }
    // A stray continuation byte, 80 to BF, also counts as a two-byte lead here; IsUtf8 refuses it
    // below.
    const std::size_t extra = lead < 0x80 ? 0 : lead >= 0xE0 ? 2 : 1;
    if (lead >= 0xF0) {
        return Fail("invalid UTF-8");  // four bytes do not fit one UTF-16 unit
    }
    if (Remaining() < extra) {
        return Fail("truncated");
    }
    std::string bytes(1, static_cast<char>(lead));
    bytes.append(reinterpret_cast<const char*>(m_in.data() + m_pos), extra);
    if (!IsUtf8(bytes)) {
        return Fail("invalid UTF-8");
    }
    m_pos += extra;
    // The mask strips the length marker from the lead, then each continuation byte adds six bits.
    // E2 82 AC goes 0x2, 0x82, 0x20AC.
    unsigned u = extra == 0 ? lead : lead & (extra == 1 ? 0x1F : 0x0F);
    for (std::size_t i = 1; i <= extra; ++i) {
        u = (u << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
    }
    out = static_cast<char16_t>(u);
    return true;
}

bool ByteReader::Primitive(PrimitiveType p, Value& out) {
    // Types that need converting are handled here and plain integers in the second switch. `out`
    // is assigned only after a successful read.
    switch (p) {
        case PrimitiveType::Boolean: {
            std::uint8_t b = 0;
            if (!U8(b)) {
                return false;
            }
            out = b != 0;
            return true;
        }
        case PrimitiveType::Char: {
            char16_t c = 0;
            if (!Char(c)) {
                return false;
            }
            out = c;
            return true;
        }
        case PrimitiveType::Decimal: {
            Decimal d;
            if (!String(d.text)) {
                return false;
            }
            out = std::move(d);
            return true;
        }
        case PrimitiveType::Double: {
            std::uint64_t bits = 0;
            if (!Le(bits)) {
                return false;
            }
            out = engine::BitCast<double>(bits);
            return true;
        }
        case PrimitiveType::Single: {
            std::uint32_t bits = 0;
            if (!Le(bits)) {
                return false;
            }
            out = engine::BitCast<float>(bits);
            return true;
        }
        case PrimitiveType::TimeSpan: {
            TimeSpan t;
            if (!Le(t.ticks)) {
                return false;
            }
            out = t;
            return true;
        }
        case PrimitiveType::DateTime: {
            std::uint64_t raw = 0;
            if (!Le(raw)) {
                return false;
            }
            // Two bits can only give a kind of 0 to 3, the same range the writer accepts.
            out = DateTime{raw & kTicksMask, static_cast<DateTimeKind>(raw >> 62)};
            return true;
        }
        default:
            break;
    }
    // The argument's type picks both the width read and the type stored in `out`, hence the typed
    // zeros below.
    auto integer = [&](auto zero) {
        if (!Le(zero)) {
            return false;
        }
        out = zero;
        return true;
    };
    switch (p) {
        case PrimitiveType::Byte:
            return integer(std::uint8_t{0});
        case PrimitiveType::SByte:
            return integer(std::int8_t{0});
        case PrimitiveType::Int16:
            return integer(std::int16_t{0});
        case PrimitiveType::UInt16:
            return integer(std::uint16_t{0});
        case PrimitiveType::Int32:
            return integer(std::int32_t{0});
        case PrimitiveType::UInt32:
            return integer(std::uint32_t{0});
        case PrimitiveType::Int64:
            return integer(std::int64_t{0});
        case PrimitiveType::UInt64:
            return integer(std::uint64_t{0});
        default:
            return Fail("unknown primitive type");
    }
}

}  // namespace engine::nrbf::wire
