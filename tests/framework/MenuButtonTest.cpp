// The ">" buttons: their menus, the pieces they put into an edit combo at the remembered
// selection, Escape and the help item leaving the field alone, and the arrow's look.
#include "framework/MenuButton.h"
#include "framework/EditCombo.h"
#include "framework/Help.h"
#include "framework/Ids.h"
#include "framework/MenuPieces.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

// Once the menu is open: picks the item with id nItem by keys (0: Escape).
void AnswerMenu(int nItem, QString* pSeen = nullptr) {
    // Has to be called before the menu opens, because opening it blocks the caller. The zero timer
    // then fires inside the menu's own event loop. pSeen must stay alive until that happens.
    QTimer::singleShot(0, [nItem, pSeen] {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(pMenu);
        // Records the menu as one string, each item's text followed by ";" and a separator as "|".
        if (pSeen)
            for (QAction* a : pMenu->actions())
                *pSeen += a->isSeparator() ? QStringLiteral("|") : a->text() + u';';
        if (nItem == 0) {
            QTest::keyClick(pMenu, Qt::Key_Escape);
            return;
        }
        // The item's id is stored in the action's data. Return triggers whichever action is
        // active.
        for (QAction* a : pMenu->actions())
            if (a->data().toInt() == nItem)
                pMenu->setActiveAction(a);
        QTest::keyClick(pMenu, Qt::Key_Return);
    });
}

// A combo with its ">" button, as the find dialogs have them.
struct CField {
    // Parent of the combo and the button, which are deleted with it.
    QWidget w;
    CEditCombo* pCombo = new CEditCombo(&w);
    CMenuButton* pButton = new CMenuButton(&w);
    // Read at each click, so a test can choose another menu after construction.
    int nMenu = IDM_REGEXP;
    CField() {
        auto* pLayout = new QHBoxLayout(&w);
        pLayout->addWidget(pCombo);
        pLayout->addWidget(pButton);
        // A null piece means that nothing is to be inserted, and the combo stays as it is.
        QObject::connect(pButton, &QPushButton::clicked, pButton, [this] {
            if (const CMenuPiece* pPiece = ChooseMenuPiece(nMenu, pButton))
                pCombo->InsertPiece(*pPiece);
        });
        w.show();
        w.activateWindow();
    }
    // Types text, selects [lo, hi) with the keys, then presses the button with the mouse.
    void TypeSelectAndPress(const QString& text, int lo, int hi, int nItem) {
        pCombo->setFocus();
        QTRY_VERIFY(pCombo->lineEdit()->hasFocus());
        QTest::keyClicks(pCombo->lineEdit(), text);
        // From Home, lo plain steps reach the start and hi - lo shifted steps extend the
        // selection. With "foo bar", 4 and 7 this selects "bar".
        QTest::keyClick(pCombo->lineEdit(), Qt::Key_Home);
        for (int i = 0; i < lo; ++i)
            QTest::keyClick(pCombo->lineEdit(), Qt::Key_Right);
        for (int i = lo; i < hi; ++i)
            QTest::keyClick(pCombo->lineEdit(), Qt::Key_Right, Qt::ShiftModifier);
        // Queued before the click, since the click does not return until the menu has closed.
        AnswerMenu(nItem);
        QTest::mouseClick(pButton, Qt::LeftButton);
    }
};

} // namespace

class MenuButtonTest : public QObject {
    Q_OBJECT
private slots:
    void menusHoldTheirItems();
    void piecesGoInAtTheRememberedSelection_data();
    void piecesGoInAtTheRememberedSelection();
    void escapeAndHelpLeaveTheField();
    void downOpensTheList();
    void lineEditHelpers();
    void screenshotOfAnOpenMenu();
};

