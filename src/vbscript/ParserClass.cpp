// Class blocks: fields, methods and properties, and Me.

#include "vbscript/Parser.h"
#include "vbscript/ScriptError.h"

// Me is accepted in two places: in a procedure of the class being parsed, or, outside any
// procedure, in text whose m_pScope is a method. A procedure that such text declares outside a
// class block has m_pProc but no m_pClass, so Me is refused there.
CVbExprPtr CVbParser::ParseMe() {
    if (!(m_pClass && m_pProc) && !(!m_pProc && m_pScope && m_pScope->m_pClass))
        Error(vbeInvalidMe);
    auto p = At(std::make_unique<CVbExpr>(ekMe), Cur());
    Advance();
    return p;
}

// Works in two passes: the loop gathers the members, then the names held in vPending are bound.
// The class joins prog last, so an error thrown on the way leaves no half-built class there.
void CVbParser::ParseClass(CVbProgram& prog) {
    Advance();
    auto cls = std::make_shared<CVbClass>();
    const Tok& tName = Cur();
    cls->m_strName = ExpectIdentifier();
    cls->m_strLower = VbLower(cls->m_strName);
    for (const auto& p : prog.m_vClasses)
        if (p->m_strLower == cls->m_strLower)
            ErrorAt(vbeNameRedefined, tName);
    ExpectEndOfStatement();
    m_pClass = cls.get();
    // Clears m_pClass on a throw as well as on return; left set, it would let ParseMe accept Me in
    // later procedures outside the class.
    struct CClassScope {
        CVbClass*& m_p;
        ~CClassScope() { m_p = nullptr; }
    } scope{m_pClass};
    // A method may use a member declared below it, so names are bound at End Class.
    std::vector<std::pair<CVbProcedure*, std::vector<CVbNameExpr*>>> vPending;
    for (;;) {
        SkipSeparators();
        // Running out of tokens also leaves the loop, and Expect(kwEnd) below then reports the
        // missing End.
        if (Cur().Is(kwEnd) || Cur().m_eKind == Tok::tkEnd)
            break;
        const Tok& tHead = Cur();
        // bScope notes that Public or Private was read, which makes a bare name list a field
        // declaration: "Private a, b" needs no Dim.
        bool bPublic = true, bDefault = false, bScope = false;
        if (Accept(kwPublic)) {
            bScope = true;
            if (Cur().IsWord("default")) {
                Advance();
                bDefault = true;
            }
        } else if (Accept(kwPrivate)) {
            bPublic = false;
            bScope = true;
            if (Cur().IsWord("default"))
                Error(vbeDefaultNotPublic);
        } else if (Cur().IsWord("default")) {
            Error(vbeDefaultNotPublic);
        }
        if (Cur().Is(kwSub) || Cur().Is(kwFunction) || Cur().Is(kwProperty)) {
            if (bDefault && Cur().Is(kwProperty) && (Peek().Is(kwLet) || Peek().Is(kwSet)))
                Error(vbeDefaultNotGet);
            std::shared_ptr<CVbProcedure> proc = ParseProcedureAt();
            proc->m_bPublic = bPublic;
            proc->m_pClass = cls.get();
            AddMethod(*cls, proc, bDefault, tHead);
            // The raw pointer stays valid because AddMethod has put proc in cls.m_vProcedures.
            vPending.emplace_back(proc.get(), std::move(m_vProcNames));
            m_vProcNames.clear();
        } else if (bDefault) {
            Error(vbeDefaultNotGet);
        } else if (bScope || Accept(kwDim)) {
            ParseFields(*cls, bPublic);
        } else {
            Error(vbeExpectedStatement);
        }
        ExpectEndOfStatement();
    }
    Expect(kwEnd, vbeExpectedEnd);
    Expect(kwClass, vbeExpectedClass);
    for (auto& [pProc, vNames] : vPending)
        FinishProcedure(*pProc, vNames);
    prog.m_vClasses.push_back(std::move(cls));
}

