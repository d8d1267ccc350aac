#include "scenes/SceneBase.h"

#include "engine/core/Ref.h"
#include "ui/UIManager.h"

void SceneBase::OnEnable() {
    UIManager* ui = UIManager::Instance();
    if (!ui) {
        return;
    }
    // The manager may outlive this view; a callback of a scene that is gone does nothing.
    engine::Ref<SceneBase> self(this);
    ui->SetActionOpenSceneComplete(
        [self] {
            if (SceneBase* s = self.Get()) {
                s->OnLoadedComplete();
            }
        },
        [self] {
            if (SceneBase* s = self.Get()) {
                s->AndroidBackKey();
            }
        },
        [self] {
            if (SceneBase* s = self.Get()) {
                s->OnFocus();
            }
        },
        [self] {
            if (SceneBase* s = self.Get()) {
                s->OnDefocus();
            }
        });
}
