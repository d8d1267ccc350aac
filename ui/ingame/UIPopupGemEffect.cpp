/*
 * Rains gem images onto a gem counter and credits the reward piece by piece as they land. SetData
 * cancels a running rain and starts the Rain routine, which works out the landing point, launches
 * one Fly routine per image and waits until m_effectCount, raised at each launch and lowered at
 * each landing, is back to zero. After a short pause it calls the completion callback and closes
 * the popup. Build has to fill the image array and the anchors before SetData runs.
 */
#include "ui/ingame/UIPopupGemEffect.h"

#include "art/ArtPaths.h"

#include "engine/core/Node.h"
#include "engine/core/Rng.h"
#include "engine/core/SceneTree.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Particles.h"
#include "engine/ui/RectTransform.h"
#include "progress/ControllerUser.h"
#include "ui/SafeArea.h"
#include "ui/SceneLayout.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"
#include "ui/ingame/UIBurst.h"
#include "ui/ingame/UIGem.h"
#include "util/EasingCurve.h"

#include <algorithm>

using engine::Node;
using engine::Vector2;
namespace eui = engine::ui;

// For example, u = 0.075 gives 0.5, the whole middle gives 1, u = 0.925 gives 0.7, and the gem
// lands at 0.4 rather than fully transparent.
float UIPopupGemEffect::Opacity(float u) {
    // Fades in quickly, stays solid, thins out just before it lands.
    if (u < 0.15f) {
        return u / 0.15f;
    }
    if (u > 0.85f) {
        return std::max(0.0f, 1.0f - (u - 0.85f) / 0.15f * 0.6f);
    }
    return 1.0f;
}

// Does nothing once the counter exists or when there is no anchor, so every start can call it.
void UIPopupGemEffect::EnsureCounter() {
    if (m_gem.Get() || !m_counterAnchor.Get()) {
        return;
    }
    m_gem = UIGem::Create(*tree(), m_counterAnchor.Get(), {});
    if (UIGem* g = m_gem.Get()) {
        g->SetShopButton(false);
    }
}

void UIPopupGemEffect::SetData(int gemCount, std::function<void()> onComplete) {
    EnsureCounter();
    for (auto& gem : m_arrayGem) {
        if (eui::Image* g = gem.Get()) {
            g->node()->SetActive(false);
        }
    }
    if (eui::Particles* p = m_particleArrive.Get()) {
        p->node()->SetActive(false);
    }
    StopRoutine(m_rain);
    // Old flights have to stop together with the old rain: a survivor would lower the fresh
    // m_effectCount and credit its own share on top of the new rain's.
    StopAllRoutines();
    m_effectCount = 0;
    m_rain = StartRoutine(Rain(gemCount, std::move(onComplete)));
}

engine::Routine UIPopupGemEffect::Rain(int gemCount, std::function<void()> onComplete) {
    // The counter's layout settles on the first frame it is shown.
    co_await engine::NextFrame();
    Node* root = m_rainRoot.Get();
    eui::RectTransform* rootRect = root ? eui::RectOf(root) : nullptr;
    // Fallback landing point near the top middle, used when there is no counter or rain root to
    // measure.
    Vector2 target{0.0f, 700.0f};
    if (UIGem* g = m_gem.Get(); g && rootRect) {
        target = rootRect->ScreenToLocal(g->IconScreenPoint());
    }
    if (eui::Particles* p = m_particleArrive.Get()) {
        p->rectTransform()->SetAnchoredPosition(target);
    }
    // Integer division: 20 gems give 2 per landing, so 16 are moved and 4 stay pending. Fewer than
    // 8 give a share of 0, and the rain is then only a show.
    const int share = Share(gemCount);
    engine::Rng& rng = UIBurst::Random();
    for (int i = 0; i < kRainCount; ++i) {
        const Vector2 from{rng.Range(-250.0f, 250.0f), rng.Range(-100.0f, 100.0f)};
        // Counted before the flight starts, so a flight that ends at once for lack of an image
        // lowers a count that already includes it.
        ++m_effectCount;
        StartRoutine(Fly(i, from, target, share, i == kRainCount - 1));
        co_await engine::WaitForSecondsRealtime(kInterval);
    }
    // Launches are 0.05 s apart and a flight takes 0.6 s, so the last gem starts at about 0.35 s
    // and lands at about 0.95 s; the loop holds the callback back until then.
    while (m_effectCount > 0) {
        co_await engine::NextFrame();
    }
    co_await engine::WaitForSecondsRealtime(kEndWait);
    for (auto& gem : m_arrayGem) {
        if (eui::Image* g = gem.Get()) {
            g->node()->SetActive(false);
        }
    }
    if (eui::Particles* p = m_particleArrive.Get()) {
        p->node()->SetActive(false);
    }
    if (onComplete) {
        onComplete();
    }
    // The callback may already have hidden this popup, in which case there is nothing left to
    // close.
    if (UIManager* ui = UIManager::Instance(); ui && node()->activeInHierarchy()) {
        ui->ClosePopup(this);
    }
}

