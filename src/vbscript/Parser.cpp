/*
 * Turns script text into a tree by recursive descent: the text is tokenised into m_vTokens, m_nPos
 * is set to the start, and the statement and expression methods consume tokens from there while
 * building nodes. Declarations hand out slots as they are met, but name nodes are only collected
 * at first, since their meaning may depend on later text. FinishProcedure binds the names of a
 * procedure body after its End, and BindToScope binds names parsed against an already finished
 * procedure. m_pProc decides which of these two lists a new name joins and where a declaration
 * goes. Errors travel as CScriptError and leave both entry points marked as compile errors.
 */
#include "vbscript/Parser.h"

#include "vbscript/ScriptError.h"

#include <unordered_set>

namespace {

// Binary operator levels from the loosest; Not sits between And and the comparisons.
const int kLevelNot = 5;
// Has to match the level of the comparison rows in s_ops, because ParseSelect recognises a
// comparison operator by this number.
const int kLevelCompare = 6;

// The level of a binary operator token, -1 when it is none.
int LevelOf(const CVbToken& t, EVbBinaryOp& eOp) {
    // A row matches by operator text when m_pszOp is set and by keyword otherwise. Level 5 is
    // absent because Not is a prefix operator handled in ParseBinary, and "^" is absent because
    // ParsePower consumes it.
    struct CEntry {
        int m_nLevel;
        const char* m_pszOp;
        EVbKeyword m_eKeyword;
        EVbBinaryOp m_eOp;
    };
    static const CEntry s_ops[] = {
        {0, nullptr, kwImp, opImp}, {1, nullptr, kwEqv, opEqv},   {2, nullptr, kwXor, opXor},
        {3, nullptr, kwOr, opOr},   {4, nullptr, kwAnd, opAnd},   {6, "=", kwNone, opEq},
        {6, "<>", kwNone, opNe},    {6, "<", kwNone, opLt},       {6, ">", kwNone, opGt},
        {6, "<=", kwNone, opLe},    {6, ">=", kwNone, opGe},      {6, nullptr, kwIs, opIs},
        {7, "&", kwNone, opConcat}, {8, "+", kwNone, opAdd},      {8, "-", kwNone, opSub},
        {9, nullptr, kwMod, opMod}, {10, "\\", kwNone, opIntDiv}, {11, "*", kwNone, opMul},
        {11, "/", kwNone, opDiv},
    };
    // Only operators and words can match a row, so newlines, literals and the end token skip the
    // scan.
    if (t.m_eKind != CVbToken::tkOp && t.m_eKind != CVbToken::tkIdent)
        return -1;
    for (const CEntry& e : s_ops) {
        // The operator text is compared whole, so "<" does not match a "<=" token and the order of
        // the rows does not matter.
        if (e.m_pszOp ? t.IsOp(e.m_pszOp) : t.Is(e.m_eKeyword)) {
            eOp = e.m_eOp;
            return e.m_nLevel;
        }
    }
    // eOp is left untouched here, so callers must look at the level before relying on it. Being
    // below every real level, -1 also ends the loop in ParseBinary.
    return -1;
}
} // namespace

std::unique_ptr<CVbProgram> CVbParser::Parse(const std::string& strCode) {
    auto prog = std::make_unique<CVbProgram>();
    // DeclareLocal writes global names through this pointer, so it must be set before any
    // statement is parsed.
    m_pProgram = prog.get();
    CVbStackScope scope(m_guard);
    try {
        m_vTokens = VbTokenize(strCode);
        m_nPos = 0;
        ParseTopLevel(*prog);
        // Comes after the whole text is parsed, when the list of collected names is complete and
        // the tree that owns the nodes is still alive.
        BindToScope();
    } catch (CScriptError& e) {
        e.m_bCompile = true;
        // An error raised without a line takes the position of the token the parser stopped at.
        // One that already has a line keeps it, since that is closer to the cause.
        if (!e.m_nLine && !m_vTokens.empty()) {
            e.m_nLine = Cur().m_nLine;
            e.m_nColumn = Cur().m_nColumn;
        }
        throw;
    }
    return prog;
}

// Parses text that holds a single expression. The local program only gives the parser a place for
// declarations, and the returned tree does not depend on it.
CVbExprPtr CVbParser::ParseExpression(const std::string& strText) {
    CVbProgram prog;
    m_pProgram = &prog;
    CVbStackScope scope(m_guard);
    try {
        m_vTokens = VbTokenize(strText);
        m_nPos = 0;
        CVbExprPtr p = ParseExpr();
        // Trailing line ends are accepted, but a colon or another token is not: "1 + 2" followed
        // by a newline passes, "1 2" fails at the 2.
        while (Cur().m_eKind == Tok::tkNewline)
            Advance();
        if (Cur().m_eKind != Tok::tkEnd)
            Error(vbeExpectedEndOfStmt);
        BindToScope();
        return p;
    } catch (CScriptError& e) {
        e.m_bCompile = true;
        throw;
    }
}

[[noreturn]] void CVbParser::Error(int nNumber) const {
    ErrorAt(nNumber, Cur());
}

// Takes the token explicitly so that an error can point back at an earlier place, as
// ParseProcedure does for a duplicate name after the whole body has been read.
[[noreturn]] void CVbParser::ErrorAt(int nNumber, const Tok& t) {
    CScriptError e(nNumber);
    e.m_bCompile = true;
    e.m_nLine = t.m_nLine;
    e.m_nColumn = t.m_nColumn;
    throw e;
}

// The Accept methods consume the token only on a match, so a failed try leaves the position alone
// and alternatives can be tested one after another. The Expect methods turn a failed try into an
// error at the current token.
bool CVbParser::AcceptOp(const char* psz) {
    if (!Cur().IsOp(psz))
        return false;
    Advance();
    return true;
}

