/*
 * Checks that the scene tree keeps its shape while it is being walked, and that failed asserts
 * reach the installed handler. A move asked for during an activation walk, or under a WalkBlock,
 * is held back until the walk is over and dropped if its node has died by then. The assert tests
 * either swap in a handler that records into a global list, cleared before use, or let the default
 * one abort in a child process.
 */
#include "tests/support/TestWorld.h"

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace tree_guard_test {

// Moves a node when it is enabled, as a view that re-homes a sibling from OnEnable would.
struct Mover : Behaviour {
    // With move null the behaviour only logs its name. With toFront set, to is not used.
    Node* move = nullptr;
    Node* to = nullptr;
    bool toFront = false;
    // Must be set before the node becomes active, because OnEnable writes through it.
    std::vector<std::string>* enabled = nullptr;
    void OnEnable() override {
        enabled->push_back(node()->name());
        if (move && toFront) {
            move->SetAsFirstSibling();
        } else if (move) {
            move->SetParent(to);
        }
    }
};

std::vector<AssertFailure> g_failures;
void Record(const AssertFailure& failure) {
    g_failures.push_back(failure);
}

}  // namespace tree_guard_test

using tree_guard_test::Mover;

TEST(TreeGuard, MovesAskedForDuringAnActivationWalkWaitForItsEnd) {
    struct Case {
        const char* name;
        bool toFront;
    };
    for (Case c : {Case{"reparent a later sibling", false}, Case{"later sibling to the front", true}}) {
        TestWorld w;
        Node* root = w.Make("root");
        Node* elsewhere = w.Make("elsewhere");
        // Root is off while the children are built, so no OnEnable runs before its list is set,
        // and one SetActive(true) walks all four.
        root->SetActive(false);
        std::vector<std::string> enabled;
        std::vector<Node*> kids;
        for (const char* name : {"a", "b", "c", "d"}) {
            kids.push_back(w.Make(name, root));
            kids.back()->AddBehaviour<Mover>()->enabled = &enabled;
        }
        Mover* first = kids[0]->GetBehaviour<Mover>();
        // "a" is enabled first, while "c" still lies ahead. Moved at once, "c" would leave "d" at
        // index 2 instead of 3; brought to the front, it would push "a" to index 1, where an index
        // walk would meet it again.
        first->move = kids[2];
        first->to = elsewhere;
        first->toFront = c.toFront;

        root->SetActive(true);
        // Every child is walked once, in its old order, and the move is done by the end.
        EXPECT_EQ(enabled, (std::vector<std::string>{"a", "b", "c", "d"})) << c.name;
        EXPECT_FALSE(w.tree.hierarchyBlocked()) << c.name;
        if (c.toFront) {
            EXPECT_EQ(root->GetChild(0), kids[2]) << c.name;
        } else {
            EXPECT_EQ(kids[2]->parent(), elsewhere) << c.name;
            EXPECT_EQ(root->childCount(), 3) << c.name;
        }
    }
}

TEST(TreeGuard, AMoveQueuedForANodeDestroyedMeanwhileIsDropped) {
    TestWorld w;
    Node* root = w.Make("root");
    Node* target = w.Make("target");
    Node* gone = w.Make("gone", root);
    {
        SceneTree::WalkBlock block(w.tree);
        gone->SetParent(target);
        EXPECT_EQ(gone->parent(), root);
        root->Destroy();
        // Frees root and gone while the move is still pending. The block ends at the brace below,
        // and a move carried out there would touch a dead node.
        w.tree.EndFrame();
    }
    EXPECT_EQ(target->childCount(), 0);
}

TEST(TreeGuard, AssertsAreOnInTheCheckedBuildsAndReachTheHandler) {
    if (!Assert::kEnabled) {
        GTEST_SKIP() << "a Release build";
    }
    TestWorld a;
    TestWorld b;
    Node* mine = a.Make("mine");
    Node* foreign = b.Make("foreign");
    Assert::Handler previous = Assert::SetHandler(&tree_guard_test::Record);
    tree_guard_test::g_failures.clear();
    LogCapture capture;
    mine->SetParent(foreign);
    // Put back before the ASSERT_EQ, which leaves the test on failure and would keep Record
    // installed for later tests.
    Assert::SetHandler(previous);
    ASSERT_EQ(tree_guard_test::g_failures.size(), 1u);
    EXPECT_NE(std::string(tree_guard_test::g_failures[0].file).find("Node.cpp"), std::string::npos);
    EXPECT_TRUE(capture.Contains("another scene tree"));
    EXPECT_EQ(mine->parent(), nullptr) << "refused";
    EXPECT_EQ(foreign->childCount(), 0);
}

TEST(TreeGuardDeathTest, TheDefaultHandlerAbortsWithTheFailedCheck) {
    if (!Assert::kEnabled) {
        GTEST_SKIP() << "a Release build";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process and the pattern is matched against its error output as
    // a regular expression, hence the escaped plus signs.
    EXPECT_DEATH(PLINKORA_ASSERT(1 + 1 == 3, "arithmetic holds"),
                 "check failed: 1 \\+ 1 == 3: arithmetic holds");
}
