/*
 * Switches a guard brick's node on and off, optionally naming an animation for a derived view to
 * play, and makes new views from the template or bare.
 */
#include "field/GameGuardBrick.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"

void GameGuardBrick::Show(bool isAnimate) {
    // The node goes on first, so a derived view starts its animation on an active node.
    node()->SetActive(true);
    if (isAnimate) {
        PlayAnimation("GuardBrickAppearAnimation");
    }
}

void GameGuardBrick::Hide(bool isAnimate) {
    if (isAnimate) {
        PlayAnimation("GuardBrickHideAnimation");
    }
    // Without an animator there is no end event to wait for.
    HideImediate();
}

void GameGuardBrick::HideImediate() {
    node()->SetActive(false);
}

// Goes through the virtual Show and Hide, so derived views keep their own behaviour.
void GameGuardBrick::SetData(bool isActive, bool isAnimate) {
    if (isActive) {
        Show(isAnimate);
    } else {
        Hide(isAnimate);
    }
}

GameGuardBrick* GameGuardBrick::Create(engine::SceneTree& tree, engine::Node* parent) {
    static bool logged = false;
    engine::Node* node = engine::Registry::HasTemplate("GameGuardBrick")
                             ? tree.Instantiate("GameGuardBrick", parent)
                             : nullptr;
    if (node) {
        if (auto* view = node->GetBehaviourInChildren<GameGuardBrick>(true)) {
            return view;
        }
    } else {
        node = tree.CreateNode("GameGuardBrick", parent);
    }
    if (!logged) {
        logged = true;
        engine::Log::Error(
            "view template GameGuardBrick is missing or has no guard view; a bare view stands in");
    }
    // Also reached when the template has no guard view; its node then gets the bare view.
    return node->AddBehaviour<GameGuardBrick>();
}
