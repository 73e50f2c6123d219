/*
 * Turns a text of structure definitions into a flat table of items and works out member offsets
 * from it. Load reads a file, folds its line ends and hands the text to Parse, which resets the
 * tables and runs the parser over the tokens. The first kStructTypes items are the built-in types;
 * after them comes each structure, followed directly by its members. Structures, Layout and
 * SlotSize depend on that order. After a parse error the items read so far stay in the table until
 * the next Reset.
 */
#include "structview/StructDefs.h"

#include "structview/StructTokens.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

struct CTypeInfo {
    const char* m_pszName;
    const char* m_pszDesc;
    int m_nSize;
};
// The row number is the type number used in items and tokens, so the order matters. Row 0 stands
// for structures and has no size of its own.
constexpr CTypeInfo kTypes[kStructTypes] = {
    {"struct", "A structure.", 0},
    {"char", "A character.", 1},
    {"uint1", "An unsigned 1-byte number.", 1},
    {"uint2", "An unsigned 2-byte number.", 2},
    {"uint4", "An unsigned 4-byte number.", 4},
    {"uint8", "An unsigned 8-byte number.", 8},
    {"int1", "A signed 1-byte number.", 1},
    {"int2", "A signed 2-byte number.", 2},
    {"int4", "A signed 4-byte number.", 4},
    {"int8", "A signed 8-byte number.", 8},
    {"float4", "A 4-byte floating point number ( float) .", 4},
    {"float8", "An 8-byte floating point number ( double ).", 8},
};

} // namespace

const char* StructTypeName(int nType) {
    return nType >= 0 && nType < kStructTypes ? kTypes[nType].m_pszName : "";
}

const char* StructTypeDescription(int nType) {
    return nType >= 0 && nType < kStructTypes ? kTypes[nType].m_pszDesc : "";
}

// Gives 0 for a structure as well as for a number outside the table.
int StructTypeSize(int nType) {
    return nType > 0 && nType < kStructTypes ? kTypes[nType].m_nSize : 0;
}

int StructTypeSlot(int nType, int nAlign) {
    const int nSize = StructTypeSize(nType);
    if (nSize == 0)
        return 0;
    // A smaller type is widened to the alignment, never narrowed: uint2 takes 4 bytes at alignment
    // 4, and uint4 still takes 4 at alignment 1. An 8-byte type takes 8 at every alignment.
    return nSize == 8 ? 8 : std::max(nSize, nAlign);
}

// The grammar over the tokens; every error ends the parse at once.
class CStructDefs::CParser {
public:
    CParser(CStructDefs& defs, std::string_view text) : m_defs(defs), m_tokens(text) {}

    bool File();
    int ErrorPos() const { return m_nErrorPos; }

private:
    CStructToken Next();
    bool Fail(const CStructToken& tok, const char* pszMessage);
    bool Definition();
    bool Member(int nStruct, int nType);
    bool IsOp(const CStructToken& tok, char c) const {
        return tok.m_kind == EStructToken::op && tok.m_chOp == c;
    }

    CStructDefs& m_defs;
    CStructTokenizer m_tokens;
    int m_nLastPos = 0; // start of the last token that was not the end
    int m_nErrorPos = 0;
};

CStructToken CStructDefs::CParser::Next() {
    CStructToken tok = m_tokens.Next();
    // An error at the end of the text is reported at the start of the last real token.
    if (tok.m_kind == EStructToken::end)
        tok.m_nPos = m_nLastPos;
    m_nLastPos = tok.m_nPos;
    return tok;
}

// Always returns false, so a rule can report and leave in one statement. The message goes to the
// owner's m_strError, and the position is kept for Parse to pass on.
bool CStructDefs::CParser::Fail(const CStructToken& tok, const char* pszMessage) {
    m_nErrorPos = tok.m_nPos;
    char buf[160];
    std::snprintf(buf, sizeof buf, "Line: %d, Pos: %d: %s", m_tokens.Line() + 1, tok.m_nPos,
                  pszMessage);
    m_defs.m_strError = buf;
    return false;
}

