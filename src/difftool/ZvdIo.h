#pragma once

#include "difftool/ZvdMemory.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Owns a C stream; closes it when it goes.
class CZvdFile {
public:
    CZvdFile() = default;
    CZvdFile(const std::string& strPath, const char* pszMode);
    ~CZvdFile() { Close(); }
    CZvdFile(const CZvdFile&) = delete;
    CZvdFile& operator=(const CZvdFile&) = delete;

    bool IsOpen() const { return m_pFile != nullptr; }
    std::FILE* Get() const { return m_pFile; }
    bool Write(const void* p, size_t n);
    // Closes the stream; false when a buffered write failed.
    bool Close();
    // Size in bytes, or -1.
    int64_t Size();

private:
    std::FILE* m_pFile = nullptr;
};

// Sequential input whose remaining length is known, so that a count read from the input can be
// checked against it before memory is asked for.
class CZvdReader {
public:
    virtual ~CZvdReader() = default;
    // Reads exactly n bytes; false on a short read.
    virtual bool Read(void* p, size_t n) = 0;
    virtual uint64_t Remaining() const = 0;
};

class CZvdMemReader : public CZvdReader {
public:
    CZvdMemReader(const uint8_t* p, size_t n) : m_p(p), m_nLeft(n) {}
    bool Read(void* p, size_t n) override;
    uint64_t Remaining() const override { return m_nLeft; }

private:
    const uint8_t* m_p;
    size_t m_nLeft;
};

class CZvdFileReader : public CZvdReader {
public:
    // Reads from the stream's current position; nRemaining is the file size minus it.
    CZvdFileReader(std::FILE* pFile, uint64_t nRemaining) : m_pFile(pFile), m_nLeft(nRemaining) {}
    bool Read(void* p, size_t n) override;
    uint64_t Remaining() const override { return m_nLeft; }

private:
    std::FILE* m_pFile;
    uint64_t m_nLeft;
};

enum class EZvdLoad { Ok, CannotOpen, NoMemory, ReadError };

// A whole file in memory, in a block that is not cleared before it is read into.
class CZvdBytes {
public:
    const uint8_t* data() const { return m_p.get(); }
    uint8_t* data() { return m_p.get(); }
    size_t size() const { return m_n; }

private:
    friend EZvdLoad ZvdLoadFile(const std::string& strPath, CZvdBytes& data);
    ZvdBlock<uint8_t> m_p;
    size_t m_n = 0;
};

// Reads a whole file into memory.
EZvdLoad ZvdLoadFile(const std::string& strPath, std::vector<uint8_t>& data);
EZvdLoad ZvdLoadFile(const std::string& strPath, CZvdBytes& data);
