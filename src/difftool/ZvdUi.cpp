/*
 * Supplies the shared interface pieces of the difference tool: the start path for file dialogs, a
 * painted icon, the About box and small factories for edits and buttons. The widgets made by the
 * factories belong to the parent passed in, which deletes them.
 */
#include "difftool/ZvdUi.h"

#include "framework/App.h"

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

QString ZvdBrowseStart(const QString& field, const QString& folder) {
    // With folder "/data", an empty field gives "/data", "a.zvd" gives "/data/a.zvd", and
    // "/tmp/a.zvd" stays as it is. With no folder, a bare name is returned unchanged.
    if (field.isEmpty() || QFileInfo(field).isAbsolute() || folder.isEmpty())
        return field.isEmpty() ? folder : field;
    return folder + QLatin1Char('/') + field;
}

QIcon ZvdIcon() {
    // The lambda runs on the first call only. That call needs a running GUI application, because
    // QPixmap cannot be used before one exists.
    static const QIcon s_icon = [] {
        QPixmap pm(32, 32);
        // A new pixmap has undefined contents, so it is cleared before anything is painted.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(40, 40, 90), 1.5));
        p.setBrush(QColor(235, 235, 250));
        p.drawRect(QRectF(3, 2, 17, 22));
        p.setBrush(QColor(255, 250, 220));
        p.drawRect(QRectF(11, 8, 17, 22));
        p.setPen(QPen(QColor(190, 30, 30), 2));
        p.drawLine(QPointF(15, 24), QPointF(19.5, 13));
        p.drawLine(QPointF(19.5, 13), QPointF(24, 24));
        p.drawLine(QPointF(24, 24), QPointF(15, 24));
        return QIcon(pm);
    }();
    return s_icon;
}

void ZvdShowAbout(QWidget* pParent) {
    // The dialog lives on the stack and exec() blocks until it closes; its child widgets and
    // layouts go with it.
    QDialog dlg(pParent);
    dlg.setObjectName(QStringLiteral("AboutZvd"));
    dlg.setWindowTitle(QStringLiteral("About zvd"));
    auto* pIcon = new QLabel(&dlg);
    pIcon->setPixmap(ZvdIcon().pixmap(32, 32));
    auto* pText = new QLabel(QStringLiteral("zvd Version 1.0"), &dlg);
    auto* pOk = new QPushButton(QStringLiteral("OK"), &dlg);
    pOk->setDefault(true);
    QObject::connect(pOk, &QPushButton::clicked, &dlg, &QDialog::accept);
    auto* pRow = new QHBoxLayout;
    pRow->addWidget(pIcon);
    pRow->addSpacing(12);
    pRow->addWidget(pText, 1);
    pRow->addWidget(pOk, 0, Qt::AlignTop);
    auto* pLayout = new QVBoxLayout(&dlg);
    pLayout->addLayout(pRow);
    dlg.exec();
}

void ZvdAddAboutItem(QDialog* pDlg) {
    // With this policy Qt builds the context menu from the dialog's own actions in the order they
    // were added, so the separator has to be added before the About item.
    pDlg->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* pSep = new QAction(pDlg);
    pSep->setSeparator(true);
    pDlg->addAction(pSep);
    auto* pAbout = new QAction(QStringLiteral("&About zvd..."), pDlg);
    pAbout->setObjectName(QStringLiteral("AboutAction"));
    // Passing pDlg as the context object ends the connection with the dialog, so the captured
    // pointer is not used after its deletion.
    QObject::connect(pAbout, &QAction::triggered, pDlg, [pDlg] { ZvdShowAbout(pDlg); });
    pDlg->addAction(pAbout);
}

QLineEdit* ZvdEdit(QWidget* pParent, int nId) {
    auto* pEdit = new QLineEdit(pParent);
    pEdit->setObjectName(QString::number(nId));
    pEdit->setMinimumWidth(260);
    return pEdit;
}

QPushButton* ZvdButton(QWidget* pParent, const QString& strText, int nId) {
    auto* pButton = new QPushButton(strText, pParent);
    pButton->setObjectName(QString::number(nId));
    // Buttons inside a QDialog are auto-default otherwise, and Enter in an edit field could then
    // press one of them.
    pButton->setAutoDefault(false);
    return pButton;
}
