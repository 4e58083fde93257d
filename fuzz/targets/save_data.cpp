// The cloud save's payload record. Bytes that read must be exactly what the
// writer makes of the record they read as; a text the writer takes must read
// back as itself.
#include <vector>

#include "../FuzzCheck.h"
#include "game/cloud/SaveData.h"

using game::cloud::SaveData;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (auto record = SaveData::FromBytes(bytes)) {
        const std::vector<std::uint8_t> written = SaveData::ToBytes(*record);
        FUZZ_CHECK(std::vector<std::uint8_t>(bytes.begin(), bytes.end()) == written);
        const std::string& s = record->playerStringToSave;
        FUZZ_CHECK(game::cloud::isValidUtf8({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}));
    }

    const SaveData asText{std::string(fuzz::text(data, size))};
    const std::vector<std::uint8_t> written = SaveData::ToBytes(asText);
    FUZZ_CHECK(!written.empty());
    const auto back = SaveData::FromBytes(written);
    FUZZ_CHECK(back.has_value() == game::cloud::isValidUtf8(bytes));
    if (back) FUZZ_CHECK(back->playerStringToSave == asText.playerStringToSave);
    return 0;
}
