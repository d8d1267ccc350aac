/*
 * Exercises the scene tree: callback order over a behaviour's life, lookup and sibling order,
 * world placement, scene loading and changes made during an update walk. Lifecycle tests clear a
 * shared log, let small behaviours write their callbacks into it and compare the whole sequence.
 * Many checks turn on timing, since some changes act at once and others wait for the end of the
 * frame that Step runs. The cached world matrix is compared with a plain walk up the parents under
 * seeded random changes.
 */
#include "tests/support/TestWorld.h"

#include "engine/core/Behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {
// Shared by the lifecycle tests, so each one clears it before the part it checks.
std::vector<std::string> g_log;

struct Probe : Behaviour {
    explicit Probe(std::string n) : name(std::move(n)) {}
    std::string name;
    void Awake() override { g_log.push_back(name + ".Awake"); }
    void OnEnable() override { g_log.push_back(name + ".OnEnable"); }
    void Start() override { g_log.push_back(name + ".Start"); }
    void Update() override { g_log.push_back(name + ".Update"); }
    void OnDisable() override { g_log.push_back(name + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(name + ".OnDestroy"); }
};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(NodeLifecycle, CallbackOrderFromAddToDestroy) {
    TestWorld w;
    g_log.clear();
    Node* n = w.Make("n");
    n->AddBehaviour<Probe>("p");
    // Awake and OnEnable run inside AddBehaviour; Start and Update wait for the next step.
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    w.Step();
    n->SetActive(false);
    // Switching off and on repeats OnDisable and OnEnable but not Awake.
    n->SetActive(true);
    n->Destroy();
    EXPECT_NE(w.tree.Find("n"), n);  // marked at once, freed at the end of the frame
    w.Step();
    // There is a single p.Update: the step after Destroy no longer updates the marked node.
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.OnDisable",
                                               "p.OnEnable", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_EQ(w.tree.rootCount(), 0);
}

TEST(NodeLifecycle, BehaviourOnInactiveNodeWakesWhenActivated) {
    TestWorld w;
    g_log.clear();
    Node* parent = w.Make("parent");
    Node* child = parent->CreateChild("child");
    parent->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own switch is on, but its parent is off, so even Awake is held back until the
    // parent is activated.
    child->AddBehaviour<Probe>("c");
    w.Step();
    EXPECT_TRUE(g_log.empty());
    parent->SetActive(true);
    w.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update"}));
}

TEST(NodeLifecycle, RefTurnsNullAfterDestruction) {
    TestWorld w;
    Node* n = w.Make("n");
    Ref<Node> ref(n);
    Probe* p = n->AddBehaviour<Probe>("p");
    Ref<Probe> pref(p);
    n->Destroy();
    // Destroy only marks the node, so the reference holds until the step frees it; the behaviour's
    // reference goes null with its node.
    EXPECT_TRUE(ref);
    w.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
}

TEST(NodeTree, FindByPathSiblingOrderAndReparenting) {
    TestWorld w;
    Node* root = w.Make("UI");
    Node* a = root->CreateChild("a");
    Node* b = root->CreateChild("b");
    Node* c = root->CreateChild("c");
    Node* deep = b->CreateChild("deep");
    EXPECT_EQ(w.tree.Find("UI/b/deep"), deep);
    EXPECT_EQ(root->Find("b/deep"), deep);
    EXPECT_EQ(root->Find("b/none"), nullptr);
    // The order goes from a, b, c to c, a, b, and moving a to the end then gives c, b, a.
    c->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), a);
    deep->SetParent(a);
    EXPECT_EQ(w.tree.Find("UI/a/deep"), deep);
    root->SetParent(deep);  // a cycle is refused
    EXPECT_EQ(root->parent(), nullptr);
}

TEST(NodeTransform, WorldPlacementThroughRotatedScaledParents) {
    TestWorld w;
    Node* parent = w.Make("p");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 1});
    Node* child = parent->CreateChild("c");
    child->SetLocalPosition({1, 0, 0});
    // Scale, then turn, then move: (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
    ExpectNear(child->position(), {10, 2, 0});
    child->SetPosition({10, 0, 0});
    ExpectNear(child->localPosition(), {0, 0, 0});
    EXPECT_FLOAT_EQ(child->worldAngle(), 90.0f);

    // Keeping the world placement while moving to another parent.
    Node* other = w.Make("o");
    child->SetLocalPosition({1, 0, 0});
    // With true the local values are recalculated to keep the world placement. The new parent sits
    // at the origin unturned, so the child itself takes on the angle of 90 and the scale of 2.
    child->SetParent(other, true);
    ExpectNear(child->position(), {10, 2, 0});
    EXPECT_FLOAT_EQ(child->worldAngle(), 90.0f);
    ExpectNear(child->lossyScale(), {2, 2, 1});
    // A flip about y mirrors x.
    other->SetLocalEulerAngles({0, 180, 0});
    ExpectNear(other->TransformPoint({1, 0, 0}), {-1, 0, 0});
}

