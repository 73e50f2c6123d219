#pragma once

#include <cstddef>
#include <string>

class CTextStore;

// Where the writers put their bytes.
class CByteTarget {
public:
    virtual ~CByteTarget() = default;
    virtual void Append(const char* bytes, size_t n) = 0;
    void Append(const std::string& s) { Append(s.data(), s.size()); }
};

class CStringTarget : public CByteTarget {
public:
    void Append(const char* bytes, size_t n) override { m_str.append(bytes, n); }
    using CByteTarget::Append;
    std::string m_str;
};

// RTF of [start, end) with the colours and styles of the store's runs; fontName is the face of
// the font table.
void WriteRtf(CByteTarget& target, CTextStore& store, int start, int end,
              const std::string& fontName);
// An HTML pre element of [start, end).
void WriteHtml(CByteTarget& target, CTextStore& store, int start, int end);
// The whole document as an HTML page, with its character set.
void WriteHtmlPage(CByteTarget& target, CTextStore& store);

// A file written through a large buffer; in text form every LF goes out as CR LF.
class CFileTarget : public CByteTarget {
public:
    CFileTarget() = default;
    ~CFileTarget() override { Close(); }
    CFileTarget(const CFileTarget&) = delete;
    CFileTarget& operator=(const CFileTarget&) = delete;

    // Creates or truncates path; false when it cannot be opened.
    bool Open(const std::string& path, bool textForm);
    void Append(const char* bytes, size_t n) override;
    using CByteTarget::Append;
    // Flushes and closes; false when any write failed.
    bool Close();

private:
    void Flush();

    int m_fd = -1;
    bool m_bTextForm = false;
    bool m_bFailed = false;
    std::string m_buf;
};
