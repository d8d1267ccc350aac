#pragma once

#include "save/SaveEnums.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {
class Event;
namespace ui {
class Text;
}
}  // namespace engine

// One row of "Table/translate": a key and its text in each of the 16 languages. The JSON keys are
// the field names, in this order.
struct TableLanguageData {
    std::string Item;
    std::string KO;
    std::string EN;
    std::string TC;
    std::string SC;
    std::string JA;
    std::string DE;
    std::string ES;
    std::string FR;
    std::string RU;
    std::string ID;
    std::string AR;
    std::string MS;
    std::string TH;
    std::string PT;
    std::string TR;
    std::string IT;

    template <class V>
    void Visit(V& v) {
        v("Item", Item);
        v("KO", KO);
        v("EN", EN);
        v("TC", TC);
        v("SC", SC);
        v("JA", JA);
        v("DE", DE);
        v("ES", ES);
        v("FR", FR);
        v("RU", RU);
        v("ID", ID);
        v("AR", AR);
        v("MS", MS);
        v("TH", TH);
        v("PT", PT);
        v("TR", TR);
        v("IT", IT);
    }

    // The text of one language; nullptr for MAX and values outside the enum.
    const std::string* TextOf(LANGUAGE_TYPE language) const;
};

// Every user-visible text of the game in all 16 languages, and the font family each language needs.
// Views take their words from here in a `SetTranslate` step (text first, then `ChangeFont`) and run
// that step again when the settings' language-change event fires.
class TranslateManager {
public:
    using TextMap = std::map<std::string, std::string, std::less<>>;

    static constexpr int kLanguageCount = static_cast<int>(LANGUAGE_TYPE::MAX);
    static constexpr std::string_view kTablePath = "Table/translate";
    static constexpr std::string_view kDefaultFont = "GodoB";
    static constexpr std::string_view kThaiFont = "Pridi-Regular";

    // The game's manager, created on first use. Tests make their own.
    static TranslateManager& Instance();

    TranslateManager();
    // `dic_language` points into this object's own maps.
    TranslateManager(const TranslateManager&) = delete;
    TranslateManager& operator=(const TranslateManager&) = delete;

    // Start-up: clears the font-change flag, picks the two font families and loads the table.
    void Init();
    // Reads "Table/translate" from the resources. A missing or damaged table is logged and leaves
    // the maps empty, so every text shows as "No Key_<key>" instead of stopping the game.
    bool LoadData();
    // The same from JSON text; `origin` names it in log lines. On failure the maps are left as they were.
    bool LoadData(std::string_view jsonText, std::string_view origin);

    // Makes `language` current; a value outside EN..TR is logged and falls back to EN.
    void SetLanguageData(LANGUAGE_TYPE language);
    LANGUAGE_TYPE GetCurrentLanguage() const { return m_current; }

    // The key's text in the current (or the given) language, or "No Key_<key>" when the key is
    // empty or not in the table.
    std::string GetTranslateText(std::string_view key) const;
    std::string GetTranslateText(std::string_view key, LANGUAGE_TYPE language) const;
    // Whether the table has the key in that language (a stored empty text counts).
    bool HasText(std::string_view key, LANGUAGE_TYPE language) const;
    // The inner map of one language (empty for values outside EN..TR).
    const TextMap& LanguageMap(LANGUAGE_TYPE language) const;

    // The font rule for a text that has just been set: during a language change to Italian the
    // default family comes back; in Thai the Thai family; otherwise the text keeps its family.
    void ChangeFont(engine::ui::Text& view) const;
    // The family of one language: Thai for TH, the default for every other.
    void ChangeFont(engine::ui::Text& view, LANGUAGE_TYPE type) const;
    // A `SetTranslate` step for one label: its text from `key`, then the font rule.
    void SetText(engine::ui::Text& view, std::string_view key) const;

    // True only while a language change is being broadcast.
    void SetChangeFont(bool isEnable) { m_changeFont = isEnable; }
    bool IsChangeFont() const { return m_changeFont; }

    // The language change after the new language was stored in the settings: makes it current,
    // then fires `eventChangeLanguage` with the font-change flag set, and clears the flag again
    // (also when a listener throws).
    void ChangeLanguage(LANGUAGE_TYPE language, engine::Event& eventChangeLanguage);

    const std::string& DefaultFont() const { return m_defaultFont; }
    const std::string& ThaiFont() const { return m_thaiFont; }

    // Where the device language code comes from (the native bridge's `GetLanguageCode`). Without
    // a source the code is "KO", as on platforms that have no native language source.
    static void SetDeviceLanguageSource(std::function<std::string()> source);
    static std::string DeviceLanguageCode();
    // The language a first launch starts in: the code's language part ("th" of "th_TH.UTF-8"),
    // upper-cased and matched against the 16 names; anything else (a Chinese device reports "zh")
    // starts in English. Same rule as a new settings save.
    static LANGUAGE_TYPE LanguageForDeviceCode(std::string_view code);
    static LANGUAGE_TYPE DeviceLanguage() { return LanguageForDeviceCode(DeviceLanguageCode()); }

private:
    using LanguageMaps = std::array<TextMap, kLanguageCount>;

    static bool IsLanguage(LANGUAGE_TYPE language);
    static std::string NoKeyText(std::string_view key);

    LanguageMaps dicTotalLanguege;
    const TextMap* dic_language = nullptr;
    LANGUAGE_TYPE m_current = LANGUAGE_TYPE::EN;
    std::string m_defaultFont{kDefaultFont};
    std::string m_thaiFont{kThaiFont};
    bool m_changeFont = false;
};
