// The text edit commands in the running editor, driven by keys and menu clicks: indent and
// unindent, the "Format selection" items with their prompts, Sort, Insert file as Text, help on
// the word at the caret, the text compare and the Properties dialog.
#include "ShellTestApp.h"
#include "TypeChars.h"

#include "framework/AppSettings.h"
#include "framework/Beep.h"
#include "framework/DocTemplate.h"
#include "framework/FileDialog.h"
#include "framework/Help.h"
#include "framework/Ids.h"
#include "framework/MenuButton.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "framework/ProfileSections.h"
#include "shell/MainFrame.h"
#include "shell/ZandrelApp.h"
#include "syntax/SyntaxList.h"
#include "text/PlovDoc.h"
#include "text/TextPropertiesDlg.h"
#include "textview/PlovView.h"
#include "textview/SortDlg.h"
#include "textview/TextCompareDlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Clicks the menu bar's title, then each item of the path (sub-menus open on their click).
bool ClickMenuPath(const QStringList& path) {
    // Titles and items are matched by their whole text, with "&" and any tab and shortcut. On
    // false, menus opened so far stay open and the caller has to close them.
    QMenuBar* pBar = Main()->menuBar();
    QMenu* pMenu = nullptr;
    for (QAction* pTop : pBar->actions())
        if (pTop->text() == path.first())
            pMenu = pTop->menu();
    if (!pMenu)
        return false;
    QTest::mouseClick(pBar, Qt::LeftButton, {}, pBar->actionGeometry(pMenu->menuAction()).center());
    if (!QTest::qWaitFor([&] { return pMenu->isVisible(); }))
        return false;
    for (qsizetype i = 1; i < path.size(); ++i) {
        QAction* pAction = MenuItem(pMenu, path[i]);
        if (!pAction || !pAction->isEnabled())
            return false;
        const QPoint at = pMenu->actionGeometry(pAction).center();
        // A menu follows the pointer to find its current item, so the move comes before the click.
        QTest::mouseMove(pMenu, at);
        // If the item opens a modal dialog, this click returns only after the dialog has closed.
        // Whatever is to act on the dialog must be armed with WhenShown() before this call.
        QTest::mouseClick(pMenu, Qt::LeftButton, {}, at);
        // A path that ends on a sub-menu leaves that sub-menu open as the active popup, which
        // formatItemsShowTheirPrompts() relies on.
        if (QMenu* pSub = pAction->menu()) {
            if (!QTest::qWaitFor([&] { return pSub->isVisible(); }))
                return false;
            pMenu = pSub;
        }
    }
    return true;
}

// Runs fn on the next modal dialog (or popup menu) once it shows.
void WhenShown(std::function<void(QWidget*)> fn, bool bPopup = false) {
    // The call returns at once; the timer then looks every 10 ms, also from within the event loop
    // of the dialog it waits for. Callers capture locals by reference, so the dialog has to come
    // and go before they return.
    auto* pTimer = new QTimer;
    pTimer->setInterval(10);
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, fn, bPopup] {
        QWidget* p = bPopup ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
        if (!p || !p->isVisible())
            return;
        // Stopped before fn runs, because fn may open a popup or spin the event loop, and a
        // further timeout would call it a second time. The timer is inside its own signal here,
        // hence deleteLater().
        pTimer->stop();
        pTimer->deleteLater();
        fn(p);
    });
    pTimer->start();
}

// Controls are found by object name, which in these dialogs is a number; "1" is the button that
// accepts the dialog.
QPushButton* Button(QWidget* pDlg, const char* name) {
    return pDlg->findChild<QPushButton*>(QString::fromLatin1(name));
}

// A key as a person presses it: the accelerators' states are current (the frame's update
// step runs on a timer and before menus open).
void Press(QWidget* pTarget, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QApplication::setActiveWindow(Main());
    Main()->CmdUI().UpdateAll();
    QTest::keyClick(pTarget, key, mods);
}

// The result of save() is not looked at, so a missing folder costs the picture and not the test.
void Shot(QWidget* p, const char* name) {
    p->grab().save(QStringLiteral("/tmp/w19/%1.png").arg(QString::fromLatin1(name)));
}

// The length is passed along, so the copy holds the document's raw bytes, in its own encoding,
// even past a zero byte.
QByteArray TextOf(CPlovDoc* pDoc) {
    return QByteArray(pDoc->Core().Text(), pDoc->Core().Length());
}

} // namespace

