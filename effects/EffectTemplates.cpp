#include "effects/EffectTemplates.h"

#include "effects/EffectAddBall.h"
#include "effects/EffectAddLaser.h"
#include "effects/EffectBigBoomExplosion.h"
#include "effects/EffectBoomLine.h"
#include "effects/EffectBrickExplosion.h"
#include "effects/EffectBuffAddBall.h"
#include "effects/EffectBurst.h"
#include "effects/EffectGetGem.h"
#include "effects/EffectGetSplashPoint.h"
#include "effects/EffectLaser.h"
#include "effects/EffectMissile.h"
#include "effects/EffectParticles.h"
#include "effects/EffectScore.h"
#include "effects/EffectShake.h"
#include "effects/EffectStartItem.h"
#include "effects/EndAlertEffect.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "field/EffectArt.h"
#include "field/views/EffectLightning.h"
#include "field/views/SplashLightningEffect.h"

#include <string>

namespace {

using engine::Color;
using engine::Node;
using engine::SceneTree;
using engine::Vector2;
namespace Art = EffectArt;

engine::SpriteRenderer* AddSprite(SceneTree& tree, Node* parent, const std::string& name,
                                  const std::string& path, Vector2 size, Color color, int order) {
    Node* n = tree.CreateNode(name, parent);
    auto* sprite = n->AddBehaviour<engine::SpriteRenderer>();
    sprite->sprite = path;
    sprite->size = size;
    sprite->color = color;
    sprite->sortingOrder = order;
    return sprite;
}

// A dot burst under `parent`; add its behaviour after the dots so it finds them.
Node* AddParticles(SceneTree& tree, Node* parent, int count, Color color, int order,
                   const char* name = "Particles") {
    Node* n = tree.CreateNode(name, parent);
    for (int i = 0; i < count; ++i) {
        AddSprite(tree, n, "Dot" + std::to_string(i), Art::Field::kParticle, {0.14f, 0.14f}, color, order);
    }
    n->AddBehaviour<EffectParticles>();
    return n;
}

void AddArms(SceneTree& tree, Node* root, int count, const char* picture, Color color, int order) {
    for (int i = 0; i < count; ++i) {
        auto* arm = AddSprite(tree, root, "Arm" + std::to_string(i), picture, {0.0f, 0.0f}, color, order);
        arm->pivot = {0.0f, 0.5f};
        arm->size = {0.001f, 0.001f};  // set by the beam before it shows
    }
}

template <class Build>
void Register(const char* name, Build build) {
    if (engine::Registry::HasTemplate(name)) {
        return;
    }
    engine::Registry::RegisterTemplate(name, [name, build](SceneTree& tree, Node* parent) {
        Node* root = tree.CreateNode(name, parent);
        build(tree, root);
        return root;
    });
}

void RegisterExplosion(const char* name, unsigned hex) {
    Register(name, [hex](SceneTree& tree, Node* root) {
        const Color tint = Color::FromHex(hex);
        Node* rect = tree.CreateNode("RectShards", root);
        Node* tri = tree.CreateNode("TriShards", root);
        for (int i = 0; i < 8; ++i) {
            AddSprite(tree, rect, "Shard" + std::to_string(i), Art::Field::kShardSquare, {0.15f, 0.15f}, tint,
                      Art::kOrderExplosion);
            AddSprite(tree, tri, "Shard" + std::to_string(i), Art::Field::kShardTriangle, {0.19f, 0.19f},
                      tint, Art::kOrderExplosion);
        }
        root->AddBehaviour<EffectBrickExplosion>();
    });
}

struct BurstLook {
    const char* picture;
    float size;
    Color flash;
    Color particles;
    int particleCount;
    float startScale;
    float endScale;
    float fadeTime;
    float particleRadius;
};

void RegisterBurst(const char* name, BurstLook look) {
    Register(name, [look](SceneTree& tree, Node* root) {
        AddSprite(tree, root, "Flash", look.picture, {look.size, look.size}, look.flash,
                  Art::kOrderExplosion);
        if (look.particleCount > 0) {
            AddParticles(tree, root, look.particleCount, look.particles, Art::kOrderExplosion + 1);
        }
        auto* burst = root->AddBehaviour<EffectBurst>();
        burst->flashColor = look.flash;
        burst->particleColor = look.particles;
        burst->startScale = look.startScale;
        burst->endScale = look.endScale;
        burst->fadeTime = look.fadeTime;
        burst->particleRadius = look.particleRadius;
    });
}

}  // namespace

