/*
 * Builds a static test scene out of plain nodes with one renderer each, and registers its builder
 * under a scene name. BuildSandbox places a camera at the root and everything visible under one
 * "Sandbox" parent. Sprite and Label cover the repeated node set-up, while the polygons and the
 * line are made by hand. The only thing that changes from frame to frame is the node that carries
 * Spin.
 */
#include "app/Sandbox.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRate.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/PolygonRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/time/Time.h"

namespace plinkora {
namespace {

using engine::Color;
using engine::Node;
using engine::SceneTree;
using engine::Vector3;

// Turns its node at a steady rate, so a running sandbox shows the frame loop is alive.
class Spin : public engine::Behaviour {
public:
    float degreesPerSecond = 45.0f;
    void Update() override {
        Vector3 e = node()->localEulerAngles();
        // Scaling by the frame time keeps the speed independent of the frame rate: at 45 degrees
        // per second a frame of 1/60 s adds 0.75 degrees, and a full turn takes 8 seconds.
        e.z += degreesPerSecond * engine::Time::deltaTime();
        node()->SetLocalEulerAngles(e);
    }
};

// Makes a square sprite, `size` being both width and height. The node is returned so that the
// caller can add more to it, as the star does with Spin.
Node* Sprite(SceneTree& tree, Node* parent, const char* name, const char* path, Vector3 at, float size,
             float angle = 0.0f) {
    Node* n = tree.CreateNode(name, parent);
    n->SetLocalPosition(at);
    n->SetLocalEulerAngles({0, 0, angle});
    auto* s = n->AddBehaviour<engine::SpriteRenderer>();
    s->sprite = path;
    s->size = {size, size};
    return n;
}

void Label(SceneTree& tree, Node* parent, const char* name, const char* text, Vector3 at, float size,
           engine::TextAlign align, Color color = Color::White(), const char* family = "GodoB") {
    Node* n = tree.CreateNode(name, parent);
    n->SetLocalPosition(at);
    auto* t = n->AddBehaviour<engine::TextRenderer>();
    t->text = text;
    t->fontSize = size;
    t->alignment = align;
    t->color = color;
    t->family = family;
    // Well above the field's -10, so the text and the background stay far apart in the sorting
    // order.
    t->sortingOrder = 10;
}

void BuildSandbox(SceneTree& tree) {
    Node* camera = tree.CreateNode("Main Camera");
    camera->SetTag("MainCamera");
    // The content sits at z = 0, ten units in front of this position.
    camera->SetLocalPosition({0, 0, -10});
    camera->AddBehaviour<engine::Camera>();
    camera->AddBehaviour<engine::CameraRate>();

    Node* world = tree.CreateNode("Sandbox");
    Node* field = tree.CreateNode("Field", world);
    auto* back = field->AddBehaviour<engine::SpriteRenderer>();
    back->size = {7.2f, 12.0f};
    back->color = Color::FromHex(0x1D2142);
    back->sortingOrder = -10;

    Sprite(tree, world, "BrickBlue", "Sandbox/brick_blue", {-2.2f, 4.2f, 0}, 1.3f);
    Sprite(tree, world, "BrickOrange", "Sandbox/brick_orange", {0.0f, 4.2f, 0}, 1.3f, 15.0f);
    Sprite(tree, world, "Star", "Sandbox/star", {2.2f, 4.2f, 0}, 1.3f)->AddBehaviour<Spin>();
    for (int i = 0; i < 5; ++i) {
        // x runs -1.6, -0.8, 0, 0.8, 1.6. The middle ball shares its position with the start of
        // the aim line below.
        Sprite(tree, world, "Ball", "Sandbox/ball", {-1.6f + 0.8f * i, -5.2f, 0}, 0.45f);
    }

    Node* diamond = tree.CreateNode("Diamond", world);
    diamond->SetLocalPosition({-2.2f, 2.0f, 0});
    auto* poly = diamond->AddBehaviour<engine::PolygonRenderer>();
    // Corners go clockwise from the top, around the node's own position.
    poly->points = {{0, 0.7f}, {0.6f, 0}, {0, -0.7f}, {-0.6f, 0}};
    poly->color = Color::FromHex(0xFF5A5F);

    Node* tri = tree.CreateNode("Triangle", world);
    tri->SetLocalPosition({2.2f, 2.0f, 0});
    auto* triPoly = tri->AddBehaviour<engine::PolygonRenderer>();
    // A right triangle with its corners listed counter-clockwise, so with the diamond the scene
    // holds both winding orders.
    triPoly->points = {{-0.6f, -0.6f}, {0.6f, -0.6f}, {-0.6f, 0.6f}};
    triPoly->color = Color::FromHex(0x3FD07A);

    Node* aim = tree.CreateNode("AimLine", world);
    auto* line = aim->AddBehaviour<engine::LineRenderer>();
    // The three points lie on one straight line, each step being (1.2, 2.6), so the middle joint
    // should show no bend.
    line->positions = {{0, -5.2f, 0}, {1.2f, -2.6f, 0}, {2.4f, 0.0f, 0}};
    line->width = 0.08f;
    line->color = Color(1, 1, 1, 0.85f);

    Label(tree, world, "Title", "Plinkora sandbox", {0, 6.4f, 0}, 0.55f, engine::TextAlign::Center,
          Color::FromHex(0xFFD84A));
    Label(tree, world, "Latin", "Level 12 - Score 4,250", {-3.2f, 0.6f, 0}, 0.42f, engine::TextAlign::Left);
    Label(tree, world, "Thai", "ด่านที่ 12 คะแนน", {-3.2f, -0.4f, 0}, 0.42f, engine::TextAlign::Left,
          Color::FromHex(0x7CFF9B), "Pridi-Regular");
    // The right-aligned row is anchored at x = 3.2, the mirror of the -3.2 used by the
    // left-aligned rows, so all four rows span the same column.
    Label(tree, world, "Arabic", "المستوى 12 النتيجة", {3.2f, -1.4f, 0}, 0.42f, engine::TextAlign::Right,
          Color::FromHex(0x3DF0FF));
    Label(tree, world, "Chinese", "第12关 得分", {-3.2f, -2.4f, 0}, 0.42f, engine::TextAlign::Left,
          Color::FromHex(0xFF78B8));
}

}  // namespace

void RegisterSandbox() {
    // Only the function is handed over; no node is made until the registry calls it with a tree.
    engine::Registry::RegisterScene("SceneSandbox", BuildSandbox);
}

}  // namespace plinkora
