/*
 * Moves whole saves between the live Save globals and plain values, and sets up the folder,
 * settings store and clocks that the save tests share. A typical test makes a Snapshot, applies it
 * to the globals, saves, calls Restart and takes a second Snapshot to compare with the first. The
 * globals hold shared pointers while a Snapshot holds copies, so a later change to the live save
 * cannot alter an expected value.
 */
#include "tests/save/SaveFixture.h"

#include "save/JsonCodec.h"

#include <fstream>

namespace save_test {
namespace {

template <class T>
std::vector<T> Values(const Save::SaveList<T>& list) {
    std::vector<T> out;
    for (const auto& record : list) {
        out.push_back(*record);
    }
    return out;
}

template <class T>
Save::SaveList<T> Shared(const std::vector<T>& values) {
    // Each record gets its own allocation, so no two entries of the list share state.
    Save::SaveList<T> out;
    for (const auto& value : values) {
        out.push_back(std::make_shared<T>(value));
    }
    return out;
}

}  // namespace

// The single records are dereferenced unchecked, so Clear, Apply or a load must have filled them
// first.
Snapshot Snapshot::Take() {
    Snapshot s;
    s.backgrounds = Values(Save::Background::saveBackgrounds);
    s.balls = Values(Save::Ball::saveBalls);
    s.dailyBonus = *Save::DailyBonus::saveDailyBonus;
    s.dailyFree = *Save::DailyFree::saveDailyFree;
    s.inhouses = Values(Save::Inhouse::saveInhouses);
    s.items = Values(Save::Item::itemSaves);
    s.startItems = Values(Save::Item::saveStartItems);
    s.levels = Values(Save::Level::levels);
    s.passes = Values(Save::Pass::savePasses);
    s.playTimes = Values(Save::PlayTime::savePlayTimes);
    s.setting = *Save::Setting::saveSetting;
    s.user = *Save::UserData::userSave;
    s.local = *Save::UserData::localUserData;
    return s;
}

// The values depend only on the two arguments, so a test can call this again to get the expected
// save instead of keeping it.
Snapshot Snapshot::Make(int count, int g) {
    Snapshot s;
    for (int i = 0; i < count; ++i) {
        s.backgrounds.push_back({i, (i + g) % 2 == 0});
        // Exactly one ball is selected: Make(3, 5) picks index 5 % 3 = 2. A count of 0 never
        // reaches this modulo, because the loop body does not run.
        s.balls.push_back({i, static_cast<BALL_STATE>((i + g) % 3), i == g % count});
        s.inhouses.push_back({i, (i + g) % 2 == 1});
        s.items.push_back({i, static_cast<LOCK_STATE>((i + g) % 3), g * 10 + i, i});
        s.startItems.push_back({i, static_cast<LOCK_STATE>((i + g + 1) % 3), g + i, g});
        s.levels.push_back({i + 1, (i + g) % 4, static_cast<LOCK_STATE>((i + g) % 3), (i * g) % 2 == 1});
        s.passes.push_back({i, (i + g) % 2 == 0, (i + g) % 3 == 0});
        s.playTimes.push_back({i, static_cast<REWARD_STATE>((i + g) % 3)});
    }
    s.dailyBonus = {g % 2 == 1, g};
    s.dailyFree = {g};
    s.setting = {g % 2 == 0, g % 3 == 0, g % 2 == 1, static_cast<LANGUAGE_TYPE>(g % 16)};
    s.user = {g, g + 1, -g, g * 3, g % 7};
    // Generation 3 gives 0001-01-04 plus 0.1234567 s, which uses all seven fraction digits.
    // Generation 0 keeps the plain minimum, as a Local minimum at +09:00 would lie before the
    // first date in UTC.
    s.local.lastLoginDate =
        g == 0 ? DateTime::MinValue() : DateTime{g * DateTime::kTicksPerDay + 1234567, DateTimeKind::Local};
    s.local.isShowReviewPopup = g % 2 == 0;
    s.local.isShowSplashTutorial = g % 3 == 0;
    s.local.isFirstPlay = g % 5 == 0;
    return s;
}

// Puts new objects in place of the old ones, so a pointer obtained from a lookup before this call
// no longer belongs to the live save.
void Snapshot::Apply() const {
    Save::Background::saveBackgrounds = Shared(backgrounds);
    Save::Ball::saveBalls = Shared(balls);
    Save::DailyBonus::saveDailyBonus = std::make_shared<SaveDailyBonus>(dailyBonus);
    Save::DailyFree::saveDailyFree = std::make_shared<SaveDailyFree>(dailyFree);
    Save::Inhouse::saveInhouses = Shared(inhouses);
    Save::Item::itemSaves = Shared(items);
    Save::Item::saveStartItems = Shared(startItems);
    Save::Level::levels = Shared(levels);
    Save::Pass::savePasses = Shared(passes);
    Save::PlayTime::savePlayTimes = Shared(playTimes);
    Save::Setting::saveSetting = std::make_shared<SaveSetting>(setting);
    Save::UserData::userSave = std::make_shared<SaveUserData>(user);
    Save::UserData::localUserData = std::make_shared<SaveLocalUserData>(local);
}

// GoogleTest finds this by argument type when a comparison fails. Most lists are left out, so two
// unequal snapshots can print the same text.
void PrintTo(const Snapshot& s, std::ostream* os) {
    using Util::JsonCodec;
    *os << "{levels " << JsonCodec::SerializeObject(s.levels).substr(0, 200) << " ... user "
        << JsonCodec::SerializeObject(s.user) << " local " << JsonCodec::SerializeObject(s.local)
        << " setting " << JsonCodec::SerializeObject(s.setting) << " balls " << s.balls.size() << "}";
}

void SaveTest::UseFolder(const std::filesystem::path& root) {
    // Comes first because StoreFile builds its path from m_root. Files in the previous folder are
    // not carried over.
    m_root = root;
    engine::DataDir::Set(m_root);
    engine::SettingsStore::Instance().Open(StoreFile());
}

void SaveTest::SetUp() {
    UseFolder(m_dir.path / "player");
    Save::Clear();
    Save::SetDeviceLanguageSource([] { return std::string("en"); });
    DateTime::SetLocalOffsetProvider([](std::int64_t) { return kTestOffsetMinutes; });
}

void SaveTest::TearDown() {
    // A test that stopped early may have left a fault switched on, and these settings are
    // process-wide. The store and data folder are pointed elsewhere before m_dir is destroyed.
    engine::io::SetWriteFaultForTesting(engine::io::WriteFault::None);
    Save::Clear();
    Save::SetDeviceLanguageSource({});
    DateTime::SetLocalOffsetProvider({});
    engine::SettingsStore::Instance().Open({});
    engine::DataDir::Set(engine::DataDir::Default());
}

void SaveTest::Restart() {
    engine::SettingsStore::Instance().Open(StoreFile());
    // Without this, values still in memory could pass for loaded ones.
    Save::Clear();
    Save::LoadData();
}

void SaveTest::WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    // Writes straight to the target instead of through the atomic writer, so a test can leave
    // damaged or partial content there. The stream closes on return, so the bytes can be read at
    // once.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace save_test
