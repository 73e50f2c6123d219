// OLD and NEW from the input: the generated body rebuilds NEW over OLD, and while no bucket
// can exceed the candidate bound the pieces and the literal are the reference generator's.
#include "FuzzInput.h"
#include "ZvdReference.h"
#include "difftool/ZvdGenerator.h"
#include "difftool/ZvdRebuild.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CFuzzInput in(data, size);
    const std::string o = in.Bytes(3000);
    std::string n = in.Rest();
    // Copies of OLD's pieces make NEW interesting: a byte 0xFF asks for the next 40 of OLD.
    std::string expanded;
    for (size_t i = 0; i < n.size(); ++i) {
        if (uint8_t(n[i]) == 0xFF && i + 1 < n.size() && !o.empty())
            expanded += o.substr(uint8_t(n[++i]) * o.size() / 256, 40);
        else
            expanded += n[i];
    }
    const std::vector<uint8_t> oldData(o.begin(), o.end());
    const std::vector<uint8_t> newData(expanded.begin(), expanded.end());
    std::vector<uint8_t> work = newData;
    CZvdGenerator gen;
    FUZZ_CHECK(gen.Run(oldData.data(), oldData.size(), work) == EZvdGen::Ok);
    if (oldData.size() <= kZvdMaxCandidates) {
        const ZvdReferenceResult ref = ZvdReferenceGenerate(oldData, newData);
        FUZZ_CHECK(work == ref.literal);
        FUZZ_CHECK(gen.Pieces() == ref.pieces);
    }
    std::vector<uint8_t> body;
    FUZZ_CHECK(CZvdGenerator::WriteBody(work, gen.Pieces(), [&](const void* p, size_t k) {
        body.insert(body.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + k);
        return true;
    }));
    CZvdMemReader reader(body.data(), body.size());
    std::vector<uint8_t> out;
    FUZZ_CHECK(ZvdRebuild(reader, oldData.data(), oldData.size(), out) == EZvdRebuild::Ok);
    FUZZ_CHECK(out == newData);
    return 0;
}