bool CVbParser::Accept(EVbKeyword e) {
    if (!Cur().Is(e))
        return false;
    Advance();
    return true;
}

void CVbParser::ExpectOp(const char* psz, int nError) {
    if (!AcceptOp(psz))
        Error(nError);
}

void CVbParser::Expect(EVbKeyword e, int nError) {
    if (!Accept(e))
        Error(nError);
}

// Checks without consuming. The separator stays for SkipSeparators or for the inline If loop,
// which treats a newline differently from a colon.
void CVbParser::ExpectEndOfStatement() {
    if (!Cur().IsEndOfStatement())
        Error(vbeExpectedEndOfStmt);
}

void CVbParser::SkipSeparators() {
    while (Cur().m_eKind == Tok::tkNewline || Cur().m_eKind == Tok::tkColon)
        Advance();
}

// Rejects reserved words, so a variable cannot be called Next. Member names after a dot do not go
// through here and may be reserved words.
std::string CVbParser::ExpectIdentifier() {
    if (Cur().m_eKind != Tok::tkIdent || Cur().m_eKeyword != kwNone)
        Error(vbeExpectedIdent);
    std::string s = Cur().m_strText;
    Advance();
    return s;
}

// Creates the node unbound and remembers a raw pointer to it for later binding. The pointer
// survives moves of the owning unique_ptr because the node itself stays where it is on the heap,
// but it must leave the list before the node is destroyed. m_pProc is tested first, so a procedure
// declared in scoped text still collects its own names.
std::unique_ptr<CVbNameExpr> CVbParser::MakeName(const Tok& t) {
    auto p = At(std::make_unique<CVbNameExpr>(), t);
    p->m_strName = t.m_strText;
    p->m_strLower = t.m_strLower;
    if (m_pProc)
        m_vProcNames.push_back(p.get());
    else if (m_pScope)
        m_vScopeNames.push_back(p.get());
    return p;
}

void CVbParser::ParseTopLevel(CVbProgram& prog) {
    for (;;) {
        SkipSeparators();
        if (Cur().m_eKind == Tok::tkEnd)
            return;
        if (Cur().Is(kwOption)) {
            Advance();
            if (!Cur().IsWord("explicit"))
                Error(vbeSyntax);
            Advance();
            // "explicit" is compared as a plain word because it is not in the keyword table.
            prog.m_bOptionExplicit = true;
        } else if (Cur().Is(kwSub) || Cur().Is(kwFunction) ||
                   ((Cur().Is(kwPublic) || Cur().Is(kwPrivate)) &&
                    (Peek().Is(kwSub) || Peek().Is(kwFunction)))) {
            ParseProcedure(prog);
        } else if (Cur().Is(kwClass)) {
            ParseClass(prog);
        } else if (Cur().Is(kwProperty) ||
                   ((Cur().Is(kwPublic) || Cur().Is(kwPrivate)) && Peek().Is(kwProperty))) {
            Error(vbeOutsideClass);
        } else if (auto p = ParseStatement()) {
            prog.m_vTopLevel.push_back(std::move(p));
        }
        // Each item must be closed by a newline, colon or the end of the text, so "x = 1 y = 2" is
        // rejected at y.
        ExpectEndOfStatement();
    }
}

void CVbParser::ParseProcedure(CVbProgram& prog) {
    if (Cur().Is(kwPublic) || Cur().Is(kwPrivate))
        Advance();
    // Kept so that a duplicate name is reported at the Sub or Function keyword and not after its
    // End. Names are compared in lower case, so Foo and FOO clash.
    const Tok& tHead = Cur();
    std::shared_ptr<CVbProcedure> proc = ParseProcedureAt();
    for (const auto& p : prog.m_vProcedures)
        if (p->m_strLower == proc->m_strLower)
            ErrorAt(vbeNameRedefined, tHead);
    // Must run before the next procedure is parsed, because ParseProcedureAt clears m_vProcNames.
    FinishProcedure(*proc, m_vProcNames);
    prog.m_vProcedures.push_back(std::move(proc));
}

