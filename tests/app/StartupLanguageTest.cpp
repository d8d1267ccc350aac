// The language a launch starts in, and the face its translated views get, over the real start-up
// (device locale -> new settings save -> localisation) and the settings controller's language change.

#include "tests/app/StartupWorld.h"

#include "engine/ui/Text.h"
#include "progress/ControllerSetting.h"
#include "save/Save.h"
#include "ui/TranslateKeys.h"
#include "ui/TranslateManager.h"
#include "ui/UIManager.h"
#include "ui/UIPopupNotice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using startup_test::Device;
using startup_test::Launch;
using testing_support::TempDir;

namespace {

const std::string kDefaultFace(TranslateManager::kDefaultFont);
const std::string kThaiFace(TranslateManager::kThaiFont);

Device WithLocale(const char* locale) {
    Device device;
    device.locale = locale;
    return device;
}

}  // namespace

TEST(StartupLanguage, DeviceLanguagePicksTheFirstLanguageAndItsFace) {
    struct Case {
        const char* locale;
        LANGUAGE_TYPE language;
        const std::string& face;
    };
    // A Chinese device reports "ZH", which names no language of the table.
    for (const Case& c : {Case{"zh_CN.UTF-8", LANGUAGE_TYPE::EN, kDefaultFace},
                          Case{"th_TH.UTF-8", LANGUAGE_TYPE::TH, kThaiFace}}) {
        TempDir dir;
        Launch launch(dir.path, WithLocale(c.locale));
        ASSERT_TRUE(launch.StepUntilScene("SceneGame")) << c.locale;
        EXPECT_EQ(Save::Setting::saveSetting->language, c.language) << c.locale;
        const TranslateManager& translate = TranslateManager::Instance();
        EXPECT_EQ(translate.GetCurrentLanguage(), c.language) << c.locale;

        // A view that translates its texts, as a caller with no ad to show opens it.
        auto* notice = UIManager::Instance()->OpenPopup<UIPopupNotice>();
        ASSERT_NE(notice, nullptr) << c.locale;
        notice->SetData(true, translate.GetTranslateText(TranslateKeys::kNoticeTitle),
                        translate.GetTranslateText(TranslateKeys::kNoAdMessage));
        EXPECT_EQ(notice->m_textOK->text, translate.GetTranslateText(TranslateKeys::kOK, c.language))
            << c.locale;
        for (const engine::ui::Text* text :
             {notice->m_textTitle.Get(), notice->m_textContents.Get(), notice->m_textOK.Get()}) {
            ASSERT_NE(text, nullptr) << c.locale;
            EXPECT_EQ(text->font, c.face) << c.locale << " " << text->text;
        }
    }
}

TEST(StartupLanguage, ViewsRefreshInTheFaceOfTheNewLanguage) {
    struct Case {
        LANGUAGE_TYPE to;
        const std::string& refreshedFace;  // of a view that re-translates on the change event
    };
    // Italian puts the default face back while the views refresh; English leaves the Thai face on.
    for (const Case& c : {Case{LANGUAGE_TYPE::IT, kDefaultFace}, Case{LANGUAGE_TYPE::EN, kThaiFace}}) {
        const std::string name(*LanguageName(c.to));
        TempDir dir;
        Launch launch(dir.path, WithLocale("th_TH.UTF-8"));
        ASSERT_TRUE(launch.StepUntilScene("SceneGame")) << name;
        TranslateManager& translate = TranslateManager::Instance();
        engine::ui::Text listening;
        engine::ui::Text earlier;
        translate.SetText(listening, TranslateKeys::kLanguageName);
        translate.SetText(earlier, TranslateKeys::kLanguageName);
        ASSERT_EQ(listening.font, kThaiFace) << name;

        struct Seen {
            std::string text;
            std::string font;
            bool changing;
        };
        std::vector<Seen> seen;
        const auto token = Controller::Setting::m_eventChangeLanguage.Add([&] {
            translate.SetText(listening, TranslateKeys::kLanguageName);
            seen.push_back({listening.text, listening.font, translate.IsChangeFont()});
        });
        Controller::Setting::ChangeLanguage(c.to);
        Controller::Setting::m_eventChangeLanguage.Remove(token);

        ASSERT_EQ(seen.size(), 1u) << name;
        EXPECT_EQ(seen[0].text, translate.GetTranslateText(TranslateKeys::kLanguageName, c.to)) << name;
        EXPECT_EQ(seen[0].font, c.refreshedFace) << name;
        EXPECT_TRUE(seen[0].changing) << name;
        EXPECT_FALSE(translate.IsChangeFont()) << name;
        EXPECT_EQ(earlier.font, kThaiFace) << name;
        EXPECT_EQ(Save::Setting::saveSetting->language, c.to) << name;
        // After the change a new text keeps the face it was given.
        engine::ui::Text later;
        later.font = kThaiFace;
        translate.SetText(later, TranslateKeys::kOK);
        EXPECT_EQ(later.font, kThaiFace) << name;
    }
}
