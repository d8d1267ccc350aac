/*
 * Shows the pass as a list of steps with a free and a premium reward on each row, and flies gems
 * to the counter when one is claimed. OnEnable takes the last cleared level and leaves loading the
 * list to the next Update. A click runs through OnClickReward to Controller::Pass and then
 * StartFly; Update moves the gems, and FinishFly settles them in the balance with CheckPrevGem. A
 * flight ends in FinishFly by its last landing, by a new claim or by OnDisable.
 */
#include "ui/meta/UIPopupPass.h"

#include "art/ArtPaths.h"
#include "data/DataLoad.h"

#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ControllerPass.h"
#include "progress/ControllerUser.h"
#include "services/AnalyticsManager.h"
#include "ui/SoundManager.h"
#include "ui/ingame/IngameLayout.h"
#include "ui/meta/UIMetaGemCounter.h"
#include "ui/meta/UIPassItem.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace eui = engine::ui;
using engine::Color;
using engine::Node;
using engine::Vector3;

namespace {
int LastClearLevel() {
    const auto clear = Data::Level::GetLastClearLevelData();
    // With nothing cleared the lookup gives the first level, which is not cleared yet.
    if (!clear || !clear->saveData || clear->saveData->state != LOCK_STATE::COMPLETE) {
        // 0 stands for nothing cleared, so JumpRow then looks for the first step with a level
        // above 0.
        return 0;
    }
    return clear->level;
}
}  // namespace

int UIPopupPass::JumpRow(int lastClearLevel) {
    const auto& steps = Data::Pass::passDatas;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Finds the first step not yet reached and leaves up to three rows above it in sight:
        // index 7 gives row 4, index 2 gives row 0. This relies on the steps being in rising level
        // order.
        if (steps[i] && steps[i]->level > lastClearLevel) {
            return std::max(0, static_cast<int>(i) - 3);
        }
    }
    // When no step lies beyond the cleared level, the list opens at the top.
    return 0;
}

void UIPopupPass::OnEnable() {
    // Read ahead of the base call, so a Refresh during it would hand the rows the current value.
    m_clearLevel = LastClearLevel();
    m_loadNextFrame = true;
    engine::Ref<UIPopupPass> self(this);
    Listen(Controller::Pass::m_eventChangePass, [self] {
        if (UIPopupPass* p = self.Get()) {
            p->Refresh();
        }
    });
    MetaPopup::OnEnable();
}

void UIPopupPass::OnDisable() {
    if (m_flyLeft > 0) {
        FinishFly();
    }
    MetaPopup::OnDisable();
}

void UIPopupPass::SetTranslate() {
    MetaPopup::SetTranslate();
    MetaLayout::SetText(m_textExplain.Get(), "Normal191", 26.0f, 18.0f);
    MetaLayout::SetText(m_textFree.Get(), "Normal20", 26.0f, 16.0f);
    MetaLayout::SetText(m_textPremium.Get(), "MetaPremium", 26.0f, 16.0f);
}

void UIPopupPass::Refresh() {
    const eui::ScrollList* list = m_scroll.Get();
    if (!list) {
        return;
    }
    for (int i = 0; i < list->cellCount(); ++i) {
        // A step without a live cell gives null here; it gets m_clearLevel through SetCellData
        // when it comes into view.
        if (Node* cell = list->GetCell(i)) {
            if (auto* row = cell->GetBehaviour<UIPassItem>()) {
                row->clearLevel = m_clearLevel;
                row->Refresh();
            }
        }
    }
}

int UIPopupPass::GetCellCount() {
    return static_cast<int>(Data::Pass::passDatas.size());
}

float UIPopupPass::GetCellHeight(int) {
    return UIPassItem::kHeight;
}

Node* UIPopupPass::CreateCell(Node* content) {
    UIPassItem* row = UIPassItem::Build(content);
    engine::Ref<UIPopupPass> self(this);
    engine::Ref<UIPassItem> ref(row);
    // One handler per reward button, with isFree captured by value so that each keeps its own
    // side. They are added on creation and not in SetCellData, which can run many times for one
    // cell.
    for (const bool isFree : {true, false}) {
        eui::Button* b = (isFree ? row->m_free : row->m_premium).button.Get();
        b->onClick.Add([self, ref, isFree] {
            UIPopupPass* p = self.Get();
            UIPassItem* r = ref.Get();
            if (p && r && p->IsOpenComplete()) {
                p->OnClickReward(*r, isFree);
            }
        });
    }
    return row->node();
}