// Sub, Function or Property from its keyword to its End. The names of its body are left in
// m_vProcNames for FinishProcedure.
std::shared_ptr<CVbProcedure> CVbParser::ParseProcedureAt() {
    auto proc = std::make_shared<CVbProcedure>();
    if (Accept(kwProperty)) {
        if (Cur().Is(kwGet))
            proc->m_eKind = CVbProcedure::pkGet;
        else if (Cur().Is(kwLet))
            proc->m_eKind = CVbProcedure::pkLet;
        else if (Cur().Is(kwSet))
            proc->m_eKind = CVbProcedure::pkSet;
        else
            Error(vbeExpectedLetSetGet);
    } else if (Cur().Is(kwFunction)) {
        proc->m_eKind = CVbProcedure::pkFunction;
    }
    // Consumes the word that gave the kind: Sub, Function, or the Get, Let or Set after Property.
    Advance();
    const bool bResult =
        proc->m_eKind == CVbProcedure::pkFunction || proc->m_eKind == CVbProcedure::pkGet;
    proc->m_bFunction = bResult;
    proc->m_strName = ExpectIdentifier();
    proc->m_strLower = VbLower(proc->m_strName);
    // From here until it is reset, MakeName and DeclareLocal work on this procedure instead of on
    // the global level.
    m_pProc = proc.get();
    m_vProcNames.clear();
    if (AcceptOp("(")) {
        while (!Cur().IsOp(")")) {
            bool bByVal = Accept(kwByVal);
            if (!bByVal)
                Accept(kwByRef);
            std::string strName = VbLower(ExpectIdentifier());
            if (AcceptOp("("))
                ExpectOp(")", vbeExpectedRParen);
            // Parameters are declared before anything else and so take the first slots in the
            // order written, and a repeated parameter name fails as a redefinition.
            DeclareLocal(strName, false);
            proc->m_vParams.push_back({strName, bByVal});
            if (!AcceptOp(","))
                break;
        }
        ExpectOp(")", vbeExpectedRParen);
    }
    if (bResult) {
        if (proc->m_mapLocals.count(proc->m_strLower))
            Error(vbeNameRedefined);
        // Functions and Property Get return their value through a local named like themselves. The
        // slot is read before DeclareLocal hands it out and moves m_nSlots on: with m_nSlots
        // starting at 0, Function F(a, b) gives a slot 0, b slot 1 and the result slot 2.
        proc->m_nResultSlot = proc->m_nSlots;
        DeclareLocal(proc->m_strLower, false);
    } else if (proc->m_eKind != CVbProcedure::pkSub && proc->m_vParams.empty()) {
        // Property Let and Set need at least one parameter to receive the assigned value.
        Error(vbeLetSetNoArgs);
    }
    ExpectEndOfStatement();
    // Inner blocks consume their own End If, End Select or End With, so the first End seen at this
    // level belongs to the procedure.
    proc->m_vBody = ParseBlock({kwEnd});
    Expect(kwEnd, vbeExpectedEnd);
    switch (proc->m_eKind) {
    case CVbProcedure::pkSub:
        Expect(kwSub, vbeExpectedSub);
        break;
    case CVbProcedure::pkFunction:
        Expect(kwFunction, vbeExpectedFunction);
        break;
    default:
        Expect(kwProperty, vbeExpectedProperty);
    }
    // Names and declarations after this point belong to the surrounding level again.
    m_pProc = nullptr;
    return proc;
}

// Outside a procedure the name joins the program's global list. Inside one it gets the next slot,
// and m_vConstSlot grows in step so that both are indexed by the same number. In either case a
// second declaration of the name is an error at the current token, which is why callers declare
// before they advance.
void CVbParser::DeclareLocal(const std::string& strLower, bool bConst) {
    if (!m_pProc) {
        auto& v = m_pProgram->m_vGlobalNames;
        for (const auto& entry : v)
            if (entry.first == strLower)
                Error(vbeNameRedefined);
        v.emplace_back(strLower, bConst);
        return;
    }
    if (!m_pProc->m_mapLocals.emplace(strLower, m_pProc->m_nSlots).second)
        Error(vbeNameRedefined);
    m_pProc->m_vConstSlot.push_back(bConst);
    ++m_pProc->m_nSlots;
}

// Names are bound once the whole body (and for a method, the whole class) is known, since Dim
// may follow the first use: a local, else a member of the class, else an implicit local.
void CVbParser::FinishProcedure(CVbProcedure& proc, const std::vector<CVbNameExpr*>& vNames) {
    std::unordered_map<std::string, int> mapImplicit;
    for (CVbNameExpr* p : vNames) {
        auto it = proc.m_mapLocals.find(p->m_strLower);
        if (it != proc.m_mapLocals.end()) {
            p->m_nLocal = it->second;
            // Marks uses of the function's own name, which refer to its result slot.
            p->m_bResult = it->second == proc.m_nResultSlot;
            continue;
        }
        if (m_pClass) {
            auto itMember = m_pClass->m_mapMembers.find(p->m_strLower);
            if (itMember != m_pClass->m_mapMembers.end()) {
                p->m_nMember = itMember->second;
                continue;
            }
        }
        // Undeclared names are numbered after the declared slots, one per distinct name. With 3
        // declared slots, uses of x, y and x again get 3, 4 and 3, because emplace finds the
        // existing entry for the second x. This is only right once m_nSlots is final, hence after
        // the body.
        auto [itImp, bNew] = mapImplicit.emplace(p->m_strLower, proc.m_nImplicitSlots);
        if (bNew)
            ++proc.m_nImplicitSlots;
        p->m_nImplicit = proc.m_nSlots + itImp->second;
    }
    // Keeps the implicit names with the procedure so that BindToScope can find them for text
    // parsed against it later.
    for (const auto& [strLower, n] : mapImplicit)
        proc.m_mapImplicit.emplace(strLower, proc.m_nSlots + n);
    // ParseProcedure passes m_vProcNames itself as vNames, so it may be emptied only after the
    // loop over it.
    m_vProcNames.clear();
}

// Follows the lookup order of FinishProcedure, but the scope procedure is already laid out and
// gets no new slots. A name that is neither a local, a class member nor a known implicit local is
// marked dynamic instead. Does nothing without a scope.
void CVbParser::BindToScope() {
    if (!m_pScope)
        return;
    const CVbProcedure& proc = *m_pScope;
    for (CVbNameExpr* p : m_vScopeNames) {
        if (auto it = proc.m_mapLocals.find(p->m_strLower); it != proc.m_mapLocals.end()) {
            p->m_nLocal = it->second;
            p->m_bResult = it->second == proc.m_nResultSlot;
        } else if (const CVbClass* pClass = proc.m_pClass;
                   pClass && pClass->m_mapMembers.count(p->m_strLower)) {
            p->m_nMember = pClass->m_mapMembers.at(p->m_strLower);
        } else if (auto itImp = proc.m_mapImplicit.find(p->m_strLower);
                   itImp != proc.m_mapImplicit.end()) {
            p->m_nImplicit = itImp->second;
        } else {
            p->m_bDynamic = true;
        }
    }
    m_vScopeNames.clear();
}