void RegisterEffectTemplates() {
    const Color white = Color::White();

    // Brick explosions; each template's own tint is replaced by the brick's colour when shown.
    RegisterExplosion("EffectBrickExplosionGreen", 0x3FD07A);
    RegisterExplosion("EffectBrickExplosionBlue", 0x4F8DFF);
    RegisterExplosion("EffectBrickExplosionViolet", 0xA97BFF);
    RegisterExplosion("EffectBrickExplosionRed", 0xFF5A5F);
    RegisterExplosion("EffectBrickExplosionYellow", 0xFFD84A);

    RegisterBurst("EffectBrickExplosionForce", {Art::Field::kBoom, 0.9f, Color(1.0f, 1.0f, 1.0f, 0.9f),
                                                Color::FromHex(0xCFE0FF), 8, 0.6f, 1.3f, 0.35f, 0.7f});
    RegisterBurst("EffectBoom", {Art::Field::kBoom, 1.95f, Art::kBoom, Color::FromHex(0xFFD84A), 10, 0.4f,
                                 1.15f, 0.45f, 1.2f});
    RegisterBurst("EffectMissileExplosion", {Art::Field::kBoom, 1.1f, Color::FromHex(0xFF7A5F),
                                             Color::FromHex(0xFFD84A), 8, 0.5f, 1.2f, 0.35f, 0.8f});
    RegisterBurst("EffectOpenKey",
                  {Art::Field::kUnlockBurst, 1.0f, Art::kStar, Art::kStar, 6, 0.5f, 1.5f, 0.5f, 0.7f});

    Register("EffectBoomLine", [](SceneTree& tree, Node* root) {
        AddArms(tree, root, 2, Art::Field::kBlastBeam, Art::kBlastBeam, Art::kOrderBlast);
        root->AddBehaviour<EffectBoomLine>();
    });
    Register("EffectBoomCross", [](SceneTree& tree, Node* root) {
        AddArms(tree, root, 4, Art::Field::kBlastBeam, Art::kBlastBeam, Art::kOrderBlast);
        root->AddBehaviour<EffectBoomLine>();
    });
    Register("EffectLaser", [](SceneTree& tree, Node* root) {
        AddArms(tree, root, 4, Art::Field::kLaserBeam, Art::kLaserBeam, Art::kOrderLaser);
        root->AddBehaviour<EffectLaser>();
    });

    Register("EffectScore", [white](SceneTree& tree, Node* root) {
        Node* text = tree.CreateNode("Text", root);
        auto* label = text->AddBehaviour<engine::TextRenderer>();
        label->fontSize = 0.3f;
        label->bold = true;
        label->color = white;
        label->sortingOrder = Art::kOrderScore;
        label->perCharacter = true;  // a new score per hit: no layout per value
        root->AddBehaviour<EffectScore>();
    });

    Register("EffectMissile", [white](SceneTree& tree, Node* root) {
        AddSprite(tree, root, "Missile", Art::Field::kMissile, {0.26f, 0.42f}, white, Art::kOrderMissile);
        root->AddBehaviour<EffectMissile>();
    });
    Register("EffectTarget", [](SceneTree& tree, Node* root) {
        AddSprite(tree, root, "Mark", Art::Field::kMissileTarget, {0.6f, 0.6f}, Art::kDanger,
                  Art::kOrderTarget);
        root->AddBehaviour<EffectTarget>();
    });
    Register("EffectGetGem", [white](SceneTree& tree, Node* root) {
        AddSprite(tree, root, "Gem", Art::Field::kGem, {0.3f, 0.3f}, white, Art::kOrderFlying);
        AddParticles(tree, root, 6, Art::kGem, Art::kOrderFlying + 1);
        root->AddBehaviour<EffectGetGem>();
    });
    Register("EffectGetSplashPoint", [white](SceneTree& tree, Node* root) {
        AddSprite(tree, root, "Point", Art::Field::kSplashPoint, {0.3f, 0.3f}, white, Art::kOrderFlying);
        root->AddBehaviour<EffectGetSplashPoint>();
    });
    Register("EffectAddLaser", [white](SceneTree& tree, Node* root) {
        AddSprite(tree, root, "Item", Art::BuffSprite(BUFF_TYPE::LASER_UPDOWN), {0.62f, 0.62f}, white,
                  Art::kOrderFlying);
        root->AddBehaviour<EffectAddLaser>();
    });
    Register("EffectBigBoomExplosion", [](SceneTree& tree, Node* root) {
        Node* shake = tree.CreateNode("Shake", root);
        AddSprite(tree, shake, "Flash", Art::Field::kBoom, {2.6f, 2.6f}, Color::FromHex(0xFF7A3D),
                  Art::kOrderExplosion);
        shake->AddBehaviour<EffectShake>();
        root->AddBehaviour<EffectBigBoomExplosion>();
    });
    Register("EffectBuffAddBall", [white](SceneTree& tree, Node* root) {
        AddSprite(tree, root, "Item", Art::BuffSprite(BUFF_TYPE::ADD_BALL_1), {0.62f, 0.62f}, white,
                  Art::kOrderFlying);
        root->AddBehaviour<EffectBuffAddBall>();
    });
    Register("EffectStartItem", [white](SceneTree& tree, Node* root) {
        for (int i = 0; i < EffectStartItem::kIconCount; ++i) {
            AddSprite(tree, root, "Icon" + std::to_string(i), Art::StartItemSprite(i), {0.7f, 0.7f}, white,
                      Art::kOrderFlying);
        }
        AddParticles(tree, root, 8, Art::kStar, Art::kOrderFlying + 1);
        root->AddBehaviour<EffectStartItem>();
    });
    Register("EffectAddBall", [white](SceneTree& tree, Node* root) {
        Node* show = tree.CreateNode("Root", root);
        Node* balls = tree.CreateNode("Balls", show);
        balls->SetLocalScale({0.01f, 0.01f, 1.0f});
        for (int i = 0; i < 16; ++i) {
            AddSprite(tree, balls, "Ball" + std::to_string(i), Art::BallIcon(0), {20.0f, 20.0f}, white,
                      Art::kOrderFlying);
        }
        Node* particle = AddParticles(tree, show, 8, Art::kStar, Art::kOrderFlying + 1, "Particle");
        auto* badge = particle->AddBehaviour<engine::SpriteRenderer>();
        badge->sprite = Art::Field::kAddBallDrop;
        badge->size = {0.9f, 0.45f};
        badge->sortingOrder = Art::kOrderFlying + 2;
        root->AddBehaviour<EffectAddBall>();
    });

    Register("EffectLightning", [](SceneTree& tree, Node* root) {
        for (int i = 0; i < 5; ++i) {
            Node* n = tree.CreateNode("Line" + std::to_string(i), root);
            auto* line = n->AddBehaviour<engine::LineRenderer>();
            line->width = 0.06f;
            line->color = Art::kLightning;
            line->useWorldSpace = false;
            line->sortingOrder = Art::kOrderLightning;
        }
        root->AddBehaviour<EffectLightning>();
    });
    Register("SplashLightningEffect", [](SceneTree& tree, Node* root) {
        for (int i = 0; i < 4; ++i) {
            Node* n = tree.CreateNode("Item" + std::to_string(i), root);
            auto* line = n->AddBehaviour<engine::LineRenderer>();
            line->color = Art::kLightning;
            line->sortingOrder = Art::kOrderLightning;
            n->AddBehaviour<SplashLightningEffectItem>();
        }
        root->AddBehaviour<SplashLightningEffect>();
    });
    Register("EndAlertEffect", [white](SceneTree& tree, Node* root) {
        // Built switched off: switching it on is what plays the warning.
        root->SetActive(false);
        Node* show = tree.CreateNode("Root", root);
        auto* area = AddSprite(tree, show, "Area", Art::Field::kEndAlertArea, {7.15f, 0.65f}, white,
                               Art::kOrderAlert - 1);
        (void)area;
        for (int i = 0; i < 11; ++i) {
            AddSprite(tree, show, "Alert" + std::to_string(i), Art::Field::kEndAlert, {0.64f, 0.64f}, white,
                      Art::kOrderAlert);
        }
        root->AddBehaviour<EndAlertEffect>();
    });
}
