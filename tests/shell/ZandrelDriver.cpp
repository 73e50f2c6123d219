// The editor with a script in place of a person, for the end-to-end tests: it starts as the
// zandrel program does, types real keys into the active view, and reports what it shows.
//
//   zandrel_driver "step;step;..." [editor arguments...]
//
// Steps: open:PATH, new (File New), type:TEXT (any characters), key:SEQUENCE (as "Ctrl+S"), down:N,
// right:N, closewindow:TITLE (activates the window of that title and gives File Close), command:ID
// (the menu item of that id), viewastype:NAME (picks the View As bar's Type entry by keys),
// grab:PNG (the main window), wait:MS (the events run), waitautosave, autosave:on|off (View
// Settings..., a click on "Enable" when it is not so, OK), report, reportbar, ready, close, hang,
// dialog:TEXT (the next modal dialog is printed as "dialog <number> <caption>", gets TEXT typed
// into its focused field and Enter; any character, also past Latin-1), dialogshot:PNG (the next
// such dialog is saved over the main window once its text is typed), macro:NAME (the next "Run a
// macro" dialog gets NAME clicked and then Run), escapesoon:MS (Escape is pressed in the active
// view MS later, whatever runs then); focuskey:SEQUENCE (to the widget with the focus), reportpopup
// and grabpopup:PNG (the Complete Word popup of the active view, with its tip); and the tools'
// steps of DriverTools.cpp (fif, jump, dir). Also: save (File Save of the active window),
// saveas:PATH, minimize (the main window), waitdoc:TITLE (until a window of that title is open),
// answer:yes|no (the answer to every box from now on), boxpause:MS (each box stays up that long,
// its events running, as a person takes time to read it), enter (the Return key), waitexists:PATH
// (until that file exists), refocus (another window takes the focus, then the editor gets it back),
// cmd:ID (the command of that id, routed as a key gives it). Every message box is answered No
// unless told and printed as "box: <text>".
#include "DriverHex.h"
#include "DriverTools.h"
#include "TypeChars.h"

#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "framework/View.h"
#include "hex/HexDoc.h"
#include "hex/HexView.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/PPGeneral.h"
#include "shell/PSSettings.h"
#include "shell/StatusBarEx.h"
#include "shell/ZandrelApp.h"
#include "structview/ViewAsBar.h"
#include "structview/ViewAsList.h"
#include "syntax/SyntaxList.h"
#include "text/PlovDoc.h"
#include "textview/CompletePopup.h"
#include "textview/PlovView.h"
#include "textview/TipWnd.h"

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
#include <QPainter>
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

int g_nBoxAnswer = ZID_NO;
int g_nBoxPauseMs = 0;

void Report() {
    CMainFrame* pMain = CZandrelApp::Instance()->MainFrame();
    Print(QStringLiteral("main visible=%1").arg(pMain && pMain->isVisible()));
    if (!pMain)
        return;
    Print(QStringLiteral("main minimized=%1 caps=%2 title=%3")
              .arg(pMain->isMinimized())
              .arg(pMain->StatusBar()->Pane(CStatusBarEx::paneCaps)->isEnabled())
              .arg(pMain->windowTitle()));
    Print(QStringLiteral("position=") +
          pMain->StatusBar()->Pane(CStatusBarEx::panePosition)->text());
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
        // The encoded text holds "%": it goes in after the numbered fields, and last.
        Print(QStringLiteral("doc title=%1 caret=%2 anchor=%3 top=%4 syntax=")
                  .arg(pDoc->GetTitle())
                  .arg(pView->m_nCaret)
                  .arg(pView->m_nAnchor)
                  .arg(pView->m_nTopLine) +
              QString::fromStdString(std::string(
                  SynView(CSyntaxList::App().At(pDoc->Core().m_store.m_nSyntax).m_szName))) +
              QStringLiteral(" frame=") + pFrame->windowTitle() + QStringLiteral(" text=") +
              QString::fromLatin1(text.toPercentEncoding()));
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

bool WaitDocument(const QString& title) {
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        for (CMdiChildFrame* pFrame : CZandrelApp::Instance()->MainFrame()->ChildFrames())
            if (pFrame->GetDocument() && pFrame->GetDocument()->GetBaseTitle() == title)
                return true;
        QTest::qWait(50);
    }
    return false;
}

void WaitExists(const QString& path) {
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() && !QFile::exists(path))
        QTest::qWait(50);
}

void Refocus(QWidget* pMain) {
    QWidget other;
    other.show();
    other.activateWindow();
    QTest::qWait(100);
    other.hide();
    pMain->activateWindow();
    QTest::qWait(100);
}

