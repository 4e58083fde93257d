#include "engine/Tween.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/GameObject.h"

namespace eng {

// --- handle

TweenHandle& TweenHandle::ease(Ease e) {
    if (manager_) manager_->setEase(id_, e);
    return *this;
}
TweenHandle& TweenHandle::pingPong(int roundTrips) {
    if (manager_) manager_->setPingPong(id_, roundTrips);
    return *this;
}
TweenHandle& TweenHandle::repeat(int times) {
    if (manager_) manager_->setRepeat(id_, times);
    return *this;
}
TweenHandle& TweenHandle::delay(float seconds) {
    if (manager_) manager_->setDelay(id_, seconds);
    return *this;
}
TweenHandle& TweenHandle::onComplete(std::function<void()> fn) {
    if (manager_) manager_->setOnComplete(id_, std::move(fn));
    return *this;
}

// --- manager

namespace {

// An id is generation << kIndexBits | slot index. Generations start at 1, so no
// id is 0, and stay below 2^11, so ids stay positive. A slot whose generation
// runs out is retired instead of wrapping, so an id never comes back.
constexpr int kIndexBits = 20;
constexpr std::int32_t kIndexMask = (1 << kIndexBits) - 1;
constexpr std::int32_t kMaxGeneration = (1 << (31 - kIndexBits)) - 1;
constexpr int kMaxSlots = 1 << kIndexBits;
constexpr int kChunkBits = 10;  // slots live in fixed chunks: growing never moves one
constexpr int kChunkSize = 1 << kChunkBits;
// A leg counts as finished this close to its end, so sums of frame times that
// round just below a whole cycle do not cost an extra frame.
constexpr double kEndSlack = 1e-6;

enum class Kind : std::uint8_t { Move, MoveLocal, Scale, Rotate, Bezier, Value, Call };
enum class State : std::uint8_t { Free, Live, Dead, Retired };

template <class T>
T blend(T a, T b, float t) {
    // Exact at both ends, unlike a + (b - a) * t.
    return a * (1.0f - t) + b * t;
}

float cleanSeconds(float s) { return s > 0.0f && std::isfinite(s) ? s : 0.0f; }

// A root's local position is its world position (the scene root never moves),
// which spares a matrix inverse per frame for the common case.
void setWorldPosition(GameObject* o, Vec3 p) {
    if (o->parent()) o->setPosition(p);
    else o->setLocalPosition(p);
}

}  // namespace

struct TweenManager::Impl {
    // The first 64 bytes are all that a running tween reads each frame.
    struct alignas(64) Slot {
        GameObject* obj = nullptr;  // target, or owner of a value tween or call
        double elapsed = 0;         // time into the current leg
        float duration = 0;
        float delay = 0;
        Vec3 a{}, b{};          // from and to (Bezier: p0 and p3; value: x)
        float invDuration = 0;  // 1 / duration, 0 for none
        std::int32_t leg = 0;
        Kind kind = Kind::Call;
        std::uint8_t ease = 0;  // an Ease, kept to one byte so all this fits one cache line
        State state = State::Free;
        bool paused = false;
        bool started = false;
        bool pingPong = false;

        std::int32_t legsTotal = 1;  // < 0: for ever
        Vec3 c1{}, c2{};
        std::int32_t generation = 1;
        std::int32_t nextFree = -1;
        std::int32_t repeat = 1;
        std::int32_t roundTrips = 0;
        std::function<void(float)> onValue;
        std::function<void()> fn;
        std::function<void()> onComplete;
    };

    std::vector<std::unique_ptr<Slot[]>> chunks;
    int capacity = 0;
    // Slot indices in creation order; finished ones are dropped when it is safe.
    std::vector<std::int32_t> running;
    std::int32_t freeHead = -1, freeTail = -1;  // first in, first out: spreads reuse
    int live = 0;
    int dead = 0;  // finished but still listed in running
    bool stepping = false;
    bool compacting = false;
    bool wrapWarned = false;

    Slot& at(std::int32_t i) { return chunks[i >> kChunkBits][i & (kChunkSize - 1)]; }

    TweenId idOf(std::int32_t index) { return (at(index).generation << kIndexBits) | index; }

    Slot* find(TweenId id) {
        if (id <= 0) return nullptr;
        std::int32_t index = id & kIndexMask;
        if (index >= capacity) return nullptr;
        Slot& s = at(index);
        if (s.state != State::Live || s.generation != (id >> kIndexBits)) return nullptr;
        return &s;
    }

