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

// Reads OLD whole and maps NEW, and takes both CRCs, with the messages, servicing and cancel
// points of a CRC pass over each file followed by loading both: a file that cannot be opened
// is named as in the CRC pass, and a failed load of OLD still lets the pass over NEW speak
// first. NEW is read front to back, by its CRC and then by the generator, so its pages are let
// go behind each pass and the whole of it is never held at once.
bool LoadInputs(const std::string& strOld, const std::string& strNew, CZvdBytes& oldData,
                CZvdMapped& newData, CZvdHeader& header, CZvdHost& host) {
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
    const EZvdLoad newRes = newData.Open(strNew);
    if (newRes == EZvdLoad::CannotOpen) {
        host.Message(ZvdMsg::Format(ZvdMsg::kCannotRead, strNew));
        return false;
    }
    if (newRes != EZvdLoad::Ok) {
        ReportLoad(newRes, strNew, host);
        return false;
    }
    const bool bOk = ZvdCrcPass(newData.data(), newData.size(), host, header.crcNew,
                                [&newData](size_t n) { newData.Release(n); });
    newData.NextPass();
    return bOk;
}

struct CWriteFailed : std::runtime_error {
    CWriteFailed() : std::runtime_error("write") {}
};

// Generator and body; false after a failure the generator has already reported. The literal
// is written as it is found, and its count, which comes before it, once it is known.
bool WriteBody(const CZvdBytes& oldData, CZvdMapped& newData, CZvdFile& out, CZvdHost& host) {
    const long nCountAt = std::ftell(out.Get());
    uint8_t count[4] = {};
    if (nCountAt < 0 || !out.Write(count, 4))
        throw CWriteFailed();
    CZvdGenerator gen;
    size_t nLiteral = 0;
    switch (gen.Run(
        oldData.data(), oldData.size(), newData.data(), newData.size(),
        [&](const uint8_t* p, size_t n) {
            nLiteral += n;
            return out.Write(p, n);
        },
        [&host](int nPercent) { return host.Step(nPercent); },
        [&newData](size_t n) { newData.Release(n); })) {
    case EZvdGen::NoMemory:
        host.Message(ZvdMsg::kNoMemory);
        return false;
    case EZvdGen::Aborted:
        host.Message(ZvdMsg::kUserAbort);
        return false;
    case EZvdGen::WriteFailed:
        throw CWriteFailed();
    case EZvdGen::Ok:
        break;
    }
    ZvdPut32(count, uint32_t(nLiteral));
    if (!CZvdGenerator::WritePieces(gen.Pieces(),
                                    [&out](const void* p, size_t n) { return out.Write(p, n); }) ||
        std::fseek(out.Get(), nCountAt, SEEK_SET) != 0 || !out.Write(count, 4))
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
    CZvdBytes oldData;
    CZvdMapped newData;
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
