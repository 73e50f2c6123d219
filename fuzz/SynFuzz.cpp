// A .syn image loaded and a text coloured with it; after each edit the block structure that
// Update keeps must equal a fresh Rebuild, and the scanner must walk every line to its end.
#include "FuzzInput.h"
#include "syntax/BlockStructure.h"
#include "syntax/LineScanner.h"
#include "syntax/Syntax.h"

namespace {

// Spreads the segments out to one block number per byte, so two structures compare equal when they
// cover the text alike, even if they cut it into different segments.
std::vector<int> BlockPerByte(const CBlockStructure& bs) {
    std::vector<int> r;
    for (const auto& s : bs.Segments())
        r.insert(r.end(), size_t(s.nLength), s.nBlock);
    return r;
}

// Each run must end beyond the one before and not past the text, which also bounds the loop; nLast
// starts at -1, so the first run alone may end at 0.
void ScanAll(std::string& text, const CBlockStructure& bs, const CSyntax& syntax) {
    CSynCursor cursor;
    CSynScanner scanner(cursor, text.data(), bs, syntax);
    scanner.Seek(0);
    int nLast = -1;
    for (int n = 0; cursor.m_nPos < int(text.size()); ++n) {
        scanner.NextRun();
        FUZZ_CHECK(cursor.m_nPos > nLast && cursor.m_nPos <= int(text.size()));
        nLast = cursor.m_nPos;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CFuzzInput in(data, size);
    const std::string image = in.Bytes(4000);
    CSyntax syntax;
    if (!syntax.LoadBytes(reinterpret_cast<const unsigned char*>(image.data()), image.size()))
        return 0;
    std::string text = in.Bytes(600);
    // The block structure gets the text as a C string without a length, so no NUL may stand inside
    // it; the edits below replace NULs for the same reason.
    for (char& c : text)
        if (!c)
            c = '\n';
    CBlockStructure bs;
    bs.Rebuild(syntax, text.c_str(), 0);
    while (!in.Empty()) {
        const int len = int(text.size());
        const int pos = int(in.Int(uint32_t(len)));
        const uint8_t op = in.Byte() % 3;
        int delta = 0, replaced = -1;
        // A position at the end has no byte to delete or overwrite, so it becomes an insert
        // whatever the op.
        if (op == 0 || len == 0 || pos == len) {
            std::string ins = in.Bytes(4);
            for (char& c : ins)
                if (!c)
                    c = '"';
            text.insert(size_t(pos), ins);
            delta = int(ins.size());
        } else if (op == 1) {
            // Stops the delete at the end of the text: with len = 10 and pos = 8, at most 2 bytes
            // go and delta is -2.
            const int n = std::min(1 + int(in.Int(5)), len - pos);
            text.erase(size_t(pos), size_t(n));
            delta = -n;
        } else {
            const char c = char(in.Byte());
            text[size_t(pos)] = c ? c : '*';
            replaced = 1;
        }
        // Update sees the text already changed; delta is the change in length, and replaced is 1
        // for an overwrite, otherwise -1.
        bs.Update(syntax, text.c_str(), pos, true, delta, replaced);
        CBlockStructure fresh;
        fresh.Rebuild(syntax, text.c_str(), 0);
        FUZZ_CHECK(BlockPerByte(bs) == BlockPerByte(fresh));
    }
    ScanAll(text, bs, syntax);
    return 0;
}