TEST(SceneTreeScenes, LoadKeepsOnlySurvivingNodesAndInstantiatesTemplates) {
    Registry::RegisterScene("TestSceneA", [](SceneTree& t) { t.CreateNode("fromA"); });
    Registry::RegisterScene("TestSceneB", [](SceneTree& t) { t.CreateNode("fromB"); });
    Registry::RegisterTemplate("TestView", [](SceneTree& t, Node* parent) {
        Node* n = t.CreateNode("TestView", parent);
        n->CreateChild("m_label");
        return n;
    });
    TestWorld w;
    Node* keep = w.Make("Main");
    // Marks Main to outlive the scene changes below; fromA has no such mark and goes with its
    // scene.
    w.tree.DontDestroyOnLoad(keep);
    // LoadSceneNow takes effect inside the call, unlike LoadScene further down.
    ASSERT_TRUE(w.tree.LoadSceneNow("TestSceneA"));
    EXPECT_NE(w.tree.Find("fromA"), nullptr);
    Node* view = w.tree.Instantiate("TestView", keep);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(keep->Find("TestView/m_label")->name(), "m_label");
    EXPECT_EQ(w.tree.Instantiate("Missing"), nullptr);
    ASSERT_TRUE(w.tree.LoadScene("TestSceneB"));
    EXPECT_NE(w.tree.Find("fromA"), nullptr);  // applied at the end of the frame
    w.Step();
    EXPECT_EQ(w.tree.Find("fromA"), nullptr);
    EXPECT_NE(w.tree.Find("fromB"), nullptr);
    EXPECT_EQ(w.tree.Find("Main"), keep);
    EXPECT_EQ(w.tree.activeScene(), "TestSceneB");
    EXPECT_FALSE(w.tree.LoadScene("NoSuchScene"));
}

namespace {
// Update toggles other behaviours while the tree walks its Update list.
struct Toggler : Behaviour {
    std::string name;
    std::vector<Behaviour*> enable, disable;
    explicit Toggler(std::string n) : name(std::move(n)) {}
    void Update() override {
        g_log.push_back(name);
        for (Behaviour* b : enable) {
            b->SetEnabled(true);
        }
        for (Behaviour* b : disable) {
            b->SetEnabled(false);
        }
    }
};
// Overrides Update only through its base, and LateUpdate itself.
struct LateToggler : Toggler {
    using Toggler::Toggler;
    void LateUpdate() override { g_log.push_back(name + ".Late"); }
};
}  // namespace

TEST(NodeLifecycle, ChangesDuringAnUpdateWalkFollowRegistrationOrder) {
    TestWorld w;
    Node* n = w.Make("n");
    auto* early = n->AddBehaviour<Toggler>("early");
    auto* a = n->AddBehaviour<Toggler>("a");
    auto* later = n->AddBehaviour<LateToggler>("later");
    auto* gone = n->AddBehaviour<Toggler>("gone");
    // Gets the first frame out of the way, so the frames compared below hold only updates and
    // toggles.
    w.Step();  // every one started
    early->SetEnabled(false);
    later->SetEnabled(false);
    a->enable = {early, later};  // one behind the walk, one ahead of it
    a->disable = {gone};
    g_log.clear();
    w.Step();
    // `early` joins behind the walk: next frame; `later` ahead of it: this frame; `gone` leaves.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a", "later", "later.Late"}));
    // Without this, a would switch the same behaviours again in the next frame.
    a->enable.clear();
    a->disable.clear();
    g_log.clear();
    w.Step();
    // early is back in its place ahead of a, not at the end, and gone stays off.
    EXPECT_EQ(g_log, (std::vector<std::string>{"early", "a", "later", "later.Late"}));
}

namespace {
// The world matrix as the uncached parent walk computes it: the cache must give the same bits.
Affine WalkedWorld(const Node* n) {
    Affine m = Affine::TRS(n->localPosition(), n->localEulerAngles(), n->localScale());
    for (const Node* p = n->parent(); p; p = p->parent()) {
        // Parents multiply from the left, giving root * (parent * own) for three levels. Float
        // products can round differently when grouped another way, so the cache has to match this
        // grouping too.
        m = Affine::TRS(p->localPosition(), p->localEulerAngles(), p->localScale()) * m;
    }
    return m;
}

bool SameBits(const Affine& a, const Affine& b) {
    // Stricter than comparing values: 0.0 and -0.0 differ here. Any padding in Affine would be
    // compared as well, so the type must stay free of it.
    return std::memcmp(&a, &b, sizeof(Affine)) == 0;
}
}  // namespace

