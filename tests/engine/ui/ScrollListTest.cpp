#include "tests/engine/ui/UiTestKit.h"

#include "engine/ui/Button.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;
using ui_test::UiWorld;

namespace {

// Cells of three heights; each view remembers the index it shows.
struct RowSource : ScrollListSource {
    int count = 100;
    std::map<Node*, int> shown;
    int clicks = 0;

    static float Height(int i) { return 50.0f + static_cast<float>(i % 3) * 25.0f; }
    int GetCellCount() override { return count; }
    float GetCellHeight(int index) override { return Height(index); }
    Node* CreateCell(Node* content) override {
        Node* cell = content->CreateChild("Row");
        cell->AddBehaviour<Image>();
        cell->AddBehaviour<Button>()->onClick.Add([this] { ++clicks; });
        return cell;
    }
    void SetCellData(Node* cell, int index) override { shown[cell] = index; }
};

struct ListWorld : UiWorld {
    ListWorld() {
        viewport = CreateRectNode(canvasNode, "List", {0, 0}, {600, 400});
        viewport->AddBehaviour<Mask>();
        viewport->AddBehaviour<Image>();
        list = viewport->AddBehaviour<ScrollList>();
        list->SetDataSource(&source);
        list->ReloadData();
    }

    // Indices of the cells in sight, checked against the list's own view of them.
    std::vector<int> Visible() {
        std::vector<int> out;
        for (int i = 0; i < source.count; ++i) {
            if (Node* cell = list->GetCell(i)) {
                EXPECT_TRUE(cell->activeSelf());
                EXPECT_EQ(source.shown[cell], i);
                out.push_back(i);
            }
        }
        return out;
    }
    // Top of a cell in the viewport's space (0 is the viewport's top edge, negative below).
    float TopInView(int index) {
        Node* cell = list->GetCell(index);
        Vector3 top = cell->TransformPoint({0, RectOf(cell)->rect().max.y, 0});
        return viewport->InverseTransformPoint(top).y - RectOf(viewport)->rect().max.y;
    }

    RowSource source;
    Node* viewport = nullptr;
    ScrollList* list = nullptr;
};

// Cells that overlap [top, top + 400) with the heights above.
std::vector<int> Expected(float top, int count) {
    std::vector<int> out;
    float y = 0;
    for (int i = 0; i < count; ++i) {
        float h = RowSource::Height(i);
        if (y + h > top && y < top + 400) {
            out.push_back(i);
        }
        y += h;
    }
    return out;
}

}  // namespace

TEST(UiScrollList, OnlyCellsInSightExistAndViewsAreReused) {
    ListWorld w;
    EXPECT_EQ(w.Visible(), Expected(0, 100));
    EXPECT_NEAR(w.list->contentHeight(), 100 / 3 * 225.0f + 50, 1e-3);  // 33 full periods and one 50

    int most = 0;
    for (float top = 0; top < 3000; top += 37) {
        w.list->SetScrollPosition(top);
        EXPECT_EQ(w.Visible(), Expected(top, 100)) << "at " << top;
        most = std::max(most, w.list->visibleCellCount());
    }
    // Scrolling through 3000 units made no more views than were ever in sight at once.
    EXPECT_EQ(w.list->createdCellCount(), most);
}

TEST(UiScrollList, JumpToIndexPutsTheCellAtTheTopWithinTheRange) {
    ListWorld w;
    w.list->JumpToIndex(50);
    EXPECT_NEAR(w.list->scrollPosition(), w.list->CellTop(50), 1e-3);
    EXPECT_EQ(w.Visible().front(), 50);
    EXPECT_NEAR(w.TopInView(50), 0.0f, 1e-3);

    // Past the end: clamped to the last cell, and the view stops at the content's bottom.
    w.list->JumpToIndex(1000);
    EXPECT_NEAR(w.list->scrollPosition(), w.list->maxScroll(), 1e-3);
    EXPECT_EQ(w.Visible().back(), 99);
    EXPECT_NEAR(w.TopInView(99), -(400 - RowSource::Height(99)), 1e-3);

    // Fewer cells than fit: nothing to scroll.
    w.source.count = 3;
    w.list->ReloadData();
    w.list->JumpToIndex(2);
    EXPECT_EQ(w.list->scrollPosition(), 0.0f);
    EXPECT_EQ(w.Visible(), (std::vector<int>{0, 1, 2}));
}

TEST(UiScrollList, ReloadRebindsAndClampsAfterTheDataShrinks) {
    ListWorld w;
    w.list->JumpToIndex(90);
    w.source.count = 10;
    w.source.shown.clear();
    w.list->ReloadData();
    EXPECT_NEAR(w.list->scrollPosition(), w.list->maxScroll(), 1e-3);
    EXPECT_EQ(w.Visible(), Expected(w.list->scrollPosition(), 10));

    w.source.count = 0;
    w.list->ReloadData();
    EXPECT_EQ(w.list->visibleCellCount(), 0);
}

TEST(UiScrollList, DragScrollsAndCancelsTheCellClick) {
    ListWorld w;
    w.Down({0, 0});
    w.Hold({0, 60});  // finger moves up the screen: the content follows it
    w.Hold({0, 100});
    w.Up({0, 100});
    EXPECT_NEAR(w.list->scrollPosition(), 100.0f, 1e-3);
    EXPECT_EQ(w.source.clicks, 0);
    EXPECT_EQ(w.Visible(), Expected(100, 100));

    // A tap without moving still clicks the cell under it.
    w.Tap({0, 0});
    EXPECT_EQ(w.source.clicks, 1);
}

TEST(UiScrollList, WheelGlidesAStepPerNotchAndStopsAtTheEnds) {
    struct Case {
        float startAt;
        float notches;
        float expected;  // scroll once the glide settled
    } cases[] = {
        {0.0f, -1.0f, 140.0f},   // towards the player: further down the list
        {0.0f, -3.0f, 420.0f},   // notches add up
        {500.0f, 2.0f, 220.0f},  // away from the player: back up
        {100.0f, 5.0f, 0.0f},    // never past the top
        {0.0f, 0.0f, 0.0f},      // a wheel that did not turn takes nothing
    };
    for (const Case& c : cases) {
        ListWorld w;
        w.list->SetScrollPosition(c.startAt);
        const bool took = EventSystem::Main().Scroll(&w.world.tree, UiWorld::Screen({0, 0}), c.notches);
        EXPECT_EQ(took, c.notches != 0.0f);
        w.world.Step(2);
        if (c.notches != 0.0f) {
            EXPECT_NE(w.list->scrollPosition(), c.startAt) << "the glide starts at once";
            EXPECT_NE(w.list->scrollPosition(), c.expected) << "and takes more than a frame";
        }
        w.world.Step(60);
        EXPECT_NEAR(w.list->scrollPosition(), c.expected, 1e-3) << c.startAt << " " << c.notches;
        EXPECT_EQ(w.list->wheelPending(), 0.0f);
        EXPECT_EQ(w.Visible(), Expected(c.expected, 100));
    }

    // At the bottom end a turn further down glides nowhere; outside the list nothing takes it.
    ListWorld w;
    w.list->SetScrollPosition(w.list->maxScroll());
    EventSystem::Main().Scroll(&w.world.tree, UiWorld::Screen({0, 0}), -2.0f);
    w.world.Step(30);
    EXPECT_EQ(w.list->scrollPosition(), w.list->maxScroll());
    EXPECT_FALSE(EventSystem::Main().Scroll(&w.world.tree, UiWorld::Screen({0, 500}), -1.0f));
}
