/*
 * Runs parsed programs by walking their syntax trees. Run and RunText declare a program's names
 * and then execute its statements in a frame, and each procedure call gets a frame of its own from
 * a pool. Names are resolved once and cached in their expression nodes; the cache holds until
 * m_nGeneration changes, so whatever adds a name must raise that counter. Expressions yield
 * values, while VariableRef and ElementRef yield addresses for assignment and for passing by
 * reference. Host objects are reached through the dispatch interface, script instances directly
 * through MemberRead and MemberWrite.
 */
#include "vbscript/Interpreter.h"

#include "vbscript/ClassObject.h"
#include "vbscript/ErrObject.h"
#include "vbscript/InterpreterPeek.h"
#include "vbscript/Parser.h"
#include "vbscript/VariantOps.h"

// Makes a frame current for its lifetime.
class CVbInterpreter::CFrameScope {
public:
    // The former frame comes back in the destructor, also when an error is thrown, so scopes must
    // end in the reverse order of their start.
    CFrameScope(CVbInterpreter& interp, CFrame& f) : m_interp(interp), m_pSaved(interp.m_pFrame) {
        interp.m_pFrame = &f;
    }
    ~CFrameScope() { m_interp.m_pFrame = m_pSaved; }
    CFrameScope(const CFrameScope&) = delete;
    CFrameScope& operator=(const CFrameScope&) = delete;

private:
    CVbInterpreter& m_interp;
    CFrame* m_pSaved;
};

// A procedure frame taken from the pool of the current call depth, so that calls reuse the
// storage of their slots; the values are released when the call ends.
struct CVbInterpreter::CPooledFrame {
    explicit CPooledFrame(CVbInterpreter& interp) : m_interp(interp), m_f(TakeFrame(interp)) {}
    ~CPooledFrame() {
        // The depth is lowered last. Releasing values may run script code, and its calls must take
        // the next frame of the pool and not the one being emptied here.
        m_f.m_vSlots.clear();
        m_f.m_vWith.clear();
        if (!m_f.m_mapDynamic.empty())
            m_f.m_mapDynamic.clear();
        if (m_f.m_pMe)
            m_f.m_pMe.reset(); // may run Class_Terminate, in the frame above this one
        --m_interp.m_nCallDepth;
    }
    CPooledFrame(const CPooledFrame&) = delete;
    CPooledFrame& operator=(const CPooledFrame&) = delete;

    static CFrame& TakeFrame(CVbInterpreter& interp) {
        // The pool grows by one frame when a new depth is reached. It holds pointers, so growing
        // does not move frames that are in use.
        if (interp.m_vFramePool.size() <= interp.m_nCallDepth)
            interp.m_vFramePool.push_back(std::make_unique<CFrame>());
        return *interp.m_vFramePool[interp.m_nCallDepth++];
    }

    CVbInterpreter& m_interp;
    CFrame& m_f;
};

CVbInterpreter::CVbInterpreter(size_t nStackBudget)
    : m_pLink(std::make_shared<CVbObjectLink>()), m_pErr(std::make_shared<CVbErrObject>("")),
      m_guard(nStackBudget) {
    m_pLink->m_pInterp = this;
    SetSourceName("Zandrel");
    // The hook captures this interpreter, so the object must stay at its address while the runtime
    // can call it.
    m_runtime.m_fnRunText = [this](int nKind, const std::string& strText) {
        return RunText(nKind, strText);
    };
}

// Eval, Execute and ExecuteGlobal. Eval and Execute run in the current scope: inside a
// procedure they see its locals (and Me in a method), and what Execute declares there is a
// local of that call. ExecuteGlobal, and both at top level, see and declare globals.
CVariant CVbInterpreter::RunText(int nKind, const std::string& strText) {
    constexpr size_t kParseBudget = 256 * 1024;
    // Without a procedure in the current frame the scope is null, and Execute then acts like
    // ExecuteGlobal.
    const CVbProcedure* pScope = nKind != 2 && m_pFrame ? m_pFrame->m_pProc : nullptr;
    CVbParser parser(kParseBudget);
    parser.SetScope(pScope);
    if (nKind == 0) {
        // The local pointer keeps the tree alive until its value has been computed.
        const CVbExprPtr pExpr = parser.ParseExpression(strText);
        return Eval(*pExpr);
    }
    std::shared_ptr<CVbProgram> pProgram = parser.Parse(strText);
    // The text must be stored before the program is declared, since its procedures get a pointer
    // to this string.
    pProgram->m_strCode = strText;
    if (pScope)
        RunInFrame(std::move(pProgram));
    else
        Run(std::move(pProgram));
    return {};
}

