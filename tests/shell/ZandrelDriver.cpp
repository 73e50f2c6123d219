// The editor with a script in place of a person, for the end-to-end tests: it starts as the
// zandrel program does, types real keys into the active view, and reports what it shows.
//
//   zandrel_driver "step;step;..." [editor arguments...]
//
// Steps: open:PATH, new (File New), type:TEXT, key:SEQUENCE (as "Ctrl+S"), down:N, right:N,
// closewindow:TITLE (activates the window of that title and gives File Close), command:ID (the
// menu item of that id), viewastype:NAME (picks the View As bar's Type entry by keys), grab:PNG
// (the main window), wait:MS (the events run), waitautosave, autosave:on|off (View Settings...,
// a click on "Enable" when it is not so, OK), report, reportbar, ready, close, hang,
// dialog:TEXT (the next modal dialog is printed as "dialog <number> <caption>", gets TEXT typed
// into its focused field and Enter), macro:NAME (the next "Run a macro" dialog gets NAME clicked
// and then Run), escapesoon:MS (Escape is pressed in the active view MS later, whatever runs
// then); and the tools' steps of DriverTools.cpp (fif, jump, dir).
// Every message box is answered No and printed as "box: <text>".
#include "DriverTools.h"

#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "framework/View.h"
#include "hex/HexDoc.h"
#include "hex/HexView.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/PPGeneral.h"
#include "shell/PSSettings.h"
#include "shell/ZandrelApp.h"
#include "structview/ViewAsBar.h"
#include "structview/ViewAsList.h"
#include "text/PlovDoc.h"
#include "textview/PlovView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDockWidget>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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
        Print(QStringLiteral("doc title=%1 caret=%2 anchor=%3 top=%4 text=%5")
                  .arg(pDoc->GetTitle())
                  .arg(pView->m_nCaret)
                  .arg(pView->m_nAnchor)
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

// Waits for the next modal dialog, types into it and presses Enter.
void AnswerNextDialog(const QString& text) {
    auto* pTimer = new QTimer;
    pTimer->setInterval(10);
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, text] {
        QWidget* pDlg = QApplication::activeModalWidget();
        if (!pDlg || !pDlg->isVisible())
            return;
        pTimer->stop();
        pTimer->deleteLater();
        Print(QStringLiteral("dialog %1 %2").arg(pDlg->objectName(), pDlg->windowTitle()));
        QWidget* pField = pDlg->focusWidget() ? pDlg->focusWidget() : pDlg;
        QTest::keyClicks(pField, text);
        QTest::keyClick(pField, Qt::Key_Return);
    });
    pTimer->start();
}

// Clicks the procedure and Run in the macro dialog once it is up.
void ArmMacroDialog(const QString& strName) {
    auto* pTimer = new QTimer;
    pTimer->setInterval(20);
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, strName] {
        QWidget* pDlg = QApplication::activeModalWidget();
        if (!pDlg || pDlg->objectName() != QString::number(IDD_MACRO_RUN) || !pDlg->isVisible())
            return;
        pTimer->stop();
        pTimer->deleteLater();
        auto* pList = pDlg->findChild<QListWidget*>(QString::number(IDC_MACRO_NAME));
        const auto items = pList->findItems(strName, Qt::MatchExactly);
        if (items.isEmpty()) {
            Print(QStringLiteral("no macro ") + strName);
            pDlg->close();
            return;
        }
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {},
                          pList->visualItemRect(items[0]).center());
        QTest::mouseClick(pDlg->findChild<QPushButton*>(QString::number(IDC_MACRO_RUN)),
                          Qt::LeftButton);
    });
    pTimer->start();
}

// The Settings sheet is modal: it is clicked through once it is up.
void SetAutoSave(bool bOn) {
    auto* pTimer = new QTimer;
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, bOn] {
        auto* pSheet = qobject_cast<CPSSettings*>(QApplication::activeModalWidget());
        if (!pSheet)
            return;
        pTimer->deleteLater();
        pTimer->stop();
        QCheckBox* pEnable = pSheet->General()->EnableBox();
        if (pEnable->isChecked() != bOn)
            QTest::mouseClick(pEnable, Qt::LeftButton, {}, QPoint(8, pEnable->height() / 2));
        QTest::mouseClick(pSheet->OkButton(), Qt::LeftButton);
    });
    pTimer->start(20);
    RunMenuCommand(ID_VIEW_SETTINGS);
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
        else if (step.startsWith(QLatin1String("autosave:")))
            SetAutoSave(arg == QLatin1String("on"));
        else if (step == QLatin1String("waitautosave") && !WaitAutoSave())
            Print(QStringLiteral("autosave not written"));
        else if (step == QLatin1String("report"))
            Report();
        else if (step == QLatin1String("reportbar"))
            ReportBar();
        else if (step.startsWith(QLatin1String("command:")))
            RunMenuCommand(arg.toInt());
        else if (step.startsWith(QLatin1String("dialog:")))
            AnswerNextDialog(arg);
        else if (step.startsWith(QLatin1String("viewastype:")))
            ChooseBarType(arg);
        else if (step.startsWith(QLatin1String("grab:")))
            app.MainFrame()->grab().save(arg);
        else if (step.startsWith(QLatin1String("macro:")))
            ArmMacroDialog(arg);
        else if (step.startsWith(QLatin1String("escapesoon:")))
            QTimer::singleShot(arg.toInt(), [] { QTest::keyClick(ActiveView(), Qt::Key_Escape); });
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
