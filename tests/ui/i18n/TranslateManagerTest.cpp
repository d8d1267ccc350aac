/*
 * Checks translation from the loaded table to the label: which rows count, what a lookup gives for
 * a missing key, how the device code picks the start language, and how a label's text and font
 * follow a language change. Tests that need a valid table load a small fixture through
 * InitFromFixture and then look keys up in memory. The resource roots and the device language
 * source are process-wide, so they are put back to their defaults after use. Managers are local to
 * a test or a case, so no language or font state passes from one to the next.
 */
#include "tests/support/TestWorld.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/ui/Text.h"
#include "ui/TranslateManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::ui::Text;

// The faces expected on a label: kGodo on a fresh one and after a change to Italian, kPridi once
// Thai text was set through the manager.
constexpr const char* kGodo = "GodoB";
constexpr const char* kPridi = "Pridi-Regular";

// Resources read from tests/i18n/fixtures for the life of the object.
struct FixtureAssets {
    FixtureAssets() {
        engine::Resources::SetRoots({testing_support::TestSourceDir() / "ui" / "i18n" / "fixtures"});
    }
    // Restores the default roots, not the ones set before, so two of these objects must not be
    // nested.
    ~FixtureAssets() { engine::Resources::UseDefaultRoots(); }
};

// The device language source is process-wide: put the default back after each use.
struct DeviceLanguage {
    explicit DeviceLanguage(std::string code) {
        // The source holds its own copy of the code and does not refer to this object. Setting
        // nullptr in the destructor brings the default source back.
        TranslateManager::SetDeviceLanguageSource([code] { return code; });
    }
    ~DeviceLanguage() { TranslateManager::SetDeviceLanguageSource(nullptr); }
};

// Starts a manager on the fixture table (two rows of "Normal23", the later one wins).
void InitFromFixture(TranslateManager& manager) {
    // The fixture roots are needed only while Init reads the table; later lookups use what the
    // manager has loaded.
    FixtureAssets assets;
    manager.Init();
}

TEST(TranslateLookup, EmptyOrUnknownKeyShowsNoKey) {
    TranslateManager manager;
    InitFromFixture(manager);
    EXPECT_EQ(manager.GetTranslateText(""), "No Key_");
    EXPECT_EQ(manager.GetTranslateText("", LANGUAGE_TYPE::KO), "No Key_");
    EXPECT_EQ(manager.GetTranslateText("Normal999"), "No Key_Normal999");
    EXPECT_EQ(manager.GetTranslateText("Normal999", LANGUAGE_TYPE::AR), "No Key_Normal999");
    // MAX is no language, so even a key that exists in the table counts as missing.
    EXPECT_EQ(manager.GetTranslateText("Normal23", LANGUAGE_TYPE::MAX), "No Key_Normal23");
    // Before anything is loaded every key is missing, never a crash.
    TranslateManager empty;
    EXPECT_EQ(empty.GetTranslateText("Normal23"), "No Key_Normal23");
}

TEST(TranslateLoad, LaterDuplicateKeyWinsInEveryLanguage) {
    TranslateManager manager;
    InitFromFixture(manager);
    // No language has been set yet, and the lookup without a language answers in English.
    EXPECT_EQ(manager.GetTranslateText("Normal23"), "Level");
    EXPECT_EQ(manager.GetTranslateText("Normal23", LANGUAGE_TYPE::TH), "ด่าน");
    EXPECT_EQ(manager.GetTranslateText("Normal23", LANGUAGE_TYPE::AR), "المستوى");
    // Changing the current language needs no reload, as every language of the table is already in
    // memory.
    manager.SetLanguageData(LANGUAGE_TYPE::SC);
    EXPECT_EQ(manager.GetTranslateText("Normal23"), "关卡");
}

TEST(TranslateLoad, EachFieldFillsItsOwnLanguage) {
    // The row "Field" holds each language's name as its text, so a swapped field shows at once.
    TranslateManager manager;
    InitFromFixture(manager);
    // The languages are the enum values 0 to kLanguageCount - 1, which makes the cast valid and
    // lets LanguageName be dereferenced without a check.
    for (int i = 0; i < TranslateManager::kLanguageCount; ++i) {
        const auto language = static_cast<LANGUAGE_TYPE>(i);
        EXPECT_EQ(manager.GetTranslateText("Field", language), *LanguageName(language));
        manager.SetLanguageData(language);
        EXPECT_EQ(manager.GetCurrentLanguage(), language);
        EXPECT_EQ(manager.GetTranslateText("Field"), *LanguageName(language));
    }
    // A value that is no language selects English.
    manager.SetLanguageData(LANGUAGE_TYPE::MAX);
    EXPECT_EQ(manager.GetCurrentLanguage(), LANGUAGE_TYPE::EN);
}

