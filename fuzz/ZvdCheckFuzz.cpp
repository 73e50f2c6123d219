// A .zvd file: the validity check against a plain reading of the format (size, magic and
// header, CRC-32 of all but the last four bytes), and the rebuild of its body against moving
// the bytes by hand. Half the inputs get a correct CRC, so that the body is reached.
#include "FuzzInput.h"
#include "ZvdFuzz.h"
#include "difftool/ZvdJobs.h"
#include "difftool/ZvdRebuild.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

const std::string& FilePath() {
    static const std::string path = "/tmp/zandrel-zvdfuzz-" + std::to_string(::getpid()) + ".zvd";
    return path;
}

std::vector<uint8_t> Base(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    uint32_t x = seed * 2654435761u + 1;
    for (auto& b : v)
        b = uint8_t((x = x * 1103515245u + 12345u) >> 24);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CFuzzInput in(data, size);
    const uint8_t how = in.Byte();
    const std::vector<uint8_t> base = Base(in.Int(3000), in.Byte());
    const std::string rest = in.Rest();
    std::vector<uint8_t> file(rest.begin(), rest.end());
    if ((how & 1) && file.size() >= 4)
        ZvdPut32(&file[file.size() - 4], ZvdModel::Crc32(file.data(), file.size() - 4));
    if ((how & 2) && file.size() >= 4)
        std::copy_n("zvd2", 4, file.begin());

    std::FILE* f = std::fopen(FilePath().c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    CZvdHeader header;
    const EZvdCheck check = ZvdCheckDiffFile(FilePath(), header);
    CZvdHeader parsed;
    const bool bValid = file.size() >= kZvdMinFileSize && parsed.Parse(file.data(), kZvdHeaderSize);
    const bool bCrc =
        bValid && ZvdModel::Crc32(file.data(), file.size() - 4) == ZvdGet32(&file[file.size() - 4]);
    FUZZ_CHECK(check == (!bValid ? EZvdCheck::NotValid
                         : bCrc  ? EZvdCheck::Ok
                                 : EZvdCheck::Corrupt));

    // The body, whatever the check said: the rebuild must refuse or agree with the model.
    if (file.size() < kZvdHeaderSize)
        return 0;
    const std::vector<uint8_t> body(file.begin() + kZvdHeaderSize, file.end());
    CZvdMemReader reader(body.data(), body.size());
    CZvdRebuilt rebuilt;
    const EZvdRebuild res = ZvdRebuild(reader, base.data(), base.size(), rebuilt);
    std::vector<uint8_t> want;
    uint64_t nWant = 0;
    constexpr size_t kCap = 1 << 20;
    const bool bModel = ZvdModel::Rebuild(body, base, want, nWant, kCap);
    FUZZ_CHECK((res == EZvdRebuild::Ok) == bModel);
    if (!bModel)
        return 0;
    FUZZ_CHECK(rebuilt.Length() == nWant);
    if (nWant <= kCap) {
        std::vector<uint8_t> got;
        rebuilt.Emit([&](const uint8_t* p, size_t n) {
            got.insert(got.end(), p, p + n);
            return true;
        });
        FUZZ_CHECK(got == want);
    }
    return 0;
}
