/*
 * Connects running macros to the windows of the application. CViewAutomationHost answers the
 * automation object's requests through the view and document it was made for, holding both in
 * QPointers that turn null when the objects are destroyed; its methods therefore test them on each
 * call. UseWindowRuntime() fills the script runtime's hooks for message box, input box and clock.
 */
#include "tools/MacroHost.h"

#include "framework/AnsiText.h"
#include "framework/MessageBox.h"
#include "regexp/RegExpBox.h"
#include "text/PlovDoc.h"
#include "textview/PlovView.h"
#include "vbscript/Builtins.h"
#include "vbscript/VariantOps.h"

#include <QApplication>
#include <QDateTime>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>

std::function<void(const QString&)> CViewAutomationHost::s_fnAddRecent;

namespace {
QWidget* MainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w))
            return w;
    return nullptr;
}

// Starts at w itself and climbs the parents; null when no MDI subwindow encloses it.
QWidget* SubWindowOf(QWidget* w) {
    while (w && !qobject_cast<QMdiSubWindow*>(w))
        w = w->parentWidget();
    return w;
}
} // namespace

// The document is fetched once, here, and is not looked up again if the view changes.
CViewAutomationHost::CViewAutomationHost(CPlovView* pView)
    : m_pView(pView), m_pDoc(pView ? pView->GetDocument() : nullptr) {}

CTextEditModel* CViewAutomationHost::MacroView() {
    return m_pView && m_pDoc ? m_pView.data() : nullptr;
}

bool CViewAutomationHost::IsVisible() {
    QWidget* pMain = MainWindow();
    return pMain && pMain->isVisible();
}

void CViewAutomationHost::SetVisible(bool bVisible) {
    if (QWidget* pMain = MainWindow())
        pMain->setVisible(bVisible);
    if (!m_pDoc)
        return;
    // Covers every view of the document, not just the macro's own, and hides or shows the
    // enclosing MDI frame too, which would otherwise stay behind as an empty window.
    for (CView* pView : m_pDoc->GetViews()) {
        pView->setVisible(bVisible);
        if (QWidget* pFrame = SubWindowOf(pView))
            pFrame->setVisible(bVisible);
    }
}

std::string CViewAutomationHost::FilePath() {
    return m_pDoc ? m_pDoc->GetPathName().toStdString() : std::string();
}

void CViewAutomationHost::SetFilePath(const std::string& strPath) {
    if (!m_pDoc)
        return;
    const QString path = QString::fromStdString(strPath);
    m_pDoc->SetPathName(path);
    // The path is read back from the document, so the recent list gets it in the form the document
    // keeps.
    if (s_fnAddRecent)
        s_fnAddRecent(m_pDoc->GetPathName());
}

bool CViewAutomationHost::RunViewCommand(int nId) {
    return m_pView && m_pView->OnCmdMsg(nId);
}

void CViewAutomationHost::ShowRegExpError(const std::string& strText,
                                          const std::string& strCaption) {
    RegExpMessageReporter()(strText, strCaption);
}

// The hooks outlive this call, so the lambdas capture the encoding and the converter by value.
void UseWindowRuntime(CVbRuntime& rt, ETextEncoding e) {
    const auto Shown = [e](const std::string& s) {
        return DocTextToQString(s.data(), qsizetype(s.size()), e);
    };
    rt.m_fnMsgBox = [Shown](const std::string& strPrompt, int nButtons,
                            const std::string& strTitle) {
        // Only the bits for button set, icon and default button are passed on; other bits from the
        // script are dropped.
        return ZMessageBox(Shown(strPrompt),
                           strTitle.empty() ? QStringLiteral("Zandrel") : Shown(strTitle),
                           unsigned(nButtons) & (ZMB_TYPEMASK | ZMB_ICONMASK | ZMB_DEFMASK));
    };
    rt.m_fnInputBox = [Shown, e](const std::string& strPrompt, const std::string& strTitle,
                                 const std::string& strDefault) -> std::optional<std::string> {
        bool bOk = false;
        const QString text =
            QInputDialog::getText(QApplication::activeWindow(),
                                  strTitle.empty() ? QStringLiteral("Zandrel") : Shown(strTitle),
                                  Shown(strPrompt), QLineEdit::Normal, Shown(strDefault), &bOk);
        // Cancel gives nullopt, which keeps it distinct from an empty text confirmed with OK.
        if (!bOk)
            return std::nullopt;
        return DocTextFromQString(text, e);
    };
    rt.m_fnClock = [] {
        // Date and time come from a single reading, so they cannot fall on different sides of
        // midnight. The time is added as a fraction of a day: noon is 43200000 / 86400000 = 0.5.
        const QDateTime now = QDateTime::currentDateTime();
        const QDate d = now.date();
        return VbMakeDate(d.year(), d.month(), d.day()) +
               now.time().msecsSinceStartOfDay() / 86400000.0;
    };
}
