#include "difftool/ZvdGenerator.h"
#include "difftool/ZvdIo.h"
#include "difftool/ZvdJobs.h"
#include "difftool/ZvdMessages.h"

#include <cstdio>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

struct CProgressScope {
    CZvdHost& host;
    CProgressScope(CZvdHost& h, int nTimerMs) : host(h) {
        host.BeginProgress(nTimerMs);
        host.SetProgress(0);
    }
    ~CProgressScope() { host.EndProgress(); }
};

// Loads an input; says "Cannot open %s" when it cannot be read and nothing when memory
// cannot be had.
bool LoadInput(const std::string& strPath, std::vector<uint8_t>& data, CZvdHost& host) {
    switch (ZvdLoadFile(strPath, data)) {
    case EZvdLoad::Ok:
        return true;
    case EZvdLoad::NoMemory:
        return false;
    case EZvdLoad::CannotOpen:
    case EZvdLoad::ReadError:
        break;
    }
    host.Message(ZvdMsg::Format(ZvdMsg::kCannotOpen, strPath));
    return false;
}

struct CWriteFailed : std::runtime_error {
    CWriteFailed() : std::runtime_error("write") {}
};

// Generator and body; false after a failure the generator has already reported.
bool WriteBody(const std::vector<uint8_t>& oldData, std::vector<uint8_t>& newData, CZvdFile& out,
               CZvdHost& host) {
    CZvdGenerator gen;
    switch (gen.Run(oldData.data(), oldData.size(), newData,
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
    if (!CZvdGenerator::WriteBody(newData, gen.Pieces(),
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
    if (!ZvdCrcPass(strOld, host, header.crcOld) || !ZvdCrcPass(strNew, host, header.crcNew))
        return false;
    std::vector<uint8_t> oldData, newData;
    if (!LoadInput(strOld, oldData, host) || !LoadInput(strNew, newData, host))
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
    host.Message(ZvdMsg::kReady, EZvdIcon::Information);
    return true;
}
