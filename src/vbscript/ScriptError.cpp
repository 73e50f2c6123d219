/*
 * Turns error numbers into message texts and tells compile errors from run-time ones. The texts
 * sit in one table that is built on first use and not changed afterwards. The CScriptError
 * constructor comes here when it is given no description, and CScriptError::Named puts a name
 * after the text found. The compile test does not consult the table but goes by the range of the
 * number alone.
 */
#include "vbscript/ScriptError.h"

#include <unordered_map>

namespace {
// A function-local static is built at the first call, so an error raised while other static
// objects are being set up still finds its text. The language makes that first build happen once
// even if threads race for it, and later calls only read.
const std::unordered_map<int, const char*>& ErrorTexts() {
    // Entries with a bare number have no enumerator in EVbError. A number listed twice would keep
    // only one of its texts, so each key should appear once.
    static const std::unordered_map<int, const char*> s_map = {
        {vbeInvalidCall, "Invalid procedure call or argument"},
        {vbeOverflow, "Overflow"},
        {7, "Out of memory"},
        {vbeSubscript, "Subscript out of range"},
        {vbeFixedArray, "This array is fixed or temporarily locked"},
        {vbeDivByZero, "Division by zero"},
        {vbeTypeMismatch, "Type mismatch"},
        {14, "Out of string space"},
        {vbeOutOfStack, "Out of stack space"},
        {vbeSubNotDefined, "Sub or Function not defined"},
        {51, "Internal error"},
        {vbeObjectNotSet, "Object variable not set"},
        {92, "For loop not initialized"},
        {vbeInvalidNull, "Invalid use of Null"},
        {vbeObjectRequired, "Object required"},
        {vbeCantCreate, "ActiveX component can't create object"},
        {vbeNoSuchMember, "Object doesn't support this property or method"},
        {440, "Automation error"},
        {vbeWrongArgs, "Wrong number of arguments or invalid property assignment"},
        {vbeNotCollection, "Object not a collection"},
        {vbeUndefined, "Variable is undefined"},
        {vbeIllegalAssign, "Illegal assignment"},
        {vbeClassNotDefined, "Class not defined"},
        {1001, "Out of memory"},
        {vbeSyntax, "Syntax error"},
        {vbeExpectedColon, "Expected ':'"},
        {vbeExpectedLParen, "Expected '('"},
        {vbeExpectedRParen, "Expected ')'"},
        {vbeExpectedIdent, "Expected identifier"},
        {vbeExpectedEquals, "Expected '='"},
        {vbeExpectedIf, "Expected 'If'"},
        {vbeExpectedTo, "Expected 'To'"},
        {vbeExpectedEnd, "Expected 'End'"},
        {vbeExpectedFunction, "Expected 'Function'"},
        {vbeExpectedSub, "Expected 'Sub'"},
        {vbeExpectedThen, "Expected 'Then'"},
        {vbeExpectedWend, "Expected 'Wend'"},
        {vbeExpectedLoop, "Expected 'Loop'"},
        {vbeExpectedNext, "Expected 'Next'"},
        {vbeExpectedCase, "Expected 'Case'"},
        {vbeExpectedSelect, "Expected 'Select'"},
        {vbeExpectedExpr, "Expected expression"},
        {vbeExpectedStatement, "Expected statement"},
        {vbeExpectedEndOfStmt, "Expected end of statement"},
        {vbeExpectedInteger, "Expected integer constant"},
        {vbeExpectedWhileUntil, "Expected 'While', 'Until' or end of statement"},
        {vbeExpectedWith, "Expected 'With'"},
        {vbeInvalidNumber, "Invalid number"},
        {vbeInvalidChar, "Invalid character"},
        {vbeUnterminatedString, "Unterminated string constant"},
        {vbeInvalidExit, "Invalid 'exit' statement"},
        {vbeInvalidForVar, "Invalid 'for' loop control variable"},
        {vbeNameRedefined, "Name redefined"},
        {vbeMustBeFirst, "Must be first statement on the line"},
        {vbeNoParensForSub, "Cannot use parentheses when calling a Sub"},
        {vbeExpectedLiteral, "Expected literal constant"},
        {vbeExpectedIn, "Expected 'In'"},
        {vbeInvalidMe, "Invalid use of 'Me' keyword"},
        {vbeExpectedClass, "Expected 'Class'"},
        {vbeOutsideClass, "Must be defined inside a Class"},
        {vbeExpectedLetSetGet, "Expected Let or Set or Get in property declaration"},
        {vbeExpectedProperty, "Expected 'Property'"},
        {vbeInconsistentArgs,
         "Number of arguments must be consistent across properties specification"},
        {vbeMultipleDefault, "Cannot have multiple default property/method in a Class"},
        {vbeInitTermArgs, "Class initialize or terminate do not have arguments"},
        {vbeLetSetNoArgs, "Property set or let must have at least one argument"},
        {vbeUnexpectedNext, "Unexpected 'Next'"},
        {vbeDefaultNotPublic, "'Default' specification must also specify 'Public'"},
        {vbeDefaultNotGet, "'Default' specification can only be on Property Get"},
        {vbeInterrupted, "The script was interrupted"},
    };
    return s_map;
}
} // namespace

// Looks the number up with find, so an unknown number adds nothing to the table.
std::string VbErrorText(int nNumber) {
    auto it = ErrorTexts().find(nNumber);
    // The fallback is not empty, so a CScriptError made from an unlisted number still has a
    // description.
    return it == ErrorTexts().end() ? "Unknown runtime error" : it->second;
}

bool VbIsCompileError(int nNumber) {
    // Both ends count: 1041 (name redefined) is a compile error, 506 (class not defined) is not,
    // and the negative vbeInterrupted falls outside too. A new compile error must be numbered
    // within this range to be recognised.
    return nNumber >= 1001 && nNumber <= 1099;
}
