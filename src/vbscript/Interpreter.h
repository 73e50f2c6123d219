#pragma once
// Runs parsed programs: the global name space, procedure frames, statements and expressions.

#include "vbscript/Ast.h"
#include "vbscript/Builtins.h"
#include "vbscript/Dispatch.h"
#include "vbscript/ScriptError.h"
#include "vbscript/StackGuard.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CVbErrObject;
class CVbClassObject;
struct CVbObjectLink;

// Arguments of a call: still to be evaluated (the script's own calls, which can pass ByRef),
// or values (calls through the dispatch interface).
struct CVbArgs {
    const std::vector<CVbExprPtr>* m_pExprs = nullptr;
    const std::vector<CVariant>* m_pValues = nullptr;
    bool Empty() const {
        return (!m_pExprs || m_pExprs->empty()) && (!m_pValues || m_pValues->empty());
    }
};

class CVbInterpreter {
public:
    explicit CVbInterpreter(size_t nStackBudget);
    ~CVbInterpreter();

    CVbRuntime& Runtime() { return m_runtime; }
    void SetInterruptFlag(const std::atomic<bool>* pFlag) { m_pInterrupt = pFlag; }
    void SetPollHook(std::function<void()> fn) { m_fnPoll = std::move(fn); }
    void SetSourceName(const std::string& strName);
    void SetStackBudget(size_t nBytes) { m_guard.SetBudget(nBytes); }

    bool HasName(const std::string& strLower) const;
    void AddObject(const std::string& strName, std::shared_ptr<IDispatchObject> pObj,
                   bool bGlobalMembers);
    // Declares the program's procedures and globals, then runs its top-level statements.
    void Run(std::shared_ptr<CVbProgram> pProgram);
    // The end of the script: the globals let go of their objects, whose Class_Terminate runs.
    void ReleaseGlobals();

    // Members of the script's class instances (InterpreterClass.cpp). bInside: reached by an
    // unqualified name inside the class, so Private members count too.
    CVariant MemberRead(const std::shared_ptr<CVbClassObject>& pObj, const CVbClass::CMember& m,
                        const CVbArgs& args, bool bInside);
    void MemberWrite(const std::shared_ptr<CVbClassObject>& pObj, const CVbClass::CMember& m,
                     const CVbArgs& args, const CVariant& vValue, bool bSet, bool bInside);
    // Runs fn for the host, which calls an instance while no script runs: errors come back as
    // automation errors.
    CVariant FromOutside(const std::function<CVariant()>& fn);
    void RunTerminate(std::shared_ptr<CVbClassObject> pObj) noexcept;

private:
    enum EFlow { flNormal, flExitFor, flExitDo, flExitProc };
    enum EResolved {
        rsNone,
        rsGlobal,
        rsProc,
        rsObject,
        rsErr,
        rsConst,
        rsBuiltin,
        rsMember,
        rsClassMember,
    };

    struct CGlobal {
        CVariant m_vValue;
        bool m_bConst = false;
    };
    struct CNamedObject {
        std::string m_strName;
        std::shared_ptr<IDispatchObject> m_pObj;
        bool m_bGlobalMembers;
    };
    struct CFrame {
        const CVbProcedure* m_pProc = nullptr; // null at top level
        const std::string* m_pCode = nullptr;
        std::vector<CVariant> m_vSlots;
        std::vector<CVariant*> m_vRefs; // ByRef parameters point at the caller's variables
        std::vector<char> m_vDefined;   // implicit locals created so far
        std::vector<CVariant> m_vWith;
        std::unordered_map<std::string, CVariant> m_mapDynamic; // what Execute declared here
        std::shared_ptr<CVbClassObject> m_pMe;                  // the instance a method runs on
        bool m_bResumeNext = false;
        bool m_bOptionExplicit = false;
    };
    class CFrameScope;
    struct CPooledFrame;
    // A global already resolved, which no variable of the frame can shadow.
    bool IsPlainGlobal(const CVbNameExpr& n) const {
        return n.m_nCacheGen == m_nGeneration && n.m_bPlainGlobal;
    }
    CGlobal& GlobalOf(const CVbNameExpr& n) {
        return *static_cast<CGlobal*>(const_cast<void*>(n.m_pCache));
    }
    // Arrays whose elements a call received by reference.
    struct CArrayLocks {
        ~CArrayLocks();
        std::vector<CVariant> m_vKept;    // copies that keep the arrays alive
        std::vector<CVbArray*> m_vLocked; // fixed for the call only
    };
    CVariant* ElementArg(const CVbCallExpr& c, CArrayLocks& locks);

