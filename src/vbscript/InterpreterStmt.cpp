// Statements of the interpreter.

#include "vbscript/ErrObject.h"
#include "vbscript/InterpreterPeek.h"
#include "vbscript/VariantOps.h"

// The fatal mark makes ExecStmt and ExecIf rethrow this error even under On Error Resume Next, so
// a script cannot swallow the interruption and run on.
void CVbInterpreter::Interrupted() {
    CScriptError e(vbeInterrupted);
    e.m_bFatal = true;
    throw e;
}

// Stops at the first statement that returns something other than flNormal and hands that flow up
// unchanged. ExecFor and ExecForEach consume flExitFor, ExecDo consumes flExitDo, and flExitProc
// passes through every loop.
CVbInterpreter::EFlow CVbInterpreter::ExecBlock(const CVbBlock& block) {
    for (const auto& p : block) {
        EFlow f = ExecStmt(*p);
        if (f != flNormal)
            return f;
    }
    return flNormal;
}

[[gnu::always_inline]] inline CVbInterpreter::EFlow CVbInterpreter::ExecInner(const CVbStmt& s) {
    switch (s.m_eKind) {
    case skAssign: {
        const auto& a = static_cast<const CVbAssignStmt&>(s);
        // A negative m_nAppend means the shape of the statement has not been examined yet.
        // AppendInPlace settles it on the first run, and from then on a zero skips the call.
        if (a.m_nAppend && AppendInPlace(a))
            return flNormal;
        if (a.m_pValue->m_eKind == ekBinary &&
            static_cast<const CVbBinaryExpr&>(*a.m_pValue).m_eOp == opConcat && ConcatInPlace(a))
            return flNormal;
        // A value that can be read in place is copied straight into a plain variable. Arrays go
        // through Assign instead, as do targets PlainTarget refuses, such as constants, Set
        // statements and members.
        if (const CVariant* p = Peek(*a.m_pValue)) {
            if (CVariant* pTarget = p->IsArray() ? nullptr : PlainTarget(a))
                *pTarget = *p;
            else
                Assign(*a.m_pTarget, *p, a.m_bSet);
            return flNormal;
        }
        // The target is looked up only after the value is evaluated: Eval may run script code, and
        // a pointer taken before it could be out of date.
        CVariant v = Eval(*a.m_pValue);
        CVariant* pTarget = v.IsObject() || v.IsArray() ? nullptr : PlainTarget(a);
        if (pTarget)
            *pTarget = std::move(v);
        else
            Assign(*a.m_pTarget, std::move(v), a.m_bSet);
        return flNormal;
    }
    case skCall:
        ExecCallStmt(*static_cast<const CVbCallStmt&>(s).m_pCall);
        return flNormal;
    case skDim:
        ExecDim(static_cast<const CVbDimStmt&>(s));
        return flNormal;
    case skReDim:
        ExecReDim(static_cast<const CVbDimStmt&>(s));
        return flNormal;
    case skErase:
        ExecErase(static_cast<const CVbDimStmt&>(s));
        return flNormal;
    case skConst:
        ExecConst(static_cast<const CVbConstStmt&>(s));
        return flNormal;
    case skIf:
        return ExecIf(static_cast<const CVbIfStmt&>(s));
    case skSelect:
        return ExecSelect(static_cast<const CVbSelectStmt&>(s));
    case skFor:
        return ExecFor(static_cast<const CVbForStmt&>(s));
    case skForEach:
        return ExecForEach(static_cast<const CVbForStmt&>(s));
    case skDo:
        return ExecDo(static_cast<const CVbDoStmt&>(s));
    case skExit:
        switch (static_cast<const CVbExitStmt&>(s).m_eWhat) {
        case CVbExitStmt::exFor:
            return flExitFor;
        case CVbExitStmt::exDo:
            return flExitDo;
        default:
            return flExitProc;
        }
    case skWith:
        return ExecWith(static_cast<const CVbWithStmt&>(s));
    case skOnError:
        // The mode belongs to the current frame, so a procedure switching it leaves the setting of
        // its caller's frame alone. Both forms of On Error also clear Err.
        m_pFrame->m_bResumeNext = static_cast<const CVbOnErrorStmt&>(s).m_bResumeNext;
        m_pErr->Clear();
        return flNormal;
    }
    return flNormal;
}

