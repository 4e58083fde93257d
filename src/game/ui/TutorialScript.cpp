// The tutorial's steps: what each step shows, what advances it, and the HUD
// buttons it hides and gives back.
#include "game/ui/TutorialScript.h"

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Probe.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneLoader.h"
#include "engine/Tween.h"
#include "engine/anim/Animator.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/core/ShakeControler.h"
#include "game/ui/TutorialHole.h"
#include "game/ui/UIManager.h"
#include "platform/Analytics.h"

namespace game {

namespace {

constexpr const char* kCardPrefix = "Tut";
constexpr const char* kSecondLine = "instructions";
constexpr float kBounce = 1.1f;
// A finished shake step vibrates this long.
constexpr int kShakeStepVibrationMs = 2000;
// From this step on, the three buttons hidden for the fever steps come back a moment after the step began.
constexpr int kButtonsBackFromStep = 16;
constexpr float kButtonsBackDelay = 1.0f;
// The step at which the tabs come back one by one, and when each of them does.
constexpr int kTabsBackStep = 12;
constexpr float kTabDelays[] = {0.1f, 0.5f, 0.7f, 0.9f, 1.1f};  // mission, singer, bus, route, shop

GameScene* scene() { return GameScene::current(); }

void setActive(eng::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// Shows an object from a delayed call that ends with it, bouncing it when asked.
void showLater(eng::GameObject* o, float seconds, bool bounce) {
    if (!o || !eng::Runtime::exists()) return;
    eng::Runtime::get().tweens().delayedCall(o, seconds, [o, bounce] {
        o->setActive(true);
        if (GameScene* s = scene(); s && bounce) s->hub.giveBounceEffect(o, kBounce);
    });
}

// The buttons hidden while the fever gauge is the lesson.
void setFeverStepButtons(UIManager& ui, bool on) {
    setActive(ui.btnDailyRewards, on);
    setActive(ui.btnOptions, on);
    setActive(ui.btnExternalMusic, on);
}

void setTabs(UIManager& ui, bool on) {
    for (eng::GameObject* t : {ui.tabMissionBtn, ui.tabCharBtn, ui.tabBusBtn, ui.tabRouteBtn, ui.tabIAPBtn})
        setActive(t, on);
}

bool darkAt(int step) {
    switch (step) {
        case 4:
        case 6:
        case 8:
        case 9:
        case 11:
        case 12:
        case 13: return true;
        default: return false;
    }
}

}  // namespace

bool TutorialScript::running() const { return gameObject() && gameObject()->activeInHierarchy(); }

ShakeControlerRaw* TutorialScript::detector() const { return gameObject()->getComponent<ShakeControlerRaw>(); }

void TutorialScript::onEnable() {
    startSent_ = false;
    resetTutorial();
}

void TutorialScript::start() { resetTutorial(); }

void TutorialScript::onDisable() {
    if (ShakeControlerRaw* raw = detector())
        if (eng::Scene* sc = gameObject()->scene()) sc->destroy(raw);
    GameScene* s = scene();
    if (!s) return;
    setFeverStepButtons(s->ui, true);
    setTabs(s->ui, true);
    // The left panel as well: a tutorial ended from outside before it came back would leave it hidden.
    setActive(s->ui.btnLeftPanel, true);
}

void TutorialScript::resetTutorial() {
    if (ShakeControlerRaw* old = detector())
        if (eng::Scene* sc = gameObject()->scene()) sc->destroy(old);
    auto* raw = gameObject()->addComponent<ShakeControlerRaw>();
    // Settled on the current reading, so a phone lying still is not a first shake.
    if (eng::Runtime::exists()) raw->strokes.avrgAcc = eng::Runtime::get().input().acceleration();

    tutStepsArray.clear();
    for (const auto& child : gameObject()->children())
        if (std::string_view(child->name()).starts_with(kCardPrefix)) tutStepsArray.push_back(child.get());

    tutorialStep = 1;
    refreshTutorialState();
    // One start per run: the reset of the first frame follows the one of the enabling.
    if (!startSent_) {
        startSent_ = true;
        platform::logAnalyticsEvent(tutorial_events::kStart);
    }
}

void TutorialScript::setTutorialStep(int _id) {
    tutorialStep = _id;
    refreshTutorialState();
    platform::logAnalyticsEvent(tutorial_events::kBegin, tutorial_events::kStepParam, tutorialStep);
}

void TutorialScript::setNextTutorialStep() {
    if (static_cast<int>(tutStepsArray.size()) < tutorialStep + 1) {
        gameObject()->setActive(false);
        platform::logAnalyticsEvent(tutorial_events::kComplete);
        platform::logAnalyticsEvent(tutorial_events::kFinish);
        return;
    }
    setTutorialStep(tutorialStep + 1);
    GameScene* s = scene();
    if (tutorialStep >= kButtonsBackFromStep && s)
        for (eng::GameObject* b : {s->ui.btnDailyRewards, s->ui.btnOptions, s->ui.btnExternalMusic})
            showLater(b, kButtonsBackDelay, false);
    if (s) s->sounds.makeButtonSound();
}

void TutorialScript::setTutorialGOVisible(int _id) {
    const int shown = _id - 1;
    for (int i = 0; i < static_cast<int>(tutStepsArray.size()); ++i) {
        eng::GameObject* card = tutStepsArray[static_cast<std::size_t>(i)];
        if (!card) continue;
        if (i != shown) {
            card->setActive(false);
            continue;
        }
        card->setActive(true);
        if (GameScene* s = scene()) s->hub.giveBounceEffect(card, kBounce);
    }
}

void TutorialScript::refreshTutorialState() {
    tapCount = 0;
    setTutorialGOVisible(tutorialStep);
    const int step = tutorialStep;
    eng::Animator* hand = instructionAnimation ? instructionAnimation->getComponentInChildren<eng::Animator>(true)
                                               : nullptr;
    auto showHand = [&](const char* trigger) {
        setActive(instructionAnimation, true);
        if (hand) hand->setTrigger(trigger);
    };

    GameScene* s = scene();
    if (step >= 1 && step <= 5) {
        showHand("Swipe");
        if (s) {
            setTabs(s->ui, false);
            setActive(s->ui.btnLeftPanel, false);
        }
        if (step == 4) setActive(instructionAnimation, false);
    }
    if (step == 6 || step == 8 || step == 11) setActive(instructionAnimation, false);
    if (step == 7 || step == 10) showHand("Shake");
    if (step == kTabsBackStep && s) {
        UIManager& ui = s->ui;
        eng::GameObject* tabs[] = {ui.tabMissionBtn, ui.tabCharBtn, ui.tabBusBtn, ui.tabRouteBtn, ui.tabIAPBtn};
        for (std::size_t i = 0; i < std::size(tabs); ++i) showLater(tabs[i], kTabDelays[i], true);
        setActive(ui.btnLeftPanel, true);
    }

    setActive(BGBlack, darkAt(step));
    if (BGBlack && darkAt(step))
        if (auto* hole = BGBlack->getComponent<TutorialHole>()) {
            const int card = step - 1;
            eng::GameObject* shown =
                card < static_cast<int>(tutStepsArray.size()) ? tutStepsArray[static_cast<std::size_t>(card)] : nullptr;
            hole->focusOn(shown);
        }
}

void TutorialScript::showNextInstructionAfterTap(int _jumlahTap, bool vibrateAfterComplete) {
    if (tapCount < _jumlahTap) return;
    if (vibrateAfterComplete)
        if (GameScene* s = scene()) s->sounds.vibrate(kShakeStepVibrationMs);
    setNextTutorialStep();
}

void TutorialScript::showSubInstructionAfterTap(int _jumlahTap) {
    if (tapCount < _jumlahTap) return;
    const int card = tutorialStep - 1;
    if (card < 0 || card >= static_cast<int>(tutStepsArray.size())) return;
    if (eng::GameObject* c = tutStepsArray[static_cast<std::size_t>(card)])
        if (eng::GameObject* line = c->find(kSecondLine)) line->setActive(true);
}

void TutorialScript::countTap() {
    tapCount += 1;
    switch (tutorialStep) {
        case 1:
        case 2: showNextInstructionAfterTap(3, false); break;
        case 3:
            showSubInstructionAfterTap(2);
            showNextInstructionAfterTap(20, false);
            break;
        case 5: showNextInstructionAfterTap(50, false); break;
        default: break;
    }
}

void TutorialScript::countShake() {
    tapCount += 1;
    switch (tutorialStep) {
        case 7:
            showSubInstructionAfterTap(2);
            showNextInstructionAfterTap(5, true);
            break;
        case 10:
            showSubInstructionAfterTap(2);
            showNextInstructionAfterTap(20, true);
            break;
        default: break;
    }
}

void TutorialScript::update() {
    const ShakeControlerRaw* raw = detector();
    if (!raw) return;
    // Both read before either counts: a step reached by the tap starts the shake's count.
    const bool tapped = raw->isTapping, shaken = raw->isShaking;
    if (tapped) countTap();
    if (shaken && running()) countShake();
}

void TutorialScript::load(const nlohmann::json& data, eng::SceneLoader& loader) {
    loader.ref(data, "BGBlack", BGBlack);
    loader.ref(data, "instructionAnimation", instructionAnimation);
    addProbes();
}

// Registered when the scene is read, as the object may never wake; they find the tutorial
// through the running scene, so they hold nothing that can go away.
void TutorialScript::addProbes() {
    auto& probes = eng::Probes::instance();
    auto tutorial = []() -> const TutorialScript* {
        GameScene* s = scene();
        return s ? s->hub.tutorialScript : nullptr;
    };
    probes.add("tutorial.running", [tutorial] {
        const TutorialScript* t = tutorial();
        return std::string(t && t->running() ? "1" : "0");
    });
    probes.add("tutorial.step", [tutorial] {
        const TutorialScript* t = tutorial();
        return std::to_string(t ? t->tutorialStep : 0);
    });
    probes.add("tutorial.tapCount", [tutorial] {
        const TutorialScript* t = tutorial();
        return std::to_string(t ? t->tapCount : 0);
    });
}

void TutorialScript::visitRefs(eng::RefVisitor& v) {
    v(BGBlack);
    v(instructionAnimation);
    for (auto*& o : tutStepsArray) v(o);
}

}  // namespace game