CDocument* ActiveDocument() {
    CView* pView = ActiveView();
    return pView ? pView->GetDocument() : nullptr;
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

CCompletePopup* ActivePopup() {
    CPlovView* pView = ActiveTextView();
    CCompletePopup* pPopup = pView ? pView->CompletePopup() : nullptr;
    return pPopup && pPopup->isVisible() ? pPopup : nullptr;
}

void ReportPopup() {
    CCompletePopup* pPopup = ActivePopup();
    if (!pPopup) {
        Print(QStringLiteral("popup none"));
        return;
    }
    QStringList items;
    for (int i = 0; i < pPopup->List()->count(); ++i)
        items << pPopup->List()->item(i)->text();
    Print(QStringLiteral("popup current=%1 tip=%2 items=%3")
              .arg(pPopup->List()->currentRow())
              .arg(pPopup->Tip()->isVisible() ? pPopup->Tip()->Text() : QString())
              .arg(items.join(',')));
}

// The popup and its tip side by side, as they stand on the screen.
void GrabPopup(const QString& path) {
    CCompletePopup* pPopup = ActivePopup();
    if (!pPopup)
        return;
    CTipWnd* pTip = pPopup->Tip();
    const QRect all = pPopup->geometry() | (pTip->isVisible() ? pTip->geometry() : QRect());
    QPixmap shot(all.size());
    shot.fill(Qt::white);
    QPainter painter(&shot);
    pPopup->render(&painter, pPopup->pos() - all.topLeft());
    if (pTip->isVisible())
        pTip->render(&painter, pTip->pos() - all.topLeft());
    painter.end();
    shot.save(path);
}

// Where the next answered dialog is saved over the main window, after its text is typed.
QString g_strDialogShot;

void SaveDialogShot(QWidget* pDlg) {
    QWidget* pMain = CZandrelApp::Instance()->MainFrame();
    QPixmap shot = pMain->grab();
    QPainter painter(&shot);
    const QPoint at = pMain->mapFromGlobal(pDlg->mapToGlobal(QPoint(0, 0)));
    painter.drawPixmap(at.x() < 0 || at.y() < 0 ? QPoint(40, 80) : at, pDlg->grab());
    painter.end();
    shot.save(g_strDialogShot);
    g_strDialogShot.clear();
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
        TypeChars(pField, text);
        if (!g_strDialogShot.isEmpty())
            SaveDialogShot(pDlg);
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
        if (g_nBoxPauseMs > 0)
            QTest::qWait(g_nBoxPauseMs);
        return g_nBoxAnswer;
    });
    // Set before the start: a box may come up while it runs.
    for (const QString& step : steps) {
        if (step.startsWith(QLatin1String("boxpause:")))
            g_nBoxPauseMs = step.section(QLatin1Char(':'), 1).toInt();
        else if (step == QLatin1String("answer:yes"))
            g_nBoxAnswer = ZID_YES;
    }
    if (!app.InitInstance()) {
        Print(QStringLiteral("start ended"));
        return app.ExitInstance();
    }
    QTest::qWait(100);
    for (const QString& step : steps) {
        const QString arg = step.section(QLatin1Char(':'), 1);
        if (RunToolStep(step) || RunHexStep(step))
            ;
        else if (step.startsWith(QLatin1String("open:")))
            app.OpenDocumentFile(arg);
        else if (step == QLatin1String("new"))
            app.OnCmdMsg(ID_FILE_NEW);
        else if (step.startsWith(QLatin1String("wait:")))
            QTest::qWait(arg.toInt());
        else if (step.startsWith(QLatin1String("type:")) && ActiveTextView())
            TypeChars(ActiveTextView(), arg);
        else if (step.startsWith(QLatin1String("key:")))
            QTest::keySequence(ActiveView(), QKeySequence(arg));
        else if (step.startsWith(QLatin1String("focuskey:")))
            QTest::keySequence(QApplication::focusWidget(), QKeySequence(arg));
        else if (step == QLatin1String("reportpopup"))
            ReportPopup();
        else if (step.startsWith(QLatin1String("grabpopup:")))
            GrabPopup(arg);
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
        else if (step.startsWith(QLatin1String("dialogshot:")))
            g_strDialogShot = arg;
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
        else if (step == QLatin1String("enter"))
            QTest::keyClick(ActiveView(), Qt::Key_Return);
        else if (step.startsWith(QLatin1String("waitexists:")))
            WaitExists(arg);
        else if (step == QLatin1String("refocus"))
            Refocus(app.MainFrame());
        else if (step.startsWith(QLatin1String("cmd:")))
            app.MainFrame()->CmdUI().Execute(arg.toInt());
        else if (step == QLatin1String("save"))
            app.MainFrame()->CmdUI().Execute(ID_FILE_SAVE);
        else if (step.startsWith(QLatin1String("saveas:")) && ActiveDocument())
            ActiveDocument()->DoSave(arg);
        else if (step == QLatin1String("minimize"))
            app.MainFrame()->showMinimized();
        else if (step.startsWith(QLatin1String("waitdoc:")) && !WaitDocument(arg))
            Print(QStringLiteral("no window ") + arg);
        else if (step.startsWith(QLatin1String("answer:")))
            g_nBoxAnswer = arg == QLatin1String("yes") ? ZID_YES : ZID_NO;
        else if (step.startsWith(QLatin1String("boxpause:")))
            g_nBoxPauseMs = arg.toInt();
        else if (step == QLatin1String("close"))
            app.MainFrame()->close();
        QTest::qWait(20);
    }
    return app.ExitInstance();
}
