// registry.json text: whatever parses writes back to a text that parses to the same tree and
// writes the same again.
#include "FuzzInput.h"
#include "framework/ProfileJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<CProfileKey> tree = ProfileFromJson(text);
    if (!tree)
        return 0;
    const std::string once = ProfileToJson(*tree);
    const std::optional<CProfileKey> back = ProfileFromJson(once);
    FUZZ_CHECK(back.has_value() && *back == *tree);
    FUZZ_CHECK(ProfileToJson(*back) == once);
    return 0;
}