// All tests share one application and one main window, set up in initTestCase(). Each opens its
// own documents from files in m_dir, and cleanup() closes them after every test function or data
// row, also after a failed one, so no window is left to the next.
class EditCommandsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString Write(const QString& name, const QByteArray& bytes) {
        return WriteIn(m_dir, name, bytes);
    }
    // A window on a file of these bytes; the view has the focus.
    CPlovView* Open(const QString& name, const QByteArray& bytes) {
        auto* pDoc = qobject_cast<CPlovDoc*>(App()->OpenDocumentFile(Write(name, bytes)));
        // The cast also gives null when the file opens as another kind of document, so the tests
        // check the result before using it.
        if (!pDoc)
            return nullptr;
        auto* pView = qobject_cast<CPlovView*>(pDoc->GetFirstView());
        QApplication::setActiveWindow(Main());
        pView->setFocus();
        // Lets the pending activation and focus events arrive before the first key is sent.
        QApplication::processEvents();
        return pView;
    }
    static CPlovDoc* Doc(CPlovView* pView) { return pView->GetDocument(); }

private slots:
    void initTestCase();
    void cleanup() { CloseAll(); }
    void tabAndShiftTabIndentWholeLines();
    void formatItemsRewriteTheSelection_data();
    void formatItemsRewriteTheSelection();
    void formatItemsShowTheirPrompts();
    void sortDialog();
    void sortDialogRefusesAnEmptySeparator();
    void insertFileAsText_data();
    void insertFileAsText();
    void f1HelpOnTheWord();
    void f1ManPageOpensInATextWindow();
    void compareMarksAndTiles();
    void compareDialogKeepsBadStartLines();
    void propertiesDialog();
    void propertiesLanguageAndTabSize();
};

void EditCommandsTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    // InitInstance() comes before the first use of Main(). If a check fails here, Qt Test does not
    // run the test functions at all.
    QVERIFY(App()->InitInstance());
    QVERIFY(QTest::qWaitForWindowExposed(Main()));
    Main()->resize(900, 700);
}

