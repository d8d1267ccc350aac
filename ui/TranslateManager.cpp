/*
 * Turns a JSON table of texts into one key-to-text map per language and answers lookups from them.
 * Init loads the table, and SetLanguageData points dic_language at the map that the one-argument
 * lookup reads. SetText fills a label by looking up its key and then applying the font rule.
 * ChangeLanguage switches the map first and fires the event second, so listeners that fetch their
 * texts again get the new language. A failed lookup returns a visible marker instead of an error.
 */
#include "ui/TranslateManager.h"

#include "engine/core/Event.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Text.h"

#include <utility>

namespace {

// A function-local static is built on first use, so a source can be registered even during static
// initialisation.
std::function<std::string()>& LanguageSource() {
    static std::function<std::string()> source;
    return source;
}

// Clears the font-change flag however the broadcast ends.
class ChangeFontScope {
public:
    explicit ChangeFontScope(TranslateManager& manager) : m_manager(manager) {
        m_manager.SetChangeFont(true);
    }
    ~ChangeFontScope() { m_manager.SetChangeFont(false); }
    ChangeFontScope(const ChangeFontScope&) = delete;
    ChangeFontScope& operator=(const ChangeFontScope&) = delete;

private:
    TranslateManager& m_manager;
};

}  // namespace

const std::string* TableLanguageData::TextOf(LANGUAGE_TYPE language) const {
    switch (language) {
        case LANGUAGE_TYPE::EN:
            return &EN;
        case LANGUAGE_TYPE::KO:
            return &KO;
        case LANGUAGE_TYPE::JA:
            return &JA;
        case LANGUAGE_TYPE::FR:
            return &FR;
        case LANGUAGE_TYPE::RU:
            return &RU;
        case LANGUAGE_TYPE::PT:
            return &PT;
        case LANGUAGE_TYPE::DE:
            return &DE;
        case LANGUAGE_TYPE::ES:
            return &ES;
        case LANGUAGE_TYPE::TH:
            return &TH;
        case LANGUAGE_TYPE::IT:
            return &IT;
        case LANGUAGE_TYPE::ID:
            return &ID;
        case LANGUAGE_TYPE::SC:
            return &SC;
        case LANGUAGE_TYPE::TC:
            return &TC;
        case LANGUAGE_TYPE::AR:
            return &AR;
        case LANGUAGE_TYPE::MS:
            return &MS;
        case LANGUAGE_TYPE::TR:
            return &TR;
        case LANGUAGE_TYPE::MAX:
            break;
    }
    return nullptr;
}

TranslateManager& TranslateManager::Instance() {
    static TranslateManager instance;
    return instance;
}

// Until a table is loaded dic_language points at an empty map, so early lookups return the marker
// text instead of following a null pointer.
TranslateManager::TranslateManager() : dic_language(&dicTotalLanguege[0]) {}

void TranslateManager::Init() {
    m_changeFont = false;
    m_defaultFont = std::string(kDefaultFont);
    m_thaiFont = std::string(kThaiFont);
    for (const std::string* family : {&m_defaultFont, &m_thaiFont}) {
        // A missing font file is only logged; the family name stays set and labels still receive
        // it.
        if (engine::TextCache::FontFileFor(*family, false).empty()) {
            engine::Log::Warning(
                engine::Format("Font {0}: no font file found, texts use the fallback face", *family));
        }
    }
    LoadData();
}

bool TranslateManager::LoadData() {
    auto text = engine::Resources::LoadText(kTablePath);
    // The overload logs its own parse error, so only a missing file is reported below.
    if (text && LoadData(*text, kTablePath)) {
        return true;
    }
    if (!text) {
        engine::Log::Error(engine::Format("{0}: missing, every text shows its key", kTablePath));
    }
    // Without a table every label shows its key, and the game still runs.
    for (TextMap& map : dicTotalLanguege) {
        map.clear();
    }
    return false;
}

