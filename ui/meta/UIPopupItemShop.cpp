/*
 * Sells in-game items for gems and gives them for watched ads, with two parallel row lists in
 * which the same index stands for the same item. A buy click goes to Controller::Item, or to the
 * gem shop when the balance is short. An ad click starts a numbered show; once its reward and its
 * close have both been reported, CheckAdReward launches an icon from the ad row to the buy row,
 * Update moves it, and Land grants the item. OnDisable drops a show still pending and lands a
 * running flight at once.
 */
#include "ui/meta/UIPopupItemShop.h"

#include "art/ArtPaths.h"
#include "data/DataLoad.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "progress/ControllerItem.h"
#include "services/AdManager.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"
#include "ui/ingame/IngameLayout.h"
#include "ui/ingame/IngamePopupFrame.h"
#include "ui/meta/UIItemShopItem.h"
#include "ui/meta/UIPopupShop.h"

#include <algorithm>
#include <cmath>

namespace eui = engine::ui;
using engine::Node;
using engine::Vector3;

namespace {

void PlaySound(SoundManager::SOUND_EFFECT_TYPE type) {
    if (SoundManager* s = SoundManager::Instance()) {
        s->PlayEffectSound(type);
    }
}

bool AdLoaded() {
    return AdManager::Instance().GetRewardState() == REWARD_AD_STATE::LOAD_SUCCESS;
}

}  // namespace

void UIPopupItemShop::OnEnable() {
    engine::Ref<UIPopupItemShop> self(this);
    Listen(Controller::Item::m_eventChangeItemCount, [self] {
        if (UIPopupItemShop* p = self.Get()) {
            for (const auto& row : p->m_buyRows) {
                if (UIItemShopItem* r = row.Get()) {
                    r->CountUp();
                }
            }
        }
    });
    // OnDisable needs this token to take the callback off again; without that, a further one would
    // pile up at each opening.
    m_adToken = AdManager::Instance().AddEventChangeRewardState([self](REWARD_AD_STATE) {
        if (UIPopupItemShop* p = self.Get()) {
            p->RefreshAd();
        }
    });
    MetaPopup::OnEnable();
    for (const auto& row : m_buyRows) {
        if (UIItemShopItem* r = row.Get()) {
            r->ShowCount();
        }
    }
}

void UIPopupItemShop::OnDisable() {
    AdManager::Instance().RemoveEventChangeRewardState(m_adToken);
    m_adToken = 0;
    // An ad still playing gives nothing to a closed shop.
    m_adShow = 0;
    // The ad behind this flight has been earned, so the item is granted now instead of being lost
    // with the animation.
    if (m_flyLeft >= 0.0f) {
        Land();
    }
    MetaPopup::OnDisable();
}

void UIPopupItemShop::SetTranslate() {
    MetaPopup::SetTranslate();
    for (auto* rows : {&m_buyRows, &m_adRows}) {
        for (const auto& row : *rows) {
            if (UIItemShopItem* r = row.Get()) {
                r->SetTranslate();
            }
        }
    }
}

void UIPopupItemShop::Refresh() {
    RefreshAd();
}

void UIPopupItemShop::RefreshAd() {
    const bool noAd = !AdLoaded();
    for (const auto& row : m_adRows) {
        if (UIItemShopItem* r = row.Get()) {
            r->SetNoAd(noAd);
        }
    }
}

void UIPopupItemShop::WireButtons() {
    engine::Ref<UIPopupItemShop> self(this);
    for (auto* rows : {&m_buyRows, &m_adRows}) {
        for (const auto& row : *rows) {
            UIItemShopItem* r = row.Get();
            if (!r) {
                continue;
            }
            engine::Ref<UIItemShopItem> ref(r);
            Wire(r->m_button.Get(), [self, ref] {
                UIPopupItemShop* p = self.Get();
                UIItemShopItem* item = ref.Get();
                if (p && item) {
                    item->isAd ? p->OnClickAd(*item) : p->OnClickBuy(*item);
                }
            });
        }
    }
}

