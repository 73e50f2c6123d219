// answer:TEXT  the next modal dialog gets TEXT typed into its first field, then Return (its
//              default button); "\t" in TEXT separates the texts of the following fields
// hexreport    "hexdata title=.. anchor=.. caret=.. size=.. head=<first 24 bytes in hex>"
//              and "status=<the status bar's message>"
// findbox:TEXT the toolbar find box gets TEXT typed, then Return
#include "DriverHex.h"

#include "hex/HexDoc.h"
#include "hex/HexView.h"
#include "shell/MainFrame.h"
#include "shell/StatusBarEx.h"
#include "shell/ZandrelApp.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

void Say(const QString& line) {
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

// The dialog's line edits (a combo box's too) in the order Tab visits them.
QList<QLineEdit*> Fields(QWidget* pDlg) {
    QList<QLineEdit*> fields;
    for (QWidget* p = pDlg->nextInFocusChain(); p && p != pDlg; p = p->nextInFocusChain())
        if (auto* pEdit = qobject_cast<QLineEdit*>(p);
            pEdit && pEdit->isEnabled() && !pEdit->isReadOnly() && !fields.contains(pEdit))
            fields.append(pEdit);
    return fields;
}

void Answer(const QString& text) {
    auto* pTimer = new QTimer;
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, text] {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal || !pModal->isVisible())
            return;
        pTimer->stop();
        pTimer->deleteLater();
        pModal->activateWindow();
        const QList<QLineEdit*> fields = Fields(pModal);
        const QStringList values = text.split(QStringLiteral("\\t"));
        QLineEdit* pLast = nullptr;
        for (int i = 0; i < values.size() && i < fields.size(); ++i) {
            pLast = fields[i];
            pLast->setFocus();
            pLast->selectAll();
            QTest::keyClicks(pLast, values[i]);
        }
        QTest::keyClick(pLast ? static_cast<QWidget*>(pLast) : pModal, Qt::Key_Return);
    });
    pTimer->start(20);
}

void HexReport() {
    CMainFrame* pMain = CZandrelApp::Instance()->MainFrame();
    auto* pView = qobject_cast<CHexView*>(pMain->GetActiveView());
    if (!pView || !pView->GetDocument()) {
        Say(QStringLiteral("hexdata none"));
        return;
    }
    CHexDoc* pDoc = pView->GetDocument();
    const QByteArray head(reinterpret_cast<const char*>(pDoc->Data()), qMin(pDoc->Size(), 24));
    Say(QStringLiteral("hexdata title=%1 anchor=%2 caret=%3 size=%4 head=%5")
            .arg(pDoc->GetTitle())
            .arg(pView->m_nAnchor)
            .arg(pView->m_nCaret)
            .arg(pDoc->Size())
            .arg(QString::fromLatin1(head.toHex())));
    CStatusBarEx* pBar = pMain->StatusBar();
    Say(QStringLiteral("status=") + (pBar ? pBar->Pane(CStatusBarEx::paneMessage)->text() : ""));
}

void FindBox(const QString& text) {
    QComboBox* pBox = CZandrelApp::Instance()->MainFrame()->FindBox();
    pBox->setFocus();
    pBox->lineEdit()->selectAll();
    QTest::keyClicks(pBox->lineEdit(), text);
    QTest::keyClick(pBox->lineEdit(), Qt::Key_Return);
}

} // namespace

bool RunHexStep(const QString& step) {
    const QString arg = step.section(QLatin1Char(':'), 1);
    if (step.startsWith(QLatin1String("answer:")))
        Answer(arg);
    else if (step == QLatin1String("hexreport"))
        HexReport();
    else if (step.startsWith(QLatin1String("findbox:")))
        FindBox(arg);
    else
        return false;
    return true;
}