bool CStructDefs::CParser::File() {
    for (;;) {
        const CStructToken tok = Next();
        // Type 0 is the "struct" keyword. Comments between definitions are skipped, and an empty
        // text is a success with no structures.
        if (tok.m_kind == EStructToken::keyword && tok.m_nType == 0) {
            if (!Definition())
                return false;
        } else if (tok.m_kind != EStructToken::comment) {
            return true; // whatever follows the definitions is ignored
        }
    }
}

bool CStructDefs::CParser::Definition() {
    CStructToken tok = Next();
    if (tok.m_kind != EStructToken::name)
        return Fail(tok, "Error: identifier expected");
    // The structure is known by its index, not by a reference, because adding members may move the
    // vector's storage. Its item goes in before the body is read so that the members land right
    // after it.
    const int nStruct = int(m_defs.m_items.size());
    m_defs.m_items.push_back({0, m_defs.AddName(tok.m_text), 0, -1});
    tok = Next();
    if (tok.m_kind == EStructToken::comment) {
        m_defs.m_items[size_t(nStruct)].nDesc = m_defs.AddText(tok.m_text);
        tok = Next();
    }
    if (!IsOp(tok, '{'))
        return Fail(tok, "Error: '{' expected");
    // Each turn reads one member; the first token that is not a type keyword must be the closing
    // brace.
    for (tok = Next(); tok.m_kind == EStructToken::keyword; tok = Next()) {
        if (tok.m_nType == 0)
            return Fail(tok, "Error: nested structures are not allowed");
        if (!Member(nStruct, tok.m_nType))
            return false;
    }
    if (!IsOp(tok, '}'))
        return Fail(tok, "Error: '}' expected");
    tok = Next();
    if (!IsOp(tok, ';'))
        return Fail(tok, "Error: ';' expected");
    return true;
}

bool CStructDefs::CParser::Member(int nStruct, int nType) {
    CStructToken tok = Next();
    if (tok.m_kind != EStructToken::name)
        return Fail(tok, "Error: identifier expected");
    const std::string name = tok.m_text;
    const int nName = m_defs.AddName(name);
    int64_t nCount = 1;
    tok = Next();
    if (IsOp(tok, '[')) {
        const CStructToken number = Next();
        if (number.m_kind != EStructToken::number)
            return Fail(number, "Error: number expected");
        // Each element is an item of its own: a huge count would exhaust memory.
        if (number.m_nValue > kMaxArrayCount)
            return Fail(number, "Error: array too large");
        nCount = number.m_nValue;
        tok = Next();
        if (!IsOp(tok, ']'))
            return Fail(tok, "Error: ']' expected");
        tok = Next();
    }
    if (!IsOp(tok, ';'))
        return Fail(tok, "Error: ';' expected");
    int nDesc = -1;
    tok = Next();
    // A comment after the semicolon describes this member. Any other token is put back for the
    // loop in Definition, which needs it as the next type or the closing brace.
    if (tok.m_kind == EStructToken::comment)
        nDesc = m_defs.AddText(tok.m_text);
    else
        m_tokens.PutBack();
    // A count of 1 keeps the plain name, so "x[1]" is stored as "x". "a[3]" becomes a[0], a[1] and
    // a[2], which share one description, and a count of 0 adds no item.
    if (nCount == 1) {
        m_defs.m_items.push_back({nType, nName, nStruct, nDesc});
        return true;
    }
    for (int64_t i = 0; i < nCount; ++i) {
        const std::string element = name + "[" + std::to_string(i) + "]";
        m_defs.m_items.push_back({nType, m_defs.AddName(element), nStruct, nDesc});
    }
    return true;
}

CStructDefs::CStructDefs() {
    Reset();
}

// Leaves only the built-in types. Their texts lie in pairs, the name at 2 * i and the description
// at 2 * i + 1, so type 3 uses 6 and 7. Each built-in item is its own owner, which keeps items 1
// and up from looking like structures, whose owner is 0.
void CStructDefs::Reset() {
    m_names.clear();
    m_items.clear();
    m_nameIndex.clear();
    m_items.reserve(100);
    for (int i = 0; i < kStructTypes; ++i) {
        m_names.emplace_back(kTypes[i].m_pszName);
        m_names.emplace_back(kTypes[i].m_pszDesc);
        m_items.push_back({i, 2 * i, i, 2 * i + 1});
    }
}