TEST(TranslateLoad, DamagedTableIsLoggedAndShowsKeys) {
    struct Case {
        const char* text;
        bool loads;
    };
    // The first three fail as a whole: JSON cut off in the middle, an object where the array of
    // rows belongs, and an empty text.
    const std::vector<Case> cases = {
        {"[{\"Item\": \"Normal23\", \"EN\": \"Lev", false},
        {"{\"Item\": \"Normal23\", \"EN\": \"Level\"}", false},
        {"", false},
        // Rows that are no object, or have no key, are skipped; the rest loads.
        {"[7, {\"EN\": \"orphan\"}, {\"Item\": \"Normal23\", \"EN\": \"Level\", \"KO\": 5}]", true},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        TranslateManager manager;
        EXPECT_EQ(manager.LoadData(c.text, "fixture"), c.loads) << c.text;
        // The source name passed to LoadData has to be in the log in each case, also when loading
        // succeeds but rows were skipped.
        EXPECT_TRUE(log.Contains("fixture")) << c.text;
        EXPECT_EQ(manager.GetTranslateText("Normal23"), c.loads ? "Level" : "No Key_Normal23") << c.text;
        if (c.loads) {
            // The number 5 is no text, so Korean gets an empty string. The key itself exists,
            // which is why the answer is not "No Key_Normal23".
            EXPECT_EQ(manager.GetTranslateText("Normal23", LANGUAGE_TYPE::KO), "");
            // Only "Normal23" is left: neither the bare 7 nor the row without "Item" made an
            // entry.
            EXPECT_EQ(manager.LanguageMap(LANGUAGE_TYPE::EN).size(), 1u);
        }
    }
    // No table at all: the game starts, every label shows its key.
    engine::Resources::SetRoots({testing_support::TestSourceDir() / "ui" / "i18n" / "no-such-folder"});
    // The capture has to be in place before Init, since the missing table is reported while
    // loading.
    engine::LogCapture log;
    TranslateManager manager;
    manager.Init();
    engine::Resources::UseDefaultRoots();
    EXPECT_TRUE(log.Contains("Table/translate"));
    EXPECT_EQ(manager.GetTranslateText("Normal23"), "No Key_Normal23");
}

TEST(TranslateStartLanguage, DeviceCodeChoosesTheFirstLanguage) {
    struct Case {
        const char* code;
        LANGUAGE_TYPE language;
    };
    // Upper and lower case both match, as "KO" and "th" show. "zh" names neither of the two
    // Chinese tables and falls back to English, as do the empty code and "MAX", which is an enum
    // name but no language.
    const std::vector<Case> cases = {
        {"zh", LANGUAGE_TYPE::EN}, {"th", LANGUAGE_TYPE::TH}, {"KO", LANGUAGE_TYPE::KO},
        {"ja", LANGUAGE_TYPE::JA}, {"tr", LANGUAGE_TYPE::TR}, {"MAX", LANGUAGE_TYPE::EN},
        {"", LANGUAGE_TYPE::EN},
    };
    for (const Case& c : cases) {
        // The guard ends with each pass, so the default source is back in place for the two checks
        // after the loop.
        DeviceLanguage device(c.code);
        EXPECT_EQ(TranslateManager::DeviceLanguage(), c.language) << c.code;
    }
    // Without a native language source the code is "KO".
    EXPECT_EQ(TranslateManager::DeviceLanguageCode(), "KO");
    EXPECT_EQ(TranslateManager::DeviceLanguage(), LANGUAGE_TYPE::KO);
}

TEST(TranslateStartLanguage, ChineseDeviceStartsInEnglishThaiDeviceInThaiFont) {
    struct Case {
        const char* code;
        const char* text;
        const char* font;
    };
    for (const Case& c : {Case{"zh", "Level", kGodo}, Case{"th", "ด่าน", kPridi}}) {
        DeviceLanguage device(c.code);
        TranslateManager manager;
        InitFromFixture(manager);
        // The device language is not applied by Init in this test; it is passed on here by hand,
        // before any label is filled.
        manager.SetLanguageData(TranslateManager::DeviceLanguage());
        Text title;
        Text level;
        manager.SetText(title, "Normal23");
        manager.SetText(level, "Field");
        EXPECT_EQ(title.text, c.text) << c.code;
        EXPECT_EQ(title.font, c.font) << c.code;
        EXPECT_EQ(level.font, c.font) << c.code;
    }
}

