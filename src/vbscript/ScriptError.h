#pragma once
// Error numbers and texts of the script language, and the exception that carries them.

#include <string>

enum EVbError {
    vbeInvalidCall = 5,
    vbeOverflow = 6,
    vbeSubscript = 9,
    vbeFixedArray = 10,
    vbeDivByZero = 11,
    vbeTypeMismatch = 13,
    vbeOutOfStack = 28,
    vbeSubNotDefined = 35,
    vbeObjectNotSet = 91,
    vbeInvalidNull = 94,
    vbeObjectRequired = 424,
    vbeCantCreate = 429,
    vbeNoSuchMember = 438,
    vbeWrongArgs = 450,
    vbeNotCollection = 451,
    vbeUndefined = 500,
    vbeIllegalAssign = 501,
    vbeClassNotDefined = 506,
    // compile errors
    vbeSyntax = 1002,
    vbeExpectedColon = 1003,
    vbeExpectedLParen = 1005,
    vbeExpectedRParen = 1006,
    vbeExpectedIdent = 1010,
    vbeExpectedEquals = 1011,
    vbeExpectedIf = 1012,
    vbeExpectedTo = 1013,
    vbeExpectedEnd = 1014,
    vbeExpectedFunction = 1015,
    vbeExpectedSub = 1016,
    vbeExpectedThen = 1017,
    vbeExpectedWend = 1018,
    vbeExpectedLoop = 1019,
    vbeExpectedNext = 1020,
    vbeExpectedCase = 1021,
    vbeExpectedSelect = 1022,
    vbeExpectedExpr = 1023,
    vbeExpectedStatement = 1024,
    vbeExpectedEndOfStmt = 1025,
    vbeExpectedInteger = 1026,
    vbeExpectedWhileUntil = 1027,
    vbeExpectedWith = 1029,
    vbeInvalidNumber = 1031,
    vbeInvalidChar = 1032,
    vbeUnterminatedString = 1033,
    vbeInvalidExit = 1039,
    vbeInvalidForVar = 1040,
    vbeNameRedefined = 1041,
    vbeMustBeFirst = 1042,
    vbeNoParensForSub = 1044,
    vbeExpectedLiteral = 1045,
    vbeExpectedIn = 1046,
    vbeInvalidMe = 1037,
    vbeExpectedClass = 1047,
    vbeOutsideClass = 1048,
    vbeExpectedLetSetGet = 1049,
    vbeExpectedProperty = 1050,
    vbeInconsistentArgs = 1051,
    vbeMultipleDefault = 1052,
    vbeInitTermArgs = 1053,
    vbeLetSetNoArgs = 1054,
    vbeUnexpectedNext = 1055,
    vbeDefaultNotPublic = 1057,
    vbeDefaultNotGet = 1058,
    // the host stopped the script from outside
    vbeInterrupted = -2147467260,
};

// The standard text of an error number ("Unknown runtime error" when there is none).
std::string VbErrorText(int nNumber);
bool VbIsCompileError(int nNumber);

class CScriptError {
public:
    CScriptError(int nNumber, std::string strDescription = {})
        : m_nNumber(nNumber), m_strDescription(strDescription.empty() ? VbErrorText(nNumber)
                                                                      : std::move(strDescription)) {
    }
    // The standard text followed by the name it concerns, as in "Variable is undefined: 'x'".
    static CScriptError Named(int nNumber, const std::string& strName) {
        return CScriptError(nNumber, VbErrorText(nNumber) + ": '" + strName + "'");
    }

    int m_nNumber;
    std::string m_strDescription;
    std::string m_strSource;
    bool m_bCompile = false;
    bool m_bFatal = false;                // not trapped by On Error Resume Next
    int m_nLine = 0;                      // 1-based, 0 = not yet known
    int m_nColumn = 0;                    // 0-based
    const std::string* m_pCode = nullptr; // text the line belongs to, when not the code added last
};
