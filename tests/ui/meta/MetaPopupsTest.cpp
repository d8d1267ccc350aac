// The long game's popups in the real application: their rules as tables, and the views driven
// through their buttons as a player would.
#include "data/DataLoad.h"
#include "ingame/IngameData.h"
#include "tests/app/StartupWorld.h"

#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/UIManager.h"
#include "ui/meta/UIBackground.h"
#include "ui/meta/UIItemShopItem.h"
#include "ui/meta/UILevelItem.h"
#include "ui/meta/UIPassItem.h"
#include "ui/meta/UIPopupItemShop.h"
#include "ui/meta/UIPopupLevelList.h"
#include "ui/meta/UIPopupPass.h"
#include "ui/meta/UIPopupShop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using startup_test::Launch;

// The expected rows are the level count divided by five and rounded up, so 23 levels need 5 rows
// and none need 0. Row 0 holds the highest levels. The jump column fits a row height of 260: level
// 12 of 1000 lies in row 197, a viewport of 1080 holds 1080 / 260 = 4.15 rows, rounded to 4, and
// 197 - 4 = 193. Level 1000 would give 0 - 4, which is clamped to 0.
TEST(MetaRules, LevelRowsAndTheFirstRowShown) {
    struct Case {
        int levels;
        int lastOpen;
        float viewport;
        int rows;
        int jump;
    } cases[] = {
        {23, 23, 1080.0f, 5, 0},       // the top rows: clamped to the top
        {1000, 1, 1080.0f, 200, 195},  // h = 4 (4.15): level 1 sits in the bottom row
        {1000, 12, 1080.0f, 200, 193}, {1000, 1000, 1080.0f, 200, 0},
        {1000, 1, 325.0f, 200, 198},  // 1.25 rounds to 1
        {1000, 1, 390.0f, 200, 197},  // 1.5 rounds half to even: 2
        {1000, 1, 650.0f, 200, 197},  // 2.5 rounds half to even: 2
        {0, 1, 1080.0f, 0, 0},
    };
    for (const Case& c : cases) {
        const int rows = UIPopupLevelList::RowCount(c.levels);
        EXPECT_EQ(rows, c.rows) << c.levels;
        EXPECT_EQ(UIPopupLevelList::JumpRow(rows, c.lastOpen, c.viewport), c.jump)
            << c.levels << " " << c.lastOpen << " " << c.viewport;
    }
}

