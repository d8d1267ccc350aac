/*
 * Tests that saved progress comes back whole from its two copies, one file per record and one
 * settings entry per record, when either is missing, damaged or from another save. Most tests
 * apply a Snapshot, save, spoil something on disk, call Restart and compare. Edits to the settings
 * store are flushed before Restart, because Restart reads the store from its file again. The
 * remaining tests cover language choice, lookups, the stored layouts, the events that trigger a
 * save and the clean-up of temporary files.
 */
#include "tests/save/SaveFixture.h"

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Nrbf.h"
#include "engine/platform/Platform.h"
#include "save/SaveBinary.h"
#include "save/SaveManifest.h"
#include "save/SaveMoments.h"

#include <gtest/gtest.h>

namespace save_test {
namespace {

using engine::SettingsStore;
using Save::SaveManifest;

// The thirteen records a Snapshot holds, each named by the key used for both its data file and its
// settings entry. A record added to Snapshot needs its key here too, or the tests that remove one
// copy would leave that record's copy in place.
const char* const kKeys[] = {"Background", "ball",      "dailyBonus",   "dailyFree", "inhouse",
                             "item",       "startItem", "level",        "pass",      "playTime",
                             "setting",    "userData",  "localUserData"};

// Lists of 0, 1 and many entries; generation 0 carries the minimum date.
class SaveRoundTrip : public SaveTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

// Loads the same values three times: with both copies present, then with the files gone, then with
// the settings entries gone. A field lost by one of the two formats therefore shows up even if the
// other keeps it.
TEST_P(SaveRoundTrip, BothCopiesGiveBackEveryField) {
    const auto [count, generation] = GetParam();
    const Snapshot saved = Snapshot::Make(count, generation);
    saved.Apply();
    Save::SaveData();

    Restart();  // files first
    EXPECT_EQ(Snapshot::Take(), saved);

    for (const char* key : kKeys) {  // the settings copy alone
        std::filesystem::remove(DataFile(key));
    }
    Restart();
    EXPECT_EQ(Snapshot::Take(), saved);

    // The files were just removed, so this save has to write them again although no value has
    // changed since.
    Save::SaveData();  // files alone
    for (const char* key : kKeys) {
        SettingsStore::Instance().DeleteKey(key);
    }
    // DeleteKey alone would not be enough: Restart reopens the store from disk, where the entries
    // would still be.
    SettingsStore::Instance().Flush();
    Restart();
    EXPECT_EQ(Snapshot::Take(), saved);
}

// The pairs are count and generation. With {1, 7} the only ball is selected, since 7 % 1 is 0, and
// {37, 0} combines filled lists with the minimum date.
INSTANTIATE_TEST_SUITE_P(Lists, SaveRoundTrip,
                         ::testing::Values(std::pair{0, 0}, std::pair{1, 7}, std::pair{1000, 12},
                                           std::pair{37, 0}));

TEST_F(SaveTest, SaveStoreFirstStartGivesNewValues) {
    // Replaces the "en" source from SetUp before the load, so the KO expected below can only come
    // from the device.
    Save::SetDeviceLanguageSource([] { return std::string("ko"); });
    Save::LoadData();
    EXPECT_TRUE(Save::Level::levels.empty());
    EXPECT_TRUE(Save::Ball::saveBalls.empty());
    EXPECT_TRUE(Save::Background::saveBackgrounds.empty());
    EXPECT_EQ(*Save::Setting::saveSetting, (SaveSetting{true, true, false, LANGUAGE_TYPE::KO}));
    EXPECT_EQ(*Save::UserData::localUserData, (SaveLocalUserData{DateTime::MinValue(), false, false, true}));
    EXPECT_EQ(*Save::UserData::userSave, SaveUserData{});
    EXPECT_EQ(*Save::DailyBonus::saveDailyBonus, (SaveDailyBonus{false, 0}));
    EXPECT_FALSE(std::filesystem::exists(SaveManifest::Path()));  // loading writes nothing
}

// Needs no fixture, because the code is passed in and no save state is touched.
TEST(SaveLanguage, DeviceCodeNamesTheLanguageOrEnglish) {
    // Case is ignored and a region or encoding after the language is dropped, so ko_KR.UTF-8 gives
    // KO. What remains must match as a whole: kor does not count as ko. Chinese has no match here
    // and gives English.
    const std::pair<const char*, LANGUAGE_TYPE> cases[] = {
        {"ko", LANGUAGE_TYPE::KO},    {"KO", LANGUAGE_TYPE::KO}, {"ko_KR.UTF-8", LANGUAGE_TYPE::KO},
        {"pt-BR", LANGUAGE_TYPE::PT}, {"tr", LANGUAGE_TYPE::TR}, {"zh", LANGUAGE_TYPE::EN},
        {"zh_CN", LANGUAGE_TYPE::EN}, {"", LANGUAGE_TYPE::EN},   {"C", LANGUAGE_TYPE::EN},
        {"max", LANGUAGE_TYPE::EN},   {"kor", LANGUAGE_TYPE::EN}};
    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(LanguageFromDeviceCode(code), expected) << code;
    }
}

// Damage to one file: the settings copy serves, with or without a manifest beside the files.
TEST_F(SaveTest, SaveStoreDamagedFileLoadsFromSettingsCopy) {
    const Snapshot saved = Snapshot::Make(5, 3);
    saved.Apply();
    Save::SaveData();
    // A well-formed file holding the wrong record type, so being readable as a stream is not
    // enough for it to be accepted as levels.
    const std::string ballBytes = *engine::io::ReadFile(DataFile("ball"));
    const std::string levelBytes = *engine::io::ReadFile(DataFile("level"));
    const std::pair<const char*, std::string> damages[] = {
        {"garbage", "not a save at all"},
        {"cut short", levelBytes.substr(0, levelBytes.size() / 2)},
        {"empty", ""},
        {"another type", ballBytes},
        {"one bit flipped",
         [&] {
             std::string b = levelBytes;
             // Changes a single bit a third of the way in and keeps the length, so a size check
             // could not notice it.
             b[b.size() / 3] ^= 0x40;
             return b;
         }()},
    };
    for (bool manifest : {true, false}) {
        for (const auto& [what, bytes] : damages) {
            // Repairs the level file damaged in the previous round. Memory still holds the right
            // values, because that round's Restart loaded them.
            Save::SaveData();
            if (!manifest) {
                // Removed after the save, as saving can write it back.
                std::filesystem::remove(SaveManifest::Path());
            }
            WriteBytes(DataFile("level"), bytes);
            engine::LogCapture log;
            Restart();
            EXPECT_EQ(Snapshot::Take(), saved) << what << (manifest ? " with manifest" : " without manifest");
        }
    }
    // The damaged bytes are kept beside the file under another name instead of being thrown away.
    EXPECT_TRUE(std::filesystem::exists(DataFile("level").string() + ".damaged"));
}

TEST_F(SaveTest, SaveStoreDamagedSettingsEntryFallsBackToNewValue) {
    Snapshot::Make(3, 2).Apply();
    Save::SaveData();
    for (const char* key : kKeys) {
        // With the files gone, the entries edited below are the only source for their records.
        std::filesystem::remove(DataFile(key));
    }
    // Valid JSON of the wrong shape, an object where a list belongs. The userData entry below is
    // not valid JSON at all, and both must end in new values.
    SettingsStore::Instance().SetString("level", "{\"not\": \"a list\"}");
    SettingsStore::Instance().SetString("userData", "[1, 2");
    // Three elements: one without isSelect, one that is a bare number, and one with only an index.
    // Missing members take their defaults, so the first and last survive.
    SettingsStore::Instance().SetString("ball", R"([{"index": 4, "state": 2}, 17, {"index": 5}])");
    SettingsStore::Instance().Flush();
    Restart();
    EXPECT_TRUE(Save::Level::levels.empty());
    EXPECT_EQ(*Save::UserData::userSave, SaveUserData{});
    ASSERT_EQ(Save::Ball::saveBalls.size(), 2u);  // the entry that is no record is dropped
    EXPECT_EQ(*Save::Ball::saveBalls[0], (SaveBall{4, BALL_STATE::GET, false}));
    // Damage stays within its own entry: the passes, stored beside the broken ones, still load as
    // saved.
    EXPECT_EQ(Snapshot::Take().passes, Snapshot::Make(3, 2).passes);
}

TEST_F(SaveTest, SaveStoreFileCopyWinsOverSettingsCopy) {
    const Snapshot saved = Snapshot::Make(4, 1);
    saved.Apply();
    Save::SaveData();
    // Changes the settings copy without a save, so the two copies disagree although neither
    // belongs to a later save.
    SettingsStore::Instance().SetString("userData", R"({"gem": 999999})");
    SettingsStore::Instance().Flush();
    engine::LogCapture log;
    Restart();
    EXPECT_EQ(Snapshot::Take(), saved);
    // The disagreement is settled silently; a log line here would mean that an intact file was
    // taken for damaged.
    EXPECT_EQ(log.Lines(), 0) << log.Text();
}

// A save cut short leaves files of two saves; they must not be mixed.
TEST_F(SaveTest, SaveStoreFilesOfTwoSavesAreNotMixed) {
    Snapshot::Make(4, 1).Apply();
    Save::SaveData();
    // Read now, because the next save replaces this file.
    const std::string oldLevel = *engine::io::ReadFile(DataFile("level"));
    const Snapshot newer = Snapshot::Make(4, 2);
    newer.Apply();
    Save::SaveData();
    // The level file is now from the first save and its neighbours from the second. The settings
    // copy still has the second save's levels, so the load can give that save whole.
    WriteBytes(DataFile("level"), oldLevel);
    Restart();
    EXPECT_EQ(Snapshot::Take(), newer);

    // The files of a whole save, and the settings copy of a later save cut short after it. Save 4
    // writes the same background bytes as save 2, as a cut save may have rewritten them.
    Save::SaveData();
    // The save just above put the level file right again, so this copy holds the files of one
    // complete save. It lies outside the player folder, where later saves do not reach it.
    const auto older = m_dir.path / "older";
    std::filesystem::copy(m_root / "data", older);
    const Snapshot newest = Snapshot::Make(4, 4);
    newest.Apply();
    Save::SaveData();
    // The folder has to go first, since copy reports an error for a file that already exists.
    std::filesystem::remove_all(m_root / "data");
    std::filesystem::copy(older, m_root / "data");
    Restart();
    // Every file is readable and they agree with each other, yet the later save in the settings
    // copy must win for all records.
    EXPECT_EQ(Snapshot::Take(), newest);
    // The last Restart left the newest values in memory, so the earlier ones are applied again
    // before saving.
    newer.Apply();
    Save::SaveData();
    WriteBytes(DataFile("level"), oldLevel);

    // With the settings entry gone as well, the file is still better than nothing.
    SettingsStore::Instance().DeleteKey("level");
    SettingsStore::Instance().Flush();
    Restart();
    // The one accepted mixture: no other copy of the levels is left, so the first save's levels
    // load beside the second save's user record.
    EXPECT_EQ(Snapshot::Take().levels, Snapshot::Make(4, 1).levels);
    EXPECT_EQ(Snapshot::Take().user, newer.user);
}

TEST_F(SaveTest, SaveStoreShorterValueReplacesLongerFile) {
    Snapshot::Make(500, 4).Apply();
    Save::SaveData();
    // Taken before the second save as the size to beat; 500 levels shrink to 2.
    const auto longSize = std::filesystem::file_size(DataFile("level"));
    const Snapshot shorter = Snapshot::Make(2, 5);
    shorter.Apply();
    Save::SaveData();
    // The file is decoded directly, because a load could fall back to the settings copy and hide
    // leftover bytes of the longer file.
    const std::string bytes = *engine::io::ReadFile(DataFile("level"));
    EXPECT_LT(bytes.size(), longSize);
    auto levels = SaveBinary::Decode<Save::SaveList<SaveLevel>>(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(levels);
    ASSERT_EQ(levels->size(), 2u);
    EXPECT_EQ(*(*levels)[1], shorter.levels[1]);
    Restart();
    EXPECT_EQ(Snapshot::Take(), shorter);
}

TEST_F(SaveTest, SaveStoreFailedWritesAreLoggedAndKeepTheOldSave) {
    const Snapshot old = Snapshot::Make(3, 1);
    old.Apply();
    Save::SaveData();
    Snapshot::Make(3, 2).Apply();
    {
        engine::LogCapture log;
        // Stops writes before the new file takes the old one's place, so both copies on disk keep
        // their former content.
        engine::io::SetWriteFaultForTesting(engine::io::WriteFault::BeforeRename);
        Save::SaveData();  // nothing reaches the disk, and nothing throws
        // Switched off before Restart, so that the load runs under normal conditions.
        engine::io::SetWriteFaultForTesting(engine::io::WriteFault::None);
        // Both copies must be named in the log, since a failure in one says nothing about the
        // other.
        EXPECT_TRUE(log.Contains("level.data")) << log.Text();
        EXPECT_TRUE(log.Contains("settings.json")) << log.Text();
    }
    Restart();
    EXPECT_EQ(Snapshot::Take(), old);
}

TEST_F(SaveTest, SaveStoreFileFolderUnwritableStillWritesSettingsCopy) {
    const Snapshot saved = Snapshot::Make(3, 6);
    saved.Apply();
    // Opening a stream creates no folders, so the parent must exist before WriteBytes puts a file
    // there.
    std::filesystem::create_directories(m_root);
    // A plain file under this name prevents the data folder from being created, so no record file
    // can be written.
    WriteBytes(m_root / "data", "a file where the folder should be");
    engine::LogCapture log;
    Save::SaveData();
    EXPECT_GT(log.Lines(), 0);
    Restart();
    // No record file exists, so these values can only have come from the settings copy.
    EXPECT_EQ(Snapshot::Take(), saved);
}

TEST_F(SaveTest, SaveStoreLookupsFindOrAppend) {
    Snapshot::Make(3, 1).Apply();
    auto ball = Save::Ball::GetSaveBall(1);
    // Compares pointers, not values: a lookup returns the live record itself, so a change made
    // through it is part of the next save.
    EXPECT_EQ(ball, Save::Ball::saveBalls[1]);
    auto created = Save::Ball::GetSaveBall(9);
    EXPECT_EQ(*created, (SaveBall{9, BALL_STATE::CLOSE, false}));
    EXPECT_EQ(Save::Ball::saveBalls.back(), created);
    // A second lookup must find the appended record instead of adding another, which keeps the
    // size at 3 + 1 = 4.
    EXPECT_EQ(Save::Ball::GetSaveBall(9), created);
    EXPECT_EQ(Save::Ball::saveBalls.size(), 4u);

    // Empties the lists, so each lookup below has to create its record and shows the starting
    // values.
    Save::Clear();
    // The second number of the table row decides the starting state: 0 gives an open background,
    // 10 on the next line a closed one.
    EXPECT_TRUE(Save::Background::GetSaveBackground(TableBackground{2, 0})->isOpen);
    EXPECT_FALSE(Save::Background::GetSaveBackground(TableBackground{3, 10})->isOpen);
    TableItem item;
    item.index = 1;
    item.count = 3;
    // The count of 3 comes from the table row, and the same holds for the start item's 5. The
    // other lookups take only an index and start from fixed values.
    EXPECT_EQ(*Save::Item::GetSaveItem(item), (SaveItem{1, LOCK_STATE::CLOSE, 3, 0}));
    TableStartItem start;
    start.index = 2;
    start.count = 5;
    EXPECT_EQ(*Save::Item::GetSaveStartItem(start), (SaveStartItem{2, LOCK_STATE::CLOSE, 5, 0}));
    EXPECT_EQ(*Save::Level::GetSaveLevel(7), (SaveLevel{7, 0, LOCK_STATE::CLOSE, false}));
    EXPECT_EQ(*Save::Pass::GetSavePass(4), (SavePass{4, false, false}));
    EXPECT_EQ(*Save::PlayTime::GetSavePlayTime(2), (SavePlayTime{2, REWARD_STATE::WAIT}));
    EXPECT_EQ(*Save::Inhouse::GetSaveInhouse(1), (SaveInhouse{1, false}));
}

TEST_F(SaveTest, SaveStoreStoredForms) {
    Snapshot s = Snapshot::Make(1, 0);
    // None of these values is a default, so a member that was not written would be noticed.
    s.balls[0] = {3, BALL_STATE::GET, true};
    s.Apply();
    Save::SaveData();

    auto balls = engine::json::Parse(SettingsStore::Instance().GetString("ball"));
    ASSERT_TRUE(balls);
    // The enum is stored as its number, GET being 2. Both sides are parsed first, so spacing in
    // the stored text does not matter.
    EXPECT_EQ(*balls, engine::json::Value::parse(R"([{"index":3,"state":2,"isSelect":true}])"));
    auto local = engine::json::Parse(SettingsStore::Instance().GetString("localUserData"));
    ASSERT_TRUE(local);
    // Generation 0 carries the minimum date, whose kind is Unspecified, so no offset follows the
    // time.
    EXPECT_EQ((*local)["lastLoginDate"], "0001-01-01T00:00:00");

    // The file is a List<SaveBall> as .NET lays it out, the enum boxed.
    const std::string bytes = *engine::io::ReadFile(DataFile("ball"));
    // Uses the general reader instead of SaveBinary::Decode, so the names and types in the stream
    // are checked themselves; a mistake made alike in encoding and decoding would otherwise cancel
    // out.
    auto root = engine::nrbf::Read({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(root);
    EXPECT_EQ(root->AsObject()->className,
              "System.Collections.Generic.List`1[[SaveBall, " + std::string(SaveBinary::kLibrary) + "]]");
    auto items = engine::nrbf::ListItems(*root);
    ASSERT_TRUE(items && items->size() == 1);
    const engine::nrbf::Object* ball = (*items)[0].AsObject();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->className, "SaveBall");
    EXPECT_EQ(*ball->Find("index")->As<std::int32_t>(), 3);
    // The state is a nested object named after the enum, with its number in the member value__,
    // and not a bare integer.
    EXPECT_EQ(ball->Find("state")->AsObject()->className, "BALL_STATE");
    EXPECT_EQ(*ball->Find("state")->AsObject()->Find("value__")->As<std::int32_t>(), 2);
    EXPECT_TRUE(*ball->Find("isSelect")->As<bool>());
}

TEST_F(SaveTest, SaveStoreSaveMoments) {
    Save::SaveMoments moments;
    auto& platform = engine::Platform::Instance();
    // From here on the platform's events reach the save code until Detach is called.
    moments.Attach(platform);
    const std::pair<const char*, engine::Event*> cases[] = {{"minimised", &platform.onMinimised},
                                                            {"background", &platform.onWillEnterBackground},
                                                            {"quit", &platform.onQuitRequested}};
    int generation = 1;
    for (const auto& [what, event] : cases) {
        const Snapshot s = Snapshot::Make(2, generation++);
        s.Apply();
        // The event is the only thing that can save here, as the test does not call SaveData. A
        // new generation each round keeps the previous round's save from passing as this one's.
        event->Fire();
        Restart();
        EXPECT_EQ(Snapshot::Take(), s) << what;
    }
    Save::OnApplicationPause(false);  // coming back is no save moment
    // The platform object outlives this test, so the handlers must be taken off it.
    moments.Detach();
    Snapshot::Make(2, 9).Apply();
    platform.onQuitRequested.Fire();
    Restart();
    // Generation 9 was in memory when quit fired, but with the handlers gone it was not saved. The
    // disk still holds generation 3, from the last round of the loop.
    EXPECT_EQ(Snapshot::Take(), Snapshot::Make(2, 3));
}

TEST_F(SaveTest, SaveStoreRemovesTemporariesOfCutWrites) {
    // Creates the data folder, which the stale file below needs.
    Save::SaveData();
    // A temporary is named after its target with .tmp and two numbers added, which is how the load
    // recognises one left behind by an interrupted write.
    const auto stale = std::filesystem::path(DataFile("level").string() + ".tmp.123.0");
    WriteBytes(stale, "half a file");
    Restart();
    EXPECT_FALSE(std::filesystem::exists(stale));
}

}  // namespace
}  // namespace save_test

namespace save_test {
namespace {

// Files of other writers: a namespaced class, an enum stored as its integer; a record that lacks
// a member or types one differently is refused.
TEST(SaveBinary, ReadsEquivalentLayoutsAndRefusesOthers) {
    using engine::nrbf::MakeObject;
    // Builds a stream holding one level by hand, so class name, members and types can differ from
    // what SaveBinary::Encode would write. The list and its record get the same class name.
    auto make = [](const char* className, bool withStar, engine::nrbf::Value state) {
        auto level = MakeObject(className, std::string(SaveBinary::kLibrary));
        level->Add("level", std::int32_t{4});
        // Leaves the member out entirely, which differs from storing a zero.
        if (withStar) {
            level->Add("star", std::int32_t{2});
        }
        level->Add("state", std::move(state));
        level->Add("enableAdsSplash", true);
        return engine::nrbf::Write(engine::nrbf::MakeList(className, SaveBinary::kLibrary, {level}));
    };
    // The stored state 2 must come back as COMPLETE, although it is written as a plain integer
    // instead of a boxed enum.
    const SaveLevel expected{4, 2, LOCK_STATE::COMPLETE, true};
    // The accepted name has a namespace and an enclosing class before SaveLevel, joined by a plus
    // sign as .NET does for nested types. SaveLevelX is refused, so a matching beginning is not
    // enough. A 64-bit 2 is refused too, although its value would fit.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool readable;
    } cases[] = {
        {"namespaced, enum as integer", make("Game.Save+SaveLevel", true, std::int32_t{2}), true},
        {"a member missing", make("SaveLevel", false, std::int32_t{2}), false},
        {"a member of another type", make("SaveLevel", true, std::int64_t{2}), false},
        {"another class", make("SaveLevelX", true, std::int32_t{2}), false},
    };
    for (const auto& c : cases) {
        // An empty stream would be refused as well, and the cases that expect a refusal would then
        // pass without testing their layout.
        ASSERT_FALSE(c.bytes.empty()) << c.what;
        auto levels = SaveBinary::Decode<Save::SaveList<SaveLevel>>(c.bytes);
        EXPECT_EQ(levels.has_value(), c.readable) << c.what;
        // A wrong outcome was already reported above, so the content is compared only where a
        // record was expected and read.
        if (levels && c.readable) {
            ASSERT_EQ(levels->size(), 1u);
            EXPECT_EQ(*(*levels)[0], expected) << c.what;
        }
    }
}

}  // namespace
}  // namespace save_test
