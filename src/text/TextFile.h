#pragma once

#include "common/Utf8.h"

#include <cstdint>
#include <string>
#include <vector>

// A text file read into memory: line ends folded, cut at 0x1A, NUL-terminated.
struct CTextFileContent {
    char* pText = nullptr; // malloc'ed; Release hands it on
    int nLength = 0;
    bool bUnix = false; // no CR LF pair was folded
    int nLoneCR = 0;    // CRs without LF, now LF
    int nNul = 0;       // NUL bytes still in the text
    // A byte at or above 0x80 may be in the text (false: the text is ASCII).
    bool bHighBytes = false;
    // Line lengths as the text buffer keeps them, counted by the read (empty: count them).
    std::vector<int32_t> lineLengths;

    CTextFileContent() = default;
    CTextFileContent(const CTextFileContent&) = delete;
    CTextFileContent& operator=(const CTextFileContent&) = delete;
    ~CTextFileContent();
    char* Release();
    // The encoding the text opens in; pure ASCII needs no second look at the bytes.
    ETextEncoding Encoding() const {
        return bHighBytes ? DetectTextEncoding(pText, size_t(nLength)) : ETextEncoding::Windows1252;
    }
    // Makes the text fit a buffer, where NUL ends the text: every NUL becomes with.
    void ReplaceNul(char with);
};

enum class ETextRead { Ok, CannotOpen, TooLarge };

ETextRead ReadTextFile(const std::string& path, CTextFileContent& out);
// Folds a file image in place; returns the new length. The same rules as ReadTextFile.
int FoldTextImage(char* p, int n, CTextFileContent& info);
// The one rule for text that enters the buffer, from a file or anywhere else (paste, drop,
// automation): a CR before an LF goes and any other CR becomes an LF, so the buffer holds no
// CR that a later fold could take away. Folds in place; returns the new length; unlike a
// file, 0x1A is kept.
int FoldLineEnds(char* p, int n);

// Writes the text with LF or CR LF line ends without ever leaving a half-written file: a
// temporary file beside the target (through a symbolic link) is renamed over it and takes the
// target's permissions; a folder that cannot take it gets the file written in place.
bool SaveTextFile(const std::string& path, const char* text, int n, bool bUnix);
// Creates or truncates path and writes the text; ownerOnly makes a new file mode 0600.
bool WriteTextInPlace(const std::string& path, const char* text, int n, bool bUnix, bool ownerOnly);

std::string AbsoluteFilePath(const std::string& path);