void UIPopupItemShop::OnClickBuy(UIItemShopItem& row) {
    if (!row.data) {
        return;
    }
    const auto& user = Data::User::userData.saveData;
    // Without a user record the balance counts as 0. The test below is strict: at a price of 50,
    // 49 gems open the shop and 50 buy the item.
    const int gems = user ? user->gem : 0;
    if (gems < row.data->price) {
        PlaySound(SoundManager::SOUND_EFFECT_TYPE::button);
        if (UIManager* ui = UIManager::Instance()) {
            if (auto* shop = ui->OpenPopup<UIPopupShop>()) {
                shop->SetData(SHOP_TYPE::GEM);
            }
        }
        return;
    }
    PlaySound(SoundManager::SOUND_EFFECT_TYPE::gemstoneLanding);
    Controller::Item::BuyItem(*row.data);
}

void UIPopupItemShop::OnClickAd(UIItemShopItem& row) {
    // A show closed without its reward no longer blocks the row; its late reward still counts.
    if (!row.data || (m_adShow != 0 && !m_adClosed) || isFlying()) {
        return;
    }
    if (!AdLoaded()) {
        IngameText::ShowNotice("Normal99", "Normal196");
        return;
    }
    // One counter serves all instances and is raised before use, so the numbers begin at 1 and 0
    // stays free to mean no show. A callback from an earlier show carries an old number and is
    // ignored.
    static std::uint64_t s_shows = 0;
    const std::uint64_t show = ++s_shows;
    // The state is reset ahead of ShowReward, so a callback fired from inside that call would
    // already match.
    m_adShow = show;
    m_adRewarded = m_adClosed = false;
    // Keeps the row's position rather than a pointer. A row missing from the list gives
    // m_adRows.size(), which the bounds checks in CheckAdReward and Land turn into null.
    m_flyRow = static_cast<int>(
        std::find_if(m_adRows.begin(), m_adRows.end(), [&row](const auto& r) { return r.Get() == &row; }) -
        m_adRows.begin());
    engine::Ref<UIPopupItemShop> self(this);
    AdManager::Instance().ShowReward(
        REWARD_AD_TYPE::NORMAL, {},
        [self, show] {
            if (UIPopupItemShop* p = self.Get()) {
                p->OnAdClosed(show);
            }
        },
        [self, show] {
            if (UIPopupItemShop* p = self.Get()) {
                p->OnAdRewarded(show);
            }
        });
}

void UIPopupItemShop::OnAdRewarded(std::uint64_t show) {
    if (show == m_adShow && show != 0) {
        m_adRewarded = true;
        CheckAdReward();
    }
}

void UIPopupItemShop::OnAdClosed(std::uint64_t show) {
    if (show != m_adShow || show == 0) {
        return;
    }
    m_adClosed = true;
    CheckAdReward();
}

void UIPopupItemShop::CheckAdReward() {
    if (!m_adRewarded || !m_adClosed) {
        return;
    }
    // Zeroed so that a repeated notification for this show no longer matches and cannot grant a
    // second item.
    m_adShow = 0;
    const std::size_t k = static_cast<std::size_t>(m_flyRow);
    UIItemShopItem* from = k < m_adRows.size() ? m_adRows[k].Get() : nullptr;
    UIItemShopItem* to = k < m_buyRows.size() ? m_buyRows[k].Get() : nullptr;
    eui::Image* fly = m_imgFly.Get();
    // Without both icons and the flying image there is nothing to animate, so the item is given on
    // the spot, provided the ad row has data.
    if (!from || !to || !fly || !from->m_imgIcon || !to->m_imgIcon) {
        if (from && from->data) {
            Controller::Item::AddIngameAdsItem(from->data->type);
        }
        return;
    }
    m_flyFrom = from->m_imgIcon->node()->position();
    m_flyTo = to->m_imgIcon->node()->position();
    fly->SetSprite(from->m_imgIcon->sprite);
    fly->node()->SetActive(true);
    fly->node()->SetPosition(m_flyFrom);
    m_flyLeft = kFlyTime;
}

void UIPopupItemShop::Land() {
    // A negative value marks the flight as over: Update stops moving the icon and OnClickAd
    // accepts clicks again.
    m_flyLeft = -1.0f;
    if (eui::Image* fly = m_imgFly.Get()) {
        fly->node()->SetActive(false);
    }
    const std::size_t k = static_cast<std::size_t>(m_flyRow);
    UIItemShopItem* from = k < m_adRows.size() ? m_adRows[k].Get() : nullptr;
    PlaySound(SoundManager::SOUND_EFFECT_TYPE::ballCollect);
    if (from && from->data) {
        // The grant waits for the landing, so a started flight has to reach Land, either from
        // Update or from OnDisable.
        Controller::Item::AddIngameAdsItem(from->data->type);
    }
    if (eui::Image* burst = m_imgBurst.Get()) {
        burst->node()->SetPosition(m_flyTo);
        burst->node()->SetActive(true);
        m_burstLeft = 0.4f;
    }
}

