#pragma once
// The loading scene draws the game's art on a worker thread while the next
// scene loads, so the main scene finds it made (GameArt then has nothing to
// do). Pixels only: the images reach the run's resources on the main thread,
// when the worker is done or, at the latest, when the loading scene goes.
#include <atomic>
#include <memory>
#include <thread>

#include "engine/Component.h"
#include "engine/Resources.h"

namespace game {

class ArtPreload : public eng::ComponentT<ArtPreload> {
public:
    static constexpr const char* kTypeName = "ArtPreload";

    ArtPreload() = default;
    // A copy starts without a worker of its own.
    ArtPreload(const ArtPreload& other) : eng::ComponentT<ArtPreload>(other) {}
    ArtPreload& operator=(const ArtPreload&) = delete;
    ~ArtPreload() override;
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    // Waits for the worker and hands its images over.
    void finish();

    std::unique_ptr<eng::Resources> made_;  // the worker's own; read only after it is done
    std::thread worker_;
    std::atomic<bool> done_{false};
};

}  // namespace game