// Stops at one of the vEnd keywords without consuming it, so the caller can tell which one ended
// the block and check the rest of the closing phrase. The end of the text also ends the block
// without an error here; the caller's Expect then reports the missing keyword.
CVbBlock CVbParser::ParseBlock(const std::vector<EVbKeyword>& vEnd) {
    CVbBlock block;
    for (;;) {
        SkipSeparators();
        if (Cur().m_eKind == Tok::tkEnd)
            return block;
        for (EVbKeyword e : vEnd)
            if (Cur().Is(e))
                return block;
        if (auto p = ParseStatement())
            block.push_back(std::move(p));
        ExpectEndOfStatement();
    }
}

std::unique_ptr<CVbStmt> CVbParser::ParseStatement() {
    // Nested blocks recurse through this method, so the guard is consulted once per statement
    // level.
    m_guard.Check();
    const Tok& t = Cur();
    std::unique_ptr<CVbStmt> p = ParseSimpleStatement();
    if (p) {
        // t was taken before parsing, so the statement carries the position of its first token and
        // not of the place where parsing stopped.
        p->m_nLine = t.m_nLine;
        p->m_nColumn = t.m_nColumn;
    }
    return p;
}

std::unique_ptr<CVbStmt> CVbParser::ParseSimpleStatement() {
    const Tok& t = Cur();
    if (t.m_eKind == Tok::tkOp && t.m_strText == ".")
        return ParseAssignOrCall(false);
    if (t.m_eKind != Tok::tkIdent)
        Error(vbeExpectedStatement);
    switch (t.m_eKeyword) {
    case kwNone:
    case kwMe:
        return ParseAssignOrCall(false);
    case kwCall:
        Advance();
        return ParseAssignOrCall(true);
    case kwLet:
        Advance();
        return ParseAssignOrCall(false);
    case kwDim:
        Advance();
        return ParseDim(skDim);
    case kwPublic:
    case kwPrivate:
        // These declare at the global level and are refused inside a procedure body.
        if (m_pProc)
            Error(vbeExpectedStatement);
        Advance();
        if (Accept(kwConst))
            return ParseConst();
        return ParseDim(skDim);
    case kwReDim:
        Advance();
        return ParseDim(skReDim);
    case kwErase:
        Advance();
        return ParseDim(skErase);
    case kwConst:
        Advance();
        return ParseConst();
    case kwSet:
        return ParseSet();
    case kwIf:
        return ParseIf();
    case kwSelect:
        return ParseSelect();
    case kwFor:
        return ParseFor();
    case kwDo:
        return ParseDo();
    case kwWhile:
        return ParseWhile();
    case kwExit:
        return ParseExit();
    case kwWith:
        return ParseWith();
    case kwOn:
        return ParseOnError();
    // A Next or Loop that closes an open block is caught by ParseBlock before it gets here, so
    // this one has no matching start. Error does not return, so the cases do not run into each
    // other.
    case kwNext:
        Error(vbeUnexpectedNext);
    case kwLoop:
        Error(1038);
    default:
        Error(vbeExpectedStatement);
    }
}

std::unique_ptr<CVbStmt> CVbParser::ParseDim(EVbStmtKind eKind) {
    auto p = std::make_unique<CVbDimStmt>(eKind);
    if (eKind == skReDim && Cur().IsWord("preserve")) {
        Advance();
        p->m_bPreserve = true;
    }
    do {
        CVbDimStmt::CItem item;
        const Tok& t = Cur();
        // Only Dim creates the name; ReDim and Erase refer to it. Declaring before
        // ExpectIdentifier advances makes a redefinition error point at the name.
        if (eKind == skDim && t.m_eKind == Tok::tkIdent && t.m_eKeyword == kwNone)
            DeclareLocal(t.m_strLower, false);
        ExpectIdentifier();
        item.m_pName = MakeName(t);
        item.m_bArray = ParseBounds(item.m_vBounds);
        // "ReDim a()" has nothing to resize to and is refused, while "Dim a()" passes as an array
        // without bounds.
        if (eKind == skReDim && item.m_vBounds.empty())
            Error(vbeExpectedExpr);
        p->m_vItems.push_back(std::move(item));
    } while (AcceptOp(","));
    return p;
}

// "(bound, ...)" after a declared name, if there is one.
bool CVbParser::ParseBounds(std::vector<CVbExprPtr>& vBounds) {
    // The return value separates "Dim a" from "Dim a()": both leave vBounds empty, but only the
    // second is an array.
    if (!AcceptOp("("))
        return false;
    if (!Cur().IsOp(")")) {
        do
            vBounds.push_back(ParseExpr());
        while (AcceptOp(","));
    }
    ExpectOp(")", vbeExpectedRParen);
    return true;
}

std::unique_ptr<CVbStmt> CVbParser::ParseConst() {
    auto p = std::make_unique<CVbConstStmt>();
    do {
        const Tok& t = Cur();
        if (t.m_eKind == Tok::tkIdent && t.m_eKeyword == kwNone)
            DeclareLocal(t.m_strLower, true);
        ExpectIdentifier();
        auto pName = MakeName(t);
        ExpectOp("=", vbeExpectedEquals);
        auto pValue = ParseExpr();
        p->m_vItems.emplace_back(std::move(pName), std::move(pValue));
    } while (AcceptOp(","));
    return p;
}