void MenuButtonTest::menusHoldTheirItems() {
    // Every menu item inserts a piece, except "More..." (help) and menu 198 (sets the field).
    for (int nMenu :
         {IDM_ESCAPES, IDM_PRINTCODES, IDM_REGEXP, IDM_TAGGED, IDM_TOOLARGS, IDM_STRUCTTYPES}) {
        QVERIFY(!MenuItems(nMenu).empty());
        for (const CMenuItemDef& item : MenuItems(nMenu))
            if (item.m_nID)
                QVERIFY2(FindMenuPiece(nMenu, item.m_nID), item.m_pszText);
    }
    QCOMPARE(int(MenuItems(IDM_TOOLDIR).size()), 3);
    // This menu has items but no pieces, so the lookup has to return null.
    QVERIFY(!FindMenuPiece(IDM_TOOLDIR, 1));
    QCOMPARE(QString::fromLatin1(MenuItems(IDM_TAGGED).front().m_pszText), "Last match");
    QCOMPARE(FindMenuPiece(IDM_TAGGED, 10)->m_text, "\\0");
    // An unknown menu number gives an empty list rather than a failure.
    QVERIFY(MenuItems(4711).empty());

    CField f;
    QString seen;
    AnswerMenu(0, &seen);
    // 0 is the result for a menu dismissed without a choice, so no selectable item may use it as
    // its id.
    QCOMPARE(TrackMenu(IDM_PRINTCODES, f.pButton), 0);
    QCOMPARE(seen, "File Name;Path Name;Page Number;Current Time;Current Date;|Left Align;"
                   "Center Align;Right Align;");
    seen.clear();
    AnswerMenu(0, &seen);
    TrackMenu(IDM_ESCAPES, f.pButton);
    // The tab splits an item into its label and the right-hand column, where the inserted
    // characters are shown.
    QCOMPARE(seen, "Backslash\t\\;New Line\t\\n;Tabulator\t\\t;");
    AnswerMenu(7);
    QCOMPARE(TrackMenu(IDM_STRUCTTYPES, f.pButton), 7);
}

// lo and hi bound the selection before the press; caret is the expected position in the result.
// Equal bounds mean a plain insertion.
void MenuButtonTest::piecesGoInAtTheRememberedSelection_data() {
    QTest::addColumn<int>("nMenu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<int>("nItem");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("caret");
    QTest::newRow("selected word becomes ^")
        << IDM_REGEXP << "foo bar" << 4 << 7 << 1 << "foo ^" << 5;
    // "[^]" goes in at 1 and the caret moves two characters into it, to 3, just before the closing
    // bracket.
    QTest::newRow("[^] with the caret inside") << IDM_REGEXP << "ab" << 1 << 1 << 5 << "a[^]b" << 3;
    QTest::newRow("[] between the brackets") << IDM_REGEXP << "" << 0 << 0 << 4 << "[]" << 1;
    QTest::newRow("repeat after the brace") << IDM_REGEXP << "x" << 1 << 1 << 17 << "x{ , }" << 2;
    // The selected "a" is replaced by two backslashes, written as four in the source, and the
    // caret ends behind them at 2.
    QTest::newRow("backslash pair") << IDM_REGEXP << "a" << 0 << 1 << 11 << "\\\\" << 2;
    QTest::newRow("escape menu: caret after") << IDM_ESCAPES << "ab" << 1 << 1 << 2 << "a\\nb" << 3;
    QTest::newRow("last match") << IDM_TAGGED << "x" << 1 << 1 << 10 << "x\\0" << 3;
    QTest::newRow("char() inside the parentheses")
        << IDM_STRUCTTYPES << "" << 0 << 0 << 1 << "char()" << 5;
    // The piece starts at 3 and the caret stands three characters into it, between the parentheses
    // at 6.
    QTest::newRow("u2() inside") << IDM_STRUCTTYPES << "12 " << 3 << 3 << 3 << "12 u2()" << 6;
}

void MenuButtonTest::piecesGoInAtTheRememberedSelection() {
    QFETCH(int, nMenu);
    QFETCH(QString, text);
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(int, nItem);
    CField f;
    f.nMenu = nMenu;
    f.TypeSelectAndPress(text, lo, hi, nItem);
    // QTEST compares with the column of that name in the current row.
    QTEST(f.pCombo->currentText(), "result");
    QTEST(f.pCombo->lineEdit()->cursorPosition(), "caret");
    // The offscreen platform does not give the window back its activation after a popup.
    f.w.activateWindow();
    QTRY_VERIFY(f.pCombo->lineEdit()->hasFocus());
}

void MenuButtonTest::escapeAndHelpLeaveTheField() {
    QList<QUrl> opened;
    // The opener captures a local list, so the previous one is restored before the test returns.
    ZHelpOpener previous = SetHelpOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    CField f;
    f.TypeSelectAndPress("foo bar", 0, 3, 0);
    QCOMPARE(f.pCombo->currentText(), "foo bar");
    // After Escape the remembered selection must still be 0 to 3, ready for the next press.
    QCOMPARE(f.pCombo->SelStart(), 0);
    QCOMPARE(f.pCombo->SelEnd(), 3);
    QVERIFY(opened.isEmpty());
    // The help item opens the manual at the RegExp topic and must not be treated as a piece.
    AnswerMenu(20); // "More..."
    QTest::mouseClick(f.pButton, Qt::LeftButton);
    QCOMPARE(f.pCombo->currentText(), "foo bar");
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0].fragment(), "RegExp");
    SetHelpOpener(previous);
}

