// A cloud save as it comes down: base64 text, the payload record, the save
// document checked whole. Base64 that decodes is the writer's text of its bytes;
// a document accepted once, written back as the game writes it, is accepted
// again with the same values.
#include <string>
#include <vector>

#include "../FuzzCheck.h"
#include "engine/Clock.h"
#include "game/cloud/Base64.h"
#include "game/cloud/SaveData.h"
#include "game/cloud/SaveDocument.h"
#include "game/core/SaveDocumentText.h"
#include "game/persistence/StoreKeys.h"

namespace cloud = game::cloud;

namespace {

// The game's shape: four performers and four stages, eight items of each kind.
constexpr int kPerformers = 4, kStages = 4, kItems = 8;

cloud::CheckContext context() {
    cloud::CheckContext ctx;
    const double minutes =
        static_cast<double>(*eng::Clock::parseIso("2026-12-24T10:00:00")) / (60.0 * eng::Clock::kTicksPerSecond);
    ctx.now = {minutes, minutes - 7 * 60, "12/24/2026 10:00:00"};
    ctx.performers = kPerformers;
    ctx.stages = kStages;
    for (int kind = 1; kind <= 3; ++kind)
        for (int item = 0; item < kItems; ++item)
            for (int who = 0; who < kPerformers; ++who)
                ctx.records[game::keys::upgradeItem(kind, item, who, who)] = {10, 5};
    return ctx;
}

const cloud::CheckContext& ctx() {
    static const cloud::CheckContext c = context();
    return c;
}

void checkTwice(std::string_view text) {
    const cloud::CheckResult first = cloud::checkDocument(text, ctx());
    FUZZ_CHECK((first.verdict == cloud::Verdict::Accepted) == first.document.has_value());
    FUZZ_CHECK(first.verdict == cloud::Verdict::Accepted || !first.why.empty());
    if (!first.document) return;
    const cloud::CheckedDocument& d = *first.document;
    const cloud::CheckResult again = cloud::checkDocument(game::compactDocumentText(d.doc), ctx());
    FUZZ_CHECK(again.verdict == cloud::Verdict::Accepted);
    const cloud::CheckedDocument& e = *again.document;
    FUZZ_CHECK(e.doc == d.doc && e.gold == d.gold && e.stars == d.stars && e.records == d.records &&
               e.luckyCat == d.luckyCat && e.performers == d.performers && e.stages == d.stages &&
               e.calendarDays == d.calendarDays && e.wheel == d.wheel && e.calendarClaimed == d.calendarClaimed &&
               e.saveTimeShown == d.saveTimeShown);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);
    checkTwice(text);

    if (const auto bytes = cloud::fromBase64(text)) {
        FUZZ_CHECK(cloud::toBase64(*bytes) == text);
        if (const auto record = cloud::SaveData::FromBytes(*bytes)) checkTwice(record->playerStringToSave);
    }
    const std::string written = cloud::toBase64({data, size});
    const auto back = cloud::fromBase64(written);
    FUZZ_CHECK(back && *back == std::vector<std::uint8_t>(data, data + size));
    return 0;
}