// Execute inside a procedure: the text runs in the procedure's frame. Its procedures and
// classes are global all the same.
void CVbInterpreter::RunInFrame(std::shared_ptr<CVbProgram> pProgram) {
    // Declaring also stores the program in m_vPrograms, which keeps its text and tree alive after
    // this call.
    Declare(pProgram);
    CFrame& f = *m_pFrame;
    const CVbProcedure& proc = *f.m_pProc;
    // A name that is already a local needs nothing. One with an implicit slot is marked as
    // defined: with 3 declared slots, slot 4 has the flag at index 1. Other names go to the
    // frame's dynamic map, where a value from an earlier Execute is kept.
    for (const auto& [strName, bConst] : pProgram->m_vGlobalNames) {
        if (proc.m_mapLocals.count(strName))
            continue;
        if (auto it = proc.m_mapImplicit.find(strName); it != proc.m_mapImplicit.end())
            f.m_vDefined[static_cast<size_t>(it->second - proc.m_nSlots)] = 1;
        else
            f.m_mapDynamic.try_emplace(strName);
    }
    // Option Explicit belongs to the text that is run, as it does at top level.
    struct CRestore {
        CFrame& f;
        const std::string* pCode;
        bool bExplicit;
        // The text shares the frame of the running procedure, so both settings must return to the
        // procedure's own, also after an error.
        ~CRestore() {
            f.m_pCode = pCode;
            f.m_bOptionExplicit = bExplicit;
        }
    } restore{f, f.m_pCode, f.m_bOptionExplicit};
    f.m_pCode = &pProgram->m_strCode;
    f.m_bOptionExplicit = pProgram->m_bOptionExplicit;
    ExecBlock(pProgram->m_vTopLevel);
}

// Finds a variable that Execute declared in this call, or null. Most frames have none, and the
// test for an empty map spares them the lookup.
CVariant* CVbInterpreter::DynamicRef(const CVbNameExpr& n) {
    auto& map = m_pFrame->m_mapDynamic;
    if (map.empty())
        return nullptr;
    auto it = map.find(n.m_strLower);
    return it == map.end() ? nullptr : &it->second;
}

CVariant CVbInterpreter::FromOutside(const std::function<CVariant()>& fn) {
    // With a frame present, script is already running, and its errors pass through unchanged to be
    // handled there.
    if (m_pFrame)
        return fn();
    // A call straight from the host gets a frame without a procedure, because evaluation reads the
    // current frame. Script errors leave as automation errors, the kind the dispatch interface
    // uses.
    CFrame top;
    CFrameScope scope(*this, top);
    CVbStackScope stack(m_guard);
    try {
        return fn();
    } catch (CScriptError& e) {
        throw CAutomationError{e.m_nNumber, e.m_strDescription};
    }
}

// A name such as Host gives "Host VBScript runtime error". The Err object gets the same text for
// errors without a source.
void CVbInterpreter::SetSourceName(const std::string& strName) {
    m_strRuntimeSource = strName + " VBScript runtime error";
    m_pErr->SetRuntimeSource(m_strRuntimeSource);
}

// Covers globals, procedures and named objects. Built-ins, constants, classes and the members of
// global objects are not looked at.
bool CVbInterpreter::HasName(const std::string& strLower) const {
    return m_mapGlobals.count(strLower) || m_mapProcs.count(strLower) ||
           m_mapObjects.count(strLower);
}

void CVbInterpreter::AddObject(const std::string& strName, std::shared_ptr<IDispatchObject> pObj,
                               bool bGlobalMembers) {
    // Adding a name again points it at the new object. The old entry stays in the list, so indexes
    // held elsewhere keep their meaning.
    m_mapObjects[VbLower(strName)] = m_vObjects.size();
    m_vObjects.push_back({strName, std::move(pObj), bGlobalMembers});
    ++m_nGeneration;
}

// Returns the index of the global. An existing one keeps its value and its const flag, whatever
// bConst says.
size_t CVbInterpreter::AddGlobal(const std::string& strLower, bool bConst) {
    auto it = m_mapGlobals.find(strLower);
    if (it != m_mapGlobals.end())
        return it->second;
    size_t n = m_dqGlobals.size();
    m_dqGlobals.push_back({CVariant(), bConst});
    m_mapGlobals.emplace(strLower, n);
    // The new global may hide a procedure, built-in or object member that expressions have cached
    // under this name.
    ++m_nGeneration;
    return n;
}

void CVbInterpreter::Declare(const std::shared_ptr<CVbProgram>& pProgram) {
    // Keeps every declared program. Cached names and running frames hold plain pointers to
    // procedures, which must survive a later declaration that replaces them in the maps.
    m_vPrograms.push_back(pProgram);
    for (const auto& proc : pProgram->m_vProcedures) {
        proc->m_bOptionExplicit = pProgram->m_bOptionExplicit;
        proc->m_pCode = &pProgram->m_strCode;
        m_mapProcs[proc->m_strLower] = proc;
    }
    for (const auto& cls : pProgram->m_vClasses) {
        for (const auto& proc : cls->m_vProcedures) {
            proc->m_bOptionExplicit = pProgram->m_bOptionExplicit;
            proc->m_pCode = &pProgram->m_strCode;
        }
        m_mapClasses[cls->m_strLower] = cls;
    }
    ++m_nGeneration;
}

// Globals and procedures are declared before the first statement runs, so a script can call a
// procedure that its text defines further down. The globals stay for later runs.
void CVbInterpreter::Run(std::shared_ptr<CVbProgram> pProgram) {
    for (const auto& [strName, bConst] : pProgram->m_vGlobalNames)
        AddGlobal(strName, bConst);
    Declare(pProgram);
    CFrame top;
    top.m_bOptionExplicit = pProgram->m_bOptionExplicit;
    top.m_pCode = &pProgram->m_strCode;
    CFrameScope scope(*this, top);
    CVbStackScope stack(m_guard);
    try {
        ExecBlock(pProgram->m_vTopLevel);
    } catch (CAutomationError& e) {
        // Whoever calls Run sees one kind of error, also when a host object raised it.
        throw CScriptError(e.m_nCode, e.m_strDescription);
    }
}

