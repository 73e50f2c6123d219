// The editor in one process: opening files by each route, the windows of both kinds, menus
// per window kind, status texts, full screen, the Window-list tilings and Save All.
#include "ShellTestApp.h"

#include "framework/AppSettings.h"
#include "framework/DocTemplate.h"
#include "framework/FileDialog.h"
#include "framework/Help.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "hex/HexDoc.h"
#include "hex/HexFrame.h"
#include "hex/HexView.h"
#include "shell/ChildFrame.h"
#include "shell/CommandLine.h"
#include "shell/FileDlgExt.h"
#include "shell/InstanceChannel.h"
#include "shell/InstanceProtocol.h"
#include "shell/MainFrame.h"
#include "shell/StatusBarEx.h"
#include "shell/WindowListDlg.h"
#include "shell/ZandrelApp.h"
#include "syntax/SyntaxList.h"
#include "text/PlovDoc.h"
#include "textview/PlovView.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {

// Path of the temporary program folder that main() fills. It is set before any test runs, and the
// tests build the paths they expect for started programs, the manual and the uninstall files from
// it.
QString g_appDir;

// One recorded request to start a program. The hook in initTestCase() fills it by brace
// initialisation, so the fields must stay in the order of the hook's parameters: program,
// arguments, working folder.
struct CStart {
    QString m_strProgram;
    QStringList m_args;
    QString m_strDir;
};
// Starts recorded so far, shared by the whole run. cleanup() does not empty it, so a test that
// checks its size clears it first.
QList<CStart> g_starts;

// Reads the titles from the menu bar's actions in display order. The ampersand of each mnemonic
// stays in the text, so expected lists have to spell it as well, as in "&File".
QStringList TopTitles() {
    QStringList titles;
    for (QAction* pAction : Main()->menuBar()->actions())
        titles << pAction->text();
    return titles;
}

} // namespace

// Qt Test runs the private slots in declaration order inside one process, all on the same App()
// and Main(). cleanup() closes the windows, but settings, recent lists, bar visibility and
// installed hooks carry over from one test to the next. A test that changes those puts them back
// or sets what it needs itself, and a new test has to go before the uninstall one.
class ShellWindowsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // The files stay in m_dir until the test object is destroyed, so each test uses file names of
    // its own. A reused name would replace contents an earlier test had opened.
    QString Write(const QString& name, const QByteArray& bytes) {
        return WriteIn(m_dir, name, bytes);
    }

private slots:
    void initTestCase();
    // Qt Test calls this after each function, after each data row, and also after a failed check.
    // Tests may therefore count windows from zero without closing those of the test before.
    void cleanup() { CloseAll(); }
    void opensEachClassByItsRoute_data();
    void opensEachClassByItsRoute();
    void openingTwiceActivatesTheWindow();
    void windowsCarryTheProgramIcon();
    void unreadableFileIsReported();
    void syntaxFilesOfTheProgramFolder();
    void recentFileList();
    void droppedFilesOpen();
    void menusFollowTheWindowKind();
    void statusFollowsTheFocusedView();
    void statusShowsTheCharacterColumnOfUtf8Files();
    void fullScreenRestoresExactlyTheBars();
    void maximizeFollowsTheLastChoice();
    void positionPaneEmptiesWithTheLastWindow();
    void windowMenuListsTheOpenWindows();
    void mainTitleNamesTheFileOnce();
    void screenshotWithMarginCurrentLineAndIcons();
    void windowListTilesTheSelectedWindows();
    void saveAllAsksForEachModifiedText();
    void everyWindowHasItsAutosaveTimer();
    void acceleratorsReachTheirCommands();
    void openCommandRoutesEachChoice();
    void channelOpensWellFormedMessagesOnly();
    void helpCommandsOpenTheManual();
    void uninstallRemovesEverything(); // last: it closes the editor
};

void ShellWindowsTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    // Takes the place of really starting a program: the request is recorded and true reports
    // success. It is installed before InitInstance(), so a start requested while the editor comes
    // up would be recorded too.
    CZandrelApp::s_fnStartDetached = [](const QString& program, const QStringList& args,
                                        const QString& dir) {
        g_starts.append({program, args, dir});
        return true;
    };
    QVERIFY(App()->InitInstance());
    QVERIFY(QTest::qWaitForWindowExposed(Main()));
    // Default settings restore the last run's windows: no new document at start.
    QVERIFY(Main()->MdiArea()->subWindowList().isEmpty());
    // main() copies three definitions into the program folder, so fewer than three means that the
    // folder was not read. Later tests look up C++ by its name and by its filter text.
    QVERIFY(CSyntaxList::App().Count() >= 3);
}

// Each row is one run of opensEachClassByItsRoute(), with cleanup() in between. The column names
// and types must match the QFETCH lines there.
void ShellWindowsTest::opensEachClassByItsRoute_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind"); // text, binary or zvd
    // The single zero byte sits at index 1100 of 1200, past the first 1000 bytes. This row is
    // expected to end up as text once the question is answered with Yes, while the "binary" row
    // has its zero at index 1 and opens as binary.
    QByteArray late(1200, 'a');
    late[1100] = '\0';
    QTest::newRow("empty") << "empty.txt" << QByteArray() << "text";
    QTest::newRow("lone LF") << "lf.cpp" << QByteArray("int a;\nint b;\n") << "text";
    // Two bytes of little-endian byte order mark plus two characters of two bytes give the length
    // 6, which must be passed because the literal contains zeros. The mark makes this text in
    // spite of those zeros. The literal is split because the "a" would otherwise be read as
    // another digit of the \xFE escape.
    QTest::newRow("utf-16") << "u16.txt"
                            << QByteArray("\xFF\xFE"
                                          "a\0b\0",
                                          6)
                            << "text";
    QTest::newRow("zero after 1000 bytes") << "late.txt" << late << "text";
    QTest::newRow("binary") << "b.dat" << QByteArray("\x01\x00\x02", 3) << "binary";
    // These are the same eight bytes as in the "difference file" row, so just the case of the
    // extension decides. The extension is matched in lower case, and this file falls through to
    // the binary window because of its zeros.
    QTest::newRow("upper-case .ZVD") << "d.ZVD" << QByteArray("zvd2\0\0\0\0", 8) << "binary";
    // The counterpart of the row above: the extension fits but the leading "zvd2" is missing, so
    // the contents are judged like those of any other file. It takes both the extension and these
    // bytes to reach the difference tool.
    QTest::newRow(".zvd without magic") << "plain.zvd" << QByteArray("old\r\nnew\r\n") << "text";
    QTest::newRow("difference file") << "d.zvd" << QByteArray("zvd2\0\0\0\0", 8) << "zvd";
}

void ShellWindowsTest::opensEachClassByItsRoute() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    const QString path = Write(name, bytes);
    g_starts.clear();
    CMessageBoxRecorder boxes(ZID_YES); // the NUL question of the late zero
    CDocument* pDoc = App()->OpenDocumentFile(path);
    // A difference file gives no document. OpenDocumentFile() returns null after asking for the
    // external tool to be started, and the test returns here because the checks further down need
    // a document.
    if (kind == QLatin1String("zvd")) {
        QVERIFY(!pDoc);
        QCOMPARE(g_starts.size(), 1);
        QCOMPARE(g_starts[0].m_strProgram, g_appDir + "/zvd");
        QCOMPARE(g_starts[0].m_args, QStringList({"/o", path}));
        QVERIFY(Main()->MdiArea()->subWindowList().isEmpty());
        return;
    }
    QVERIFY(pDoc);
    // A file that gets a window must not start the external tool as well.
    QVERIFY(g_starts.isEmpty());
    CMdiChildFrame* pFrame = CMdiChildFrame::FrameOf(pDoc->GetFirstView());
    QCOMPARE(Main()->GetActiveFrame(), pFrame);
    if (kind == QLatin1String("text")) {
        QVERIFY(qobject_cast<CPlovDoc*>(pDoc));
        QVERIFY(qobject_cast<CChildFrame*>(pFrame));
        QCOMPARE(Main()->GetShownMenuId(), IDR_TEXTTYPE);
        // For a text file the last type is the index of the syntax chosen for its path.
        QCOMPARE(App()->m_nLastType, CPlovDoc::SyntaxForPath(path));
    } else {
        QVERIFY(qobject_cast<CHexDoc*>(pDoc));
        QVERIFY(qobject_cast<CHexFrame*>(pFrame));
        QCOMPARE(Main()->GetShownMenuId(), IDR_BINARYTYPE);
        // Binary is stored as Count(), one past the last valid syntax index, so it cannot be
        // mistaken for a loaded syntax. Code that uses m_nLastType as an index has to check for
        // this value first.
        QCOMPARE(App()->m_nLastType, CSyntaxList::App().Count());
    }
    QCOMPARE(pDoc->GetTitle(), name);
    // An opened file goes to the front of the recent list, whichever kind of window it got.
    QCOMPARE(App()->m_recentFiles.value(0), path);
}

