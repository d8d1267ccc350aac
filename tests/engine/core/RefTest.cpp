/*
 * Checks that a Ref names a node or behaviour by id and resolves to it only while that very object
 * lives. The tests build a TestWorld, take refs from raw pointers and compare what Get() returns
 * before and after the object, or its whole tree, goes away. The last one counts heap allocations
 * while a callback holding two refs is made, copied and run.
 */
#include "tests/support/AllocationCount.h"
#include "tests/support/TestWorld.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <vector>

using namespace engine;
using testing_support::AllocationCount;
using testing_support::TestWorld;

namespace ref_test {
struct RefProbe : Behaviour {};
int g_calls = 0;
}  // namespace ref_test

using ref_test::RefProbe;

TEST(Ref, IsAnEightByteNameThatIsNullWhenZero) {
    static_assert(sizeof(Ref<Node>) == 8 && sizeof(Ref<RefProbe>) == 8);
    static_assert(std::is_trivially_copyable_v<Ref<Node>>);
    Ref<Node> none;
    EXPECT_TRUE(none.id().IsNull());
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_EQ(Ref<Node>(nullptr), none);

    TestWorld w;
    Node* n = w.Make("n");
    RefProbe* p = n->AddBehaviour<RefProbe>();
    Ref<Node> rn(n);
    Ref<RefProbe> rp(p);
    EXPECT_EQ(rn.Get(), n);
    EXPECT_EQ(rp.Get(), p);
    EXPECT_FALSE(rn.id() == rp.id());
    // The node and its behaviour take one slot each, so one Make and one AddBehaviour leave 2
    // live.
    EXPECT_EQ(w.tree.slots().liveCount(), 2);
}

TEST(Ref, GoesStaleWithItsObjectAndStaysStaleWhenTheSlotIsReused) {
    TestWorld w;
    Node* parent = w.Make("parent");
    Node* child = w.Make("child", parent);
    RefProbe* probe = child->AddBehaviour<RefProbe>();
    Ref<Node> rParent(parent);
    Ref<Node> rChild(child);
    Ref<RefProbe> rProbe(probe);
    parent->Destroy();
    EXPECT_EQ(rChild.Get(), child) << "freed only at the end of the frame";
    w.tree.EndFrame();
    EXPECT_FALSE(rParent);
    EXPECT_FALSE(rChild);
    EXPECT_FALSE(rProbe);
    EXPECT_EQ(w.tree.slots().liveCount(), 0);
    // Every freed slot is taken again; none of the old names may resolve to a newcomer.
    std::vector<Node*> fresh;
    // Three slots were freed, for parent, child and probe. Eight rounds of a node plus a behaviour
    // take 16, more than enough to cover them.
    for (int k = 0; k < 8; ++k) {
        fresh.push_back(w.Make("again"));
        fresh.back()->AddBehaviour<RefProbe>();
    }
    EXPECT_EQ(rParent.Get(), nullptr);
    EXPECT_EQ(rChild.Get(), nullptr);
    EXPECT_EQ(rProbe.Get(), nullptr);
    EXPECT_EQ(Ref<Node>(fresh[0]).Get(), fresh[0]);
}

TEST(Ref, IsNullOnceItsTreeIsGoneEvenWhenANewTreeTakesItsPlace) {
    Ref<Node> old;
    {
        TestWorld w;
        old = Ref<Node>(w.Make("n"));
        ASSERT_TRUE(old);
    }
    EXPECT_FALSE(old);
    TestWorld again;
    Node* n = again.Make("n");
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_TRUE(Ref<Node>(n));
}

TEST(Ref, CallbacksHoldingTwoRefsTakeNothingFromTheHeap) {
    TestWorld w;
    Ref<Node> a(w.Make("a"));
    Ref<RefProbe> b(w.Make("b")->AddBehaviour<RefProbe>());
    AllocationCount count;
    // Two 8-byte refs make a 16-byte trivially copyable capture, which has to fit the buffer
    // inside std::function for the count to stay 0, in the copy as well.
    std::function<void()> callback = [a, b] {
        if (a && b) {
            ++ref_test::g_calls;
        }
    };
    std::function<void()> copy = callback;
    copy();
    EXPECT_EQ(ref_test::g_calls, 1);
    EXPECT_EQ(count.count(), 0);
}