void UIPopupPass::SetCellData(Node* cell, int index) {
    if (auto* row = cell->GetBehaviour<UIPassItem>()) {
        row->SetData(Data::Pass::passDatas[static_cast<std::size_t>(index)], m_clearLevel);
    }
}

UIPassItem* UIPopupPass::FindRow(int stepIndex) const {
    const eui::ScrollList* list = m_scroll.Get();
    for (int i = 0; list && i < list->cellCount(); ++i) {
        Node* cell = list->GetCell(i);
        auto* row = cell ? cell->GetBehaviour<UIPassItem>() : nullptr;
        // Matches the step's own index field, which need not equal the list position i.
        if (row && row->data && row->data->index == stepIndex) {
            return row;
        }
    }
    return nullptr;
}

void UIPopupPass::OnClickReward(UIPassItem& row, bool isFree) {
    if (!row.data || row.IsLocked() || row.IsCollected(isFree)) {
        return;
    }
    // Nothing below runs when the controller refuses, so the analytics event and the flight stand
    // for a reward that went through.
    if (!Controller::Pass::GetReward(*row.data, isFree)) {
        return;
    }
    // GetReward is not given this amount; it goes to the analytics event and to the counter's
    // steps during the flight.
    const int amount = isFree ? UIPassItem::kFreeGems : UIPassItem::kPremiumGems;
    AnalyticsManager::Instance().GetGem(engine::Format("pass_{0}", row.data->index), std::to_string(amount));
    const UIPassItem::Reward& reward = isFree ? row.m_free : row.m_premium;
    const eui::Image* gem = reward.gem.Get();
    StartFly(gem ? gem->node()->position() : row.node()->position(), amount);
    row.Refresh();
}

void UIPopupPass::StartFly(Vector3 from, int amount) {
    if (m_flyLeft > 0) {
        FinishFly();  // one flight at a time: the earlier gems land at once
    }
    UIMetaGemCounter* counter = m_gemCounter.Get();
    if (!counter) {
        // With no counter to fly to, the pending gems are settled at once.
        Controller::User::CheckPrevGem();
        return;
    }
    m_counterBase = counter->shownGems();
    m_flyAmount = amount;
    m_flyLanded = 0;
    m_flyFrom = from;
    // Counts the gems still to land, not seconds; above 0 means that a flight is running.
    m_flyLeft = kFlyGems;
    for (int k = 0; k < kFlyGems; ++k) {
        // Negative start times hold the gems back in turn: gem 0 leaves at once, gem 3 after three
        // times kFlyStagger.
        m_flyT[static_cast<std::size_t>(k)] = -kFlyStagger * static_cast<float>(k);
        if (eui::Image* g = m_imgFlyGems[static_cast<std::size_t>(k)].Get()) {
            g->node()->SetPosition(from);
            g->node()->SetActive(false);
        }
    }
}

void UIPopupPass::FinishFly() {
    m_flyLeft = 0;
    for (const auto& ref : m_imgFlyGems) {
        if (eui::Image* g = ref.Get()) {
            g->node()->SetActive(false);
        }
    }
    Controller::User::CheckPrevGem();  // the pending gems enter the balance; the counter follows
}

