#pragma once
// The parsed form of a script: expressions, statements, procedures.

#include "vbscript/Variant.h"
#include "vbscript/VariantOps.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

enum EVbExprKind {
    ekLiteral,
    ekName,
    ekMember,
    ekCall,
    ekParen,
    ekNegate,
    ekNot,
    ekBinary,
    ekMe,
    ekNew,
};

struct CVbExpr {
    explicit CVbExpr(EVbExprKind e) : m_eKind(e) {}
    virtual ~CVbExpr() = default;
    EVbExprKind m_eKind;
    int m_nLine = 0;
    int m_nColumn = 0;
};
using CVbExprPtr = std::unique_ptr<CVbExpr>;

struct CVbLiteralExpr : CVbExpr {
    explicit CVbLiteralExpr(CVariant v) : CVbExpr(ekLiteral), m_vValue(std::move(v)) {}
    CVariant m_vValue;
};

struct CVbNameExpr : CVbExpr {
    CVbNameExpr() : CVbExpr(ekName) {}
    std::string m_strName; // as written
    std::string m_strLower;
    int m_nLocal = -1;       // declared slot of the procedure frame
    int m_nImplicit = -1;    // slot kept for an undeclared local of the procedure
    bool m_bResult = false;  // the function's own name inside it
    int m_nMember = -1;      // a member of the class whose method holds the name
    bool m_bDynamic = false; // Eval or Execute text in a procedure: may be a local it made

    // Resolution of a name outside the frame, valid while the host's generation is unchanged.
    mutable uint64_t m_nCacheGen = 0;
    mutable int m_nCacheKind = 0;
    mutable const void* m_pCache = nullptr;
    mutable size_t m_nCacheIndex = 0;
    mutable bool m_bPlainGlobal = false; // rsGlobal, and no frame variable can stand for it
};

struct CVbClass;

struct CVbMemberExpr : CVbExpr {
    CVbMemberExpr() : CVbExpr(ekMember) {}
    CVbExprPtr m_pObject; // null: the object of the enclosing With
    std::string m_strName;
    std::string m_strLower;
    // The public member last found by this name, and the class it was found in.
    mutable const CVbClass* m_pCacheClass = nullptr;
    mutable const void* m_pCacheMember = nullptr; // a CVbClass::CMember
};

struct CVbCallExpr : CVbExpr {
    CVbCallExpr() : CVbExpr(ekCall) {}
    CVbExprPtr m_pTarget;            // a name or a member
    std::vector<CVbExprPtr> m_vArgs; // null entries are arguments left out
};

struct CVbUnaryExpr : CVbExpr {
    using CVbExpr::CVbExpr;
    CVbExprPtr m_pOperand; // also the inner expression of ekParen
};

struct CVbNewExpr : CVbExpr {
    CVbNewExpr() : CVbExpr(ekNew) {}
    std::string m_strClass; // as written
    std::string m_strLower;
};

struct CVbBinaryExpr : CVbExpr {
    CVbBinaryExpr() : CVbExpr(ekBinary) {}
    // A long chain hangs to the left; it is freed link by link, not by one destructor per link.
    ~CVbBinaryExpr() override {
        while (m_pLeft && m_pLeft->m_eKind == ekBinary) {
            CVbExprPtr next = std::move(static_cast<CVbBinaryExpr&>(*m_pLeft).m_pLeft);
            m_pLeft = std::move(next);
        }
    }
    EVbBinaryOp m_eOp = opAdd;
    CVbExprPtr m_pLeft, m_pRight;
};

enum EVbStmtKind {
    skAssign,
    skCall,
    skDim,
    skReDim,
    skConst,
    skIf,
    skSelect,
    skFor,
    skForEach,
    skDo,
    skExit,
    skWith,
    skOnError,
    skErase,
};

struct CVbStmt {
    explicit CVbStmt(EVbStmtKind e) : m_eKind(e) {}
    virtual ~CVbStmt() = default;
    EVbStmtKind m_eKind;
    int m_nLine = 0;
    int m_nColumn = 0;
};
using CVbBlock = std::vector<std::unique_ptr<CVbStmt>>;

struct CVbAssignStmt : CVbStmt {
    CVbAssignStmt() : CVbStmt(skAssign) {}
    CVbExprPtr m_pTarget, m_pValue;
    bool m_bSet = false;
    // The shape name = name & ...: -1 not yet known, else 0 or 1.
    mutable int8_t m_nAppend = -1;
};

struct CVbCallStmt : CVbStmt {
    CVbCallStmt() : CVbStmt(skCall) {}
    CVbExprPtr m_pCall;
};

// Dim, ReDim and Erase share the item list.
struct CVbDimStmt : CVbStmt {
    using CVbStmt::CVbStmt;
    struct CItem {
        std::unique_ptr<CVbNameExpr> m_pName;
        std::vector<CVbExprPtr> m_vBounds;
        bool m_bArray = false;
    };
    std::vector<CItem> m_vItems;
    bool m_bPreserve = false;
};