CVbInterpreter::EFlow CVbInterpreter::ExecStmt(const CVbStmt& s) {
    // The inner try turns automation errors and failed allocations into CScriptError, so that the
    // outer handler deals with a single type and Resume Next covers them as well.
    try {
        try {
            CheckInterrupt();
            m_guard.Check();
            return ExecInner(s);
        } catch (CAutomationError& e) {
            throw CScriptError(e.m_nCode, e.m_strDescription);
        } catch (std::bad_alloc&) {
            throw CScriptError(7);
        }
    } catch (CScriptError& e) {
        // Only an error without a position is stamped. The innermost statement does so first, and
        // the enclosing If, loop or calling statement then leaves that position alone as the error
        // travels up.
        if (!e.m_nLine) {
            e.m_nLine = s.m_nLine;
            e.m_nColumn = s.m_nColumn;
            e.m_pCode = m_pFrame->m_pCode;
        }
        if (e.m_bFatal || !m_pFrame->m_bResumeNext)
            throw;
        // Returning flNormal after recording the error is what resumes: ExecBlock simply goes on
        // to the statement after this one.
        m_pErr->Set(e);
        return flNormal;
    }
}

// s = s & a & b ...: appends to s in place while nothing else shares its bytes, so that a string
// built piece by piece costs its length, not its length squared. The pieces are evaluated and
// converted in the order `&` takes them; when they change s itself, the plain result is stored.
bool CVbInterpreter::AppendInPlace(const CVbAssignStmt& a) {
    auto isConcat = [](const CVbExpr* p) {
        return p->m_eKind == ekBinary && static_cast<const CVbBinaryExpr*>(p)->m_eOp == opConcat;
    };
    // `&` groups to the left, so s & a & b is ((s & a) & b). Following the left operands down
    // reaches the first piece, s.
    const CVbExpr* pLeft = a.m_pValue.get();
    while (isConcat(pLeft))
        pLeft = static_cast<const CVbBinaryExpr*>(pLeft)->m_pLeft.get();
    // The answer depends only on the parsed shape, so it is kept in the statement. That both names
    // mean the same variable is not part of it: t = s & "x" passes here and is turned away by the
    // pointer comparison below.
    if (a.m_nAppend < 0)
        a.m_nAppend = !a.m_bSet && a.m_pTarget->m_eKind == ekName && isConcat(a.m_pValue.get()) &&
                      pLeft->m_eKind == ekName;
    if (!a.m_nAppend)
        return false;
    const auto& target = static_cast<const CVbNameExpr&>(*a.m_pTarget);
    CVariant* pVar = VariableRef(target, false, false);
    if (!pVar || !pVar->IsString() ||
        VariableRef(static_cast<const CVbNameExpr&>(*pLeft), false, false) != pVar)
        return false;
    // Walking down from the outermost `&` collects the right operands last first: b, a for s & a &
    // b. The loop that evaluates them therefore runs backwards, to take a before b.
    std::vector<const CVbExpr*> vRights;
    for (const CVbExpr* p = a.m_pValue.get(); isConcat(p);
         p = static_cast<const CVbBinaryExpr*>(p)->m_pLeft.get())
        vRights.push_back(static_cast<const CVbBinaryExpr*>(p)->m_pRight.get());
    // Keeps the value s has before any piece runs, because a piece may call a function that
    // assigns to s.
    CVariant left = *pVar;
    std::vector<CVariant> vPieces;
    vPieces.reserve(vRights.size());
    for (auto it = vRights.rbegin(); it != vRights.rend(); ++it) {
        CVariant v = VbValueOf(Eval(**it));
        if (!v.IsString() && !v.IsNull())
            v = CVariant::String(VbToStr(v));
        vPieces.push_back(std::move(v));
    }
    // Looked up again, since the pieces may have run script code. Nothing has been appended so
    // far, so an error in a piece leaves s without a half-built result.
    pVar = VariableRef(target, true, true);
    // Still sharing means no piece changed s; dropping the copy leaves the bytes to s, which lets
    // the append happen in place. Otherwise the old value is put back first: with s = "ab" and an
    // F that sets s to "x" and returns "c", s = s & F() gives "abc".
    if (pVar->SharesStr(left))
        left = CVariant();
    else
        *pVar = std::move(left);
    for (const CVariant& v : vPieces)
        pVar->AppendStr(v.Str());
    return true;
}

