// Instances of the script's classes: New, their members, Class_Terminate and the end of the
// script.

#include "vbscript/ClassObject.h"
#include "vbscript/Interpreter.h"
#include "vbscript/VariantOps.h"

CVariant CVbInterpreter::EvalNew(const CVbNewExpr& e) {
    auto it = m_mapClasses.find(e.m_strLower);
    if (it == m_mapClasses.end())
        throw CScriptError::Named(vbeClassNotDefined, e.m_strClass);
    const std::shared_ptr<CVbClass> pClass = it->second;
    std::shared_ptr<CVbClassObject> pObj = CVbClassObject::Create(pClass, m_pLink);
    for (size_t i = 0; i < pClass->m_vFields.size(); ++i) {
        const CVbClass::CField& f = pClass->m_vFields[i];
        if (f.m_bArray) {
            const std::vector<int32_t> vUpper = Bounds(f.m_vBounds);
            pObj->Fields()[i] = CVariant::Array(NewArray(vUpper, !vUpper.empty()));
        }
    }
    if (pClass->m_pInitialize)
        CallProcValues(*pClass->m_pInitialize, {}, pObj);
    return CVariant::Object(std::move(pObj));
}

// An instance of this interpreter: its members are called directly, so that ByRef works.
CVbClassObject* CVbInterpreter::ScriptObjectOf(IDispatchObject& obj) const {
    CVbClassObject* p = obj.ScriptObject();
    return p && p->Link() == m_pLink ? p : nullptr;
}

// The member m names, remembered in m for the next instance of the same class.
const CVbClass::CMember& CVbInterpreter::PublicMemberOf(const CVbClassObject& obj,
                                                        const CVbMemberExpr& m) {
    if (m.m_pCacheClass == &obj.Class())
        return *static_cast<const CVbClass::CMember*>(m.m_pCacheMember);
    const CVbClass::CMember* p = obj.PublicMemberLower(m.m_strLower);
    if (!p)
        throw CScriptError::Named(vbeNoSuchMember, m.m_strName);
    m.m_pCacheClass = &obj.Class();
    m.m_pCacheMember = p;
    return *p;
}

std::vector<CVariant> CVbInterpreter::ArgValues(const CVbArgs& args) {
    if (args.m_pExprs)
        return EvalArgs(*args.m_pExprs);
    return args.m_pValues ? *args.m_pValues : std::vector<CVariant>();
}

CVariant CVbInterpreter::CallArgs(const CVbProcedure& proc, const CVbArgs& args,
                                  const CObjectPtr& pMe, const CVariant* pLast) {
    if (args.m_pExprs)
        return CallProc(proc, *args.m_pExprs, pMe, pLast);
    static const std::vector<CVariant> s_none;
    return CallProcValues(proc, args.m_pValues ? *args.m_pValues : s_none, pMe, pLast);
}

CVariant CVbInterpreter::MemberRead(const std::shared_ptr<CVbClassObject>& pObj,
                                    const CVbClass::CMember& m, const CVbArgs& args, bool bInside) {
    if (m.m_nField >= 0) {
        const CVariant v = pObj->Fields()[static_cast<size_t>(m.m_nField)];
        if (args.Empty())
            return v;
        return IndexValue(v, ArgValues(args), m.m_strName);
    }
    const CVbProcedure* p = m.m_pMethod ? m.m_pMethod.get() : m.m_pGet.get();
    if (!p || (!bInside && !p->m_bPublic))
        throw CScriptError::Named(vbeNoSuchMember, m.m_strName);
    return CallArgs(*p, args, pObj);
}

void CVbInterpreter::MemberWrite(const std::shared_ptr<CVbClassObject>& pObj,
                                 const CVbClass::CMember& m, const CVbArgs& args,
                                 const CVariant& vValue, bool bSet, bool bInside) {
    if (m.m_nField >= 0) {
        CVariant& field = pObj->Fields()[static_cast<size_t>(m.m_nField)];
        if (args.Empty()) {
            field = vValue;
            return;
        }
        const std::vector<CVariant> vArgs = ArgValues(args);
        if (field.IsArray()) {
            *ElementRef(field, vArgs) = vValue;
        } else if (field.IsObject() && field.Obj()) {
            field.Obj()->SetProperty("", vArgs, vValue);
        } else {
            throw CScriptError::Named(vbeTypeMismatch, m.m_strName);
        }
        return;
    }
    const CVbProcedure* p = bSet ? m.m_pSet.get() : m.m_pLet.get();
    if (!p || (!bInside && !p->m_bPublic)) {
        // A read-only property, or Let where only Set is offered (and the other way round).
        if (m.m_pGet || m.m_pLet || m.m_pSet || m.m_pMethod)
            throw CScriptError::Named(vbeWrongArgs, m.m_strName);
        throw CScriptError::Named(vbeNoSuchMember, m.m_strName);
    }
    CallArgs(*p, args, pObj, &vValue);
}

// An error inside Class_Terminate ends it quietly: the release that ran it cannot fail.
void CVbInterpreter::RunTerminate(std::shared_ptr<CVbClassObject> pObj) noexcept {
    try {
        const CVbProcedure& proc = *pObj->Class().m_pTerminate;
        FromOutside([&] { return CallProcValues(proc, {}, pObj); });
    } catch (...) {
    }
}

void CVbInterpreter::ReleaseGlobals() {
    // A Class_Terminate may store objects in globals again; a few rounds end that too.
    for (int nRound = 0; nRound < 8; ++nRound) {
        bool bAny = false;
        for (size_t i = 0; i < m_dqGlobals.size(); ++i) {
            CVariant& v = m_dqGlobals[i].m_vValue;
            if (v.IsObject() || v.IsArray()) {
                CVariant old = std::move(v);
                v = CVariant();
                bAny = true;
            }
        }
        if (!bAny)
            return;
    }
}

// Instances still alive hold each other in a cycle (or the host holds them): their script has
// ended, so their fields are cleared without Class_Terminate, which frees the cycles.
CVbInterpreter::~CVbInterpreter() {
    ReleaseGlobals();
    m_pLink->m_pInterp = nullptr;
    std::vector<std::shared_ptr<CVbClassObject>> vLive;
    for (CVbClassObject* p : m_pLink->m_setLive)
        if (std::shared_ptr<CVbClassObject> sp = p->weak_from_this().lock())
            vLive.push_back(std::move(sp));
    for (const auto& sp : vLive) {
        std::vector<CVariant> vFields;
        vFields.swap(sp->Fields());
    }
}
