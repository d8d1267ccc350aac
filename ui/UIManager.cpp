/*
 * Runs scene changes, a stack of popups with one shared back panel, and a full-screen fade from a
 * single node kept across scene loads. Scene changes are coroutines that pass through an empty
 * scene before the target, and the history is updated between the two loads. Opening a popup takes
 * its view from a cache or builds it from a template, puts its record on the stack and places the
 * panel; closing hides the view but keeps it cached. Scene callbacks go stale once a load is
 * requested, so they stay silent until a scene sets new ones.
 */
#include "ui/UIManager.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/PopupBaseAnimation.h"
#include "ui/SoundManager.h"
#include "ui/UIFadeOutIn.h"
#include "ui/UIKeyHelp.h"
#include "ui/UIPopupBack.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

using engine::Log;
using engine::Node;
using engine::Ref;
using engine::Routine;
using engine::SceneTree;
namespace eui = engine::ui;

namespace {
// Above every scene canvas: popups and the fade cover the scene's own UI.
constexpr int kCanvasSortingOrder = 1000;
// Loaded between two real scenes, so the old one is gone before the next one is loaded.
constexpr const char* kEmptyScene = "SceneEmpty";
// Short enough to turn the screen black in the frame the change starts.
constexpr float kInstantFade = 0.000001f;

// May still point at a manager of another tree, which is why Instance() compares trees before
// using it.
Ref<UIManager> g_instance;
}  // namespace

std::function<void()> UIManager::releaseUnusedAssets;

// Both overloads share one implementation, so a type_info and a cached type_index of the same
// class give the same name.
std::string PopupClassName(const std::type_info& type) {
    return PopupClassName(std::type_index(type));
}

