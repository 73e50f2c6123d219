// Find in Files as a person runs it: the dialog filled in by keys and clicks, the search on
// its worker thread, Stop by Escape, and the hit list.
#include "GuiTestUtil.h"
#include "TempDir.h"
#include "ToolsGuiTests.h"
#include "TypeChars.h"

#include <filesystem>

#include "framework/EditCombo.h"
#include "framework/FileDialog.h"
#include "framework/HistoryList.h"
#include "framework/MenuButton.h"
#include "framework/MessageBox.h"
#include "regexp/RegExp.h"
#include "text/PlovDoc.h"
#include "tools/FileSearch.h"
#include "tools/FindInFiles.h"
#include "tools/FindInFilesDlg.h"
#include "tools/FindInFilesJob.h"
#include "tools/OutBarCtrl.h"
#include "tools/OutputList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

namespace {

// A window with the output pane and find in files, as the main window holds them.
struct CPlace {
    QMainWindow m_window;
    CHistoryList m_searches;
    CHistoryList m_dirs;
    // Becomes the central widget, and the window then owns it; nothing here deletes it.
    COutBarCtrl* m_pBar = nullptr;
    CFindInFiles* m_pFind = nullptr;
    // The paths that were asked for, in order. The open callback records them and opens nothing.
    QStringList m_opened;
    QString m_strStatus;
    // What the host reports as the active document. A test sets it before the dialog is opened,
    // and null stands for no document.
    CDocument* m_pActive = nullptr;

