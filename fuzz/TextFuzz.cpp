// Text loading, edits, groups of edits, undo and redo of the text document against a string
// model that keeps every state; CR bytes included.
#include "FuzzInput.h"
#include "OwnedBuffer.h"
#include "text/PlovDocCore.h"
#include "text/TextFile.h"

#include <vector>

namespace {

// One edit of the document, made in the model too: an insert of two bytes or more (one byte
// would be typing, which undoes by words), a delete or an overwrite.
void Edit(CFuzzInput& in, CPlovDocCore& d, std::string& model, int kind) {
    const int len = int(model.size());
    if (kind == 0 || len == 0) {
        std::string ins = in.Bytes(8);
        for (char& c : ins)
            if (!c)
                c = '\r';
        if (ins.size() < 2)
            ins += "\r\n";
        const int pos = int(in.Int(uint32_t(len)));
        std::string folded = ins;
        folded.resize(size_t(FoldLineEnds(folded.data(), int(folded.size()))));
        d.InsertText(pos, ins.data(), int(ins.size()));
        model.insert(size_t(pos), folded);
    } else if (kind == 1) {
        const int pos = int(in.Int(uint32_t(len - 1)));
        const int n = std::min(1 + int(in.Int(6)), len - pos);
        d.DeleteText(pos, n);
        model.erase(size_t(pos), size_t(n));
    } else {
        const int pos = int(in.Int(uint32_t(len - 1)));
        char ch = char(in.Byte());
        if (!ch)
            ch = '\r';
        d.OverwriteChar(pos, ch);
        model[size_t(pos)] = ch;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CFuzzInput in(data, size);
    // The loaded image: folded as a file is, NULs made spaces.
    std::string image = in.Bytes(2000);
    CTextFileContent info;
    image.resize(size_t(FoldTextImage(image.data(), int(image.size()), info)));
    for (char& c : image)
        if (!c)
            c = ' ';
    CPlovDocCore d;
    d.SetText(MallocText(image), int(image.size()));
    std::vector<std::string> states{image};
    size_t at = 0;
    CTextSelection sel;
    while (!in.Empty() && states.size() < 900) {
        const uint8_t op = in.Byte() % 6;
        if (op == 4) {
            if (at == 0)
                continue;
            FUZZ_CHECK(d.Undo(sel));
            --at;
        } else if (op == 5) {
            if (at + 1 >= states.size())
                continue;
            FUZZ_CHECK(d.Redo(sel));
            ++at;
        } else {
            std::string next = states[at];
            if (op == 3) {
                // A group of two or three edits undoes as one step.
                d.BeginUndoGroup();
                for (int e = 2 + int(in.Int(1)); e > 0; --e)
                    Edit(in, d, next, int(in.Int(2)));
                d.EndUndoGroup();
            } else {
                Edit(in, d, next, op);
            }
            states.resize(at + 1);
            states.push_back(next);
            ++at;
        }
        FUZZ_CHECK(std::string(d.Text(), size_t(d.Length())) == states[at]);
        FUZZ_CHECK(d.Text()[d.Length()] == 0);
    }
    return 0;
}
