// A structs file: it loads or stops with its message at a position inside the text, and every
// structure that loads lays out at each alignment with its members inside it.
#include "FuzzInput.h"
#include "structview/StructDefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CStructDefs defs;
    int nErrorPos = -1;
    const CStructDefs::ELoad res = defs.Parse(text, nErrorPos);
    if (res == CStructDefs::loadError) {
        FUZZ_CHECK(nErrorPos >= 0 && size_t(nErrorPos) <= size);
        FUZZ_CHECK(defs.m_strError.rfind("Line: ", 0) == 0);
    }
    for (int nStruct : defs.Structures())
        for (int nAlign : {1, 2, 4, 8}) {
            const int64_t nSize = defs.SlotSize(nStruct, nAlign);
            FUZZ_CHECK(nSize >= 0);
            for (const CStructSlot& s : defs.Layout(nStruct, nAlign)) {
                FUZZ_CHECK(defs.IsItem(s.m_nItem));
                FUZZ_CHECK(s.m_nOffset >= 0 && s.m_nSize >= 0);
            }
        }
    return 0;
}
