// Every text of "Table/translate" in every language, rasterised in the box the game shows it in:
// it must fit (shrinking and wrapping allowed, a cut with "…" is not), have a glyph for every
// character and break lines only where its language allows.

#include "tests/support/TestWorld.h"
#include "tests/ui/i18n/TextBoxes.h"

#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/io/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/TranslateManager.h"

#include <gtest/gtest.h>
// The engine links libthai privately; the test asks it where Thai words end.
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thai/thbrk.h>
#include <thai/thwbrk.h>
#include <vector>

namespace {

using text_boxes::Box;

// Covers Thai letters, vowels and tone marks. The three code points left out end a run in
// ThaiWordEnds, so the dictionary is never handed them as part of a word.
bool IsThaiChar(char32_t c) {
    return c >= 0x0E01 && c <= 0x0E4E && c != 0x0E2F && c != 0x0E3F && c != 0x0E46;
}

// Letters and digits of any script: a line break between two of them splits a word.
bool IsWordCharacter(char32_t c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        return true;
    }
    // Below U+00C0 only the ASCII letters and digits accepted above count. U+00D7 and U+00F7 are
    // the multiplication and division signs, which sit among the accented Latin letters.
    if (c < 0xC0 || c == 0xD7 || c == 0xF7) {
        return false;
    }
    // From here on a character is a letter unless it is listed, so scripts not mentioned need no
    // entry. The gaps between the U+FFxx ranges are deliberate: full-width digits (U+FF10 to
    // U+FF19) and full-width letters fall into them and stay word characters.
    const bool punctuation = (c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F) ||
                             (c >= 0xFF00 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) ||
                             (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65) || c == 0x060C ||
                             c == 0x061B || c == 0x061F || (c >= 0x066A && c <= 0x066D) || c == 0x06D4 ||
                             c == 0x0E2F || c == 0x0E46 || c == 0x0E4F || c == 0x0E5A || c == 0x0E5B;
    return !punctuation;
}

// Kana, Han and the compatibility ideographs. Hangul is outside these ranges, and Korean is not
// among the languages that ask, so Korean lines are judged by the word rule in BreakProblem.
bool IsIdeographic(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}

// Where libthai's dictionary ends the words of the Thai run around `at`, as indices of `text`.
std::set<std::size_t> ThaiWordEnds(ThBrk* breaker, const std::u32string& text, std::size_t at) {
    // Grows the half-open range [first, last) both ways from `at`, because the dictionary needs
    // the whole run to find its words, not just the two characters beside the break.
    std::size_t first = at, last = at;
    while (first > 0 && IsThaiChar(text[first - 1])) {
        --first;
    }
    while (last < text.size() && IsThaiChar(text[last])) {
        ++last;
    }
    std::vector<thwchar_t> run(text.begin() + static_cast<std::ptrdiff_t>(first),
                               text.begin() + static_cast<std::ptrdiff_t>(last));
    // libthai takes a zero-terminated string, so the terminator is added after the copy; it is not
    // counted in the run's length, last - first.
    run.push_back(0);
    std::vector<int> positions(last - first + 1);
    const int n = th_brk_wc_find_breaks(breaker, run.data(), positions.data(), positions.size());
    std::set<std::size_t> out;
    for (int k = 0; k < n; ++k) {
        // libthai counts from the start of the run, so `first` is added to get an index into
        // `text`: a run starting at 5 with a break at 3 gives 8, the first character after the
        // break. That is what a line start is compared with.
        out.insert(first + static_cast<std::size_t>(positions[static_cast<std::size_t>(k)]));
    }
    return out;
}

