/*
 * Creates, serves and ends the instances of script classes. Each instance shares a link with its
 * interpreter; the link lists the live instances and tells them when the interpreter is gone.
 * Reads, calls and writes through the dispatch interface look up a public member and pass it to
 * the interpreter inside FromOutside. When the last reference goes, the deleter hands the instance
 * to the link, which runs Class_Terminate once and then frees it.
 */
#include "vbscript/ClassObject.h"

#include "vbscript/Interpreter.h"
#include "vbscript/VariantOps.h"

// Releases nest as deep as the objects hold each other, up to a limit; past it they wait for
// the outermost one.
void CVbObjectLink::Release(CVbClassObject* p) {
    constexpr int kMaxDepth = 16;
    // At the limit the instance is only queued, so a long chain of objects does not nest any
    // deeper.
    if (m_nDepth >= kMaxDepth) {
        m_vDying.push_back(p);
        return;
    }
    ++m_nDepth;
    End(p);
    if (m_nDepth == 1) {
        // Only the outermost release empties the queue. Ending q may queue more instances, and the
        // loop picks those up as well. The depth stays at 1 meanwhile, so nested releases don't
        // start a loop of their own.
        while (!m_vDying.empty()) {
            CVbClassObject* q = m_vDying.back();
            m_vDying.pop_back();
            End(q);
        }
    }
    --m_nDepth;
}

void CVbObjectLink::End(CVbClassObject* p) {
    // Without an interpreter no script can run, so the instance is freed without Class_Terminate.
    // The flag is set before the call, which makes the second arrival here go to the delete
    // branch, even if the script kept Me for a while.
    if (m_pInterp && p->Class().m_pTerminate && !p->m_bTerminated) {
        // Terminate sees Me; when it lets go of it, p comes back here to be freed.
        p->m_bTerminated = true;
        m_pInterp->RunTerminate(std::shared_ptr<CVbClassObject>(p, CVbClassObject::CDeleter{}));
    } else {
        delete p;
    }
}

void CVbClassObject::CDeleter::operator()(CVbClassObject* p) const {
    const std::shared_ptr<CVbObjectLink> pLink = p->m_pLink; // outlives p's own reference
    pLink->Release(p);
}

// The constructor is private, so instances come from here and carry the deleter that leads to
// Class_Terminate.
std::shared_ptr<CVbClassObject> CVbClassObject::Create(std::shared_ptr<const CVbClass> pClass,
                                                       std::shared_ptr<CVbObjectLink> pLink) {
    return std::shared_ptr<CVbClassObject>(new CVbClassObject(std::move(pClass), std::move(pLink)),
                                           CDeleter{});
}

CVbClassObject::CVbClassObject(std::shared_ptr<const CVbClass> pClass,
                               std::shared_ptr<CVbObjectLink> pLink)
    : m_pClass(std::move(pClass)), m_pLink(std::move(pLink)),
      m_vFields(m_pClass->m_vFields.size()) {
    // The destructor takes the entry out again, so the set holds no freed instances.
    m_pLink->m_setLive.insert(this);
}

CVbClassObject::~CVbClassObject() {
    m_pLink->m_setLive.erase(this);
}

// An instance may outlive its script when the host holds it. Using it then raises an automation
// error instead of reaching for the interpreter.
CVbInterpreter& CVbClassObject::Interp() const {
    if (!m_pLink->m_pInterp)
        RaiseAutomationError(vbeObjectRequired, "The script of this object has ended");
    return *m_pLink->m_pInterp;
}

const CVbClass::CMember* CVbClassObject::PublicMember(const std::string& strName) const {
    return PublicMemberLower(VbLower(strName));
}

// The name must already be in lower case. A property counts as public when at least one of its
// procedures is, so a result does not tell which of them may be called.
const CVbClass::CMember* CVbClassObject::PublicMemberLower(const std::string& strLower) const {
    const CVbClass::CMember* p =
        strLower.empty()
            ? (m_pClass->m_nDefault < 0 ? nullptr
                                        : &m_pClass->m_vMembers[size_t(m_pClass->m_nDefault)])
            : m_pClass->Find(strLower);
    if (!p)
        return nullptr;
    if (p->m_nField >= 0)
        return p->m_bPublic ? p : nullptr;
    for (const auto* pProc :
         {p->m_pMethod.get(), p->m_pGet.get(), p->m_pLet.get(), p->m_pSet.get()})
        if (pProc && pProc->m_bPublic)
            return p;
    return nullptr;
}

IDispatchObject::EMemberKind CVbClassObject::MemberKind(const std::string& strName) const {
    const CVbClass::CMember* p = PublicMember(strName);
    if (!p)
        return mkNone;
    return p->m_pMethod ? mkMethod : mkProperty;
}

CVariant CVbClassObject::GetProperty(const std::string& strName,
                                     const std::vector<CVariant>& vArgs) {
    CVbInterpreter& interp = Interp();
    const CVbClass::CMember* p = PublicMember(strName);
    if (!p)
        throw CScriptError::Named(vbeNoSuchMember, strName.empty() ? TypeName() : strName);
    // The shared pointer keeps the instance alive during the call, even if the script drops its
    // other references. The arguments travel as values, not as expressions.
    return interp.FromOutside([&] {
        return interp.MemberRead(shared_from_this(), *p, {nullptr, &vArgs}, false);
    });
}

CVariant CVbClassObject::CallMethod(const std::string& strName,
                                    const std::vector<CVariant>& vArgs) {
    // MemberRead serves methods and properties alike, so both take one path.
    return GetProperty(strName, vArgs);
}

void CVbClassObject::SetProperty(const std::string& strName, const std::vector<CVariant>& vArgs,
                                 const CVariant& vValue) {
    CVbInterpreter& interp = Interp();
    const CVbClass::CMember* p = PublicMember(strName);
    if (!p)
        throw CScriptError::Named(vbeNoSuchMember, strName.empty() ? TypeName() : strName);
    // The interface has no Set of its own: an object goes to Property Set when there is one.
    const bool bSet = vValue.IsObject() && (p->m_nField >= 0 || p->m_pSet);
    interp.FromOutside([&] {
        interp.MemberWrite(shared_from_this(), *p, {nullptr, &vArgs}, vValue, bSet, false);
        return CVariant();
    });
}