    // statements (InterpreterStmt.cpp)
    EFlow ExecBlock(const CVbBlock& block);
    EFlow ExecStmt(const CVbStmt& s);
    EFlow ExecInner(const CVbStmt& s);
    EFlow ExecIf(const CVbIfStmt& s);
    EFlow ExecSelect(const CVbSelectStmt& s);
    EFlow ExecFor(const CVbForStmt& s);
    EFlow ExecForEach(const CVbForStmt& s);
    EFlow ExecDo(const CVbDoStmt& s);
    EFlow ExecWith(const CVbWithStmt& s);
    std::vector<int32_t> Bounds(const std::vector<CVbExprPtr>& vBounds);
    static std::shared_ptr<CVbArray> NewArray(const std::vector<int32_t>& vUpper, bool bFixed);
    void ExecDim(const CVbDimStmt& s);
    void ExecReDim(const CVbDimStmt& s);
    void ExecErase(const CVbDimStmt& s);
    void ExecConst(const CVbConstStmt& s);
    void ExecCallStmt(const CVbExpr& e);
    bool AppendInPlace(const CVbAssignStmt& a);
    CVariant* PlainTarget(const CVbAssignStmt& a);
    bool ConcatInPlace(const CVbAssignStmt& a);
    bool Condition(const CVbExpr& e);
    void CheckInterrupt() const {
        if (m_fnPoll && (++m_nPollCount & 0x3FF) == 0)
            m_fnPoll();
        if (m_pInterrupt && m_pInterrupt->load(std::memory_order_relaxed)) [[unlikely]]
            Interrupted();
    }
    [[noreturn, gnu::noinline, gnu::cold]] static void Interrupted();

    CVariant RunText(int nKind, const std::string& strText);
    void RunInFrame(std::shared_ptr<CVbProgram> pProgram);
    void Declare(const std::shared_ptr<CVbProgram>& pProgram);
    CVariant* DynamicRef(const CVbNameExpr& n);

    // expressions (Interpreter.cpp)
    CVariant Eval(const CVbExpr& e);
    CVariant EvalBinary(const CVbBinaryExpr& b);
    CVariant EvalOperands(const CVbBinaryExpr& b, CVariant left);
    CVariant EvalName(const CVbNameExpr& n);
    CVariant EvalOtherName(const CVbNameExpr& n);
    CVariant EvalCall(const CVbCallExpr& c);
    CVariant EvalMember(const CVbMemberExpr& m, const std::vector<CVariant>& vArgs);
    std::vector<CVariant> EvalArgs(const std::vector<CVbExprPtr>& vArgs);
    std::shared_ptr<IDispatchObject> ObjectOf(const CVbExpr* pExpr);
    using CObjectPtr = std::shared_ptr<CVbClassObject>;
    static const CObjectPtr s_pNoObject;
    CVariant CallProc(const CVbProcedure& proc, const std::vector<CVbExprPtr>& vArgs,
                      const CObjectPtr& pMe = s_pNoObject, const CVariant* pLast = nullptr);
    CVariant CallProcValues(const CVbProcedure& proc, const std::vector<CVariant>& vArgs,
                            const CObjectPtr& pMe, const CVariant* pLast = nullptr);
    template <class FBind>
    CVariant RunProc(const CVbProcedure& proc, size_t nArgs, const CObjectPtr& pMe,
                     const CVariant* pLast, FBind&& bind);

