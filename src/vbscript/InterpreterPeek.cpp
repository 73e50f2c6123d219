#include "vbscript/InterpreterPeek.h"

// a(i) for an array variable a, where i is computed without running script code.
const CVariant* CVbInterpreter::PeekElement(const CVbCallExpr& c) {
    if (c.m_pTarget->m_eKind != ekName || c.m_vArgs.size() != 1 || !c.m_vArgs[0])
        return nullptr;
    const auto& n = static_cast<const CVbNameExpr&>(*c.m_pTarget);
    if (n.m_bResult)
        return nullptr;
    const CVariant* pArr = PeekVariable(n);
    if (!pArr || !pArr->IsArray())
        return nullptr;
    CVbArray& arr = *pArr->Arr();
    const CVbExpr& arg = *c.m_vArgs[0];
    if (const CVariant* pIndex = Peek(arg))
        return &Element1(arr, *pIndex);
    // a(i + k) and a(i - k) of whole numbers, the usual subscripts of a loop
    if (arg.m_eKind == ekBinary && arr.m_vUpper.size() == 1) {
        const auto& b = static_cast<const CVbBinaryExpr&>(arg);
        const auto isInt = [](const CVariant* p) {
            return p && (p->Type() == CVariant::vtInteger || p->Type() == CVariant::vtLong);
        };
        if (b.m_eOp == opAdd || b.m_eOp == opSub) {
            const CVariant* l = Peek(*b.m_pLeft);
            const CVariant* r = isInt(l) ? Peek(*b.m_pRight) : nullptr;
            if (isInt(r)) {
                const int64_t n = b.m_eOp == opAdd ? int64_t(l->IntValue()) + r->IntValue()
                                                   : int64_t(l->IntValue()) - r->IntValue();
                if (n >= 0 && n <= arr.m_vUpper[0])
                    return &arr.m_vData[static_cast<size_t>(n)];
            }
        }
    }
    CVariant tmp;
    const CVariant* pIndex = PureValue(arg, tmp, 3);
    return pIndex ? &Element1(arr, *pIndex) : nullptr;
}

// e worked out without running script code: an operand read in place, or operators on such
// operands (into tmp). Null when that cannot be promised; the caller then evaluates e, which
// computes the same pieces again in the same order, so any error is the same one.
const CVariant* CVbInterpreter::PureValue(const CVbExpr& e, CVariant& tmp, int nDepth) {
    if (const CVariant* p = Peek(e))
        return p;
    if (nDepth == 0)
        return nullptr;
    if (e.m_eKind == ekParen)
        return PureValue(*static_cast<const CVbUnaryExpr&>(e).m_pOperand, tmp, nDepth - 1);
    if (e.m_eKind != ekBinary)
        return nullptr;
    const auto& b = static_cast<const CVbBinaryExpr&>(e);
    CVariant tl, tr;
    const CVariant* l = PureValue(*b.m_pLeft, tl, nDepth - 1);
    if (!l)
        return nullptr;
    const CVariant* r = PureValue(*b.m_pRight, tr, nDepth - 1);
    if (!r)
        return nullptr;
    tmp = VbBinary(b.m_eOp, *l, *r);
    return &tmp;
}
