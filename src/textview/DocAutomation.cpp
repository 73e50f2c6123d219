/*
 * Registers the members a macro can call as handlers in the dispatch table and carries them out on
 * the macro's view. Handlers read their script arguments through the Opt and Req helpers, which
 * raise script errors, and fetch the view and document anew at each call, because the view can
 * vanish between calls. Caret movement is computed by ApplyMove and set by PlaceCaret; text given
 * by a script goes in through ReplaceSel, while a Replace All hands the document a single span.
 * Positions are byte offsets, and the anchor and caret kept in the view carry over from one call
 * to the next.
 */
#include "textview/DocAutomation.h"

#include "common/CharClass.h"
#include "framework/Ids.h"
#include "regexp/FindText.h"
#include "regexp/RegExp.h"
#include "text/PlovDocCore.h"
#include "textview/TextEditModel.h"
#include "textview/TextFind.h"
#include "vbscript/ScriptError.h"
#include "vbscript/VariantOps.h"

#include <algorithm>
#include <cstring>

namespace {

using Args = std::vector<CVariant>;

[[noreturn]] void BadArgument() {
    RaiseAutomationError(daeBadArgument, "Bad input argument!");
}

// An optional numeric argument: missing gives the default, anything that does not convert to
// a 32-bit integer is refused.
int OptLong(const Args& a, size_t i, int nDefault) {
    const CVariant& v = ArgOrMissing(a, i);
    if (v.IsMissing())
        return nDefault;
    if (v.Type() == CVariant::vtInteger || v.Type() == CVariant::vtLong)
        return v.IntValue();
    // A conversion error is replaced by the automation error here; ReqLong lets the same error
    // through unchanged.
    try {
        return VbToLong(v);
    } catch (const CScriptError&) {
        BadArgument();
    }
}

// A missing argument raises the wrong-arguments error here, so ReqLong and ReqText convert only
// values that were passed.
const CVariant& Required(const Args& a, size_t i) {
    const CVariant& v = ArgOrMissing(a, i);
    if (v.IsMissing())
        throw CScriptError(vbeWrongArgs);
    return v;
}

int ReqLong(const Args& a, size_t i) {
    return VbToLong(Required(a, i));
}

// Text handed to the document ends at a NUL, as a C string would.
std::string ReqText(const Args& a, size_t i) {
    std::string s = VbToStr(Required(a, i));
    // Without a NUL, find gives npos and the size wins; "ab\0c" is cut to 2 bytes.
    s.resize(std::min(s.size(), s.find('\0')));
    return s;
}

// LineUp and LineDown take a missing or integer count and ignore its value.
void CheckCount(const Args& a) {
    // A string or a Double is refused even when it holds a whole number, where OptLong would
    // convert it.
    const CVariant& v = ArgOrMissing(a, 0);
    if (!v.IsMissing() && v.Type() != CVariant::vtInteger && v.Type() != CVariant::vtLong)
        BadArgument();
}

// The range test lets the word loops of ApplyMove run to either end of the text: a position
// outside it is not a word.
bool IsWordAt(const char* p, int nLen, int nPos) {
    return nPos >= 0 && nPos < nLen && CharClass::IsWord(static_cast<unsigned char>(p[nPos]));
}

// nPos must lie in 0..nLen, since memchr is given nLen - nPos bytes; ApplyMove clamps it first.
// The result is the newline's own position, or nLen on the last line.
int LineEnd(const char* p, int nLen, int nPos) {
    const void* pLf = memchr(p + nPos, '\n', size_t(nLen - nPos));
    return pLf ? int(static_cast<const char*>(pLf) - p) : nLen;
}

// Looks at the byte before nPos, so a position on a newline belongs to the line which that newline
// ends: in "ab\ncd", 2 gives 0 and 3 gives 3.
int LineBegin(const char* p, int nPos) {
    while (nPos > 0 && p[nPos - 1] != '\n')
        --nPos;
    return nPos;
}

CVariant Long(int n) {
    return CVariant::Long(n);
}

// A letter is raised when the byte before it is not a letter and folded otherwise, so "ab cd"
// becomes "Ab Cd".
std::string TitleCase(std::string s) {
    bool bAfterLetter = false;
    for (char& c : s) {
        const bool bLetter = CharClass::IsLetter(static_cast<unsigned char>(c));
        if (bLetter)
            c = bAfterLetter ? char(CharClass::Fold(c)) : char(c & ~0x20);
        bAfterLetter = bLetter;
    }
    return s;
}

// Case is bit 0x20 of a letter: 'a' is 0x61 and 'A' is 0x41. The letter test matters, since
// clearing that bit in '1' (0x31) would leave a control character.
std::string CaseOf(std::string s, bool bUpper) {
    for (char& c : s)
        if (CharClass::IsLetter(static_cast<unsigned char>(c)))
            c = bUpper ? char(c & ~0x20) : char(c | 0x20);
    return s;
}

} // namespace

