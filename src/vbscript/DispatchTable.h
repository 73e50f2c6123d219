/*
 * Lets a host build a script object out of callables instead of writing a class. Members are added
 * with AddMethod and AddProperty, and the dispatch calls then find them by name without regard to
 * case.
 */
#pragma once
// An IDispatchObject whose members are registered as functions, by name.

#include "vbscript/Dispatch.h"

#include <functional>
#include <string>
#include <unordered_map>

class CDispatchTable : public IDispatchObject {
public:
    using Method = std::function<CVariant(const std::vector<CVariant>&)>;
    using Getter = std::function<CVariant(const std::vector<CVariant>&)>;
    using Setter = std::function<void(const std::vector<CVariant>&, const CVariant&)>;

    // The interpreter also uses the type name as the error source when a member throws an
    // automation error.
    explicit CDispatchTable(std::string strTypeName = "Object")
        : m_strTypeName(std::move(strTypeName)) {}

    void AddMethod(const std::string& strName, Method fn);
    // A property without a setter is read-only (assigning it raises 450).
    void AddProperty(const std::string& strName, Getter fnGet, Setter fnSet = {});

    EMemberKind MemberKind(const std::string& strName) const override;
    CVariant GetProperty(const std::string& strName, const std::vector<CVariant>& vArgs) override;
    void SetProperty(const std::string& strName, const std::vector<CVariant>& vArgs,
                     const CVariant& vValue) override;
    CVariant CallMethod(const std::string& strName, const std::vector<CVariant>& vArgs) override;
    std::string TypeName() const override { return m_strTypeName; }

private:
    // Holds either a method alone or a getter with an optional setter; an empty function marks
    // what the member lacks.
    struct CMember {
        Method m_fnMethod;
        Getter m_fnGet;
        Setter m_fnSet;
    };
    // The pointer refers to the entry in the map, so registering the same name again changes what
    // it points to.
    const CMember* Find(const std::string& strName) const;

    std::string m_strTypeName;
    std::unordered_map<std::string, CMember> m_mapMembers; // by lower-case name
};