const CVbInterpreter::CObjectPtr CVbInterpreter::s_pNoObject;

// The order of the tests decides which meaning wins: a member of the running class, then globals,
// procedures, named objects, Err, constants, built-ins, and last the members of global objects. A
// script's own function thus hides a built-in of the same name.
CVbInterpreter::EResolved CVbInterpreter::ResolveAgain(const CVbNameExpr& n) {
    EResolved e = rsNone;
    n.m_pCache = nullptr;
    if (n.m_nMember >= 0) {
        e = rsClassMember;
    } else if (auto it = m_mapGlobals.find(n.m_strLower); it != m_mapGlobals.end()) {
        e = rsGlobal;
        n.m_nCacheIndex = it->second;
        n.m_pCache = &m_dqGlobals[it->second]; // a deque keeps its elements in place
    } else if (auto itP = m_mapProcs.find(n.m_strLower); itP != m_mapProcs.end()) {
        e = rsProc;
        n.m_pCache = itP->second.get();
    } else if (auto itO = m_mapObjects.find(n.m_strLower); itO != m_mapObjects.end()) {
        e = rsObject;
        n.m_nCacheIndex = itO->second;
    } else if (n.m_strLower == "err") {
        e = rsErr;
    } else if ((n.m_pCache = VbFindConstant(n.m_strLower))) {
        e = rsConst;
    } else if ((n.m_pCache = VbFindBuiltin(n.m_strLower))) {
        e = rsBuiltin;
    } else {
        // Objects are asked in the order in which they were added, and the first that knows the
        // name wins. The answer is cached, so they are not asked again for this expression until
        // the generation changes.
        for (size_t i = 0; i < m_vObjects.size(); ++i) {
            const CNamedObject& o = m_vObjects[i];
            if (o.m_bGlobalMembers && o.m_pObj &&
                o.m_pObj->MemberKind(n.m_strName) != IDispatchObject::mkNone) {
                e = rsMember;
                n.m_nCacheIndex = i;
                break;
            }
        }
    }
    n.m_nCacheKind = e;
    n.m_nCacheGen = m_nGeneration;
    // The quick path needs a global that nothing in a frame could hide: no local slot, no implicit
    // slot and no dynamic variable.
    n.m_bPlainGlobal = e == rsGlobal && n.m_nLocal < 0 && n.m_nImplicit < 0 && !n.m_bDynamic;
    return e;
}

// Gives the address of the variable a name stands for, or null when it stands for something else.
// bCreate lets an unknown name become a variable, and bForWrite makes constants and names that are
// no variables raise an illegal assignment.
CVariant* CVbInterpreter::VariableRef(const CVbNameExpr& n, bool bCreate, bool bForWrite) {
    if (IsPlainGlobal(n) && !(bForWrite && GlobalOf(n).m_bConst))
        return &GlobalOf(n).m_vValue; // a global already resolved: the usual case at top level
    if (CVariant* p = LocalRef(n)) {
        if (bForWrite && n.m_nLocal >= 0 && m_pFrame->m_pProc->m_vConstSlot[n.m_nLocal])
            throw CScriptError::Named(vbeIllegalAssign, n.m_strName);
        return p;
    }
    EResolved e = Resolve(n);
    if (e == rsGlobal) {
        CGlobal& g = GlobalOf(n);
        if (bForWrite && g.m_bConst)
            throw CScriptError::Named(vbeIllegalAssign, n.m_strName);
        return &g.m_vValue;
    }
    // A field of the running instance is a variable like others; a property or method falls
    // through to the next test.
    if (e == rsClassMember && OwnMember(n).m_nField >= 0)
        return &m_pFrame->m_pMe->Fields()[static_cast<size_t>(OwnMember(n).m_nField)];
    if (e != rsNone) {
        if (bForWrite)
            throw CScriptError::Named(vbeIllegalAssign, n.m_strName);
        return nullptr;
    }
    if (!bCreate)
        return nullptr;
    // Under Option Explicit an unknown name is an error here. Otherwise it becomes a variable, in
    // the procedure's frame if a place exists for it there, else as a global.
    if (m_pFrame->m_bOptionExplicit)
        throw CScriptError::Named(vbeUndefined, n.m_strName);
    if (n.m_nImplicit >= 0 && m_pFrame->m_pProc) {
        // The slot has been there since the call began; the flag says that the name is now in use
        // as a variable.
        m_pFrame->m_vDefined[n.m_nImplicit - m_pFrame->m_pProc->m_nSlots] = 1;
        return &m_pFrame->m_vSlots[n.m_nImplicit];
    }
    if (n.m_bDynamic && m_pFrame->m_pProc)
        return &m_pFrame->m_mapDynamic[n.m_strLower];
    return &m_dqGlobals[AddGlobal(n.m_strLower, false)].m_vValue;
}