// An empty screen must still give a finite scale, the same 1.05 that 600x1300 gets. The tolerance
// of 1e-3 takes up the rounding of the expected values to four decimals.
TEST(MetaRules, BackgroundScaleCoversTheScreen) {
    struct Case {
        float w, h, scale;
    } cases[] = {{1080, 1920, 1.2797f}, {1080, 2400, 1.0769f}, {600, 1300, 1.05f}, {0, 0, 1.05f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(UIBackground::Scale(c.w, c.h), c.scale, 1e-3) << c.w << "x" << c.h;
    }
}

// Each test gets its own launched application. Start has to run first, because OpenAndWait steps
// through `launch` and the gem helpers reach into the user data of the running game.
class MetaPopupsPlay : public ::testing::Test {
protected:
    // `openLevel` is the level still to be beaten: Start(12) leaves level 7 complete, 12 open and
    // 14 closed, and Start(38) means 37 levels are cleared.
    void Start(int openLevel) {
        startup_test::Device device;
        device.testStage = true;
        device.testOpenStage = openLevel;
        launch = std::make_unique<Launch>(dir.path, device);
        ASSERT_TRUE(launch->StepUntilReady());
    }
    // Gives the popup only once its opening has finished, otherwise null, so a caller checks the
    // result before using it.
    template <class T>
    T* OpenAndWait() {
        T* p = UIManager::Instance()->OpenPopup<T>();
        // The limit of 120 frames turns a popup that never finishes opening into a null result
        // instead of an endless loop.
        for (int k = 0; k < 120 && p && !p->IsOpenComplete(); ++k) {
            launch->Step();
        }
        launch->Step(2);
        return p && p->IsOpenComplete() ? p : nullptr;
    }
    static int Gems() { return Data::User::userData.saveData->gem; }
    // Writes the balance straight into the save record, so a test can stand exactly at, or one gem
    // below, a price.
    static void SetGems(int gems) { Data::User::userData.saveData->gem = gems; }

    // Members are destroyed in reverse order, so the application goes before the directory object
    // whose path it was started with. Keep `dir` above `launch`.
    testing_support::TempDir dir;
    std::unique_ptr<Launch> launch;
};

TEST_F(MetaPopupsPlay, LevelTilesShowTheirStateAndOnlyOpenLevelsPlay) {
    Start(12);
    auto* list = OpenAndWait<UIPopupLevelList>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rows(), UIPopupLevelList::RowCount(static_cast<int>(Data::Level::levelDatas.size())));
    // The star holder is hidden just for the open level, while the cleared mark shows for the
    // completed one alone. One level per state is enough to tell the two flags apart.
    struct Case {
        int level;
        LOCK_STATE state;
        bool starHolder;
        bool cleared;
    } cases[] = {{7, LOCK_STATE::COMPLETE, true, true},
                 {12, LOCK_STATE::OPEN, false, false},
                 {14, LOCK_STATE::CLOSE, true, false}};
    for (const Case& c : cases) {
        UILevelItem* tile = list->FindItem(c.level);
        ASSERT_NE(tile, nullptr) << c.level << " is in sight";
        EXPECT_EQ(tile->state(), c.state);
        EXPECT_EQ(tile->m_objStarHolder->activeSelf(), c.starHolder) << c.level;
        EXPECT_EQ(tile->m_imgCleared->node()->activeSelf(), c.cleared) << c.level;
        EXPECT_EQ(tile->m_button->node()->name(), "level" + std::to_string(c.level));
    }
    // Odd rows run left to right: levels 11..15 (row 197 of 200) from the left.
    EXPECT_LT(list->FindItem(11)->node()->position().x, list->FindItem(12)->node()->position().x);
    // Levels 6 to 10 fill row 198, an even row, which runs right to left, so level 6 stands to the
    // right of level 7.
    EXPECT_GT(list->FindItem(6)->node()->position().x, list->FindItem(7)->node()->position().x);

    list->FindItem(14)->m_button->Click();  // closed: nothing
    launch->Step(2);
    EXPECT_EQ(Data::Ingame::level, 12);
    EXPECT_NE(UIManager::Instance()->GetOpenPopup<UIPopupLevelList>(), nullptr);
    // The chosen level is stored during the click itself, before any frame runs. The popup closes
    // and the scene changes only in the frames after that.
    list->FindItem(7)->m_button->Click();
    EXPECT_EQ(Data::Ingame::level, 7);
    launch->Step(60);  // the close animation and the faded scene change
    EXPECT_EQ(UIManager::Instance()->GetOpenPopup<UIPopupLevelList>(), nullptr);
    // The scene change has to bring the game back to its ready state with level 7 still chosen,
    // not the level 12 it was launched with.
    ASSERT_TRUE(launch->StepUntilReady());
    EXPECT_EQ(Data::Ingame::level, 7);
}

