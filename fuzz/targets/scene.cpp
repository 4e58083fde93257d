// The scene and template loader over the runtime's own components. Data either
// loads or is refused with an exception that says why; a scene that loads runs
// its first frames, and a template that builds is built alike a second time.
#include <exception>
#include <functional>
#include <string>

#include <spdlog/spdlog.h>

#include "../FuzzCheck.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"

namespace {

// Frames a loaded scene runs: starts, updates, the interface pass and a destruction point.
constexpr int kFrames = 3;

std::size_t countObjects(const eng::GameObject& o) {
    std::size_t n = 1;
    for (const auto& c : o.children()) n += countObjects(*c);
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    eng::registerEngineComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const eng::Json doc = eng::Json::parse(fuzz::text(data, size), nullptr, false);
    if (doc.is_discarded()) return 0;
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt(clock, nullptr, 1);
    rt.resources().setAssetsDir(LP_ASSETS_DIR);
    eng::SceneLoader loader(rt.resources());
    if (doc.is_object() && doc.contains("objects")) {
        try {
            loader.loadScene(rt.scene(), doc);
        } catch (const std::exception& e) {
            FUZZ_CHECK(e.what()[0] != '\0');
            return 0;
        }
        for (int i = 0; i < kFrames; ++i) rt.frame(1.0f / 60);
        return 0;
    }
    std::size_t first = 0;
    try {
        first = countObjects(*loader.buildDetached(doc));
    } catch (const std::exception& e) {
        FUZZ_CHECK(e.what()[0] != '\0');
        return 0;
    }
    eng::SceneLoader again(rt.resources());
    FUZZ_CHECK(countObjects(*again.buildDetached(doc)) == first);
    return 0;
}
