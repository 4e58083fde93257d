#include "game/scenes/ArtPreload.h"

#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "game/art/GameArt.h"

namespace game {

ArtPreload::~ArtPreload() {
    if (worker_.joinable()) worker_.join();
}

void ArtPreload::awake() {
    eng::Resources& res = eng::Runtime::get().resources();
    if (res.image("art/coin")) return;  // made earlier in this run
    made_ = std::make_unique<eng::Resources>();
    worker_ = std::thread([this] {
        GameArt::registerAll(*made_);
        done_ = true;
    });
}

void ArtPreload::update() {
    if (done_ && made_) finish();
}

void ArtPreload::onDestroy() { finish(); }

void ArtPreload::finish() {
    if (!made_) return;
    if (worker_.joinable()) worker_.join();
    if (eng::Runtime::exists()) eng::Runtime::get().resources().takeImagesFrom(*made_);
    made_.reset();
}

}  // namespace game