// s = x & y with both read in place, and s the only holder of its string: its bytes are
// rewritten where they are, without a new string.
bool CVbInterpreter::ConcatInPlace(const CVbAssignStmt& a) {
    const auto& b = static_cast<const CVbBinaryExpr&>(*a.m_pValue);
    const CVariant* l = Peek(*b.m_pLeft);
    const CVariant* r = l ? Peek(*b.m_pRight) : nullptr;
    // Null & Null is Null, not a string, so that case is left to the general evaluation.
    if (!r || (l->IsNull() && r->IsNull()))
        return false;
    CVariant* pTarget = PlainTarget(a);
    std::string* pStr = pTarget ? pTarget->UniqueStr() : nullptr;
    // When an operand is the target itself, rewriting the target's bytes would destroy the operand
    // while it is still being read. Such statements take the ordinary path.
    if (!pStr || l == pTarget || r == pTarget)
        return false;
    VbConcatInto(*pStr, *l, *r);
    return true;
}

// The variable that `name = value` stores into, when it is a plain one: a declared local of
// the frame or a global already resolved, neither of them a constant.
CVariant* CVbInterpreter::PlainTarget(const CVbAssignStmt& a) {
    // A null result is no error: it tells the caller to use Assign, which handles the remaining
    // kinds of target.
    if (a.m_bSet || a.m_pTarget->m_eKind != ekName)
        return nullptr;
    const auto& n = static_cast<const CVbNameExpr&>(*a.m_pTarget);
    if (n.m_nLocal >= 0)
        return m_pFrame->m_pProc->m_vConstSlot[n.m_nLocal] ? nullptr
                                                           : m_pFrame->m_vRefs[n.m_nLocal];
    if (IsPlainGlobal(n) && !GlobalOf(n).m_bConst)
        return &GlobalOf(n).m_vValue;
    // The cached resolution counts only while its generation is the current one. A variable of the
    // frame with the same name comes before the global, hence the LocalRef test.
    if (n.m_nCacheGen == m_nGeneration && n.m_nCacheKind == rsGlobal && !LocalRef(n) &&
        !GlobalOf(n).m_bConst)
        return &GlobalOf(n).m_vValue;
    return nullptr;
}

// Runs an expression for its effect and drops the result. A bare name needs care, because it may
// be a procedure to call or just a variable.
void CVbInterpreter::ExecCallStmt(const CVbExpr& e) {
    if (e.m_eKind != ekName) {
        Eval(e);
        return;
    }
    const auto& n = static_cast<const CVbNameExpr&>(e);
    // A name that is a variable of the frame has nothing to call, so the statement does nothing.
    // The same goes for a global variable further down.
    if (LocalRef(n))
        return;
    EResolved r = Resolve(n);
    if (r == rsNone) {
        // An unknown name is reported as undefined only under Option Explicit; without it the
        // error is a type mismatch.
        if (m_pFrame->m_bOptionExplicit)
            throw CScriptError::Named(vbeUndefined, n.m_strName);
        throw CScriptError::Named(vbeTypeMismatch, n.m_strName);
    }
    if (r != rsGlobal)
        EvalName(n);
}

// Null counts as False, as it does in conditions.
bool CVbInterpreter::Condition(const CVbExpr& e) {
    CVariant v = e.m_eKind == ekBinary ? EvalBinary(static_cast<const CVbBinaryExpr&>(e)) : Eval(e);
    if (v.Type() == CVariant::vtBoolean)
        return v.IntValue() != 0;
    return !v.IsNull() && VbToBool(v);
}

