// The world pass draws from the renderers' enabled list; its order must be the one a walk of the
// whole tree gives (sorting order, then far to near, then tree order).
#include "tests/support/TestWorld.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::Vector3;

std::vector<int> g_drawn;

struct Recorder : engine::WorldRenderer {
    explicit Recorder(int i) : id(i) {}
    int id;
    void Draw(const engine::WorldView&) override { g_drawn.push_back(id); }
};

struct Bystander : engine::Behaviour {};  // not drawn; sits between renderers on a node

// What the old per-frame walk drew: every active, enabled renderer in tree order, stably sorted.
std::vector<int> WalkOrder(engine::SceneTree& tree) {
    std::vector<Recorder*> found;
    for (int i = 0; i < tree.rootCount(); ++i) {
        tree.GetRoot(i)->GetBehavioursInChildren<Recorder>(found);
    }
    std::erase_if(found, [](const Recorder* r) { return !r->isActiveAndEnabled(); });
    std::stable_sort(found.begin(), found.end(), [](const Recorder* a, const Recorder* b) {
        if (a->sortingOrder != b->sortingOrder) {
            return a->sortingOrder < b->sortingOrder;
        }
        return a->node()->position().z > b->node()->position().z;
    });
    std::vector<int> ids;
    for (const Recorder* r : found) {
        ids.push_back(r->id);
    }
    return ids;
}

struct DrawList : ::testing::Test {
    void SetUp() override {
        g_drawn.clear();
        device = engine::CreateNullRenderDevice(300, 600);
        renderer = std::make_unique<engine::Renderer>(*device);
        Node* cam = world.Make("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetLocalPosition({0, 0, -10});
        cam->AddBehaviour<engine::Camera>();
    }
    std::vector<int> Drawn() {
        g_drawn.clear();
        renderer->DrawWorld(world.tree);
        return g_drawn;
    }

    testing_support::TestWorld world;
    std::unique_ptr<engine::RenderDevice> device;
    std::unique_ptr<engine::Renderer> renderer;
};

TEST_F(DrawList, SameOrderAsATreeWalkWhileTheTreeChanges) {
    // Three roots, nodes three deep, up to three renderers a node with another behaviour between,
    // sorting orders and depths that tie often.
    std::vector<Node*> nodes;
    std::vector<Recorder*> recorders;
    int id = 0;
    for (int r = 0; r < 3; ++r) {
        nodes.push_back(world.Make("root" + std::to_string(r)));
    }
    for (int k = 0; k < 24; ++k) {
        Node* parent = nodes[static_cast<std::size_t>(k * 7 % static_cast<int>(nodes.size()))];
        Node* n = parent->CreateChild("n" + std::to_string(k));
        n->SetLocalPosition({0, 0, static_cast<float>(k % 3) * 0.5f - 0.5f});
        nodes.push_back(n);
        for (int j = 0; j <= k % 3; ++j) {
            auto* rec = n->AddBehaviour<Recorder>(id++);
            rec->sortingOrder = (k + j) % 2;
            recorders.push_back(rec);
            if (j == 0) {
                n->AddBehaviour<Bystander>();
            }
        }
    }
    const auto check = [&](const char* after) {
        const std::vector<int> expected = WalkOrder(world.tree);
        EXPECT_EQ(Drawn(), expected) << "after " << after;
        EXPECT_EQ(Drawn(), expected) << "again after " << after;  // the numbering is reused
    };
    check("building");

    recorders[4]->SetEnabled(false);
    nodes[5]->SetActive(false);
    check("a renderer disabled and a node deactivated");
    const std::vector<int> drawn = Drawn();
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), recorders[4]->id), 0) << "a disabled renderer was drawn";

    nodes[9]->SetAsFirstSibling();
    nodes[20]->SetParent(nodes[3], false);
    nodes[1]->SetAsLastSibling();
    check("siblings reordered and a node moved");

    nodes[6]->SetLocalPosition({0, 0, 3});  // z of a parent moves its children's depth too
    recorders[4]->SetEnabled(true);
    nodes[5]->SetActive(true);
    check("moved back to the front, enabled again");

    nodes[12]->Destroy();
    Node* late = nodes[2]->CreateChild("late");
    late->SetAsFirstSibling();
    late->AddBehaviour<Recorder>(id++);
    world.Step();
    check("a subtree destroyed and a node added in front");
}

TEST_F(DrawList, DisabledAndDestroyedRenderersLeaveTheList) {
    Node* a = world.Make("a");
    auto* ra = a->AddBehaviour<Recorder>(1);
    Node* b = world.Make("b");
    b->SetActive(false);
    b->AddBehaviour<Recorder>(2);  // added to an inactive node: listed only once it is active
    EXPECT_EQ(Drawn(), (std::vector<int>{1}));
    ra->SetEnabled(false);
    b->SetActive(true);
    EXPECT_EQ(Drawn(), (std::vector<int>{2}));
    const std::size_t listed = engine::WorldRenderer::Enabled().size();
    b->Destroy();
    world.Step();
    EXPECT_EQ(engine::WorldRenderer::Enabled().size(), listed - 1);
    EXPECT_TRUE(Drawn().empty());
    ra->SetEnabled(true);
    EXPECT_EQ(Drawn(), (std::vector<int>{1}));
}

// A counter drawn character by character is as wide as the same text laid out whole (to a pixel),
// so drawing a brick's number from digit blocks does not squeeze or spread it.
TEST(PerCharacterText, DigitsAreAsWideAsTheWholeText) {
    engine::TextRenderer whole;
    engine::TextRenderer split;
    whole.bold = split.bold = true;
    split.perCharacter = true;
    whole.text = "8";
    if (whole.Measure(100.0f).x == 0.0f) {
        GTEST_SKIP() << "no fonts here";
    }
    for (const char* digits : {"7", "10", "1234567890", "999999"}) {
        whole.text = split.text = digits;
        for (float ppu : {50.0f, 100.0f, 137.0f}) {
            EXPECT_NEAR(split.Measure(ppu).x, whole.Measure(ppu).x, 1.01f / ppu) << digits << " at " << ppu;
            EXPECT_FLOAT_EQ(split.Measure(ppu).y, whole.Measure(ppu).y) << digits << " at " << ppu;
        }
    }
}

}  // namespace