// Opens A, B, A and B again. A repeated open has to return the very same document pointer and
// bring its window to the front, so four calls leave two windows.
void ShellWindowsTest::openingTwiceActivatesTheWindow() {
    const QString a = Write("twice-a.txt", "a\r\n");
    const QString b = Write("twice-b.bin", QByteArray("\0\1", 2));
    CDocument* pA = App()->OpenDocumentFile(a);
    CDocument* pB = App()->OpenDocumentFile(b);
    QVERIFY(pA && pB);
    QCOMPARE(Main()->GetActiveDocument(), pB);
    QCOMPARE(App()->OpenDocumentFile(a), pA);
    QCOMPARE(Main()->GetActiveDocument(), pA);
    // The same file by another spelling of its path.
    QCOMPARE(App()->OpenDocumentFile(m_dir.path() + "/./twice-b.bin"), pB);
    QCOMPARE(Main()->GetActiveDocument(), pB);
    QCOMPARE(Main()->MdiArea()->subWindowList().size(), 2);
}

// Icons are compared by cacheKey(), which copies of one QIcon share. Equal keys show that the main
// window and the document window use the application's icon itself and not one that merely looks
// alike.
void ShellWindowsTest::windowsCarryTheProgramIcon() {
    const QIcon icon = QApplication::windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    // Both the small size for title bars and the large one for desktop shells have to be in the
    // icon. Without them Qt would scale another size.
    QVERIFY(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(256, 256)));
    // The image is ours: the blue page, not the toolkit's logo.
    const QImage img = icon.pixmap(32, 32).toImage();
    QCOMPARE(img.pixelColor(16, 4).blue() > img.pixelColor(16, 4).red(), true);
    CDocument* pDoc = App()->OpenDocumentFile(Write("icon.txt", "x\r\n"));
    QVERIFY(pDoc);
    QCOMPARE(Main()->windowIcon().cacheKey(), icon.cacheKey());
    QCOMPARE(Main()->GetActiveFrame()->windowIcon().cacheKey(), icon.cacheKey());
    // On Wayland the desktop finds a program's icon through this name and its desktop entry, so
    // the window icon alone is not enough there.
    QCOMPARE(QGuiApplication::desktopFileName(), QString("zandrel"));
}

// A failed open returns null, shows exactly one message with the full path, and leaves no empty
// window behind.
void ShellWindowsTest::unreadableFileIsReported() {
    CMessageBoxRecorder boxes;
    const QString missing = m_dir.filePath("missing.txt");
    QVERIFY(!App()->OpenDocumentFile(missing));
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().m_strText, "Cannot open file: " + missing);
    QCOMPARE(boxes.Last().m_strCaption, QStringLiteral("Error:"));
    QCOMPARE(boxes.Last().m_nIcon, ZMB_ICONERROR);
    QVERIFY(Main()->MdiArea()->subWindowList().isEmpty());
}

// A .syn path goes to the syntax editor when it names a loaded definition, in the program folder
// or in the user's data folder. The same contents at another path are an ordinary file. The hook
// receives an index into the syntax list, which the test turns back into a name.
void ShellWindowsTest::syntaxFilesOfTheProgramFolder() {
    const QString own = g_appDir + "/C++.syn";
    QVERIFY(QFile::exists(own));
    QList<int> edited;
    CZandrelApp::s_fnEditSyntax = [&](int nSyntax) {
        edited.append(nSyntax);
        return false;
    };
    QVERIFY(!App()->OpenDocumentFile(own));
    QCOMPARE(edited.size(), 1);
    QCOMPARE(std::string(SynView(CSyntaxList::App().At(edited[0]).m_szName)), "C++");
    // The same file elsewhere is no loaded syntax: a binary window.
    const QString copy = m_dir.filePath("C++.syn");
    QFile::copy(own, copy);
    CDocument* pDoc = App()->OpenDocumentFile(copy);
    QVERIFY(qobject_cast<CHexDoc*>(pDoc));
    // The count is still 1, so opening the copy did not call the hook a second time.
    QCOMPARE(edited.size(), 1);
    // The user's own copy of a loaded definition reaches the editor as well.
    const QString data = m_dir.filePath("data-home");
    // The variable is set while the editor is already running, so this part holds only if the data
    // folder is looked up at the time of the open. It is unset again below so that later tests see
    // the usual folder.
    qputenv("ZANDREL_DATA_HOME", QFile::encodeName(data));
    QDir().mkpath(data);
    QVERIFY(QFile::copy(own, data + "/C++.syn"));
    QVERIFY(!App()->OpenDocumentFile(data + "/C++.syn"));
    qunsetenv("ZANDREL_DATA_HOME");
    QCOMPARE(edited.size(), 2);
    QCOMPARE(std::string(SynView(CSyntaxList::App().At(edited[1]).m_szName)), "C++");
    // Clearing the hook sets up the last check and also drops the lambda, which refers to the
    // local list of this function.
    CZandrelApp::s_fnEditSyntax = nullptr;
    // Without a syntax editor the program's own file opens as binary too.
    QVERIFY(qobject_cast<CHexDoc*>(App()->OpenDocumentFile(own)));
}

void ShellWindowsTest::recentFileList() {
    App()->m_recentFiles.clear();
    QStringList paths;
    for (int i = 0; i < 5; ++i)
        paths << Write(QStringLiteral("recent%1.txt").arg(i), "x\r\n");
    for (const QString& path : paths)
        QVERIFY(App()->OpenDocumentFile(path));
    // Five files were opened in the order 0 to 4 and the list holds four, newest first. paths[0]
    // is the one that fell off the end.
    QCOMPARE(App()->m_recentFiles, QStringList({paths[4], paths[3], paths[2], paths[1]}));
    QAction* pFirst = Main()->CmdUI().FindAction(ID_FILE_MRU_FIRST);
    QCOMPARE(pFirst->text(), "&1 " + paths[4]);
    QVERIFY(Main()->CmdUI().FindAction(ID_FILE_MRU_FIRST + 3)->isVisible());
    QVERIFY(Main()->RecentFileMenu()->actions().contains(pFirst));
    // With the windows closed, the menu entry below has to open the file anew and cannot pass by
    // activating a window that is still there.
    CloseAll();

    // Entry 2 through the menu command: it opens and moves to the front.
    QVERIFY(Main()->CmdUI().Execute(ID_FILE_MRU_FIRST + 2));
    QCOMPARE(Main()->GetActiveDocument()->GetPathName(), paths[2]);
    // The list was 4, 3, 2, 1, so the entry at offset 2 is paths[2]. Moving it to the front gives
    // 2, 4, 3, 1, and the steps below start from that order.
    QCOMPARE(App()->m_recentFiles.value(0), paths[2]);

    // An entry that opens no document leaves the list: a deleted file, a difference file.
    QFile::remove(paths[3]);
    const QString zvd = Write("recent.zvd", QByteArray("zvd2\0\0\0\0", 8));
    // Puts the difference file in the place of paths[1]. The list is now paths[2], paths[4],
    // paths[3] and the difference file.
    App()->m_recentFiles.replace(3, zvd);
    CMessageBoxRecorder boxes;
    g_starts.clear();
    const int nDeleted = App()->m_recentFiles.indexOf(paths[3]);
    // Execute() reports that the command was carried out, not that a document opened, so it
    // returns true for the deleted file as well.
    QVERIFY(Main()->CmdUI().Execute(ID_FILE_MRU_FIRST + nDeleted));
    QCOMPARE(boxes.Count(), 1);
    // The position is looked up again at this point because removing the deleted entry has moved
    // the difference file from index 3 to index 2. An index taken earlier would pick the wrong
    // entry.
    QVERIFY(Main()->CmdUI().Execute(ID_FILE_MRU_FIRST + App()->m_recentFiles.indexOf(zvd)));
    QCOMPARE(g_starts.size(), 1);
    QVERIFY(!App()->m_recentFiles.contains(paths[3]));
    QVERIFY(!App()->m_recentFiles.contains(zvd));
    QCOMPARE(App()->m_recentFiles.size(), 2);
    // Two entries are left at offsets 0 and 1, so the action for offset 2 has to be hidden and not
    // keep its old path.
    QVERIFY(!Main()->CmdUI().FindAction(ID_FILE_MRU_FIRST + 2)->isVisible());
}

