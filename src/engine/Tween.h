#pragma once
// Tweens and delayed calls with ids.
//
// A tween changes one property of an object (world or local position, local
// scale, local Euler rotation, a position along a cubic Bezier path) or feeds a
// value to a callback, over a duration, through an easing curve. A delayed
// call runs a function after a time. Every one has an id (never 0, never
// reused in a run) that can pause, resume and cancel it; cancelling an object
// cancels all tweens on it, and destroying an object does so by itself.
//
// Start values are taken when the tween starts (after its delay). A ping-pong
// tween plays forward, then the same leg mirrored in time back to the start
// value; pingPong(n) makes n round trips (n < 0: for ever). repeat(n) plays the
// tween n times in all, from the start value each time (n < 0: for ever; 0 counts
// as 1; pingPong(0) turns ping-pong off); for a delayed call the function runs at
// the end of every cycle (every leg of a ping-pong). onComplete runs once, after the
// last cycle, and not for a cancelled tween.
//
// Callbacks may make, pause and cancel tweens (their own too) during step();
// tweens made then begin with the next step. A leg that ends inside a step
// lands exactly on its end value and hands the time left over to the next leg.
//
// Storage is a pool sized for 10,000 tweens; stepping allocates nothing.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Math.h"

namespace eng {

class GameObject;

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InCirc,
    OutCirc,
    InOutCirc,
    OutBounce,
};

// The curve at t in [0, 1]; 0 at 0 and 1 at 1 (back curves overshoot between).
float evaluateEase(Ease ease, float t);

// Cubic Bezier point: p0 start, c1 and c2 controls, p3 end.
Vec3 bezierPoint(Vec3 p0, Vec3 c1, Vec3 c2, Vec3 p3, float t);

using TweenId = std::int32_t;

class TweenManager;

// Fluent settings of a tween just made. Harmless on a tween that has ended.
// A tween that could not be made (no object, a destroyed one) has id 0.
class TweenHandle {
public:
    TweenHandle(TweenManager* m, TweenId id) : manager_(m), id_(id) {}
    TweenId id() const { return id_; }
    bool valid() const { return id_ != 0; }
    TweenHandle& ease(Ease e);
    TweenHandle& pingPong(int roundTrips = 1);
    TweenHandle& repeat(int times);
    TweenHandle& delay(float seconds);
    TweenHandle& onComplete(std::function<void()> fn);

private:
    TweenManager* manager_;
    TweenId id_;
};

class TweenManager {
public:
    explicit TweenManager(int capacity = 10000);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Makes room for at least capacity tweens at once; never shrinks.
    void init(int capacity);
    int capacity() const;

    TweenHandle move(GameObject* obj, Vec3 to, float seconds);       // world position
    TweenHandle moveLocal(GameObject* obj, Vec3 to, float seconds);  // local position
    TweenHandle scale(GameObject* obj, Vec3 to, float seconds);      // local scale
    TweenHandle rotateLocal(GameObject* obj, Vec3 eulerTo, float seconds);
    TweenHandle moveBezier(GameObject* obj, Vec3 p0, Vec3 c1, Vec3 c2, Vec3 p3, float seconds);
    // owner may be nullptr; with an owner the tween ends with the owner.
    TweenHandle value(GameObject* owner, float from, float to, float seconds, std::function<void(float)> onValue);
    TweenHandle delayedCall(float seconds, std::function<void()> fn);
    TweenHandle delayedCall(GameObject* owner, float seconds, std::function<void()> fn);

    void pause(TweenId id);
    void resume(TweenId id);
    void cancel(TweenId id);
    void cancelObject(GameObject* obj);
    bool isActive(TweenId id) const;  // scheduled, running or paused
    bool isPaused(TweenId id) const;
    bool isTweening(GameObject* obj) const;
    int activeCount() const;

    void step(float dt);
    void clear();  // cancels everything, no callbacks

    // Used by TweenHandle.
    void setEase(TweenId id, Ease e);
    void setPingPong(TweenId id, int roundTrips);
    void setRepeat(TweenId id, int times);
    void setDelay(TweenId id, float seconds);
    void setOnComplete(TweenId id, std::function<void()> fn);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
