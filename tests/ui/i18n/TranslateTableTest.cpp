// Checks the shipped "Table/translate" against the keys the game uses.

#include "tests/support/TestWorld.h"

#include "engine/core/Format.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "tables/TableLoader.h"
#include "tables/TableRecords.h"
#include "ui/TranslateKeys.h"
#include "ui/TranslateManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The JSON field order of a row.
const std::vector<std::string> kFields = {"Item", "KO", "EN", "TC", "SC", "JA", "DE", "ES", "FR",
                                          "RU",   "ID", "AR", "MS", "TH", "PT", "TR", "IT"};

// Loads the shipped table anew for each test. A failed assertion in SetUp keeps the test body from
// running, so the tests can rely on a filled manager.
class TranslateTable : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::UseDefaultRoots();
        ASSERT_TRUE(m_manager.LoadData());
    }

    // Every key named in code or by a table row.
    static std::vector<std::string> UsedKeys() {
        // Collects the keys listed in code, the numbered clear comments built from their format,
        // and the keys that the item, start item and help tables refer to. Duplicates and empty
        // keys are kept; the test that uses the list rejects the empty ones.
        std::vector<std::string> keys(TranslateKeys::kAll.begin(), TranslateKeys::kAll.end());
        for (int n : TranslateKeys::kClearCommentNumbers) {
            keys.push_back(engine::Format(TranslateKeys::kClearCommentFormat, n));
        }
        // The lambda returns a value, so it cannot use ASSERT. A table that fails to load is
        // reported, and the loops then run over an empty array.
        auto rows = [](const char* table) {
            auto doc = Table::LoadTableRows(table);
            EXPECT_TRUE(doc.has_value()) << table;
            return doc.value_or(engine::json::Value::array());
        };
        for (const auto& row : rows("item")) {
            TableItem item;
            engine::json::Read(row, item);
            keys.insert(keys.end(), {item.name, item.explain});
        }
        for (const auto& row : rows("startItem")) {
            TableStartItem item;
            engine::json::Read(row, item);
            keys.insert(keys.end(), {item.name, item.explain});
        }
        for (const auto& row : rows("help")) {
            TableHelp page;
            engine::json::Read(row, page);
            keys.insert(keys.end(), {page.name_key, page.game_guide_key});
        }
        return keys;
    }

    // Calls `check` with the key, its English text, a language and the text in that language, for
    // every pair of key and language. The English map supplies the keys, and English is also
    // compared with itself.
    template <class F>
    void ForEachText(F&& check) const {
        for (const auto& [key, english] : m_manager.LanguageMap(LANGUAGE_TYPE::EN)) {
            for (int i = 0; i < TranslateManager::kLanguageCount; ++i) {
                const auto language = static_cast<LANGUAGE_TYPE>(i);
                check(key, english, language, m_manager.GetTranslateText(key, language));
            }
        }
    }

    TranslateManager m_manager;
};

std::string Where(std::string_view key, LANGUAGE_TYPE language) {
    return std::string(key) + " " + std::string(LanguageName(language).value_or("?"));
}