    CPlace() {
        // Sections of their own that no test saves: each place starts empty.
        m_searches.Load(QStringLiteral("FifTestSearch"), QStringLiteral("Find"));
        m_dirs.Load(QStringLiteral("FifTestDirs"), QStringLiteral("Dir"));
        m_pBar = new COutBarCtrl(&m_window);
        m_window.setCentralWidget(m_pBar);
        // The callbacks hold this object's address, so a place must stay where it was built; the
        // tests keep it behind a unique_ptr.
        CFindInFilesHost host;
        host.m_pSearchHistory = &m_searches;
        host.m_pRecentDirs = &m_dirs;
        host.m_pOutBar = m_pBar;
        host.m_fnStatus = [this](const QString& text) { m_strStatus = text; };
        // Null tells find in files that the document did not open, which brings up an error box. A
        // test that double-clicks a hit therefore needs a CMessageBoxRecorder first.
        host.m_fnOpenDocument = [this](const QString& path) -> CDocument* {
            m_opened << path;
            return nullptr;
        };
        host.m_fnActiveDocument = [this] { return m_pActive; };
        m_pFind = new CFindInFiles(std::move(host), &m_window);
        m_window.resize(700, 300);
        m_window.show();
        QApplication::setActiveWindow(&m_window);
    }
    COutputList* List(int n) const { return m_pBar->OutputList(n); }
    // The rows as the list shows them, tabs as blanks, with the root folder cut out so that
    // expected lines do not depend on the temporary path.
    QStringList Lines(int n, const QString& root) const {
        QStringList lines;
        for (int i = 0; i < List(n)->Count(); ++i)
            lines << List(n)->DisplayText(i).replace(root + "/", QString());
        return lines;
    }
};

// Built anew by init for each test, so histories and hit lists start empty. cleanupTestCase
// destroys the last one instead of leaving it to the end of the program, when the QApplication may
// be gone.
std::unique_ptr<CPlace> g_pPlace;

// The dialog as a person fills it in: the find text typed, the file types replaced, the
// check boxes clicked, and Enter.
void FillDialog(const QString& what, const QString& types, const QList<int>& checks,
                std::function<void(CFindInFilesDlg*)> fnBefore = {}) {
    // This just arranges the answer; the dialog comes up later, inside OnFindInFiles, so
    // FillDialog must be called first. The arguments are captured by copy because FillDialog has
    // returned by the time they are used.
    WhenModal<CFindInFilesDlg>([=](CFindInFilesDlg* pDlg) {
        QTest::keyClicks(pDlg->FindCombo(), what);
        // An empty types argument leaves the field as the dialog shows it.
        if (!types.isEmpty()) {
            pDlg->TypesEdit()->setFocus();
            QTest::keyClick(pDlg->TypesEdit(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(pDlg->TypesEdit(), types);
        }
        // A click toggles the box, so the list names boxes to change, not boxes to have on. The
        // point 6 pixels from the left edge lies on the box itself.
        for (int nID : checks)
            QTest::mouseClick(pDlg->Check(nID), Qt::LeftButton, {},
                              QPoint(6, pDlg->Check(nID)->height() / 2));
        // Runs with the dialog filled in and still open, just before Enter closes it.
        if (fnBefore)
            fnBefore(pDlg);
        QTest::keyClick(pDlg->FindCombo(), Qt::Key_Return);
    });
}

bool WaitForEnd(CPlace& place) {
    // Asked first, because a search that is already over sends no further signal and the wait
    // would run out its 20 seconds. The wait keeps the event loop going, and on a timeout the
    // result is false.
    if (!place.m_pFind->IsRunning())
        return true;
    QSignalSpy spy(place.m_pFind, &CFindInFiles::searchFinished);
    return spy.count() > 0 || spy.wait(20000);
}

// Big enough that a search cannot end before the next event: 48 files of 2 MB. The number
// of hits in all of them.
int WriteBigTree(const CTempDir& tree) {
    std::string body;
    int nHits = 0;
    while (body.size() < (2 << 20)) {
        // Hits come in groups, about one group per 1000 bytes. At the start the sizes 0, 9, 18 and
        // 27 each give a 9-byte hit line; at 36 the long lines begin, and they go on until the
        // size passes the next thousand.
        const bool bHit = body.size() % 1000 < 30;
        body += bHit ? "hit here\n" : "nothing much on this line at all\n";
        nHits += bHit;
    }
    // Numbers from 100 to 147 have equal width, so the order of the names is the order of the
    // numbers.
    for (int i = 0; i < 48; ++i)
        tree.Write("big/f" + std::to_string(100 + i) + ".txt", body);
    return nHits * 48;
}

} // namespace

void FindInFilesTest::cleanupTestCase() {
    g_pPlace.reset();
}

void FindInFilesTest::init() {
    // The new place is built before the assignment destroys the old one.
    g_pPlace = std::make_unique<CPlace>();
    QVERIFY(QTest::qWaitForWindowExposed(&g_pPlace->m_window));
}

void FindInFilesTest::dialogSearchesTheTree() {
    CTempDir tree;
    tree.Write("a.c", "int x;\n\tint\ty;\r\nchar c;\n");
    tree.Write("a.h", "extern int x;\n");
    tree.Write("a.cpp", "int cpp;\n");
    tree.Write("sub/b.c", "int sub;\n");
    tree.Write("t.txt", "a\tb\na\\tb\na b\n");
    tree.Write("u.c", std::string("\xFF\xFEi\0n\0t\0", 8));
    CPlace& place = *g_pPlace;
    // No test types a folder into the dialog; the one added to the recent folders is what it
    // starts with.
    place.m_dirs.Add(QString::fromStdString(tree.Str()));
    const QString root = QString::fromStdString(tree.Str());

    // The types leave out a.cpp and t.txt, and with box 1069 clicked the walk goes down into sub.
    FillDialog("int", "*.c;*.h", {1069}, [](CFindInFilesDlg* pDlg) {
        QCOMPARE(pDlg->windowTitle(), QStringLiteral("Find in files:"));
        SaveShot(pDlg, "find-in-files-dialog");
    });
    place.m_pFind->OnFindInFiles();
    QVERIFY(WaitForEnd(place));
    QCOMPARE(place.m_pBar->SelectedPane(), int(COutBarCtrl::paneList1));
    // Seven rows but four hits: the heading, the Unicode message and the total are rows too, and
    // the message does not count as an occurrence.
    QCOMPARE(place.Lines(0, root),
             QStringList({"Searching for \"int\"...", "a.c(1):int x;", "a.c(2):    int    y;",
                          "a.h(1):extern int x;", "sub/b.c(1):int sub;",
                          "u.c is Unicode: cannot read", "4 occurances found"}));
    QCOMPARE(place.m_searches.GetEntries().value(0), QStringLiteral("int"));
    QCOMPARE(place.m_strStatus, QStringLiteral("4 occurances found"));
    SaveShot(place.m_pBar, "find-in-files-hits");

    // A backslash and t typed in the dialog find a tab; the hits go to the second list.
    FillDialog("a\\tb", QString(), {1032});
    place.m_pFind->OnFindInFiles();
    QVERIFY(WaitForEnd(place));
    QCOMPARE(place.m_pBar->SelectedPane(), int(COutBarCtrl::paneList2));
    QCOMPARE(place.Lines(1, root),
             QStringList({"Searching for \"a    b\"...", "t.txt(1):a    b",
                          "u.c is Unicode: cannot read", "1 occurances found"}));
    // The first list still has its seven rows.
    QCOMPARE(place.List(0)->Count(), 7);

    // A double-click on a hit asks for its file; a message line does nothing.
    DoubleClick(place.List(1)->viewport(), RowCenter(place.List(1), 0));
    QVERIFY(place.m_opened.isEmpty());
    // Needed before the next double click: the host's open callback returns null, and the error
    // box that follows has to be answered.
    CMessageBoxRecorder boxes(ZID_OK);
    DoubleClick(place.List(1)->viewport(), RowCenter(place.List(1), 1));
    QCOMPARE(place.m_opened, QStringList({root + "/t.txt"}));
}

// The ">" button: the escapes while "Regular expressions" is off, the pattern pieces while it
// is on, each put in at the caret; a menu closed without a choice leaves the text alone.
void FindInFilesTest::menuButtonInsertsPieces() {
    CTempDir tree;
    tree.Write("a.c", "x\ty\nx y\nx[y\n");
    CPlace& place = *g_pPlace;
    place.m_dirs.Add(QString::fromStdString(tree.Str()));
    QStringList texts;
    QStringList menu174;
    // Capturing by reference works because the dialog opens and closes inside OnFindInFiles below,
    // while these variables still exist.
    WhenModal<CFindInFilesDlg>([&](CFindInFilesDlg* pDlg) {
        CEditCombo* pFind = pDlg->FindCombo();
        // Keys reach only the focused field, and the combo remembers only what happens there.
        pFind->setFocus();
        QTRY_VERIFY(pDlg->focusWidget() == pFind->lineEdit() || pDlg->focusWidget() == pFind);
        QTest::keyClicks(pFind, "xy");
        // Puts the caret between x and y, so the piece must land in the middle and not at the end.
        QTest::keyClick(pFind, Qt::Key_Left);
        // An item is chosen by its whole text, with the tab and the piece shown after it.
        WhenPopup({"Tabulator\t\\t"}, [&menu174](QMenu* pMenu) {
            for (QAction* pAction : pMenu->actions())
                menu174 << pAction->text();
        });
        QTest::mouseClick(pDlg->MenuButton(), Qt::LeftButton);
        texts << pFind->currentText();
        WhenPopup({});
        QTest::mouseClick(pDlg->MenuButton(), Qt::LeftButton);
        texts << pFind->currentText();
        // Turns on "Regular expressions", and from then on the same button offers the pattern
        // pieces.
        QTest::mouseClick(pDlg->Check(1068), Qt::LeftButton, {}, QPoint(6, 8));
        // The field holds four characters, x, a backslash, t and y; three Backspaces from the end
        // leave the x.
        QTest::keyClick(pFind, Qt::Key_End);
        QTest::keyClick(pFind, Qt::Key_Backspace);
        QTest::keyClick(pFind, Qt::Key_Backspace);
        QTest::keyClick(pFind, Qt::Key_Backspace);
        WhenPopup({"Character Not in Range\t[^abc]"});
        QTest::mouseClick(pDlg->MenuButton(), Qt::LeftButton);
        // The menu puts in "[^abc]" and the typed keys end up in place of "abc", as the text
        // "x[^\\t]" below shows: the sample letters are left selected for the user to overwrite.
        QTest::keyClicks(pFind, "\\t");
        texts << pFind->currentText();
        QTest::keyClick(pFind, Qt::Key_Return);
    });
    place.m_pFind->OnFindInFiles();
    QCOMPARE(menu174, QStringList({"Backslash\t\\", "New Line\t\\n", "Tabulator\t\\t"}));
    QCOMPARE(texts, QStringList({"x\\ty", "x\\ty", "x[^\\t]"}));
    QVERIFY(WaitForEnd(place));
    const QString root = QString::fromStdString(tree.Str());
    QCOMPARE(place.Lines(0, root), QStringList({"Searching for \"x[^    ]\"...", "a.c(2):x y",
                                                "a.c(3):x[y", "2 occurances found"}));
}

void FindInFilesTest::emptyTextSearchesThePreviousOne() {
    CTempDir tree;
    tree.Write("a.c", "needle\n");
    CPlace& place = *g_pPlace;
    place.m_dirs.Add(QString::fromStdString(tree.Str()));
    // No history: the "Searching for" line alone.
    FillDialog(QString(), QString(), {});
    place.m_pFind->OnFindInFiles();
    // One row and no total: with neither a text nor a history no search is started.
    QTRY_COMPARE(place.List(0)->Count(), 1);
    QCOMPARE(place.List(0)->DisplayText(0), QStringLiteral("Searching for \"\"..."));
    QVERIFY(!place.m_pFind->IsRunning());

    place.m_searches.Add(QStringLiteral("needle"));
    FillDialog(QString(), QString(), {});
    place.m_pFind->OnFindInFiles();
    QVERIFY(WaitForEnd(place));
    // The heading, the hit and the total: the empty field took the latest entry of the history.
    QCOMPARE(place.List(0)->Count(), 3);
    QCOMPARE(place.List(0)->DisplayText(0), QStringLiteral("Searching for \"needle\"..."));
}

void FindInFilesTest::badPatternKeepsTheDialog() {
    CPlace& place = *g_pPlace;
    CMessageBoxRecorder boxes(ZID_OK);
    bool bStayed = false;
    FillDialog("(ab", QString(), {1068}, [&bStayed](CFindInFilesDlg* pDlg) {
        // Enter is pressed after this callback returns, so the look at the dialog is put off by 50
        // ms, to a time when the bad pattern has been refused. The dialog must then be closed by
        // hand, or OnFindInFiles would not return.
        QTimer::singleShot(50, pDlg, [pDlg, &bStayed] {
            bStayed = pDlg->isVisible() && pDlg->FindCombo()->hasFocus();
            pDlg->reject();
        });
    });
    place.m_pFind->OnFindInFiles();
    QVERIFY(bStayed);
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().m_strCaption, QStringLiteral("RegExp error:"));
    // A refused pattern goes neither into the history nor into the hit list.
    QVERIFY(place.m_searches.GetEntries().isEmpty());
    QCOMPARE(place.List(0)->Count(), 0);
}

void FindInFilesTest::browseAddsTheFolder() {
    CTempDir tree;
    std::filesystem::create_directories(tree.Path() / "chosen");
    CPlace& place = *g_pPlace;
    place.m_dirs.Add(QStringLiteral("/tmp"));
    const QString chosen = QString::fromStdString(tree.File("chosen"));
    // Gives the folder just when a folder is asked for with /tmp as the starting point, so the
    // test also checks that the dialog passes on its current folder. Otherwise it returns an empty
    // path, and the comparison of shown fails.
    const ZFileDialogAnswerer previous =
        SetFileDialogAnswerer([chosen](EFileDialog kind, const QString&, const QString& path) {
            return kind == EFileDialog::Folder && path == QLatin1String("/tmp") ? chosen
                                                                                : QString();
        });
    QString shown;
    WhenModal<CFindInFilesDlg>([&shown](CFindInFilesDlg* pDlg) {
        QTest::mouseClick(pDlg->BrowseButton(), Qt::LeftButton);
        shown = pDlg->DirCombo()->currentText();
        // Enter still means Find after the click on "...".
        QTest::keyClicks(pDlg->FindCombo(), "x");
        QTest::keyClick(pDlg->FindCombo(), Qt::Key_Return);
    });
    place.m_pFind->OnFindInFiles();
    // The answerer is shared by the whole program, so the earlier one is put back before any check
    // can leave the function.
    SetFileDialogAnswerer(previous);
    QCOMPARE(shown, chosen);
    // The chosen folder goes to the front and the earlier one stays behind it.
    QCOMPARE(place.m_dirs.GetEntries(), QStringList({chosen, QStringLiteral("/tmp")}));
    QVERIFY(WaitForEnd(place));
    // An empty folder still gets its heading and its total.
    QCOMPARE(place.Lines(0, chosen), QStringList({"Searching for \"x\"...", "0 occurances found"}));
}

void FindInFilesTest::escapeStopsTheSearch() {
    CTempDir tree;
    const int nAll = WriteBigTree(tree);
    CPlace& place = *g_pPlace;
    place.m_dirs.Add(QString::fromStdString(tree.Str()));
    FillDialog("hit", QString(), {1069});
    place.m_pFind->OnFindInFiles();
    QVERIFY(place.m_pFind->IsRunning());
    // The main window is active again once the dialog has gone.
    QApplication::setActiveWindow(&place.m_window);
    // Sent to the main window, not to the dialog, which has closed by now.
    QTest::keyClick(&place.m_window, Qt::Key_Escape);
    QVERIFY(WaitForEnd(place));
    COutputList* pList = place.List(0);
    const QString last = pList->DisplayText(pList->Count() - 1);
    QVERIFY2(last.startsWith(QLatin1String("Search stopped: ")), qPrintable(last));
    // Every hit listed before the stop line, in the order of the walk.
    QCOMPARE(last, StoppedLine(pList->Count() - 2));
    // Fewer hits than the tree holds: the search was cut short and did not just end.
    QVERIFY(pList->Count() - 2 < nAll);
    // Row 1 is the first hit, so comparing begins with row 2 and ends before the stop line. File
    // names must rise, and line numbers within one file; as both comparisons are strict, a hit
    // listed twice fails too.
    for (int i = 2; i < pList->Count() - 1; ++i)
        QVERIFY(pList->Line(i - 1).strFile < pList->Line(i).strFile ||
                (pList->Line(i - 1).strFile == pList->Line(i).strFile &&
                 pList->Line(i - 1).nLine < pList->Line(i).nLine));
}

void FindInFilesTest::secondSearchStopsTheFirst() {
    CTempDir tree;
    WriteBigTree(tree);
    CPlace& place = *g_pPlace;
    place.m_dirs.Add(QString::fromStdString(tree.Str()));
    // StartSearch is given options and types but no text; the text comes from the newest history
    // entry.
    place.m_searches.Add(QStringLiteral("hit"));
    place.m_pFind->StartSearch(REG_OPT_FORWARD | FIF_OPT_SUBFOLDERS, QStringLiteral("*.*"));
    place.m_pFind->StartSearch(REG_OPT_FORWARD | FIF_OPT_SUBFOLDERS | FIF_OPT_PANE2,
                               QStringLiteral("*.txt"));
    // Read without running the event loop in between, so the stop line of the first search must be
    // in its list by the time the second StartSearch returns. FIF_OPT_PANE2 sends the new hits to
    // the other list, and the first one can still be read.
    const QString first = place.List(0)->DisplayText(place.List(0)->Count() - 1);
    QVERIFY2(first.startsWith(QLatin1String("Search stopped: ")), qPrintable(first));
    QVERIFY(WaitForEnd(place));
    const QString second = place.List(1)->DisplayText(place.List(1)->Count() - 1);
    QCOMPARE(second, QStringLiteral("%1 occurances found").arg(place.List(1)->Count() - 2));
}

// The typed text is searched as UTF-8 when the dialog came from a UTF-8 document or holds a
// character the code page lacks, else as code-page bytes; each hit line shows its characters.
void FindInFilesTest::utf8AndCodePageFiles() {
    CTempDir tree;
    // The same word in two encodings: é is the two bytes C3 A9 here and the single byte E9 in
    // w.txt, so a search for one form cannot find the other.
    tree.Write("u.txt", "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac\n");
    tree.Write("w.txt", "caf\xe9 au lait\n");
    CPlace& place = *g_pPlace;
    const QString root = QString::fromStdString(tree.Str());
    place.m_dirs.Add(root);
    CPlovDoc utf8Doc, ansiDoc;
    // ansiDoc is left with the encoding it starts with; just this one is set to UTF-8.
    utf8Doc.Core().SetEncoding(ETextEncoding::Utf8);
    const QString cafe = QString::fromUtf8("caf\xc3\xa9");
    const QString u = QString::fromUtf8("u.txt(1):caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac");
    const QString w = QString::fromUtf8("w.txt(1):caf\xc3\xa9 au lait");
    // The document decides while the code page can hold the text: "café" finds w.txt from ansiDoc
    // and u.txt from utf8Doc. One character outside the code page forces UTF-8 even from ansiDoc.
    // "caf" has the same bytes in both encodings, so it finds both files.
    struct Case {
        CDocument* pFrom;
        QString what;
        QStringList hits;
    } cases[] = {
        {nullptr, cafe, {w}},
        {&ansiDoc, cafe, {w}},
        {&utf8Doc, cafe, {u}},
        {nullptr, QString::fromUtf8("\xe6\x97\xa5"), {u}}, // not in the code page
        {&ansiDoc, QString::fromUtf8("\xc3\xa9 \xe6\x97\xa5"), {u}},
        {&utf8Doc, "caf", {u, w}},
    };
    for (const Case& c : cases) {
        place.m_pActive = c.pFrom;
        // FillDialog gets an empty text, and the characters are typed here through TypeChars
        // instead.
        FillDialog(QString(), QString(), {}, [&c](CFindInFilesDlg* pDlg) {
            TypeChars(pDlg->FindCombo()->lineEdit(), c.what);
            QCOMPARE(pDlg->FindCombo()->currentText(), c.what);
        });
        place.m_pFind->OnFindInFiles();
        QVERIFY(WaitForEnd(place));
        QStringList lines = place.Lines(0, root);
        QCOMPARE(lines.value(0), QStringLiteral("Searching for \"%1\"...").arg(c.what));
        // Drops the heading and the total; sorting then leaves the order of the files out of the
        // comparison.
        lines = lines.mid(1, lines.size() - 2);
        lines.sort();
        QCOMPARE(lines, c.hits);
    }
    // A pattern in a UTF-8 search: "." takes one byte, so two stand for the é.
    place.m_pActive = &utf8Doc;
    // Two dots for the two bytes of é, then a blank. In w.txt the third byte after "caf" is the
    // "a" of "au", so that file has no hit.
    FillDialog("caf.. ", QString(), {1068});
    place.m_pFind->OnFindInFiles();
    QVERIFY(WaitForEnd(place));
    QCOMPARE(place.Lines(0, root).mid(1), QStringList({u, "1 occurances found"}));
    // The place outlives this function and the documents do not, so the pointer is cleared before
    // they go.
    place.m_pActive = nullptr;
    // A row too long to paint whole is cut before a character, not inside it, and still
    // shows as UTF-8.
    COutputList* pList = place.List(1);
    pList->Clear();
    // 2 + 1497 bytes come first, so the three-byte character takes offsets 1499 to 1501. A cut of
    // the text after 1500 bytes would fall inside it.
    pList->AddLine("/l.txt", 1, "\xc3\xa9" + QByteArray(1497, 'a') + "\xe6\x97\xa5" + "z");
    const QString painted =
        pList->Model()->data(pList->Model()->index(0), COutputListModel::PaintTextRole).toString();
    QVERIFY2(painted.startsWith(QString::fromUtf8("/l.txt(1):\xc3\xa9"
                                                  "aaa")),
             qPrintable(painted.left(20)));
    // U+FFFD is what Qt puts in for a broken UTF-8 sequence; finding none shows that the cut left
    // the last character whole.
    QVERIFY(!painted.contains(QChar(0xFFFD)));
    // The cut concerns painting alone; the display text keeps its end.
    QCOMPARE(pList->DisplayText(0).right(2), QString::fromUtf8("\xe6\x97\xa5z"));
}

void FindInFilesTest::unopenableHitIsReported() {
    CPlace& place = *g_pPlace;
    // The row is put in directly, without a search, and names a file that is not there.
    place.List(0)->AddLine(QStringLiteral("/gone/away.c"), 3, "text");
    // The list must be the shown pane for the double click to reach its row.
    place.m_pBar->SelectPane(COutBarCtrl::paneList1);
    CMessageBoxRecorder boxes(ZID_OK);
    DoubleClick(place.List(0)->viewport(), RowCenter(place.List(0), 0));
    // The open callback returned null, and exactly one box must tell the user so.
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().m_strText, QStringLiteral("Cannot open file /gone/away.c"));
    QCOMPARE(boxes.Last().m_strCaption, QStringLiteral("Error"));
    QCOMPARE(boxes.Last().m_nIcon, ZMB_ICONERROR);
}
