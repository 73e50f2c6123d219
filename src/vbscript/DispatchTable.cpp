/*
 * Keeps a table of functions under lower-case names and answers the dispatch interface from it.
 * Every lookup goes through Find, which lowers the name in the same way as registration does. A
 * read or call runs the getter or the method, and a write needs a setter.
 */
#include "vbscript/DispatchTable.h"

#include "vbscript/ScriptError.h"
#include "vbscript/VariantOps.h"

void CDispatchTable::AddMethod(const std::string& strName, Method fn) {
    // Registering a name again replaces the whole entry, whether it was a method or a property.
    m_mapMembers[VbLower(strName)] = CMember{std::move(fn), {}, {}};
}

void CDispatchTable::AddProperty(const std::string& strName, Getter fnGet, Setter fnSet) {
    m_mapMembers[VbLower(strName)] = CMember{{}, std::move(fnGet), std::move(fnSet)};
}

// Null when the name is unknown. The empty name finds a default member only if one was registered
// under it.
const CDispatchTable::CMember* CDispatchTable::Find(const std::string& strName) const {
    auto it = m_mapMembers.find(VbLower(strName));
    return it == m_mapMembers.end() ? nullptr : &it->second;
}

IDispatchObject::EMemberKind CDispatchTable::MemberKind(const std::string& strName) const {
    const CMember* p = Find(strName);
    if (!p)
        return mkNone;
    return p->m_fnMethod ? mkMethod : mkProperty;
}

CVariant CDispatchTable::GetProperty(const std::string& strName,
                                     const std::vector<CVariant>& vArgs) {
    const CMember* p = Find(strName);
    // The getter goes first, then the method, so a method also answers when it is read like a
    // property.
    if (p && p->m_fnGet)
        return p->m_fnGet(vArgs);
    if (p && p->m_fnMethod)
        return p->m_fnMethod(vArgs);
    throw CScriptError::Named(vbeNoSuchMember, strName);
}

void CDispatchTable::SetProperty(const std::string& strName, const std::vector<CVariant>& vArgs,
                                 const CVariant& vValue) {
    const CMember* p = Find(strName);
    if (!p)
        throw CScriptError::Named(vbeNoSuchMember, strName);
    // A method has no setter either, so assigning to one ends here too.
    if (!p->m_fnSet)
        throw CScriptError::Named(vbeWrongArgs, strName);
    p->m_fnSet(vArgs, vValue);
}

CVariant CDispatchTable::CallMethod(const std::string& strName,
                                    const std::vector<CVariant>& vArgs) {
    return GetProperty(strName, vArgs);
}