CVariant CVbInterpreter::Eval(const CVbExpr& e) {
    switch (e.m_eKind) {
    case ekLiteral:
        return static_cast<const CVbLiteralExpr&>(e).m_vValue;
    case ekName:
        return EvalName(static_cast<const CVbNameExpr&>(e));
    case ekCall:
        return EvalCall(static_cast<const CVbCallExpr&>(e));
    case ekMember:
        return EvalMember(static_cast<const CVbMemberExpr&>(e), {});
    // The parentheses add nothing to the value, but they matter to a call: CallProc sees neither a
    // name nor a call in such an argument and passes it by value.
    case ekParen:
        return Eval(*static_cast<const CVbUnaryExpr&>(e).m_pOperand);
    case ekNegate:
        return VbNegate(Eval(*static_cast<const CVbUnaryExpr&>(e).m_pOperand));
    case ekNot:
        return VbNot(Eval(*static_cast<const CVbUnaryExpr&>(e).m_pOperand));
    case ekBinary:
        return EvalBinary(static_cast<const CVbBinaryExpr&>(e));
    case ekMe:
        return CVariant::Object(m_pFrame->m_pMe);
    case ekNew:
        return EvalNew(static_cast<const CVbNewExpr&>(e));
    }
    throw CScriptError(51);
}

// A chain a + b + c ... hangs to the left, as long as the script makes it: a long one is walked
// down and folded back up in a loop, so that its length costs no stack. Operands still go left
// to right, and nested chains in the operands push above this one's spine.
CVariant CVbInterpreter::EvalBinary(const CVbBinaryExpr& b) {
    // With no binary operator on the left there is no chain. If both operands can be peeked, no
    // copies are made; otherwise the left one is evaluated first and held by value, so that the
    // right one cannot change it.
    if (b.m_pLeft->m_eKind != ekBinary) {
        if (const CVariant* l = Peek(*b.m_pLeft))
            if (const CVariant* r = Peek(*b.m_pRight))
                return VbBinary(b.m_eOp, *l, *r);
        return EvalOperands(b, Eval(*b.m_pLeft));
    }
    // A short spine is folded by recursion, which needs no list.
    const CVbExpr* p = b.m_pLeft.get();
    // The count stops at 8. A chain of up to 8 operators reaches its first operand within the loop
    // and is folded by recursion; from 9 on the list below is used.
    int nSpine = 1;
    for (; p->m_eKind == ekBinary && nSpine < 8; ++nSpine)
        p = static_cast<const CVbBinaryExpr*>(p)->m_pLeft.get();
    if (p->m_eKind != ekBinary)
        return EvalOperands(b, EvalBinary(static_cast<const CVbBinaryExpr&>(*b.m_pLeft)));
    m_guard.Check();
    // m_vChain is shared by all chains being evaluated, so this one owns only the entries from
    // nBase up. The trimmer cuts them off again, also when an operand throws.
    const size_t nBase = m_vChain.size();
    struct CTrim {
        std::vector<const CVbBinaryExpr*>& v;
        size_t n;
        ~CTrim() { v.resize(n); }
    } trim{m_vChain, nBase};
    for (p = &b; p->m_eKind == ekBinary; p = static_cast<const CVbBinaryExpr*>(p)->m_pLeft.get())
        m_vChain.push_back(static_cast<const CVbBinaryExpr*>(p));
    CVariant value = Eval(*p);
    // The innermost operator was pushed last, so going backwards applies them from left to right.
    // For a + b + c the value of a meets b first, and the result then meets c.
    for (size_t i = m_vChain.size(); i-- > nBase;)
        value = EvalOperands(*m_vChain[i], std::move(value));
    return value;
}

// The operator of b on the value of its left operand and its right operand.
CVariant CVbInterpreter::EvalOperands(const CVbBinaryExpr& b, CVariant left) {
    if (const CVariant* r = Peek(*b.m_pRight))
        return VbBinary(b.m_eOp, left, *r);
    return VbBinary(b.m_eOp, left, Eval(*b.m_pRight));
}

// The usual cases, a variable of the frame or a global already resolved, are small enough to be
// inlined where expressions are evaluated.
CVariant CVbInterpreter::EvalName(const CVbNameExpr& n) {
    // The order matters: a plain global cannot be hidden, but other names must be tried in the
    // frame before a cached global may answer.
    if (IsPlainGlobal(n))
        return GlobalOf(n).m_vValue;
    if (const CVariant* p = LocalRef(n))
        return *p;
    if (n.m_nCacheGen == m_nGeneration && n.m_nCacheKind == rsGlobal)
        return GlobalOf(n).m_vValue;
    return EvalOtherName(n);
}

CVariant CVbInterpreter::EvalOtherName(const CVbNameExpr& n) {
    switch (Resolve(n)) {
    case rsGlobal:
        return GlobalOf(n).m_vValue;
    case rsProc:
        // A function named without arguments is called; no argument list is needed for that.
        return CallProc(*static_cast<const CVbProcedure*>(n.m_pCache), {});
    case rsObject:
        return CVariant::Object(m_vObjects[n.m_nCacheIndex].m_pObj);
    case rsErr:
        return CVariant::Object(m_pErr);
    case rsConst:
        return *static_cast<const CVariant*>(n.m_pCache);
    case rsBuiltin:
        return VbCallBuiltin(*static_cast<const CVbBuiltin*>(n.m_pCache), m_runtime, {});
    case rsMember:
        return Invoke(*m_vObjects[n.m_nCacheIndex].m_pObj, n.m_strName, {});
    case rsClassMember:
        return MemberRead(m_pFrame->m_pMe, OwnMember(n), {}, true);
    case rsNone:
        break;
    }
    // Reading an unknown name without Option Explicit gives a default value and does not create
    // the variable.
    if (m_pFrame->m_bOptionExplicit)
        throw CScriptError::Named(vbeUndefined, n.m_strName);
    return {};
}