struct CVbConstStmt : CVbStmt {
    CVbConstStmt() : CVbStmt(skConst) {}
    std::vector<std::pair<std::unique_ptr<CVbNameExpr>, CVbExprPtr>> m_vItems;
};

struct CVbIfStmt : CVbStmt {
    CVbIfStmt() : CVbStmt(skIf) {}
    std::vector<std::pair<CVbExprPtr, CVbBlock>> m_vBranches;
    CVbBlock m_vElse;
};

struct CVbSelectStmt : CVbStmt {
    CVbSelectStmt() : CVbStmt(skSelect) {}
    struct CTest {
        enum EKind { tkValue, tkRange, tkIs } m_eKind = tkValue;
        EVbBinaryOp m_eOp = opEq;
        CVbExprPtr m_pFirst, m_pLast;
    };
    struct CCase {
        std::vector<CTest> m_vTests; // empty: Case Else
        CVbBlock m_vBody;
    };
    CVbExprPtr m_pExpr;
    std::vector<CCase> m_vCases;
};

struct CVbForStmt : CVbStmt {
    using CVbStmt::CVbStmt;
    std::unique_ptr<CVbNameExpr> m_pVar;
    CVbExprPtr m_pFrom, m_pTo, m_pStep; // For Each: m_pFrom is the collection
    CVbBlock m_vBody;
};

struct CVbDoStmt : CVbStmt {
    CVbDoStmt() : CVbStmt(skDo) {}
    enum ECond { dcNone, dcPreWhile, dcPreUntil, dcPostWhile, dcPostUntil } m_eCond = dcNone;
    CVbExprPtr m_pCond;
    CVbBlock m_vBody;
};

struct CVbExitStmt : CVbStmt {
    CVbExitStmt() : CVbStmt(skExit) {}
    enum EWhat { exFor, exDo, exProc } m_eWhat = exProc;
};

struct CVbWithStmt : CVbStmt {
    CVbWithStmt() : CVbStmt(skWith) {}
    CVbExprPtr m_pObject;
    CVbBlock m_vBody;
};

struct CVbOnErrorStmt : CVbStmt {
    CVbOnErrorStmt() : CVbStmt(skOnError) {}
    bool m_bResumeNext = false;
};

struct CVbClass;

struct CVbProcedure {
    enum EKind { pkSub, pkFunction, pkGet, pkLet, pkSet };
    struct CParam {
        std::string m_strLower;
        bool m_bByVal = false;
    };
    std::string m_strName;
    std::string m_strLower;
    bool m_bFunction = false; // has a result: a Function or a Property Get
    EKind m_eKind = pkSub;
    bool m_bPublic = true;
    const CVbClass* m_pClass = nullptr; // the class of a method
    std::vector<CParam> m_vParams;      // slots 0..n-1
    int m_nResultSlot = -1;
    int m_nSlots = 0;         // declared slots, parameters included
    int m_nImplicitSlots = 0; // after the declared ones
    std::unordered_map<std::string, int> m_mapLocals;
    std::unordered_map<std::string, int> m_mapImplicit; // undeclared names of the body
    std::vector<bool> m_vConstSlot;
    bool m_bOptionExplicit = false;
    const std::string* m_pCode = nullptr; // the text it was parsed from
    CVbBlock m_vBody;
};

// A Class block: its fields and its members by name.
struct CVbClass {
    struct CField {
        std::string m_strLower;
        bool m_bArray = false;
        std::vector<CVbExprPtr> m_vBounds;
    };
    // A field, a Sub or Function, or the Get, Let and Set of one property.
    struct CMember {
        std::string m_strName;
        int m_nField = -1;
        bool m_bPublic = true; // of the field
        std::shared_ptr<CVbProcedure> m_pMethod, m_pGet, m_pLet, m_pSet;
    };
    std::string m_strName;
    std::string m_strLower;
    std::vector<CField> m_vFields;
    std::vector<CMember> m_vMembers;
    std::unordered_map<std::string, int> m_mapMembers;
    int m_nDefault = -1;
    std::shared_ptr<CVbProcedure> m_pInitialize, m_pTerminate;
    std::vector<std::shared_ptr<CVbProcedure>> m_vProcedures;

    const CMember* Find(const std::string& strLower) const {
        auto it = m_mapMembers.find(strLower);
        return it == m_mapMembers.end() ? nullptr : &m_vMembers[static_cast<size_t>(it->second)];
    }
};

// The result of parsing one piece of code.
struct CVbProgram {
    std::vector<std::shared_ptr<CVbProcedure>> m_vProcedures;
    std::vector<std::shared_ptr<CVbClass>> m_vClasses;
    CVbBlock m_vTopLevel;
    std::string m_strCode;
    // Names declared at top level (lower case), with whether each is a constant.
    std::vector<std::pair<std::string, bool>> m_vGlobalNames;
    bool m_bOptionExplicit = false;
};
