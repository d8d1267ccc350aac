/*
 * Checks the settings controller, the cloud save and restore, and several small controllers by
 * calling them and reading the save records, event counts and `calls`. The fixture builds the
 * records but does not run Controller::Init, so the effects of a game start appear only where a
 * test calls Init or restores a cloud save. Hook calls and, in one test, an event handler write to
 * the same list, which makes their relative order visible.
 */
#include "tests/progress/ProgressFixture.h"

#include "save/Save.h"

namespace progress_test {
namespace {

class SettingLanguage : public ProgressTest {};

TEST_F(SettingLanguage, NextLanguageWrapsFromTRToEN) {
    struct Case {
        LANGUAGE_TYPE from;
        LANGUAGE_TYPE to;
    };
    const Case cases[] = {{LANGUAGE_TYPE::EN, LANGUAGE_TYPE::KO},
                          {LANGUAGE_TYPE::MS, LANGUAGE_TYPE::TR},
                          {LANGUAGE_TYPE::TR, LANGUAGE_TYPE::EN},
                          {LANGUAGE_TYPE::MAX, LANGUAGE_TYPE::EN}};
    // The language is written straight into the save, so each case starts from a chosen value
    // without running a change first. MAX is not a language to step on from, and it leads back to
    // EN just as TR does.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        Data::Setting::settingData.saveData->language = c.from;
        Controller::Setting::ChangeLanguage();
        EXPECT_EQ(Data::Setting::settingData.saveData->language, c.to);
    }
}

TEST_F(SettingLanguage, ViewsRefreshWhileTheFontFlagIsUp) {
    // The handler writes into the list the hooks use, so one comparison proves that the refresh
    // falls between "font:1" and "font:0" and after the language data was set.
    Controller::Setting::m_eventChangeLanguage.Add([this] { calls.push_back("refresh"); });
    Data::Setting::settingData.saveData->language = LANGUAGE_TYPE::TR;
    Controller::Setting::ChangeLanguage();
    EXPECT_EQ(calls, (std::vector<std::string>{"language:0", "font:1", "refresh", "font:0"}));
    calls.clear();
    // A value outside the language range is ignored: no hook runs and the language stays EN from
    // the call before.
    Controller::Setting::ChangeLanguage(static_cast<LANGUAGE_TYPE>(40));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Data::Setting::settingData.saveData->language, LANGUAGE_TYPE::EN);
}

class SettingToggle : public ProgressTest {};

TEST_F(SettingToggle, TwoTogglesReturnToTheFirstState) {
    SaveSetting& save = *Data::Setting::settingData.saveData;
    // `save` refers to the live record while `before` is a copy, so the later comparison covers
    // the whole record and not just the toggled fields.
    const SaveSetting before = save;
    FireCount sound(Controller::Setting::m_eventChangeSound);
    FireCount vibration(Controller::Setting::m_eventChangeVibration);
    FireCount push(Controller::Setting::m_eventChangePush);
    Controller::Setting::ChangeSound();
    EXPECT_FALSE(save.EnableSound);
    // The hooks take a mute flag, the opposite of EnableSound: switching the sound off sends 1 to
    // both channels.
    EXPECT_EQ(calls, (std::vector<std::string>{"bgm:1", "sfx:1"}));
    Controller::Setting::ChangeSound();
    EXPECT_EQ(calls, (std::vector<std::string>{"bgm:1", "sfx:1", "bgm:0", "sfx:0"}));
    for (int i = 0; i < 2; ++i) {
        Controller::Setting::ChangeVibration();
        Controller::Setting::ChangePush();
    }
    EXPECT_EQ(save, before);
    EXPECT_EQ(sound.count(), 2);
    EXPECT_EQ(vibration.count(), 2);
    EXPECT_EQ(push.count(), 2);
}

class SettingCloud : public ProgressTest {};