// Evaluates from left to right. An argument left out inside the list has no expression and becomes
// Missing, so the positions of the others hold.
std::vector<CVariant> CVbInterpreter::EvalArgs(const std::vector<CVbExprPtr>& vArgs) {
    std::vector<CVariant> v;
    v.reserve(vArgs.size());
    for (const auto& p : vArgs)
        v.push_back(p ? Eval(*p) : CVariant::Missing());
    return v;
}

CVariant CVbInterpreter::EvalCall(const CVbCallExpr& c) {
    m_guard.Check();
    const CVbExpr& target = *c.m_pTarget;
    if (target.m_eKind == ekMember) {
        const auto& m = static_cast<const CVbMemberExpr&>(target);
        std::shared_ptr<IDispatchObject> pObj = ObjectOf(m.m_pObject.get());
        // A script instance gets the argument expressions unevaluated, so its procedures can take
        // them by reference. A host object gets values.
        if (ScriptObjectOf(*pObj)) {
            auto pInst = std::static_pointer_cast<CVbClassObject>(pObj);
            return MemberRead(pInst, PublicMemberOf(*pInst, m), {&c.m_vArgs}, false);
        }
        return Invoke(*pObj, m.m_strName, EvalArgs(c.m_vArgs));
    }
    // The target is itself a computed value, as in a(1)(2), so it is evaluated and then indexed.
    if (target.m_eKind != ekName)
        return IndexValue(Eval(target), EvalArgs(c.m_vArgs), "");
    const auto& n = static_cast<const CVbNameExpr&>(target);
    // Inside a function its own name with parentheses is a recursive call, not a subscript on the
    // result so far.
    if (n.m_bResult)
        return CallProc(*m_pFrame->m_pProc, c.m_vArgs);
    // One subscript, the common case, is read without building an argument list.
    const bool bOneArg = c.m_vArgs.size() == 1 && c.m_vArgs[0];
    if (const CVariant* p = LocalRef(n)) {
        // The copy holds the value while the subscripts are evaluated, since they may run code
        // that assigns to the variable.
        CVariant v = *p;
        if (bOneArg && v.IsArray()) {
            const CVariant i = Eval(*c.m_vArgs[0]);
            return Element1(*v.Arr(), i);
        }
        return IndexValue(v, EvalArgs(c.m_vArgs), n.m_strName);
    }
    switch (Resolve(n)) {
    case rsGlobal: {
        if (bOneArg) {
            // For a global the subscript comes first and the variable is read afterwards, so a
            // change made by the subscript is seen. The reference must not be taken earlier.
            CVariant i = Eval(*c.m_vArgs[0]);
            const CVariant& v = GlobalOf(n).m_vValue;
            if (v.IsArray())
                return Element1(*v.Arr(), i);
            return IndexValue(v, {std::move(i)}, n.m_strName);
        }
        std::vector<CVariant> args = EvalArgs(c.m_vArgs);
        return IndexValue(GlobalOf(n).m_vValue, args, n.m_strName);
    }
    case rsProc:
        return CallProc(*static_cast<const CVbProcedure*>(n.m_pCache), c.m_vArgs);
    case rsBuiltin:
        return VbCallBuiltin(*static_cast<const CVbBuiltin*>(n.m_pCache), m_runtime,
                             EvalArgs(c.m_vArgs));
    case rsMember:
        return Invoke(*m_vObjects[n.m_nCacheIndex].m_pObj, n.m_strName, EvalArgs(c.m_vArgs));
    case rsClassMember:
        return MemberRead(m_pFrame->m_pMe, OwnMember(n), {&c.m_vArgs}, true);
    case rsObject:
    case rsErr:
    case rsConst:
        // These have a value of their own, which is then indexed; for an object that means its
        // default member.
        return IndexValue(EvalName(n), EvalArgs(c.m_vArgs), n.m_strName);
    case rsNone:
        break;
    }
    if (m_pFrame->m_bOptionExplicit)
        throw CScriptError::Named(vbeUndefined, n.m_strName);
    throw CScriptError::Named(vbeTypeMismatch, n.m_strName);
}

// Applies arguments to a value: an array gives the element, an object its default member, and
// another value passes only with empty parentheses. The name serves the error messages alone.
CVariant CVbInterpreter::IndexValue(const CVariant& v, const std::vector<CVariant>& vArgs,
                                    const std::string& strName) {
    if (v.IsArray()) {
        CVariant copy = v;
        return *ElementRef(copy, vArgs);
    }
    if (v.IsObject()) {
        if (!v.Obj())
            throw CScriptError::Named(vbeObjectNotSet, strName);
        return Invoke(*v.Obj(), "", vArgs);
    }
    if (vArgs.empty())
        return v;
    throw CScriptError::Named(vbeTypeMismatch, strName);
}

// Turns subscripts into a position in the flat data, with the last one running fastest. For upper
// bounds 2 and 3, the element (1, 2) is at 1 * 4 + 2 = 6. A wrong number of subscripts, a missing
// one or one out of range raises the subscript error.
size_t CVbInterpreter::ElementIndex(const CVbArray& arr, const CVariant* pArgs, size_t nArgs) {
    if (arr.m_vUpper.size() != nArgs || nArgs == 0)
        throw CScriptError(vbeSubscript);
    size_t nIndex = 0;
    for (size_t d = 0; d < nArgs; ++d) {
        if (pArgs[d].IsMissing())
            throw CScriptError(vbeSubscript);
        int32_t i = VbToLong(pArgs[d]);
        if (i < 0 || i > arr.m_vUpper[d])
            throw CScriptError(vbeSubscript);
        nIndex = nIndex * static_cast<size_t>(arr.m_vUpper[d] + 1) + static_cast<size_t>(i);
    }
    return nIndex;
}