// The shop must remember the time scale it met on opening. The first round starts from 1 and the
// second from 0, so a shop that put back a fixed 1 on closing would pass the first and fail the
// second.
TEST_F(MetaPopupsPlay, ShopStopsTimeAndGivesBackTheScaleItFound) {
    Start(3);
    engine::Time::SetTimeScale(1.0f);
    auto* shop = OpenAndWait<UIPopupShop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    UIManager::Instance()->ClosePopup(shop);
    // No frame is stepped between closing and this check: the scale must be back as soon as
    // ClosePopup returns.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Over a paused game the game stays paused after the shop.
    engine::Time::SetTimeScale(0.0f);
    shop = OpenAndWait<UIPopupShop>();
    UIManager::Instance()->ClosePopup(shop);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The time scale is static and outlives this test, so it is put back to normal here.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(MetaPopupsPlay, ItemShopCountsBoughtItemsUpOneStepAtATime) {
    Start(3);
    auto* shop = OpenAndWait<UIPopupItemShop>();
    ASSERT_NE(shop, nullptr);
    ASSERT_FALSE(shop->m_buyRows.empty());
    UIItemShopItem* row = shop->m_buyRows[0].Get();
    const int before = row->ownedCount();
    const int price = row->data->price;

    // A purchase that cannot be paid must leave both the gems and the count as they were, with the
    // gem shop opened instead.
    SetGems(price - 1);  // one short: the shop opens and nothing is spent
    row->m_button->Click();
    EXPECT_EQ(Gems(), price - 1);
    EXPECT_EQ(row->ownedCount(), before);
    ASSERT_NE(UIManager::Instance()->GetOpenPopup<UIPopupShop>(), nullptr);
    UIManager::Instance()->ClosePopup(UIManager::Instance()->GetOpenPopup<UIPopupShop>());
    launch->Step(2);

    // The money covers exactly two purchases. Both clicks land before a frame runs, so the owned
    // count rises by two at once while the shown count still has both steps to make.
    SetGems(price * 2);
    row->m_button->Click();
    row->m_button->Click();
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(row->ownedCount(), before + 2);
    launch->Step(1);
    EXPECT_EQ(row->shownCount(), before + 1) << "the first step comes at once";
    // Frames add up to 1 + 6 = 7, about 0.12 s, which is too early for the second step. Eight more
    // make 15 frames, or 0.25 s.
    launch->Step(6);  // 0.1 s
    EXPECT_EQ(row->shownCount(), before + 1);
    launch->Step(8);  // past 0.2 s
    EXPECT_EQ(row->shownCount(), before + 2);
}

TEST_F(MetaPopupsPlay, PassStartsNearTheFirstUnreachedStepAndPaysEachRewardOnce) {
    Start(38);  // 37 cleared
    auto* pass = OpenAndWait<UIPopupPass>();
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->clearLevel(), 37);
    // Finds the index of the first step whose level lies above the 37 cleared ones. The list
    // should open three rows before it, so an index of 10 would give row 7, and the clamp keeps
    // early steps from going below row 0.
    int first = -1;
    for (std::size_t i = 0; i < Data::Pass::passDatas.size() && first < 0; ++i) {
        if (Data::Pass::passDatas[i]->level > 37) {
            first = static_cast<int>(i);
        }
    }
    EXPECT_EQ(UIPopupPass::JumpRow(37), std::max(0, first - 3));
    EXPECT_EQ(UIPopupPass::JumpRow(0), 0);

    UIPassItem* row = pass->FindRow(first - 1);  // the last reached step
    ASSERT_NE(row, nullptr);
    const int gems = Gems();
    row->m_free.button->Click();
    // The reward first waits in `prevGem` and joins the balance later. After 90 frames, 1.5 s, it
    // must have moved over completely, leaving `prevGem` at 0.
    EXPECT_EQ(Data::User::userData.saveData->prevGem, UIPassItem::kFreeGems) << "pending while the gems fly";
    launch->Step(90);
    EXPECT_EQ(Gems(), gems + UIPassItem::kFreeGems);
    EXPECT_EQ(Data::User::userData.saveData->prevGem, 0);
    // A second click on the same reward, with as many frames to pay out, must leave the balance
    // unchanged.
    row->m_free.button->Click();
    launch->Step(90);
    EXPECT_EQ(Gems(), gems + UIPassItem::kFreeGems) << "collected once";
    EXPECT_TRUE(row->m_premium.button->node()->activeSelf()) << "the premium reward stays";
    EXPECT_FALSE(row->IsCollected(false));
}

}  // namespace
