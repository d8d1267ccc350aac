#pragma once

#include <string_view>
#include <vector>

namespace engine::detail {

// Where a line of one paragraph may end: `breaks[i]` is true when a line may end after code point
// i (the last entry is always true). The rules are Unicode line breaking (UAX #14), with Thai words
// found in libthai's dictionary (Thai writes no spaces between words), Korean words kept whole
// (they are written with spaces) and strict kinsoku for Japanese (no line starts with a small kana
// or the long-vowel mark, as no line starts with "。", "、" or "）").
void FindLineBreaks(std::u32string_view text, std::vector<char>& breaks);

// Characters no line may start with in Japanese, beyond the closing marks UAX #14 already keeps.
bool IsKinsokuStart(char32_t c);

}  // namespace engine::detail