// Code points of UTF-8 text; nothing when the bytes are not UTF-8.
std::optional<std::vector<char32_t>> Decode(std::string_view s) {
    // Follows the UTF-8 bit layout. The Thai letter U+0E14 is E0 B8 94: the lead byte means three
    // bytes and leaves 0, then (0 << 6) | 0x38 = 0x38, then (0x38 << 6) | 0x14 = 0xE14.
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the length. A continuation byte (10xxxxxx) in this
        // place matches none of the patterns and gives 0.
        const int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // Also rejects a character cut off by the end of the text, which keeps the reads of s[i +
        // k] inside it.
        if (len == 0 || i + len > s.size()) {
            return std::nullopt;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        char32_t c = len == 1 ? b : b & (0x7F >> len);
        for (int k = 1; k < len; ++k) {
            const auto cont = static_cast<unsigned char>(s[i + k]);
            if ((cont >> 6) != 0x2) {
                return std::nullopt;
            }
            c = (c << 6) | (cont & 0x3F);
        }
        out.push_back(c);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// What the reader does not see: composite-format placeholders ("{0}", "{1:D2}") and rich-text
// tags ("<color=#E9CB23>", "</color>", "<b>", "</b>").
struct Markup {
    // A multiset, because a translation may move "{0}" behind "{1}" but must use each as often as
    // English does.
    std::multiset<std::string> placeholders;
    // Kept in text order, so that opening and closing tags have to come in the same sequence as in
    // English.
    std::vector<std::string> tags;
    std::string words;  // the text without them
};

// Splits a text in one pass: "<color=#E9CB23>{0}</color> left" gives two tags, the placeholder
// "{0}" and the words " left".
Markup Scan(const std::string& text) {
    Markup m;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const std::size_t close = text.find(c == '{' ? '}' : '>', i);
        // A bracket that is never closed is an ordinary character and goes to the words.
        if ((c == '{' || c == '<') && close != std::string::npos) {
            const std::string inner = text.substr(i + 1, close - i - 1);
            // Only a digit after the brace makes a placeholder; other text in braces stays visible
            // and is treated as words.
            const bool placeholder =
                c == '{' && !inner.empty() && std::isdigit(static_cast<unsigned char>(inner[0]));
            const bool tag = c == '<' && (inner == "b" || inner == "/b" || inner == "/color" ||
                                          inner.starts_with("color="));
            const std::string whole = text.substr(i, close - i + 1);
            if (placeholder) {
                m.placeholders.insert(whole);
            }
            if (tag) {
                m.tags.push_back(whole);
            }
            if (placeholder || tag) {
                // Moves to the closing bracket; the loop's own step then goes past it.
                i = close;
                continue;
            }
        }
        m.words += c;
    }
    return m;
}

// The range holds the vowel and tone marks too, so a test for a Thai letter has to exclude
// IsThaiMark as well.
bool IsThai(char32_t c) {
    return c >= 0x0E01 && c <= 0x0E5B;
}
// Vowel and tone marks drawn on the consonant before them.
bool IsThaiMark(char32_t c) {
    // The vowels 0x0E30, 0x0E32 and 0x0E33 are left out, as they take a place of their own in the
    // line.
    return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E);
}
bool IsArabicLetter(char32_t c) {
    // The Arabic-Indic digits 0x0660 to 0x0669 lie between the two ranges and are no letters here,
    // although IsStrong accepts them.
    return (c >= 0x0620 && c <= 0x064A) || (c >= 0x066E && c <= 0x06D3);
}
bool IsArabicMark(char32_t c) {
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670;
}
bool IsHangul(char32_t c) {
    return c >= 0xAC00 && c <= 0xD7A3;
}
bool IsKana(char32_t c) {
    return c >= 0x3040 && c <= 0x30FF;
}
// The block is shared by Chinese and Japanese, so a match tells Han text from other scripts but
// not one of these languages from another.
bool IsHan(char32_t c) {
    return c >= 0x4E00 && c <= 0x9FFF;
}
bool IsCyrillic(char32_t c) {
    return c >= 0x0400 && c <= 0x04FF;
}
bool IsAsciiLetter(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// A character that sets the direction of a line (letters and digits).
bool IsStrong(char32_t c) {
    // Accented Latin letters begin at 0xC0. From there on everything counts as strong, including
    // Thai and Arabic characters with their marks.
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c >= 0xC0;
}

// Punctuation takes the face of the letters it follows (at a line start, the letters after it).
// The Thai face has no ASCII punctuation and the Arabic face lacks some, so such a mark next to
// Thai or Arabic letters would be drawn as a missing-glyph box. Returns the first such position.
std::optional<std::size_t> MarkWithoutGlyph(const std::vector<char32_t>& text, bool (*isScript)(char32_t),
                                            std::string_view missing) {
    // None means that no strong character has been seen on this line yet, which is the only state
    // in which the code looks ahead.
    enum class Run { None, Script, Other };
    Run run = Run::None;  // the run of the last strong character on this line
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == '\n') {
            // Each line is judged alone, so a mark at the start of the next line belongs to the
            // letters after it.
            run = Run::None;
        } else if (IsStrong(c)) {
            // A digit makes the run Other. In a Thai line "!" right after a Thai letter is
            // reported, but "!" after "5" is not.
            run = isScript(c) ? Run::Script : Run::Other;
        } else if (c < 0x80 && missing.find(static_cast<char>(c)) != std::string_view::npos) {
            bool attached = run == Run::Script;
            // Runs only when nothing strong came before. For "(" at a line start followed by a
            // Thai letter, the first strong character ahead is Thai, so the position of the
            // bracket is returned.
            for (std::size_t k = i + 1; run == Run::None && k < text.size() && text[k] != '\n'; ++k) {
                if (IsStrong(text[k])) {
                    attached = isScript(text[k]);
                    break;
                }
            }
            if (attached) {
                return i;
            }
        }
    }
    return std::nullopt;
}

