#pragma once
// Cuts script text into tokens; line continuations and comments disappear here.

#include "vbscript/Variant.h"

#include <string>
#include <vector>

enum EVbKeyword {
    kwNone,
    kwAnd,
    kwByRef,
    kwByVal,
    kwCall,
    kwCase,
    kwClass,
    kwConst,
    kwDim,
    kwDo,
    kwEach,
    kwElse,
    kwElseIf,
    kwEmpty,
    kwEnd,
    kwEqv,
    kwErase,
    kwExit,
    kwFalse,
    kwFor,
    kwFunction,
    kwGet,
    kwGoTo,
    kwIf,
    kwImp,
    kwIn,
    kwIs,
    kwLet,
    kwLoop,
    kwMe,
    kwMod,
    kwNew,
    kwNext,
    kwNot,
    kwNothing,
    kwNull,
    kwOn,
    kwOption,
    kwOr,
    kwPrivate,
    kwProperty,
    kwPublic,
    kwReDim,
    kwSelect,
    kwSet,
    kwSub,
    kwThen,
    kwTo,
    kwTrue,
    kwUntil,
    kwWend,
    kwWhile,
    kwWith,
    kwXor,
};

struct CVbToken {
    enum EKind { tkEnd, tkNewline, tkColon, tkIdent, tkNumber, tkString, tkOp };

    EKind m_eKind = tkEnd;
    EVbKeyword m_eKeyword = kwNone; // for tkIdent that is a reserved word
    std::string m_strText;          // identifier as written, string contents, operator
    std::string m_strLower;         // identifier in lower case
    CVariant m_vValue;              // number literal
    int m_nLine = 1;                // 1-based
    int m_nColumn = 0;              // 0-based
    bool m_bSpaceBefore = false;    // white space right before the token

    bool IsOp(const char* psz) const { return m_eKind == tkOp && m_strText == psz; }
    bool Is(EVbKeyword e) const { return m_eKind == tkIdent && m_eKeyword == e; }
    bool IsWord(const char* pszLower) const { return m_eKind == tkIdent && m_strLower == pszLower; }
    bool IsEndOfStatement() const {
        return m_eKind == tkNewline || m_eKind == tkColon || m_eKind == tkEnd;
    }
};

// Throws CScriptError (a compile error with line and column) on bad input.
std::vector<CVbToken> VbTokenize(const std::string& strCode);