void EditCommandsTest::tabAndShiftTabIndentWholeLines() {
    CPlovView* v = Open("indent.txt", "a\nb\nc\nd");
    QVERIFY(v);
    Press(v, Qt::Key_Home, Qt::ControlModifier);
    // Three steps down select bytes 0 to 6, up to the start of "d". That line has no selected
    // character, so it is not indented; the three new tabs move the end from 6 to 9.
    for (int i = 0; i < 3; ++i)
        Press(v, Qt::Key_Down, Qt::ShiftModifier);
    Press(v, Qt::Key_Tab);
    QCOMPARE(TextOf(Doc(v)), QByteArray("\ta\n\tb\n\tc\nd"));
    QCOMPARE(v->SelStart(), 0);
    QCOMPARE(v->SelEnd(), 9); // the three lines stay selected
    Press(v, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(TextOf(Doc(v)), QByteArray("a\nb\nc\nd"));
    QCOMPARE(v->SelEnd(), 6);
    Press(v, Qt::Key_Tab);
    Press(v, Qt::Key_U, Qt::ControlModifier); // Ctrl+U: the same as Shift+Tab
    QCOMPARE(TextOf(Doc(v)), QByteArray("a\nb\nc\nd"));
    Press(v, Qt::Key_Z, Qt::ControlModifier); // one Undo: the whole unindent
    QCOMPARE(TextOf(Doc(v)), QByteArray("\ta\n\tb\n\tc\nd"));
    // Without a selection Tab types a tab; Shift+Tab inside a line takes its leading tab.
    Press(v, Qt::Key_End, Qt::ControlModifier);
    Press(v, Qt::Key_Tab);
    QCOMPARE(TextOf(Doc(v)), QByteArray("\ta\n\tb\n\tc\nd\t"));
    // From the end of the last line the caret goes up into "\tc", so only that line loses its tab
    // while "a" and "b" keep theirs.
    Press(v, Qt::Key_Up);
    Press(v, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(TextOf(Doc(v)), QByteArray("\ta\n\tb\nc\nd\t"));
    Press(v, Qt::Key_Backtab, Qt::ShiftModifier); // no tab left: nothing happens
    QCOMPARE(TextOf(Doc(v)), QByteArray("\ta\n\tb\nc\nd\t"));
}

// The expected texts hold for tab stops every 4 columns, which the test sets. Eight spaces make
// two tabs; in "ab\tc" the tab stands at column 2 and reaches column 4, so it becomes two spaces.
// The byte E9 before a line feed is not valid UTF-8, so the case rows cover a single-byte text: E9
// and C9 are the two cases of one letter.
void EditCommandsTest::formatItemsRewriteTheSelection_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("tabify eight spaces")
        << QByteArray("        x\n") << "Tabify" << QByteArray("\t\tx\n");
    QTest::newRow("tabify tab and four")
        << QByteArray("\t    x\n") << "Tabify" << QByteArray("\t\tx\n");
    QTest::newRow("untabify column 2")
        << QByteArray("ab\tc\n") << "Untabify" << QByteArray("ab  c\n");
    QTest::newRow("upper") << QByteArray("abc \xe9\n") << "Make UPPER" << QByteArray("ABC \xc9\n");
    QTest::newRow("lower") << QByteArray("ABC \xc9\n") << "Make lower" << QByteArray("abc \xe9\n");
    QTest::newRow("trim left from 0")
        << QByteArray("  a\n\tb\n") << "Trim Left" << QByteArray("a\nb\n");
    QTest::newRow("trim right") << QByteArray("ab   \n") << "Trim Right" << QByteArray("ab\n");
}

void EditCommandsTest::formatItemsRewriteTheSelection() {
    QFETCH(QByteArray, text);
    QFETCH(QString, item);
    QFETCH(QByteArray, expected);
    CPlovView* v = Open("format.txt", text);
    QVERIFY(v);
    // Set on the document itself, so the rows do not depend on the tab size a new document starts
    // with.
    Doc(v)->Core().m_nTabSize = 4;
    // Nothing selected: the items are disabled.
    QVERIFY(!ClickMenuPath({"&Edit", "Format selection", item}));
    // The refused click left the Edit menu and its sub-menu open. Each Escape closes one of them,
    // the inner one first.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    Press(v, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(ClickMenuPath({"&Edit", "Format selection", item}));
    QTRY_COMPARE(TextOf(Doc(v)), expected);
    // A single Undo has to bring back the whole text, so each item must make its change as one
    // undo step.
    Press(v, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(TextOf(Doc(v)), text);
}

void EditCommandsTest::formatItemsShowTheirPrompts() {
    CPlovView* v = Open("prompts.txt", "abc\n");
    QVERIFY(v);
    Press(v, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(ClickMenuPath({"&Edit", "Format selection"}));
    auto* pSub = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(pSub);
    const QList<std::pair<QString, QString>> prompts = {
        {"Tabify", "Replaces spaces with tabs where available"},
        {"Untabify", "Replaces tabs with spaces"},
        {"Make UPPER", "Makes the selection Uppercase"},
        {"Make lower", "Makes the selection lowercase"},
        {"Trim Left", "Removes all the tabs and spaces from the beginning of the line(s)"},
        {"Trim Right", "Removes all the tabs and spaces from the end of the line(s)"},
        {"Sort", "Sorts text"},
    };
    for (const auto& [item, prompt] : prompts) {
        QAction* pAction = MenuItem(pSub, item);
        QVERIFY2(pAction, qPrintable(item));
        // Hovering is enough: the menu sends the item's status tip to the main window, and the
        // check retries until the status bar shows it.
        QTest::mouseMove(pSub, pSub->actionGeometry(pAction).center());
        QTRY_COMPARE(Main()->statusBar()->currentMessage(), prompt);
    }
    Shot(Main(), "format-menu");
    QTest::keyClick(pSub, Qt::Key_Escape);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    // This item lies outside the sub-menu, so its prompt is read from the action instead of by
    // hovering.
    QCOMPARE(Main()->CmdUI().FindAction(ID_EDIT_INSERTFILE)->statusTip(),
             QString("Inserts the content of a file at the current cursor location"));
}

void EditCommandsTest::sortDialog() {
    CPlovView* v = Open("sort.txt", "c,a,b");
    QVERIFY(v);
    Press(v, Qt::Key_A, Qt::ControlModifier);
    // The handler only records what it saw, and the checks follow outside. A failing QVERIFY
    // inside the lambda would leave just the lambda, with the dialog still open and the test
    // waiting in it.
    bool bSeen = false;
    WhenShown([&](QWidget* pDlg) {
        bSeen = pDlg->objectName() == "187" && pDlg->windowTitle() == "Sort selection...";
        Shot(pDlg, "sort-dialog");
        QTest::mouseClick(Button(pDlg, "1"), Qt::LeftButton);
    });
    QVERIFY(ClickMenuPath({"&Edit", "Format selection", "Sort"}));
    QTRY_VERIFY(bSeen);
    // The dialog was accepted as it opened, so it starts with a comma as separator. Every item is
    // written with its separator and a line feed, also "b", which had no comma after it in
    // "c,a,b".
    QTRY_COMPARE(TextOf(Doc(v)), QByteArray("a,\nb,\nc,\n"));
    Press(v, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(TextOf(Doc(v)), QByteArray("c,a,b"));

    // Duplicates that differ in case, the separator chosen from the ">" menu: New Line.
    Doc(v)->Core().SetText(qstrdup("b\nB\na"), 5);
    Press(v, Qt::Key_A, Qt::ControlModifier);
    QString separator;
    WhenShown([&](QWidget* pDlg) {
        auto* pEdit = pDlg->findChild<QLineEdit*>("1060");
        pEdit->setFocus();
        pEdit->selectAll();
        // Armed before the ">" button is clicked, because the click comes back only once the menu
        // is closed. A menu is a popup and not a modal dialog, hence the last argument.
        WhenShown(
            [](QWidget* pMenu) {
                auto* p = qobject_cast<QMenu*>(pMenu);
                QAction* pItem = MenuItem(p, "New Line\t\\n");
                QTest::mouseClick(p, Qt::LeftButton, {}, p->actionGeometry(pItem).center());
            },
            true);
        QTest::mouseClick(pDlg->findChild<QPushButton*>("1002"), Qt::LeftButton);
        // Read after the menu has closed, so it holds the choice: the two characters backslash and
        // "n", not a real line feed.
        separator = pEdit->text();
        QTest::mouseClick(pDlg->findChild<QCheckBox*>("1068"), Qt::LeftButton);
        QTest::mouseClick(pDlg->findChild<QCheckBox*>("1069"), Qt::LeftButton);
        QTest::keyClick(pDlg, Qt::Key_Return); // "&Sort" is the default button
    });
    QVERIFY(ClickMenuPath({"&Edit", "Format selection", "Sort"}));
    // With both boxes checked "b" and "B" count as the same item and the first one stays. The
    // separator is a line feed already, so no second one follows it.
    QTRY_COMPARE(TextOf(Doc(v)), QByteArray("a\nb\n"));
    QCOMPARE(separator, QString("\\n"));

    // A UTF-8 file ignoring case: ASCII letters fold, Ø (C3 98) stays before あ (E3 81 82).
    v = Open("sort-utf8.txt", "\xe3\x81\x82,\xc3\x98,b,B");
    QVERIFY(v);
    QCOMPARE(Doc(v)->Core().Encoding(), ETextEncoding::Utf8);
    Press(v, Qt::Key_A, Qt::ControlModifier);
    WhenShown([&](QWidget* pDlg) {
        QTest::mouseClick(pDlg->findChild<QCheckBox*>("1068"), Qt::LeftButton);
        QTest::mouseClick(pDlg->findChild<QCheckBox*>("1069"), Qt::LeftButton);
        QTest::keyClick(pDlg, Qt::Key_Return);
    });
    QVERIFY(ClickMenuPath({"&Edit", "Format selection", "Sort"}));
    // "B" is dropped as a duplicate of "b", and the rest is in byte order: 62, C3, E3. The comma
    // separates again, although the run before chose a line feed.
    QTRY_COMPARE(TextOf(Doc(v)), QByteArray("b,\n\xc3\x98,\n\xe3\x81\x82,\n"));

    // A typed separator is looked for as the document's bytes: · is C2 B7 here, B7 alone would
    // cut the characters.
    Doc(v)->Core().SetText(qstrdup("c\xc2\xb7"
                                   "a\xc2\xb7"
                                   "b"),
                           7);
    Press(v, Qt::Key_A, Qt::ControlModifier);
    WhenShown([&](QWidget* pDlg) {
        auto* pEdit = pDlg->findChild<QLineEdit*>("1060");
        pEdit->setFocus();
        pEdit->selectAll();
        TypeChars(pEdit, QString::fromUtf8("\xc2\xb7"));
        QTest::keyClick(pDlg, Qt::Key_Return);
    });
    QVERIFY(ClickMenuPath({"&Edit", "Format selection", "Sort"}));
    QTRY_COMPARE(TextOf(Doc(v)), QByteArray("a\xc2\xb7\nb\xc2\xb7\nc\xc2\xb7\n"));
}

void EditCommandsTest::sortDialogRefusesAnEmptySeparator() {
    CPlovView* v = Open("sort2.txt", "y,x");
    QVERIFY(v);
    Press(v, Qt::Key_A, Qt::ControlModifier);
    // Stands in for the message box and answers OK, so the handler goes on without a second dialog
    // to close.
    CMessageBoxRecorder boxes(ZID_OK);
    bool bStayed = false;
    WhenShown([&](QWidget* pDlg) {
        auto* pEdit = pDlg->findChild<QLineEdit*>("1060");
        pEdit->clear();
        QTest::mouseClick(Button(pDlg, "1"), Qt::LeftButton);
        // Taken while the dialog is still up: it must stay open with the focus back in the empty
        // field. The Escape after it then ends the dialog without sorting.
        bStayed = pDlg->isVisible() && pDlg->focusWidget() == pEdit;
        QTest::keyClick(pDlg, Qt::Key_Escape);
    });
    QVERIFY(ClickMenuPath({"&Edit", "Format selection", "Sort"}));
    QTRY_COMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().m_strText,
             QString("Please specify the character(s) that separates the items to be sorted"));
    QCOMPARE(boxes.Last().m_strCaption, QString("Sorting"));
    QCOMPARE(boxes.Last().m_nIcon, ZMB_ICONINFORMATION);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(bStayed);
    QCOMPARE(TextOf(Doc(v)), QByteArray("y,x"));
}

// Each row inserts its bytes between "a" and "b". A last line without a line feed gets one, so
// "one" gives "aone\nb", and CR LF becomes LF. The refused rows expect the text to stay "ab".
// Bytes with zeros in them are given with their length, as the array would otherwise end at the
// first zero.
void EditCommandsTest::insertFileAsText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty file") << QByteArray() << true << QByteArray("ab") << "";
    QTest::newRow("no final line feed") << QByteArray("one") << true << QByteArray("aone\nb") << "";
    QTest::newRow("CR LF lines") << QByteArray("x\r\ny\r\n") << true << QByteArray("ax\ny\nb")
                                 << "";
    QTest::newRow("binary") << QByteArray("\x01\x00\x02", 3) << true << QByteArray("ab")
                            << "Cannot insert binary files!";
    QTest::newRow("difference file") << QByteArray("zvd2\0\0\0\0", 8) << true << QByteArray("ab")
                                     << "Cannot insert binary files!";
    QTest::newRow("missing") << QByteArray() << false << QByteArray("ab")
                             << "Cannot open the file for read";
}

void EditCommandsTest::insertFileAsText() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, exists);
    QFETCH(QByteArray, expected);
    QFETCH(QString, message);
    CPlovView* v = Open("target.txt", "ab");
    QVERIFY(v);
    Press(v, Qt::Key_Home);
    Press(v, Qt::Key_Right);
    // The file "none.txt" is not written by this test, so the path leads nowhere and the open has
    // to fail.
    const QString path = exists ? Write("inserted.bin", bytes) : m_dir.filePath("none.txt");
    QString caption;
    SetFileDialogAnswerer([&](EFileDialog, const QString& c, const QString&) {
        caption = c;
        return path;
    });
    CMessageBoxRecorder boxes(ZID_OK);
    QVERIFY(ClickMenuPath({"&Edit", "Insert file as Text..."}));
    QTRY_COMPARE(TextOf(Doc(v)), expected);
    // In the rows that change nothing the text matches at once, without any waiting, so events
    // still pending are handled here before the boxes are counted.
    QApplication::processEvents();
    // The answerer refers to locals of this function and must be gone before they are.
    SetFileDialogAnswerer({});
    if (message.isEmpty()) {
        QCOMPARE(boxes.Count(), 0);
    } else {
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().m_strText, message);
        QCOMPARE(boxes.Last().m_strCaption, QString("Insert error:"));
    }
}

