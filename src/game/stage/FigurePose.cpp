// Dance poses for figures made of simple shapes. The animator only holds
// states and parameters; this turns them into offsets of the parts.
#include "game/stage/FigurePose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/anim/Animator.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"

namespace game {

namespace {

constexpr float kTwoPi = 6.28318530718f;

struct Offset {
    eng::Vec3 pos{};
    eng::Vec3 euler{};
};

// Only the haystack is lowered, so the needle must be given in lower case.
bool contains(const std::string& haystack, const char* needle) {
    std::string low = haystack;
    std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return std::tolower(c); });
    return low.find(needle) != std::string::npos;
}

}  // namespace

// An animator set by the scene wins. Otherwise the search goes down from this object first, then
// up through the parents to the nearest one that has an Animator. With none found, readState stays
// at idle and the figure just sways.
void FigurePose::awake() {
    if (!animator) {
        animator = gameObject()->getComponentInChildren<eng::Animator>(true);
        for (eng::GameObject* p = gameObject()->parent(); !animator && p; p = p->parent())
            animator = p->getComponent<eng::Animator>();
    }
    capture();
}

// Stores the transforms that apply adds its offsets to. It must run while the parts still stand at
// rest: taken in the middle of a dance, the current pose would become the new rest pose. Missing
// parts are skipped.
void FigurePose::capture() {
    auto take = [](eng::GameObject* o, Rest& r) {
        if (!o) return;
        r.pos = o->localPosition();
        r.euler = o->localEuler();
        r.scale = o->localScale();
    };
    take(body, rBody_);
    take(head, rHead_);
    take(armL, rArmL_);
    take(armR, rArmR_);
    take(legL, rLegL_);
    take(legR, rLegR_);
    captured_ = true;
}

// Derives mode_ and move_ afresh from the animator. The name of the state on layer 0 decides
// first; the parameters count only when the name matches none of the known words.
void FigurePose::readState() {
    mode_ = 0;
    move_ = 0;
    if (!animator) return;
    const std::string state = animator->currentStateName(0);
    const int number = animator->getInteger("Dancing");
    // Outside the main scene (the opening's figures) there is no fever.
    const bool fever = GameScene::current() && GameScene::current()->hub.feverMode;
    bool dancing;
    // Tested before "danc", because "DancingHeboh" contains both words and would otherwise end up
    // as an ordinary dance.
    if (contains(state, "heboh")) {
        mode_ = 2;
        return;
    } else if (contains(state, "wav")) {
        mode_ = 3;
        return;
    } else if (contains(state, "danc")) {
        dancing = true;
    } else if (contains(state, "idle")) {
        dancing = false;
    } else {
        // No named state to go by: the parameters tell.
        if (intDancing) {
            const bool idle = animator->getBool("Idle");
            if (!idle && number < 0 && fever) {
                mode_ = 2;  // the fever dance sets no move number
                return;
            }
            // For a figure with move numbers, a negative number means no move is chosen, so it
            // stands idle even when "Idle" is off.
            dancing = !idle && number >= 0;
        } else {
            dancing = animator->getBool("Dancing");
        }
    }
    if (!dancing) return;
    // The state name can say dancing while the number is still negative. Clamped, that gives move
    // 0; unclamped, -1 % 4 is -1 and would fall through to the spin.
    move_ = intDancing ? std::max(0, number) : 0;
    // Passengers have no fever state of their own; they go wild with the stage.
    mode_ = fever && !intDancing ? 2 : 1;
}

