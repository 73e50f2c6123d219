// The editor with a script in place of a person, for the end-to-end tests: it starts as the
// zandrel program does, types real keys into the active view, and reports what it shows.
//
//   zandrel_driver "step;step;..." [editor arguments...]
//
// Steps: open:PATH, new (File New), type:TEXT, key:SEQUENCE (as "Ctrl+S"), down:N, right:N,
// closewindow:TITLE (activates the window of that title and gives File Close), command:ID (the
// menu item of that id), viewastype:NAME (picks the View As bar's Type entry by keys), grab:PNG
// (the main window), wait:MS (the events run), waitautosave, report, reportbar, ready, close,
// hang; and the tools' steps of DriverTools.cpp (fif, jump, dir).
// Every message box is answered No and printed as "box: <text>".
#include "DriverTools.h"

#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "framework/View.h"
#include "hex/HexDoc.h"
#include "hex/HexView.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/ZandrelApp.h"
#include "structview/ViewAsBar.h"
#include "structview/ViewAsList.h"
#include "text/PlovDoc.h"
#include "textview/PlovView.h"

#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDockWidget>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QTest>

#include <cstdio>

namespace {

CView* ActiveView() {
    CMainFrame* pMain = CZandrelApp::Instance()->MainFrame();
    return pMain ? pMain->GetActiveView() : nullptr;
}

CPlovView* ActiveTextView() {
    return qobject_cast<CPlovView*>(ActiveView());
}

void Print(const QString& line) {
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

void Report() {
    CMainFrame* pMain = CZandrelApp::Instance()->MainFrame();
    Print(QStringLiteral("main visible=%1").arg(pMain && pMain->isVisible()));
    if (!pMain)
        return;
    for (CMdiChildFrame* pFrame : pMain->ChildFrames()) {
        if (auto* pHex = qobject_cast<CHexView*>(pFrame->GetActiveView());
            pHex && pHex->GetDocument()) {
            Print(QStringLiteral("hex title=%1 caret=%2 top=%3")
                      .arg(pHex->GetDocument()->GetTitle())
                      .arg(pHex->m_nCaret)
                      .arg(pHex->m_nTopRow));
            continue;
        }
        auto* pView = qobject_cast<CPlovView*>(pFrame->GetActiveView());
        auto* pDoc = pView ? pView->GetDocument() : nullptr;
        if (!pDoc)
            continue;
        const QByteArray text(pDoc->Core().Text(), qMin(pDoc->Core().Length(), 40));
        Print(QStringLiteral("doc title=%1 caret=%2 top=%3 text=%4")
                  .arg(pDoc->GetTitle())
                  .arg(pView->m_nCaret)
                  .arg(pView->m_nTopLine)
                  .arg(QString::fromLatin1(text.toPercentEncoding())));
    }
}

// The autosave copy holds the text once the frame's timer has written it.
bool WaitAutoSave() {
    CPlovView* pView = ActiveTextView();
    if (!pView)
        return false;
    CPlovDoc* pDoc = pView->GetDocument();
    const QByteArray text(pDoc->Core().Text(), pDoc->Core().Length());
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QFile copy(pDoc->m_strAutoSavePath);
        if (copy.open(QIODevice::ReadOnly) && copy.readAll().replace("\r\n", "\n") == text)
            return true;
        QTest::qWait(50);
    }
    return false;
}

void CloseWindow(const QString& title) {
    CMainFrame* pMain = CZandrelApp::Instance()->MainFrame();
    for (CMdiChildFrame* pFrame : pMain->ChildFrames())
        if (pFrame->GetDocument() && pFrame->GetDocument()->GetTitle() == title) {
            pMain->MdiArea()->setActiveSubWindow(pFrame);
            pMain->OnCmdMsg(ID_FILE_CLOSE);
            return;
        }
    Print(QStringLiteral("no window ") + title);
}

// The View As bar: shown or not, its Type entries, its rows and its Description.
void ReportBar() {
    CMainFrame* pMain = CZandrelApp::Instance()->MainFrame();
    CViewAsBar* pBar = pMain->ViewAsDlg();
    QStringList types, rows;
    for (int i = 0; i < pBar->TypeList()->count(); ++i)
        types << pBar->TypeList()->itemText(i);
    for (int i = 0; i < pBar->List()->topLevelItemCount(); ++i)
        rows << pBar->List()->topLevelItem(i)->text(0) + "=" +
                    pBar->List()->topLevelItem(i)->text(1);
    Print(QStringLiteral("bar visible=%1 type=%2")
              .arg(pMain->ViewAsBar()->isVisible())
              .arg(pBar->TypeList()->currentText()));
    Print(QStringLiteral("bar types=") + types.join(','));
    Print(QStringLiteral("bar rows=") + rows.join(';'));
    Print(QStringLiteral("bar description=") +
          QString::fromLatin1(pBar->DescriptionLabel()->text().toLatin1().toPercentEncoding()));
}

void ChooseBarType(const QString& name) {
    QComboBox* pType = CZandrelApp::Instance()->MainFrame()->ViewAsDlg()->TypeList();
    pType->setFocus();
    QTest::keyClick(pType, Qt::Key_Home);
    while (pType->currentText() != name && pType->currentIndex() < pType->count() - 1)
        QTest::keyClick(pType, Qt::Key_Down);
}

// As a click on the menu item: the shared action of the id is triggered.
void RunMenuCommand(int nID) {
    CMainFrame* pMain = CZandrelApp::Instance()->MainFrame();
    pMain->CmdUI().UpdateAll();
    QAction* pAction = pMain->CmdUI().FindAction(nID);
    if (pAction && pAction->isEnabled())
        pAction->trigger();
    else
        Print(QStringLiteral("no command %1").arg(nID));
}

void Repeat(Qt::Key key, int n) {
    for (int i = 0; i < n; ++i)
        QTest::keyClick(ActiveView(), key);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const QStringList steps = QString::fromLocal8Bit(argv[1]).split(QLatin1Char(';'));
    // The editor sees the arguments after the script as its own.
    std::vector<char*> args{argv[0]};
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    int nArgs = int(args.size());
    args.push_back(nullptr);
    CZandrelApp app(nArgs, args.data());
    CFileFrame::s_fnAutoSavePeriod = [](int) { return 200; };
    SetMessageAnswerer([](const QString& text, const QString&, unsigned) {
        Print(QStringLiteral("box: ") + text);
        return ZID_NO;
    });
    if (!app.InitInstance()) {
        Print(QStringLiteral("start ended"));
        return app.ExitInstance();
    }
    QTest::qWait(100);
    for (const QString& step : steps) {
        const QString arg = step.section(QLatin1Char(':'), 1);
        if (RunToolStep(step))
            ;
        else if (step.startsWith(QLatin1String("open:")))
            app.OpenDocumentFile(arg);
        else if (step == QLatin1String("new"))
            app.OnCmdMsg(ID_FILE_NEW);
        else if (step.startsWith(QLatin1String("wait:")))
            QTest::qWait(arg.toInt());
        else if (step.startsWith(QLatin1String("type:")))
            QTest::keyClicks(ActiveTextView(), arg);
        else if (step.startsWith(QLatin1String("key:")))
            QTest::keySequence(ActiveView(), QKeySequence(arg));
        else if (step.startsWith(QLatin1String("down:")))
            Repeat(Qt::Key_Down, arg.toInt());
        else if (step.startsWith(QLatin1String("right:")))
            Repeat(Qt::Key_Right, arg.toInt());
        else if (step.startsWith(QLatin1String("closewindow:")))
            CloseWindow(arg);
        else if (step == QLatin1String("waitautosave") && !WaitAutoSave())
            Print(QStringLiteral("autosave not written"));
        else if (step == QLatin1String("report"))
            Report();
        else if (step == QLatin1String("reportbar"))
            ReportBar();
        else if (step.startsWith(QLatin1String("command:")))
            RunMenuCommand(arg.toInt());
        else if (step.startsWith(QLatin1String("viewastype:")))
            ChooseBarType(arg);
        else if (step.startsWith(QLatin1String("grab:")))
            app.MainFrame()->grab().save(arg);
        else if (step == QLatin1String("ready"))
            Print(QStringLiteral("ready"));
        else if (step == QLatin1String("hang"))
            return app.exec();
        else if (step == QLatin1String("close"))
            app.MainFrame()->close();
        QTest::qWait(20);
    }
    return app.ExitInstance();
}