    void pushFree(std::int32_t index) {
        at(index).nextFree = -1;
        if (freeTail < 0) freeHead = index;
        else at(freeTail).nextFree = index;
        freeTail = index;
    }

    std::int32_t popFree() {
        std::int32_t index = freeHead;
        if (index >= 0) {
            freeHead = at(index).nextFree;
            if (freeHead < 0) freeTail = -1;
        }
        return index;
    }

    void grow(int wanted) {
        wanted = std::min(wanted, kMaxSlots);
        if (wanted <= capacity) return;
        while (int(chunks.size()) * kChunkSize < wanted) chunks.push_back(std::make_unique<Slot[]>(kChunkSize));
        for (int i = capacity; i < wanted; ++i) pushFree(i);
        capacity = wanted;
        running.reserve(std::size_t(capacity));
    }

    // Reopens retired slots once the whole id space has been used; false if none.
    bool recycleRetired() {
        bool any = false;
        for (int i = 0; i < capacity; ++i) {
            Slot& s = at(i);
            if (s.state == State::Retired) {
                s.state = State::Free;
                s.generation = 1;
                pushFree(i);
                any = true;
            }
        }
        if (any && !wrapWarned) {
            spdlog::warn("Tweens: every id of the run has been used; old ids come back");
            wrapWarned = true;
        }
        return any;
    }

    std::int32_t acquire() {
        if (freeHead < 0 && dead > 0 && !stepping && !compacting) compact();
        if (freeHead < 0) {
            int before = capacity;
            grow(capacity + std::max(kChunkSize, capacity / 2));
            if (capacity > before) spdlog::info("Tweens: pool grown from {} to {} slots", before, capacity);
            else if (!recycleRetired()) spdlog::error("Tweens: all {} slots are in use; tween ignored", capacity);
        }
        return popFree();
    }

    // Marks a tween finished: no callback runs. Its functions stay until the
    // next compaction, because one of them may be the caller right now.
    void kill(Slot& s) {
        s.state = State::Dead;
        if (s.obj) --s.obj->tweenCount;
        --live;
        ++dead;
    }

    void compact() {
        compacting = true;
        std::size_t w = 0;
        // The size is read anew each turn: a destructor of a captured value may add tweens.
        for (std::size_t r = 0; r < running.size(); ++r) {
            std::int32_t index = running[r];
            Slot& s = at(index);
            if (s.state == State::Live) {
                running[w++] = index;
                continue;
            }
            if (s.state != State::Dead) continue;
            s.onValue = nullptr;
            s.fn = nullptr;
            s.onComplete = nullptr;
            s.obj = nullptr;
            --dead;
            if (s.generation >= kMaxGeneration) {
                s.state = State::Retired;
            } else {
                ++s.generation;
                s.state = State::Free;
                pushFree(index);
            }
        }
        running.resize(w);
        compacting = false;
    }

    TweenHandle make(TweenManager* m, Kind kind, GameObject* obj, float seconds) {
        if (obj && obj->isDestroyed()) {
            spdlog::warn("Tweens: object '{}' is destroyed; tween ignored", obj->name());
            return TweenHandle(m, 0);
        }
        std::int32_t index = acquire();
        if (index < 0) return TweenHandle(m, 0);
        Slot& s = at(index);
        s.obj = obj;
        s.elapsed = 0;
        s.duration = cleanSeconds(seconds);
        s.invDuration = s.duration > 0.0f ? 1.0f / s.duration : 0.0f;
        s.delay = 0;
        s.a = s.b = s.c1 = s.c2 = Vec3{};
        s.leg = 0;
        s.legsTotal = 1;
        s.kind = kind;
        s.ease = std::uint8_t(Ease::Linear);
        s.state = State::Live;
        s.paused = false;
        s.started = false;
        s.pingPong = false;
        s.repeat = 1;
        s.roundTrips = 0;
        if (obj) ++obj->tweenCount;
        ++live;
        running.push_back(index);
        return TweenHandle(m, idOf(index));
    }

    TweenHandle makeTransform(TweenManager* m, Kind kind, GameObject* obj, Vec3 to, float seconds) {
        if (!obj) {
            spdlog::warn("Tweens: no object to tween; tween ignored");
            return TweenHandle(m, 0);
        }
        TweenHandle h = make(m, kind, obj, seconds);
        if (Slot* s = find(h.id())) s->b = to;
        return h;
    }

