/*
 * Marks the code points after which a line may end, in passes that correct one another.
 * libunibreak gives the general answer, libthai then replaces it inside Thai stretches, and a last
 * pass only removes breaks, between Hangul and before kinsoku characters. The order matters, as
 * the last pass must have the final word. No pass clears the paragraph's last entry.
 */
#include "engine/render/detail/LineBreaks.h"

#include "engine/core/Log.h"
#include "engine/render/detail/TextScript.h"

#include <linebreak.h>
#include <memory>
#include <mutex>
#include <thai/thbrk.h>
#include <thai/thwbrk.h>

namespace engine::detail {
namespace {

bool IsThai(char32_t c) {
    return c >= 0x0E01 && c <= 0x0E5B;
}

struct ThaiBreakerDeleter {
    void operator()(ThBrk* b) const { th_brk_delete(b); }
};

// libthai's word breaker with its system dictionary; null (logged once) when the dictionary is missing.
ThBrk* ThaiBreaker() {
    // Built on first use and kept, even when null, so a missing dictionary is neither searched for
    // nor logged again.
    static std::unique_ptr<ThBrk, ThaiBreakerDeleter> breaker = [] {
        std::unique_ptr<ThBrk, ThaiBreakerDeleter> b(th_brk_new(nullptr));
        if (!b) {
            Log::Warning("text: no Thai word dictionary, Thai lines break only at spaces");
        }
        return b;
    }();
    return breaker.get();
}

// Thai words inside [first, last) of a run of Thai letters.
void ThaiWordBreaks(std::u32string_view text, std::size_t first, std::size_t last,
                    std::vector<char>& breaks) {
    // Clears the general breaks between Thai letters but leaves the one after the stretch's last
    // letter, which depends on what follows.
    for (std::size_t i = first; i + 1 < last; ++i) {
        breaks[i] = 0;
    }
    ThBrk* breaker = ThaiBreaker();
    if (!breaker || last - first < 2) {
        return;
    }
    static_assert(sizeof(thwchar_t) == sizeof(char32_t));
    std::vector<thwchar_t> word(text.begin() + static_cast<std::ptrdiff_t>(first),
                                text.begin() + static_cast<std::ptrdiff_t>(last));
    // libthai expects a string ending in zero.
    word.push_back(0);
    std::vector<int> positions(last - first);
    const int n = th_brk_wc_find_breaks(breaker, word.data(), positions.data(), positions.size());
    for (int k = 0; k < n; ++k) {
        // A position is the offset where a new word starts, so the line may end one code point
        // earlier: with first 4 and p 3, the new word starts at 7 and breaks[6] is set.
        const int p = positions[static_cast<std::size_t>(k)];
        if (p > 0 && static_cast<std::size_t>(p) < last - first) {
            breaks[first + static_cast<std::size_t>(p) - 1] = 1;
        }
    }
}

}  // namespace

bool IsKinsokuStart(char32_t c) {
    switch (c) {
        case 0x3041:
        case 0x3043:
        case 0x3045:
        case 0x3047:
        case 0x3049:
        case 0x3063:
        case 0x3083:
        case 0x3085:
        case 0x3087:
        case 0x308E:
        case 0x3095:
        case 0x3096:  // small hiragana
        case 0x30A1:
        case 0x30A3:
        case 0x30A5:
        case 0x30A7:
        case 0x30A9:
        case 0x30C3:
        case 0x30E3:
        case 0x30E5:
        case 0x30E7:
        case 0x30EE:
        case 0x30F5:
        case 0x30F6:  // small katakana
        case 0x30FC:
        case 0xFF70:  // long-vowel marks
        case 0x309D:
        case 0x309E:
        case 0x30FD:
        case 0x30FE:
        case 0x3005:
        case 0x303B:  // iteration marks
        case 0x30FB:
        case 0xFF65:  // middle dots
            return true;
        default:
            // The small katakana extensions and the half-width small katakana.
            return (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF67 && c <= 0xFF6F);
    }
}

void FindLineBreaks(std::u32string_view text, std::vector<char>& breaks) {
    static std::once_flag ready;
    // The library's tables must be set up before the first call, once even when several threads
    // arrive together.
    std::call_once(ready, [] { init_linebreak(); });
    const std::size_t n = text.size();
    breaks.assign(n, 0);
    if (n == 0) {
        return;
    }
    static_assert(sizeof(utf32_t) == sizeof(char32_t));
    std::vector<char> kinds(n);
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), n, nullptr, kinds.data());
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // A paragraph holds no line feeds; other mandatory breaks are allowed ones here.
        breaks[i] = kinds[i] == LINEBREAK_ALLOWBREAK || kinds[i] == LINEBREAK_MUSTBREAK;
    }
    // Set here because the loop above stops one short; the later passes stop short of it too.
    breaks[n - 1] = 1;
    for (std::size_t i = 0; i < n;) {
        if (!IsThai(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && IsThai(text[end])) {
            ++end;
        }
        ThaiWordBreaks(text, i, end, breaks);
        i = end;
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Only a pair of adjacent Hangul loses its break, so the one after a space between two
        // words stays.
        if (Classify(text[i]) == Script::Hangul && Classify(text[i + 1]) == Script::Hangul) {
            breaks[i] = 0;
        }
        if (IsKinsokuStart(text[i + 1])) {
            breaks[i] = 0;
        }
    }
}

}  // namespace engine::detail
