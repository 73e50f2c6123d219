// A pattern and a text: the engine's search must agree with the step-by-step reference walk,
// in both directions and from any start; the walk gives up on long runs, which bounds the time.
#include "FuzzInput.h"
#include "RegReference.h"
#include "regexp/RegExp.h"

namespace {

void SameSearch(CRegExp& re, const std::string& text, int nPos, bool bForward) {
    int nRefLen = 0;
    std::vector<CRegCapture> caps;
    const int nRef = RefSearch(re.Items(), re.m_bMatchCase, text, nPos, bForward, nRefLen, caps);
    if (nRef == REF_GAVE_UP)
        return;
    int nLen = 0;
    const int nAt = re.Search(text, nPos, nLen, bForward ? REG_OPT_FORWARD : 0);
    FUZZ_CHECK(nAt == (nRef < 0 ? -1 : nRef));
    FUZZ_CHECK(re.HasMatchError() == (nRef == REF_OR_REPORT));
    if (nAt < 0)
        return;
    FUZZ_CHECK(nLen == nRefLen && re.m_results.size() == caps.size() + 1);
    FUZZ_CHECK(re.m_results[0] == text.substr(size_t(nAt), size_t(nLen)));
    for (size_t i = 0; i < caps.size(); ++i) {
        const int n = std::max(0, caps[i].nEnd - caps[i].nStart);
        FUZZ_CHECK(re.m_results[i + 1] == text.substr(size_t(caps[i].nStart), size_t(n)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CFuzzInput in(data, size);
    const uint8_t flags = in.Byte();
    std::string pattern = in.Bytes(48);
    if (pattern.find('\0') != std::string::npos)
        return 0;
    CRegExp re;
    re.m_bMatchCase = flags & 1;
    if (!re.Compile(pattern))
        return 0;
    std::string text = in.Bytes(200);
    for (char& c : text)
        if (!c)
            c = 'a';
    const int n = int(text.size());
    SameSearch(re, text, 0, true);
    SameSearch(re, text, n, false);
    while (!in.Empty()) {
        const int nPos = int(in.Int(uint32_t(n + 1))) - 1;
        SameSearch(re, text, nPos, in.Byte() & 1);
    }
    return 0;
}