CVbInterpreter::EFlow CVbInterpreter::ExecIf(const CVbIfStmt& s) {
    // Conditions are evaluated one at a time, in order, so those after the first true one never
    // run.
    for (const auto& [pCond, body] : s.m_vBranches) {
        bool b;
        try {
            b = Condition(*pCond);
        } catch (CScriptError& e) {
            // Resume Next goes on with the next statement, which is the first of the branch.
            if (e.m_bFatal || !m_pFrame->m_bResumeNext)
                throw;
            // The error is dealt with here and never reaches ExecStmt, so the position has to be
            // filled in here. It is that of the condition, which for an ElseIf may be well below
            // the If.
            if (!e.m_nLine) {
                e.m_nLine = pCond->m_nLine;
                e.m_nColumn = pCond->m_nColumn;
                e.m_pCode = m_pFrame->m_pCode;
            }
            m_pErr->Set(e);
            b = true;
        }
        if (b)
            return ExecBlock(body);
    }
    return ExecBlock(s.m_vElse);
}

CVbInterpreter::EFlow CVbInterpreter::ExecSelect(const CVbSelectStmt& s) {
    // The selector is evaluated once, however many cases there are.
    CVariant v = Eval(*s.m_pExpr);
    // Only a Boolean True matches. Comparing with Null yields Null, which is therefore no match
    // rather than an error.
    auto holds = [](const CVariant& r) { return r.Type() == CVariant::vtBoolean && r.IntValue(); };
    for (const auto& c : s.m_vCases) {
        // A case without tests is Case Else: it matches at once, and no case after it is looked
        // at.
        bool bMatch = c.m_vTests.empty();
        for (const auto& t : c.m_vTests) {
            if (bMatch)
                break;
            CVariant first = Eval(*t.m_pFirst);
            switch (t.m_eKind) {
            case CVbSelectStmt::CTest::tkValue:
                bMatch = holds(VbBinary(opEq, v, first));
                break;
            case CVbSelectStmt::CTest::tkRange:
                // The upper bound is evaluated only when the lower one holds. For Case 3 To 7, a
                // selector of 2 fails at 2 >= 3 and the 7 is never evaluated; 5 passes both.
                bMatch =
                    holds(VbBinary(opGe, v, first)) && holds(VbBinary(opLe, v, Eval(*t.m_pLast)));
                break;
            case CVbSelectStmt::CTest::tkIs:
                bMatch = holds(VbBinary(t.m_eOp, v, first));
                break;
            }
        }
        if (bMatch)
            return ExecBlock(c.m_vBody);
    }
    return flNormal;
}

CVbInterpreter::EFlow CVbInterpreter::ExecFor(const CVbForStmt& s) {
    // Turns a bound or step into a number: a string becomes a Double and Empty becomes 0, while
    // Null and other non-numbers raise an error.
    auto numeric = [](CVariant v) {
        v = VbValueOf(v);
        if (v.IsString())
            return CVariant::Double(VbToDouble(v));
        if (v.IsEmpty())
            return CVariant::Integer(0);
        if (!v.IsNumber())
            throw CScriptError(v.IsNull() ? vbeInvalidNull : vbeTypeMismatch);
        return v;
    };
    // Start, limit and step are worked out once, before the counter is set, so the body cannot
    // move the limit by changing the variables it came from.
    CVariant from = numeric(Eval(*s.m_pFrom));
    CVariant to = numeric(Eval(*s.m_pTo));
    CVariant step = s.m_pStep ? numeric(Eval(*s.m_pStep)) : CVariant::Integer(1);
    const bool bDown = VbCompare(step, CVariant::Integer(0)) < 0;
    CVariant* pVar = VariableRef(*s.m_pVar, true, true);
    *pVar = from;
    const auto isInt = [](const CVariant& v) {
        return v.Type() == CVariant::vtInteger || v.Type() == CVariant::vtLong;
    };
    for (;;) {
        // An empty body runs no statement, so without this check such a loop could not be
        // interrupted.
        CheckInterrupt();
        int c;
        // Whole numbers are compared directly, giving -1, 0 or 1 as VbCompare would.
        if (isInt(*pVar) && isInt(to))
            c = pVar->IntValue() < to.IntValue() ? -1 : pVar->IntValue() > to.IntValue();
        else
            c = VbCompare(*pVar, to);
        // The test comes before the body, so the body may run zero times. For i = 1 To 3 runs with
        // 1, 2 and 3, then stops at 4, and i keeps the 4. A step of 0 counts as upward.
        if (bDown ? c < 0 : c > 0)
            return flNormal;
        EFlow f = ExecBlock(s.m_vBody);
        if (f == flExitFor)
            return flNormal;
        if (f != flNormal)
            return f;
        // The counter is found again each round, because the body has run script code since. The
        // step is added to its present value: a body that sets i to 10 goes on with 11 for a step
        // of 1.
        pVar = VariableRef(*s.m_pVar, true, true);
        *pVar = VbBinary(opAdd, *pVar, step);
    }
}