    void updateLegs(Slot& s) {
        if (s.repeat < 0 || (s.pingPong && s.roundTrips < 0)) s.legsTotal = -1;
        else
            s.legsTotal = std::int32_t(
                std::min<std::int64_t>((s.pingPong ? 2 * std::int64_t(s.roundTrips) : 1) * s.repeat, INT32_MAX));
    }

    void captureStart(Slot& s) {
        switch (s.kind) {
            case Kind::Move: s.a = s.obj->position(); break;
            case Kind::MoveLocal: s.a = s.obj->localPosition(); break;
            case Kind::Scale: s.a = s.obj->localScale(); break;
            case Kind::Rotate: s.a = s.obj->localEuler(); break;
            case Kind::Bezier:
            case Kind::Value:
            case Kind::Call: break;
        }
    }

    // Sets the property for progress p in [0, 1] of the current leg.
    void apply(Slot& s, float p) {
        if (s.pingPong && (s.leg & 1)) p = 1.0f - p;  // the way back mirrors the way out
        const float e = evaluateEase(Ease(s.ease), p);
        switch (s.kind) {
            case Kind::Move: setWorldPosition(s.obj, blend(s.a, s.b, e)); break;
            case Kind::MoveLocal: s.obj->setLocalPosition(blend(s.a, s.b, e)); break;
            case Kind::Scale: s.obj->setLocalScale(blend(s.a, s.b, e)); break;
            case Kind::Rotate: s.obj->setLocalEuler(blend(s.a, s.b, e)); break;
            case Kind::Bezier: setWorldPosition(s.obj, bezierPoint(s.a, s.c1, s.c2, s.b, e)); break;
            case Kind::Value:
                if (s.onValue) s.onValue(blend(s.a.x, s.b.x, e));
                break;
            case Kind::Call: break;
        }
    }

    void advance(Slot& s, double dt) {
        if (s.delay > 0.0f) {
            if (s.delay > dt) {
                s.delay -= float(dt);
                return;
            }
            dt -= s.delay;
            s.delay = 0.0f;
        }
        if (!s.started) {
            s.started = true;
            captureStart(s);
        }
        s.elapsed += dt;
        if (s.elapsed + kEndSlack < s.duration) {
            apply(s, float(s.elapsed) * s.invDuration);  // the common case: mid-leg
            return;
        }
        endLegs(s);
    }

