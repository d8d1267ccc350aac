/*
 * Checks how in-game items and start items unlock and how their counts change. Unlocking follows
 * the open level and moves only forward, from CLOSE to OPEN to COMPLETE. Counts change at once
 * when an item is used or bought, while grants wait in prevAddCount until a later call credits
 * them. All of this is global state prepared by ProgressTest; the tests watch it through FireCount
 * for events and through calls, a list of text entries for what was reported.
 */
#include "tests/progress/ProgressFixture.h"

namespace progress_test {
namespace {

class ItemUnlock : public ProgressTest {};

TEST_F(ItemUnlock, InGameItemOpensOnItsLevelCompletesAfterAndNeverGoesBack) {
    // ADD_BALL opens at level 10.
    const struct {
        int openLevel;
        LOCK_STATE state;
    } steps[] = {{9, LOCK_STATE::CLOSE},
                 {10, LOCK_STATE::OPEN},
                 {11, LOCK_STATE::COMPLETE},
                 {9, LOCK_STATE::COMPLETE},
                 {10, LOCK_STATE::COMPLETE}};
    // The steps share one saved state, so their order matters: the last two go back to levels 9
    // and 10 and must still find COMPLETE.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.openLevel);
        Controller::Item::CheckOpenItem(step.openLevel);
        EXPECT_EQ(Data::Item::GetItemData(ITEM_TYPE::ADD_BALL)->saveData->state, step.state);
    }
    // Jumping straight past its level completes it without passing through OPEN.
    Controller::Item::CheckOpenItem(13);
    EXPECT_EQ(Data::Item::GetItemData(ITEM_TYPE::REMOVE_LASTLINE)->saveData->state, LOCK_STATE::COMPLETE);
}

TEST_F(ItemUnlock, StartPassUnlocksAgainstTheOpenLevel) {
    Controller::Init();  // fresh install: level 1 is open
    EXPECT_EQ(Data::Item::startItems[0]->saveData->state, LOCK_STATE::OPEN);  // openLevel 0
    EXPECT_EQ(Data::Item::startItems[1]->saveData->state, LOCK_STATE::CLOSE);
    EXPECT_EQ(Data::Item::items[0]->saveData->state, LOCK_STATE::CLOSE);

    CompleteUpTo(11);  // level 12 is open
    Controller::Init();
    // Level 12 is past the first item's level 10, so a single pass takes it from CLOSE straight to
    // COMPLETE.
    EXPECT_EQ(Data::Item::items[0]->saveData->state, LOCK_STATE::COMPLETE);
    EXPECT_EQ(Data::Item::items[1]->saveData->state, LOCK_STATE::OPEN);
    EXPECT_EQ(Data::Item::startItems[1]->saveData->state, LOCK_STATE::OPEN);
    EXPECT_EQ(Data::Item::startItems[2]->saveData->state, LOCK_STATE::CLOSE);
}

class ItemCount : public ProgressTest {};

TEST_F(ItemCount, UseTakesWhatIsOwnedAndAlwaysFires) {
    struct Case {
        int owned;
        int amount;
        int left;
        bool reported;
    };
    // Using more than is owned stops at 0: 1 owned minus 3 leaves 0, not -2, and the report still
    // carries the requested 3. With nothing owned there is no report, but the event fires all the
    // same.
    const Case cases[] = {{0, 1, 0, false}, {3, 1, 2, true}, {1, 1, 0, true}, {1, 3, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.owned << " - " << c.amount);
        // The second and third cases expect the same text, so an entry left over from one would
        // satisfy the other.
        calls.clear();
        auto& save = *Data::Item::GetItemData(ITEM_TYPE::REMOVE_LASTLINE)->saveData;
        save.count = c.owned;
        FireCount changed(Controller::Item::m_eventChangeItemCount);
        Controller::Item::UseItem(ITEM_TYPE::REMOVE_LASTLINE, c.amount);
        EXPECT_EQ(save.count, c.left);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(Called("useItem:1:" + std::to_string(c.amount)), c.reported);

        auto& start = *Data::Item::GetStartItemData(START_ITEM_TYPE::SPLASH)->saveData;
        start.count = c.owned;
        Controller::Item::UseStartItem(START_ITEM_TYPE::SPLASH, c.amount);
        EXPECT_EQ(start.count, c.left);
        // Start items fire the same event as in-game items, so the one counter now stands at 2.
        EXPECT_EQ(changed.count(), 2);
    }
}

TEST_F(ItemCount, BuyCostsOnePriceForOneItem) {
    const ItemData& item = *Data::Item::GetItemData(ITEM_TYPE::ADD_BALL);  // 60 gems, 3 owned
    UserSave().gem = 100;
    FireCount gems(Controller::User::m_eventChangeGem);
    EXPECT_TRUE(Controller::Item::BuyItem(item));
    EXPECT_EQ(UserSave().gem, 40);
    EXPECT_EQ(item.saveData->count, 4);
    // Compares the whole list, so the order counts too: the gems are spent first, then the item is
    // given, with nothing else reported.
    EXPECT_EQ(calls, (std::vector<std::string>{"useGem:item_0", "getItem:0:1"}));
    EXPECT_EQ(gems.count(), 1);
    // 40 gems do not cover a second one.
    EXPECT_FALSE(Controller::Item::BuyItem(item));
    // A refused purchase leaves both the gems and the item count as they were.
    EXPECT_EQ(UserSave().gem, 40);
    EXPECT_EQ(item.saveData->count, 4);
}

TEST_F(ItemCount, PendingGrantsWaitForTheRewardPopupOrTheNextStart) {
    FireCount changed(Controller::Item::m_eventChangeItemCount);
    Controller::Item::AddPreItem(ITEM_TYPE::ADD_BALL, 2);
    Controller::Item::AddPreStartItem(START_ITEM_TYPE::ROCKET, 1);
    // A pending grant touches neither count nor event, so nothing on display changes until it is
    // credited.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(Data::Item::items[0]->saveData->count, 3);

    // Credits in-game items only: 3 owned plus 2 pending make 5, while the rocket keeps waiting.
    Controller::Item::CheckPrevItem();  // the popup of an in-game item reward
    EXPECT_EQ(Data::Item::items[0]->saveData->count, 5);
    EXPECT_EQ(Data::Item::items[0]->saveData->prevAddCount, 0);
    EXPECT_EQ(Data::Item::startItems[1]->saveData->prevAddCount, 1);
    EXPECT_EQ(changed.count(), 1);

    // Build and Init together act as the next start. Init credits the rocket, and the first item
    // stays at 5 because its pending amount was set to 0 when it was credited.
    Build();  // the start item is still pending at the next start
    Controller::Init();
    EXPECT_EQ(Data::Item::startItems[1]->saveData->count, 1);
    EXPECT_EQ(Data::Item::startItems[1]->saveData->prevAddCount, 0);
    EXPECT_EQ(Data::Item::items[0]->saveData->count, 5);
}

TEST_F(ItemCount, UnknownTypeIsIgnored) {
    FireCount changed(Controller::Item::m_eventChangeItemCount);
    // The casts make values that match no item, and the lookup has to end without a count, an
    // event or a report.
    Controller::Item::AddItem(static_cast<ITEM_TYPE>(7), 1);
    Controller::Item::AddPreStartItem(static_cast<START_ITEM_TYPE>(9), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace progress_test