void EditCommandsTest::f1HelpOnTheWord() {
    QList<QUrl> opened;
    // The opener only notes each address and reports success, so no browser starts. The previous
    // one is put back at the end.
    const ZHelpOpener previous = SetHelpOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    // "None": nothing happens.
    CPlovView* v = Open("plain.zzz", "printf here");
    QVERIFY(v);
    QCOMPARE(Doc(v)->Store().m_nSyntax, 0);
    Press(v, Qt::Key_F1);
    QCOMPARE(opened.size(), 0);
    CloseAll();

    CPlovView* c = Open("code.cpp", "int x = printf(s);");
    QVERIFY(c);
    QVERIFY(Doc(c)->Store().m_nSyntax > 0);
    // The help setting is stored under the syntax's name, so the name is taken from the syntax the
    // document really got.
    const std::string name(SynView(CSyntaxList::App().At(Doc(c)->Store().m_nSyntax).m_szName));
    QVERIFY(SetSyntaxHelpFile(AppProfile(), name, "https://example.org/find?q=%s&x=1"));
    c->SetSelection(14, 14); // just after the word: the byte before it counts
    Press(c, Qt::Key_F1);
    QCOMPARE(opened.size(), 1);
    // The word takes the place of "%s" and the rest of the address stays as it is. In "int x =
    // printf(s);" the word covers bytes 8 to 14, which F1 also leaves selected.
    QCOMPARE(opened[0].toString(), QString("https://example.org/find?q=printf&x=1"));
    QCOMPARE(c->SelStart(), 8);
    QCOMPARE(c->SelEnd(), 14);
    // A local HTML file is opened at the keyword's anchor.
    const QString page = Write("ref.html", "<html><a name=\"printf\">printf</a></html>");
    QVERIFY(SetSyntaxHelpFile(AppProfile(), name, page.toStdString()));
    Press(c, Qt::Key_F1);
    QCOMPARE(opened.size(), 2);
    // The word travels as the fragment of the address, apart from the file's path, so the two are
    // compared separately.
    QCOMPARE(opened[1].fragment(), QString("printf"));
    QCOMPARE(opened[1].toLocalFile(), page);
    // A file that is not there: the manual instead. No word at the caret: the manual.
    QVERIFY(SetSyntaxHelpFile(AppProfile(), name, m_dir.filePath("gone.html").toStdString()));
    Press(c, Qt::Key_F1);
    QCOMPARE(opened.size(), 3);
    QVERIFY(opened[2].toLocalFile().endsWith("/Zandrel.html"));
    c->SetSelection(5, 5); // "= " around
    Press(c, Qt::Key_F1);
    QCOMPARE(opened.size(), 4);
    QVERIFY(opened[3].toLocalFile().endsWith("/Zandrel.html"));
    QVERIFY(c->hasFocus());
    SetHelpOpener(previous);
}