// Computes every offset from the time alone and adds it to the rest pose, so nothing accumulates
// between frames and the same time, mode and move give the same pose. Offsets left at zero return
// their part to rest, which clears what an earlier mode had set.
void FigurePose::apply(float t) {
    if (!captured_) capture();
    const float a = amplitude;
    const float w = kTwoPi * tempo;
    t += phase;
    Offset ob, oh, oal, oar, oll, olr;  // arms: positive z raises either arm outwards

    if (mode_ == 0) {
        // Breathing takes two beats and the sway four, so the idle loop looks less mechanical. The
        // head trails the body by one radian.
        const float breath = std::sin(w * 0.5f * t);
        ob.pos.y = 0.02f * a * breath;
        ob.euler.z = 2.0f * a * std::sin(w * 0.25f * t);
        oh.euler.z = 3.0f * a * std::sin(w * 0.25f * t + 1.0f);
        oal.euler.z = oar.euler.z = 3.0f * a * breath;
    } else if (mode_ == 1) {
        const float beat = std::sin(w * t);
        // The absolute value doubles the rate of the half-speed sine: at tempo 1 the figure is on
        // the ground at 0 s, highest at 0.5 s and down again at 1 s.
        const float bounce = std::fabs(std::sin(0.5f * w * t));  // one bounce per beat
        // Move numbers above 3 wrap round: move 5 dances the side step of case 1.
        switch (move_ % 4) {
            case 0:  // bob, arms swinging back and forth
                ob.pos.y = 0.12f * a * bounce;
                oal.euler.x = 35.0f * a * beat;
                oar.euler.x = -35.0f * a * beat;
                oll.euler.x = -12.0f * a * beat;
                olr.euler.x = 12.0f * a * beat;
                oh.euler.x = 6.0f * a * bounce;
                break;
            case 1: {  // side step
                const float side = std::sin(0.5f * w * t);
                ob.pos.x = 0.18f * a * side;
                ob.pos.y = 0.05f * a * bounce;
                ob.euler.z = 8.0f * a * side;
                // The arms share 25 degrees: with side at 1 the left has all of it and the right
                // none, at 0 each has 12.5. The legs below take turns instead, one resting while
                // the other is out.
                oal.euler.z = 25.0f * a * (0.5f + 0.5f * side);
                oar.euler.z = 25.0f * a * (0.5f - 0.5f * side);
                oll.euler.z = 10.0f * a * std::max(0.0f, side);
                olr.euler.z = 10.0f * a * std::max(0.0f, -side);
                oh.euler.z = -6.0f * a * side;
                break;
            }
            case 2:  // arm wave over the head, one arm after the other
                ob.pos.y = 0.06f * a * bounce;
                // Each arm swings between 100 and 160 degrees at amplitude 1, one rising while the
                // other falls.
                oal.euler.z = a * (130.0f + 30.0f * beat);
                oar.euler.z = a * (130.0f - 30.0f * beat);
                oh.euler.z = 8.0f * a * beat;
                ob.euler.z = 4.0f * a * beat;
                break;
            default: {  // spin with the arms out
                // Half a turn per beat: at tempo 1, 2.5 s gives 450 degrees, wrapped to 90.
                // Amplitude is left out on purpose of the circle: scaled, the turn would jump
                // where it wraps.
                const float turn = std::fmod(180.0f * tempo * t, 360.0f);
                ob.euler.y = turn;
                ob.pos.y = 0.08f * a * bounce;
                oal.euler.z = oar.euler.z = 80.0f * a;
                oh.euler.x = 5.0f * a * beat;
                break;
            }
        }
    } else if (mode_ == 3) {
        // A greeting: the right arm high, the hand swinging, a nod.
        const float swing = std::sin(2.0f * w * t);
        // Two swings per beat, between 125 and 175 degrees at amplitude 1.
        oar.euler.z = a * (150.0f + 25.0f * swing);
        oal.euler.z = 3.0f * a * swing;
        oh.euler.z = 6.0f * a * swing;
        ob.euler.z = -3.0f * a;
    } else {
        // Fever runs at one and a half times the tempo: 1.5 jumps and 3 arm waves per beat.
        const float fast = 1.5f * w;
        const float jump = std::fabs(std::sin(0.5f * fast * t));
        const float wave = std::sin(2.0f * fast * t);
        ob.pos.y = 0.35f * a * jump;
        ob.euler.z = 15.0f * a * std::sin(0.5f * fast * t);
        oal.euler.z = a * (140.0f + 40.0f * wave);
        oar.euler.z = a * (140.0f - 40.0f * wave);
        oll.euler.x = 30.0f * a * wave;
        olr.euler.x = -30.0f * a * wave;
        oh.euler.z = 20.0f * a * std::sin(fast * t);
    }

    auto set = [](eng::GameObject* o, const Rest& r, const Offset& off, float mirror) {
        if (!o) return;
        o->setLocalPosition(r.pos + off.pos);
        // Only z is mirrored. The right limbs pass -1, so an offset of 80 turns the left arm by
        // +80 and the right by -80, both outwards; swings about x keep their sign.
        o->setLocalEuler(r.euler + eng::Vec3{off.euler.x, off.euler.y, off.euler.z * mirror});
    };
    set(body, rBody_, ob, 1);
    set(head, rHead_, oh, 1);
    set(armL, rArmL_, oal, 1);
    set(armR, rArmR_, oar, -1);
    set(legL, rLegL_, oll, 1);
    set(legR, rLegR_, olr, -1);
}

// The state is read before the pose is set, so a change of dance shows in the same frame. time_
// runs on through mode changes.
void FigurePose::update() {
    time_ += eng::Runtime::get().time().deltaTime;
    readState();
    apply(time_);
}

void FigurePose::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "body", body);
    loader.ref(d, "head", head);
    loader.ref(d, "armL", armL);
    loader.ref(d, "armR", armR);
    loader.ref(d, "legL", legL);
    loader.ref(d, "legR", legR);
    loader.ref(d, "animator", animator);
    eng::read(d, "amplitude", amplitude);
    eng::read(d, "tempo", tempo);
    eng::read(d, "phase", phase);
    eng::read(d, "intDancing", intDancing);
}

void FigurePose::visitRefs(eng::RefVisitor& v) {
    v(body);
    v(head);
    v(armL);
    v(armR);
    v(legL);
    v(legR);
    v(animator);
}

}  // namespace game