void MenuButtonTest::downOpensTheList() {
    CField f;
    f.pCombo->addItems({"one", "two"});
    f.pCombo->setCurrentIndex(0);
    f.pCombo->setFocus();
    QTRY_VERIFY(f.pCombo->lineEdit()->hasFocus());
    QTest::keyClick(f.pCombo->lineEdit(), Qt::Key_Down);
    QTRY_VERIFY(f.pCombo->view()->isVisible());
    // An ordinary combo box would step to "two" on Down.
    QCOMPARE(f.pCombo->currentText(), "one"); // opened, not stepped
    f.pCombo->hidePopup();
}

void MenuButtonTest::lineEditHelpers() {
    QLineEdit edit;
    edit.setText("abcd");
    // The arguments are start and length, so this selects "bc", which becomes "\1".
    edit.setSelection(1, 2);
    ReplaceSelectionWithPiece(&edit, *FindMenuPiece(IDM_TAGGED, 1));
    QCOMPARE(edit.text(), "a\\1d");
    edit.setCursorPosition(0);
    // Appending ignores the caret at 0. The text has 4 characters, a space and "$FD" add 4 more,
    // and the caret ends at 8.
    AppendPiece(&edit, *FindMenuPiece(IDM_TOOLARGS, 2));
    QCOMPARE(edit.text(), "a\\1d $FD");
    QCOMPARE(edit.cursorPosition(), 8);
}

void MenuButtonTest::screenshotOfAnOpenMenu() {
    CField f;
    f.w.resize(260, 40);
    QImage shot;
    // The menu blocks the click below, so the picture is taken from a timer. The lambda may fill
    // shot by reference because the click returns only after the menu has closed.
    QTimer::singleShot(0, [&] {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(pMenu);
        pMenu->setActiveAction(pMenu->actions().at(4));
        shot = pMenu->grab().toImage();
        QTest::keyClick(pMenu, Qt::Key_Escape);
    });
    QTest::mouseClick(f.pButton, Qt::LeftButton);
    // Still null if the timer never reached the grab, for instance because no menu opened.
    QVERIFY(!shot.isNull());
    QVERIFY(shot.save("/tmp/zandrel-menu177.png"));
    QVERIFY(f.pButton->grab().toImage().save("/tmp/zandrel-menubutton.png"));
}

QTEST_MAIN(MenuButtonTest)
#include "MenuButtonTest.moc"
