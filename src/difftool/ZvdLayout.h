#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The working data of a rebuild as an ordered list of segments, each a run of the literal or of
// the base, kept in a tree by position. Inserting a run costs O(log n) instead of moving every
// byte after the insertion point; the bytes are copied once, at the end.
class CZvdLayout {
public:
    enum ESource : uint8_t { Literal, Base };

    explicit CZvdLayout(uint64_t nLiteral);

    uint64_t Length() const { return m_nodes[m_nRoot].total; }
    // Inserts nLen bytes of the source at nFrom into the working data at nAt (nAt <= Length()).
    void Insert(uint64_t nAt, ESource src, uint64_t nFrom, uint64_t nLen);
    // Copies the working data, in order, to pOut (Length() bytes).
    void CopyTo(uint8_t* pOut, const uint8_t* pLiteral, const uint8_t* pBase) const;

    // Hands the working data to the sink segment by segment, in order, so it can be written
    // out without being assembled first. False as soon as the sink fails.
    using SinkFn = std::function<bool(const uint8_t* p, size_t n)>;
    bool Emit(const uint8_t* pLiteral, const uint8_t* pBase, const SinkFn& sink) const;

private:
    struct Node {
        uint64_t from, len, total;
        uint32_t prio;
        int32_t left, right;
        ESource src;
    };

    int32_t NewNode(ESource src, uint64_t nFrom, uint64_t nLen);
    uint64_t Total(int32_t t) const { return t ? m_nodes[t].total : 0; }
    void Fix(int32_t t);
    void Split(int32_t t, uint64_t k, int32_t& l, int32_t& r);
    int32_t Merge(int32_t a, int32_t b);

    std::vector<Node> m_nodes; // entry 0 stands for "none"
    int32_t m_nRoot = 0;
    uint32_t m_nSeed = 0x9E3779B9u;
};
