/*
 * Runs two endless, independent routines on a shown character, one for the eyes and one for the
 * head and hands. Both draw their pauses from the same random source as UIBurst and run on real
 * time, so they go on while the game is paused.
 */
#include "ui/ingame/UIResultCharacter.h"

#include "engine/core/Node.h"
#include "engine/core/Rng.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "ui/ingame/UIBurst.h"

#include <cmath>

void UIResultCharacter::OnEnable() {
    if (engine::Node* eyes = m_objEyeBlink.Get()) {
        eyes->SetActive(false);
    }
    StartRoutine(Blink());
    StartRoutine(BobHead());
}

engine::Routine UIResultCharacter::Blink() {
    engine::Rng& rng = UIBurst::Random();
    while (true) {
        if (engine::Node* eyes = m_objEyeBlink.Get()) {
            eyes->SetActive(false);
        }
        co_await engine::WaitForSecondsRealtime(rng.Range(2.0f, 5.0f));
        // Looked up again after the wait, since the node may have gone in the meantime.
        if (engine::Node* eyes = m_objEyeBlink.Get()) {
            eyes->SetActive(true);
        }
        co_await engine::WaitForSecondsRealtime(kBlinkSeconds);
    }
}

engine::Routine UIResultCharacter::BobHead() {
    engine::Rng& rng = UIBurst::Random();
    while (true) {
        engine::Node* head = m_objHead.Get();
        if (head) {
            head->SetLocalEulerAngles({});
        }
        co_await engine::WaitForSecondsRealtime(rng.Range(3.0f, 7.0f));
        // Two quick tilts that die away, hands bouncing along.
        float t = 0.0f;
        while (t < kBobSeconds) {
            const float k = t / kBobSeconds;
            // Two full sine waves whose height shrinks to nothing: at 0.1 seconds k is 0.125, the
            // sine is 1 and the tilt is 9 * 0.875 = 7.875 degrees.
            const float angle = std::sin(k * 6.2831853f * 2.0f) * 9.0f * (1.0f - k);
            if ((head = m_objHead.Get())) {
                head->SetLocalEulerAngles({0.0f, 0.0f, angle});
            }
            if (engine::Node* hands = m_objHands.Get()) {
                // The absolute value turns both halves of each wave into an upward hop, so the
                // hands bounce four times per bob.
                const float lift = std::fabs(std::sin(k * 6.2831853f * 2.0f)) * 10.0f * (1.0f - k);
                engine::ui::RectOf(hands)->SetAnchoredPosition({0.0f, lift});
            }
            co_await engine::NextFrame();
            t += engine::Time::unscaledDeltaTime();
        }
        // The last pose drawn comes before k reaches 1, so a small offset can remain. The hands
        // are put back here, the head at the top of the loop.
        if (engine::Node* hands = m_objHands.Get()) {
            engine::ui::RectOf(hands)->SetAnchoredPosition({});
        }
    }
}