// The handlers only capture this object and ask for the view when they run, so it can be built
// before there is a view.
CPlovDocAutomation::CPlovDocAutomation(IDocAutomationHost& host)
    : CDispatchTable("IZandrelDocument"), m_host(host) {
    AddProperties();
    AddPositionMembers();
    AddSelectionMembers();
    AddEditMembers();
    AddSearchMembers();
}

// Changes nothing itself: it works on the bytes passed in, and the result lies in 0..nLen for
// every code.
int CPlovDocAutomation::ApplyMove(const char* p, int nLen, int nCode, int nPos) {
    nPos = std::clamp(nPos, 0, nLen);
    if (nCode >= 0)
        return std::min(nCode, nLen);
    switch (nCode) {
    case -1:
        return nLen;
    case -3:
        return LineEnd(p, nLen, nPos);
    case -4:
        return LineBegin(p, nPos);
    // From inside a word this stops on the byte in front of it, or at 0: in "ab cd", 4 gives 2,
    // the blank. From a non-word byte, or from the end of the text, it goes back one byte.
    case -5:
        if (nPos == 0)
            return 0;
        if (!IsWordAt(p, nLen, nPos))
            return nPos - 1;
        while (nPos > 0 && IsWordAt(p, nLen, nPos))
            --nPos;
        return nPos;
    // The mirror of -5: from inside a word to the byte just after it, otherwise one byte on. In
    // "ab cd", 0 gives 2 and 2 gives 3.
    case -6:
        if (nPos >= nLen)
            return nLen;
        if (!IsWordAt(p, nLen, nPos))
            return nPos + 1;
        while (IsWordAt(p, nLen, nPos))
            ++nPos;
        return nPos;
    case -7:
        return std::max(nPos - 1, 0);
    case -8:
        return std::min(nPos + 1, nLen);
    // Goes to the start of the previous line; the column is not kept. In "ab\ncd", 4 has its line
    // start at 3, and the line holding 2 starts at 0. The first line gives 0.
    case -9: {
        const int nStart = LineBegin(p, nPos);
        return nStart == 0 ? 0 : LineBegin(p, nStart - 1);
    }
    // Goes to the start of the next line, one past the newline; on the last line, to the end of
    // the text.
    case -10: {
        const int nEnd = LineEnd(p, nLen, nPos);
        return nEnd == nLen ? nLen : nEnd + 1;
    }
    // Stays put, which lets SetSel leave one end of the selection where it is.
    case -11:
        return nPos;
    default: // -2 and below -11
        return 0;
    }
}

// Raises a script error when the view is gone or has no document, so callers need no null checks.
// Doc() goes through here and fails the same way.
CTextEditModel& CPlovDocAutomation::View() const {
    CTextEditModel* pView = m_host.MacroView();
    if (!pView || !pView->DocCore())
        RaiseAutomationError(vbeObjectRequired, "The document has no view");
    return *pView;
}

CPlovDocCore& CPlovDocAutomation::Doc() const {
    return *View().DocCore();
}

void CPlovDocAutomation::PlaceCaret(int nAnchor, int nCaret) const {
    View().SetSelection(nAnchor, nCaret);
}

// An empty text deletes the selection; with nothing selected it changes nothing.
void CPlovDocAutomation::ReplaceSel(const std::string& strText) const {
    CTextEditModel& v = View();
    if (!strText.empty())
        v.InsertAtCaret(strText.data(), int(strText.size()));
    else if (v.HasSelection())
        v.DeleteSelection();
}