std::unique_ptr<CVbStmt> CVbParser::ParseIf() {
    Advance();
    auto p = std::make_unique<CVbIfStmt>();
    auto cond = ParseExpr();
    Expect(kwThen, vbeExpectedThen);
    // What follows Then picks the form. Comments are gone by now, so a Then followed only by a
    // comment still starts a block If, while any other token, even a colon, starts the one-line
    // form.
    if (Cur().m_eKind != Tok::tkNewline && Cur().m_eKind != Tok::tkEnd) {
        p->m_vBranches.emplace_back(std::move(cond), ParseInlineStatements(true));
        // In "If a Then If b Then x Else y" the inner If gets here first and takes the Else, so it
        // belongs to b.
        if (Accept(kwElse))
            p->m_vElse = ParseInlineStatements(false);
        return p;
    }
    CVbBlock body = ParseBlock({kwElseIf, kwElse, kwEnd});
    p->m_vBranches.emplace_back(std::move(cond), std::move(body));
    while (Accept(kwElseIf)) {
        auto c = ParseExpr();
        Expect(kwThen, vbeExpectedThen);
        p->m_vBranches.emplace_back(std::move(c), ParseBlock({kwElseIf, kwElse, kwEnd}));
    }
    if (Accept(kwElse))
        p->m_vElse = ParseBlock({kwEnd});
    Expect(kwEnd, vbeExpectedEnd);
    Expect(kwIf, vbeExpectedIf);
    return p;
}

// The statements of a one-line If: separated by ":" up to the line end (or Else).
CVbBlock CVbParser::ParseInlineStatements(bool bStopAtElse) {
    CVbBlock block;
    for (;;) {
        while (Cur().m_eKind == Tok::tkColon)
            Advance();
        if (Cur().m_eKind == Tok::tkNewline || Cur().m_eKind == Tok::tkEnd ||
            (bStopAtElse && Cur().Is(kwElse)))
            return block;
        if (auto p = ParseStatement())
            block.push_back(std::move(p));
        // An Else may follow a statement with no colon between them, as in "x = 1 Else x = 2", so
        // it is tested before the end of statement is demanded.
        if (bStopAtElse && Cur().Is(kwElse))
            return block;
        ExpectEndOfStatement();
    }
}

std::unique_ptr<CVbStmt> CVbParser::ParseSelect() {
    Advance();
    Expect(kwCase, vbeExpectedCase);
    auto p = std::make_unique<CVbSelectStmt>();
    p->m_pExpr = ParseExpr();
    ExpectEndOfStatement();
    SkipSeparators();
    while (Accept(kwCase)) {
        CVbSelectStmt::CCase c;
        if (!Accept(kwElse)) {
            do {
                CVbSelectStmt::CTest test;
                if (Accept(kwIs)) {
                    test.m_eKind = CVbSelectStmt::CTest::tkIs;
                    // Handles "Case Is < 5". Is has the comparison level itself but does not order
                    // values, so "Case Is Is x" is refused.
                    if (LevelOf(Cur(), test.m_eOp) != kLevelCompare || test.m_eOp == opIs)
                        Error(vbeSyntax);
                    Advance();
                    // Starting one level above the comparisons takes "5 + 1" whole in "Case Is > 5
                    // + 1" but stops before a second comparison operator.
                    test.m_pFirst = ParseBinary(kLevelCompare + 1);
                } else {
                    test.m_pFirst = ParseExpr();
                    if (Accept(kwTo)) {
                        test.m_eKind = CVbSelectStmt::CTest::tkRange;
                        test.m_pLast = ParseExpr();
                    }
                }
                c.m_vTests.push_back(std::move(test));
            } while (AcceptOp(","));
        }
        c.m_vBody = ParseBlock({kwCase, kwEnd});
        // Case Else is the case with no tests. This is read before c is moved away, and another
        // Case after it is an error because Case Else has to be last.
        bool bElse = c.m_vTests.empty();
        p->m_vCases.push_back(std::move(c));
        if (bElse && Cur().Is(kwCase))
            Error(vbeExpectedEnd);
    }
    Expect(kwEnd, vbeExpectedEnd);
    Expect(kwSelect, vbeExpectedSelect);
    return p;
}

std::unique_ptr<CVbStmt> CVbParser::ParseFor() {
    Advance();
    bool bEach = Accept(kwEach);
    auto p = std::make_unique<CVbForStmt>(bEach ? skForEach : skFor);
    const Tok& t = Cur();
    if (t.m_eKind != Tok::tkIdent || t.m_eKeyword != kwNone)
        Error(vbeInvalidForVar);
    Advance();
    p->m_pVar = MakeName(t);
    if (bEach) {
        Expect(kwIn, vbeExpectedIn);
        p->m_pFrom = ParseExpr();
    } else {
        ExpectOp("=", vbeExpectedEquals);
        p->m_pFrom = ParseExpr();
        Expect(kwTo, vbeExpectedTo);
        p->m_pTo = ParseExpr();
        // Step is not a reserved word; the upper bound ends before it because an identifier is not
        // an operator. Without it m_pStep stays unset.
        if (Cur().IsWord("step")) {
            Advance();
            p->m_pStep = ParseExpr();
        }
    }
    ExpectEndOfStatement();
    // The depth counts only while the body is parsed, which is what lets ParseExit accept Exit For
    // there and refuse it after Next.
    ++m_nForDepth;
    p->m_vBody = ParseBlock({kwNext});
    --m_nForDepth;
    Expect(kwNext, vbeExpectedNext);
    if (Cur().m_eKind == Tok::tkIdent && Cur().m_eKeyword == kwNone) {
        // The name after Next is optional, but if given it must be the loop variable, ignoring
        // case.
        if (Cur().m_strLower != t.m_strLower)
            Error(vbeInvalidForVar);
        Advance();
    }
    return p;
}