TEST(TranslateFont, LanguageChangeRefreshesListeningViews) {
    // `ChangeLanguage` is what the settings controller calls after storing the new language; the
    // event is its language-change event. "listening" re-translates in the event, "earlier" does not.
    struct Case {
        LANGUAGE_TYPE from, to;
        const char* listeningFont;
        const char* earlierFont;
    };
    const std::vector<Case> cases = {
        {LANGUAGE_TYPE::TH, LANGUAGE_TYPE::IT, kGodo, kPridi},   // Italian restores the default during the
                                                                 // change
        {LANGUAGE_TYPE::TH, LANGUAGE_TYPE::EN, kPridi, kPridi},  // other languages keep the face they had
        {LANGUAGE_TYPE::EN, LANGUAGE_TYPE::TH, kPridi, kGodo},
        {LANGUAGE_TYPE::IT, LANGUAGE_TYPE::TH, kPridi, kGodo},
        {LANGUAGE_TYPE::KO, LANGUAGE_TYPE::IT, kGodo, kGodo},
    };
    for (const Case& c : cases) {
        // A fresh manager and fresh labels for each case, so that the faces come only from the
        // change under test.
        TranslateManager manager;
        InitFromFixture(manager);
        manager.SetLanguageData(c.from);
        Text listening;
        Text earlier;
        manager.SetText(listening, "Field");
        manager.SetText(earlier, "Field");

        engine::Event eventChangeLanguage;
        std::vector<bool> flagDuringEvent;
        std::vector<std::string> fontDuringEvent;  // as the view has it right after its refresh
        // The listener reads the flag before it refreshes its label, because the flag is what lets
        // Italian restore the default face. From Thai to Italian, `listening` goes from kPridi to
        // kGodo here, while `earlier` is not touched and keeps kPridi.
        eventChangeLanguage.Add([&] {
            flagDuringEvent.push_back(manager.IsChangeFont());
            manager.SetText(listening, "Field");
            fontDuringEvent.push_back(listening.font);
        });
        manager.ChangeLanguage(c.to, eventChangeLanguage);

        const std::string what =
            std::string(*LanguageName(c.from)) + " -> " + std::string(*LanguageName(c.to));
        // Comparing with a list of one element checks two things: the event ran exactly once, and
        // the flag was set while it ran.
        EXPECT_EQ(flagDuringEvent, std::vector<bool>{true}) << what;
        EXPECT_EQ(fontDuringEvent, std::vector<std::string>{c.listeningFont}) << what;
        EXPECT_FALSE(manager.IsChangeFont()) << what;
        EXPECT_EQ(manager.GetCurrentLanguage(), c.to) << what;
        EXPECT_EQ(listening.text, *LanguageName(c.to)) << what;
        EXPECT_EQ(listening.font, c.listeningFont) << what;
        EXPECT_EQ(earlier.text, *LanguageName(c.from)) << what;
        EXPECT_EQ(earlier.font, c.earlierFont) << what;
        // Outside a change, Italian leaves a label's face alone.
        if (c.to == LANGUAGE_TYPE::IT) {
            // From Thai to Italian, `earlier` still has kPridi. The flag is down again by now, so
            // this call leaves that face in place.
            manager.SetText(earlier, "Field");
            EXPECT_EQ(earlier.font, c.earlierFont) << what;
        }
    }
}

TEST(TranslateFont, FlagIsClearedWhenAListenerThrows) {
    TranslateManager manager;
    InitFromFixture(manager);
    engine::Event eventChangeLanguage;
    eventChangeLanguage.Add([] { throw std::runtime_error("view failed"); });
    // The exception has to reach the caller, yet the flag must not stay set, or later Italian
    // texts would reset faces outside a change.
    EXPECT_THROW(manager.ChangeLanguage(LANGUAGE_TYPE::IT, eventChangeLanguage), std::runtime_error);
    EXPECT_FALSE(manager.IsChangeFont());
    // The new language is stored before the listeners run, so a listener that fails does not undo
    // it.
    EXPECT_EQ(manager.GetCurrentLanguage(), LANGUAGE_TYPE::IT);
}

TEST(TranslateFont, LanguageListNamesEachLanguageInItsOwnFace) {
    TranslateManager manager;
    InitFromFixture(manager);
    manager.SetLanguageData(LANGUAGE_TYPE::TH);
    for (int i = 0; i < TranslateManager::kLanguageCount; ++i) {
        const auto language = static_cast<LANGUAGE_TYPE>(i);
        // A new label for each item, since a language other than Thai can leave the face a label
        // already has; a reused label could carry kPridi on to the items after Thai.
        Text item;
        item.SetText(manager.GetTranslateText("Field", language));
        // The face follows the language of the item, not the current language, which is Thai
        // throughout.
        manager.ChangeFont(item, language);
        EXPECT_EQ(item.text, *LanguageName(language));
        EXPECT_EQ(item.font, language == LANGUAGE_TYPE::TH ? kPridi : kGodo);
    }
}

}  // namespace