TEST_F(TranslateTable, RowsFollowTheSchemaWithOneRowPerKey) {
    // Reads the raw file and not the manager, because the manager lets a later duplicate replace
    // the earlier row and would hide it.
    auto text = engine::Resources::LoadText(TranslateManager::kTablePath);
    ASSERT_TRUE(text.has_value());
    // Parsed keeping each object's field order, which the file is meant to follow.
    const auto doc = nlohmann::ordered_json::parse(*text, nullptr, false);
    // The parser is told not to throw, so broken JSON arrives here as a discarded value, which is
    // no array.
    ASSERT_TRUE(doc.is_array());
    std::set<std::string> keys;
    for (const auto& row : doc) {
        ASSERT_TRUE(row.is_object());
        std::vector<std::string> fields;
        for (auto it = row.begin(); it != row.end(); ++it) {
            fields.push_back(it.key());
            EXPECT_TRUE(it->is_string()) << row.dump();
        }
        // Compares the whole list, so a missing, an extra and a misplaced field all fail.
        EXPECT_EQ(fields, kFields) << row.dump();
        const std::string key = row.value("Item", "");
        EXPECT_TRUE(keys.insert(key).second) << "duplicate key " << key;
    }
}

TEST_F(TranslateTable, EveryKeyTheGameUsesHasTextInAllLanguages) {
    const std::vector<std::string> keys = UsedKeys();
    // A lower bound that fails when hardly anything beyond the list in code was collected.
    EXPECT_GE(keys.size(), TranslateKeys::kAll.size() + 3);
    for (const std::string& key : keys) {
        ASSERT_FALSE(key.empty()) << "a table row names an empty key";
        for (int i = 0; i < TranslateManager::kLanguageCount; ++i) {
            const auto language = static_cast<LANGUAGE_TYPE>(i);
            EXPECT_TRUE(m_manager.HasText(key, language)) << Where(key, language);
            const std::string value = m_manager.GetTranslateText(key, language);
            // HasText alone is not enough here: a text of nothing but spaces, line breaks or tabs
            // also fails.
            EXPECT_NE(value.find_first_not_of(" \n\t"), std::string::npos) << Where(key, language);
        }
    }
}

// The quoted literals of the form "Normal<digits>" in a source text.
std::vector<std::string> QuotedKeys(const std::string& text) {
    // The opening quote is part of the prefix, so a name inside a longer literal does not match.
    constexpr std::string_view kPrefix = "\"Normal";
    std::vector<std::string> keys;
    for (std::size_t at = text.find(kPrefix); at != std::string::npos; at = text.find(kPrefix, at + 1)) {
        std::size_t end = at + kPrefix.size();
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
            ++end;
        }
        // Needs at least one digit and then the closing quote. The literal "Normal23" with its
        // quotes gives Normal23, while a format such as "Normal{0}" or a longer name such as
        // "Normal23x" is passed over.
        if (end > at + kPrefix.size() && end < text.size() && text[end] == '"') {
            keys.push_back(text.substr(at + 1, end - at - 1));
        }
    }
    return keys;
}