std::unique_ptr<CVbStmt> CVbParser::ParseDo() {
    Advance();
    auto p = std::make_unique<CVbDoStmt>();
    if (Cur().Is(kwWhile) || Cur().Is(kwUntil)) {
        p->m_eCond = Cur().Is(kwWhile) ? CVbDoStmt::dcPreWhile : CVbDoStmt::dcPreUntil;
        Advance();
        p->m_pCond = ParseExpr();
    }
    if (!Cur().IsEndOfStatement())
        Error(vbeExpectedWhileUntil);
    ++m_nDoDepth;
    p->m_vBody = ParseBlock({kwLoop});
    --m_nDoDepth;
    Expect(kwLoop, vbeExpectedLoop);
    if (Cur().Is(kwWhile) || Cur().Is(kwUntil)) {
        // A condition may stand after Do or after Loop but not at both ends. With neither, m_pCond
        // stays empty.
        if (p->m_pCond)
            Error(vbeExpectedEndOfStmt);
        p->m_eCond = Cur().Is(kwWhile) ? CVbDoStmt::dcPostWhile : CVbDoStmt::dcPostUntil;
        Advance();
        p->m_pCond = ParseExpr();
    }
    return p;
}

// Builds the same node as Do While. m_nDoDepth is not raised, so Exit Do is refused in a While
// body unless a Do surrounds it.
std::unique_ptr<CVbStmt> CVbParser::ParseWhile() {
    Advance();
    auto p = std::make_unique<CVbDoStmt>();
    p->m_eCond = CVbDoStmt::dcPreWhile;
    p->m_pCond = ParseExpr();
    ExpectEndOfStatement();
    p->m_vBody = ParseBlock({kwWend});
    Expect(kwWend, vbeExpectedWend);
    return p;
}

std::unique_ptr<CVbStmt> CVbParser::ParseExit() {
    Advance();
    auto p = std::make_unique<CVbExitStmt>();
    bool bValid = false;
    if (Cur().Is(kwFor)) {
        p->m_eWhat = CVbExitStmt::exFor;
        bValid = m_nForDepth > 0;
    } else if (Cur().Is(kwDo)) {
        p->m_eWhat = CVbExitStmt::exDo;
        bValid = m_nDoDepth > 0;
    } else if (Cur().Is(kwSub)) {
        bValid = m_pProc && m_pProc->m_eKind == CVbProcedure::pkSub;
    } else if (Cur().Is(kwFunction)) {
        bValid = m_pProc && m_pProc->m_eKind == CVbProcedure::pkFunction;
    } else if (Cur().Is(kwProperty)) {
        // Relies on the Property kinds being numbered from pkGet upwards, after Sub and Function.
        bValid = m_pProc && m_pProc->m_eKind >= CVbProcedure::pkGet;
    }
    if (!bValid)
        Error(vbeInvalidExit);
    Advance();
    return p;
}

std::unique_ptr<CVbStmt> CVbParser::ParseWith() {
    Advance();
    auto p = std::make_unique<CVbWithStmt>();
    p->m_pObject = ParseExpr();
    ExpectEndOfStatement();
    p->m_vBody = ParseBlock({kwEnd});
    Expect(kwEnd, vbeExpectedEnd);
    Expect(kwWith, vbeExpectedWith);
    return p;
}

std::unique_ptr<CVbStmt> CVbParser::ParseOnError() {
    Advance();
    if (!Cur().IsWord("error"))
        Error(vbeSyntax);
    Advance();
    auto p = std::make_unique<CVbOnErrorStmt>();
    if (Cur().IsWord("resume")) {
        Advance();
        Expect(kwNext, vbeSyntax);
        p->m_bResumeNext = true;
    } else if (Accept(kwGoTo)) {
        // Only the literal 0 may follow GoTo. The integral test comes first so that a value such
        // as 0.5 is not cut down to 0.
        if (Cur().m_eKind != Tok::tkNumber || !Cur().m_vValue.IsIntegral() ||
            Cur().m_vValue.IntValue() != 0)
            Error(vbeSyntax);
        Advance();
    } else {
        Error(vbeSyntax);
    }
    return p;
}

std::unique_ptr<CVbStmt> CVbParser::ParseSet() {
    Advance();
    const Tok& t = Cur();
    auto p = std::make_unique<CVbAssignStmt>();
    p->m_bSet = true;
    CVbExprPtr head;
    if (AcceptOp(".")) {
        auto m = At(std::make_unique<CVbMemberExpr>(), t);
        m->m_strName = Cur().m_strText;
        m->m_strLower = Cur().m_strLower;
        // Any word will do after a dot, including reserved ones, so no keyword test is made.
        if (Cur().m_eKind != Tok::tkIdent)
            Error(vbeExpectedIdent);
        Advance();
        head = std::move(m);
    } else if (t.Is(kwMe)) {
        head = ParseMe();
    } else {
        ExpectIdentifier();
        head = MakeName(t);
    }
    p->m_pTarget = ParsePostfix(std::move(head), nullptr);
    ExpectOp("=", vbeExpectedEquals);
    p->m_pValue = ParseExpr();
    return p;
}

