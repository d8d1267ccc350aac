/*
 * Checks how a cloud payload is made from the save in memory and loaded back over another one. A
 * test typically applies one snapshot as the cloud's, takes its bytes, applies a second as the
 * device's, loads the bytes and compares the result with an expected snapshot. Both sides use the
 * same static save data, so the bytes must be taken before the device's snapshot is applied. Other
 * cases build payloads by hand to leave out keys or break the format.
 */
#include "tests/save/SaveFixture.h"

#include "engine/io/Nrbf.h"
#include "save/SaveBinary.h"

#include <gtest/gtest.h>

namespace save_test {
namespace {

using engine::nrbf::DictionaryEntries;

// Per-device fields stay as they are on this device.
Snapshot Restored(const Snapshot& cloud, const Snapshot& device) {
    // Starting from the cloud's copy means that a field not put back below is expected to be
    // restored.
    Snapshot s = cloud;
    s.dailyBonus = device.dailyBonus;
    s.setting = device.setting;
    s.local = device.local;
    return s;
}

// Wraps hand-made entries in the dictionary form LoadCloud reads, so a test can send keys that are
// missing, doubled or of the wrong type. The entries are moved from.
std::vector<std::uint8_t> Payload(DictionaryEntries entries) {
    return engine::nrbf::Write(engine::nrbf::MakeStringObjectDictionary(std::move(entries)));
}

TEST_F(SaveTest, SaveCloudPayloadRestoresMarkedFields) {
    // The counts lie below and above the device's 3, so lists must be replaced, not merged.
    for (int count : {0, 1, 40}) {
        const Snapshot cloud = Snapshot::Make(count, 4);
        cloud.Apply();
        const std::vector<std::uint8_t> bytes = Save::GetCloudSaveData();
        ASSERT_FALSE(bytes.empty());

        const Snapshot device = Snapshot::Make(3, 7);
        device.Apply();
        ASSERT_TRUE(Save::LoadCloud(bytes));
        EXPECT_EQ(Snapshot::Take(), Restored(cloud, device)) << count;
    }
}

TEST_F(SaveTest, SaveCloudPayloadKeysInOrder) {
    Snapshot::Make(2, 1).Apply();
    const auto bytes = Save::GetCloudSaveData();
    auto root = engine::nrbf::Read(bytes);
    ASSERT_TRUE(root);
    auto entries = engine::nrbf::ReadStringObjectDictionary(*root);
    ASSERT_TRUE(entries);
    std::vector<std::string> keys;
    for (const auto& [key, value] : *entries) {
        keys.push_back(key);
    }
    // Compared as a list, so a moved key fails as well as an added or missing one.
    EXPECT_EQ(keys, (std::vector<std::string>{"Background", "ball", "dailyFree", "inhouse", "item",
                                              "startItem", "level", "pass", "playTime", "userData"}));
}

TEST_F(SaveTest, SaveCloudMissingKeyKeepsLocalValue) {
    const Snapshot cloud = Snapshot::Make(5, 2);
    const Snapshot device = Snapshot::Make(3, 8);
    device.Apply();
    DictionaryEntries entries;
    entries.emplace_back(
        "level",
        SaveBinary::ToValue(Save::SaveList<SaveLevel>{std::make_shared<SaveLevel>(cloud.levels[0])}));
    entries.emplace_back("userData", SaveBinary::ToValue(cloud.user));
    entries.emplace_back("setting", SaveBinary::ToValue(cloud.setting));  // never taken from the cloud
    ASSERT_TRUE(Save::LoadCloud(Payload(std::move(entries))));
    Snapshot expected = device;
    // The one-element list replaces the device's whole list; the levels after the first are not
    // kept.
    expected.levels = {cloud.levels[0]};
    expected.user = cloud.user;
    EXPECT_EQ(Snapshot::Take(), expected);
}

TEST_F(SaveTest, SaveCloudBadPayloadIsIgnored) {
    const Snapshot device = Snapshot::Make(3, 5);
    device.Apply();
    const auto good = Save::GetCloudSaveData();
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));

    // If entries were applied as they are read, the ball list would already be emptied when
    // userData is refused. The load has to be all or nothing.
    DictionaryEntries wrongType;  // a good key first, then a list where a record belongs
    wrongType.emplace_back("ball", SaveBinary::ToValue(Save::SaveList<SaveBall>{}));
    wrongType.emplace_back("userData", SaveBinary::ToValue(Save::SaveList<SaveBall>{}));
    // Each value is valid alone, yet neither the first nor the last may win.
    DictionaryEntries duplicate;
    duplicate.emplace_back("dailyFree", SaveBinary::ToValue(SaveDailyFree{1}));
    duplicate.emplace_back("dailyFree", SaveBinary::ToValue(SaveDailyFree{2}));
    // A null under a present key is refused, unlike an absent key, which keeps the local value.
    DictionaryEntries nullValue;
    nullValue.emplace_back("level", engine::nrbf::Value());

    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"empty", {}},
        {"truncated", truncated},
        {"not a map", engine::nrbf::Write(SaveBinary::ToValue(Save::Level::levels))},
        {"wrong type", Payload(std::move(wrongType))},
        {"duplicate key", Payload(std::move(duplicate))},
        {"null value", Payload(std::move(nullValue))},
    };
    // Differs from the snapshot the truncated bytes were made from, so even a partial load would
    // show.
    Snapshot::Make(6, 9).Apply();
    const Snapshot before = Snapshot::Take();
    for (const auto& [what, bytes] : cases) {
        EXPECT_FALSE(Save::LoadCloud(bytes)) << what;
        EXPECT_EQ(Snapshot::Take(), before) << what;
    }
}

TEST_F(SaveTest, SaveCloudRestoreReachesBothCopiesAtQuit) {
    const Snapshot cloud = Snapshot::Make(4, 3);
    cloud.Apply();
    const auto bytes = Save::GetCloudSaveData();
    const Snapshot device = Snapshot::Make(2, 6);
    device.Apply();
    // Puts the device's save on disk, giving the restart below something to return to.
    Save::SaveData();
    ASSERT_TRUE(Save::LoadCloud(bytes));
    Restart();
    EXPECT_EQ(Snapshot::Take(), device);  // a restore writes nothing by itself

    // Loaded a second time because the restart dropped the first restore; quitting then saves it.
    Save::LoadCloud(bytes);
    Save::OnApplicationQuit();
    Restart();
    EXPECT_EQ(Snapshot::Take(), Restored(cloud, device));
    for (const char* key : {"level", "userData", "ball"}) {
        // Without their files these three records must come from the settings copy, which shows
        // that the restore reached it too.
        std::filesystem::remove(DataFile(key));
    }
    Restart();
    EXPECT_EQ(Snapshot::Take(), Restored(cloud, device));
}

}  // namespace
}  // namespace save_test