CVbInterpreter::EFlow CVbInterpreter::ExecForEach(const CVbForStmt& s) {
    CVariant coll = Eval(*s.m_pFrom);
    std::vector<CVariant> items; // a copy: later changes do not disturb the loop
    // An array of several dimensions is walked as one flat list, in storage order.
    if (coll.IsArray())
        items = coll.Arr()->m_vData;
    else if (!coll.IsObject())
        throw CScriptError(vbeTypeMismatch);
    else if (!coll.Obj())
        throw CScriptError(vbeObjectRequired);
    else if (!coll.Obj()->Enumerate(items))
        throw CScriptError(vbeNotCollection);
    for (const CVariant& item : items) {
        CheckInterrupt();
        *VariableRef(*s.m_pVar, true, true) = item.Detached();
        EFlow f = ExecBlock(s.m_vBody);
        if (f == flExitFor)
            return flNormal;
        if (f != flNormal)
            return f;
    }
    return flNormal;
}

// A loop whose kind is none of the four below has no condition and ends only through its body, by
// an exit or an error. An Exit For inside it is passed up to the enclosing For.
CVbInterpreter::EFlow CVbInterpreter::ExecDo(const CVbDoStmt& s) {
    for (;;) {
        CheckInterrupt();
        if (s.m_eCond == CVbDoStmt::dcPreWhile && !Condition(*s.m_pCond))
            return flNormal;
        if (s.m_eCond == CVbDoStmt::dcPreUntil && Condition(*s.m_pCond))
            return flNormal;
        EFlow f = ExecBlock(s.m_vBody);
        if (f == flExitDo)
            return flNormal;
        if (f != flNormal)
            return f;
        if (s.m_eCond == CVbDoStmt::dcPostWhile && !Condition(*s.m_pCond))
            return flNormal;
        if (s.m_eCond == CVbDoStmt::dcPostUntil && Condition(*s.m_pCond))
            return flNormal;
    }
}

CVbInterpreter::EFlow CVbInterpreter::ExecWith(const CVbWithStmt& s) {
    // If evaluating the object fails, nothing has been pushed and the guard below does not exist
    // yet, so the stack stays balanced.
    m_pFrame->m_vWith.push_back(Eval(*s.m_pObject));
    // The destructor pops the object however the body ends, be it normally, by an Exit or by an
    // error, so an enclosing With finds its own object on top again.
    struct CPop {
        std::vector<CVariant>& v;
        ~CPop() { v.pop_back(); }
    } pop{m_pFrame->m_vWith};
    return ExecBlock(s.m_vBody);
}

// vUpper holds the highest subscript of each dimension, not its size: a bound of 2 means
// subscripts 0 to 2. A fixed array is one that ReDim refuses and Erase only empties.
std::shared_ptr<CVbArray> CVbInterpreter::NewArray(const std::vector<int32_t>& vUpper,
                                                   bool bFixed) {
    auto arr = std::make_shared<CVbArray>();
    arr->m_vUpper = vUpper;
    arr->m_bFixed = bFixed;
    arr->m_vData.resize(arr->Count());
    return arr;
}

std::vector<int32_t> CVbInterpreter::Bounds(const std::vector<CVbExprPtr>& vBounds) {
    std::vector<int32_t> vUpper;
    for (const auto& b : vBounds) {
        int32_t n = VbToLong(Eval(*b));
        // A bound of -1 is allowed and gives a dimension without elements.
        if (n < -1)
            throw CScriptError(vbeSubscript);
        vUpper.push_back(n);
    }
    return vUpper;
}

