#pragma once

#include "tables/TableEnums.h"
#include "ui/UIManager.h"

#include <functional>
#include <memory>

struct BackgroundData;

// The popups the round opens. Their views belong to the in-game and meta UI; each is reached
// through a binding that its owner installs (usually BindClass, which opens it with
// UIManager::OpenPopup). A popup without a binding, or whose view cannot be made, is "not shown":
// the round then carries on as if the player had closed it at once with its default choice.
enum class ROUND_POPUP {
    UIPopupStartEffect,
    UIPopupExclamation,
    UIPopupContinue,
    UIPopupResult,
    UIPopupGetNewBG,
    UIPopupItemShop,
    UIPopupTutorialItem,
    UIPopupTutorialSplash,
    UIPopupTutorialFocusItem,
    MAX,
};

// How the round wants a popup shown, and what it hands over.
struct RoundPopupRequest {
    float backAlpha = 0.9f;
    bool isBackRaycastTarget = true;
    bool isBackSort = true;
    ITEM_TYPE itemType = ITEM_TYPE::ADD_BALL;    // tutorial item, item shop
    std::shared_ptr<BackgroundData> background;  // new background
    std::function<void()> onOK;                  // new background: the OK button's action
};

// One popup's view as the round reaches it.
struct RoundPopupView {
    // Shows the popup; false when it could not be shown.
    std::function<bool(const RoundPopupRequest& request)> open;
    std::function<bool()> isOpen;
    std::function<void()> close;
};

class RoundPopups {
public:
    static void Bind(ROUND_POPUP popup, RoundPopupView view);
    // Binds popup class T: opened with UIManager::OpenPopup<T> and the request's backdrop, then
    // handed the request by `setUp` (when given).
    template <class T>
    static void BindClass(ROUND_POPUP popup,
                          std::function<void(T& view, const RoundPopupRequest&)> setUp = {}) {
        RoundPopupView view;
        view.open = [setUp](const RoundPopupRequest& request) {
            UIManager* ui = UIManager::Instance();
            T* shown =
                ui ? ui->OpenPopup<T>(request.backAlpha, request.isBackRaycastTarget, request.isBackSort)
                   : nullptr;
            if (shown && setUp) {
                setUp(*shown, request);
            }
            return shown != nullptr;
        };
        view.isOpen = [] {
            UIManager* ui = UIManager::Instance();
            return ui && ui->GetOpenPopup<T>() != nullptr;
        };
        view.close = [] {
            UIManager* ui = UIManager::Instance();
            if (ui && ui->GetOpenPopup<T>()) {
                ui->ClosePopup<T>();
            }
        };
        Bind(popup, std::move(view));
    }
    static void Unbind(ROUND_POPUP popup);
    // Every binding dropped (tests rebuild from scratch).
    static void Reset();

    // Shows the popup; false (logged once per popup and run, saying what the round does instead)
    // when it is not shown.
    static bool Open(ROUND_POPUP popup, const RoundPopupRequest& request);
    static bool IsOpen(ROUND_POPUP popup);
    static void Close(ROUND_POPUP popup);
    static bool IsBound(ROUND_POPUP popup);

    // The class name ("UIPopupResult").
    static const char* Name(ROUND_POPUP popup);
};