void CPlovDocAutomation::ViewCommand(int nId, const char* pszName) const {
    // Called only for its check: a lost view raises its own error instead of passing for a command
    // the view lacks.
    View();
    if (!m_host.RunViewCommand(nId))
        RaiseAutomationError(vbeNoSuchMember,
                             std::string(pszName) + " is not available in this version");
}

// ---- members

void CPlovDocAutomation::AddProperties() {
    AddProperty(
        "Visible", [this](const Args&) { return CVariant::Bool(m_host.IsVisible()); },
        [this](const Args&, const CVariant& v) { m_host.SetVisible(VbToBool(v)); });
    AddProperty(
        "FilePath", [this](const Args&) { return CVariant::String(m_host.FilePath()); },
        [this](const Args&, const CVariant& v) { m_host.SetFilePath(VbToStr(v)); });
}

void CPlovDocAutomation::AddPositionMembers() {
    AddMethod("GetSize", [this](const Args&) { return Long(Doc().Length()); });
    AddMethod("GetChar", [this](const Args& a) {
        const int nPos = ReqLong(a, 0);
        const CPlovDocCore& d = Doc();
        // The byte is read as signed, so 0xE9 comes back as -23. A position outside the text gives
        // 0, the same as a NUL byte.
        const int n = nPos >= 0 && nPos < d.Length() ? static_cast<signed char>(d.Text()[nPos]) : 0;
        return CVariant::Integer(n);
    });
    AddMethod("LineToPos", [this](const Args& a) {
        const CPlovDocCore& d = Doc();
        const int nLine = OptLong(a, 0, View().CaretLine());
        if (nLine < 0)
            BadArgument();
        // A line past the last gives the end of the text; only a negative one is refused.
        return Long(nLine >= d.Lines() ? d.Length() : d.LineStart(nLine));
    });
    AddMethod("PosToLine", [this](const Args& a) {
        const CPlovDocCore& d = Doc();
        const int nPos = OptLong(a, 0, View().m_nCaret);
        if (nPos < 0)
            BadArgument();
        // An empty document has no last byte to look up, so it answers -1.
        if (d.Length() == 0)
            return Long(-1);
        // Held at the last byte: in "ab\n" the end position 3 is looked up as 2, the newline.
        return Long(d.LineOfPos(std::min(nPos, d.Length() - 1)));
    });
    AddMethod("Version", [](const Args&) { return CVariant::Integer(1); });
    AddMethod("PosInLine", [this](const Args& a) {
        const CPlovDocCore& d = Doc();
        // Unlike PosToLine, this accepts the position after the last byte, so a caret at the end
        // of the text has a column.
        const int nPos = std::min(OptLong(a, 0, View().m_nCaret), d.Length());
        if (nPos < 0)
            BadArgument();
        return Long(nPos - d.LineStart(d.LineOfPos(nPos)));
    });
    AddMethod("LineCount", [this](const Args&) { return Long(Doc().Lines()); });
}

