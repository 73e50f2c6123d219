// The structure definitions of the structs file: the table that loading builds and the
// layout rule that gives every item its slot and offset.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct STRUCTITEM {
    int32_t nType;  // 0 for a structure, else a basic type index 1..11
    int32_t nName;  // index into m_names
    int32_t nOwner; // a member: its structure's item; a structure: 0; basic type i: i
    int32_t nDesc;  // index into m_names, -1 for none
};

constexpr int kStructTypes = 12;
// Longest array a member may declare.
constexpr int64_t kMaxArrayCount = 65536;

// "struct", "char", "uint1" ... "float8".
const char* StructTypeName(int nType);
const char* StructTypeDescription(int nType);
// Bytes of the basic type (0 for a structure).
int StructTypeSize(int nType);
// The slot of a basic type under alignment nAlign (1, 2, 4 or 8).
int StructTypeSlot(int nType, int nAlign);

// One member (or a basic item) laid out: where it stands from the structure's start.
struct CStructSlot {
    int m_nItem;
    int64_t m_nOffset;
    int64_t m_nSize;
};

class CStructDefs {
public:
    enum ELoad { loadOk, loadNoFile, loadError };

    CStructDefs();

    // Reads the file; CR LF is read as LF so that offsets match the text as it is edited.
    // On loadError m_strError holds "Line: %d, Pos: %d: %s" and nErrorPos the offending
    // token's offset; items added before the error stay.
    ELoad Load(const std::string& path, int& nErrorPos);
    ELoad Parse(std::string_view text, int& nErrorPos);

    // Items 1.. whose owner is 0, in file order.
    std::vector<int> Structures() const;
    // The members of structure nStruct with their offsets and slots, in order.
    std::vector<CStructSlot> Layout(int nStruct, int nAlign) const;
    // The slot of any item: a basic item's by its type, a structure's the sum of its members'.
    int64_t SlotSize(int nItem, int nAlign) const;
    bool IsItem(int nItem) const { return nItem >= 0 && nItem < int(m_items.size()); }
    const std::string& NameOf(int nItem) const;
    // Empty when the item has none.
    std::string DescriptionOf(int nItem) const;

    std::vector<std::string> m_names;
    std::vector<STRUCTITEM> m_items;
    std::string m_strError;

private:
    class CParser;
    void Reset();
    int AddName(const std::string& name);
    int AddText(const std::string& text);

    std::unordered_map<std::string, int> m_nameIndex;
};
