/*
 * Sorts code points into scripts by fixed ranges, maps a script to its shaping tag and fallback
 * font family, and converts between UTF-8 and code points. The functions keep no state, so they
 * can be called in any order. Decoding also records byte offsets, which lets decisions made on
 * code points be applied to the original bytes.
 */
#include "engine/render/detail/TextScript.h"

namespace engine::detail {

Script Classify(char32_t c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
        (c >= 0xC0 && c <= 0x24F) || (c >= 0x1E00 && c <= 0x1EFF)) {
        // Digits count as Latin: the default face draws them in every language.
        return c == 0xD7 || c == 0xF7 ? Script::Neutral : Script::Latin;
    }
    if (c >= 0x0370 && c <= 0x03FF) {
        return Script::Greek;
    }
    if (c >= 0x0400 && c <= 0x052F) {
        return Script::Cyrillic;
    }
    if (c >= 0x0E00 && c <= 0x0E7F) {
        return Script::Thai;
    }
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
        (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) {
        return Script::Arabic;  // Arabic-Indic digits and Arabic punctuation included: only its face has them
    }
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F)) {
        return Script::Kana;
    }
    if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F)) {
        return Script::Hangul;
    }
    // CJK punctuation (U+3000 to U+303F) and fullwidth forms up to U+FF65 count as Han, not
    // Neutral; the halfwidth kana after them were already taken above.
    if ((c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0x3400 && c <= 0x4DBF) ||
        (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF65) ||
        (c >= 0x20000 && c <= 0x2FFFF)) {
        return Script::Han;
    }
    return Script::Neutral;
}

const char* ScriptTag(Script s) {
    switch (s) {
        case Script::Thai:
            return "Thai";
        case Script::Arabic:
            return "Arab";
        case Script::Han:
            return "Hani";
        case Script::Kana:
            return "Kana";
        case Script::Hangul:
            return "Hang";
        case Script::Cyrillic:
            return "Cyrl";
        case Script::Greek:
            return "Grek";
        // Latin and Neutral both end up here, so text with no script of its own is shaped as
        // Latin.
        default:
            return "Latn";
    }
}

const char* FallbackFamily(Script s) {
    switch (s) {
        case Script::Thai:
            return "Noto Sans Thai";
        case Script::Arabic:
            return "Noto Sans Arabic";
        case Script::Han:
            return "Noto Sans CJK SC";
        case Script::Kana:
            return "Noto Sans CJK JP";
        case Script::Hangul:
            return "Noto Sans CJK KR";
        // Latin, Cyrillic, Greek and Neutral share this one family.
        default:
            return "Noto Sans";
    }
}

// Besides true marks this takes in variation selectors (U+FE00 to U+FE0F) and the zero width
// joiner U+200D, which must also stay with the character before them. The joiner is a format
// control as well, so the two tests overlap.
bool IsCombiningMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0610 && c <= 0x061A) ||
           (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) ||
           (c >= 0x06DF && c <= 0x06E4) || (c >= 0x06E7 && c <= 0x06E8) || (c >= 0x06EA && c <= 0x06ED) ||
           c == 0x0E31 || (c >= 0x0E33 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E) ||
           (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0x302A && c <= 0x302F) || c == 0x3099 || c == 0x309A || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200D;
}

bool IsFormatControl(char32_t c) {
    return c == 0x00AD || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

void DecodeUtf8(std::string_view s, std::u32string& out, std::vector<std::size_t>& offsets) {
    out.clear();
    offsets.clear();
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 means a stray continuation byte or
        // a value that cannot start a sequence.
        std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t c = 0xFFFD;
        if (len == 0 || i + len > s.size()) {
            len = 1;  // a broken byte becomes a replacement character
        } else if (len == 1) {
            c = b;
        } else {
            // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
            // For E2 82 AC, c goes 0x2, 0x82, 0x20AC.
            c = b & (0x7F >> len);
            bool ok = true;
            for (std::size_t k = 1; k < len; ++k) {
                const auto cb = static_cast<unsigned char>(s[i + k]);
                ok = ok && (cb & 0xC0) == 0x80;
                c = (c << 6) | (cb & 0x3F);
            }
            // Stepping one byte, not len, lets a valid character that begins inside the broken
            // sequence still be decoded.
            if (!ok) {
                c = 0xFFFD;
                len = 1;
            }
        }
        out.push_back(c);
        offsets.push_back(i);
        i += len;
    }
    // This closing entry makes offsets one longer than out, even for empty text, so the last code
    // point has an end too.
    offsets.push_back(s.size());
}

// Adds to out without clearing it, unlike DecodeUtf8. U+20AC takes the three-byte branch and
// becomes E2 82 AC.
void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace engine::detail
