/* A reduced line breaker with libunibreak's interface, for the browser build, where that library's
 * source is not at hand. It keeps the rules the game's texts need: breaks after spaces and around
 * CJK ideographs, kana and Hangul, never before closing or after opening punctuation, and a
 * mandatory break after line feeds. Thai words are split afterwards by libthai, as on the desktop. */
#include "linebreak.h"

enum Kind { OTHER, SPACE, IDEO, CLOSE, OPEN, GLUE, HYPHEN, ZWSPACE, NEWLINE };

static int InRange(utf32_t c, utf32_t lo, utf32_t hi) {
    return c >= lo && c <= hi;
}

static enum Kind KindOf(utf32_t c) {
    switch (c) {
        case ' ': case '\t': case 0x3000:
            return SPACE;
        case '\n': case '\r': case 0x85: case 0x2028: case 0x2029:
            return NEWLINE;
        case 0x200B:
            return ZWSPACE;
        case 0xA0: case 0x2060: case 0x200D: case 0x202F: case 0xFEFF:
            return GLUE;
        case '-': case 0x2010:
            return HYPHEN;
        case ')': case ']': case '}': case ',': case '.': case ':': case ';': case '!': case '?': case '%':
        case 0x2019: case 0x201D: case 0xBB: case 0x2026: case 0x2030:
        case 0x3001: case 0x3002: case 0x3009: case 0x300B: case 0x300D: case 0x300F: case 0x3011:
        case 0x3015: case 0x3017: case 0x30FC: case 0x30FB: case 0x3005: case 0x309D: case 0x309E:
        case 0x30FD: case 0x30FE: case 0xFF01: case 0xFF09: case 0xFF0C: case 0xFF0E: case 0xFF1A:
        case 0xFF1B: case 0xFF1F: case 0xFF3D: case 0xFF5D: case 0xFF60: case 0xFF61: case 0xFF63:
        case 0xFF64: case 0x060C: case 0x061F: case 0x06D4:
            return CLOSE;
        case '(': case '[': case '{': case 0x2018: case 0x201C: case 0xAB: case 0x3008: case 0x300A:
        case 0x300C: case 0x300E: case 0x3010: case 0x3014: case 0x3016: case 0xFF08: case 0xFF3B:
        case 0xFF5B: case 0xFF62:
            return OPEN;
        default:
            break;
    }
    /* Small kana and combining marks stay with what precedes them. */
    if (InRange(c, 0x0300, 0x036F) || InRange(c, 0x3099, 0x309C) || InRange(c, 0xFE00, 0xFE0F) ||
        c == 0x3041 || c == 0x3043 || c == 0x3045 || c == 0x3047 || c == 0x3049 || c == 0x3063 ||
        c == 0x3083 || c == 0x3085 || c == 0x3087 || c == 0x30A1 || c == 0x30A3 || c == 0x30A5 ||
        c == 0x30A7 || c == 0x30A9 || c == 0x30C3 || c == 0x30E3 || c == 0x30E5 || c == 0x30E7) {
        return CLOSE;
    }
    if (InRange(c, 0x2E80, 0x9FFF) || InRange(c, 0xAC00, 0xD7AF) || InRange(c, 0xF900, 0xFAFF) ||
        InRange(c, 0xFF00, 0xFFEF) || InRange(c, 0x20000, 0x3FFFF)) {
        return IDEO;
    }
    return OTHER;
}

void init_linebreak(void) {}

void set_linebreaks_utf32(const utf32_t* s, size_t len, const char* lang, char* brks) {
    (void)lang;
    for (size_t i = 0; i < len; ++i) {
        const enum Kind here = KindOf(s[i]);
        if (i + 1 == len) {
            brks[i] = LINEBREAK_MUSTBREAK;
            break;
        }
        const enum Kind next = KindOf(s[i + 1]);
        char b = LINEBREAK_NOBREAK;
        if (here == NEWLINE) {
            b = (s[i] == '\r' && s[i + 1] == '\n') ? LINEBREAK_NOBREAK : LINEBREAK_MUSTBREAK;
        } else if (next == SPACE || next == NEWLINE || next == CLOSE || next == GLUE || here == OPEN ||
                   here == GLUE) {
            b = LINEBREAK_NOBREAK;
        } else if (here == SPACE || here == ZWSPACE || here == IDEO || next == IDEO) {
            b = LINEBREAK_ALLOWBREAK;
        } else if (here == HYPHEN && next == OTHER && !InRange(s[i + 1], '0', '9')) {
            b = LINEBREAK_ALLOWBREAK;
        } else if (here == CLOSE && next == OTHER && i > 0 && KindOf(s[i - 1]) == IDEO) {
            b = LINEBREAK_ALLOWBREAK; /* after 。 or 、 between ideographs */
        }
        brks[i] = b;
    }
}