void EditCommandsTest::f1ManPageOpensInATextWindow() {
    if (QStandardPaths::findExecutable("man").isEmpty())
        QSKIP("no man on this machine");
    QList<QUrl> opened;
    const ZHelpOpener previous = SetHelpOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    CPlovView* c = Open("man.cpp", "ls nosuchpagexyz");
    QVERIFY(c);
    const std::string name(SynView(CSyntaxList::App().At(Doc(c)->Store().m_nSyntax).m_szName));
    QVERIFY(SetSyntaxHelpFile(AppProfile(), name, "man:"));
    // The page must show up as exactly one more window, so the count is taken just before the key.
    const int before = Main()->MdiArea()->subWindowList().size();
    c->SetSelection(1, 1);
    Press(c, Qt::Key_F1);
    QTRY_COMPARE_WITH_TIMEOUT(Main()->MdiArea()->subWindowList().size(), before + 1, 10000);
    auto* pPage = qobject_cast<CPlovDoc*>(Main()->GetActiveDocument());
    QVERIFY(pPage && pPage != Doc(c));
    QVERIFY(TextOf(pPage).contains("list directory contents"));
    // Man output can mark bold and underlined letters by overstriking with backspaces; the window
    // must hold the plain text.
    QVERIFY(!TextOf(pPage).contains('\b'));
    // The page has a file of its own behind it, which the test removes itself.
    QFile::remove(pPage->GetPathName());
    // A page man does not have: the manual.
    Main()->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(CMdiChildFrame::FrameOf(c)));
    // Byte 5 lies inside the second word, which starts at byte 3.
    c->SetSelection(5, 5);
    Press(c, Qt::Key_F1);
    // One address in all: the count also shows that the page found for "ls" did not go through the
    // opener.
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 10000);
    QVERIFY(opened[0].toLocalFile().endsWith("/Zandrel.html"));
    SetHelpOpener(previous);
}

