#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "ui/PopupBase.h"

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {
class Node;
}
class UIFadeOutIn;
class UIPopupBack;

enum class FADE_STATE {
    NONE = 0,
    FADE_OUT = 1,
    FADE_IN = 2,
};

// A scene class as the UI manager records it: the name of the scene it loads. A scene class T
// names its scene with `static constexpr std::string_view SceneName = "SceneGame";`.
struct SceneClass {
    std::string sceneName;

    bool empty() const { return sceneName.empty(); }
    bool operator==(const SceneClass&) const = default;
    template <class T>
    static SceneClass Of() {
        return SceneClass{std::string(T::SceneName)};
    }
};

// Name of a popup class's view template: `T::kTemplateName` when the class declares it, else the
// class's own name ("UIPopupPause").
std::string PopupClassName(const std::type_info& type);
std::string PopupClassName(const std::type_index& type);
template <class T>
std::string PopupTemplateName() {
    if constexpr (requires { T::kTemplateName; }) {
        return std::string(T::kTemplateName);
    } else {
        return PopupClassName(typeid(T));
    }
}

// The single, persistent owner of screen navigation: scene changes (with or without a fade), the
// stack of popups over the scene with one shared back panel under the top popup that wants it,
// full-screen fades on real time, and the routing of the device back key. Popup views are made
// from their template the first time they open and are kept (hidden) after they close.
class UIManager : public engine::Behaviour {
public:
    using Action = std::function<void()>;
    using Predicate = std::function<bool()>;

    // A popup on the stack or in the cache. Records are equal when they hold the same view.
    struct PopupData {
        bool isEnable = false;
        engine::Ref<PopupBase> popupBase;
        float backAlpha = 0.9f;
        bool isBackRaycastTarget = true;
        bool isBackSort = true;

        bool operator==(const PopupData& o) const { return popupBase.Get() == o.popupBase.Get(); }
    };

    // The manager; made from the "UIManager" view template (a built-in one unless the game
    // registers its own) when there is none yet. Null only when no scene tree exists.
    static UIManager* Instance();
    // Registers the built-in "UIManager" view (canvas, popup root, back panel, fade overlay) and
    // the empty "SceneEmpty" scene, unless they are registered already.
    static void RegisterDefaults();

    // --- Scenes. Each change runs as a routine on the manager. ---
    template <class T>
    void SetScene(bool withFade, Action onCompleteFadeOut = {}, Action onCompleteFadeIn = {}) {
        SetScene(SceneClass::Of<T>(), withFade, std::move(onCompleteFadeOut), std::move(onCompleteFadeIn));
    }
    template <class T>
    void SetScene(Predicate isShowNextScene, Action onCompleteFadeOut = {}, Action onCompleteFadeIn = {}) {
        SetScene(SceneClass::Of<T>(), std::move(isShowNextScene), std::move(onCompleteFadeOut),
                 std::move(onCompleteFadeIn));
    }
    template <class T>
    void OpenScene(bool withFade, Action onCompleteFadeOut = {}, Action onCompleteFadeIn = {}) {
        OpenScene(SceneClass::Of<T>(), withFade, std::move(onCompleteFadeOut), std::move(onCompleteFadeIn));
    }
    template <class T>
    void OpenScene(Predicate waitFadeOutUntilTrue, Action onCompleteFadeOut = {},
                   Action onCompleteFadeIn = {}) {
        OpenScene(SceneClass::Of<T>(), std::move(waitFadeOutUntilTrue), std::move(onCompleteFadeOut),
                  std::move(onCompleteFadeIn));
    }
    // Clears the history, then changes to the scene.
    void SetScene(const SceneClass& scene, bool withFade, Action onCompleteFadeOut = {},
                  Action onCompleteFadeIn = {});
    // Clears the history, then changes with a fade, holding the black screen until the predicate holds.
    void SetScene(const SceneClass& scene, Predicate isShowNextScene, Action onCompleteFadeOut = {},
                  Action onCompleteFadeIn = {});
    // Changes to the scene, keeping the history.
    void OpenScene(const SceneClass& scene, bool withFade, Action onCompleteFadeOut = {},
                   Action onCompleteFadeIn = {});
    void OpenScene(const SceneClass& scene, Predicate waitFadeOutUntilTrue, Action onCompleteFadeOut = {},
                   Action onCompleteFadeIn = {});
    // Goes to the scene before the current one (it leaves the history and is recorded again when it
    // opens); nothing when the history holds fewer than two scenes.
    void BackScene(bool withFade, Action onCompleteFadeOut = {}, Action onCompleteFadeIn = {});
    void BackScene(Predicate waitFadeOutUntilTrue, Action onCompleteFadeOut = {},
                   Action onCompleteFadeIn = {});
    // Last history entry (empty when none).
    SceneClass GetCurrentScene() const;
    // Second-to-last entry (empty when the history has at most one).
    SceneClass GetPrevScene() const;
    // The current scene's callbacks; a scene sets them when its view is shown.
    void SetActionOpenSceneComplete(Action onCompleteOpenScene, Action onBackKeyScene, Action onFocusScene,
                                    Action onDefocusScene);