// Cuts the demangled name after its last "::", so "game::UIPopupPause" gives "UIPopupPause". If
// demangling fails, the raw type name goes through the same cut.
std::string PopupClassName(const std::type_index& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the buffer has to be released with
    // std::free; the name is copied into a string before that happens.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// --- Instance and parts ---

void UIManager::RegisterDefaults() {
    // A template the game registered earlier under this name is kept, and EnsureParts later adds
    // whatever parts it lacks.
    if (!engine::Registry::HasTemplate("UIManager")) {
        engine::Registry::RegisterTemplate("UIManager", [](SceneTree& tree, Node* parent) {
            Node* root = tree.CreateNode("UIManager", parent);
            // The canvas goes on before the manager, so EnsureParts finds this one instead of
            // adding its own.
            root->AddBehaviour<eui::Canvas>()->sortingOrder = kCanvasSortingOrder;
            root->AddBehaviour<UIManager>();
            return root;
        });
    }
    if (!engine::Registry::HasScene(kEmptyScene)) {
        engine::Registry::RegisterScene(kEmptyScene, [](SceneTree&) {});
    }
}

// Out of line: a Ref resolves to its type only where the type is complete.
UIPopupBack* UIManager::popupBack() const {
    return m_popupBack.Get();
}

// Tries the remembered manager, then searches the roots of the current tree, and only then builds
// one. A manager that is being destroyed or belongs to another tree is passed over.
UIManager* UIManager::Instance() {
    SceneTree* tree = SceneTree::Current();
    if (UIManager* m = g_instance.Get(); m && m->tree() == tree && !m->node()->IsDestroying()) {
        return m;
    }
    if (!tree) {
        Log::Error("UIManager: no scene tree");
        return nullptr;
    }
    for (int k = 0; k < tree->rootCount(); ++k) {
        Node* root = tree->GetRoot(k);
        if (root->IsDestroying()) {
            continue;
        }
        if (UIManager* m = root->GetBehaviourInChildren<UIManager>(true)) {
            g_instance = m;
            return m;
        }
    }
    // Needed before Instantiate: on the first call nothing may have registered the "UIManager"
    // template yet.
    RegisterDefaults();
    Node* view = tree->Instantiate("UIManager");
    if (!view) {
        return nullptr;
    }
    view->SetLocalPosition({});
    view->SetLocalEulerAngles({});
    view->SetLocalScale(engine::Vector3::One());
    if (auto* canvas = view->GetBehaviour<eui::Canvas>()) {
        canvas->Refresh();  // a canvas root sits where the screen is, not at the origin
    }
    UIManager* m = view->GetBehaviourInChildren<UIManager>(true);
    if (!m) {
        m = view->AddBehaviour<UIManager>();  // a game template without the behaviour
    }
    g_instance = m;
    return m;
}

// Keeps the node alive through the scene loads the manager itself requests; otherwise its own
// change routines would go down with the old scene.
void UIManager::Awake() {
    if (!g_instance) {
        g_instance = this;
    }
    tree()->DontDestroyOnLoad(node());
    RegisterDefaults();
    EnsureParts();
}

void UIManager::OnDestroy() {
    // Only the remembered manager clears the reference, so destroying a second one does not make
    // Instance() forget the first.
    if (g_instance.Get() == this) {
        g_instance.Reset();
    }
}

// Looks each part up by node name and creates only what is missing, so a game template can bring
// its own "PopupRoot", "PopupBack", "FadeOutIn", "Fade" or "Staging". When both are created here,
// the fade node comes after the popup root and so lies over the popups.
void UIManager::EnsureParts() {
    Node* root = node();
    eui::Canvas* canvas = eui::CanvasOf(root);
    if (!canvas) {
        canvas = root->AddBehaviour<eui::Canvas>();
        canvas->sortingOrder = kCanvasSortingOrder;
    }
    canvas->sound = &SoundManager::Cues();
    Node* popupRoot = root->Find("PopupRoot");
    if (!popupRoot) {
        popupRoot = eui::CreateStretchNode(root, "PopupRoot");
    }
    m_transRootPopup = popupRoot;

    Node* backNode = popupRoot->Find("PopupBack");
    if (!backNode) {
        backNode = eui::CreateStretchNode(popupRoot, "PopupBack");
        // Hidden until PlacePopupBack finds an open popup that wants it.
        backNode->SetActive(false);
    }
    auto* back = backNode->GetBehaviour<UIPopupBack>();
    if (!back) {
        back = backNode->AddBehaviour<UIPopupBack>();
    }
    // An image already assigned by the template is left as it is; the dark color is given only to
    // an image created here.
    if (!back->m_imgBack) {
        auto* img = backNode->GetBehaviour<eui::Image>();
        if (!img) {
            img = backNode->AddBehaviour<eui::Image>();
            img->color = engine::Color{0, 0, 0, 0.9f};
        }
        back->m_imgBack = img;
    }
    m_popupBack = back;

    Node* fadeNode = root->Find("FadeOutIn");
    if (!fadeNode) {
        fadeNode = eui::CreateStretchNode(root, "FadeOutIn");
    }
    auto* fade = fadeNode->GetBehaviour<UIFadeOutIn>();
    if (!fade) {
        fade = fadeNode->AddBehaviour<UIFadeOutIn>();
    }
    if (!fade->m_imgFade) {
        Node* imgNode = fadeNode->Find("Fade");
        if (!imgNode) {
            imgNode = eui::CreateStretchNode(fadeNode, "Fade");
            // Starts inactive, since an active black image stretched over the screen would cover
            // the game before any fade was asked for.
            imgNode->SetActive(false);
        }
        auto* img = imgNode->GetBehaviour<eui::Image>();
        if (!img) {
            img = imgNode->AddBehaviour<eui::Image>();
            img->color = engine::Color::Black();
        }
        fade->m_imgFade = img;
    }
    fadeOutIn = fade;

    Node* staging = root->Find("Staging");
    if (!staging) {
        staging = eui::CreateStretchNode(root, "Staging");
    }
    // Switched off even when the template supplied it, because OpenPopupOf relies on new views
    // staying asleep under it.
    staging->SetActive(false);
    m_staging = staging;
}

// --- Scenes ---

void UIManager::SetScene(const SceneClass& scene, bool withFade, Action onCompleteFadeOut,
                         Action onCompleteFadeIn) {
    // The history is emptied at once, but the new scene is recorded only after the empty scene has
    // loaded; until then GetCurrentScene() returns an empty SceneClass.
    listOpenScene.clear();
    ChangeScene(scene, withFade, {}, std::move(onCompleteFadeOut), std::move(onCompleteFadeIn));
}

void UIManager::SetScene(const SceneClass& scene, Predicate isShowNextScene, Action onCompleteFadeOut,
                         Action onCompleteFadeIn) {
    // Passing a predicate implies a fade, because only the fade routine waits on one.
    listOpenScene.clear();
    ChangeScene(scene, true, std::move(isShowNextScene), std::move(onCompleteFadeOut),
                std::move(onCompleteFadeIn));
}

void UIManager::OpenScene(const SceneClass& scene, bool withFade, Action onCompleteFadeOut,
                          Action onCompleteFadeIn) {
    ChangeScene(scene, withFade, {}, std::move(onCompleteFadeOut), std::move(onCompleteFadeIn));
}

void UIManager::OpenScene(const SceneClass& scene, Predicate waitFadeOutUntilTrue, Action onCompleteFadeOut,
                          Action onCompleteFadeIn) {
    ChangeScene(scene, true, std::move(waitFadeOutUntilTrue), std::move(onCompleteFadeOut),
                std::move(onCompleteFadeIn));
}

void UIManager::BackScene(bool withFade, Action onCompleteFadeOut, Action onCompleteFadeIn) {
    if (listOpenScene.size() < 2) {
        return;
    }
    // Copied out first, because the erase invalidates references into the vector. With [A, B, C],
    // B is removed to leave [A, C], and RecordScene later makes it [A, C, B], so another BackScene
    // would go to C.
    SceneClass prev = listOpenScene[listOpenScene.size() - 2];
    listOpenScene.erase(listOpenScene.end() - 2);
    ChangeScene(prev, withFade, {}, std::move(onCompleteFadeOut), std::move(onCompleteFadeIn));
}

void UIManager::BackScene(Predicate waitFadeOutUntilTrue, Action onCompleteFadeOut, Action onCompleteFadeIn) {
    if (listOpenScene.size() < 2) {
        return;
    }
    // Same history step as in the overload above: the target leaves its old place now and is
    // appended again by RecordScene.
    SceneClass prev = listOpenScene[listOpenScene.size() - 2];
    listOpenScene.erase(listOpenScene.end() - 2);
    ChangeScene(prev, true, std::move(waitFadeOutUntilTrue), std::move(onCompleteFadeOut),
                std::move(onCompleteFadeIn));
}

SceneClass UIManager::GetCurrentScene() const {
    return listOpenScene.empty() ? SceneClass{} : listOpenScene.back();
}

SceneClass UIManager::GetPrevScene() const {
    return listOpenScene.size() < 2 ? SceneClass{} : listOpenScene[listOpenScene.size() - 2];
}

// Replaces all four callbacks together and clears the stale mark, so a scene must call this after
// its own load was requested; an earlier call would be marked stale again by LoadSceneAndWait.
void UIManager::SetActionOpenSceneComplete(Action onCompleteOpenScene, Action onBackKeyScene,
                                           Action onFocusScene, Action onDefocusScene) {
    m_onCompleteOpenScene = std::move(onCompleteOpenScene);
    m_onBackKeyScene = std::move(onBackKeyScene);
    m_onFocusScene = std::move(onFocusScene);
    m_onDefocusScene = std::move(onDefocusScene);
    m_sceneCallbacksStale = false;
}

// Common entry of SetScene, OpenScene and BackScene. The direct path has no fade, so it takes
// neither the predicate nor the fade-in callback.
void UIManager::ChangeScene(const SceneClass& scene, bool withFade, Predicate wait, Action onCompleteFadeOut,
                            Action onCompleteFadeIn) {
    if (scene.empty()) {
        Log::Error("UIManager: a scene change needs a scene name");
        return;
    }
    if (withFade) {
        StartRoutine(ChangeSceneFade(scene, std::move(wait), std::move(onCompleteFadeOut),
                                     std::move(onCompleteFadeIn)));
    } else {
        StartRoutine(ChangeSceneDirect(scene, std::move(onCompleteFadeOut)));
    }
}

// The name is taken by value because a coroutine outlives the call that started it; a reference
// parameter could dangle after the first suspension.
Routine UIManager::LoadSceneAndWait(std::string name) {
    // The old scene goes at the end of this frame: its callbacks must not run from here on.
    m_sceneCallbacksStale = true;
    if (!tree()->LoadScene(name)) {
        co_return;  // the tree logged the unknown name
    }
    co_await engine::NextFrame();  // loads are applied at the end of the frame
}

void UIManager::RecordScene(const SceneClass& scene) {
    // Removing the scene before appending keeps each scene in the history once, with the current
    // one last: opening A on [A, B] gives [B, A].
    std::erase(listOpenScene, scene);
    listOpenScene.push_back(scene);
}

// Order matters here: black screen, empty scene, fade-out callback, optional wait, target scene,
// asset release, fade-in, then the scene's own completion callback. The parameters are values so
// that they live in the coroutine frame; BackScene, for one, passes a local that is gone by the
// first resume.
Routine UIManager::ChangeSceneFade(SceneClass scene, Predicate wait, Action onCompleteFadeOut,
                                   Action onCompleteFadeIn) {
    // Anything but NONE makes AndroidBackKey swallow presses meant for the scene until the last
    // line of this routine.
    m_sceneFadeState = FADE_STATE::FADE_OUT;
    if (fadeOutIn) {
        fadeOutIn->FadeOut(kInstantFade, {});
    }
    co_await LoadSceneAndWait(kEmptyScene);
    if (onCompleteFadeOut) {
        onCompleteFadeOut();
    }
    // Asked once directly, so a predicate that already holds does not go through WaitUntil.
    if (wait && !wait()) {
        co_await engine::WaitUntil(wait);
    }
    // Recorded before the load, so code that runs as the new scene starts already sees it as
    // GetCurrentScene().
    RecordScene(scene);
    co_await LoadSceneAndWait(scene.sceneName);
    // Both the old scene and the empty one have been replaced by now, and the screen is still
    // black, so a slow release is not seen.
    if (releaseUnusedAssets) {
        releaseUnusedAssets();
    }
    co_await engine::NextFrame();
    m_sceneFadeState = FADE_STATE::FADE_IN;
    if (fadeOutIn) {
        engine::RoutineHandle fade = fadeOutIn->FadeIn(fadeOutIn->m_fadeTime, std::move(onCompleteFadeIn));
        // Holds the routine, and with it the FADE_IN state, until the fade ends.
        co_await engine::WaitForRoutine(fade);
    } else if (onCompleteFadeIn) {
        onCompleteFadeIn();
    }
    // Still stale if the new scene set no callbacks of its own; the ones held are then the
    // previous scene's and must not run.
    if (m_onCompleteOpenScene && !m_sceneCallbacksStale) {
        // Called through a copy, because the callback may call SetActionOpenSceneComplete, which
        // would replace the function object while it is running.
        Action done = m_onCompleteOpenScene;
        done();
    }
    m_sceneFadeState = FADE_STATE::NONE;
}

// The same two loads without overlay, predicate or completion callback. m_sceneFadeState is not
// touched, so during this path the stale flag alone keeps the back key from the old scene.
Routine UIManager::ChangeSceneDirect(SceneClass scene, Action onCompleteFadeOut) {
    co_await LoadSceneAndWait(kEmptyScene);
    if (onCompleteFadeOut) {
        onCompleteFadeOut();
    }
    RecordScene(scene);
    co_await LoadSceneAndWait(scene.sceneName);
    if (releaseUnusedAssets) {
        releaseUnusedAssets();
    }
}

// --- Popups ---

void UIManager::Prune() {
    std::erase_if(m_listOpenPopup, [](const PopupData& d) { return !d.popupBase; });
    // Erased by index rather than with erase_if, because m_cachedTypes must lose the same
    // position; k stays put after an erase, as the next entry has moved into it.
    for (std::size_t k = 0; k < m_listCachedPopup.size();) {
        if (!m_listCachedPopup[k].popupBase) {
            m_listCachedPopup.erase(m_listCachedPopup.begin() + static_cast<std::ptrdiff_t>(k));
            m_cachedTypes.erase(m_cachedTypes.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            ++k;
        }
    }
}

// Returns the position counted from the bottom of the stack, or -1 when the popup is not open.
int UIManager::FindOpen(const PopupBase* popup) const {
    for (std::size_t k = 0; k < m_listOpenPopup.size(); ++k) {
        if (m_listOpenPopup[k].popupBase.Get() == popup) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

// The popup behaviour may sit deeper inside its view, so this climbs to the direct child of the
// popup root, the node whose sibling order and active flag count. Null gives null.
Node* UIManager::ViewOf(const PopupBase* popup) const {
    Node* root = m_transRootPopup.Get();
    Node* n = popup ? popup->node() : nullptr;
    while (n && n->parent() && n->parent() != root) {
        n = n->parent();
    }
    return n;
}

// Called before the stack changes, with FocusTop called after it. With no popup open, the scene
// takes the place of the top.
void UIManager::DefocusTop() {
    if (!m_listOpenPopup.empty()) {
        if (PopupBase* top = m_listOpenPopup.back().popupBase.Get()) {
            top->OnDefocus();
        }
    } else if (m_onDefocusScene && !m_sceneCallbacksStale) {
        Action cb = m_onDefocusScene;
        cb();
    }
}

void UIManager::FocusTop() {
    if (!m_listOpenPopup.empty()) {
        if (PopupBase* top = m_listOpenPopup.back().popupBase.Get()) {
            top->OnFocus();
        }
    } else if (m_onFocusScene && !m_sceneCallbacksStale) {
        Action cb = m_onFocusScene;
        cb();
    }
}

void UIManager::FailOpen(const std::string& templateName) {
    Log::Error("No Resources = " + templateName);
    Log::Error("Open Popup Fail");
}

PopupBase* UIManager::OpenPopup(const std::type_info& type, const std::string& templateName, float backAlpha,
                                bool isBackRaycastTarget, bool isBackSort) {
    return OpenPopupOf(&type, templateName, backAlpha, isBackRaycastTarget, isBackSort);
}

PopupBase* UIManager::OpenPopupByName(const std::string& templateName, float backAlpha,
                                      bool isBackRaycastTarget, bool isBackSort) {
    return OpenPopupOf(nullptr, templateName, backAlpha, isBackRaycastTarget, isBackSort);
}

bool UIManager::CanOpenPopup(const std::string& templateName) const {
    return engine::Registry::HasTemplate(templateName) ||
           std::any_of(m_cachedTypes.begin(), m_cachedTypes.end(),
                       [&](const std::type_index& t) { return PopupClassName(t) == templateName; });
}

// A null type means the popup is opened by name and any popup class in the view is accepted. The
// steps are: find the cached view or build one, wake it, move it to the front, then push the
// record and place the back panel.
PopupBase* UIManager::OpenPopupOf(const std::type_info* type, const std::string& templateName,
                                  float backAlpha, bool isBackRaycastTarget, bool isBackSort) {
    Prune();
    // Opened by name, the class is the one the cached view or the template holds.
    auto cachedIt =
        type ? std::find(m_cachedTypes.begin(), m_cachedTypes.end(), std::type_index(*type))
             : std::find_if(m_cachedTypes.begin(), m_cachedTypes.end(),
                            [&](const std::type_index& t) { return PopupClassName(t) == templateName; });
    // Checked before anything changes, so a failed open leaves the stack and its focus alone.
    if (cachedIt == m_cachedTypes.end() && !engine::Registry::HasTemplate(templateName)) {
        FailOpen(templateName);
        return nullptr;
    }

    // The new popup is not on the stack yet, so it is the old top, or the scene, that loses focus.
    DefocusTop();
    PopupData record;
    record.isEnable = true;
    record.backAlpha = backAlpha;
    record.isBackRaycastTarget = isBackRaycastTarget;
    record.isBackSort = isBackSort;

    if (cachedIt != m_cachedTypes.end()) {
        // The two cache vectors run in parallel, so index 2 in m_cachedTypes is record 2 here.
        // Only the popup reference is reused; the panel settings come from this call.
        record.popupBase =
            m_listCachedPopup[static_cast<std::size_t>(cachedIt - m_cachedTypes.begin())].popupBase;
    } else {
        // Built under an inactive holder, so the view wakes only once it is whole and in place.
        Node* view = tree()->Instantiate(templateName, m_staging.Get());
        PopupBase* popup = nullptr;
        if (view) {
            popup = view->GetBehaviour<PopupBase>();
            if (!popup) {
                popup = view->GetBehaviourInChildren<PopupBase>(true);
            }
        }
        // When a type is given, the class must match exactly, not just derive from it; the
        // OpenPopup template relies on this for its static_cast.
        if (!popup || (type && std::type_index(typeid(*popup)) != std::type_index(*type))) {
            if (view) {
                Log::Error("view template " + templateName + " does not hold a popup of class " +
                           PopupClassName(*type));
                view->Destroy();
            }
            FailOpen(templateName);
            // Gives focus back to whatever DefocusTop took it from, since the stack has not
            // changed.
            FocusTop();
            return nullptr;
        }
        // A view with its own RectTransform keeps its layout; one without is stretched over the
        // popup root.
        if (!view->GetBehaviour<eui::RectTransform>()) {
            eui::RectOf(view)->Stretch();
        }
        view->SetLocalPosition({});
        view->SetLocalScale(engine::Vector3::One());
        view->SetParent(m_transRootPopup.Get(), false);
        record.popupBase = popup;
        // Both pushes belong together: Prune and the lookup above pair the vectors by index.
        m_listCachedPopup.push_back(record);
        m_cachedTypes.push_back(std::type_index(typeid(*popup)));
    }

    PopupBase* popup = record.popupBase.Get();
    Node* view = ViewOf(popup);
    view->SetActive(true);
    // The popup may be on a child with an active flag of its own, which waking the view does not
    // change.
    if (!popup->node()->activeSelf()) {
        popup->node()->SetActive(true);
    }
    view->SetAsLastSibling();

    // A popup that is already open loses its old record first, so it is on the stack once:
    // reopening A on [A, B] gives [B, A], with the new panel settings.
    if (int at = FindOpen(popup); at >= 0) {
        m_listOpenPopup.erase(m_listOpenPopup.begin() + at);
    }
    m_listOpenPopup.push_back(record);
    PlacePopupBack();
    return popup;
}

// Hides the view and leaves it in the cache for the next open. Null is ignored, and a popup that
// is not open only logs a warning.
void UIManager::ClosePopup(PopupBase* popup) {
    Prune();
    if (!popup) {
        return;
    }
    if (FindOpen(popup) < 0) {
        Log::Warning(engine::Format("Remove Popup Fail(Not In OpenPopupList) : {0}", popup->node()->name()));
        return;
    }
    DefocusTop();
    Node* view = ViewOf(popup);
    view->SetActive(false);
    view->SetAsFirstSibling();
    // Looked up again: the view's own OnDisable may have changed the stack.
    if (int at = FindOpen(popup); at >= 0) {
        m_listOpenPopup.erase(m_listOpenPopup.begin() + at);
    }
    // The record is gone by now, so focus goes to the popup that is on top afterwards, or to the
    // scene.
    FocusTop();
    PlacePopupBack();
}

void UIManager::ClosePopup(const std::type_info& type) {
    if (PopupBase* p = GetOpenPopup(type)) {
        ClosePopup(p);
    } else {
        Log::Dev("No Popup");
    }
}

void UIManager::CloseAllPopup() {
    Prune();
    // Iterates over a copy, because closing changes m_listOpenPopup.
    std::vector<PopupData> open = m_listOpenPopup;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        PopupBase* p = it->popupBase.Get();
        // An earlier close in this loop may have destroyed this popup or taken it off the stack as
        // a side effect.
        if (!p || FindOpen(p) < 0) {
            continue;
        }
        if (auto* animated = dynamic_cast<PopupBaseAnimation*>(p)) {
            // A popup already playing its close animation is left to finish instead of being
            // closed a second time.
            if (animated->popupState != POPUP_ANIMATION_STATE::CLOSE_PLAYING_ANIMATION) {
                animated->Close();
            }
        } else {
            ClosePopup(p);
        }
    }
}

PopupBase* UIManager::GetOpenPopup(const std::type_info& type) const {
    for (const PopupData& d : m_listOpenPopup) {
        if (PopupBase* p = d.popupBase.Get(); p && typeid(*p) == type) {
            return p;
        }
    }
    return nullptr;
}

void UIManager::Update() {
    using engine::Input;
    using engine::Key;
    if (Input::keyDown(Key::F1) || Input::keyDown(Key::Question)) {
        UIKeyHelp::Toggle(node());
    }
    // The top popup's node limits keyboard and gamepad focus to that popup; null is passed when
    // none is open.
    PopupBase* top = GetCurrentOpenPopup();
    engine::ui::FocusNavigator::Main().Update(tree(), top ? top->node() : nullptr);
}

// Being const it cannot prune, so it steps over records whose popup has been destroyed.
PopupBase* UIManager::GetCurrentOpenPopup() const {
    for (auto it = m_listOpenPopup.rbegin(); it != m_listOpenPopup.rend(); ++it) {
        if (PopupBase* p = it->popupBase.Get()) {
            return p;
        }
    }
    return nullptr;
}

// Key help is asked first, then the top popup, then the scene. False means that nothing took the
// press and the caller may act on it.
bool UIManager::AndroidBackKey() {
    if (UIKeyHelp::Hide(node())) {
        return true;
    }
    Prune();
    if (!m_listOpenPopup.empty()) {
        if (PopupBase* top = m_listOpenPopup.back().popupBase.Get()) {
            top->AndroidBackKey();
        }
        return true;
    }
    if (m_onBackKeyScene) {
        // Swallowed while a scene change runs: the scene that set it is going or not yet shown.
        if (m_sceneFadeState == FADE_STATE::NONE && !m_sceneCallbacksStale) {
            Action cb = m_onBackKeyScene;
            cb();
        }
        return true;
    }
    return false;
}

// --- Back panel ---

void UIManager::PlacePopupBack() {
    UIPopupBack* back = m_popupBack.Get();
    if (!back) {
        return;
    }
    Node* backNode = back->node();
    for (auto it = m_listOpenPopup.rbegin(); it != m_listOpenPopup.rend(); ++it) {
        if (!it->isBackSort || !it->popupBase) {
            continue;
        }
        backNode->SetActive(true);
        back->SetAlpha(it->backAlpha);
        back->SetRaycastTarget(it->isBackRaycastTarget);
        // Directly below that popup's view (and so above every other open popup).
        Node* view = ViewOf(it->popupBase.Get());
        // Sibling indices can only be compared under the same parent.
        if (view && view->parent() == backNode->parent()) {
            int pi = view->GetSiblingIndex();
            int bi = backNode->GetSiblingIndex();
            // Taking the panel out from below the view moves the view down by one. Panel at 0 and
            // view at 3: target 2, and the view ends at 3. Panel at 4 and view at 2: target 2, and
            // the view is pushed to 3.
            backNode->SetSiblingIndex(bi < pi ? pi - 1 : pi);
        }
        return;
    }
    backNode->SetActive(false);
}

// This and the two setters below change the panel directly; the next open or close runs
// PlacePopupBack, which may set it again from the popup records.
void UIManager::SetActivePopupBack(bool isActive) {
    if (UIPopupBack* back = m_popupBack.Get()) {
        back->node()->SetActive(isActive);
    }
}

void UIManager::SetBackTransparent(float alpha) {
    if (UIPopupBack* back = m_popupBack.Get()) {
        back->SetAlpha(alpha);
    }
}

void UIManager::SetBackRaycastTarget(bool isActive) {
    if (UIPopupBack* back = m_popupBack.Get()) {
        back->SetRaycastTarget(isActive);
    }
}

// --- Fades ---

engine::RoutineHandle UIManager::FadeOut(float fadeTime, Action onCompleteFadeOut) {
    return fadeOutIn ? fadeOutIn->FadeOut(fadeTime, std::move(onCompleteFadeOut)) : engine::RoutineHandle{};
}

engine::RoutineHandle UIManager::FadeIn(float fadeTime, Action onCompleteFadeIn) {
    return fadeOutIn ? fadeOutIn->FadeIn(fadeTime, std::move(onCompleteFadeIn)) : engine::RoutineHandle{};
}

engine::RoutineHandle UIManager::FadeInOut(Action onCompleteFadeOut, Action onCompleteFadeIn) {
    return fadeOutIn ? fadeOutIn->FadeOutIn(std::move(onCompleteFadeOut), std::move(onCompleteFadeIn))
                     : engine::RoutineHandle{};
}

void UIManager::SetScreenBlack(bool isActive) {
    if (fadeOutIn) {
        fadeOutIn->SetScreenBlack(isActive);
    }
}