void EditCommandsTest::compareMarksAndTiles() {
    QByteArray a, b;
    for (int i = 0; i < 30; ++i) {
        a += "line " + QByteArray::number(i) + "\n";
        b += i == 12 ? QByteArray("changed\n") : "line " + QByteArray::number(i) + "\n";
    }
    CPlovView* vb = Open("cmp-b.txt", b);
    CPlovView* va = Open("cmp-a.txt", a);
    QVERIFY(va && vb);
    QApplication::setActiveWindow(Main());
    Main()->MdiArea()->setActiveSubWindow(
        qobject_cast<QMdiSubWindow*>(CMdiChildFrame::FrameOf(va)));
    va->setFocus();
    QStringList listed;
    // The first run starts from the menu, the second from the shortcut with the marks of the first
    // still set.
    for (int run = 0; run < 2; ++run) {
        WhenShown([&](QWidget* pDlg) {
            auto* pList = pDlg->findChild<QComboBox*>("1061");
            listed.clear();
            for (int i = 0; i < pList->count(); ++i)
                listed << pList->itemText(i);
            if (run == 0)
                Shot(pDlg, "compare-dialog");
            QTest::mouseClick(Button(pDlg, "1"), Qt::LeftButton);
        });
        if (run == 0)
            QVERIFY(ClickMenuPath({"&Edit", "Compare...\tCtrl+Shift+C"}));
        else
            Press(va, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The list offers the other open text and not the active one itself.
        QCOMPARE(listed, QStringList{m_dir.filePath("cmp-b.txt")});
        // Only the changed line is marked, in each document, on row 2; a second run leaves
        // only its own marks.
        for (CPlovView* v : {va, vb}) {
            const auto& marks = Doc(v)->Core().m_bookmarks;
            QCOMPARE(int(marks.size()), 1);
            QCOMPARE(marks[0].nRow, 2);
            QCOMPARE(marks[0].nPos, Doc(v)->Core().LineStart(12));
        }
    }
    // F2 walks to the mark and shows its line on the third row of the window.
    Press(va, Qt::Key_Home, Qt::ControlModifier);
    Press(va, Qt::Key_F2);
    QCOMPARE(va->m_nCaret, Doc(va)->Core().LineStart(12));
    QCOMPARE(va->m_nTopLine, 10);
    // Tiled one above the other over the whole area.
    QWidget* fa = CMdiChildFrame::FrameOf(va);
    QWidget* fb = CMdiChildFrame::FrameOf(vb);
    const QRect area = Main()->MdiArea()->viewport()->rect();
    QCOMPARE(fa->width(), area.width());
    QCOMPARE(fb->width(), area.width());
    QCOMPARE(fa->x(), fb->x());
    // Which of the two windows lies on top is left open; they only must not share a position.
    QVERIFY(fa->y() != fb->y());
    // An area of odd height cannot be split evenly, so one pixel of difference is allowed.
    QVERIFY(std::abs(fa->height() + fb->height() - area.height()) <= 1);
    QApplication::processEvents();
    Shot(Main(), "compare-tiled");
}

void EditCommandsTest::compareDialogKeepsBadStartLines() {
    CPlovView* vb = Open("s-b.txt", "x\ny\n");
    CPlovView* va = Open("s-a.txt", "y\n");
    QVERIFY(va && vb);
    CBeepCounter beeps;
    bool bStayed = false;
    WhenShown([&](QWidget* pDlg) {
        auto* pStart = pDlg->findChild<QLineEdit*>("1062");
        // A negative start line is refused: the dialog beeps, stays open and puts the focus back
        // in the field. The same handler then enters a good value, since it runs only once.
        pStart->setText("-1");
        QTest::mouseClick(Button(pDlg, "1"), Qt::LeftButton);
        bStayed = pDlg->isVisible() && pDlg->focusWidget() == pStart;
        pStart->setText("1"); // B from its second line: "y" against "y"
        QTest::mouseClick(Button(pDlg, "1"), Qt::LeftButton);
    });
    Press(va, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(bStayed);
    QCOMPARE(beeps.Count(), 1);
    // If the start line were ignored, "x" would be compared with "y" and marks would appear.
    QVERIFY(Doc(va)->Core().m_bookmarks.empty());
    QVERIFY(Doc(vb)->Core().m_bookmarks.empty());
}

void EditCommandsTest::propertiesDialog() {
    // An untitled document: no file name, "?" saved; three lines of two letters: size 9.
    Press(Main(), Qt::Key_N, Qt::ControlModifier);
    auto* pDoc = qobject_cast<CPlovDoc*>(Main()->GetActiveDocument());
    QVERIFY(pDoc);
    auto* v = qobject_cast<CPlovView*>(pDoc->GetFirstView());
    QTRY_VERIFY(v->hasFocus());
    QTest::keyClicks(v, "ab");
    Press(v, Qt::Key_Return);
    QTest::keyClicks(v, "cd");
    Press(v, Qt::Key_Return);
    QTest::keyClicks(v, "ef");
    Press(v, Qt::Key_Return);
    QString name, saved, size;
    bool bHelpMenu = false;
    // Takes the place of the "What's This?" menu, so no popup waits for a choice. It is a static
    // that refers to a local here, so it is emptied again once the dialog has closed.
    CTextPropertiesDlg::s_fnWhatsThisMenu = [&](QWidget*, const QPoint&) {
        bHelpMenu = true;
        return false;
    };
    WhenShown([&](QWidget* pDlg) {
        name = pDlg->findChild<QLabel*>("1021")->text();
        saved = pDlg->findChild<QLabel*>("1022")->text();
        size = pDlg->findChild<QLabel*>("1023")->text();
        Shot(pDlg, "properties-dialog");
        QWidget* pUnix = pDlg->findChild<QWidget*>("1048");
        QTest::mouseClick(pUnix, Qt::LeftButton); // "UNIX file" toggled
        // A right click on a field offers "What's This?".
        const QPoint at = pUnix->mapTo(pDlg, pUnix->rect().center());
        // The event goes to the dialog itself, so the field's centre is given in the dialog's
        // coordinates and in global ones.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, pDlg->mapToGlobal(at));
        QApplication::sendEvent(pDlg, &menu);
        QTest::mouseClick(Button(pDlg, "1"), Qt::LeftButton);
    });
    const bool unix = pDoc->Store().m_bUnix;
    // Typing has already modified the document. Marking it saved first means that a modified state
    // afterwards can come only from the dialog.
    pDoc->Core().MarkSaved();
    Press(v, Qt::Key_Return, Qt::AltModifier);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    CTextPropertiesDlg::s_fnWhatsThisMenu = {};
    QCOMPARE(name, QString());
    QCOMPARE(saved, QString("?"));
    // Three lines of two letters and one line feed each: 3 * 3 = 9.
    QCOMPARE(size, QString("9"));
    QVERIFY(bHelpMenu);
    QCOMPARE(pDoc->Store().m_bUnix, !unix);
    QVERIFY(pDoc->IsModified()); // the next save differs: the title shows it
    QVERIFY(CMdiChildFrame::FrameOf(v)->windowTitle().contains('*'));
}

void EditCommandsTest::propertiesLanguageAndTabSize() {
    QByteArray text;
    for (int i = 0; i < 200; ++i)
        text += "int a" + QByteArray::number(i) + "; /* a comment */\n";
    CPlovView* v = Open("props.cpp", text);
    QVERIFY(v);
    CPlovDoc* pDoc = Doc(v);
    const QString path = pDoc->GetPathName();
    QVERIFY(pDoc->Store().m_nSyntax > 0);
    v->SetTopLine(50);
    QCOMPARE(v->m_nTopLine, 50);
    CMessageBoxRecorder boxes(ZID_OK);
    QString saved;
    bool bStayed = false;
    WhenShown([&](QWidget* pDlg) {
        saved = pDlg->findChild<QLabel*>("1022")->text();
        auto* pTab = pDlg->findChild<QLineEdit*>("1025");
        // 21 is the first value above the range of 1 to 20. It brings up the message and keeps the
        // dialog open, so 8 can be entered in the same run.
        pTab->setText("21");
        QTest::mouseClick(Button(pDlg, "1"), Qt::LeftButton);
        bStayed = pDlg->isVisible();
        pTab->setText("8");
        pDlg->findChild<QComboBox*>("1020")->setCurrentIndex(0); // "None"
        QTest::mouseClick(Button(pDlg, "1"), Qt::LeftButton);
    });
    QVERIFY(ClickMenuPath({"&View", "Properties\tAlt+Enter"}));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(bStayed);
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().m_strText, QString("Please enter an integer between 1 and 20."));
    QCOMPARE(pDoc->Core().m_nTabSize, 8);
    QCOMPARE(pDoc->Store().m_nSyntax, 0);
    QCOMPARE(v->m_nTopLine, 0);
    QCOMPARE(saved, CTextPropertiesDlg::SavedText(path));
    // The comparison before this one would accept whatever format SavedText() produces; the
    // pattern fixes it as English names, a day of two digits and a year of four.
    QVERIFY(
        QRegularExpression("^[A-Z][a-z]+day, [A-Z][a-z]+ \\d\\d, \\d{4}$").match(saved).hasMatch());
}

int main(int argc, char** argv) {
    QTemporaryDir home;
    // Set before the application is created, so settings, such as the help files written by the F1
    // tests, go to a temporary folder. Both folders are declared before the application and so are
    // removed after it is destroyed.
    SetAppProfileDir(home.path());
    QTemporaryDir appDir;
    // Read before the variable is overwritten below: it still names the folder the syntax files
    // are copied from.
    const QString built = qEnvironmentVariable("ZANDREL_PROGRAM_DIR");
    for (const char* syn : {"C++.syn", "Python.syn"})
        QFile::copy(built + "/" + syn, appDir.filePath(syn));
    // A small page in place of the manual, so the F1 tests find a file of that name in the program
    // folder.
    QFile manual(appDir.filePath("Zandrel.html"));
    manual.open(QIODevice::WriteOnly);
    manual.write("<html><body><a name=\"start\">Zandrel</a></body></html>");
    manual.close();
    qputenv("ZANDREL_PROGRAM_DIR", appDir.path().toLocal8Bit());
    // The application is given the program name alone, so arguments for Qt Test, such as test
    // names, are not taken for its own; qExec() gets them all.
    int nAppArgs = 1;
    CZandrelApp app(nAppArgs, argv);
    EditCommandsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "EditCommandsTest.moc"
