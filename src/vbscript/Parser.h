#pragma once
// Builds the parsed program from tokens; compile errors are thrown as CScriptError.

#include "vbscript/Ast.h"
#include "vbscript/Lexer.h"
#include "vbscript/StackGuard.h"

#include <memory>
#include <string>
#include <vector>

class CVbParser {
public:
    explicit CVbParser(size_t nStackBudget = 512 * 1024) : m_guard(nStackBudget) {}

    std::unique_ptr<CVbProgram> Parse(const std::string& strCode);
    // One expression and nothing after it (Eval); its names are resolved at run time.
    CVbExprPtr ParseExpression(const std::string& strText);
    // Code run inside pScope (Eval and Execute in a procedure): names outside the text's own
    // procedures are bound to pScope's locals and its class's members, and Me is allowed when
    // pScope is a method. Other names are marked as dynamic.
    void SetScope(const CVbProcedure* pScope) { m_pScope = pScope; }

private:
    using Tok = CVbToken;

    const Tok& Cur() const { return m_vTokens[m_nPos]; }
    const Tok& Peek(size_t n = 1) const {
        return m_vTokens[std::min(m_nPos + n, m_vTokens.size() - 1)];
    }
    void Advance() {
        if (m_nPos + 1 < m_vTokens.size())
            ++m_nPos;
    }
    bool AcceptOp(const char* psz);
    bool Accept(EVbKeyword e);
    void ExpectOp(const char* psz, int nError);
    void Expect(EVbKeyword e, int nError);
    [[noreturn]] void Error(int nNumber) const;
    [[noreturn]] static void ErrorAt(int nNumber, const Tok& t);
    void ExpectEndOfStatement();
    void SkipSeparators();
    std::string ExpectIdentifier();

    void ParseTopLevel(CVbProgram& prog);
    void ParseProcedure(CVbProgram& prog);
    std::shared_ptr<CVbProcedure> ParseProcedureAt();
    // classes (ParserClass.cpp)
    void ParseClass(CVbProgram& prog);
    void ParseFields(CVbClass& cls, bool bPublic);
    void AddMethod(CVbClass& cls, const std::shared_ptr<CVbProcedure>& proc, bool bDefault,
                   const Tok& tHead);
    CVbBlock ParseBlock(const std::vector<EVbKeyword>& vEnd);
    std::unique_ptr<CVbStmt> ParseStatement();
    std::unique_ptr<CVbStmt> ParseSimpleStatement();
    std::unique_ptr<CVbStmt> ParseDim(EVbStmtKind eKind);
    bool ParseBounds(std::vector<CVbExprPtr>& vBounds);
    std::unique_ptr<CVbStmt> ParseConst();
    std::unique_ptr<CVbStmt> ParseIf();
    CVbBlock ParseInlineStatements(bool bStopAtElse);
    std::unique_ptr<CVbStmt> ParseSelect();
    std::unique_ptr<CVbStmt> ParseFor();
    std::unique_ptr<CVbStmt> ParseDo();
    std::unique_ptr<CVbStmt> ParseWhile();
    std::unique_ptr<CVbStmt> ParseExit();
    std::unique_ptr<CVbStmt> ParseWith();
    std::unique_ptr<CVbStmt> ParseOnError();
    std::unique_ptr<CVbStmt> ParseAssignOrCall(bool bCallKeyword);
    std::unique_ptr<CVbStmt> ParseSet();

    CVbExprPtr ParseExpr();
    CVbExprPtr ParseBinary(int nMinLevel);
    static CVbExprPtr Unparen(CVbExprPtr p);
    CVbExprPtr ParseUnary();
    CVbExprPtr ParsePower();
    CVbExprPtr ParsePrimary();
    static constexpr size_t kNoParen = static_cast<size_t>(-1);
    CVbExprPtr ParsePostfix(CVbExprPtr p, size_t* pLastParen, size_t nStop = kNoParen);
    std::vector<CVbExprPtr> ParseArgs(bool bParenthesised);
    std::unique_ptr<CVbNameExpr> MakeName(const Tok& t);
    CVbExprPtr ParseMe();
    template <class T> static std::unique_ptr<T> At(std::unique_ptr<T> p, const Tok& t) {
        p->m_nLine = t.m_nLine;
        p->m_nColumn = t.m_nColumn;
        return p;
    }

    void DeclareLocal(const std::string& strLower, bool bConst);
    void FinishProcedure(CVbProcedure& proc, const std::vector<CVbNameExpr*>& vNames);
    void BindToScope();

    std::vector<Tok> m_vTokens;
    size_t m_nPos = 0;
    CVbProgram* m_pProgram = nullptr;
    CVbProcedure* m_pProc = nullptr;        // the procedure being parsed
    CVbClass* m_pClass = nullptr;           // the class being parsed
    std::vector<CVbNameExpr*> m_vProcNames; // its names, resolved when it ends
    const CVbProcedure* m_pScope = nullptr;
    std::vector<CVbNameExpr*> m_vScopeNames; // names outside procedures, bound to m_pScope
    int m_nForDepth = 0;
    int m_nDoDepth = 0;
    CVbStackGuard m_guard;
};
