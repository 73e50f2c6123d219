// Edits of the binary document with undo and redo, and groups of edits undone as one, against
// a model that keeps every state.
#include "FuzzInput.h"
#include "OwnedBuffer.h"
#include "hex/HexDocCore.h"

#include <vector>

// The vector states holds the bytes after each step and at points to the one the document should
// show now. Undo and redo only move at, while an edit adds a state, so each model step must match
// exactly one undo step of the document.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CFuzzInput in(data, size);
    const std::string start = in.Bytes(300);
    CHexDocCore d;
    d.AssignData(MallocBytes(start), int32_t(start.size()));
    std::vector<std::string> states{start};
    size_t at = 0;
    while (!in.Empty() && states.size() < 900) {
        std::string next = states[at];
        const uint8_t op = in.Byte() % 6;
        if (op == 4) {
            // With nothing to undo the round is skipped; the op byte is already read, so the loop
            // still comes to an end.
            if (at == 0)
                continue;
            d.Undo();
            --at;
        } else if (op == 5) {
            if (at + 1 >= states.size())
                continue;
            d.Redo();
            ++at;
        } else {
            // One edit, or a group of two or three that undoes in one step.
            const int nEdits = op == 3 ? 2 + int(in.Int(1)) : 1;
            if (nEdits > 1)
                d.BeginUndoGroup();
            for (int e = 0; e < nEdits; ++e) {
                const int32_t n = int32_t(next.size());
                // Ops 0 to 2 are themselves the kind of a single edit; in a group (op 3) each edit
                // draws its own kind.
                const int kind = e == 0 && op < 3 ? op : int(in.Int(2));
                // An empty document always gets an insert, since the other kinds need a byte at n
                // - 1.
                if (kind == 0 || n == 0) {
                    std::string ins = in.Bytes(6);
                    if (ins.empty())
                        ins = "+"; // every edit records one step
                    const int32_t pos = int32_t(in.Int(uint32_t(n)));
                    d.InsertBytes(pos, reinterpret_cast<const uint8_t*>(ins.data()),
                                  int32_t(ins.size()));
                    next.insert(size_t(pos), ins);
                } else if (kind == 1) {
                    const int32_t pos = int32_t(in.Int(uint32_t(n - 1)));
                    // Keeps the delete inside the data: with n = 5 and pos = 3, a drawn length of
                    // 7 becomes 2.
                    const int32_t k = std::min<int32_t>(1 + int32_t(in.Int(6)), n - pos);
                    d.DeleteBytes(pos, k);
                    next.erase(size_t(pos), size_t(k));
                } else {
                    const int32_t pos = int32_t(in.Int(uint32_t(n - 1)));
                    const uint8_t b = in.Byte();
                    d.OverwriteByte(pos, b);
                    next[size_t(pos)] = char(b);
                }
            }
            if (nEdits > 1)
                d.EndUndoGroup();
            // A new edit drops the states that could be redone: with five states and at = 2, three
            // stay, the new one becomes the fourth and at moves to 3.
            states.resize(at + 1);
            states.push_back(next);
            ++at;
        }
        FUZZ_CHECK(std::string(reinterpret_cast<const char*>(d.Data()), size_t(d.Size())) ==
                   states[at]);
    }
    return 0;
}
