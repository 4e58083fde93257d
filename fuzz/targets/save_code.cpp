// The save code a player pastes or loads from a file. A code that reads must
// read again, to the same entries, after it is written anew; base64url text
// that reads must be exactly what the encoder makes of its bytes; any bytes
// kept as a text entry come back as themselves.
#include "../FuzzCheck.h"
#include "game/persistence/SaveCode.h"

namespace sc = game::persistence;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::text(data, size);
    if (const sc::DecodedSave decoded = sc::decodeSaveCode(input)) {
        const sc::DecodedSave again = sc::decodeSaveCode(sc::encodeSaveCode(decoded.entries));
        FUZZ_CHECK(again);
        FUZZ_CHECK(again.entries == decoded.entries);
    } else {
        FUZZ_CHECK(decoded.fault != sc::SaveCodeFault::None);
    }

    if (const auto bytes = sc::fromBase64Url(input)) FUZZ_CHECK(sc::toBase64Url(*bytes) == input);

    const std::vector<sc::SaveEntry> one = {{"LintParFuzz", std::string(input)}};
    const sc::DecodedSave back = sc::decodeSaveCode(sc::encodeSaveCode(one));
    FUZZ_CHECK(back);
    FUZZ_CHECK(back.entries == one);
    return 0;
}
