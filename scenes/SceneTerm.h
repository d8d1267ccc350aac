#pragma once

#include "scenes/SceneBase.h"

#include "engine/core/Ref.h"

#include <string_view>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

// The terms scene, shown to players in Korea until they accept both terms. Of its two consent
// views only the Korean one is ever shown; the back key does nothing here.
class SceneTerm : public SceneBase {
public:
    static constexpr std::string_view SceneName = "SceneTerm";

    engine::Ref<engine::Node> m_objKorean;
    engine::Ref<engine::Node> m_objEurope;

    // Registers "SceneTerm" with both consent views.
    static void Register();
    static engine::Node* Build(engine::SceneTree& tree);

    void OnEnable() override;
};
