/*
 * Wraps C streams for whole-file and sequential access. The two readers, over memory and over a
 * stream, keep a count of the bytes left and refuse a request larger than it. The load functions
 * take the file's size first, get a buffer of that size and fill it with one read, and their
 * CZvdFile closes the stream on every return path.
 */
#include "difftool/ZvdIo.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

CZvdFile::CZvdFile(const std::string& strPath, const char* pszMode)
    : m_pFile(std::fopen(strPath.c_str(), pszMode)) {}

bool CZvdFile::Write(const void* p, size_t n) {
    return n == 0 || std::fwrite(p, 1, n, m_pFile) == n;
}

bool CZvdFile::Close() {
    if (!m_pFile)
        return true;
    bool bOk = std::fclose(m_pFile) == 0;
    // Cleared even when fclose fails, because the stream is gone either way and the destructor
    // calls Close again.
    m_pFile = nullptr;
    return bOk;
}

int64_t CZvdFile::Size() {
    const auto here = ftello(m_pFile);
    if (here < 0 || fseeko(m_pFile, 0, SEEK_END) != 0)
        return -1;
    const auto size = ftello(m_pFile);
    // The caller's position is put back, so a load can read from the start right after asking for
    // the size.
    if (fseeko(m_pFile, here, SEEK_SET) != 0)
        return -1;
    return size;
}

bool CZvdMemReader::Read(void* p, size_t n) {
    // Checked before anything moves, so a refused read consumes nothing.
    if (n > m_nLeft)
        return false;
    if (n)
        std::memcpy(p, m_p, n);
    m_p += n;
    m_nLeft -= n;
    return true;
}

bool CZvdFileReader::Read(void* p, size_t n) {
    if (n > m_nLeft)
        return false;
    if (n && std::fread(p, 1, n, m_pFile) != n)
        return false;
    m_nLeft -= n;
    return true;
}

EZvdLoad ZvdLoadFile(const std::string& strPath, std::vector<uint8_t>& data) {
    CZvdFile file(strPath, "rb");
    if (!file.IsOpen())
        return EZvdLoad::CannotOpen;
    const int64_t size = file.Size();
    if (size < 0)
        return EZvdLoad::ReadError;
    try {
        data.assign(size_t(size), 0);
    } catch (const std::bad_alloc&) {
        return EZvdLoad::NoMemory;
    } catch (const std::length_error&) {
        return EZvdLoad::NoMemory;
    }
    if (size && std::fread(data.data(), 1, size_t(size), file.Get()) != size_t(size))
        return EZvdLoad::ReadError;
    return EZvdLoad::Ok;
}

EZvdLoad ZvdLoadFile(const std::string& strPath, CZvdBytes& data) {
    CZvdFile file(strPath, "rb");
    if (!file.IsOpen())
        return EZvdLoad::CannotOpen;
    const int64_t size = file.Size();
    if (size < 0)
        return EZvdLoad::ReadError;
    ZvdBlock<uint8_t> p = ZvdAllocate<uint8_t>(size_t(size));
    if (!p)
        return EZvdLoad::NoMemory;
    if (size && std::fread(p.get(), 1, size_t(size), file.Get()) != size_t(size))
        return EZvdLoad::ReadError;
    // The caller's block is replaced only after a full read; on failure it keeps what it held.
    data.m_p = std::move(p);
    data.m_n = size_t(size);
    return EZvdLoad::Ok;
}