void ShellWindowsTest::droppedFilesOpen() {
    const QString a = Write("drop-a.txt", "a\r\n");
    const QString b = Write("drop-b.bin", QByteArray("\0\0", 2));
    QMimeData data;
    // The drag and drop events hold just a pointer to this object, so it has to live until both
    // have been delivered.
    data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    // sendEvent() delivers at once and returns after the handler has run. The events can therefore
    // live on the stack and be checked on the next line.
    QApplication::sendEvent(Main(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(Main(), &drop);
    // One drop carries both files, and each takes its own route by contents: one text window and
    // one binary window.
    QCOMPARE(Main()->MdiArea()->subWindowList().size(), 2);
    QVERIFY(App()->FindOpenDocument(a) && App()->FindOpenDocument(b));
}

// The menu bar is exchanged with the kind of the active window: none, text, binary, none again. An
// item that belongs to one kind must be absent for the others, and not merely disabled.
void ShellWindowsTest::menusFollowTheWindowKind() {
    const QStringList docMenus = {"&File", "&Edit", "&View", "Tools", "&Window", "&Help"};
    QCOMPARE(Main()->GetShownMenuId(), IDR_MAINFRAME);
    QVERIFY(!ShownItem("&Copy as text\tCtrl+C"));

    QVERIFY(App()->OpenDocumentFile(Write("menu.txt", "text\r\n")));
    QCOMPARE(TopTitles(), docMenus);
    // The part after the tab is the shortcut shown in the menu, so the list pins down the
    // shortcuts along with the words. The text is also the failure message, which names the item
    // that was missing or disabled.
    for (const char* text : {"&Save\tCtrl+S",
                             "Save &As...",
                             "Save A&ll",
                             "&Close",
                             "&Select All\tCtrl+A",
                             "&New Window",
                             "&Tile",
                             "Windows...",
                             "Full Screen",
                             "Whitespaces",
                             "&New Source File\tCtrl+N",
                             "Export...",
                             "&Directory",
                             "Find in Files",
                             "&Print...\tCtrl+P",
                             "Print Pre&view",
                             "Page Setup...",
                             "Insert file as Text...",
                             "Properties\tAlt+Enter",
                             "Macro...\tCtrl+M",
                             "New Syntax File"})
        QVERIFY2(ShownItem(text) && ShownItem(text)->isEnabled(), text);
    // Nothing to undo or selected yet, a single text window (Compare), no macro running;
    // present, but the other parts are not in this build.
    for (const char* text : {"&Undo\tCtrl+Z", "Copy as RTF", "Copy as HTML", "Tabify", "Sort",
                             "Compare...\tCtrl+Shift+C", "Stop macro", "Stop"})
        QVERIFY2(ShownItem(text) && !ShownItem(text)->isEnabled(), text);
    // These two belong to the binary menu, which no window has asked for yet.
    QVERIFY(!ShownItem("&View As Bar"));
    QVERIFY(!ShownItem("Calculate CRCs"));

    QVERIFY(App()->OpenDocumentFile(Write("menu.bin", QByteArray("\0\1\2", 3))));
    QCOMPARE(Main()->GetShownMenuId(), IDR_BINARYTYPE);
    // The top-level titles are the same for text and binary, so the kinds can be told apart only
    // by the menu id and by the items inside.
    QCOMPARE(TopTitles(), docMenus);
    QVERIFY(ShownItem("&Copy\tCtrl+C"));
    QVERIFY(ShownItem("Redo\tCtrl+Y"));
    // Text and binary windows both have a copy item on Ctrl+C, but as two different items. If both
    // were present, the shortcut would be ambiguous.
    QVERIFY(!ShownItem("&Copy as text\tCtrl+C"));
    QVERIFY(ShownItem("&View As Bar")->isEnabled());
    QVERIFY(ShownItem("Compare Next\tF4"));
    QVERIFY(!ShownItem("Whitespaces"));
    QVERIFY(!ShownItem("Save A&ll"));

    // The binary Copy works through its own item: select all, copy.
    auto* pHex = qobject_cast<CHexView*>(Main()->GetActiveView());
    QVERIFY(pHex);
    pHex->SelectRange(0, 2);
    QAction* pCopy = ShownItem("&Copy\tCtrl+C");
    QVERIFY(pCopy->isEnabled());

    CloseAll();
    QCOMPARE(Main()->GetShownMenuId(), IDR_MAINFRAME);
    // Without a document window the "&Window" menu is gone from the bar.
    QCOMPARE(TopTitles(), QStringList({"&File", "&Edit", "&View", "Tools", "&Help"}));
}

// "Col" stays the byte column; a UTF-8 file adds its character column, the pane widening to
// hold it. A Windows-1252 file shows what it always did.
void ShellWindowsTest::statusShowsTheCharacterColumnOfUtf8Files() {
    // Opens a file and waits until its view has the focus, because the position pane reports on
    // the focused view and the keys are sent to that view. A file that opens as another kind, or a
    // focus that does not arrive, gives null for the caller to check.
    auto open = [this](const char* name, const QByteArray& bytes) {
        auto* pDoc = qobject_cast<CPlovDoc*>(App()->OpenDocumentFile(Write(name, bytes)));
        auto* pView = pDoc ? qobject_cast<CPlovView*>(pDoc->GetFirstView()) : nullptr;
        return pView && QTest::qWaitFor([&] { return pView->hasFocus(); }) ? pView : nullptr;
    };
    CStatusBarEx* pBar = Main()->StatusBar();
    QLabel* pPos = pBar->Pane(CStatusBarEx::panePosition);
    // Here \xe9 is a single byte for the accented letter. A space follows it, which is no valid
    // UTF-8 continuation, so the file cannot be taken for UTF-8.
    CPlovView* pCodePage = open("status-1252.txt", "caf\xe9 x\r\n");
    QVERIFY(pCodePage);
    QTest::keyClick(pCodePage, Qt::Key_End);
    // Six bytes precede the caret and columns count from 1, which gives 7. The trailing blanks are
    // part of the pane's text and are compared too.
    QCOMPARE(pPos->text(), QStringLiteral("Ln 1     Col 7    "));
    const int nCodePageWidth = pPos->width();
    QVERIFY(pBar->grab().save("/tmp/zandrel-status-1252.png"));

    // The bytes before the line end are 3 for "caf", 2 for the accented letter, 1 for the space, 3
    // for the ideograph and 1 for "x", which makes 10 bytes in 7 characters. At the end of the
    // line that is byte column 11 and character 8.
    CPlovView* pUtf8 = open("status-utf8.txt", "caf\xc3\xa9 \xe6\x97\xa5x\r\n");
    QVERIFY(pUtf8);
    QTest::keyClick(pUtf8, Qt::Key_End);
    QCOMPARE(pPos->text(), QStringLiteral("Ln 1     Col 11   Char 8    "));
    QTest::keyClick(pUtf8, Qt::Key_Left);
    QTest::keyClick(pUtf8, Qt::Key_Left); // over 日: three bytes, one character
    // Six bytes in five characters come before the ideograph, hence column 7 and character 6. Two
    // presses of Left went back four bytes, so the caret moves by whole characters.
    QCOMPARE(pPos->text(), QStringLiteral("Ln 1     Col 7    Char 6    "));
    QVERIFY(pPos->width() > nCodePageWidth);
    // Laid out whole between the message pane and "CAP".
    QTRY_COMPARE(pPos->geometry().width(), pPos->width());
    // The status bar lays out its panes in the event loop after the width has changed, so the
    // positions are waited for and not read straight away.
    QTRY_VERIFY(pPos->geometry().left() >
                pBar->Pane(CStatusBarEx::paneMessage)->geometry().right());
    QTRY_VERIFY(pPos->geometry().right() < pBar->Pane(CStatusBarEx::paneCaps)->geometry().left());
    QVERIFY(pBar->grab().save("/tmp/zandrel-status-utf8.png"));

    // Going back to the first window has to remove the character column and also shrink the pane
    // to its earlier width.
    Main()->ActivateFrame(CMdiChildFrame::FrameOf(pCodePage));
    QTRY_COMPARE(pPos->text(), QStringLiteral("Ln 1     Col 7    "));
    QCOMPARE(pPos->width(), nCodePageWidth);
}

void ShellWindowsTest::statusFollowsTheFocusedView() {
    CPlovDoc* pDoc =
        qobject_cast<CPlovDoc*>(App()->OpenDocumentFile(Write("status.txt", "hello\r\nworld\r\n")));
    QVERIFY(pDoc);
    auto* pView = qobject_cast<CPlovView*>(pDoc->GetFirstView());
    QTRY_VERIFY(pView->hasFocus());
    QLabel* pPos = Main()->StatusBar()->Pane(CStatusBarEx::panePosition);
    QTest::keyClick(pView, Qt::Key_Down);
    QTest::keyClick(pView, Qt::Key_End);
    QCOMPARE(pPos->text(), QStringLiteral("Ln 2     Col 6    "));
    const int nWide = pPos->width();
    QTest::keyClick(pView, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(pView, Qt::Key_Left, Qt::ShiftModifier);
    // Two steps to the left with Shift select two bytes, and the length of the selection takes the
    // place of line and column. The pane's width follows the text, which the next check relies on.
    QCOMPARE(pPos->text(), QStringLiteral("Len 2             "));
    QVERIFY(pPos->width() != nWide);
    QLabel* pOvr = Main()->StatusBar()->Pane(CStatusBarEx::paneOvr);
    // The overwrite pane shows its state by being enabled or greyed. A text window starts in
    // insert mode, and Insert switches there and back.
    QVERIFY(!pOvr->isEnabled());
    QTest::keyClick(pView, Qt::Key_Insert);
    QVERIFY(pOvr->isEnabled());
    QTest::keyClick(pView, Qt::Key_Insert);
    QVERIFY(!pOvr->isEnabled());

    CDocument* pBin = App()->OpenDocumentFile(Write("status.bin", QByteArray(40, '\0')));
    auto* pHex = qobject_cast<CHexView*>(pBin->GetFirstView());
    QTRY_VERIFY(pHex->hasFocus());
    QTest::keyClick(pHex, Qt::Key_Right);
    QTest::keyClick(pHex, Qt::Key_Right);
    // Two steps from the start of the file reach offset 2, which the pane gives in hexadecimal and
    // then in decimal. Offsets count from 0, unlike text columns.
    QCOMPARE(pPos->text(), QStringLiteral("Pos: 2h (2)"));
    QVERIFY(Main()->grab().save("/tmp/zandrel-hex.png"));
    // The pane has to follow the binary document's own mode. The expected value is read from the
    // document, so the check does not depend on which mode such a window starts in.
    QCOMPARE(pOvr->isEnabled(), static_cast<CHexDoc*>(pBin)->m_bOverwrite);

    // A split row that got the keys back without a focus change (as after a drag from it)
    // still drives the pane.
    Main()->ActivateFrame(CMdiChildFrame::FrameOf(pView));
    QTRY_VERIFY(pView->hasFocus());
    auto* pFrame = qobject_cast<CChildFrame*>(CMdiChildFrame::FrameOf(pView));
    CPlovView* pLower = pFrame->SplitView();
    QVERIFY(pLower);
    // The focus goes to the lower row and back to the upper one first, so the last focus change
    // the program hears of names the upper row.
    pLower->setFocus();
    QTRY_VERIFY(pLower->hasFocus());
    pView->setFocus();
    QTRY_VERIFY(pView->hasFocus());
    {
        // Blocks the application object's signals, focusChanged() among them, while the lower row
        // takes the focus. The widgets still get their focus events. The block ends with this
        // scope, so later changes are announced again.
        const QSignalBlocker quiet(qApp);
        pLower->setFocus();
    }
    QVERIFY(pLower->hasFocus());
    // The keys go to the lower row although the program last heard of the upper one. The pane must
    // show the caret of the row that handles the keys.
    QTest::keyClick(pLower, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(pPos->text(), QStringLiteral("Ln 1     Col 1    "));
    QTest::keyClick(pLower, Qt::Key_Down);
    QCOMPARE(pPos->text(), QStringLiteral("Ln 2     Col 1    "));
    pFrame->Splitter()->setSizes({400, 0});
    // QSplitter emits this signal when the user drags the handle but not for setSizes(), so the
    // test sends it by hand to let the frame react as it does to a drag.
    emit pFrame->Splitter()->splitterMoved(400, 1);
    QApplication::processEvents();
    // The view is asked from the frame again, because the lower row has just been folded to height
    // 0 and the frame decides which view is active after that.
    pView = qobject_cast<CPlovView*>(pFrame->GetActiveView());
    QTest::keyClick(pView, Qt::Key_End);
    // Selects two bytes again, so that the pane is expected to read "Len 2" at the end of the
    // test.
    QTest::keyClick(pView, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(pView, Qt::Key_Left, Qt::ShiftModifier);

    // Back to the text window: its own text returns.
    Main()->ActivateFrame(CMdiChildFrame::FrameOf(pView));
    QTRY_VERIFY(pView->hasFocus());
    QCOMPARE(pPos->text(), QStringLiteral("Len 2             "));
    QVERIFY(!pOvr->isEnabled());
}

// Full screen needs a document window, hides the bars, and must put back the state found on entry
// and not simply show everything. It is therefore left twice, by Esc and by the floating button,
// with a different set of hidden bars each time.
void ShellWindowsTest::fullScreenRestoresExactlyTheBars() {
    QVERIFY2(!Main()->CmdUI().Execute(ID_VIEW_FULLSCREEN), "no document window");
    QVERIFY(!Main()->IsFullScreen());
    CDocument* pDoc = App()->OpenDocumentFile(Write("full.txt", "x\r\n"));
    // One bar is hidden and another shown before entering. Showing or hiding all bars on the way
    // out would fail one of the two checks below.
    Main()->OutputBar()->hide();
    Main()->ViewAsBar()->show();
    const QRect before(30, 40, 700, 500);
    Main()->showNormal();
    Main()->setGeometry(before);
    // The window system may apply a new geometry later, so it is waited for here. Entering full
    // screen too early would store some other rectangle as the one to return to.
    QTRY_COMPARE(Main()->geometry(), before);
    QVERIFY(Main()->CmdUI().Execute(ID_VIEW_FULLSCREEN));
    QVERIFY(Main()->IsFullScreen());
    QVERIFY(!Main()->ToolBar()->isVisible());
    QVERIFY(!Main()->StatusBar()->isVisible());
    QVERIFY(Main()->FullScreenBar() && Main()->FullScreenBar()->isVisible());
    QVERIFY(Main()->FullScreenBar()->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(Main()->FullScreenBar()->pos(), QPoint(300, 200));
    QVERIFY(Main()->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(Main()->GetActiveFrame()->isMaximized());
    // Check marks are refreshed by an update pass, so one is run before the mark is read.
    Main()->CmdUI().UpdateAll();
    QVERIFY(Main()->CmdUI().FindAction(ID_VIEW_FULLSCREEN)->isChecked());
    QVERIFY(QTest::qWaitForWindowExposed(Main()));
    QCOMPARE(qobject_cast<CPlovView*>(pDoc->GetFirstView())->m_nTopLine, 0);
    QVERIFY(Main()->grab().save("/tmp/zandrel-fullscreen.png"));

    // Esc in the view leaves it.
    QTest::keyClick(pDoc->GetFirstView(), Qt::Key_Escape);
    QVERIFY(!Main()->IsFullScreen());
    // The floating bar exists just for the time of full screen: the accessor has to give null
    // afterwards, and not a hidden bar.
    QVERIFY(!Main()->FullScreenBar());
    QVERIFY(!(Main()->windowFlags() & Qt::FramelessWindowHint));
    // Changing the window flags hides a top-level window until it is shown again, and its bars
    // count as invisible for that time. Hence the wait.
    QTRY_VERIFY(Main()->ToolBar()->isVisible());
    QVERIFY(Main()->StatusBar()->isVisible());
    QVERIFY(!Main()->OutputBar()->isVisible());
    QVERIFY(Main()->ViewAsBar()->isVisible());
    QTRY_COMPARE(Main()->geometry(), before);
    Main()->ViewAsBar()->hide();
    Main()->OutputBar()->show();

    // The floating button ends it too, with the status bar hidden before.
    Main()->StatusBar()->hide();
    QVERIFY(Main()->CmdUI().Execute(ID_VIEW_FULLSCREEN));
    // The first action of the floating bar is its button for leaving, triggered here as a click
    // would do it.
    Main()->FullScreenBar()->actions().first()->trigger();
    QVERIFY(!Main()->IsFullScreen());
    QVERIFY(!Main()->StatusBar()->isVisible());
    QVERIFY(Main()->OutputBar()->isVisible());
    // The main window is shared with the following tests, some of which read the status bar.
    Main()->StatusBar()->show();
}

// The stored show command is 1 for maximized and 0 for normal. The state the user last gave a
// document window decides how the next one opens.
void ShellWindowsTest::maximizeFollowsTheLastChoice() {
    SetFrameShowCmd(1);
    CDocument* p1 = App()->OpenDocumentFile(Write("max1.txt", "1\r\n"));
    QVERIFY(CMdiChildFrame::FrameOf(p1->GetFirstView())->isMaximized());
    CDocument* p2 = App()->OpenDocumentFile(Write("max2.txt", "2\r\n"));
    CMdiChildFrame* pFrame2 = CMdiChildFrame::FrameOf(p2->GetFirstView());
    QVERIFY(pFrame2->isMaximized());
    QCOMPARE(FrameShowCmd(), 1);
    pFrame2->showNormal();
    // Restoring one window is enough to change the stored choice. Opening windows, as before and
    // after this line, leaves it as it is.
    QCOMPARE(FrameShowCmd(), 0);
    CDocument* p3 = App()->OpenDocumentFile(Write("max3.txt", "3\r\n"));
    CMdiChildFrame* pFrame3 = CMdiChildFrame::FrameOf(p3->GetFirstView());
    QVERIFY(!pFrame3->isMaximized());
    // A normal window opens at a usable size, its view showing rows.
    const QSize area = Main()->MdiArea()->viewport()->size();
    // Three quarters of the area on each side in whole numbers, multiplied before dividing: a
    // width of 1001 gives 3003 / 4 = 750. Dividing first would give 3 * 250 for widths from 1000
    // to 1003 but lose up to two pixels for others.
    QCOMPARE(pFrame3->size(), QSize(area.width() * 3 / 4, area.height() * 3 / 4));
    QVERIFY(qobject_cast<CPlovView*>(p3->GetFirstView())->VisibleRows() > 5);
    QCOMPARE(FrameShowCmd(), 0);
}

// A window as a person sees it: line numbers, the current line, the theme's tool icons; the
// document window carries the program's icon.
void ShellWindowsTest::screenshotWithMarginCurrentLineAndIcons() {
    QByteArray text;
    for (int i = 1; i <= 40; ++i)
        text += "int value" + QByteArray::number(i) + " = " + QByteArray::number(i * 7) + ";\r\n";
    CDocument* pDoc = App()->OpenDocumentFile(Write("shot.cpp", text));
    QVERIFY(pDoc);
    QVERIFY(Main()->CmdUI().Execute(ID_VIEW_LINENUMBERS));
    auto* pView = qobject_cast<CPlovView*>(pDoc->GetFirstView());
    QTRY_VERIFY(pView->hasFocus());
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(pView, Qt::Key_Down);
    CMdiChildFrame* pFrame = Main()->GetActiveFrame();
    QCOMPARE(pFrame->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    QVERIFY(!QApplication::windowIcon().isNull());
    QVERIFY(QApplication::windowIcon().pixmap(64, 64).save("/tmp/zandrel-program-icon.png"));
    pFrame->showNormal();
    pFrame->setGeometry(10, 10, 560, 360);
    // Lets pending layout and paint events run, so the picture shows the finished window.
    QTest::qWait(50);
    QVERIFY(Main()->grab().save("/tmp/zandrel-main-margin.png"));
    // The command is a toggle, so running it a second time switches the line numbers off again.
    QVERIFY(Main()->CmdUI().Execute(ID_VIEW_LINENUMBERS));
    pFrame->showMaximized();
    CloseAll();
}

void ShellWindowsTest::mainTitleNamesTheFileOnce() {
    const QString path = Write("stdio.h", "int x;\r\n");
    CDocument* pDoc = App()->OpenDocumentFile(path);
    QVERIFY(pDoc);
    CMdiChildFrame* pFrame = Main()->GetActiveFrame();
    const QString folder = m_dir.path();
    // Qt adds the title of a maximized document window to the main window's title by itself. Going
    // from maximized to normal and back checks that the name appears once in either state and that
    // no piece is left over from the other.
    for (bool bMaximized : {true, false, true}) {
        if (bMaximized)
            pFrame->showMaximized();
        else
            pFrame->showNormal();
        QTRY_COMPARE(Main()->windowTitle(), "Zandrel V2.1 - [stdio.h] - " + folder);
    }
    QTest::keyClicks(pDoc->GetFirstView(), "a");
    QTRY_COMPARE(Main()->windowTitle(), "Zandrel V2.1 - [stdio.h*] - " + folder);
    // Gives a late title update time to arrive before the occurrences are counted.
    QTest::qWait(50);
    QCOMPARE(Main()->windowTitle().count("stdio.h"), 1);
    CloseAll();
    QTRY_COMPARE(Main()->windowTitle(), QStringLiteral("Zandrel V2.1"));
}

void ShellWindowsTest::windowMenuListsTheOpenWindows() {
    // In a menu text a single ampersand marks the mnemonic and is not displayed. The name contains
    // one, so the menu has to double it, as the expected list below shows.
    CDocument* pA = App()->OpenDocumentFile(Write("first & one.txt", "a\r\n"));
    CDocument* pB = App()->OpenDocumentFile(Write("second.bin", QByteArray(20, '\0')));
    QVERIFY(pA && pB);
    QMenuBar* pBar = Main()->menuBar();
    QMenu* pWindow = nullptr;
    for (QAction* pTop : pBar->actions())
        if (pTop->menu() && pTop->menu()->title() == "&Window")
            pWindow = pTop->menu();
    QVERIFY(pWindow);
    // A real click opens the menu the way a user does. The entries are read after the menu has
    // become visible, since the window list has to be current at that moment.
    QTest::mouseClick(pBar, Qt::LeftButton, {},
                      pBar->actionGeometry(pWindow->menuAction()).center());
    QTRY_VERIFY(pWindow->isVisible());
    QStringList items;
    QAction* pFirst = nullptr;
    // The menu holds fixed commands as well as window entries. The property tells the window
    // entries apart, and the separator is left out even if it carries the property.
    for (QAction* pAction : pWindow->actions())
        if (pAction->property("windowListItem").toBool() && !pAction->isSeparator()) {
            // The check mark is written into the string, so a single comparison covers numbering,
            // order, names and which window is active.
            items << pAction->text() + (pAction->isChecked() ? " (active)" : "");
            pFirst = pFirst ? pFirst : pAction;
        }
    QCOMPARE(items, QStringList({"&1 first && one.txt", "&2 second.bin (active)"}));
    pWindow->grab().save("/tmp/zandrel-window-menu.png");
    QTest::mouseClick(pWindow, Qt::LeftButton, {}, pWindow->actionGeometry(pFirst).center());
    QTRY_COMPARE(Main()->GetActiveDocument(), pA);
    CloseAll();
}

void ShellWindowsTest::positionPaneEmptiesWithTheLastWindow() {
    CDocument* pDoc = App()->OpenDocumentFile(Write("last.txt", "int x;\r\n"));
    QVERIFY(pDoc);
    auto* pView = qobject_cast<CPlovView*>(pDoc->GetFirstView());
    QTRY_VERIFY(pView->hasFocus());
    QTest::keyClick(pView, Qt::Key_End);
    QLabel* pPos = Main()->StatusBar()->Pane(CStatusBarEx::panePosition);
    QCOMPARE(pPos->text(), QStringLiteral("Ln 1     Col 7    "));
    CloseAll();
    // The text is trimmed because an empty pane may still hold blanks.
    QTRY_VERIFY(pPos->text().trimmed().isEmpty());
    // A window opened after the pane was emptied must fill it again. The binary kind goes through
    // the same cycle as the text kind.
    CDocument* pBin = App()->OpenDocumentFile(Write("last.bin", QByteArray(40, '\0')));
    QTRY_VERIFY(pBin->GetFirstView()->hasFocus());
    QTest::keyClick(pBin->GetFirstView(), Qt::Key_Right);
    QCOMPARE(pPos->text(), QStringLiteral("Pos: 1h (1)"));
    CloseAll();
    QTRY_VERIFY(pPos->text().trimmed().isEmpty());
}

void ShellWindowsTest::windowListTilesTheSelectedWindows() {
    SetFrameShowCmd(0);
    Main()->setGeometry(20, 20, 900, 700);
    QList<CMdiChildFrame*> frames;
    for (const char* name : {"w1.txt", "w2.txt", "w3.txt", "w4.txt"}) {
        CDocument* pDoc = App()->OpenDocumentFile(Write(name, "line\r\n"));
        frames << CMdiChildFrame::FrameOf(pDoc->GetFirstView());
        // All windows start at the same place and size, so the later checks cannot hold unless the
        // tiling really moved them.
        frames.back()->setGeometry(10, 10, 200, 150);
    }
    frames[3]->setGeometry(33, 44, 222, 111);
    // The geometry is read back and not assumed, because the window may have adjusted the
    // requested rectangle, for example to its minimum size.
    const QRect untouched = frames[3]->geometry();
    bool bRan = false;
    // Execute() below does not return until the modal dialog is closed. The timer is set first and
    // fires inside the dialog's own event loop, where the dialog can be found as the active modal
    // widget.
    QTimer::singleShot(0, this, [&] {
        auto* pDlg = qobject_cast<CWindowListDlg*>(QApplication::activeModalWidget());
        QVERIFY(pDlg);
        QCOMPARE(pDlg->windowTitle(), QStringLiteral("Window-list:"));
        QListWidget* pList = pDlg->List();
        QCOMPARE(pList->count(), 4);
        for (int i = 0; i < pList->count(); ++i)
            pList->item(i)->setSelected(pList->item(i)->text() != QLatin1String("w4.txt"));
        QTest::mouseClick(pDlg->Button(6), Qt::LeftButton);
        QTest::mouseClick(pDlg->Button(2), Qt::LeftButton);
        bRan = true;
    });
    QVERIFY(Main()->CmdUI().Execute(ID_WINDOW_LIST));
    // A failed check inside the lambda leaves just the lambda. This flag shows that it ran to its
    // end and that the dialog did appear.
    QVERIFY(bRan);
    // Side by side, one width each, over the whole height; w4 keeps its place.
    const QRect area = Main()->MdiArea()->viewport()->rect();
    QList<int> lefts;
    for (int i = 0; i < 3; ++i) {
        const QRect r = frames[i]->geometry();
        QCOMPARE(r.top(), area.top());
        QCOMPARE(r.height(), area.height());
        // The width seldom divides evenly by three: 800 leaves two pixels over 266. One pixel of
        // difference is therefore accepted for each window.
        QVERIFY(qAbs(r.width() - area.width() / 3) <= 1);
        lefts << r.left();
    }
    // The left edges are sorted because the test does not prescribe which window stands where,
    // just that the first starts at the area's edge and no two share a position.
    std::sort(lefts.begin(), lefts.end());
    QCOMPARE(lefts.first(), area.left());
    QVERIFY(lefts[1] > lefts[0] && lefts[2] > lefts[1]);
    QCOMPARE(frames[3]->geometry(), untouched);

    // The screenshot: two text windows tiled, the status bar showing a selection length.
    CloseAll();
    CDocument* pA = App()->OpenDocumentFile(Write("left.cpp", "int main()\n{\n    return 0;\n}\n"));
    App()->OpenDocumentFile(Write("right.txt", "first line\r\nsecond line\r\n"));
    Main()->MdiArea()->tileSubWindows();
    // Qt gives the focus to widgets of the active window, and the dialog was active before.
    // Without this the wait for the view's focus could time out.
    QApplication::setActiveWindow(Main());
    Main()->ActivateFrame(CMdiChildFrame::FrameOf(pA->GetFirstView()));
    auto* pView = qobject_cast<CPlovView*>(pA->GetFirstView());
    QTRY_VERIFY(pView->hasFocus());
    QTest::keyClick(pView, Qt::Key_End, Qt::ShiftModifier);
    // Selecting to the end of the first line covers "int main()", which is 10 bytes. The line end
    // is not counted.
    QCOMPARE(Main()->StatusBar()->Pane(CStatusBarEx::panePosition)->text(),
             QStringLiteral("Len 10            "));
    QTest::qWait(50);
    QVERIFY(Main()->grab().save("/tmp/zandrel-tiled.png"));
}

void ShellWindowsTest::saveAllAsksForEachModifiedText() {
    auto* p1 = qobject_cast<CPlovDoc*>(App()->OpenDocumentFile(Write("save1.txt", "one\r\n")));
    auto* p2 = qobject_cast<CPlovDoc*>(App()->OpenDocumentFile(Write("save2.txt", "two\r\n")));
    auto* p3 = qobject_cast<CPlovDoc*>(App()->OpenDocumentFile(Write("save3.txt", "three\r\n")));
    // An insertion through the document is enough to mark it as modified, so each of the three has
    // to be asked about.
    for (CPlovDoc* pDoc : {p1, p2, p3})
        pDoc->InsertText(0, "X", 1);
    {
        CMessageBoxRecorder boxes;
        // The answers are used in the order of the questions. The first question names save1.txt,
        // so that file gets Yes, and the other two get No and Cancel.
        boxes.Queue(ZID_YES);
        boxes.Queue(ZID_NO);
        boxes.Queue(ZID_CANCEL);
        QVERIFY(Main()->CmdUI().Execute(ID_FILE_SAVEALL));
        QCOMPARE(boxes.Count(), 3);
        QVERIFY(boxes.Calls()[0].m_strText.contains("save1.txt"));
    }
    QFile f1(m_dir.filePath("save1.txt"));
    QVERIFY(f1.open(QIODevice::ReadOnly));
    QCOMPARE(f1.readAll(), QByteArray("Xone\r\n"));
    QVERIFY(!p1->IsModified());
    // Both No and Cancel leave the text modified, so two files still have something to ask about
    // in the second round.
    QVERIFY(p2->IsModified() && p3->IsModified());
    {
        // Cancel on the first question stops the whole command.
        CMessageBoxRecorder boxes;
        boxes.Queue(ZID_CANCEL);
        QVERIFY(Main()->CmdUI().Execute(ID_FILE_SAVEALL));
        // Two modified texts are left, so going on after Cancel would have brought a second
        // question.
        QCOMPARE(boxes.Count(), 1);
    }
}

void ShellWindowsTest::everyWindowHasItsAutosaveTimer() {
    CDocument* pDoc = App()->OpenDocumentFile(Write("timer.txt", "t\r\n"));
    auto* pFrame = qobject_cast<CChildFrame*>(CMdiChildFrame::FrameOf(pDoc->GetFirstView()));
    QVERIFY(pFrame->AutoSaveTimerActive());
    QCOMPARE(pFrame->AutoSaveInterval(), 60000);
    // Changes the period through the settings object, which has to tell the open windows about it.
    // The setting is in minutes and the timer in milliseconds, so 3 becomes 180000.
    auto setMins = [](int n) {
        AppSettings().Change([n](CSettings& s) { s.m_nAutoSaveMins = n; });
    };
    // Open windows follow a changed period; new ones start with it.
    setMins(3);
    QCOMPARE(pFrame->AutoSaveInterval(), 180000);
    CDocument* pOther = App()->OpenDocumentFile(Write("timer2.txt", "t\r\n"));
    auto* pFrame2 = qobject_cast<CChildFrame*>(CMdiChildFrame::FrameOf(pOther->GetFirstView()));
    QCOMPARE(pFrame2->AutoSaveInterval(), 180000);
    // Zero minutes means no automatic saving: the running timers stop, and a window opened in this
    // state starts without one.
    setMins(0);
    QVERIFY(!pFrame->AutoSaveTimerActive());
    QVERIFY(!pFrame2->AutoSaveTimerActive());
    CDocument* pNone = App()->OpenDocumentFile(Write("timer3.txt", "t\r\n"));
    auto* pFrame3 = qobject_cast<CChildFrame*>(CMdiChildFrame::FrameOf(pNone->GetFirstView()));
    QVERIFY(!pFrame3->AutoSaveTimerActive());
    // A window that began without a timer has to gain one when the period becomes positive. One
    // minute is also the value found at the start of this test, so later tests see it unchanged.
    setMins(1);
    QVERIFY(pFrame3->AutoSaveTimerActive());
}

void ShellWindowsTest::acceleratorsReachTheirCommands() {
    QApplication::setActiveWindow(Main());
    QTest::keyClick(Main(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(Main()->MdiArea()->subWindowList().size(), 1);
    CDocument* pNew = Main()->GetActiveDocument();
    QVERIFY(qobject_cast<CPlovDoc*>(pNew));
    QVERIFY(pNew->GetTitle().startsWith("Untitled"));
    // Ctrl+A reaches the view's Select All through the table; Alt+Backspace undoes.
    auto* pView = qobject_cast<CPlovView*>(pNew->GetFirstView());
    QTRY_VERIFY(pView->hasFocus());
    QTest::keyClicks(pView, "abc");
    // A disabled action ignores its shortcut. The update pass lets the actions take notice of the
    // typed text before the keys are sent.
    Main()->CmdUI().UpdateAll();
    QTest::keyClick(pView, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(pView->SelEnd() - pView->SelStart(), 3);
    QTest::keyClick(pView, Qt::Key_Backspace, Qt::AltModifier);
    // How many typed characters one undo step takes back is left open, so the check asks just for
    // fewer than three.
    QVERIFY(static_cast<CPlovDoc*>(pNew)->Core().Length() < 3);
    // F6 moves between the two rows of a split window.
    auto* pFrame = qobject_cast<CChildFrame*>(CMdiChildFrame::FrameOf(pView));
    CPlovView* pLower = pFrame->SplitView();
    QVERIFY(pLower);
    Main()->CmdUI().UpdateAll();
    QTest::keyClick(pView, Qt::Key_F6);
    QTRY_VERIFY(pLower->hasFocus());
    // The desktop's own keys: Ctrl+Shift+Z redoes, Ctrl+Shift+S saves as, Ctrl+W closes.
    const int nLength = static_cast<CPlovDoc*>(pNew)->Core().Length();
    QTest::keyClick(pLower, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(static_cast<CPlovDoc*>(pNew)->Core().Length(), 3);
    QVERIFY(nLength < 3);
    QStringList asked;
    // The answerer replaces the file dialog, so no window waits for input, and its captions show
    // which dialog was asked for. The previous one is put back right after the key, before the
    // checks.
    ZFileDialogAnswerer previous =
        SetFileDialogAnswerer([&](EFileDialog, const QString& caption, const QString&) {
            asked << caption;
            return QString();
        });
    QTest::keyClick(pLower, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    SetFileDialogAnswerer(previous);
    QCOMPARE(asked, QStringList({"Save As"}));
    // The new document is still modified, so closing it asks whether to save. No lets it close
    // without a file.
    CMessageBoxRecorder boxes(ZID_NO);
    QTest::keyClick(pLower, Qt::Key_W, Qt::ControlModifier);
    QTRY_COMPARE(Main()->MdiArea()->subWindowList().size(), 0);
}

void ShellWindowsTest::openCommandRoutesEachChoice() {
    // The names and contents speak against the choice made in the dialog: zero bytes are opened as
    // text and plain text as binary. That shows an explicit choice overrides the detection.
    const QString text = Write("open-text.bin", QByteArray("\0\1binary bytes", 14));
    const QString bin = Write("open-bin.txt", "plain text\r\n");
    const QString autoText = Write("open-auto.cpp", "int a;\n");
    const QString zvd = Write("open.zvd", QByteArray("zvd2\0\0\0\0", 8));
    App()->m_recentDirs.Add("/tmp");
    QList<CFileDlgExtRequest> requests;
    // One answer for each of the four runs of the command: whether it was accepted, the paths, the
    // filter index and the way to open. The last one is a cancelled dialog.
    QList<CFileDlgExtAnswer> answers = {
        {true, {text}, 1, OPENAS_TEXT},
        {true, {bin}, 2, OPENAS_BINARY},
        {true, {autoText, zvd}, 0, OPENAS_AUTO},
        {false, {}, 3, OPENAS_AUTO},
    };
    // One entry of the syntax list has no filter of its own, hence one less than the count.
    const int nSyntaxes = CSyntaxList::App().Count() - 1;
    // The filter index counts from 1 while the filter list counts from 0. After n syntax filters
    // come the syntax files at list position n, the difference files at n + 1 and all files at n +
    // 2, so the difference files have filter index n + 2.
    answers[2].m_nFilterIndex = nSyntaxes + 2; // "Difference Files"
    bool bShot = false;
    SetFileDlgExtAnswerer([&](const CFileDlgExtRequest& request, CFileDlgExt* pDlg) {
        requests.append(request);
        // The answerer runs four times, but the picture is taken on the first call only.
        if (!bShot) {
            bShot = true;
            pDlg->resize(640, 420);
            pDlg->show();
            if (QTest::qWaitForWindowExposed(pDlg))
                pDlg->grab().save("/tmp/zandrel-open.png");
            pDlg->hide();
        }
        return std::optional<CFileDlgExtAnswer>(answers.takeFirst());
    });
    g_starts.clear();
    for (int i = 0; i < 4; ++i)
        QVERIFY(Main()->CmdUI().Execute(ID_FILE_OPEN));
    SetFileDlgExtAnswerer(nullptr);

    // Filter text from the loaded syntaxes, then the three fixed entries.
    const CFileDlgExtRequest& first = requests[0];
    QCOMPARE(first.m_nameFilters.size(), nSyntaxes + 3);
    // The plus signs are escaped because they are operators in a regular expression. The anchor
    // and the opening bracket keep other names that contain "C" from matching.
    const QStringList cpp = first.m_nameFilters.filter(QRegularExpression("^C\\+\\+ \\("));
    QCOMPARE(cpp.size(), 1);
    QVERIFY2(cpp[0].contains("*.cpp"), qPrintable(cpp[0]));
    QCOMPARE(first.m_nameFilters.value(nSyntaxes), QStringLiteral("Syntax Files (*.syn)"));
    // The dialog shows "*.*" as the "*" that matches every name here.
    QCOMPARE(first.m_nameFilters.value(nSyntaxes + 2), QStringLiteral("All Files (*)"));
    // At first every file shows, in the newest recent folder (no document is open).
    QCOMPARE(first.m_nFilterIndex, nSyntaxes + 3);
    QCOMPARE(first.m_recentDirs.value(0), QStringLiteral("/tmp"));
    QCOMPARE(first.m_strInitialDir, QStringLiteral("/tmp"));
    // Then in the active document's folder.
    QCOMPARE(requests[1].m_strInitialDir, m_dir.path());
    // The filter chosen last is where the next dialog starts.
    QCOMPARE(requests[1].m_nFilterIndex, 1);
    QCOMPARE(requests[3].m_nFilterIndex, nSyntaxes + 2);

    QVERIFY(qobject_cast<CPlovDoc*>(App()->FindOpenDocument(text)));
    QVERIFY(qobject_cast<CHexDoc*>(App()->FindOpenDocument(bin)));
    QVERIFY(qobject_cast<CPlovDoc*>(App()->FindOpenDocument(autoText)));
    // Two paths came from one dialog and each was routed by itself: the source file got a window,
    // the difference file went to the external tool.
    QVERIFY(!App()->FindOpenDocument(zvd));
    QCOMPARE(g_starts.size(), 1);
    QCOMPARE(g_starts[0].m_args, QStringList({"/o", zvd}));
    QCOMPARE(Main()->MdiArea()->subWindowList().size(), 3);
    // The chosen folder went to the front of the recent folders.
    QCOMPARE(App()->m_recentDirs.GetEntries().value(0), m_dir.path());
    // The cancelled dialog came back with index 3, which must not be stored. At least three
    // syntaxes are loaded, so the expected value is 4 or more and the two cannot coincide.
    QCOMPARE(App()->m_nOpenFilter, nSyntaxes + 2);

    // Save As starts at the document's own file; an untitled one in the folder worked in.
    QStringList savePaths;
    ZFileDialogAnswerer previous =
        SetFileDialogAnswerer([&](EFileDialog, const QString&, const QString& path) {
            savePaths << path;
            return QString();
        });
    QVERIFY(Main()->CmdUI().Execute(ID_FILE_SAVE_AS));
    QVERIFY(Main()->CmdUI().Execute(ID_FILE_NEW));
    const QString untitled = Main()->GetActiveDocument()->GetTitle();
    QVERIFY(Main()->CmdUI().Execute(ID_FILE_SAVE_AS));
    SetFileDialogAnswerer(previous);
    // The first path is that of the source file, the last document opened and therefore the active
    // one. The untitled document has no folder, so its title is joined to the folder used last.
    QCOMPARE(savePaths, QStringList({autoText, m_dir.path() + "/" + untitled}));
}

void ShellWindowsTest::channelOpensWellFormedMessagesOnly() {
    // Sends raw bytes as another process would and returns whether the editor closed the
    // connection. Both ends live in this process, so the editor's side can act only while the
    // event loop runs in the wait.
    auto send = [](const QByteArray& bytes) {
        QLocalSocket socket;
        socket.connectToServer(CInstanceChannel::ServerName());
        if (!socket.waitForConnected(2000))
            return false;
        socket.write(bytes);
        socket.waitForBytesWritten(2000);
        // The editor answers nothing; its side runs while the test waits.
        QTest::qWait(200);
        const bool bDropped = socket.state() != QLocalSocket::ConnectedState;
        socket.abort();
        return bDropped;
    };
    const QString path = Write("sent over.txt", "sent\r\n");
    CMessageBoxRecorder boxes;
    // The length 12 takes in the zero that ends the topic. The rest is a well-formed message with
    // an existing file, so nothing but the wrong topic can be the reason for dropping it.
    QVERIFY2(send(QByteArray("HELLO_TOPIC\0", 12) + path.toLocal8Bit() + '\0'),
             "another topic is dropped");
    // 200 bytes without a zero, so the topic has no end.
    QVERIFY(send(QByteArray(200, 'x')));
    // The topic is right and a text follows with its closing zero, but four more bytes come after
    // it. A message has to end with that zero.
    QVERIFY(send(QByteArray("ZANDREL_TOPIC\0a\0junk", 20)));
    QCOMPARE(Main()->MdiArea()->subWindowList().size(), 0);
    // Malformed messages are dropped without a word, so another program cannot make message boxes
    // appear in the editor.
    QCOMPARE(boxes.Count(), 0);

    // Quoted as the second start quotes it, the name with its space arrives whole.
    QVERIFY(CInstanceChannel::SendToRunning(
        QByteArray::fromStdString(CommandLineText({path.toStdString()}))));
    QTRY_VERIFY(App()->FindOpenDocument(path));
    // Several names each open; one in a folder that does not exist says so.
    const QString other = Write("other one.txt", "other\r\n");
    const QString missing = m_dir.path() + "/no such folder/x.txt";
    QVERIFY(CInstanceChannel::SendToRunning(
        QByteArray::fromStdString(CommandLineText({missing.toStdString(), other.toStdString()}))));
    // The missing file is named first, so the open of the second shows that a failure does not
    // stop the rest. Once it is open, the message about the first has been recorded and can be
    // checked without waiting.
    QTRY_VERIFY(App()->FindOpenDocument(other));
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().m_strText, "Cannot open file: " + missing);
    QCOMPARE(Main()->MdiArea()->subWindowList().size(), 2);
}

void ShellWindowsTest::helpCommandsOpenTheManual() {
    QList<QUrl> urls;
    // Takes the place of the system's browser and reports success. It refers to the local list, so
    // the previous opener is put back before the checks.
    ZHelpOpener previous = SetHelpOpener([&](const QUrl& url) {
        urls.append(url);
        return true;
    });
    for (int nID : {ID_HELP_HOMEPAGE, ID_HELP_CONTENTS})
        QVERIFY(Main()->CmdUI().Execute(nID));
    SetHelpOpener(previous);
    QCOMPARE(urls.size(), 2);
    for (const QUrl& url : urls)
        QCOMPARE(url.toLocalFile(), g_appDir + "/Zandrel.html");
}

void ShellWindowsTest::uninstallRemovesEverything() {
    // The uninstall works from this log, which is itself a shell script. Afterwards the log is
    // gone and remove.bat stands in the folder, handed to the shell to run.
    QFile log(g_appDir + "/install.log");
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("#!/bin/sh\n");
    log.close();
    // Makes sure that the "Settings" section exists, so its absence at the end proves that it was
    // removed.
    WriteProfileString("Settings", "FontName", "Mono");
    {
        CMessageBoxRecorder boxes;
        boxes.Queue(ZID_NO);
        // No must leave the editor running, and the settings and the log untouched for the second
        // attempt.
        QVERIFY(Main()->CmdUI().Execute(ID_APP_UNINSTALL));
        QCOMPARE(boxes.Last().m_strText,
                 QStringLiteral("Are you sure, you want to UNINSTALL Zandrel?"));
        QCOMPARE(boxes.Last().m_nIcon, ZMB_ICONQUESTION);
        QVERIFY(Main()->isVisible());
    }
    // Gives the search history an entry that a normal exit could write to the profile. The check
    // after ExitInstance() would prove little with an empty history.
    App()->m_searchHistory.Add("kept?");
    CMessageBoxRecorder boxes;
    boxes.Queue(ZID_YES);
    g_starts.clear();
    QVERIFY(Main()->CmdUI().Execute(ID_APP_UNINSTALL));
    QTRY_VERIFY(!Main()->isVisible());
    // The event loop of the program is not run by these tests, so the exit step is called by hand.
    // Saving at exit must not bring back what the uninstall has just deleted.
    QCOMPARE(App()->ExitInstance(), 0);
    QCOMPARE(boxes.Last().m_strText, QStringLiteral("Thank you for using Zandrel!"));
    CProfileStore& store = AppProfile();
    QVERIFY(!store.KeyExists("Settings"));
    QVERIFY2(!store.KeyExists("Search"), "histories are not written after an uninstall");
    QVERIFY(!QFile::exists(g_appDir + "/install.log"));
    QVERIFY(QFile::exists(g_appDir + "/remove.bat"));
    QCOMPARE(g_starts.size(), 1);
    QCOMPARE(g_starts[0].m_strProgram, QStringLiteral("/bin/sh"));
    QCOMPARE(g_starts[0].m_args, QStringList({g_appDir + "/remove.bat"}));
    // The script gets the program folder as its working folder, so relative names in it refer to
    // that folder.
    QCOMPARE(g_starts[0].m_strDir, g_appDir);
}

// Prepares a private profile and program folder before the application object is created, so a run
// does not touch the user's settings. Both temporary folders are declared before the application
// and are therefore deleted after it is gone.
int main(int argc, char** argv) {
    QTemporaryDir home;
    SetAppProfileDir(home.path());
    // A program folder of the test's own: two syntaxes and a stand-in difference tool.
    QTemporaryDir appDir;
    // Read before the variable is pointed at the temporary folder below, since it names the folder
    // that the definitions are copied from.
    const QString built = qEnvironmentVariable("ZANDREL_PROGRAM_DIR");
    for (const char* syn : {"C++.syn", "Python.syn", "Shell.syn"})
        QFile::copy(built + "/" + syn, appDir.filePath(syn));
    QFile zvd(appDir.filePath("zvd"));
    zvd.open(QIODevice::WriteOnly);
    zvd.write("#!/bin/sh\nexit 0\n");
    zvd.close();
    // The execute permission makes the script a startable program. It is not run here, because the
    // hook in initTestCase() records the request instead.
    zvd.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile manual(appDir.filePath("Zandrel.html"));
    manual.open(QIODevice::WriteOnly);
    manual.write("<html><body><a name=\"start\">Zandrel</a></body></html>");
    manual.close();
    g_appDir = appDir.path();
    // Set before the application is constructed, so the editor finds its syntaxes, the difference
    // tool and the manual in the temporary folder.
    qputenv("ZANDREL_PROGRAM_DIR", g_appDir.toLocal8Bit());
    // The editor sees no arguments: those on the line choose the test functions.
    int nAppArgs = 1;
    // Qt's application object keeps a reference to the argument count, so it is passed as a
    // variable that outlives the object and not as a constant.
    CZandrelApp app(nAppArgs, argv);
    ShellWindowsTest test;
    // The full command line goes to Qt Test, and the result is the number of failed tests, so the
    // exit code is 0 when all have passed.
    return QTest::qExec(&test, argc, argv);
}

#include "ShellWindowsTest.moc"