// An assignment and a call start alike, so the head is parsed first and the next token decides.
// Without Call the arguments may follow bare, and "Foo (1) + 2, 3" is first misread as Foo(1); the
// position of that parenthesis is kept so the head can be read again without it.
std::unique_ptr<CVbStmt> CVbParser::ParseAssignOrCall(bool bCallKeyword) {
    const size_t nStart = m_nPos;
    auto parseHead = [&]() -> CVbExprPtr {
        const Tok& t = Cur();
        if (AcceptOp(".")) {
            if (Cur().m_eKind != Tok::tkIdent)
                Error(vbeExpectedIdent);
            auto m = At(std::make_unique<CVbMemberExpr>(), t);
            m->m_strName = Cur().m_strText;
            m->m_strLower = Cur().m_strLower;
            Advance();
            return m;
        }
        if (t.Is(kwMe))
            return ParseMe();
        if (t.m_eKind != Tok::tkIdent || t.m_eKeyword != kwNone)
            Error(vbeExpectedIdent);
        Advance();
        return MakeName(t);
    };
    const size_t nNames = m_vProcNames.size();
    size_t nLastParen = kNoParen;
    CVbExprPtr target = ParsePostfix(parseHead(), &nLastParen);
    if (!bCallKeyword && AcceptOp("=")) {
        auto p = std::make_unique<CVbAssignStmt>();
        p->m_pTarget = std::move(target);
        p->m_pValue = ParseExpr();
        return p;
    }
    auto p = std::make_unique<CVbCallStmt>();
    if (Cur().IsEndOfStatement() || Cur().Is(kwElse)) {
        if (target->m_eKind == ekCall && !bCallKeyword) {
            auto& args = static_cast<CVbCallExpr&>(*target).m_vArgs;
            // "Foo(1, 2)" as a statement needs Call, or no parentheses.
            if (args.size() > 1)
                Error(vbeNoParensForSub);
            // Foo(x) without Call passes (x) by value.
            if (args.size() == 1 && args[0]) {
                auto paren = std::make_unique<CVbUnaryExpr>(ekParen);
                paren->m_nLine = args[0]->m_nLine;
                paren->m_nColumn = args[0]->m_nColumn;
                paren->m_pOperand = std::move(args[0]);
                args[0] = std::move(paren);
            }
        }
        p->m_pCall = std::move(target);
        return p;
    }
    if (bCallKeyword)
        Error(vbeExpectedEndOfStmt);
    if (nLastParen != kNoParen) {
        // The last parenthesis opened the first argument: parse the head again up to it.
        m_vProcNames.resize(nNames);
        m_nPos = nStart;
        // For "Foo (1) + 2, 3" the head is now just Foo, and ParseArgs below reads "(1) + 2" and
        // "3" as two arguments.
        target = ParsePostfix(parseHead(), nullptr, nLastParen);
    }
    auto call = std::make_unique<CVbCallExpr>();
    call->m_nLine = target->m_nLine;
    call->m_nColumn = target->m_nColumn;
    call->m_pTarget = std::move(target);
    call->m_vArgs = ParseArgs(false);
    p->m_pCall = std::move(call);
    return p;
}

// Calls and member accesses after a primary. pLastParen receives the position of a final
// argument list; parsing stops before a "(" at token position nStop.
CVbExprPtr CVbParser::ParsePostfix(CVbExprPtr p, size_t* pLastParen, size_t nStop) {
    for (;;) {
        if (Cur().IsOp("(")) {
            // On the second pass of ParseAssignOrCall this parenthesis starts an argument and must
            // stay unread.
            if (m_nPos == nStop)
                return p;
            if (pLastParen)
                *pLastParen = m_nPos;
            const Tok& t = Cur();
            Advance();
            auto call = At(std::make_unique<CVbCallExpr>(), t);
            // A call is placed at the start of its target and not at the parenthesis.
            call->m_nLine = p->m_nLine;
            call->m_nColumn = p->m_nColumn;
            call->m_pTarget = std::move(p);
            call->m_vArgs = ParseArgs(true);
            p = std::move(call);
        } else if (Cur().IsOp(".") && !Cur().m_bSpaceBefore) {
            Advance();
            if (Cur().m_eKind != Tok::tkIdent)
                Error(vbeExpectedIdent);
            auto m = std::make_unique<CVbMemberExpr>();
            m->m_nLine = p->m_nLine;
            m->m_nColumn = p->m_nColumn;
            m->m_pObject = std::move(p);
            m->m_strName = Cur().m_strText;
            m->m_strLower = Cur().m_strLower;
            Advance();
            p = std::move(m);
            // A member access after the list means the list was not final. In "Foo(1).Bar 2" the
            // parentheses belong to the head, so no second pass is needed.
            if (pLastParen)
                *pLastParen = kNoParen;
        } else {
            return p;
        }
    }
}

// Omitted arguments are kept as null entries so that positions hold: "1, , 3" gives three entries
// with the middle one null, and "1," gives two with the last one null. Bare arguments also end at
// Else, for the one-line If.
std::vector<CVbExprPtr> CVbParser::ParseArgs(bool bParenthesised) {
    std::vector<CVbExprPtr> args;
    auto atEnd = [&] {
        return bParenthesised ? Cur().IsOp(")") : (Cur().IsEndOfStatement() || Cur().Is(kwElse));
    };
    if (!atEnd()) {
        for (;;) {
            if (Cur().IsOp(","))
                args.push_back(nullptr);
            else
                args.push_back(ParseExpr());
            if (!AcceptOp(","))
                break;
            if (atEnd()) {
                args.push_back(nullptr);
                break;
            }
        }
    }
    if (bParenthesised)
        ExpectOp(")", vbeExpectedRParen);
    return args;
}

CVbExprPtr CVbParser::ParseExpr() {
    m_guard.Check();
    return ParseBinary(0);
}

// Precedence climbing: one frame per operand rather than one per level keeps deep nesting cheap.
// An operand of an operator means the same without its parentheses, and is then one
// evaluation step fewer.
CVbExprPtr CVbParser::Unparen(CVbExprPtr p) {
    // Used on operands of binary operators only. Elsewhere the parentheses stay in the tree,
    // because around a call argument they mean passing by value.
    while (p->m_eKind == ekParen) {
        CVbExprPtr inner = std::move(static_cast<CVbUnaryExpr&>(*p).m_pOperand);
        p = std::move(inner);
    }
    return p;
}

