#pragma once
// The late-bound interface through which scripts call objects of the host.
//
// Member names are matched without regard to case. Arguments come in source order; an
// argument left out inside the list (f a, , c) arrives as CVariant::Missing(), and trailing
// ones left out are simply absent, so a member should read them through ArgOrMissing.

#include "vbscript/Variant.h"

#include <string>
#include <vector>

// Thrown by a member to hand an error with its own code and text to the script.
struct CAutomationError {
    int m_nCode;
    std::string m_strDescription;
};

[[noreturn]] inline void RaiseAutomationError(int nCode, std::string strDescription) {
    throw CAutomationError{nCode, std::move(strDescription)};
}

class CVbClassObject;

class IDispatchObject {
public:
    enum EMemberKind { mkNone, mkProperty, mkMethod };

    virtual ~IDispatchObject() = default;

    // The empty name stands for the default member.
    virtual EMemberKind MemberKind(const std::string& strName) const = 0;
    virtual CVariant GetProperty(const std::string& strName,
                                 const std::vector<CVariant>& vArgs) = 0;
    virtual void SetProperty(const std::string& strName, const std::vector<CVariant>& vArgs,
                             const CVariant& vValue) = 0;
    virtual CVariant CallMethod(const std::string& strName, const std::vector<CVariant>& vArgs) = 0;
    virtual std::string TypeName() const { return "Object"; }
    // A collection hands For Each its items; false for an object that is none.
    virtual bool Enumerate(std::vector<CVariant>& /*vItems*/) { return false; }
    // An instance of a script's own Class; null for the host's objects.
    virtual CVbClassObject* ScriptObject() { return nullptr; }
};

inline const CVariant& ArgOrMissing(const std::vector<CVariant>& vArgs, size_t i) {
    static const CVariant s_missing = CVariant::Missing();
    return i < vArgs.size() ? vArgs[i] : s_missing;
}