CVariant* CVbInterpreter::ElementRef(CVariant& v, const std::vector<CVariant>& vArgs) {
    CVbArray& arr = *v.Arr();
    return &arr.m_vData[ElementIndex(arr, vArgs.data(), vArgs.size())];
}

// Unlocks only the arrays that this call has locked. The kept values are released after this body,
// so the pointers are still good here.
CVbInterpreter::CArrayLocks::~CArrayLocks() {
    for (CVbArray* p : m_vLocked)
        p->m_bFixed = false;
}

// An array element passed by reference: the callee gets the element itself, and the array
// stays alive and cannot be resized until the call returns ("temporarily locked").
CVariant* CVbInterpreter::ElementArg(const CVbCallExpr& c, CArrayLocks& locks) {
    if (!c.m_pTarget || c.m_pTarget->m_eKind != ekName)
        return nullptr;
    const auto& n = static_cast<const CVbNameExpr&>(*c.m_pTarget);
    // Null is returned before any subscript has been evaluated, so the caller can still evaluate
    // the whole expression once.
    CVariant* pVar = VariableRef(n, false, false);
    if (!pVar || !pVar->IsArray())
        return nullptr;
    CVariant* pElem = ElementRef(*pVar, EvalArgs(c.m_vArgs));
    locks.m_vKept.push_back(*pVar);
    // An array that is already fixed is left out of the list; otherwise the end of this call would
    // make it resizable too early.
    if (!pVar->Arr()->m_bFixed) {
        pVar->Arr()->m_bFixed = true;
        locks.m_vLocked.push_back(pVar->Arr());
    }
    return pElem;
}

// Without an expression the object is that of the innermost With. The shared pointer returned
// keeps it alive while its member runs, even if the script lets go of it.
std::shared_ptr<IDispatchObject> CVbInterpreter::ObjectOf(const CVbExpr* pExpr) {
    CVariant v;
    if (pExpr)
        v = Eval(*pExpr);
    else if (!m_pFrame->m_vWith.empty())
        v = m_pFrame->m_vWith.back();
    else
        throw CScriptError(vbeObjectRequired);
    if (v.IsObject() && v.Obj())
        return v.Obj();
    // Not an object, or Nothing: either way an object was required.
    const std::string strName = pExpr && pExpr->m_eKind == ekName
                                    ? static_cast<const CVbNameExpr*>(pExpr)->m_strName
                                    : std::string();
    throw strName.empty() ? CScriptError(vbeObjectRequired)
                          : CScriptError::Named(vbeObjectRequired, strName);
}

CVariant CVbInterpreter::EvalMember(const CVbMemberExpr& m, const std::vector<CVariant>& vArgs) {
    std::shared_ptr<IDispatchObject> pObj = ObjectOf(m.m_pObject.get());
    // Script instances skip the dispatch interface, so their errors stay script errors and are not
    // translated on the way.
    if (ScriptObjectOf(*pObj)) {
        auto pInst = std::static_pointer_cast<CVbClassObject>(pObj);
        return MemberRead(pInst, PublicMemberOf(*pInst, m), {nullptr, &vArgs}, false);
    }
    return Invoke(*pObj, m.m_strName, vArgs);
}

// Asks the object what the name is and then calls or reads it. An automation error becomes a
// script error with the object's type name as its source, and an unknown default member is
// reported under that type name as well.
CVariant CVbInterpreter::Invoke(IDispatchObject& obj, const std::string& strName,
                                const std::vector<CVariant>& vArgs) {
    try {
        switch (obj.MemberKind(strName)) {
        case IDispatchObject::mkMethod:
            return obj.CallMethod(strName, vArgs);
        case IDispatchObject::mkProperty:
            return obj.GetProperty(strName, vArgs);
        case IDispatchObject::mkNone:
            break;
        }
    } catch (CAutomationError& e) {
        CScriptError err(e.m_nCode, e.m_strDescription);
        err.m_strSource = obj.TypeName();
        throw err;
    }
    throw CScriptError::Named(vbeNoSuchMember, strName.empty() ? obj.TypeName() : strName);
}