void CPlovDocAutomation::AddSelectionMembers() {
    AddMethod("SetSel", [this](const Args& a) {
        const int nStart = ReqLong(a, 0), nEnd = ReqLong(a, 1);
        CTextEditModel& v = View();
        const CPlovDocCore& d = Doc();
        // Each code is applied to its own end, the first to the anchor and the second to the
        // caret, and both results exist before the selection changes. SetSel -11, -1 keeps the
        // anchor and extends to the end of the text.
        PlaceCaret(ApplyMove(d.Text(), d.Length(), nStart, v.m_nAnchor),
                   ApplyMove(d.Text(), d.Length(), nEnd, v.m_nCaret));
        return CVariant();
    });
    // This is the anchor, not the lower end, so it can be greater than GetSelEnd; GetSelText uses
    // the ordered ends instead.
    AddMethod("GetSelStart", [this](const Args&) { return Long(View().m_nAnchor); });
    AddMethod("GetSelEnd", [this](const Args&) { return Long(View().m_nCaret); });
    // Starts from the caret and drops the selection, since both ends land on the new position. The
    // handlers below hold copies, because this local is gone when they run.
    auto moveTo = [this](int nCode) {
        const CPlovDocCore& d = Doc();
        const int nPos = ApplyMove(d.Text(), d.Length(), nCode, View().m_nCaret);
        PlaceCaret(nPos, nPos);
    };
    AddMethod("MoveTo", [moveTo](const Args& a) {
        moveTo(ReqLong(a, 0));
        return CVariant();
    });
    AddMethod("Move", [this, moveTo](const Args& a) {
        const int nCode = ReqLong(a, 0);
        // Each step starts where the previous one left the caret; a count of 0 or less moves
        // nothing.
        for (int i = OptLong(a, 1, 1); i > 0; --i)
            moveTo(nCode);
        return Long(View().m_nCaret);
    });
    AddMethod("LineUp", [this, moveTo](const Args& a) {
        CheckCount(a);
        moveTo(-9);
        return Long(View().m_nCaret);
    });
    AddMethod("LineDown", [this, moveTo](const Args& a) {
        CheckCount(a);
        moveTo(-10);
        return Long(View().m_nCaret);
    });
    AddMethod("GoToLine", [this](const Args& a) {
        const int nLine = ReqLong(a, 0);
        if (nLine < 0)
            RaiseAutomationError(daeNegativeLine, "A negative line number?");
        const CPlovDocCore& d = Doc();
        const int nPos = nLine < d.Lines() ? d.LineStart(nLine) : d.Length();
        PlaceCaret(nPos, nPos);
        return Long(nPos);
    });
    AddMethod("ShowInsertPos", [this](const Args&) {
        CTextEditModel& v = View();
        v.RepaintAll();
        v.UpdateCaret(true);
        return CVariant();
    });
    AddMethod("GetSelText", [this](const Args&) {
        const CTextEditModel& v = View();
        return CVariant::String(
            std::string(Doc().Text() + v.SelStart(), v.SelEnd() - v.SelStart()));
    });
}

void CPlovDocAutomation::AddEditMembers() {
    AddMethod("ReplaceSel", [this](const Args& a) {
        ReplaceSel(ReqText(a, 0));
        return CVariant();
    });
    AddMethod("Append", [this](const Args& a) {
        // The argument is read before the caret moves, so a missing text raises its error with the
        // selection untouched. Moving to the end then clears the selection, and ReplaceSel inserts
        // there.
        const std::string s = ReqText(a, 0);
        PlaceCaret(Doc().Length(), Doc().Length());
        ReplaceSel(s);
        return CVariant();
    });
    // The handler keeps the name as a bare pointer, so pass string literals only.
    auto command = [this](const char* pszName, int nId) {
        AddMethod(pszName, [this, pszName, nId](const Args&) {
            ViewCommand(nId, pszName);
            return CVariant();
        });
    };
    command("Copy", ID_EDIT_COPY);
    command("Paste", ID_EDIT_PASTE);
    command("Tabify", ID_FORMAT_TABIFY);
    command("Untabify", ID_FORMAT_UNTABIFY);
    command("Indent", ID_EDIT_INDENT);
    command("Unindent", ID_EDIT_UNINDENT);
    AddMethod("ChangeCase", [this](const Args& a) {
        ChangeCase(ReqLong(a, 0));
        return CVariant();
    });
}

void CPlovDocAutomation::AddSearchMembers() {
    AddMethod("Find",
              [this](const Args& a) { return Long(Find(ReqText(a, 0), OptLong(a, 1, 0))); });
    AddMethod("Replace", [this](const Args& a) {
        ReplaceAll(ReqText(a, 0), ReqText(a, 1), OptLong(a, 2, 1), false);
        return CVariant();
    });
    AddMethod("RegularFind",
              [this](const Args& a) { return Long(RegularFind(ReqText(a, 0), OptLong(a, 1, 0))); });
    AddMethod("RegularReplace", [this](const Args& a) {
        ReplaceAll(ReqText(a, 0), ReqText(a, 1), OptLong(a, 2, 1), true);
        return CVariant();
    });
}