// Moves one image from start to target on unscaled time, shrinking it from 1.2 to 0.7. Without an
// image the flight is skipped, yet the count and the credit below still happen, so the reward does
// not depend on the visuals.
engine::Routine UIPopupGemEffect::Fly(int index, Vector2 from, Vector2 to, int share, bool last) {
    eui::Image* gem = m_arrayGem[static_cast<std::size_t>(index)].Get();
    if (gem) {
        gem->node()->SetActive(true);
    }
    float t = 0.0f;
    while (gem && t < kFlySeconds) {
        const float u = std::min(t / kFlySeconds, 1.0f);
        const Vector2 at{Util::EasingCurve::GetValue(from.x, to.x, u, Util::EASING_TYPE::easeInQuad),
                         Util::EasingCurve::GetValue(from.y, to.y, u, Util::EASING_TYPE::easeInQuad)};
        gem->rectTransform()->SetAnchoredPosition(at);
        const float s = 1.2f + (0.7f - 1.2f) * u;
        gem->node()->SetLocalScale({s, s, 1.0f});
        gem->color.a = Opacity(u);
        co_await engine::NextFrame();
        t += engine::Time::unscaledDeltaTime();
    }
    if (gem) {
        gem->node()->SetActive(false);
    }
    --m_effectCount;
    if (share > 0) {
        // Pending falls by exactly what the balance gains, with no wait between the two calls, so
        // a rain cut short leaves no share half moved.
        Controller::User::AddPrevGem(-share);
        Controller::User::AddGem(share);
    }
    if (last) {
        SoundManager::Cues().Play("gemstoneLanding");
        if (eui::Particles* p = m_particleArrive.Get()) {
            p->node()->SetActive(true);
            p->Play();
        }
    }
}

void UIPopupGemEffect::OnDisable() {
    // Hidden mid-rain (closed by force): the gems not landed stay pending for the next start.
    m_effectCount = 0;
    PopupBase::OnDisable();
}

void UIPopupGemEffect::RegisterTemplate() {
    engine::Registry::RegisterTemplate("UIPopupGemEffect", &UIPopupGemEffect::Build);
}

Node* UIPopupGemEffect::Build(engine::SceneTree& tree, Node* parent) {
    Node* root = tree.CreateNode("UIPopupGemEffect", parent);
    eui::RectOf(root)->Stretch();
    auto* safe = root->AddBehaviour<SafeArea>();
    safe->Panel = eui::RectOf(root);
    auto* view = root->AddBehaviour<UIPopupGemEffect>();

    // Over the HUD's own counter, so the gems land where the player keeps them.
    Node* anchor = eui::CreateRectNode(root, "Counter", {-137.0f, -189.0f}, {260.0f, 76.0f}, {1.0f, 1.0f});
    view->m_counterAnchor = anchor;

    Node* rain = eui::CreateRectNode(root, "Rain", {}, {10.0f, 10.0f});
    view->m_rainRoot = rain;
    for (int i = 0; i < kRainCount; ++i) {
        eui::Image* gem =
            SceneLayout::Panel(rain, "Gem" + std::to_string(i), {}, {64.0f, 64.0f}, ArtPaths::Field::kGem);
        gem->raycastTarget = false;
        gem->node()->SetActive(false);
        view->m_arrayGem[static_cast<std::size_t>(i)] = gem;
    }
    // A child of the rain root like the gems, so the target worked out in that root's space serves
    // both.
    view->m_particleArrive = UIBurst::Add(rain, "Arrive", {}, engine::Color::FromHex(0x3DF0FF), 18);
    return root;
}
