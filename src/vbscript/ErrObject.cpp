/*
 * Holds the state of the script's Err object and offers it by name. Set copies a trapped error in,
 * and Clear empties everything but the runtime source. The properties read and write single
 * fields, whereas Raise builds a new error and throws it without touching the fields.
 */
#include "vbscript/ErrObject.h"

#include "vbscript/VariantOps.h"

void CVbErrObject::Set(const CScriptError& e) {
    m_nNumber = e.m_nNumber;
    m_strDescription = e.m_strDescription;
    // An error that names no source is reported under the runtime's own name.
    m_strSource = e.m_strSource.empty() ? m_strRuntimeSource : e.m_strSource;
    // Help details left from an earlier error must not appear beside this one.
    m_strHelpFile.clear();
    m_nHelpContext = 0;
}

void CVbErrObject::Clear() {
    m_nNumber = 0;
    m_strDescription.clear();
    m_strSource.clear();
    m_strHelpFile.clear();
    m_nHelpContext = 0;
}

IDispatchObject::EMemberKind CVbErrObject::MemberKind(const std::string& strName) const {
    std::string s = VbLower(strName);
    if (s == "raise" || s == "clear")
        return mkMethod;
    if (s.empty() || s == "number" || s == "description" || s == "source" || s == "helpfile" ||
        s == "helpcontext")
        return mkProperty;
    return mkNone;
}

CVariant CVbErrObject::GetProperty(const std::string& strName, const std::vector<CVariant>& vArgs) {
    std::string s = VbLower(strName);
    if (!vArgs.empty())
        throw CScriptError::Named(vbeWrongArgs, strName);
    // The empty name is the default member, so Err used as a value gives the number.
    if (s.empty() || s == "number")
        return CVariant::Long(m_nNumber);
    if (s == "description")
        return CVariant::String(m_strDescription);
    if (s == "source")
        return CVariant::String(m_strSource);
    if (s == "helpfile")
        return CVariant::String(m_strHelpFile);
    if (s == "helpcontext")
        return CVariant::Long(m_nHelpContext);
    return CallMethod(strName, vArgs);
}

void CVbErrObject::SetProperty(const std::string& strName, const std::vector<CVariant>& vArgs,
                               const CVariant& vValue) {
    std::string s = VbLower(strName);
    // This check leaves only the property names for the chain below, so its last branch can only
    // be helpcontext. Clear and Raise are refused here.
    if (!vArgs.empty() || MemberKind(s) != mkProperty)
        throw CScriptError::Named(vbeNoSuchMember, strName);
    // Assigning the number only stores it; no error is raised.
    if (s.empty() || s == "number")
        m_nNumber = VbToLong(vValue);
    else if (s == "description")
        m_strDescription = VbToStr(vValue);
    else if (s == "source")
        m_strSource = VbToStr(vValue);
    else if (s == "helpfile")
        m_strHelpFile = VbToStr(vValue);
    else
        m_nHelpContext = VbToLong(vValue);
}

CVariant CVbErrObject::CallMethod(const std::string& strName, const std::vector<CVariant>& vArgs) {
    std::string s = VbLower(strName);
    if (s == "clear") {
        Clear();
        return {};
    }
    if (s == "raise")
        Raise(vArgs);
    return GetProperty(strName, vArgs);
}

// Takes one to five arguments, and the first must be present. The number 0 is refused as an
// invalid call, since 0 is what Clear stores for no error.
void CVbErrObject::Raise(const std::vector<CVariant>& vArgs) {
    if (vArgs.empty() || vArgs.size() > 5 || vArgs[0].IsMissing())
        throw CScriptError::Named(vbeWrongArgs, "Raise");
    int32_t n = VbToLong(vArgs[0]);
    if (n == 0)
        throw CScriptError(vbeInvalidCall);
    const CVariant& src = ArgOrMissing(vArgs, 1);
    const CVariant& desc = ArgOrMissing(vArgs, 2);
    CScriptError e(n, desc.IsMissing() ? std::string() : VbToStr(desc));
    // Without a source argument the error's own one stays untouched, and Set falls back on the
    // runtime source if that is empty.
    if (!src.IsMissing())
        e.m_strSource = VbToStr(src);
    throw e;
}
