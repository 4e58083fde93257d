// The game's analytics events against the server that takes them: a kept line
// the game would send must be taken by the server (else its batch is refused
// and the good events in it are lost), and every event the game writes from
// texts is one it would send.
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "../ApiWorld.h"
#include "../FuzzCheck.h"
#include "Validation.h"
#include "game/online/AnalyticsSender.h"

namespace {

using nlohmann::json;

fuzz::ApiWorld* world = nullptr;

int postEvent(const json& e) {
    const json body = {{"events", json::array({e})}};
    return world->server.serve(world->request("POST", "/api/v1/analytics", body.dump())).status;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    world = new fuzz::ApiWorld;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);
    const json kept = json::parse(text, nullptr, false);
    if (game::online::isSendableEvent(kept)) FUZZ_CHECK(postEvent(kept) == 202);

    // The bytes as an event's name, parameter and text, split at the first two 0x01 bytes.
    const std::size_t a = text.find('\x01'), b = a == std::string_view::npos ? a : text.find('\x01', a + 1);
    platform::AnalyticsEvent e;
    e.name = std::string(text.substr(0, a));
    if (a != std::string_view::npos)
        e.param = std::string(text.substr(a + 1, b == std::string_view::npos ? b : b - a - 1));
    if (b != std::string_view::npos) {
        e.text = std::string(text.substr(b + 1));
        e.hasText = true;
    }
    std::memcpy(&e.value, data, std::min(size, sizeof e.value));
    if (!e.name.empty() && lsrv::isValidUtf8(e.name) && lsrv::isValidUtf8(e.param) && lsrv::isValidUtf8(e.text)) {
        const json written = game::online::analyticsEventJson(e, "2026-12-24T10:05:00Z");
        FUZZ_CHECK(game::online::isSendableEvent(json::parse(written.dump())));
        FUZZ_CHECK(postEvent(written) == 202);
    }
    return 0;
}
