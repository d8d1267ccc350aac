/*
 * Runs a consent page with two toggles from reset to scene change. OnEnable clears the toggles,
 * fills in the texts, listens for changes and starts FitTexts, which sizes the texts a frame
 * later. Each change lands in OnChangeToggle; once both toggles are on, it locks them and starts
 * CloseLater, whose delayed Close stores the acceptance. The handle m_close doubles as the flag
 * that closing is under way.
 */
#include "scenes/UITermsKR.h"

#include "scenes/SceneTitle.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "progress/ControllerUser.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

#include <string>

namespace eui = engine::ui;

namespace {

// A missing file gives an empty string and a warning, so the page still opens, with that text
// blank.
std::string LoadTermText(const char* path) {
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Warning(std::string("terms text \"") + path + "\" is missing");
        return {};
    }
    return *text;
}

void ResetToggle(eui::Toggle* toggle) {
    if (!toggle) {
        return;
    }
    toggle->SetIsOn(false, false);
    // An earlier pass through the page may have left the toggle locked by OnChangeToggle.
    toggle->interactable = true;
    toggle->clickSound.clear();  // the change itself plays the sound
}

}  // namespace

// Hands over the existing text node, moved under the list's content, instead of creating a new
// one. The text is already filled in, which is why SetCellData has nothing to do.
engine::Node* UITermsKR::TextSource::CreateCell(engine::Node* content) {
    eui::Text* t = text.Get();
    if (!t) {
        return nullptr;
    }
    t->node()->SetParent(content, false);
    return t->node();
}

void UITermsKR::OnEnable() {
    // The reset comes before the listeners are added below, so it cannot reach OnChangeToggle.
    ResetToggle(m_toggleUsed.Get());
    ResetToggle(m_togglePersonal.Get());
    if (eui::Text* t = m_textPersonal.Get()) {
        t->SetText(LoadTermText(kPersonalText));
    }
    if (eui::Text* t = m_textUsed.Get()) {
        t->SetText(LoadTermText(kUsedText));
    }
    engine::Ref<UITermsKR> self(this);
    auto changed = [self] {
        if (UITermsKR* v = self.Get()) {
            v->OnChangeToggle();
        }
    };
    if (eui::Toggle* t = m_toggleUsed.Get()) {
        m_tokenUsed = t->onValueChanged.Add(changed);
    }
    if (eui::Toggle* t = m_togglePersonal.Get()) {
        m_tokenPersonal = t->onValueChanged.Add(changed);
    }
    StartRoutine(FitTexts());
}

void UITermsKR::OnDisable() {
    if (eui::Toggle* t = m_toggleUsed.Get()) {
        t->onValueChanged.Remove(m_tokenUsed);
    }
    if (eui::Toggle* t = m_togglePersonal.Get()) {
        t->onValueChanged.Remove(m_tokenPersonal);
    }
    m_tokenUsed = m_tokenPersonal = 0;
}

engine::Routine UITermsKR::FitTexts() {
    // The text sizes are known once the layout has run for a frame.
    co_await engine::NextFrame();
    FitText(m_textUsed.Get(), m_scrollUsed.Get(), m_sourceUsed);
    FitText(m_textPersonal.Get(), m_scrollPersonal.Get(), m_sourcePersonal);
}

void UITermsKR::FitText(eui::Text* text, eui::ScrollList* list, TextSource& source) {
    if (!text) {
        return;
    }
    eui::RectTransform* rect = eui::RectOf(text->node());
    // The width goes first, because the preferred height of wrapped text depends on it.
    rect->SetWidth(kTextWidth);
    const float height = text->preferredHeight();
    rect->SetHeight(height);
    if (list) {
        // The source is filled before the list gets it, since the list takes its cell count and
        // height from there. The list receives a pointer to a member of this view, so the source
        // has to live as long as the list uses it.
        source.text = text;
        source.height = height;
        list->SetDataSource(&source);
        list->ReloadData();
        list->SetScrollPosition(0.0f);
    }
}

void UITermsKR::OnChangeToggle() {
    SoundManager::Cues().Play("button");
    eui::Toggle* used = m_toggleUsed.Get();
    eui::Toggle* personal = m_togglePersonal.Get();
    // With only one toggle on, nothing happens beyond the sound. The IsRunning test keeps a second
    // closing routine from starting.
    if (!used || !personal || !used->isOn() || !personal->isOn() || m_close.IsRunning()) {
        return;
    }
    // Locked so that neither acceptance can be taken back during the delay before Close stores it.
    used->interactable = false;
    personal->interactable = false;
    m_close = StartRoutine(CloseLater());
}

engine::Routine UITermsKR::CloseLater() {
    co_await engine::WaitForSeconds(kCloseDelay);
    Close();
}

void UITermsKR::Close() {
    auto& store = engine::SettingsStore::Instance();
    store.SetInt(Controller::User::kTermKR, 1);
    // Written now: an acceptance must not be asked again because the game was closed too soon.
    store.Flush();
    if (UIManager* ui = UIManager::Instance()) {
        ui->SetScene<SceneTitle>(true);
    }
}
