#include "game/GameRegistry.h"

#include "engine/Registry.h"
#include "game/demo/DemoArt.h"
#include "game/demo/TapDemo.h"

namespace game {

void registerGameComponents() {
    auto& r = eng::ComponentRegistry::instance();
    r.add<DemoArt>();
    r.add<TapDemo>();
    r.method<TapDemo>("resetTaps", &TapDemo::resetTaps);
    r.method<TapDemo>("tap", &TapDemo::tap);
    r.method<TapDemo>("shake", &TapDemo::shake);
}

}  // namespace game
