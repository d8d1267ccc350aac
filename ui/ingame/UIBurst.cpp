/*
 * Builds two particle effects as inactive child nodes, a one-shot burst and a looping dust, and
 * owns the random source shared by these screens. Callers keep the returned Particles and activate
 * its node when the effect is due.
 */
#include "ui/ingame/UIBurst.h"

#include "art/ArtPaths.h"

#include "engine/core/Node.h"
#include "engine/core/Rng.h"
#include "engine/ui/Particles.h"
#include "engine/ui/RectTransform.h"

namespace eui = engine::ui;

namespace UIBurst {

eui::Particles* Add(engine::Node* parent, const std::string& name, engine::Vector2 position,
                    engine::Color colour, int count, float speed) {
    engine::Node* n = eui::CreateRectNode(parent, name, position, {40.0f, 40.0f});
    auto* p = n->AddBehaviour<eui::Particles>();
    p->raycastTarget = false;
    auto& s = p->settings;
    s.maxParticles = count;
    s.loop = false;
    s.duration = 0.1f;
    s.rate = 0.0f;
    // With rate 0 all the dots come from this burst, and maxParticles equals it so none is held
    // back.
    s.burst = count;
    s.lifetimeMin = 0.35f;
    s.lifetimeMax = 0.7f;
    // At speed 260 the dots leave at 104 to 260, which spreads them out.
    s.speedMin = speed * 0.4f;
    s.speedMax = speed;
    s.startSize = 22.0f;
    s.endSize = 2.0f;
    s.startColor = colour;
    s.endColor = {colour.r, colour.g, colour.b, 0.0f};
    s.sprite = ArtPaths::Field::kParticle;
    n->SetActive(false);
    return p;
}

engine::Rng& Random() {
    // Constructed on first use from a fixed seed, then shared by all callers.
    static engine::Rng rng(0x5EEDu);
    return rng;
}

eui::Particles* AddDust(engine::Node* parent, const std::string& name, engine::Vector2 size) {
    engine::Node* n = eui::CreateRectNode(parent, name, {0.0f, -size.y * 0.5f}, {size.x, 10.0f});
    auto* p = n->AddBehaviour<eui::Particles>();
    p->raycastTarget = false;
    auto& s = p->settings;
    s.maxParticles = 40;
    s.loop = true;
    s.duration = 4.0f;
    // 8 motes a second living at most 5 seconds gives 40 alive, the maxParticles above.
    s.rate = 8.0f;
    s.lifetimeMin = 3.0f;
    s.lifetimeMax = 5.0f;
    s.speedMin = 30.0f;
    s.speedMax = 70.0f;
    s.angle = 90.0f;
    s.spread = 40.0f;
    s.spawnRadius = size.x * 0.5f;
    s.startSize = 10.0f;
    s.endSize = 3.0f;
    s.startColor = engine::Color::FromHex(0xFFE9A8, 0.8f);
    s.endColor = engine::Color::FromHex(0xFFE9A8, 0.0f);
    s.sprite = ArtPaths::Field::kParticle;
    n->SetActive(false);
    return p;
}

}  // namespace UIBurst
