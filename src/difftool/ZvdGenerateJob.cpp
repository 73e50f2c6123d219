#include "common/CrcEngine.h"
#include "difftool/ZvdGenerator.h"
#include "difftool/ZvdIo.h"
#include "difftool/ZvdJobs.h"
#include "difftool/ZvdMessages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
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

// NEW read into memory as the generator reaches it, and let go behind it, so that the whole
// of it is never held at once. Its CRC is taken on the way, to tell whether the file changed
// after its CRC pass.
class CNewFile final : public CZvdNewSource {
public:
    ~CNewFile() override {
        if (m_p)
            ::munmap(m_p, m_n);
    }
    EZvdLoad Open(const std::string& strPath) {
        m_file = std::make_unique<CZvdFile>(strPath, "rb");
        if (!m_file->IsOpen())
            return EZvdLoad::CannotOpen;
        const int64_t nSize = m_file->Size();
        if (nSize < 0)
            return EZvdLoad::ReadError;
        m_n = size_t(nSize);
        if (m_n == 0)
            return EZvdLoad::Ok;
        void* p = ::mmap(nullptr, m_n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            return EZvdLoad::NoMemory;
        m_p = static_cast<uint8_t*>(p);
        return EZvdLoad::Ok;
    }
    const uint8_t* data() const { return m_p; }
    size_t size() const { return m_n; }
    uint32_t Crc() const { return m_crc.Value(); }

    bool Ready(size_t nEnd) override {
        nEnd = std::min(nEnd, m_n);
        if (nEnd <= m_nRead)
            return true;
        if (std::fread(m_p + m_nRead, 1, nEnd - m_nRead, m_file->Get()) != nEnd - m_nRead)
            return false;
        m_crc.Update(m_p + m_nRead, nEnd - m_nRead);
        m_nRead = nEnd;
        return true;
    }
    void Done(size_t nEnd) override {
        const size_t nPage = size_t(::sysconf(_SC_PAGESIZE));
        nEnd = std::min(nEnd, m_nRead) / nPage * nPage;
        if (nEnd > m_nDone) {
            ::madvise(m_p + m_nDone, nEnd - m_nDone, MADV_DONTNEED);
            m_nDone = nEnd;
        }
    }

private:
    std::unique_ptr<CZvdFile> m_file;
    uint8_t* m_p = nullptr;
    size_t m_n = 0, m_nRead = 0, m_nDone = 0;
    CCrcEngine m_crc = CCrcEngine::Crc32();
};

// What a failed load says: "Cannot open %s" when the file cannot be read, nothing when memory
// cannot be had.
void ReportLoad(EZvdLoad res, const std::string& strPath, CZvdHost& host) {
    if (res == EZvdLoad::CannotOpen || res == EZvdLoad::ReadError)
        host.Message(ZvdMsg::Format(ZvdMsg::kCannotOpen, strPath));
}

// Reads OLD and opens NEW, and takes both CRCs, with the messages, servicing and cancel points
// of a CRC pass over each file followed by loading both: a file that cannot be opened is named
// as in the CRC pass, and a failed load of OLD still lets the pass over NEW speak first.
bool LoadInputs(const std::string& strOld, const std::string& strNew, CZvdBytes& oldData,
                CNewFile& newData, CZvdHeader& header, CZvdHost& host) {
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
    return ZvdCrcPass(strNew, host, header.crcNew);
}

struct CWriteFailed : std::runtime_error {
    CWriteFailed() : std::runtime_error("write") {}
};

// Generator and body; false after a failure the generator has already reported. The literal
// is written as it is found, and its count, which comes before it, once it is known.
bool WriteBody(const CZvdBytes& oldData, CNewFile& newData, uint32_t nNewCrc,
               const std::string& strNew, CZvdFile& out, CZvdHost& host) {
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
        [&host](int nPercent) { return host.Step(nPercent); }, &newData)) {
    case EZvdGen::NoMemory:
        host.Message(ZvdMsg::kNoMemory);
        return false;
    case EZvdGen::Aborted:
        host.Message(ZvdMsg::kUserAbort);
        return false;
    case EZvdGen::WriteFailed:
        throw CWriteFailed();
    case EZvdGen::ReadFailed:
        ReportLoad(EZvdLoad::ReadError, strNew, host);
        return false;
    case EZvdGen::Ok:
        break;
    }
    // A NEW that changed since its CRC pass would not rebuild to the CRC in the header.
    if (newData.Crc() != nNewCrc) {
        ReportLoad(EZvdLoad::ReadError, strNew, host);
        return false;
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
    CNewFile newData;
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
        if (WriteBody(oldData, newData, header.crcNew, strNew, out, host)) {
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
