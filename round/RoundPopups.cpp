/*
 * Keeps one process-wide table of popup views, indexed by the enum's value, and forwards the
 * round's open, close and state calls to the callbacks bound there. A popup has to be bound before
 * Open can show it; if it is unbound or its callback fails, Open returns false and the caller
 * takes its default path. Bindings outlive scenes until they are replaced, unbound or reset.
 */
#include "round/RoundPopups.h"

#include "engine/core/Log.h"

#include <array>
#include <cstddef>
#include <string>

namespace {

// MAX must stay the last enumerator: its value, 9 with the present entries, is the number of
// slots.
constexpr std::size_t kCount = static_cast<std::size_t>(ROUND_POPUP::MAX);

struct Slot {
    RoundPopupView view;
    bool warned = false;
};

// A function-local static is built on first use, so binding works even from another file's static
// initialiser.
std::array<Slot, kCount>& Slots() {
    static std::array<Slot, kCount> slots;
    return slots;
}

// The cast to an unsigned type turns a negative value into a huge one, so a single comparison
// rejects both ends; MAX itself also gives null.
Slot* SlotOf(ROUND_POPUP popup) {
    const auto index = static_cast<std::size_t>(popup);
    return index < kCount ? &Slots()[index] : nullptr;
}

// What the round does when the popup is not shown, for the log line.
const char* Fallback(ROUND_POPUP popup) {
    // Only the wording lives here. Open just returns false, so these texts must be kept in step
    // with what the callers do.
    switch (popup) {
        case ROUND_POPUP::UIPopupContinue:
            return "the continue is declined at once";
        case ROUND_POPUP::UIPopupResult:
            return "closed at once (next level after a clear, retry after a loss)";
        case ROUND_POPUP::UIPopupGetNewBG:
            return "its OK runs at once";
        case ROUND_POPUP::UIPopupItemShop:
            return "closed at once, nothing bought";
        default:
            return "treated as closed at once";
    }
}

}  // namespace

void RoundPopups::Bind(ROUND_POPUP popup, RoundPopupView view) {
    if (Slot* slot = SlotOf(popup)) {
        slot->view = std::move(view);
        // A new binding may log its own failure once, even if the previous one already did.
        slot->warned = false;
    }
}

void RoundPopups::Unbind(ROUND_POPUP popup) {
    Bind(popup, {});
}

void RoundPopups::Reset() {
    for (Slot& slot : Slots()) {
        slot = Slot{};
    }
}

bool RoundPopups::IsBound(ROUND_POPUP popup) {
    const Slot* slot = SlotOf(popup);
    return slot && slot->view.open;
}

bool RoundPopups::Open(ROUND_POPUP popup, const RoundPopupRequest& request) {
    Slot* slot = SlotOf(popup);
    if (!slot) {
        return false;
    }
    // A bound view that reports false is treated exactly like a missing one.
    if (slot->view.open && slot->view.open(request)) {
        return true;
    }
    if (!slot->warned) {
        slot->warned = true;
        engine::Log::Info(std::string(Name(popup)) + " is not shown (no view): " + Fallback(popup));
    }
    return false;
}

bool RoundPopups::IsOpen(ROUND_POPUP popup) {
    const Slot* slot = SlotOf(popup);
    return slot && slot->view.isOpen && slot->view.isOpen();
}

void RoundPopups::Close(ROUND_POPUP popup) {
    const Slot* slot = SlotOf(popup);
    if (slot && slot->view.close) {
        slot->view.close();
    }
}

const char* RoundPopups::Name(ROUND_POPUP popup) {
    // With no default label, compilers that check enum switches can point out a popup missing
    // here.
    switch (popup) {
        case ROUND_POPUP::UIPopupStartEffect:
            return "UIPopupStartEffect";
        case ROUND_POPUP::UIPopupExclamation:
            return "UIPopupExclamation";
        case ROUND_POPUP::UIPopupContinue:
            return "UIPopupContinue";
        case ROUND_POPUP::UIPopupResult:
            return "UIPopupResult";
        case ROUND_POPUP::UIPopupGetNewBG:
            return "UIPopupGetNewBG";
        case ROUND_POPUP::UIPopupItemShop:
            return "UIPopupItemShop";
        case ROUND_POPUP::UIPopupTutorialItem:
            return "UIPopupTutorialItem";
        case ROUND_POPUP::UIPopupTutorialSplash:
            return "UIPopupTutorialSplash";
        case ROUND_POPUP::UIPopupTutorialFocusItem:
            return "UIPopupTutorialFocusItem";
        case ROUND_POPUP::MAX:
            break;
    }
    return "?";
}