TEST_F(TranslateTable, KeysSpelledOutInTheSourcesHaveText) {
    // A view may name a key as a literal instead of through TranslateKeys; such a key must have text too.
    const std::filesystem::path root = testing_support::TestSourceDir().parent_path();
    // Guards against a wrong root: without the count, a run that found no folder would check
    // nothing and still pass.
    int files = 0;
    for (const char* folder : {"app", "ui", "round", "balls", "field", "effects", "tables", "save",
                               "progress", "services", "util"}) {
        if (!std::filesystem::is_directory(root / folder)) {
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
                continue;
            }
            ++files;
            std::ifstream in(entry.path());
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            for (const std::string& key : QuotedKeys(text)) {
                for (int i = 0; i < TranslateManager::kLanguageCount; ++i) {
                    const auto language = static_cast<LANGUAGE_TYPE>(i);
                    EXPECT_TRUE(m_manager.HasText(key, language))
                        << Where(key, language) << " named in " << entry.path().lexically_relative(root);
                }
            }
        }
    }
    EXPECT_GT(files, 0) << "no sources under " << root;
}

TEST_F(TranslateTable, PlaceholdersAndColourTagsMatchEnglish) {
    ForEachText([](const std::string& key, const std::string& english, LANGUAGE_TYPE language,
                   const std::string& value) {
        // Both texts go through the same scan, so any difference comes from the translation. If
        // English has "{0}" and a language lacks it, the sets differ and the key is reported with
        // its language.
        const Markup ours = Scan(value);
        const Markup theirs = Scan(english);
        EXPECT_EQ(ours.placeholders, theirs.placeholders) << Where(key, language);
        EXPECT_EQ(ours.tags, theirs.tags) << Where(key, language);
        // Line breaks are part of the layout, so their number has to match, though not their
        // position.
        EXPECT_EQ(std::count(value.begin(), value.end(), '\n'),
                  std::count(english.begin(), english.end(), '\n'))
            << Where(key, language);
    });
}