void UIPopupPass::Update() {
    if (m_loadNextFrame) {
        m_loadNextFrame = false;
        if (eui::ScrollList* list = m_scroll.Get()) {
            list->SetDataSource(this);
            list->ReloadData();
            list->JumpToIndex(JumpRow(m_clearLevel));
        }
    }
    if (m_flyLeft <= 0) {
        return;
    }
    UIMetaGemCounter* counter = m_gemCounter.Get();
    // The target is read again on each frame, so the gems still arrive if the counter moves.
    const Vector3 to = counter ? counter->GemWorldPosition() : m_flyFrom;
    const float dt = engine::Time::unscaledDeltaTime();
    for (int k = 0; k < kFlyGems; ++k) {
        float& t = m_flyT[static_cast<std::size_t>(k)];
        eui::Image* g = m_imgFlyGems[static_cast<std::size_t>(k)].Get();
        if (t > kFlyTime || !g) {
            continue;
        }
        t += dt;
        if (t < 0.0f) {
            continue;
        }
        g->node()->SetActive(true);
        const float u = std::min(1.0f, t / kFlyTime);
        // Out and up first, then into the counter: a curve through a side point.
        const float side =
            (static_cast<float>(k % 2) * 2.0f - 1.0f) * 60.0f * (1.0f + static_cast<float>(k) * 0.2f);
        // Brings the offsets of the side point from the gem's own units into world units, so the
        // curve keeps its shape at another canvas scale.
        const float scale = g->node()->lossyScale().x;
        // The sideways offset alternates and widens from gem to gem: before scaling it is -60 for
        // k = 0, 72 for k = 1 and -84 for k = 2.
        const Vector3 mid = (m_flyFrom + to) * 0.5f + Vector3{side * scale, 80.0f * scale, 0.0f};
        const float a = 1.0f - u;
        // A quadratic Bezier curve whose weights add up to 1: at u = 0.5 they are 0.25, 0.5 and
        // 0.25, and at u = 1 the gem sits exactly on the target.
        const Vector3 p = m_flyFrom * (a * a) + mid * (2.0f * a * u) + to * (u * u);
        g->node()->SetPosition(p);
        if (t >= kFlyTime) {
            g->node()->SetActive(false);
            ++m_flyLanded;
            --m_flyLeft;
            if (SoundManager* s = SoundManager::Instance()) {
                s->PlayEffectSound(SoundManager::SOUND_EFFECT_TYPE::gemstoneLanding);
            }
            // The last landing goes to FinishFly, where the counter follows the settled balance.
            // Earlier ones show a share: with half of the gems landed, the base plus half of the
            // amount. Multiplying first keeps an integer division from cutting that share to 0.
            if (m_flyLeft == 0) {
                FinishFly();
            } else if (counter) {
                counter->Show(m_counterBase + m_flyAmount * m_flyLanded / kFlyGems);
            }
        }
    }
}

void UIPopupPass::RegisterTemplate() {
    engine::Registry::RegisterTemplate(kTemplateName, &UIPopupPass::Build);
}

Node* UIPopupPass::Build(engine::SceneTree& tree, Node* parent) {
    namespace L = IngameLayout;
    const MetaLayout::Frame f = MetaLayout::Build(tree, parent, kTemplateName, {680.0f, 1160.0f}, true);
    auto* view = f.AddView<UIPopupPass>();
    view->m_titleKey = "Normal348";
    view->m_textExplain =
        L::Label(f.panel, "Explain", {0.0f, 460.0f}, {600.0f, 70.0f}, 26.0f, L::kTextSoft, false);
    view->m_textExplain->wrap = true;
    eui::Image* freeHead =
        L::Picture(f.panel, "FreeHeader", {0.0f, 390.0f}, {190.0f, 50.0f}, ArtPaths::Meta::kTrackHeader);
    view->m_textFree =
        L::Label(freeHead->node(), "Label", {0.0f, 2.0f}, {170.0f, 40.0f}, 26.0f, Color::White(), true);
    eui::Image* premiumHead =
        L::Picture(f.panel, "PremiumHeader", {210.0f, 390.0f}, {190.0f, 50.0f}, ArtPaths::Meta::kTrackHeader);
    view->m_textPremium =
        L::Label(premiumHead->node(), "Label", {0.0f, 2.0f}, {170.0f, 40.0f}, 26.0f, L::kStarColour, true);
    view->m_scroll = MetaLayout::List(f.panel, "Steps", {0.0f, -96.0f}, {660.0f, 920.0f});
    for (int k = 0; k < kFlyGems; ++k) {
        eui::Image* g = L::Picture(f.root, "FlyGem", {}, {44.0f, 44.0f}, ArtPaths::Field::kGem);
        // Hidden until Update brings the gem out once its start delay has passed.
        g->node()->SetActive(false);
        view->m_imgFlyGems[static_cast<std::size_t>(k)] = g;
    }
    f.Finish();
    return f.root;
}