// Rows go into a local set of maps that replaces the live one only at the end, so a document that
// fails to parse leaves the old texts in use.
bool TranslateManager::LoadData(std::string_view jsonText, std::string_view origin) {
    auto doc = engine::json::Parse(jsonText);
    if (!doc || !doc->is_array()) {
        engine::Log::Error(engine::Format("{0}: not a JSON array of texts", origin));
        return false;
    }
    LanguageMaps maps;
    for (std::size_t row = 0; row < doc->size(); ++row) {
        const engine::json::Value& element = (*doc)[row];
        TableLanguageData record;
        // The order matters: the row is read only when it is an object, and its key is tested only
        // after the read.
        if (!element.is_object() || !engine::json::Read(element, record) || record.Item.empty()) {
            engine::Log::Warning(engine::Format("{0}: row {1} has no key, skipped", origin, row));
            continue;
        }
        // Each language gets an entry for the key, even with an empty text, so HasText can be true
        // for a blank string. TextOf is dereferenced unchecked, so each enum value below MAX needs
        // its case there.
        for (int i = 0; i < kLanguageCount; ++i) {
            // Assignment, so a key that occurs again keeps the texts of its last row.
            maps[static_cast<std::size_t>(i)][record.Item] = *record.TextOf(static_cast<LANGUAGE_TYPE>(i));
        }
    }
    dicTotalLanguege = std::move(maps);
    // Aims at the current language's map again, so lookups use the new rows without another
    // SetLanguageData call.
    dic_language = &dicTotalLanguege[static_cast<std::size_t>(m_current)];
    return true;
}

bool TranslateManager::IsLanguage(LANGUAGE_TYPE language) {
    const int i = static_cast<int>(language);
    return i >= 0 && i < kLanguageCount;
}

void TranslateManager::SetLanguageData(LANGUAGE_TYPE language) {
    if (!IsLanguage(language)) {
        engine::Log::Warning(
            engine::Format("Language {0} is not one of the 16, using EN", static_cast<int>(language)));
        language = LANGUAGE_TYPE::EN;
    }
    m_current = language;
    dic_language = &dicTotalLanguege[static_cast<std::size_t>(language)];
}

std::string TranslateManager::NoKeyText(std::string_view key) {
    return engine::Format("No Key_{0}", key);
}

std::string TranslateManager::GetTranslateText(std::string_view key) const {
    if (key.empty()) {
        return NoKeyText(key);
    }
    // The std::less<> in TextMap lets find compare the string_view directly, without building a
    // std::string.
    auto it = dic_language->find(key);
    if (it == dic_language->end()) {
        return NoKeyText(key);
    }
    return it->second;
}

std::string TranslateManager::GetTranslateText(std::string_view key, LANGUAGE_TYPE language) const {
    if (key.empty() || !IsLanguage(language)) {
        return NoKeyText(key);
    }
    const TextMap& map = dicTotalLanguege[static_cast<std::size_t>(language)];
    auto it = map.find(key);
    if (it == map.end()) {
        return NoKeyText(key);
    }
    return it->second;
}

bool TranslateManager::HasText(std::string_view key, LANGUAGE_TYPE language) const {
    // The range test comes first because the array index is unchecked.
    return IsLanguage(language) && dicTotalLanguege[static_cast<std::size_t>(language)].contains(key);
}

const TranslateManager::TextMap& TranslateManager::LanguageMap(LANGUAGE_TYPE language) const {
    // Static, so the returned reference stays valid after the call.
    static const TextMap empty;
    return IsLanguage(language) ? dicTotalLanguege[static_cast<std::size_t>(language)] : empty;
}

void TranslateManager::ChangeFont(engine::ui::Text& view) const {
    if (m_changeFont && m_current == LANGUAGE_TYPE::IT) {
        view.font = m_defaultFont;
    } else if (m_current == LANGUAGE_TYPE::TH) {
        view.font = m_thaiFont;
    }
}

void TranslateManager::ChangeFont(engine::ui::Text& view, LANGUAGE_TYPE type) const {
    view.font = type == LANGUAGE_TYPE::TH ? m_thaiFont : m_defaultFont;
}

void TranslateManager::SetText(engine::ui::Text& view, std::string_view key) const {
    view.SetText(GetTranslateText(key));
    ChangeFont(view);
}

void TranslateManager::ChangeLanguage(LANGUAGE_TYPE language, engine::Event& eventChangeLanguage) {
    SetLanguageData(language);
    // The scope needs a name: an unnamed temporary would be destroyed at the semicolon and clear
    // the flag before Fire runs.
    ChangeFontScope scope(*this);
    eventChangeLanguage.Fire();
}

void TranslateManager::SetDeviceLanguageSource(std::function<std::string()> source) {
    LanguageSource() = std::move(source);
}

std::string TranslateManager::DeviceLanguageCode() {
    // Calling an empty std::function throws, hence the test. The source's answer is not cached.
    if (LanguageSource()) {
        return LanguageSource()();
    }
    return "KO";
}

LANGUAGE_TYPE TranslateManager::LanguageForDeviceCode(std::string_view code) {
    return LanguageFromDeviceCode(code);
}
