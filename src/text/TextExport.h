#pragma once

#include <cstddef>
#include <cstring>
#include <string>

class CTextStore;

// Where the writers put their bytes: a block of memory they copy into; a full block is handed to
// Drain, which a file empties and a string grows.
class CByteTarget {
public:
    virtual ~CByteTarget() = default;
    void Append(const char* bytes, size_t n) {
        if (n == 0)
            return;
        if (size_t(m_pEnd - m_pNext) < n) {
            Drain(n);
            if (size_t(m_pEnd - m_pNext) < n) // a drain that failed: drop what it could not take
                return;
        }
        std::memcpy(m_pNext, bytes, n);
        m_pNext += n;
    }
    void Append(const std::string& s) { Append(s.data(), s.size()); }

protected:
    // Makes room for at least n more bytes after m_pNext.
    virtual void Drain(size_t n) = 0;

    char* m_pNext = nullptr;
    char* m_pEnd = nullptr;
};

// Keeps everything: the clipboard copies.
class CStringTarget : public CByteTarget {
public:
    std::string Str() const { return m_buf.substr(0, Used()); }
    size_t Used() const { return m_pNext ? size_t(m_pNext - m_buf.data()) : 0; }

protected:
    void Drain(size_t n) override;

private:
    std::string m_buf;
};

// RTF of [start, end) with the colours and styles of the store's runs; fontName is the face of
// the font table. Bytes above 0x7F go out as \'hh in a Windows-1252 document and as \uN?
// characters in a UTF-8 one.
void WriteRtf(CByteTarget& target, CTextStore& store, int start, int end,
              const std::string& fontName);
// An HTML pre element of [start, end); a UTF-8 document's text stays UTF-8, a byte outside any
// sequence becoming U+FFFD.
void WriteHtml(CByteTarget& target, CTextStore& store, int start, int end);
// The whole document as an HTML page, with its character set.
void WriteHtmlPage(CByteTarget& target, CTextStore& store);

// A file written a block at a time; in text form every LF goes out as CR LF.
class CFileTarget : public CByteTarget {
public:
    CFileTarget() = default;
    ~CFileTarget() override { Close(); }
    CFileTarget(const CFileTarget&) = delete;
    CFileTarget& operator=(const CFileTarget&) = delete;

    // Creates or truncates path; false when it cannot be opened.
    bool Open(const std::string& path, bool textForm);
    // Writes what is left and closes; false when any write failed.
    bool Close();

protected:
    void Drain(size_t n) override;

private:
    void Write(const char* p, size_t n);

    int m_fd = -1;
    bool m_bTextForm = false;
    bool m_bFailed = false;
    std::string m_block;
    std::string m_crlf;
};
