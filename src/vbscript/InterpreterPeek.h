#pragma once
// Reading operands in place: the hot shapes of expressions (a variable, a literal, an element
// of an array variable) are read without a copy and without the general evaluation.

#include "vbscript/Interpreter.h"

// The frame's own variable for n, if it has one yet.
[[gnu::always_inline]] inline CVariant* CVbInterpreter::LocalRef(const CVbNameExpr& n) {
    if (n.m_nLocal >= 0)
        return m_pFrame->m_vRefs[n.m_nLocal];
    if (n.m_nImplicit >= 0 && m_pFrame->m_pProc &&
        m_pFrame->m_vDefined[n.m_nImplicit - m_pFrame->m_pProc->m_nSlots])
        return &m_pFrame->m_vSlots[n.m_nImplicit];
    if (n.m_bDynamic)
        return DynamicRef(n);
    return nullptr;
}

// A variable of the frame, or a global already resolved.
inline const CVariant* CVbInterpreter::PeekVariable(const CVbNameExpr& n) {
    if (IsPlainGlobal(n))
        return &GlobalOf(n).m_vValue;
    if (const CVariant* p = LocalRef(n))
        return p;
    if (n.m_nCacheGen == m_nGeneration && n.m_nCacheKind == rsGlobal)
        return &GlobalOf(n).m_vValue;
    return nullptr;
}

// Reading what Peek accepts runs no script code, so it cannot change another operand. Objects
// are refused: their default member may run code.
inline const CVariant* CVbInterpreter::Peek(const CVbExpr& e) {
    const CVariant* p = nullptr;
    if (e.m_eKind == ekName)
        p = PeekVariable(static_cast<const CVbNameExpr&>(e));
    else if (e.m_eKind == ekLiteral)
        return &static_cast<const CVbLiteralExpr&>(e).m_vValue;
    else if (e.m_eKind == ekCall)
        p = PeekElement(static_cast<const CVbCallExpr&>(e));
    return p && !p->IsObject() ? p : nullptr;
}

// The element of a one-dimensional array at an Integer or Long subscript; anything else goes
// through the general check.
inline CVariant& CVbInterpreter::Element1(CVbArray& arr, const CVariant& i) {
    if (arr.m_vUpper.size() == 1 &&
        (i.Type() == CVariant::vtInteger || i.Type() == CVariant::vtLong)) {
        const int32_t n = i.IntValue();
        if (n < 0 || n > arr.m_vUpper[0])
            throw CScriptError(vbeSubscript);
        return arr.m_vData[static_cast<size_t>(n)];
    }
    return arr.m_vData[ElementIndex(arr, &i, 1)];
}
