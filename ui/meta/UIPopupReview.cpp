/*
 * Shows a popup with an explanation, five decorative stars and two buttons. Build lays out the
 * panel and fills the view's Refs, which SetTranslate and WireButtons then read. One button opens
 * the store page and closes the popup, the other just closes it.
 */
#include "ui/meta/UIPopupReview.h"

#include "art/ArtPaths.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/ServiceLinks.h"
#include "ui/SceneLayout.h"
#include "ui/ingame/IngameLayout.h"

namespace eui = engine::ui;
using engine::Color;
using engine::Node;

void UIPopupReview::SetTranslate() {
    MetaPopup::SetTranslate();
    MetaLayout::SetText(m_textExplain.Get(), "Normal71", 32.0f, 20.0f);
    MetaLayout::SetText(m_textOK.Get(), "Normal09", 40.0f, 24.0f);
    MetaLayout::SetText(m_textLater.Get(), "Normal84", 32.0f, 20.0f);
}

// Each handler keeps a Ref to the view instead of a bare pointer and does nothing when that Ref no
// longer yields a view.
void UIPopupReview::WireButtons() {
    engine::Ref<UIPopupReview> self(this);
    Wire(m_btnOK.Get(), [self] {
        if (UIPopupReview* p = self.Get()) {
            p->OnClickOK();
        }
    });
    Wire(m_btnLater.Get(), [self] {
        if (UIPopupReview* p = self.Get()) {
            p->Close();
        }
    });
}

void UIPopupReview::OnClickOK() {
    ServiceLinks::OpenStorePage();
    Close();
}

void UIPopupReview::RegisterTemplate() {
    engine::Registry::RegisterTemplate(kTemplateName, &UIPopupReview::Build);
}

Node* UIPopupReview::Build(engine::SceneTree& tree, Node* parent) {
    namespace L = IngameLayout;
    const MetaLayout::Frame f = MetaLayout::Build(tree, parent, kTemplateName, {620.0f, 760.0f}, true);
    auto* view = f.AddView<UIPopupReview>();
    view->m_titleKey = "Normal70";
    view->m_backKey = BACK_KEY::Later;
    L::Picture(f.panel, "Glow", {0.0f, 160.0f}, {360.0f, 360.0f}, ArtPaths::UI::kRewardBurst);
    for (int i = 0; i < 5; ++i) {
        // Centres the row on x = 0: i = 0 to 4 gives -192, -96, 0, 96 and 192, while y goes 170,
        // 178, 188, 178, 170, so the stars form an arch.
        const float x = (static_cast<float>(i) - 2.0f) * 96.0f;
        const float y = 170.0f + (i == 2 ? 18.0f : (i == 1 || i == 3 ? 8.0f : 0.0f));
        L::Picture(f.panel, "Star", {x, y}, {86.0f, 86.0f}, ArtPaths::UI::kStarFull);
    }
    view->m_textExplain =
        L::Label(f.panel, "Explain", {0.0f, 10.0f}, {540.0f, 130.0f}, 32.0f, Color::White(), false);
    view->m_textExplain->wrap = true;
    eui::Text* ok = nullptr;
    view->m_btnOK = SceneLayout::ButtonWithLabel(f.panel, "ok", {0.0f, -150.0f}, {400.0f, 110.0f},
                                                 ArtPaths::UI::kButtonPrimary, "", &ok);
    // The label comes back through the last argument of ButtonWithLabel and is used at once, so
    // that call has to fill it in.
    ok->color = L::kTextDark;
    view->m_textOK = ok;
    eui::Text* later = nullptr;
    view->m_btnLater = SceneLayout::ButtonWithLabel(f.panel, "later", {0.0f, -275.0f}, {300.0f, 88.0f},
                                                    ArtPaths::UI::kButtonSecondary, "", &later);
    later->color = IngameLayout::kTextSoft;
    view->m_textLater = later;
    f.Finish();
    return f.root;
}
