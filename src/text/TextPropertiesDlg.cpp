/*
 * Copies the document's settings into controls, checks the tab size on OK and writes the choices
 * back into the document core. The constructor only reads the core, so the settings stay untouched
 * until OnOK accepts the tab size and calls Apply; Cancel goes straight to reject. Each control's
 * help is kept in its whatsThis property, and a non-empty text there is what the right-click and
 * F1 paths take as the sign that a widget has help. The document is held by a plain pointer and
 * read again in Apply, so it must outlive the dialog.
 */
#include "text/TextPropertiesDlg.h"

#include "framework/ControlId.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "syntax/SyntaxList.h"
#include "text/PlovDoc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace {

constexpr int IDC_LANGUAGE = 1020;
constexpr int IDC_FILENAME = 1021;
constexpr int IDC_SAVED = 1022;
constexpr int IDC_SIZE = 1023;
constexpr int IDC_TABSIZE = 1025;
constexpr int IDC_TABSIZE_LABEL = 1034;
constexpr int IDC_LANGUAGE_LABEL = 1035;
constexpr int IDC_UNIX = 1048;
constexpr int IDC_ENCODING = 1049;
constexpr int IDC_ENCODING_LABEL = 1050;
constexpr const char* kEncodingHelp =
    "How the bytes of the file are shown and typed: each byte as a character of Windows-1252, "
    "or UTF-8, where a character may take several bytes. Changing it changes no byte.";
constexpr int kMinTab = 1, kMaxTab = 20;

// Keeps the concrete widget type through both steps, so a control can be created, given its help
// and id, and stored in a single expression, even in the constructor's initializer list.
template <class T> T* Named(T* p, int nId, const char* pszHelp) {
    p->setWhatsThis(QString::fromLatin1(pszHelp));
    return WithControlId(p, nId);
}

// Blocks until the menu closes. exec returns null when the menu is dismissed, which differs from
// pItem and so counts as not chosen.
bool DefaultWhatsThisMenu(QWidget* pDialog, const QPoint& global) {
    QMenu menu(pDialog);
    QAction* pItem = menu.addAction(QStringLiteral("What's This?"));
    pItem->setData(ID_WHATS_THIS);
    const QSize size = menu.sizeHint();
    // Shifts the corner by half the menu's size so that the menu opens centred on the point: a 100
    // x 30 menu starts 50 to the left and 15 above.
    return menu.exec(global - QPoint(size.width() / 2, size.height() / 2)) == pItem;
}

} // namespace

// Held as a replaceable function so that the blocking menu can be swapped for another answer. It
// is static, so a replacement applies to all dialogs, and it must not be left empty, because
// calling an empty std::function throws.
std::function<bool(QWidget*, const QPoint&)> CTextPropertiesDlg::s_fnWhatsThisMenu =
    DefaultWhatsThisMenu;

QString CTextPropertiesDlg::SavedText(const QString& path) {
    const QFileInfo info(path);
    // isFile is false for a directory as well as for a missing path, so both give "?".
    if (path.isEmpty() || !info.isFile())
        return QStringLiteral("?");
    // The locale is fixed so that day and month names stay English whatever the system's language.
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(info.lastModified(), QStringLiteral("dddd, MMMM dd, yyyy"));
}

CTextPropertiesDlg::CTextPropertiesDlg(CPlovDoc* pDoc, QWidget* pParent)
    : QDialog(pParent), m_pDoc(pDoc),
      m_pLanguage(Named(new QComboBox(this), IDC_LANGUAGE,
                        "The language whose syntax colours this document. \"None\" shows it "
                        "without colouring.")),
      m_pEncoding(Named(new QComboBox(this), IDC_ENCODING, kEncodingHelp)),
      m_pTabSize(Named(new QLineEdit(this), IDC_TABSIZE,
                       "How many columns a tab takes, from 1 to 20. Used for showing tabs and "
                       "by Tabify and Untabify.")),
      m_pUnix(Named(new QCheckBox(QStringLiteral("UNIX file"), this), IDC_UNIX,
                    "When checked, the next save ends lines with a line feed alone; otherwise "
                    "with a carriage return and a line feed.")) {
    setObjectName(QString::number(IDD_TEXT_PROPERTIES));
    setWindowTitle(QStringLiteral("Properties"));
    const CPlovDocCore& core = pDoc->Core();
    const CSyntaxList* pList = core.m_store.SyntaxList();
    m_pLanguage->addItem(QStringLiteral("None"));
    // Entry 0 of the list is skipped because "None" already holds combo index 0. Entry i then
    // lands at combo index i, so the combo index and m_nSyntax are the same number, which Apply
    // relies on. Without a list, "None" is the sole choice.
    for (int i = 1; pList && i < pList->Count(); ++i)
        m_pLanguage->addItem(QString::fromLatin1(SynView(pList->At(i).m_szName).data(),
                                                 qsizetype(SynView(pList->At(i).m_szName).size())));
    m_pLanguage->setCurrentIndex(core.m_store.m_nSyntax);
    m_pEncoding->addItem(QStringLiteral("Windows-1252"));
    m_pEncoding->addItem(QStringLiteral("UTF-8"));
    m_pEncoding->setCurrentIndex(core.Encoding() == ETextEncoding::Utf8 ? 1 : 0);
    m_pTabSize->setText(QString::number(core.m_nTabSize));
    m_pUnix->setChecked(core.m_store.m_bUnix);

    auto* pForm = new QFormLayout;
    auto* pLanguageLabel =
        Named(new QLabel(QStringLiteral("Language:"), this), IDC_LANGUAGE_LABEL,
              "The language whose syntax colours this document. \"None\" shows it without "
              "colouring.");
    pLanguageLabel->setBuddy(m_pLanguage);
    pForm->addRow(pLanguageLabel, m_pLanguage);
    auto* pEncodingLabel =
        Named(new QLabel(QStringLiteral("Encoding:"), this), IDC_ENCODING_LABEL, kEncodingHelp);
    pEncodingLabel->setBuddy(m_pEncoding);
    pForm->addRow(pEncodingLabel, m_pEncoding);
    pForm->addRow(QStringLiteral("Filename:"),
                  Named(new QLabel(pDoc->GetPathName(), this), IDC_FILENAME,
                        "The full path of the document's file; empty while it has none."));
    pForm->addRow(QStringLiteral("Saved:"),
                  Named(new QLabel(SavedText(pDoc->GetPathName()), this), IDC_SAVED,
                        "The date the file on disk was last written; \"?\" when there is no "
                        "file."));
    pForm->addRow(QStringLiteral("Size:"),
                  Named(new QLabel(QString::number(core.Length()), this), IDC_SIZE,
                        "The length of the text in bytes; each line end counts as one."));
    auto* pTabLabel = Named(new QLabel(QStringLiteral("Tab size:"), this), IDC_TABSIZE_LABEL,
                            "How many columns a tab takes, from 1 to 20. Used for showing tabs "
                            "and by Tabify and Untabify.");
    pTabLabel->setBuddy(m_pTabSize);
    pForm->addRow(pTabLabel, m_pTabSize);
    pForm->addRow(QString(), m_pUnix);

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pButtons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    pButtons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    // OK is routed through OnOK and not directly to accept, so that a bad tab size can keep the
    // dialog open.
    connect(pButtons, &QDialogButtonBox::accepted, this, &CTextPropertiesDlg::OnOK);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addWidget(pButtons);
}

