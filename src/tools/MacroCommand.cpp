/*
 * Runs the Macro command from start to end. A session object holds a script host with the document
 * added as "Doc"; the macro file's code is run in it once, its procedures are listed in a dialog,
 * and the chosen action follows after the dialog has closed. Running uses the same session, while
 * Edit and New open the macro file as a text document and place the caret in it. Script errors,
 * from loading or from running, are shown and lead to their place in that file.
 */
#include "tools/MacroCommand.h"

#include "framework/AnsiText.h"
#include "framework/Beep.h"
#include "framework/DataFiles.h"
#include "framework/MessageBox.h"
#include "framework/WaitCursor.h"
#include "regexp/FindText.h"
#include "text/PlovDoc.h"
#include "textview/PlovView.h"
#include "tools/MacroDlg.h"
#include "tools/MacroFile.h"
#include "tools/MacroHost.h"
#include "tools/MacroRunner.h"
#include "vbscript/ScriptHost.h"

#include <QFile>
#include <QPointer>

#include <memory>

namespace Macros {

// Has to be set before the macro file can be opened for editing; while it is empty, OpenMacroFile
// shows its error message and returns null.
std::function<CPlovView*(const QString& path)> s_fnOpenTextView;

// Returned by reference: RunMacro writes the name through it and the next dialog receives it. It
// lasts as long as the program and starts empty.
QString& LastMacro() {
    static QString s_strLast;
    return s_strLast;
}

namespace {

QString FileName() {
    return QString::fromLatin1(kMacroFile);
}

// The script host of one opening of the dialog, with the document as "Doc".
struct CMacroSession {
    // Needs a view with a document, as the encoding is read from it at once; RunMacroCommand tests
    // both before.
    explicit CMacroSession(CPlovView* pView)
        : m_host(pView), m_eEncoding(pView->GetDocument()->Core().Encoding()) {}
    // This body runs before the members are destroyed, so the runner lets go of the script while
    // it still exists. m_script is declared after m_host and is therefore destroyed first, before
    // the host from which its "Doc" object was made.
    ~CMacroSession() { CMacroRunner::Instance().EndScript(m_script); }
    CViewAutomationHost m_host;
    ETextEncoding m_eEncoding;
    CScriptHost m_script;
    std::vector<CMacroProc> m_vProcs;
};

// Sets the host up and adds the file's code; false when the dialog is not to be shown.
bool LoadMacros(CMacroSession& s) {
    const CWaitCursor wait;
    if (!s.m_script.SetLanguage("VBScript") ||
        !s.m_script.AddObject("Doc", std::make_shared<CPlovDocAutomation>(s.m_host), true)) {
        ZMessageBox(QStringLiteral("Cannot create Dispatch interface for Script Contol"),
                    QStringLiteral("Error"), ZMB_OK | ZMB_ICONERROR);
        // The dialog still opens after this error, with no procedures to list, because m_vProcs is
        // filled only at the end of a full load. The same holds for a file that cannot be read.
        return true;
    }
    s.m_script.SetSourceName("Zandrel");
    UseWindowRuntime(s.m_script.Runtime(), s.m_eEncoding);
    QFile file(DataFilePath(FileName()));
    if (!file.open(QIODevice::ReadOnly)) {
        ZMessageBox(QStringLiteral("Cannot open the macro file 'macros.vbs' for reading"),
                    QStringLiteral("Error"), ZMB_OK);
        return true;
    }
    const QByteArray bytes = file.readAll();
    CMacroFile parsed = ParseMacroFile(std::string_view(bytes.constData(), size_t(bytes.size())));
    // The whole file is run once so that its procedures exist in the script before one is called
    // by name. A run that was stopped returns false without an error message.
    if (!CMacroRunner::Instance().Run(s.m_script, parsed.m_strCode)) {
        if (!CMacroRunner::Instance().WasStopped())
            ShowScriptError(s.m_script.Error());
        return false;
    }
    s.m_vProcs = std::move(parsed.m_vProcs);
    return true;
}

void PlaceAndFocus(CPlovView* pView, int nPos) {
    pView->SetSelection(nPos, nPos);
    pView->UpdateCaret(true);
    pView->setFocus();
}

void EditMacro(const QString& strName) {
    CPlovView* pView = OpenMacroFile();
    if (!pView)
        return;
    const CPlovDocCore& d = pView->GetDocument()->Core();
    // The opening bracket is part of the search text, so looking for "Sub Fill(" does not stop at
    // "Sub FillAll(".
    const std::string what = "Sub " + AnsiFromQString(strName) + "(";
    const int nPos = FindText(std::string_view(d.Text(), size_t(d.Length())), what, 0, 1);
    // When the procedure is not found in this form, the caret goes to the end of the file.
    PlaceAndFocus(pView, nPos < 0 ? d.Length() : nPos);
}

void NewMacro(const QString& strName, const QString& strDescription) {
    CPlovView* pView = OpenMacroFile();
    if (!pView)
        return;
    CPlovDocCore& d = pView->GetDocument()->Core();
    const CNewMacroText t = NewMacroText(AnsiFromQString(strName), AnsiFromQString(strDescription));
    pView->SetSelection(d.Length(), d.Length());
    // Both insertions form one undo step, so a single undo removes the whole new macro.
    d.BeginUndoGroup();
    pView->InsertAtCaret(t.m_strHead.data(), int(t.m_strHead.size()));
    // The caret stands between head and tail at this moment; the position is kept so that the
    // caret can return there after the tail is inserted.
    const int nNoted = pView->m_nCaret;
    pView->InsertAtCaret(t.m_strTail.data(), int(t.m_strTail.size()));
    d.EndUndoGroup();
    PlaceAndFocus(pView, nNoted);
}

void RunMacro(CMacroSession& s, const QString& strName) {
    // Recorded before the run, so a macro that fails or is stopped is also the last one.
    LastMacro() = strName;
    CMacroRunner& runner = CMacroRunner::Instance();
    // The procedure's name alone is the code to run, which in VBScript calls it without arguments.
    if (!runner.Run(s.m_script, AnsiFromQString(strName)) && !runner.WasStopped())
        ShowScriptError(s.m_script.Error());
}

} // namespace

CPlovView* OpenMacroFile() {
    const QString path = EditableDataFile(FileName());
    // An empty path or an unset callback counts as a failure just like a null view. Callers get
    // null after the message has been shown, so they only need to return.
    CPlovView* pView = path.isEmpty() || !s_fnOpenTextView ? nullptr : s_fnOpenTextView(path);
    if (!pView)
        ZMessageBox(QStringLiteral("Cannot open the macro file 'macros.vbs' for reading"),
                    QStringLiteral("Error"), ZMB_OK);
    return pView;
}

void ShowScriptError(const CScriptErrorInfo& error) {
    ZMessageBox(QStringLiteral("\" %1 \" : %2")
                    .arg(AnsiToQString(error.m_strText.data(), qsizetype(error.m_strText.size())),
                         AnsiToQString(error.m_strDescription.data(),
                                       qsizetype(error.m_strDescription.size()))),
                QStringLiteral("Error"), ZMB_OK);
    CPlovView* pView = OpenMacroFile();
    if (!pView)
        return;
    const CPlovDocCore& d = pView->GetDocument()->Core();
    // The script's line is first converted to a line of the file, then limited to what the
    // document has: index 120 in a document of 100 lines becomes 99. The position below is limited
    // to the text's length in the same way, as the column may reach past the end.
    const int nLine = std::min(MacroFileLine(error.m_nLine), d.Lines() - 1);
    PlaceAndFocus(pView, std::min(d.LineStart(nLine) + error.m_nColumn, d.Length()));
}

void RunMacroCommand(CPlovView* pView) {
    // Only one macro runs at a time, so the command beeps and does nothing while the runner is
    // busy, as it does without a view or document.
    if (!pView || !pView->GetDocument() || CMacroRunner::Instance().IsRunning()) {
        ZBeep();
        return;
    }
    // Loading already runs script code; a QPointer reads null if the view is destroyed before the
    // dialog receives it.
    QPointer<CPlovView> view(pView);
    pView->GetDocument()->m_pMacroView = pView;
    // Lives until the end of this function, so the chosen macro runs in the script host that
    // already holds the file's code.
    CMacroSession session(pView);
    if (!LoadMacros(session))
        return;
    CMacroDlg dlg(session.m_vProcs, LastMacro(), view);
    dlg.exec();
    switch (dlg.Action()) {
    case CMacroDlg::acRun:
        RunMacro(session, dlg.SelectedName());
        break;
    case CMacroDlg::acEdit:
        EditMacro(dlg.SelectedName());
        break;
    case CMacroDlg::acNew:
        NewMacro(dlg.NewName(), dlg.NewDescription());
        break;
    // Nothing was chosen, so only the session is cleaned up on return.
    case CMacroDlg::acNone:
        break;
    }
}

} // namespace Macros