    // classes (InterpreterClass.cpp)
    CVariant EvalNew(const CVbNewExpr& e);
    CVbClassObject* ScriptObjectOf(IDispatchObject& obj) const;
    const CVbClass::CMember& OwnMember(const CVbNameExpr& n) const {
        return m_pFrame->m_pProc->m_pClass->m_vMembers[static_cast<size_t>(n.m_nMember)];
    }
    const CVbClass::CMember& PublicMemberOf(const CVbClassObject& obj, const CVbMemberExpr& m);
    CVariant CallArgs(const CVbProcedure& proc, const CVbArgs& args, const CObjectPtr& pMe,
                      const CVariant* pLast = nullptr);
    std::vector<CVariant> ArgValues(const CVbArgs& args);
    CVariant Invoke(IDispatchObject& obj, const std::string& strName,
                    const std::vector<CVariant>& vArgs);
    CVariant IndexValue(const CVariant& v, const std::vector<CVariant>& vArgs,
                        const std::string& strName);
    CVariant* ElementRef(CVariant& v, const std::vector<CVariant>& vArgs);
    static size_t ElementIndex(const CVbArray& arr, const CVariant* pArgs, size_t nArgs);

    // names and assignment
    // The cached resolution is checked inline: names are resolved on every use.
    EResolved Resolve(const CVbNameExpr& n) {
        if (n.m_nCacheGen == m_nGeneration)
            return static_cast<EResolved>(n.m_nCacheKind);
        return ResolveAgain(n);
    }
    EResolved ResolveAgain(const CVbNameExpr& n);
    // in place (InterpreterPeek.h, InterpreterPeek.cpp)
    const CVariant* PeekVariable(const CVbNameExpr& n);
    const CVariant* Peek(const CVbExpr& e);
    const CVariant* PeekElement(const CVbCallExpr& c);
    const CVariant* PureValue(const CVbExpr& e, CVariant& tmp, int nDepth);
    static CVariant& Element1(CVbArray& arr, const CVariant& i);
    CVariant* LocalRef(const CVbNameExpr& n);
    CVariant* VariableRef(const CVbNameExpr& n, bool bCreate, bool bForWrite);
    void Assign(const CVbExpr& target, CVariant vValue, bool bSet);
    void AssignIndexed(const CVbCallExpr& c, const std::vector<CVariant>& args, CVariant vValue,
                       bool bSet);
    size_t AddGlobal(const std::string& strLower, bool bConst);

    std::deque<CGlobal> m_dqGlobals; // a deque: ByRef arguments keep pointers into it
    std::unordered_map<std::string, size_t> m_mapGlobals;
    std::unordered_map<std::string, std::shared_ptr<CVbProcedure>> m_mapProcs;
    std::unordered_map<std::string, std::shared_ptr<CVbClass>> m_mapClasses;
    std::shared_ptr<CVbObjectLink> m_pLink;
    std::vector<CNamedObject> m_vObjects;
    std::unordered_map<std::string, size_t> m_mapObjects;
    std::vector<std::shared_ptr<CVbProgram>> m_vPrograms; // procedures point into them
    uint64_t m_nGeneration = 1; // bumped whenever a global name appears or changes meaning

    CFrame* m_pFrame = nullptr;
    std::vector<std::unique_ptr<CFrame>> m_vFramePool; // one per call depth
    size_t m_nCallDepth = 0;
    std::shared_ptr<CVbErrObject> m_pErr;
    CVbRuntime m_runtime;
    CVbStackGuard m_guard;
    std::vector<const CVbBinaryExpr*> m_vChain; // left spines being folded, innermost last
    const std::atomic<bool>* m_pInterrupt = nullptr;
    std::function<void()> m_fnPoll;
    mutable uint32_t m_nPollCount = 0;
    std::string m_strRuntimeSource;
};
