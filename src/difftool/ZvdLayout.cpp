/*
 * Keeps the segments in a binary tree ordered by position, where each node's total is the byte
 * count of its subtree and random priorities keep the tree shallow. Insert splits the tree at an
 * offset and merges the pieces back around a new node; Emit walks it in order. Nodes are named by
 * index, since the vector may move when it grows.
 */
#include "difftool/ZvdLayout.h"

#include <cstring>

CZvdLayout::CZvdLayout(uint64_t nLiteral) {
    // Entry 0 has a total of 0, so an empty tree has Length() 0.
    m_nodes.push_back({0, 0, 0, 0, 0, 0, Literal});
    if (nLiteral)
        m_nRoot = NewNode(Literal, 0, nLiteral);
}

int32_t CZvdLayout::NewNode(ESource src, uint64_t nFrom, uint64_t nLen) {
    // xorshift: a fixed sequence, so a given file always builds the same tree.
    m_nSeed ^= m_nSeed << 13;
    m_nSeed ^= m_nSeed >> 17;
    m_nSeed ^= m_nSeed << 5;
    m_nodes.push_back({nFrom, nLen, nLen, m_nSeed, 0, 0, src});
    return int32_t(m_nodes.size() - 1);
}

// The children's totals must already be right, so callers fix from the bottom up.
void CZvdLayout::Fix(int32_t t) {
    Node& n = m_nodes[t];
    n.total = Total(n.left) + n.len + Total(n.right);
}

// l receives the first k bytes of t, r the rest; a segment across k is cut in two.
void CZvdLayout::Split(int32_t t, uint64_t k, int32_t& l, int32_t& r) {
    if (!t) {
        l = r = 0;
        return;
    }
    const uint64_t nLeft = Total(m_nodes[t].left);
    if (k <= nLeft) {
        // Taken in a local because the recursion may add a node and move the vector, which would
        // leave a reference into m_nodes dangling.
        int32_t sub;
        Split(m_nodes[t].left, k, l, sub);
        m_nodes[t].left = sub;
        r = t;
    } else if (k >= nLeft + m_nodes[t].len) {
        int32_t sub;
        Split(m_nodes[t].right, k - nLeft - m_nodes[t].len, sub, r);
        m_nodes[t].right = sub;
        l = t;
    } else {
        // With no left subtree, cutting a segment of from 10 and len 6 at k = 4 leaves from 10,
        // len 4 in t and makes a tail of from 14, len 2.
        const uint64_t nCut = k - nLeft;
        const int32_t tail = NewNode(m_nodes[t].src, m_nodes[t].from + nCut, m_nodes[t].len - nCut);
        m_nodes[t].len = nCut;
        r = Merge(tail, m_nodes[t].right);
        m_nodes[t].right = 0;
        l = t;
    }
    Fix(t);
}

// Every byte of a comes before every byte of b; the root with the higher priority stays on top.
int32_t CZvdLayout::Merge(int32_t a, int32_t b) {
    if (!a || !b)
        return a ? a : b;
    if (m_nodes[a].prio > m_nodes[b].prio) {
        const int32_t sub = Merge(m_nodes[a].right, b);
        m_nodes[a].right = sub;
        Fix(a);
        return a;
    }
    const int32_t sub = Merge(a, m_nodes[b].left);
    m_nodes[b].left = sub;
    Fix(b);
    return b;
}

void CZvdLayout::Insert(uint64_t nAt, ESource src, uint64_t nFrom, uint64_t nLen) {
    int32_t l, r;
    Split(m_nRoot, nAt, l, r);
    const int32_t n = NewNode(src, nFrom, nLen);
    m_nRoot = Merge(Merge(l, n), r);
}

bool CZvdLayout::Emit(const uint8_t* pLiteral, const uint8_t* pBase, const SinkFn& sink) const {
    std::vector<int32_t> stack;
    int32_t t = m_nRoot;
    while (t || !stack.empty()) {
        // An explicit stack replaces recursion: go left as far as possible, emit, then turn right.
        for (; t; t = m_nodes[t].left)
            stack.push_back(t);
        t = stack.back();
        stack.pop_back();
        const Node& n = m_nodes[t];
        if (n.len && !sink((n.src == Literal ? pLiteral : pBase) + n.from, size_t(n.len)))
            return false;
        t = n.right;
    }
    return true;
}

void CZvdLayout::CopyTo(uint8_t* pOut, const uint8_t* pLiteral, const uint8_t* pBase) const {
    Emit(pLiteral, pBase, [&pOut](const uint8_t* p, size_t n) {
        std::memcpy(pOut, p, n);
        pOut += n;
        return true;
    });
}