// Kind 1 lowers, 2 raises and 3 capitalizes each word; another kind or no selection is ignored
// without an error. Kind 3 lowers the text first, then raises the word starts.
void CPlovDocAutomation::ChangeCase(int nKind) const {
    CTextEditModel& v = View();
    if (!v.HasSelection() || nKind < 1 || nKind > 3)
        return;
    std::string s(Doc().Text() + v.SelStart(), v.SelEnd() - v.SelStart());
    s = nKind == 3 ? TitleCase(CaseOf(s, false)) : CaseOf(s, nKind == 2);
    ReplaceSel(s);
}

int CPlovDocAutomation::Find(const std::string& strWhat, int nOptions) const {
    const CPlovDocCore& d = Doc();
    if (strWhat.empty())
        return -1;
    // Script bit 0 means backward, the reverse of REG_OPT_FORWARD, so it is flipped: options 0
    // become 1 (forward), and 2 become 3 (forward, match case). The mask drops other bits, so this
    // search stays literal.
    const int nFlags = (nOptions ^ 1) & (REG_OPT_FORWARD | REG_OPT_MATCHCASE | REG_OPT_WHOLEWORD);
    const int nPos =
        FindText(std::string_view(d.Text(), size_t(d.Length())), strWhat, View().m_nCaret, nFlags);
    // The caret lands behind the match, which is where the next Find starts.
    if (nPos >= 0)
        PlaceCaret(nPos, nPos + int(strWhat.size()));
    return nPos;
}

namespace {
// The host is given the engine's message first, then the script error is raised. A failure
// therefore leaves by exception, and callers can ignore the result.
bool CompilePattern(CRegExp& re, const std::string& strPattern, IDocAutomationHost& host) {
    re.m_bMatchCase = false;
    if (re.Compile(strPattern, [&host](const std::string& strText, const std::string& strCap) {
            host.ShowRegExpError(strText, strCap);
        }))
        return true;
    RaiseAutomationError(daeBadRegExp, "Bad regExp syntax!");
}
} // namespace

int CPlovDocAutomation::RegularFind(const std::string& strPattern, int nOptions) const {
    CRegExp re;
    CompilePattern(re, strPattern, m_host);
    const CPlovDocCore& d = Doc();
    int nLen = 0;
    // Only bit 0 of the options counts here. The match length comes from the engine, as it can
    // differ from the pattern's length.
    const int nPos = re.Search(std::string_view(d.Text(), size_t(d.Length())), View().m_nCaret,
                               nLen, (nOptions & 1) ? 0 : REG_OPT_FORWARD);
    if (nPos >= 0)
        PlaceCaret(nPos, nPos + nLen);
    return nPos;
}

// Every match from 0 is replaced, each search starting after the last match in the text as it
// was (one byte further after an empty match); the changed span goes in as the one undo record
// of a Replace All, with the bookmarks moved along.
void CPlovDocAutomation::ReplaceAll(const std::string& strWhat, const std::string& strWith,
                                    int nOptions, bool bRegular) const {
    // Declared outside the branch because the search below keeps a pointer to it.
    CRegExp re;
    if (bRegular)
        CompilePattern(re, strWhat, m_host);
    // Comes after the compile, so a bad pattern leaves the caret alone. With an empty search text
    // or no match the caret stays at 0.
    PlaceCaret(0, 0);
    if (!bRegular && strWhat.empty())
        return;
    CPlovDocCore& d = Doc();
    CTextSearch search;
    search.m_strWhat = strWhat;
    search.m_nFlags = REG_OPT_FORWARD | (nOptions & (REG_OPT_MATCHCASE | REG_OPT_WHOLEWORD));
    search.m_pRegExp = bRegular ? &re : nullptr;
    // A view of the document's own bytes, to be used only until ReplaceSpan changes them; the new
    // text comes from the result's own string.
    const std::string_view text(d.Text(), size_t(d.Length()));
    const CReplaceAllResult r =
        BuildReplaceAll(text, 0, int(text.size()) + 1, search, strWith, bRegular);
    if (r.m_nCount == 0)
        return;
    d.ReplaceSpan(r.m_nSpanStart, r.m_nSpanOldEnd - r.m_nSpanStart, r.m_strSpan.data(),
                  int(r.m_strSpan.size()), [&r](int nPos) { return r.MapPos(nPos); });
    PlaceCaret(r.m_nLastEnd, r.m_nLastEnd);
}