TEST_F(SettingCloud, RestoreRebuildsAndRunsTheStartPass) {
    CompleteUpTo(12);
    // Gems and items still pending go into the payload as pending amounts, so the restore has
    // something to land.
    UserSave().prevGem = 30;
    Data::Item::items[0]->saveData->prevAddCount = 2;
    const std::vector<std::uint8_t> payload = Controller::Setting::SaveCloudData();

    // Another device's progress is replaced; its settings stay.
    Save::Clear();
    Build();
    Data::Setting::settingData.saveData->language = LANGUAGE_TYPE::JA;
    // Forgetting earlier calls here leaves only what the restore itself causes.
    calls.clear();
    ASSERT_TRUE(Controller::Setting::LoadCloudData(payload));

    EXPECT_EQ(LevelSave(12).state, LOCK_STATE::COMPLETE);
    EXPECT_EQ(LevelSave(13).state, LOCK_STATE::OPEN);
    // The start pass that follows the load moves the pending amounts over: 0 + 30 gems, and 3
    // owned ADD_BALL plus 2 pending make 5.
    EXPECT_EQ(UserSave().gem, 30);
    EXPECT_EQ(UserSave().prevGem, 0);
    EXPECT_EQ(Data::Item::items[0]->saveData->count, 5);
    EXPECT_EQ(Data::Setting::settingData.saveData->language, LANGUAGE_TYPE::JA);
    // Progress stands at level 13, so the achievements for levels 1 and 10 are reported again and
    // the one for level 20 is not.
    EXPECT_EQ(calls, (std::vector<std::string>{"getItem:0:2", "achievement:ios.level_0001",
                                               "achievement:ios.level_0010"}));

    const std::vector<std::uint8_t> junk = {1, 2, 3, 4};
    // A payload that cannot be read is refused and leaves the progress restored above in place.
    EXPECT_FALSE(Controller::Setting::LoadCloudData(junk));
    EXPECT_EQ(LevelSave(13).state, LOCK_STATE::OPEN);
}

class ProgressMisc : public ProgressTest {};

TEST_F(ProgressMisc, FreshInstallReportsAchievementsUpToTheFirstLevel) {
    Controller::Init();
    EXPECT_EQ(calls, std::vector<std::string>{"achievement:ios.level_0001"});
    calls.clear();
    Data::Achievement::runningOnAndroid = true;
    // Only the row for exactly level 20 is reported, not the lower ones, and the flag selects the
    // "aos." id instead of the "ios." one.
    Controller::Achievement::AchieveGameservice(20);
    EXPECT_EQ(calls, std::vector<std::string>{"achievement:aos.level_0020"});
}

TEST_F(ProgressMisc, PromotionPaysOncePerGame) {
    FireCount changed(Controller::Inhouse::m_eventChangeInhouse);
    const InhouseData& first = *Data::Inhouse::inhouseDatas[0];
    EXPECT_TRUE(Controller::Inhouse::ClickInhouse(first));
    EXPECT_FALSE(Controller::Inhouse::ClickInhouse(first));
    EXPECT_TRUE(Controller::Inhouse::ClickInhouse(*Data::Inhouse::inhouseDatas[1]));
    // The two paid clicks add up to 1000 pending gems; the repeated click in between adds none and
    // fires no event.
    EXPECT_EQ(UserSave().prevGem, 1000);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ProgressMisc, RankStoresTheCountry) {
    FireCount changed(Controller::Rank::m_eventChangeMyContry);
    Controller::Rank::ChangeMyContry("JP");
    EXPECT_EQ(Data::Rank::myRankData->contry, "JP");
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ProgressMisc, ControllersIgnoreCallsBeforeTheRecordsAreBuilt) {
    // This drops the records SetUp built. Each call below then has to return without touching a
    // record and leave a log line at least once.
    Data::Clear();
    Controller::User::AddGem(5);
    Controller::User::CheckNewDate();
    Controller::Level::ClearLevel();
    Controller::Setting::ChangeLanguage();
    Controller::Rank::ChangeMyContry("KR");
    Controller::Init();
    EXPECT_TRUE(m_log.Contains("not built"));
}

}  // namespace
}  // namespace progress_test