// Why a line may not start at `start` in this language (empty when it may).
std::string BreakProblem(LANGUAGE_TYPE language, const std::u32string& text, std::size_t start, ThBrk* thai) {
    // Marks that may not open a line in Chinese or Japanese: closing punctuation, small kana, the
    // long-vowel mark and the repetition mark.
    static const std::u32string kNoLineStart =
        U"。、，．）」』】〕〉》！？：；ッャュョァィゥェォっゃゅょぁぃぅぇぉー・々";
    static const std::u32string kNoLineEnd = U"（「『【〔〈《";
    // Needs 1 <= start < text.size(), since both neighbours of the break are read. The caller
    // skips a start of 0.
    const char32_t before = text[start - 1], after = text[start];
    const bool cjk =
        language == LANGUAGE_TYPE::JA || language == LANGUAGE_TYPE::SC || language == LANGUAGE_TYPE::TC;
    // The two forbidden cases come before the ideograph rule. In the other order a full stop at
    // the start of a line, after a Han character, would pass as a free break.
    if (cjk) {
        if (kNoLineStart.find(after) != std::u32string::npos) {
            return "line starts with a closing mark or small kana";
        }
        if (kNoLineEnd.find(before) != std::u32string::npos) {
            return "line ends with an opening bracket";
        }
        // One ideograph or kana on either side is enough, so a break between a Latin word and a
        // Han character is fine. Two Latin letters fall through to the word rule even in Japanese.
        if (IsIdeographic(before) || IsIdeographic(after)) {
            return {};  // between ideographs and kana lines may break anywhere
        }
    }
    // Needs Thai on both sides. A Thai letter next to a Latin one goes on to the word rule and is
    // reported there, as both count as word characters.
    if (language == LANGUAGE_TYPE::TH && IsThaiChar(before) && IsThaiChar(after)) {
        return thai && ThaiWordEnds(thai, text, start).contains(start) ? "" : "breaks inside a Thai word";
    }
    if (IsWordCharacter(before) && IsWordCharacter(after)) {
        return "breaks inside a word";
    }
    return {};
}

// One finding. Findings are gathered and printed together at the end, so a single run shows every
// text that needs work instead of stopping at the first.
struct Problem {
    std::string key;
    std::string language;
    std::string box;
    std::string what;
};

