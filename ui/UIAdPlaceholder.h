#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "services/AdPlaceholder.h"

namespace engine {
class Node;
class SceneTree;
}  // namespace engine
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// The simulated rewarded ad on screen: a full-screen page over everything (popups included) with
// an "Ad" title, the seconds until the reward and a close button. Closing before the countdown
// ends earns nothing. It lives on its own canvas that survives scene changes.
class UIAdPlaceholder : public engine::Behaviour, public IAdPlaceholderView {
public:
    static constexpr int kSortingOrder = 5000;  // above the UI manager's canvas

    engine::Ref<engine::Node> m_objScreen;
    engine::Ref<engine::ui::Text> m_textTitle;
    engine::Ref<engine::ui::Text> m_textSeconds;
    engine::Ref<engine::ui::Text> m_textHint;
    engine::Ref<engine::ui::Button> m_btnClose;

    // The view of the running game, made in the current scene tree on first use.
    static UIAdPlaceholder* Instance();
    // The view as the ad network sees it (made when the first ad shows).
    static IAdPlaceholderView* View();

    void Show(AdPlaceholder& ad) override;
    void Hide() override;
    bool isShowing() const { return m_ad != nullptr; }

    void Update() override;
    void OnDestroy() override;

    static engine::Node* Build(engine::SceneTree& tree);

private:
    void Draw();
    AdPlaceholder* m_ad = nullptr;
    int m_shownSeconds = -1;
    bool m_shownEarned = false;
    engine::Event::Token m_closeToken = 0;
};