void UIPopupItemShop::Update() {
    // Unscaled time keeps the flight going, and with it the grant, even while the game's time
    // scale is 0.
    const float dt = engine::Time::unscaledDeltaTime();
    if (m_flyLeft >= 0.0f) {
        m_flyLeft -= dt;
        // Progress from 0 to 1: with 0.125 s of the 0.5 s left, t is 0.75 and the scale below
        // comes to 1.5.
        const float t = std::clamp(1.0f - m_flyLeft / kFlyTime, 0.0f, 1.0f);
        if (eui::Image* fly = m_imgFly.Get()) {
            fly->node()->SetPosition(m_flyFrom + (m_flyTo - m_flyFrom) * t);
            // Ping-pong 1 -> 2 -> 1 over the flight.
            const float s = 1.0f + (1.0f - std::fabs(2.0f * t - 1.0f));
            fly->node()->SetLocalScale({s, s, 1.0f});
        }
        if (m_flyLeft <= 0.0f) {
            Land();
        }
    }
    if (m_burstLeft >= 0.0f) {
        m_burstLeft -= dt;
        if (eui::Image* burst = m_imgBurst.Get()) {
            // The 0.4 has to match the duration set in Land. With 0.1 s left, t is 0.75, which
            // gives a scale of 1.35 and an alpha of 0.25.
            const float t = std::clamp(1.0f - m_burstLeft / 0.4f, 0.0f, 1.0f);
            burst->node()->SetLocalScale({0.6f + t, 0.6f + t, 1.0f});
            burst->color.a = 1.0f - t;
            if (m_burstLeft < 0.0f) {
                burst->node()->SetActive(false);
            }
        }
    }
}

void UIPopupItemShop::RegisterTemplate() {
    engine::Registry::RegisterTemplate(kTemplateName, &UIPopupItemShop::Build);
}

Node* UIPopupItemShop::Build(engine::SceneTree& tree, Node* parent) {
    const MetaLayout::Frame f = MetaLayout::Build(tree, parent, kTemplateName, {680.0f, 780.0f}, true);
    auto* view = f.AddView<UIPopupItemShop>();
    view->m_titleKey = "Normal342";
    view->m_backKey = BACK_KEY::CloseSilent;
    const auto& items = Data::Item::items;
    // At least one column keeps the division below from hitting zero on an empty table; the second
    // loop condition then keeps that table from being indexed.
    const int columns = std::max(1, static_cast<int>(items.size()));
    const float step = 640.0f / static_cast<float>(columns);
    for (int i = 0; i < columns && i < static_cast<int>(items.size()); ++i) {
        // Centres of equal columns over a width of 640: four items give a step of 160 and x =
        // -240, -80, 80 and 240.
        const float x = -320.0f + step * (static_cast<float>(i) + 0.5f);
        UIItemShopItem* buy = UIItemShopItem::Build(f.panel, false);
        eui::RectOf(buy->node())->SetAnchoredPosition({x, 150.0f});
        buy->SetData(items[static_cast<std::size_t>(i)], false);
        // Both lists grow together, which gives an item the same index in each; the flight finds
        // its start and its target by that one index.
        view->m_buyRows.emplace_back(buy);
        UIItemShopItem* ad = UIItemShopItem::Build(f.panel, true);
        eui::RectOf(ad->node())->SetAnchoredPosition({x, -160.0f});
        ad->SetData(items[static_cast<std::size_t>(i)], true);
        view->m_adRows.emplace_back(ad);
    }
    view->m_imgBurst =
        IngameLayout::Picture(f.panel, "LandBurst", {}, {160.0f, 160.0f}, ArtPaths::UI::kRewardBurst);
    view->m_imgBurst->node()->SetActive(false);
    view->m_imgFly = IngameLayout::Picture(f.panel, "FlyItem", {}, {96.0f, 96.0f}, "");
    view->m_imgFly->node()->SetActive(false);
    f.Finish();
    return f.root;
}
