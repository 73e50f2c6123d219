#pragma once
// An instance of a script's Class: its fields, and its members offered through the dispatch
// interface to the script and to the host.

#include "vbscript/Ast.h"
#include "vbscript/Dispatch.h"

#include <memory>
#include <unordered_set>
#include <vector>

class CVbInterpreter;
class CVbClassObject;

// What the instances of one interpreter share with it. It outlives the interpreter, so that an
// instance the host still holds knows that its script has ended.
struct CVbObjectLink {
    CVbInterpreter* m_pInterp = nullptr; // null once the interpreter has ended
    std::unordered_set<CVbClassObject*> m_setLive;
    // Instances whose last reference went while many others were being released, one inside
    // the other: ended one after the other, so that a long chain of them costs no stack.
    std::vector<CVbClassObject*> m_vDying;
    int m_nDepth = 0;

    void Release(CVbClassObject* p);

private:
    void End(CVbClassObject* p);
};

class CVbClassObject : public IDispatchObject, public std::enable_shared_from_this<CVbClassObject> {
public:
    // Frees through the link: Class_Terminate runs first.
    struct CDeleter {
        void operator()(CVbClassObject* p) const;
    };

    static std::shared_ptr<CVbClassObject> Create(std::shared_ptr<const CVbClass> pClass,
                                                  std::shared_ptr<CVbObjectLink> pLink);
    ~CVbClassObject() override;

    const CVbClass& Class() const { return *m_pClass; }
    const std::shared_ptr<CVbObjectLink>& Link() const { return m_pLink; }
    std::vector<CVariant>& Fields() { return m_vFields; }
    bool m_bTerminated = false; // Class_Terminate has run (or is running)

    EMemberKind MemberKind(const std::string& strName) const override;
    CVariant GetProperty(const std::string& strName, const std::vector<CVariant>& vArgs) override;
    void SetProperty(const std::string& strName, const std::vector<CVariant>& vArgs,
                     const CVariant& vValue) override;
    CVariant CallMethod(const std::string& strName, const std::vector<CVariant>& vArgs) override;
    std::string TypeName() const override { return m_pClass->m_strName; }
    CVbClassObject* ScriptObject() override { return this; }

    // The member that code outside the class reaches by this name ("" is the default one).
    const CVbClass::CMember* PublicMember(const std::string& strName) const;
    const CVbClass::CMember* PublicMemberLower(const std::string& strLower) const;

private:
    CVbClassObject(std::shared_ptr<const CVbClass> pClass, std::shared_ptr<CVbObjectLink> pLink);
    CVbInterpreter& Interp() const;

    std::shared_ptr<const CVbClass> m_pClass;
    std::shared_ptr<CVbObjectLink> m_pLink;
    std::vector<CVariant> m_vFields;
};