    // At least one leg ends in this step.
    void endLegs(Slot& s) {
        for (;;) {
            const double d = s.duration;
            if (s.elapsed + kEndSlack < d) {
                apply(s, float(s.elapsed) * s.invDuration);
                return;
            }
            // The leg ends inside this step; what is left over carries into the next leg.
            s.elapsed = d > 0 ? std::max(0.0, s.elapsed - d) : 0.0;
            const bool last = s.legsTotal >= 0 && s.leg + 1 >= s.legsTotal;
            if (last) {
                apply(s, 1.0f);
                if (s.state != State::Live) return;
            }
            if (s.kind == Kind::Call && s.fn) {
                s.fn();
                if (s.state != State::Live) return;
            }
            if (last) {
                kill(s);
                if (s.onComplete) s.onComplete();
                return;
            }
            s.leg = s.legsTotal < 0 ? (s.leg + 1) & 1 : s.leg + 1;
            // A zero-length leg takes one step each, so an endless one cannot hang a frame.
            if (d <= 0 || s.paused || s.delay > 0.0f) {
                apply(s, float(s.elapsed) * s.invDuration);
                return;
            }
        }
    }
};

TweenManager::TweenManager(int capacity) : impl_(std::make_unique<Impl>()) { init(capacity); }

TweenManager::~TweenManager() = default;

void TweenManager::init(int capacity) { impl_->grow(capacity); }

int TweenManager::capacity() const { return impl_->capacity; }

TweenHandle TweenManager::move(GameObject* obj, Vec3 to, float seconds) {
    return impl_->makeTransform(this, Kind::Move, obj, to, seconds);
}

TweenHandle TweenManager::moveLocal(GameObject* obj, Vec3 to, float seconds) {
    return impl_->makeTransform(this, Kind::MoveLocal, obj, to, seconds);
}

TweenHandle TweenManager::scale(GameObject* obj, Vec3 to, float seconds) {
    return impl_->makeTransform(this, Kind::Scale, obj, to, seconds);
}

TweenHandle TweenManager::rotateLocal(GameObject* obj, Vec3 eulerTo, float seconds) {
    return impl_->makeTransform(this, Kind::Rotate, obj, eulerTo, seconds);
}

TweenHandle TweenManager::moveBezier(GameObject* obj, Vec3 p0, Vec3 c1, Vec3 c2, Vec3 p3, float seconds) {
    TweenHandle h = impl_->makeTransform(this, Kind::Bezier, obj, p3, seconds);
    if (Impl::Slot* s = impl_->find(h.id())) {
        s->a = p0;
        s->c1 = c1;
        s->c2 = c2;
    }
    return h;
}

TweenHandle TweenManager::value(GameObject* owner, float from, float to, float seconds,
                                std::function<void(float)> onValue) {
    TweenHandle h = impl_->make(this, Kind::Value, owner, seconds);
    if (Impl::Slot* s = impl_->find(h.id())) {
        s->a.x = from;
        s->b.x = to;
        s->onValue = std::move(onValue);
    }
    return h;
}

TweenHandle TweenManager::delayedCall(float seconds, std::function<void()> fn) {
    return delayedCall(nullptr, seconds, std::move(fn));
}

TweenHandle TweenManager::delayedCall(GameObject* owner, float seconds, std::function<void()> fn) {
    TweenHandle h = impl_->make(this, Kind::Call, owner, seconds);
    if (Impl::Slot* s = impl_->find(h.id())) s->fn = std::move(fn);
    return h;
}

void TweenManager::pause(TweenId id) {
    if (Impl::Slot* s = impl_->find(id)) s->paused = true;
}

void TweenManager::resume(TweenId id) {
    if (Impl::Slot* s = impl_->find(id)) s->paused = false;
}

void TweenManager::cancel(TweenId id) {
    if (Impl::Slot* s = impl_->find(id)) impl_->kill(*s);
}

void TweenManager::cancelObject(GameObject* obj) {
    if (!obj || obj->tweenCount <= 0) return;
    auto& run = impl_->running;
    for (std::size_t i = 0; i < run.size() && obj->tweenCount > 0; ++i) {
        Impl::Slot& s = impl_->at(run[i]);
        if (s.state == State::Live && s.obj == obj) impl_->kill(s);
    }
}

bool TweenManager::isActive(TweenId id) const { return impl_->find(id) != nullptr; }

bool TweenManager::isPaused(TweenId id) const {
    const Impl::Slot* s = impl_->find(id);
    return s && s->paused;
}

bool TweenManager::isTweening(GameObject* obj) const { return obj && obj->tweenCount > 0; }

int TweenManager::activeCount() const { return impl_->live; }

void TweenManager::step(float dt) {
    Impl& m = *impl_;
    if (m.stepping) return;  // a callback asked for a step inside a step
    const double d = dt > 0.0f && std::isfinite(dt) ? dt : 0.0;
    m.stepping = true;
    // Tweens made by callbacks during this step wait for the next one.
    const std::size_t n = m.running.size();
    for (std::size_t i = 0; i < n; ++i) {
        Impl::Slot& s = m.at(m.running[i]);
        if (s.state == State::Live && !s.paused) m.advance(s, d);
    }
    m.stepping = false;
    if (m.dead > 0) m.compact();
}

void TweenManager::clear() {
    for (std::size_t i = 0; i < impl_->running.size(); ++i) {
        Impl::Slot& s = impl_->at(impl_->running[i]);
        if (s.state == State::Live) impl_->kill(s);
    }
    if (!impl_->stepping && !impl_->compacting) impl_->compact();
}

void TweenManager::setEase(TweenId id, Ease e) {
    if (Impl::Slot* s = impl_->find(id)) s->ease = std::uint8_t(e);
}

void TweenManager::setPingPong(TweenId id, int roundTrips) {
    if (Impl::Slot* s = impl_->find(id)) {
        s->pingPong = roundTrips != 0;
        s->roundTrips = roundTrips;
        impl_->updateLegs(*s);
    }
}

void TweenManager::setRepeat(TweenId id, int times) {
    if (Impl::Slot* s = impl_->find(id)) {
        s->repeat = times == 0 ? 1 : times;
        impl_->updateLegs(*s);
    }
}

void TweenManager::setDelay(TweenId id, float seconds) {
    if (Impl::Slot* s = impl_->find(id)) s->delay = cleanSeconds(seconds);
}

void TweenManager::setOnComplete(TweenId id, std::function<void()> fn) {
    if (Impl::Slot* s = impl_->find(id)) s->onComplete = std::move(fn);
}

}  // namespace eng