void CVbInterpreter::ExecDim(const CVbDimStmt& s) {
    for (const auto& item : s.m_vItems) {
        CVariant* p = VariableRef(*item.m_pName, true, false);
        if (!item.m_bArray)
            continue;
        // Dim a(3) makes a fixed array, while Dim a() has no bounds and makes a dynamic one, which
        // ReDim can size later.
        const std::vector<int32_t> vUpper = Bounds(item.m_vBounds);
        *p = CVariant::Array(NewArray(vUpper, !vUpper.empty()));
    }
}

void CVbInterpreter::ExecReDim(const CVbDimStmt& s) {
    for (const auto& item : s.m_vItems) {
        // Bounds may run script code, so they are evaluated before the pointer to the variable is
        // taken.
        const std::vector<int32_t> vUpper = Bounds(item.m_vBounds);
        CVariant* p = VariableRef(*item.m_pName, true, true);
        if (p->IsArray() && p->Arr()->m_bFixed)
            throw CScriptError(vbeFixedArray);
        // The new array is filled separately and stored at the very end, so a failed check leaves
        // the old one in place.
        auto arr = NewArray(vUpper, false);
        // An array that has no dimensions yet holds nothing to preserve and may be given any
        // shape.
        if (s.m_bPreserve && p->IsArray() && !p->Arr()->m_vUpper.empty()) {
            const CVbArray& old = *p->Arr();
            if (old.m_vUpper.size() != vUpper.size())
                throw CScriptError(vbeSubscript);
            for (size_t d = 0; d + 1 < vUpper.size(); ++d)
                if (old.m_vUpper[d] != vUpper[d])
                    throw CScriptError(vbeSubscript);
            // Only the last bound may change: copy each row's common part.
            size_t nOldLast = static_cast<size_t>(old.m_vUpper.back() + 1);
            size_t nNewLast = static_cast<size_t>(vUpper.back() + 1);
            // Rows are runs of the last dimension. From a(1, 2) to a(1, 4) they grow from 3 to 5
            // elements: 10 / 5 gives 2 rows, 3 elements of each are kept, and a(1, 0) moves from
            // index 3 to 5. The zero test avoids dividing by zero for a last bound of -1.
            size_t nRows = nNewLast ? arr->m_vData.size() / nNewLast : 0;
            size_t nKeep = std::min(nOldLast, nNewLast);
            for (size_t r = 0; r < nRows; ++r)
                for (size_t i = 0; i < nKeep; ++i)
                    arr->m_vData[r * nNewLast + i] = old.m_vData[r * nOldLast + i];
        }
        *p = CVariant::Array(arr);
    }
}

void CVbInterpreter::ExecErase(const CVbDimStmt& s) {
    for (const auto& item : s.m_vItems) {
        CVariant* p = VariableRef(*item.m_pName, false, true);
        if (!p || !p->IsArray())
            throw CScriptError(vbeTypeMismatch);
        // A fixed array keeps its bounds and has its elements reset. A dynamic one is replaced by
        // an array without dimensions, which needs a ReDim before it can be used again.
        if (p->Arr()->m_bFixed)
            for (CVariant& v : p->Arr()->m_vData)
                v = CVariant();
        else
            *p = CVariant::Array(std::make_shared<CVbArray>());
    }
}

void CVbInterpreter::ExecConst(const CVbConstStmt& s) {
    for (const auto& [pName, pValue] : s.m_vItems) {
        CVariant v = Eval(*pValue);
        // The value is written straight into the variable, because the assignment path through
        // PlainTarget turns constants away.
        if (CVariant* p = LocalRef(*pName)) {
            *p = std::move(v);
        } else {
            Resolve(*pName);
            // at() throws for a name missing from the map, so the global must be registered under
            // its lowercase name by now.
            m_dqGlobals[m_mapGlobals.at(pName->m_strLower)].m_vValue = std::move(v);
        }
    }
}