TEST_F(TranslateTable, TextsAreWrittenInTheirOwnScript) {
    // Short words that are the same in Japanese as in English.
    const std::set<std::pair<std::string, LANGUAGE_TYPE>> sharedWords = {{"Normal09", LANGUAGE_TYPE::JA}};
    ForEachText([&](const std::string& key, const std::string&, LANGUAGE_TYPE language,
                    const std::string& value) {
        const auto decoded = Decode(value);
        // Inside the lambda a failed ASSERT returns only from this call; the remaining texts are
        // still checked.
        ASSERT_TRUE(decoded.has_value()) << Where(key, language) << ": not UTF-8";
        // Markup is removed first, since the letters of "color" would otherwise count as ASCII
        // letters in Thai, Arabic or Russian. Scan removes whole tags and placeholders, so what is
        // left can be decoded again without a check.
        const auto words = *Decode(Scan(value).words);
        auto any = [&](bool (*is)(char32_t)) { return std::any_of(words.begin(), words.end(), is); };
        const bool shared = sharedWords.contains({key, language});
        switch (language) {
            case LANGUAGE_TYPE::TH:
                EXPECT_TRUE(any(IsThai)) << Where(key, language);
                EXPECT_FALSE(any(IsAsciiLetter)) << Where(key, language);
                // The list holds all ASCII punctuation except the hyphen. The Arabic list further
                // down also leaves out the exclamation mark, comma, full stop and colon, which may
                // therefore stand next to Arabic letters.
                EXPECT_EQ(MarkWithoutGlyph(words, IsThai, "!\"#$%&'()*+,./:;<=>?@[\\]^_`{|}~"), std::nullopt)
                    << Where(key, language);
                for (std::size_t i = 0; i < words.size(); ++i) {
                    // A mark with no Thai letter before it draws on a dotted circle.
                    if (IsThaiMark(words[i])) {
                        // Accepts a mark directly on a letter, or a second mark on top of the
                        // first. In U+0E17 U+0E35 U+0E48 the vowel sits on the letter and the tone
                        // mark on the vowel, so both pass.
                        const bool onLetter = i > 0 && IsThai(words[i - 1]) && !IsThaiMark(words[i - 1]);
                        const bool onMark = i > 1 && IsThaiMark(words[i - 1]) && IsThai(words[i - 2]);
                        EXPECT_TRUE(onLetter || onMark) << Where(key, language) << " at " << i;
                    }
                }
                break;
            case LANGUAGE_TYPE::AR: {
                EXPECT_TRUE(any(IsArabicLetter)) << Where(key, language);
                EXPECT_FALSE(any(IsAsciiLetter)) << Where(key, language);
                EXPECT_EQ(MarkWithoutGlyph(words, IsArabicLetter, "\"#$%&'()*+/;<=>?@[\\]^_`{|}~"),
                          std::nullopt)
                    << Where(key, language);
                // Each line must start with an Arabic letter so it is laid out right to left.
                bool lineStart = true;
                for (std::size_t i = 0; i < words.size(); ++i) {
                    const char32_t c = words[i];
                    if (c == '\n') {
                        lineStart = true;
                    } else if (lineStart && IsStrong(c)) {
                        EXPECT_TRUE(IsArabicLetter(c)) << Where(key, language) << " at " << i;
                        lineStart = false;
                    }
                    if (IsArabicMark(c)) {
                        // Marks may follow each other, as a letter can carry more than one, but
                        // the first of them needs a letter before it.
                        EXPECT_TRUE(i > 0 && (IsArabicLetter(words[i - 1]) || IsArabicMark(words[i - 1])))
                            << Where(key, language) << " at " << i;
                    }
                }
                break;
            }
            case LANGUAGE_TYPE::KO:
                // One Hangul syllable is enough; Latin letters are allowed beside it.
                EXPECT_TRUE(any(IsHangul)) << Where(key, language);
                break;
            case LANGUAGE_TYPE::JA:
                // Kana or Han will do, since a short Japanese word may be written in either alone.
                // The shared words are exempt.
                EXPECT_TRUE(shared || any(IsKana) || any(IsHan)) << Where(key, language);
                break;
            case LANGUAGE_TYPE::SC:
            case LANGUAGE_TYPE::TC:
                // Both Chinese tables get the same test, which cannot notice when the two are
                // swapped.
                EXPECT_TRUE(any(IsHan)) << Where(key, language);
                break;
            case LANGUAGE_TYPE::RU:
                EXPECT_TRUE(any(IsCyrillic)) << Where(key, language);
                EXPECT_FALSE(any(IsAsciiLetter)) << Where(key, language);
                break;
            default:
                // The remaining languages use Latin letters. Nothing is demanded of them, but a
                // character of another script shows that a text landed in the wrong field.
                EXPECT_FALSE(any(IsHan) || any(IsHangul) || any(IsThai) || any(IsArabicLetter) ||
                             any(IsCyrillic))
                    << Where(key, language);
                break;
        }
    });
}

TEST_F(TranslateTable, LanguageListNamesEveryLanguageDifferently) {
    std::set<std::string> names;
    for (int i = 0; i < TranslateManager::kLanguageCount; ++i) {
        const auto language = static_cast<LANGUAGE_TYPE>(i);
        // The insert fails on a name already seen. A missing key is caught as well, because every
        // language would then give the same "No Key_" text.
        EXPECT_TRUE(names.insert(m_manager.GetTranslateText(TranslateKeys::kLanguageName, language)).second)
            << Where(TranslateKeys::kLanguageName, language);
    }
}

}  // namespace