// Each entry is laid out once per language with the style its label would draw with. The cache's
// image answers for size, cuts and glyphs, and its layout info answers for the line breaks.
TEST(TranslationFit, EveryTextFitsItsBoxInEveryLanguage) {
    engine::Resources::UseDefaultRoots();
    TranslateManager manager;
    ASSERT_TRUE(manager.LoadData());
    engine::Screen::SetSize(750, 1624);
    auto device = engine::CreateOffscreenRenderDevice(8, 8);
    engine::TextCache& cache = engine::TextCache::Instance();
    // The cache is a shared instance and gets only a raw pointer to the device this test owns, so
    // the pointer has to be taken back before the test returns.
    cache.SetDevice(device.get());
    // A null path makes libthai load its default dictionary. The breaker belongs to this test and
    // is freed with th_brk_delete.
    ThBrk* thai = th_brk_new(nullptr);
    ASSERT_NE(thai, nullptr) << "no Thai dictionary";

    testing_support::TestWorld world;
    engine::Node* root = world.Make("Canvas");
    root->AddBehaviour<engine::ui::Canvas>();
    // Keyed by the address of the box, so entries whose keys share a box also share one label.
    // This relies on BoxFor returning a reference to the same lasting object each time.
    std::map<const Box*, engine::ui::Text*> labels;
    auto labelFor = [&](const Box& box) {
        // A reference to the map's slot: a new box gives a null slot, and the assignment below
        // fills it in place.
        engine::ui::Text*& label = labels[&box];
        if (!label) {
            label =
                engine::ui::CreateRectNode(root, box.name, {}, box.size)->AddBehaviour<engine::ui::Text>();
            label->fontSize = box.fontSize;
            label->minFontSize = box.minFontSize;
            label->bold = box.bold;
            label->fit = true;
        }
        return label;
    };

    // The table's keys, and the texts the game builds from them ("{0} +{1}" and the like).
    struct Entry {
        std::string key;
        std::string suffix;
    };
    std::vector<Entry> entries;
    for (const auto& [key, english] : manager.LanguageMap(LANGUAGE_TYPE::EN)) {
        entries.push_back({key, ""});
    }
    // These come on top of the table's own entries. The suffix is added after formatting, so it is
    // the same in every language, and the box is still looked up by the bare key.
    entries.push_back({"Normal75", " +3"});
    entries.push_back({"Normal73", " x2"});
    entries.push_back({"Normal23", " 12"});

    std::vector<Problem> problems;
    int checked = 0;
    for (const Entry& entry : entries) {
        const Box& box = text_boxes::BoxFor(entry.key);
        for (int i = 0; i < TranslateManager::kLanguageCount; ++i) {
            // Relies on the languages being numbered from 0 to kLanguageCount - 1 without gaps.
            const auto language = static_cast<LANGUAGE_TYPE>(i);
            // Placeholders are filled as the game fills them ("{0} s" shows "12 s").
            const std::string text =
                engine::Format(manager.GetTranslateText(entry.key, language), 12, 34, 56) + entry.suffix;
            engine::ui::Text* label = labelFor(box);
            label->SetText(text);
            // The label is reused across languages, so both text and font are replaced before
            // DrawStyle is read; otherwise the style would still carry the previous language's
            // font.
            manager.ChangeFont(*label, language);
            const engine::TextStyle style = label->DrawStyle(1.0f);
            const engine::TextImage& image = cache.Render(text, style);
            ++checked;
            auto report = [&](const std::string& what) {
                problems.push_back({entry.key + entry.suffix,
                                    std::string(LanguageName(language).value_or("?")), box.name, what});
            };
            if (!image.texture) {
                report("nothing drawn");
            }
            // Strictly greater, so an image that fills its box exactly still fits.
            if (image.size.x > box.size.x || image.size.y > box.size.y) {
                std::ostringstream s;
                s << "overflow: " << image.size.x << "x" << image.size.y << " at " << style.pixelSize << "px";
                report(s.str());
            }
            // Checked apart from the size, because a cut text can lie well inside its box.
            if (image.ellipsised) {
                report("cut with an ellipsis even at " + std::to_string(style.pixelSize) + "px");
            }
            if (image.missingGlyphs > 0) {
                report(std::to_string(image.missingGlyphs) + " characters without a glyph");
            }
            const engine::TextLayoutInfo info = cache.Inspect(text, style);
            // Starts at the second line, as no break comes before the first.
            for (std::size_t k = 1; k < info.lines.size(); ++k) {
                const auto start = static_cast<std::size_t>(info.lines[k].first);
                // Line starts index info.plain, which holds whole characters, not the bytes of
                // `text`. Testing for 0 first also keeps start - 1 from wrapping around.
                if (start == 0 || info.plain[start - 1] == U'\n') {
                    continue;  // a paragraph of its own
                }
                const std::string why = BreakProblem(language, info.plain, start, thai);
                if (!why.empty()) {
                    report(why + " at character " + std::to_string(start));
                }
            }
        }
    }
    th_brk_delete(thai);
    // Detaches the device while it still exists; the cache outlives this test and would otherwise
    // keep a dangling pointer.
    cache.SetDevice(nullptr);

    std::cout << "[ fitted   ] " << entries.size() << " texts x " << TranslateManager::kLanguageCount
              << " languages = " << checked << " layouts\n";
    RecordProperty("layouts", checked);
    EXPECT_EQ(checked, static_cast<int>(entries.size()) * TranslateManager::kLanguageCount);
    if (!problems.empty()) {
        std::ostringstream table;
        table << problems.size() << " texts do not read right:\n";
        for (const Problem& p : problems) {
            table << "  " << p.key << " | " << p.language << " | " << p.box << " | " << p.what << "\n";
        }
        ADD_FAILURE() << table.str();
    }
}

}  // namespace