void CTextPropertiesDlg::OnOK() {
    bool ok = false;
    // toInt clears ok for empty text, for other characters and for numbers too large for an int,
    // so these end in the same message as 0 or 21. Blanks around the number are trimmed.
    const int nTab = m_pTabSize->text().trimmed().toInt(&ok);
    if (!ok || nTab < kMinTab || nTab > kMaxTab) {
        ZMessageBox(
            QStringLiteral("Please enter an integer between %1 and %2.").arg(kMinTab).arg(kMaxTab),
            windowTitle(), ZMB_ICONWARNING);
        // With the whole entry selected, the next typed digit replaces the rejected value.
        m_pTabSize->setFocus();
        m_pTabSize->selectAll();
        return;
    }
    // The values are written before accept, so whoever waits for the dialog's result finds the
    // document already updated.
    Apply(nTab);
    accept();
}

// Expects a tab size already checked by OnOK; the other values are read from the controls here. A
// new language and a new tab size lead to different refreshes, and at most one of the two runs:
// going from 4 to 8 columns with the language unchanged takes the RedrawLines branch.
void CTextPropertiesDlg::Apply(int nTabSize) {
    CPlovDocCore& core = m_pDoc->Core();
    // Compared before the assignment, since afterwards the two values would be equal.
    const bool tabChanged = core.m_nTabSize != nTabSize;
    core.m_nTabSize = nTabSize;
    if (core.m_store.m_bUnix != m_pUnix->isChecked()) {
        // What the next save writes changes: the document counts as changed.
        core.m_store.m_bUnix = m_pUnix->isChecked();
        core.CountChange(true);
    }
    // Shown differently, the same bytes: the document stays unchanged.
    core.SetEncoding(m_pEncoding->currentIndex() == 1 ? ETextEncoding::Utf8
                                                      : ETextEncoding::Windows1252);
    // currentIndex is -1 when nothing is selected; this turns it into 0, the "None" entry.
    const int nSyntax = std::max(0, m_pLanguage->currentIndex());
    if (nSyntax != core.m_store.m_nSyntax) {
        core.m_store.m_nSyntax = nSyntax;
        core.UpdateAllViewsLayout();
    } else if (tabChanged) {
        core.RedrawLines(0, -1);
    }
}

// childAt gives the innermost child, which may be an inner part of a control without help of its
// own, so the search climbs through the parents. It stops at the dialog, and a point over no child
// gives nullptr at once.
QWidget* CTextPropertiesDlg::HelpControlAt(const QPoint& pos) const {
    for (QWidget* p = childAt(pos); p && p != this; p = p->parentWidget())
        if (!p->whatsThis().isEmpty())
            return p;
    return nullptr;
}

void CTextPropertiesDlg::ShowHelpOf(QWidget* pControl, const QPoint& global) {
    QWhatsThis::showText(global, pControl->whatsThis(), pControl);
}

void CTextPropertiesDlg::contextMenuEvent(QContextMenuEvent* e) {
    // pos is relative to the dialog, as childAt needs it, while the menu and the help window take
    // the global point.
    QWidget* pControl = HelpControlAt(e->pos());
    if (!pControl) {
        QDialog::contextMenuEvent(e);
        return;
    }
    if (s_fnWhatsThisMenu(this, e->globalPos()))
        ShowHelpOf(pControl, e->globalPos());
}

// Any key but F1, and F1 on a control without help, goes on to QDialog, which handles Enter and
// Escape.
void CTextPropertiesDlg::keyPressEvent(QKeyEvent* e) {
    QWidget* pFocus = focusWidget();
    if (e->key() == Qt::Key_F1 && pFocus && !pFocus->whatsThis().isEmpty()) {
        // A key press carries no mouse position, so the help appears at the centre of the focused
        // control.
        ShowHelpOf(pFocus, pFocus->mapToGlobal(pFocus->rect().center()));
        return;
    }
    QDialog::keyPressEvent(e);
}
