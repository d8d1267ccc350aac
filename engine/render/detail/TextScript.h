#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::detail {

// Scripts that pick a face and a shaping script; Neutral characters (spaces, punctuation, symbols)
// take the script of the text around them.
enum class Script { Neutral, Latin, Cyrillic, Greek, Thai, Arabic, Han, Kana, Hangul };

Script Classify(char32_t c);
// ISO 15924 tag HarfBuzz shapes the script with.
const char* ScriptTag(Script s);
// The face that covers a script when the style's own face does not.
const char* FallbackFamily(Script s);

// Marks drawn on the character before them (they never start a cluster, so text is never cut
// before one).
bool IsCombiningMark(char32_t c);
// Invisible controls that need no glyph (joiners, direction marks, soft hyphen).
bool IsFormatControl(char32_t c);

// UTF-8 to code points; a broken byte becomes U+FFFD. `offsets` gets each code point's byte offset
// and, last, the text's size, so code point range [a, b) is bytes [offsets[a], offsets[b]).
void DecodeUtf8(std::string_view s, std::u32string& out, std::vector<std::size_t>& offsets);
void AppendUtf8(char32_t c, std::string& out);

}  // namespace engine::detail