// Sets up the frame of a call; bind(frame, i, locks) fills the slot of argument i. pLast is the
// value of a Property Let or Set, its last argument.
template <class FBind>
CVariant CVbInterpreter::RunProc(const CVbProcedure& proc, size_t nArgs, const CObjectPtr& pMe,
                                 const CVariant* pLast, FBind&& bind) {
    m_guard.Check();
    // The value of a Property Let or Set counts as one more argument: with one index and a value
    // the procedure must have two parameters.
    if (nArgs + (pLast ? 1 : 0) != proc.m_vParams.size())
        throw CScriptError::Named(vbeWrongArgs, proc.m_strName);
    // Taking the frame before the arguments are bound makes calls inside them use the next one. It
    // is declared before the locks and the frame scope, so it is emptied after both have ended.
    CPooledFrame pooled(*this);
    CFrame& f = pooled.m_f;
    f.m_pProc = &proc;
    f.m_bOptionExplicit = proc.m_bOptionExplicit;
    // A pooled frame still has the settings of its last call, so each of them must be set anew.
    f.m_bResumeNext = false;
    f.m_pCode = proc.m_pCode;
    if (pMe)
        f.m_pMe = pMe;
    const size_t nSlots = static_cast<size_t>(proc.m_nSlots + proc.m_nImplicitSlots);
    f.m_vSlots.resize(nSlots);
    f.m_vRefs.resize(static_cast<size_t>(proc.m_nSlots));
    f.m_vDefined.assign(static_cast<size_t>(proc.m_nImplicitSlots), 0);
    // Each declared slot is reached through a pointer, at first to itself. Binding an argument by
    // reference turns the pointer to the caller's variable.
    for (size_t i = 0; i < static_cast<size_t>(proc.m_nSlots); ++i)
        f.m_vRefs[i] = &f.m_vSlots[i];
    CArrayLocks locks;
    // Binding comes before the scope below, so arguments are evaluated while the caller's frame is
    // still current.
    for (size_t i = 0; i < nArgs; ++i)
        bind(f, i, locks);
    if (pLast)
        f.m_vSlots[nArgs] = pLast->Detached();
    CFrameScope scope(*this, f);
    ExecBlock(proc.m_vBody);
    if (proc.m_nResultSlot < 0)
        return {};
    // The result is moved out before the pooled frame clears its slots.
    return std::move(f.m_vSlots[static_cast<size_t>(proc.m_nResultSlot)]);
}

// Decides for each argument whether the callee gets the variable itself or a value. Array
// elements, plain variables and fields go by reference unless the parameter is ByVal; constants,
// the function's own result and other expressions go by value.
CVariant CVbInterpreter::CallProc(const CVbProcedure& proc, const std::vector<CVbExprPtr>& vArgs,
                                  const CObjectPtr& pMe, const CVariant* pLast) {
    return RunProc(proc, vArgs.size(), pMe, pLast, [&](CFrame& f, size_t i, CArrayLocks& locks) {
        const CVbExpr* pArg = vArgs[i].get();
        if (!pArg)
            throw CScriptError::Named(vbeWrongArgs, proc.m_strName);
        if (!proc.m_vParams[i].m_bByVal && pArg->m_eKind == ekCall) {
            if (CVariant* p = ElementArg(static_cast<const CVbCallExpr&>(*pArg), locks)) {
                f.m_vRefs[i] = p;
                return;
            }
        }
        if (!proc.m_vParams[i].m_bByVal && pArg->m_eKind == ekName) {
            const auto& n = static_cast<const CVbNameExpr&>(*pArg);
            if (n.m_nLocal >= 0 && !n.m_bResult && !m_pFrame->m_pProc->m_vConstSlot[n.m_nLocal]) {
                // Passing on the pointer and not the slot lets a parameter that came by reference
                // reach the original variable through several calls.
                f.m_vRefs[i] = m_pFrame->m_vRefs[n.m_nLocal];
                return;
            }
            if (IsPlainGlobal(n) && !GlobalOf(n).m_bConst) {
                f.m_vRefs[i] = &GlobalOf(n).m_vValue;
                return;
            }
            if (!(n.m_nLocal >= 0 && m_pFrame->m_pProc->m_vConstSlot[n.m_nLocal]) && !n.m_bResult) {
                // Covers the remaining names, such as undeclared variables and class fields. The
                // variable is created if need be, so that the callee can give it a value. Null
                // means the name is no variable, and its value is passed instead.
                if (CVariant* p = VariableRef(n, true, false)) {
                    if (!(Resolve(n) == rsGlobal && !LocalRef(n) && GlobalOf(n).m_bConst)) {
                        f.m_vRefs[i] = p;
                        return;
                    }
                }
            }
        }
        f.m_vSlots[i] = Eval(*pArg).Detached();
    });
}

// Arguments that arrive as values (through the dispatch interface) are all taken by value.
CVariant CVbInterpreter::CallProcValues(const CVbProcedure& proc,
                                        const std::vector<CVariant>& vArgs, const CObjectPtr& pMe,
                                        const CVariant* pLast) {
    return RunProc(proc, vArgs.size(), pMe, pLast, [&](CFrame& f, size_t i, CArrayLocks&) {
        // A value list has no variables to bind, and a gap in it is refused just as in CallProc.
        if (vArgs[i].IsMissing())
            throw CScriptError::Named(vbeWrongArgs, proc.m_strName);
        f.m_vSlots[i] = vArgs[i].Detached();
    });
}