    // --- Popups. ---
    // Opens popup class T on top of the stack (moving it there when it is open already); null when
    // its view cannot be made.
    template <class T>
    T* OpenPopup(float backAlpha = 0.9f, bool isBackRaycastTarget = true, bool isBackSort = true) {
        return static_cast<T*>(
            OpenPopup(typeid(T), PopupTemplateName<T>(), backAlpha, isBackRaycastTarget, isBackSort));
    }
    PopupBase* OpenPopup(const std::type_info& type, const std::string& templateName, float backAlpha,
                         bool isBackRaycastTarget, bool isBackSort);
    // Opens the popup of that view template (its class is whatever the view holds): for callers
    // that sit below the popup's own code. Null when no such view can be made.
    PopupBase* OpenPopupByName(const std::string& templateName, float backAlpha = 0.9f,
                               bool isBackRaycastTarget = true, bool isBackSort = true);
    // Whether OpenPopupByName could show that popup (its template is registered or its view made).
    bool CanOpenPopup(const std::string& templateName) const;
    // Closes that popup at once (no animation).
    void ClosePopup(PopupBase* popup);
    // Closes the first open popup of exactly class T.
    template <class T>
    void ClosePopup() {
        ClosePopup(typeid(T));
    }
    void ClosePopup(const std::type_info& type);
    // Closes every open popup from the top down: animated ones play their close animation (and leave
    // the stack when it ends), the others close at once.
    void CloseAllPopup();
    // First open popup (from the bottom) of exactly class T, or null.
    template <class T>
    T* GetOpenPopup() const {
        return static_cast<T*>(GetOpenPopup(typeid(T)));
    }
    PopupBase* GetOpenPopup(const std::type_info& type) const;
    PopupBase* GetCurrentOpenPopup() const;
    // Routes one device back-key press to the top popup, else to the scene; whether something took it.
    bool AndroidBackKey();

    // --- Fades and the back panel. ---
    engine::RoutineHandle FadeOut(float fadeTime, Action onCompleteFadeOut = {});
    engine::RoutineHandle FadeIn(float fadeTime, Action onCompleteFadeIn = {});
    engine::RoutineHandle FadeInOut(Action onCompleteFadeOut = {}, Action onCompleteFadeIn = {});
    void SetScreenBlack(bool isActive);
    void SetActivePopupBack(bool isActive);
    void SetBackTransparent(float alpha);
    void SetBackRaycastTarget(bool isActive);

    // Releases pictures and sounds nothing uses any more; run while the screen is black between two
    // scenes. Empty until the asset owners install it.
    static std::function<void()> releaseUnusedAssets;

    UIFadeOutIn* fadeOutIn = nullptr;
    std::vector<SceneClass> listOpenScene;

    FADE_STATE sceneFadeState() const { return m_sceneFadeState; }
    const std::vector<PopupData>& openPopups() const { return m_listOpenPopup; }
    const std::vector<PopupData>& cachedPopups() const { return m_listCachedPopup; }
    engine::Node* popupRoot() const { return m_transRootPopup.Get(); }
    UIPopupBack* popupBack() const;

    void Awake() override;
    // Keyboard and gamepad focus among the top popup's buttons.
    void Update() override;
    void OnDestroy() override;

private:
    void EnsureParts();
    PopupBase* OpenPopupOf(const std::type_info* type, const std::string& templateName, float backAlpha,
                           bool isBackRaycastTarget, bool isBackSort);
    void ChangeScene(const SceneClass& scene, bool withFade, Predicate wait, Action onCompleteFadeOut,
                     Action onCompleteFadeIn);
    engine::Routine ChangeSceneFade(SceneClass scene, Predicate wait, Action onCompleteFadeOut,
                                    Action onCompleteFadeIn);
    engine::Routine ChangeSceneDirect(SceneClass scene, Action onCompleteFadeOut);
    engine::Routine LoadSceneAndWait(std::string name);
    void RecordScene(const SceneClass& scene);
    void ClearSceneCallbacks();
    void DefocusTop();
    void FocusTop();
    void PlacePopupBack();
    void Prune();
    int FindOpen(const PopupBase* popup) const;
    engine::Node* ViewOf(const PopupBase* popup) const;
    void FailOpen(const std::string& templateName);

    engine::Ref<UIPopupBack> m_popupBack;
    engine::Ref<engine::Node> m_transRootPopup;
    engine::Ref<engine::Node> m_staging;  // inactive holder where new popup views are built
    FADE_STATE m_sceneFadeState = FADE_STATE::NONE;
    std::vector<PopupData> m_listOpenPopup;
    std::vector<PopupData> m_listCachedPopup;
    std::vector<std::type_index> m_cachedTypes;  // class of each cached popup, same order
    Action m_onCompleteOpenScene;
    Action m_onBackKeyScene;
    Action m_onFocusScene;
    Action m_onDefocusScene;
    // The scene that set the callbacks is being unloaded: they are kept (the back key is still
    // swallowed) but never called, until the next scene sets its own.
    bool m_sceneCallbacksStale = false;
};