// Equal names share one entry. The index is taken from the size before the name is added, so the
// push_back must follow for a new name.
int CStructDefs::AddName(const std::string& name) {
    auto [it, bNew] = m_nameIndex.try_emplace(name, int(m_names.size()));
    if (bNew)
        m_names.push_back(name);
    return it->second;
}

// Descriptions are not shared or indexed; each call adds an entry.
int CStructDefs::AddText(const std::string& text) {
    m_names.push_back(text);
    return int(m_names.size()) - 1;
}

// A file that can't be opened is told apart from a faulty one: it leaves just the built-in types
// and no error text. nErrorPos is written only with loadError.
CStructDefs::ELoad CStructDefs::Load(const std::string& path, int& nErrorPos) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Reset();
        m_strError.clear();
        return loadNoFile;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string folded;
    folded.reserve(text.size());
    // Drops a carriage return only before a line feed; a lone one stays. Error positions therefore
    // refer to the folded text.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\r' || i + 1 >= text.size() || text[i + 1] != '\n')
            folded.push_back(text[i]);
    return Parse(folded, nErrorPos);
}

CStructDefs::ELoad CStructDefs::Parse(std::string_view text, int& nErrorPos) {
    Reset();
    m_strError.clear();
    CParser parser(*this, text);
    if (parser.File())
        return loadOk;
    nErrorPos = parser.ErrorPos();
    return loadError;
}

std::vector<int> CStructDefs::Structures() const {
    std::vector<int> result;
    // Starts at 1 because item 0, the built-in "struct", also has owner 0.
    for (size_t i = 1; i < m_items.size(); ++i)
        if (m_items[i].nOwner == 0)
            result.push_back(int(i));
    return result;
}

std::vector<CStructSlot> CStructDefs::Layout(int nStruct, int nAlign) const {
    std::vector<CStructSlot> result;
    // Only a structure from the parsed text has a layout; a member, a built-in type or a bad index
    // gives an empty result.
    if (!IsItem(nStruct) || m_items[size_t(nStruct)].nType != 0 || nStruct < kStructTypes)
        return result;
    // Members follow their structure's item.
    int64_t nOffset = 0;
    for (size_t i = size_t(nStruct) + 1; i < m_items.size() && m_items[i].nOwner == nStruct; ++i) {
        const int64_t nSlot = StructTypeSlot(m_items[i].nType, nAlign);
        result.push_back({int(i), nOffset, nSlot});
        // Offsets are the running sum of the slots, with no rounding up: char then uint8 at
        // alignment 4 lie at 0 and 4.
        nOffset += nSlot;
    }
    return result;
}

int64_t CStructDefs::SlotSize(int nItem, int nAlign) const {
    if (!IsItem(nItem))
        return 0;
    // A member or built-in type takes one slot; a structure takes the sum of its members' slots, 0
    // if it has none.
    if (m_items[size_t(nItem)].nType != 0)
        return StructTypeSlot(m_items[size_t(nItem)].nType, nAlign);
    int64_t nSum = 0;
    for (const CStructSlot& slot : Layout(nItem, nAlign))
        nSum += slot.m_nSize;
    return nSum;
}

const std::string& CStructDefs::NameOf(int nItem) const {
    // Static, so the reference returned for a bad index stays valid after the call.
    static const std::string kNone;
    if (!IsItem(nItem))
        return kNone;
    const int nName = m_items[size_t(nItem)].nName;
    return nName >= 0 && nName < int(m_names.size()) ? m_names[size_t(nName)] : kNone;
}

std::string CStructDefs::DescriptionOf(int nItem) const {
    if (!IsItem(nItem))
        return {};
    const int nDesc = m_items[size_t(nItem)].nDesc;
    // An index of -1 marks an item without a description and gives an empty string.
    return nDesc >= 0 && nDesc < int(m_names.size()) ? m_names[size_t(nDesc)] : std::string();
}