// Moves, turns, scales and reparents in a seeded random order, reading back only some nodes each
// time, so stale flags meet every mix of fresh and stale parents and children (a child read after
// its parent moved, then the parent moved again; a grandparent moved with only the grandchild read).
TEST(NodeTransform, CachedWorldMatchesTheParentWalkBitForBit) {
    TestWorld w;
    std::vector<Node*> nodes{w.Make("r0"), w.Make("r1")};
    for (int k = 0; k < 8; ++k) {
        // Builds two small trees: n0 and n1 go below r0, n2 and n3 below r1, n4 and n5 below n0,
        // n6 and n7 below n1.
        nodes.push_back(nodes[static_cast<std::size_t>(k / 2)]->CreateChild("n" + std::to_string(k)));
    }
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short cycles, so they are shifted out
        // before the remainder is taken. The unsigned multiply wraps by definition.
        return (seed >> 8) % n;
    };
    // Gives -10 to 10 in steps of 0.01: a draw of 0 gives -10, and 2000 gives 10.
    auto value = [&] { return static_cast<float>(next(2001)) / 100.0f - 10.0f; };
    int reparented = 0;
    for (int step = 0; step < 600; ++step) {
        Node* n = nodes[next(static_cast<std::uint32_t>(nodes.size()))];
        switch (next(6)) {
            case 0:
                n->SetLocalPosition({value(), value(), value() * 0.1f});
                break;
            case 1:
                n->SetLocalEulerAngles({0, next(4) == 0 ? 180.0f : 0.0f, value() * 9.0f});
                break;
            case 2:
                // Scales run from -2 to 2, so mirrored and fully flattened nodes occur as well.
                n->SetLocalScale({value() * 0.2f, value() * 0.2f, 1});
                break;
            case 3:
                // Sets the world position, so the node's local position has to be worked out
                // through its parent.
                n->SetPosition({value(), value(), 0});
                break;
            case 4: {
                Node* to = nodes[next(static_cast<std::uint32_t>(nodes.size()))];
                const Node* before = n->parent();
                // The target may lie below n, which is refused, or already be its parent.
                // Comparing parent() before and after counts only real moves.
                n->SetParent(next(3) == 0 ? nullptr : to, next(2) == 0);
                reparented += n->parent() != before ? 1 : 0;
                break;
            }
            default:
                n->SetLocalPosition(n->localPosition());
                break;  // unchanged: keeps the cache
        }
        for (Node* q : nodes) {
            // Reading only about a third of the nodes leaves the others stale for later steps.
            if (next(3) == 0) {
                ASSERT_TRUE(SameBits(q->LocalToWorld(), WalkedWorld(q))) << q->name() << " at step " << step;
            }
        }
    }
    // About a sixth of the 600 steps try to reparent; this makes sure enough of them took effect
    // for the test to mean something.
    EXPECT_GT(reparented, 50);
    // A last look at every node, including those the final step skipped.
    for (Node* q : nodes) {
        EXPECT_TRUE(SameBits(q->LocalToWorld(), WalkedWorld(q))) << q->name();
    }
}

// Parents come before children and siblings keep their order, also after moves and removals.
TEST(NodeTree, TreeOrderFollowsTheTreeAfterItChangesShape) {
    TestWorld w;
    Node* a = w.Make("a");
    Node* b = w.Make("b");
    Node* a1 = a->CreateChild("a1");
    Node* a2 = a->CreateChild("a2");
    auto order = [](std::initializer_list<const Node*> list) {
        std::vector<int> out;
        for (const Node* n : list) {
            out.push_back(n->treeOrder());
        }
        // Sorted with no equal neighbours means strictly rising; the numbers themselves need not
        // be consecutive.
        return std::is_sorted(out.begin(), out.end()) &&
               std::adjacent_find(out.begin(), out.end()) == out.end();
    };
    EXPECT_TRUE(order({a, a1, a2, b}));
    a2->SetAsFirstSibling();
    EXPECT_TRUE(order({a, a2, a1, b}));
    a1->SetParent(b);
    EXPECT_TRUE(order({a, a2, b, a1}));
    // Works on root nodes too, and the children move along with b.
    b->SetAsFirstSibling();
    EXPECT_TRUE(order({b, a1, a, a2}));
    Node* b0 = b->CreateChild("b0");
    EXPECT_TRUE(order({b, a1, b0, a, a2}));
    a1->Destroy();
    // The step frees a1, so its pointer must not be used in the last check.
    w.Step();
    EXPECT_TRUE(order({b, b0, a, a2}));
}