CVbExprPtr CVbParser::ParseBinary(int nMinLevel) {
    CVbExprPtr left;
    if (nMinLevel <= kLevelNot && Cur().Is(kwNot)) {
        m_guard.Check();
        auto p = At(std::make_unique<CVbUnaryExpr>(ekNot), Cur());
        Advance();
        // Not takes everything that binds at least as tightly as itself: "Not a = b" negates the
        // comparison, while "Not a And b" is (Not a) And b, since And has level 4.
        p->m_pOperand = ParseBinary(kLevelNot);
        left = std::move(p);
    } else {
        left = ParseUnary();
    }
    for (;;) {
        EVbBinaryOp eOp = opAdd;
        int nLevel = LevelOf(Cur(), eOp);
        if (nLevel < nMinLevel)
            return left;
        // Created before Advance so that the node carries the operator's position.
        auto b = At(std::make_unique<CVbBinaryExpr>(), Cur());
        Advance();
        b->m_eOp = eOp;
        b->m_pLeft = Unparen(std::move(left));
        // Asking for one level more on the right makes equal levels group to the left. In "1 + 2 *
        // 3 - 4" the right side of + starts at 9, takes the * at 11 and stops at the - at 8, which
        // gives (1 + (2 * 3)) - 4.
        b->m_pRight = Unparen(ParseBinary(nLevel + 1));
        left = std::move(b);
    }
}

// A sign binds tighter than "*" but looser than "^", so "-2 ^ 2" is -(2 ^ 2), or -4. A plus adds
// no node. Repeated signs recurse, hence the guard.
CVbExprPtr CVbParser::ParseUnary() {
    if (Cur().IsOp("-") || Cur().IsOp("+")) {
        m_guard.Check();
        const Tok& t = Cur();
        Advance();
        CVbExprPtr operand = ParseUnary();
        if (t.m_strText == "+")
            return operand;
        auto p = At(std::make_unique<CVbUnaryExpr>(ekNegate), t);
        p->m_pOperand = std::move(operand);
        return p;
    }
    return ParsePower();
}

CVbExprPtr CVbParser::ParsePower() {
    CVbExprPtr left = ParsePrimary();
    // The loop groups to the left: "2 ^ 3 ^ 2" is (2 ^ 3) ^ 2, or 64.
    while (Cur().IsOp("^")) {
        const Tok& t = Cur();
        Advance();
        auto b = At(std::make_unique<CVbBinaryExpr>(), t);
        b->m_eOp = opPow;
        b->m_pLeft = std::move(left);
        // ParsePrimary takes no sign, so the one in "2 ^ -1" is handled here. It covers only the
        // next primary: "2 ^ -1 ^ 2" is (2 ^ -1) ^ 2.
        if (Cur().IsOp("-") || Cur().IsOp("+")) {
            const Tok& tSign = Cur();
            Advance();
            CVbExprPtr operand = ParsePrimary();
            if (tSign.m_strText == "-") {
                auto n = At(std::make_unique<CVbUnaryExpr>(ekNegate), tSign);
                n->m_pOperand = std::move(operand);
                operand = std::move(n);
            }
            b->m_pRight = std::move(operand);
        } else {
            b->m_pRight = ParsePrimary();
        }
        left = std::move(b);
    }
    return left;
}

CVbExprPtr CVbParser::ParsePrimary() {
    const Tok& t = Cur();
    switch (t.m_eKind) {
    case Tok::tkNumber:
        Advance();
        return At(std::make_unique<CVbLiteralExpr>(t.m_vValue), t);
    case Tok::tkString:
        Advance();
        return At(std::make_unique<CVbLiteralExpr>(CVariant::String(t.m_strText)), t);
    case Tok::tkOp:
        if (t.m_strText == "(") {
            Advance();
            // The parentheses are kept as a node, since ParseBinary removes them where they carry
            // no meaning.
            auto p = At(std::make_unique<CVbUnaryExpr>(ekParen), t);
            p->m_pOperand = ParseExpr();
            ExpectOp(")", vbeExpectedRParen);
            return p;
        }
        if (t.m_strText == ".") {
            Advance();
            if (Cur().m_eKind != Tok::tkIdent)
                Error(vbeExpectedIdent);
            // A member expression with no m_pObject stands for a leading dot.
            auto m = At(std::make_unique<CVbMemberExpr>(), t);
            m->m_strName = Cur().m_strText;
            m->m_strLower = Cur().m_strLower;
            Advance();
            return ParsePostfix(std::move(m), nullptr);
        }
        Error(vbeExpectedExpr);
    case Tok::tkIdent:
        switch (t.m_eKeyword) {
        case kwNone:
            Advance();
            return ParsePostfix(MakeName(t), nullptr);
        case kwTrue:
        case kwFalse:
            Advance();
            return At(std::make_unique<CVbLiteralExpr>(CVariant::Bool(t.m_eKeyword == kwTrue)), t);
        case kwEmpty:
            Advance();
            return At(std::make_unique<CVbLiteralExpr>(CVariant()), t);
        case kwNull:
            Advance();
            return At(std::make_unique<CVbLiteralExpr>(CVariant::Null()), t);
        case kwNothing:
            Advance();
            return At(std::make_unique<CVbLiteralExpr>(CVariant::Object(nullptr)), t);
        case kwMe:
            return ParsePostfix(ParseMe(), nullptr);
        case kwNew: {
            Advance();
            auto p = At(std::make_unique<CVbNewExpr>(), t);
            // Only the name is recorded and no lookup is made, so the class may be declared
            // further down in the script.
            p->m_strClass = ExpectIdentifier();
            p->m_strLower = VbLower(p->m_strClass);
            return p;
        }
        default:
            Error(vbeExpectedExpr);
        }
    default:
        Error(vbeExpectedExpr);
    }
}