// Stores a value that has already been evaluated. Set demands an object; a plain assignment of an
// object stores what VbValueOf makes of it. The target then decides the way: a variable, a member
// or an indexed element.
void CVbInterpreter::Assign(const CVbExpr& target, CVariant vValue, bool bSet) {
    if (bSet) {
        if (!vValue.IsObject())
            throw CScriptError(vbeObjectRequired);
    } else if (vValue.IsObject()) {
        vValue = VbValueOf(vValue);
    } else if (vValue.IsArray()) {
        vValue = vValue.Detached();
    }
    switch (target.m_eKind) {
    case ekName: {
        const auto& n = static_cast<const CVbNameExpr&>(target);
        // Writing through the pointer makes an assignment to a ByRef parameter change the caller's
        // variable.
        if (n.m_nLocal >= 0 && !m_pFrame->m_pProc->m_vConstSlot[n.m_nLocal]) {
            *m_pFrame->m_vRefs[n.m_nLocal] = std::move(vValue); // a declared local: the usual case
            return;
        }
        if (n.m_nCacheGen == m_nGeneration && n.m_nCacheKind == rsGlobal && !LocalRef(n) &&
            !GlobalOf(n).m_bConst) {
            GlobalOf(n).m_vValue = std::move(vValue); // a global already resolved
            return;
        }
        // A local of the same name wins over a member of a global object, hence the test before
        // the name is resolved.
        if (!LocalRef(n) && Resolve(n) == rsMember) {
            m_vObjects[n.m_nCacheIndex].m_pObj->SetProperty(n.m_strName, {}, vValue);
            return;
        }
        // A bare name inside a class may be one of its properties, whose procedure must run.
        // Fields are left to VariableRef below.
        if (!LocalRef(n) && Resolve(n) == rsClassMember && OwnMember(n).m_nField < 0) {
            MemberWrite(m_pFrame->m_pMe, OwnMember(n), {}, vValue, bSet, true);
            return;
        }
        *VariableRef(n, true, true) = std::move(vValue);
        return;
    }
    case ekMember: {
        const auto& m = static_cast<const CVbMemberExpr&>(target);
        std::shared_ptr<IDispatchObject> pObj = ObjectOf(m.m_pObject.get());
        // Only this path passes on whether it was a Set; the dispatch interface has no such
        // argument.
        if (ScriptObjectOf(*pObj)) {
            auto pInst = std::static_pointer_cast<CVbClassObject>(pObj);
            MemberWrite(pInst, PublicMemberOf(*pInst, m), {}, vValue, bSet, false);
            return;
        }
        try {
            pObj->SetProperty(m.m_strName, {}, vValue);
        } catch (CAutomationError& e) {
            throw CScriptError(e.m_nCode, e.m_strDescription);
        }
        return;
    }
    case ekCall: {
        const auto& c = static_cast<const CVbCallExpr&>(target);
        if (c.m_pTarget->m_eKind == ekName && c.m_vArgs.size() == 1 && c.m_vArgs[0]) {
            // One subscript of an array variable: no argument list to build.
            CVariant ti;
            const CVariant* pi = Peek(*c.m_vArgs[0]);
            if (!pi) {
                // A subscript that cannot be peeked is evaluated before the variable is looked up,
                // so code run by it cannot leave a stale address behind.
                ti = Eval(*c.m_vArgs[0]);
                pi = &ti;
            }
            const auto& n = static_cast<const CVbNameExpr&>(*c.m_pTarget);
            // The variable is not created here: a subscript on an unknown name is an error, which
            // AssignIndexed raises.
            CVariant* p = VariableRef(n, false, false);
            if (p && p->IsArray()) {
                Element1(*p->Arr(), *pi) = std::move(vValue);
                return;
            }
            CVariant i = *pi;
            AssignIndexed(c, {std::move(i)}, std::move(vValue), bSet);
            return;
        }
        AssignIndexed(c, EvalArgs(c.m_vArgs), std::move(vValue), bSet);
        return;
    }
    default:
        throw CScriptError(vbeIllegalAssign);
    }
}

// Handles an assignment with arguments, such as obj.Item(1) = v or a(1, 2) = v. The arguments are
// already evaluated, so they must not be evaluated again here.
void CVbInterpreter::AssignIndexed(const CVbCallExpr& c, const std::vector<CVariant>& args,
                                   CVariant vValue, bool bSet) {
    if (c.m_pTarget->m_eKind == ekMember) {
        const auto& m = static_cast<const CVbMemberExpr&>(*c.m_pTarget);
        std::shared_ptr<IDispatchObject> pObj = ObjectOf(m.m_pObject.get());
        if (ScriptObjectOf(*pObj)) {
            auto pInst = std::static_pointer_cast<CVbClassObject>(pObj);
            MemberWrite(pInst, PublicMemberOf(*pInst, m), {nullptr, &args}, vValue, bSet, false);
            return;
        }
        pObj->SetProperty(m.m_strName, args, vValue);
        return;
    }
    if (c.m_pTarget->m_eKind == ekName) {
        const auto& n = static_cast<const CVbNameExpr&>(*c.m_pTarget);
        CVariant* p = VariableRef(n, false, false);
        if (p && p->IsArray()) {
            *ElementRef(*p, args) = std::move(vValue);
            return;
        }
        // A subscript on an object variable goes to the object's default member, which the empty
        // name stands for.
        if (p && p->IsObject() && p->Obj()) {
            p->Obj()->SetProperty("", args, vValue);
            return;
        }
        // A null p says that the name is no variable, so it may be a property with arguments,
        // first of a global object, then of the running class.
        if (!p && Resolve(n) == rsMember) {
            m_vObjects[n.m_nCacheIndex].m_pObj->SetProperty(n.m_strName, args, vValue);
            return;
        }
        if (!p && Resolve(n) == rsClassMember) {
            MemberWrite(m_pFrame->m_pMe, OwnMember(n), {nullptr, &args}, vValue, bSet, true);
            return;
        }
        // An unknown name is reported as undefined only under Option Explicit; otherwise it counts
        // as a value that cannot be indexed.
        if (!p && m_pFrame->m_bOptionExplicit && Resolve(n) == rsNone)
            throw CScriptError::Named(vbeUndefined, n.m_strName);
        throw CScriptError::Named(vbeTypeMismatch, n.m_strName);
    }
    // Other targets, such as a subscript on the result of another one, cannot be assigned.
    throw CScriptError(vbeIllegalAssign);
}
