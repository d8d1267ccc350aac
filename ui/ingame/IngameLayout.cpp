/*
 * Creates the HUD's pictures, labels and buttons and offers helpers for fitting, translating and
 * formatting their texts. The builders wrap those of SceneLayout and change the settings the HUD
 * wants different, such as touch handling and wrapping. OpenOrNotice ties in the UI manager and
 * falls back to UIPopupNotice when a popup does not open.
 */
#include "ui/ingame/IngameLayout.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/SceneLayout.h"
#include "ui/TranslateManager.h"
#include "ui/UIManager.h"
#include "ui/UIPopupNotice.h"
#include "ui/ingame/IngameKeys.h"

#include <algorithm>
#include <charconv>

namespace eui = engine::ui;
using engine::Node;
using engine::Vector2;

namespace IngameLayout {

eui::Image* Picture(Node* parent, const std::string& name, Vector2 position, Vector2 size,
                    const char* sprite) {
    eui::Image* img = SceneLayout::Panel(parent, name, position, size, sprite);
    img->raycastTarget = false;
    return img;
}

eui::Text* Label(Node* parent, const std::string& name, Vector2 position, Vector2 size, float fontSize,
                 engine::Color color, bool bold) {
    eui::Text* t = SceneLayout::Label(parent, name, position, size, "", fontSize, color, bold);
    t->wrap = false;
    t->richText = false;
    return t;
}

eui::Button* IconButton(Node* parent, const std::string& name, Vector2 position, Vector2 size,
                        const char* back, const char* icon, Vector2 iconSize) {
    eui::Image* img = SceneLayout::Panel(parent, name, position, size, back);
    Node* n = img->node();
    // A null icon gives a button with only its background.
    if (icon) {
        Picture(n, "Icon", {}, iconSize, icon);
    }
    return n->AddBehaviour<eui::Button>();
}

void SetFitted(eui::Text& text, std::string value, float fontSize) {
    text.text = std::move(value);
    text.fontSize = fontSize;
    text.wrap = false;
    const float width = text.rectTransform() ? text.rectTransform()->size().x : 0.0f;
    if (width <= 0.0f || text.text.empty()) {
        return;
    }
    // Measured at the full font size with wrapping off, so both are set before this line. With
    // width 200 and size 40, a needed width of 250 gives 40 * 200 / 250 = 32. A needed width of
    // 400 would give 20, below the floor of 24, so the size becomes 24 and wrapping is turned on.
    const float needed = text.preferredWidth();
    if (needed > width) {
        const float shrunk = fontSize * width / needed;
        text.fontSize = std::max(shrunk, fontSize * 0.6f);
        text.wrap = shrunk < fontSize * 0.6f;
    }
}

std::string Translate(std::string_view key) {
    return TranslateManager::Instance().GetTranslateText(key);
}

void FormatThousands(int value, std::string& out) {
    char digits[16];
    // Widened before the sign is flipped, because the lowest int has no positive counterpart in
    // int.
    const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    auto [end, ec] = std::to_chars(digits, digits + sizeof(digits), magnitude);
    (void)ec;
    const int count = static_cast<int>(end - digits);
    out.clear();
    if (value < 0) {
        out.push_back('-');
    }
    for (int k = 0; k < count; ++k) {
        // A comma goes in wherever the digits still to come form whole groups of three: 12345 has
        // five digits, so at k = 2 three remain and the result is "12,345".
        if (k > 0 && (count - k) % 3 == 0) {
            out.push_back(',');
        }
        out.push_back(digits[k]);
    }
}

void OpenOrNotice(const char* popupName, std::string_view titleKey, std::string_view messageKey) {
    UIManager* ui = UIManager::Instance();
    if (!ui) {
        return;
    }
    // A popup that may be opened but fails to open also ends in the notice below.
    if (ui->CanOpenPopup(popupName) && ui->OpenPopupByName(popupName)) {
        return;
    }
    std::string message = messageKey.empty() ? std::string() : Translate(messageKey) + "\n";
    message += Translate(IngameKeys::kComingSoon);
    if (auto* notice = ui->OpenPopup<UIPopupNotice>()) {
        notice->SetData(true, Translate(titleKey), message);
    }
}

}  // namespace IngameLayout
