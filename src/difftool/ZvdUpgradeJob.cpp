/*
 * Upgrades a base file with a difference file and writes the result. The base is loaded whole and
 * its checksum compared with the header, then the body is turned into runs over the literal and
 * the base, and the runs are written out. Each failing step reports its own message, so the caller
 * gets just true or false. The output is opened only after the rebuild has succeeded, so earlier
 * failures leave an existing file there untouched.
 */
#include "common/CrcEngine.h"
#include "difftool/ZvdIo.h"
#include "difftool/ZvdJobs.h"
#include "difftool/ZvdMessages.h"
#include "difftool/ZvdRebuild.h"

namespace {

bool LoadBase(const std::string& strBase, CZvdBytes& base, CZvdHost& host) {
    switch (ZvdLoadFile(strBase, base)) {
    case EZvdLoad::Ok:
        return true;
    case EZvdLoad::CannotOpen:
        host.Message(ZvdMsg::Format(ZvdMsg::kCannotRead, strBase));
        return false;
    case EZvdLoad::NoMemory:
    case EZvdLoad::ReadError:
        // Both cases leave the switch and share the message below it, which differs from the one
        // for a file that cannot be opened.
        break;
    }
    host.Message(ZvdMsg::Format(ZvdMsg::kCannotLoad, strBase));
    return false;
}

// Rebuild with the progress window up; reports its own failures.
bool Rebuild(const std::string& strDiff, const CZvdBytes& base, CZvdRebuilt& result,
             CZvdHost& host) {
    CZvdFile diff(strDiff, "rb");
    if (!diff.IsOpen()) {
        host.Message(ZvdMsg::Format(ZvdMsg::kCannotRead, strDiff));
        return false;
    }
    const int64_t nSize = diff.Size();
    host.BeginProgress(300);
    // Starting from ReadError lets a file shorter than the header, or a failed seek, take the same
    // path as a damaged body, including the message and EndProgress.
    EZvdRebuild res = EZvdRebuild::ReadError;
    if (nSize >= int64_t(kZvdHeaderSize) &&
        std::fseek(diff.Get(), long(kZvdHeaderSize), SEEK_SET) == 0) {
        // The reader is told the size without the header, and that figure is what the rebuild
        // checks its counts against.
        CZvdFileReader in(diff.Get(), uint64_t(nSize) - kZvdHeaderSize);
        res = ZvdRebuild(in, base.data(), base.size(), result,
                         [&host](int nPercent) { return host.Step(nPercent); });
    }
    if (res != EZvdRebuild::Ok)
        host.Message(res == EZvdRebuild::Aborted ? ZvdMsg::kUserAbort : ZvdMsg::kReadError);
    host.EndProgress();
    return res == EZvdRebuild::Ok;
}

} // namespace

bool ZvdUpgradeFiles(const std::string& strDiff, const CZvdHeader& header,
                     const std::string& strBase, const std::string& strOut, CZvdHost& host) {
    // The base has to stay alive until the output is written, because result only points into its
    // bytes.
    CZvdBytes base;
    CZvdRebuilt result;
    if (!LoadBase(strBase, base, host))
        return false;
    // Piece records hold offsets and lengths but no base content, so a different file of
    // sufficient size would rebuild without an error and give wrong data.
    if (Crc32Of(base.data(), base.size()) != header.crcOld) {
        host.Message(ZvdMsg::Format(ZvdMsg::kWrongBase, strBase));
        return false;
    }
    if (!Rebuild(strDiff, base, result, host))
        return false;
    // Opening with "wb" empties an existing file. Close() is part of the condition because
    // buffered data may fail to reach the disk only at that point.
    CZvdFile out(strOut, "wb");
    // Written run by run from the literal and the base, never assembled in memory.
    if (!out.IsOpen() ||
        !result.Emit([&out](const uint8_t* p, size_t n) { return out.Write(p, n); }) ||
        !out.Close()) {
        host.Message(ZvdMsg::Format(ZvdMsg::kCannotWrite, strOut));
        return false;
    }
    host.Message(ZvdMsg::kUpdated, EZvdIcon::Information);
    return true;
}
