#include "difftool/ZvdGenerator.h"
#include "difftool/ZvdIo.h"
#include "difftool/ZvdJobs.h"
#include "difftool/ZvdMessages.h"

#include <cstdio>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

struct CProgressScope {
    CZvdHost& host;
    CProgressScope(CZvdHost& h, int nTimerMs) : host(h) {
        host.BeginProgress(nTimerMs);
        host.SetProgress(0);
    }
    ~CProgressScope() { End(); }
    void End() {
        if (std::exchange(bOpen, false))
            host.EndProgress();
    }
    bool bOpen = true;
};

// What a failed load says: "Cannot open %s" when the file cannot be read, nothing when memory
// cannot be had.
void ReportLoad(EZvdLoad res, const std::string& strPath, CZvdHost& host) {
    if (res == EZvdLoad::CannotOpen || res == EZvdLoad::ReadError)
        host.Message(ZvdMsg::Format(ZvdMsg::kCannotOpen, strPath));
}

// Reads both inputs and their CRCs. Each file is read once and its CRC taken from memory, with
// the messages, servicing and cancel points of a CRC pass over each file followed by loading
// both: a file that cannot be opened is named as in the CRC pass, and a failed load of OLD
// still lets the pass over NEW speak first.
bool LoadInputs(const std::string& strOld, const std::string& strNew, CZvdBytes& oldData,
                CZvdBytes& newData, CZvdHeader& header, CZvdHost& host) {
    const EZvdLoad oldRes = ZvdLoadFile(strOld, oldData);
    if (oldRes == EZvdLoad::CannotOpen) {
        host.Message(ZvdMsg::Format(ZvdMsg::kCannotRead, strOld));
        return false;
    }
    if (oldRes != EZvdLoad::Ok) {
        if (ZvdCrcPass(strNew, host, header.crcNew))
            ReportLoad(oldRes, strOld, host);
        return false;
    }
    if (!ZvdCrcPass(oldData.data(), oldData.size(), host, header.crcOld))
        return false;
    const EZvdLoad newRes = ZvdLoadFile(strNew, newData);
    if (newRes == EZvdLoad::CannotOpen) {
        host.Message(ZvdMsg::Format(ZvdMsg::kCannotRead, strNew));
        return false;
    }
    if (newRes != EZvdLoad::Ok) {
        ReportLoad(newRes, strNew, host);
        return false;
    }
    return ZvdCrcPass(newData.data(), newData.size(), host, header.crcNew);
}

struct CWriteFailed : std::runtime_error {
    CWriteFailed() : std::runtime_error("write") {}
};

// Generator and body; false after a failure the generator has already reported.
bool WriteBody(const CZvdBytes& oldData, CZvdBytes& newData, CZvdFile& out, CZvdHost& host) {
    CZvdGenerator gen;
    size_t nLiteral = newData.size();
    switch (gen.Run(oldData.data(), oldData.size(), newData.data(), nLiteral,
                    [&host](int nPercent) { return host.Step(nPercent); })) {
    case EZvdGen::NoMemory:
        host.Message(ZvdMsg::kNoMemory);
        return false;
    case EZvdGen::Aborted:
        host.Message(ZvdMsg::kUserAbort);
        return false;
    case EZvdGen::Ok:
        break;
    }
    if (!CZvdGenerator::WriteBody(newData.data(), nLiteral, gen.Pieces(),
                                  [&out](const void* p, size_t n) { return out.Write(p, n); }))
        throw CWriteFailed();
    return true;
}

// The trailing CRC of the finished file, computed over what was written.
void AppendFileCrc(const std::string& strOut, CZvdHost& host) {
    uint32_t nCrc;
    if (!ZvdCrcPass(strOut, host, nCrc))
        throw CWriteFailed();
    CZvdFile file(strOut, "r+b");
    uint8_t b[4];
    ZvdPut32(b, nCrc);
    if (!file.IsOpen() || std::fseek(file.Get(), 0, SEEK_END) != 0 || !file.Write(b, 4) ||
        !file.Close())
        throw CWriteFailed();
}

} // namespace

bool ZvdGenerateFiles(const std::string& strOld, const std::string& strNew,
                      const std::string& strOutField, CZvdHost& host) {
    const std::string strOut = ZvdDiffPath(strOutField);
    CZvdHeader header;
    header.nameOld = ZvdBaseName(strOld);
    header.nameNew = ZvdBaseName(strNew);
    CProgressScope progress(host, 500);
    CZvdBytes oldData, newData;
    if (!LoadInputs(strOld, strNew, oldData, newData, header, host))
        return false;
    CZvdFile out(strOut, "wb");
    if (!out.IsOpen()) {
        host.Message(ZvdMsg::Format(ZvdMsg::kCannotOpen, strOut));
        return false;
    }
    bool bDone = false;
    try {
        const auto head = header.Bytes();
        if (!out.Write(head.data(), head.size()))
            throw CWriteFailed();
        if (WriteBody(oldData, newData, out, host)) {
            if (!out.Close())
                throw CWriteFailed();
            AppendFileCrc(strOut, host);
            bDone = true;
        }
    } catch (const std::exception&) {
        host.Message(ZvdMsg::kException);
    }
    if (!bDone) {
        out.Close();
        std::remove(strOut.c_str());
        return false;
    }
    // The progress window does not stay up behind the box.
    progress.End();
    host.Message(ZvdMsg::kReady, EZvdIcon::Information);
    return true;
}
