/*
 * Declares the object behind Err: the fields of the last error, with direct calls for the
 * interpreter and named members for scripts.
 */
#pragma once
// The script's Err object: the last trapped error, Raise and Clear.

#include "vbscript/Dispatch.h"
#include "vbscript/ScriptError.h"

class CVbErrObject : public IDispatchObject {
public:
    // The runtime source stands in for errors that carry no source. The interpreter first passes
    // an empty one and sets the real one through SetRuntimeSource.
    explicit CVbErrObject(std::string strRuntimeSource)
        : m_strRuntimeSource(std::move(strRuntimeSource)) {}

    void Set(const CScriptError& e);
    void Clear();
    int Number() const { return m_nNumber; }
    void SetRuntimeSource(std::string str) { m_strRuntimeSource = std::move(str); }

    EMemberKind MemberKind(const std::string& strName) const override;
    CVariant GetProperty(const std::string& strName, const std::vector<CVariant>& vArgs) override;
    void SetProperty(const std::string& strName, const std::vector<CVariant>& vArgs,
                     const CVariant& vValue) override;
    CVariant CallMethod(const std::string& strName, const std::vector<CVariant>& vArgs) override;
    std::string TypeName() const override { return "ErrObject"; }

private:
    // Does not return, so CallMethod needs no result after it.
    [[noreturn]] void Raise(const std::vector<CVariant>& vArgs);

    int m_nNumber = 0;
    std::string m_strDescription;
    std::string m_strSource;
    std::string m_strHelpFile;
    int m_nHelpContext = 0;
    // Clear leaves this alone, as it belongs to the runtime and not to one error.
    std::string m_strRuntimeSource;
};
