/*
 * Computes CRC-32 sums for the difference tool and checks a difference file against the sum it
 * ends with. Both ZvdCrcPass forms send their data through FeedServiced, which keeps the host
 * responsive and stops on cancel; they set nCrc only when the pass completes. ZvdCheckDiffFile
 * works without a host, and ZvdCheckMessage turns its verdict into text.
 */
#include "common/CrcEngine.h"
#include "difftool/ZvdIo.h"
#include "difftool/ZvdJobs.h"
#include "difftool/ZvdMessages.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t kServiceEvery = 4096;

// Feeds p .. p + n - 1 in parts of 4096 bytes, servicing after each whole part; false when
// cancelled.
bool FeedServiced(CCrcEngine& crc, const uint8_t* p, size_t n, CZvdHost& host) {
    for (size_t at = 0; at < n; at += kServiceEvery) {
        const size_t nPart = std::min(kServiceEvery, n - at);
        crc.Update(p + at, nPart);
        // A short last part is not serviced but still notices a cancel: 10000 bytes go in as 4096,
        // 4096 and 1808, with two services.
        if (nPart == kServiceEvery)
            host.ServiceMessages();
        if (host.CancelPressed())
            return false;
    }
    return true;
}

} // namespace

bool ZvdCrcPass(const std::string& strPath, CZvdHost& host, uint32_t& nCrc) {
    CZvdFile file(strPath, "rb");
    if (!file.IsOpen()) {
        host.Message(ZvdMsg::Format(ZvdMsg::kCannotRead, strPath));
        return false;
    }
    CCrcEngine crc = CCrcEngine::Crc32();
    // A multiple of kServiceEvery, so a full read splits into 256 whole parts and only a short
    // read leaves a partial one.
    std::vector<uint8_t> buf(256 * kServiceEvery);
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), file.Get())) > 0)
        if (!FeedServiced(crc, buf.data(), n, host))
            return false;
    nCrc = crc.Value();
    return true;
}

bool ZvdCrcPass(const uint8_t* p, size_t n, CZvdHost& host, uint32_t& nCrc) {
    CCrcEngine crc = CCrcEngine::Crc32();
    if (!FeedServiced(crc, p, n, host))
        return false;
    nCrc = crc.Value();
    return true;
}

EZvdCheck ZvdCheckDiffFile(const std::string& strPath, CZvdHeader& header) {
    CZvdFile file(strPath, "rb");
    if (!file.IsOpen())
        return EZvdCheck::CannotOpen;
    const int64_t nSize = file.Size();
    uint8_t head[kZvdHeaderSize];
    if (nSize < int64_t(kZvdMinFileSize) ||
        std::fread(head, 1, sizeof head, file.Get()) != sizeof head)
        return EZvdCheck::NotValid;
    // Parsed into a local, so the caller's header changes only when the whole check ends in Ok.
    CZvdHeader parsed;
    if (!parsed.Parse(head, sizeof head))
        return EZvdCheck::NotValid;
    CCrcEngine crc = CCrcEngine::Crc32();
    crc.Update(head, sizeof head);
    std::vector<uint8_t> buf(1 << 20);
    // The sum covers the header and body but not its own 4 bytes. The subtraction would wrap if
    // kZvdMinFileSize were less than the header plus those 4.
    uint64_t nLeft = uint64_t(nSize) - 4 - sizeof head;
    while (nLeft > 0) {
        const size_t nPart = size_t(std::min<uint64_t>(nLeft, buf.size()));
        if (std::fread(buf.data(), 1, nPart, file.Get()) != nPart)
            return EZvdCheck::Corrupt;
        crc.Update(buf.data(), nPart);
        nLeft -= nPart;
    }
    uint8_t tail[4];
    // The stored sum is read low byte first, whatever the machine's byte order.
    if (std::fread(tail, 1, 4, file.Get()) != 4 || ZvdGet32(tail) != crc.Value())
        return EZvdCheck::Corrupt;
    header = parsed;
    return EZvdCheck::Ok;
}

std::string ZvdCheckMessage(EZvdCheck check, const std::string& strPath) {
    switch (check) {
    case EZvdCheck::CannotOpen:
        return ZvdMsg::Format(ZvdMsg::kCannotRead, strPath);
    case EZvdCheck::NotValid:
        return ZvdMsg::Format(ZvdMsg::kNotValid, strPath);
    case EZvdCheck::Corrupt:
        return ZvdMsg::Format(ZvdMsg::kCorrupt, strPath);
    case EZvdCheck::Ok:
        break;
    }
    // Ok has no message: the result is empty.
    return {};
}