void CVbParser::ParseFields(CVbClass& cls, bool bPublic) {
    do {
        const Tok& t = Cur();
        const std::string strName = ExpectIdentifier();
        // The index is taken before the push_back below, so it is that of the entry about to be
        // added. After a single Sub, "Dim a, b" makes a member 1 and field 0, b member 2 and field
        // 1.
        if (!cls.m_mapMembers.emplace(t.m_strLower, int(cls.m_vMembers.size())).second)
            ErrorAt(vbeNameRedefined, t);
        CVbClass::CMember member;
        member.m_strName = strName;
        member.m_nField = int(cls.m_vFields.size());
        member.m_bPublic = bPublic;
        cls.m_vMembers.push_back(std::move(member));
        CVbClass::CField field;
        field.m_strLower = t.m_strLower;
        field.m_bArray = ParseBounds(field.m_vBounds);
        cls.m_vFields.push_back(std::move(field));
    } while (AcceptOp(","));
}

// Files a procedure under its name: a Sub or Function alone, the Get, Let and Set of a property
// together, with as many arguments as the Get has and one more for the Let and Set.
void CVbParser::AddMethod(CVbClass& cls, const std::shared_ptr<CVbProcedure>& proc, bool bDefault,
                          const Tok& tHead) {
    auto [it, bNew] = cls.m_mapMembers.emplace(proc->m_strLower, int(cls.m_vMembers.size()));
    if (bNew) {
        CVbClass::CMember member;
        member.m_strName = proc->m_strName;
        cls.m_vMembers.push_back(std::move(member));
    }
    // Taken after the push_back, which may move the members and leave an earlier reference
    // dangling.
    CVbClass::CMember& m = cls.m_vMembers[size_t(it->second)];
    const bool bProperty = proc->m_eKind >= CVbProcedure::pkGet;
    std::shared_ptr<CVbProcedure>* pSlot = &m.m_pMethod;
    if (proc->m_eKind == CVbProcedure::pkGet)
        pSlot = &m.m_pGet;
    else if (proc->m_eKind == CVbProcedure::pkLet)
        pSlot = &m.m_pLet;
    else if (proc->m_eKind == CVbProcedure::pkSet)
        pSlot = &m.m_pSet;
    // A property may join only a member made of property parts, and a Sub or Function only a new
    // one; the *pSlot test then catches a second Get, Let or Set.
    const bool bOther = bProperty ? m.m_nField >= 0 || m.m_pMethod
                                  : m.m_nField >= 0 || m.m_pGet || m.m_pLet || m.m_pSet;
    if (bOther || *pSlot)
        ErrorAt(vbeNameRedefined, tHead);
    *pSlot = proc;
    // Checked on each addition, so the order of declaration does not matter: with Get Item(i), Let
    // Item(i, v) passes and Let Item(v) fails. Without a Get there is nothing to compare with.
    const size_t nGet = m.m_pGet ? m.m_pGet->m_vParams.size() : 0;
    for (const auto& p : {m.m_pLet, m.m_pSet})
        if (m.m_pGet && p && p->m_vParams.size() != nGet + 1)
            ErrorAt(vbeInconsistentArgs, tHead);
    if (bDefault) {
        if (cls.m_nDefault >= 0 && cls.m_nDefault != it->second)
            ErrorAt(vbeMultipleDefault, tHead);
        cls.m_nDefault = it->second;
    }
    // Only a Sub counts here; a Function of either name stays an ordinary method.
    if (proc->m_eKind == CVbProcedure::pkSub &&
        (proc->m_strLower == "class_initialize" || proc->m_strLower == "class_terminate")) {
        if (!proc->m_vParams.empty())
            ErrorAt(vbeInitTermArgs, tHead);
        (proc->m_strLower == "class_initialize" ? cls.m_pInitialize : cls.m_pTerminate) = proc;
    }
    cls.m_vProcedures.push_back(proc);
}
