// The Window-list dialog over a real MDI frame, driven through clicks: its list and buttons,
// Activate, Save, Close Window(s) and the two tilings of exactly the selected windows.
#include "shell/WindowListDlg.h"

#include "framework/Document.h"
#include "framework/FileDialog.h"
#include "framework/MdiFrame.h"
#include "framework/MessageBox.h"
#include "framework/View.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Stands in for a real document in these tests: a save only records its path and reports success,
// with no file written, so m_savedTo shows which documents were saved, where and in what order. A
// fresh main frame with five such documents is built for every test, the dialog is opened over its
// MDI area and driven by mouse clicks, and the frames, documents and list lines are then checked.
// Tests reach windows and documents by creation index, while the list shows them sorted by title.
class CListDoc : public CDocument {
    Q_OBJECT
public:
    QStringList m_savedTo;
    // Leaves the modified flag alone. The save test still expects the star to vanish from the
    // line, so clearing the flag is up to the caller that gets true back.
    bool OnSaveDocument(const QString& path) override {
        m_savedTo << path;
        return true;
    }
};

// Keeps the row order, so comparing the result checks the sorting as well as the texts.
QStringList Lines(const QListWidget* pList) {
    QStringList lines;
    for (int i = 0; i < pList->count(); ++i)
        lines << pList->item(i)->text();
    return lines;
}

// Clicks the lines with these texts, the first plainly and the others with Ctrl.
void SelectLines(QListWidget* pList, const QStringList& texts) {
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // The whole text must match, including the star that a modified document's line ends with.
        const QList<QListWidgetItem*> found = pList->findItems(texts.at(i), Qt::MatchExactly);
        // Two windows of one document have equal lines and would fail here, so such a test has to
        // click its lines itself. A failure returns from this helper only; the calling test runs
        // on.
        QVERIFY2(found.size() == 1, qPrintable(texts.at(i)));
        // The plain first click drops any earlier selection, so a test can call this again for a
        // new set. Item rectangles are in viewport coordinates, hence the click goes to the
        // viewport and not to the list.
        QTest::mouseClick(pList->viewport(), Qt::LeftButton,
                          i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                          pList->visualItemRect(found.first()).center());
    }
    QCOMPARE(pList->selectedItems().size(), texts.size());
}

} // namespace

class WindowListDlgTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before each test function and each data row, and cleanup after it, even
    // when the test failed.
    void init();
    void cleanup();
    void listAndButtons();
    void activateNeedsExactlyOneLine();
    void tileArrangesOnlyTheSelected_data();
    void tileArrangesOnlyTheSelected();
    void tileRectsCoverTheAreaOnce_data();
    void tileRectsCoverTheAreaOnce();
    void saveSavesTheSelectedAndRefills();
    void closeRemovesOnlyTheClosedLines();
    void closeBothWindowsOfOneDocumentAsks();

private:
    // Lives as long as the test object, so a file made by one test is still there for the next
    // ones.
    QTemporaryDir m_tmp;
    std::unique_ptr<CMdiMainFrame> m_pMain;
    // In creation order: 0 delta.c, 1 alpha.c, 2 echo.h, 3 charlie.c, 4 bravo.txt. Entries are not
    // removed when a window closes, so the indexes stay valid but a pointer may dangle.
    QList<CMdiChildFrame*> m_frames;
    // Same indexes as m_frames after init. Whatever is still listed at the end is deleted by
    // cleanup, so a document that went with its window must be taken out first.
    QList<CListDoc*> m_docs;

    CMdiChildFrame* AddWindow(const QString& name, bool bModified = false);
    QString PathOf(const QString& name) const { return m_tmp.path() + QLatin1Char('/') + name; }
};

CMdiChildFrame* WindowListDlgTest::AddWindow(const QString& name, bool bModified) {
    auto* pDoc = new CListDoc;
    // An "Untitled" name gives a title without a path, which makes a save ask for one. Other names
    // get a path in the temporary directory, but no file is created there.
    if (name.startsWith(QLatin1String("Untitled")))
        pDoc->SetTitle(name);
    else
        pDoc->SetPathName(PathOf(name));
    pDoc->SetChanges(bModified ? 1 : 0);
    auto* pFrame = new CMdiChildFrame;
    auto* pView = new CView;
    pDoc->AddView(pView);
    pFrame->SetView(pView);
    m_pMain->AddChildFrame(pFrame);
    pFrame->resize(200, 150);
    pFrame->show();
    m_frames << pFrame;
    m_docs << pDoc;
    return pFrame;
}

void WindowListDlgTest::init() {
    m_pMain = std::make_unique<CMdiMainFrame>();
    m_pMain->resize(900, 700);
    m_pMain->show();
    // cleanup empties m_docs but not m_frames, so this drops the pointers left from the previous
    // test.
    m_frames.clear();
    m_docs.clear();
    // Deliberately unsorted names: a list that merely kept creation order would fail the
    // comparisons.
    for (const char* pszName : {"delta.c", "alpha.c", "echo.h", "charlie.c", "bravo.txt"})
        AddWindow(QString::fromLatin1(pszName));
    QVERIFY(QTest::qWaitForWindowExposed(m_pMain.get()));
}

void WindowListDlgTest::cleanup() {
    // With no changes left, taking the windows down has nothing to ask about, even after a test
    // that failed halfway.
    for (CListDoc* pDoc : std::as_const(m_docs))
        pDoc->SetChanges(0);
    // Closed windows go first; the main frame's teardown expects only live ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The frames and their views go while the documents still exist; the documents are deleted
    // only afterwards.
    m_pMain.reset();
    qDeleteAll(m_docs);
    m_docs.clear();
}

void WindowListDlgTest::listAndButtons() {
    CWindowListDlg dlg(m_pMain->MdiArea(), m_pMain.get());
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Window-list:"));
    QCOMPARE(dlg.List()->objectName(), QStringLiteral("1070"));
    QCOMPARE(Lines(dlg.List()),
             (QStringList{"alpha.c", "bravo.txt", "charlie.c", "delta.c", "echo.h"}));
    const QList<QPair<int, QString>> buttons = {{1096, "&Activate"},
                                                {2, "&OK"},
                                                {3, "Save"},
                                                {8, "&Close Window(s)"},
                                                {5, "Tile &Horizontally"},
                                                {6, "Tile &Vertically"}};
    for (const auto& [nId, text] : buttons) {
        QPushButton* pButton = dlg.Button(nId);
        QVERIFY2(pButton, qPrintable(text));
        QCOMPARE(pButton->text(), text);
        // Only Activate may be the default button, the one Enter presses in a dialog.
        QCOMPARE(pButton->isDefault(), nId == 1096);
    }
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    SelectLines(dlg.List(), {"bravo.txt", "delta.c"});
    dlg.grab().save(QStringLiteral("/tmp/shelldlg-windowlist.png"));
    QTest::mouseClick(dlg.Button(2), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
}

void WindowListDlgTest::activateNeedsExactlyOneLine() {
    QMdiArea* pArea = m_pMain->MdiArea();
    // Starts from a window that is in neither selection below, so a wrong activation shows.
    pArea->setActiveSubWindow(m_frames.at(0)); // delta.c
    CWindowListDlg dlg(pArea, m_pMain.get());
    dlg.show();
    SelectLines(dlg.List(), {"alpha.c", "echo.h"});
    QTest::mouseClick(dlg.Button(1096), Qt::LeftButton);
    // With two lines selected the button does nothing: delta.c is still active.
    QCOMPARE(pArea->activeSubWindow(), m_frames.at(0));

    SelectLines(dlg.List(), {"echo.h"});
    QTest::mouseClick(dlg.Button(1096), Qt::LeftButton);
    QCOMPARE(pArea->activeSubWindow(), m_frames.at(2));
    // Unlike OK, Activate leaves the dialog open.
    QVERIFY(dlg.isVisible());
}

void WindowListDlgTest::tileArrangesOnlyTheSelected_data() {
    QTest::addColumn<bool>("bHorizontal");
    QTest::addColumn<bool>("bMaximized");
    QTest::newRow("vertically") << false << false;
    QTest::newRow("horizontally") << true << false;
    QTest::newRow("vertically over a maximized window") << false << true;
}

void WindowListDlgTest::tileArrangesOnlyTheSelected() {
    QFETCH(bool, bHorizontal);
    QFETCH(bool, bMaximized);
    QMdiArea* pArea = m_pMain->MdiArea();
    // Gives each window its own known place, such as (90, 60) for charlie.c at index 3, so that
    // any move is noticed.
    for (qsizetype i = 0; i < m_frames.size(); ++i)
        m_frames.at(i)->setGeometry(int(i) * 30, int(i) * 20, 200, 150);
    const QRect untouched0 = m_frames.at(0)->geometry(); // delta.c
    const QRect untouched3 = m_frames.at(3)->geometry(); // charlie.c
    // The maximized window is delta.c, which is not selected; tiling must still bring it back to
    // normal size.
    if (bMaximized) {
        pArea->setActiveSubWindow(m_frames.at(0));
        m_frames.at(0)->showMaximized();
    }

    CWindowListDlg dlg(pArea, m_pMain.get());
    dlg.show();
    SelectLines(dlg.List(), {"alpha.c", "bravo.txt", "echo.h"});
    QTest::mouseClick(dlg.Button(bHorizontal ? 5 : 6), Qt::LeftButton);

    const QRect area = pArea->viewport()->rect();
    // Tiles follow the order of the list, alpha.c, bravo.txt, echo.h, and not the creation order,
    // hence indexes 1, 4, 2.
    const QList<CMdiChildFrame*> tiled = {m_frames.at(1), m_frames.at(4), m_frames.at(2)};
    for (qsizetype i = 0; i < tiled.size(); ++i) {
        const QRect rect = tiled.at(i)->geometry();
        QVERIFY(!tiled.at(i)->isMaximized());
        if (bHorizontal) {
            QCOMPARE(rect.left(), area.left());
            QCOMPARE(rect.width(), area.width());
            // Multiplying before dividing keeps rounding from adding up: a height of 100 would put
            // the tops at 0, 33 and 66.
            QCOMPARE(rect.top(), area.top() + area.height() * int(i) / 3);
        } else {
            QCOMPARE(rect.top(), area.top());
            QCOMPARE(rect.height(), area.height());
            QCOMPARE(rect.left(), area.left() + area.width() * int(i) / 3);
        }
    }
    QCOMPARE(pArea->activeSubWindow(), m_frames.at(2)); // brought up last
    QVERIFY(!m_frames.at(0)->isMaximized());
    // After maximizing, only the return to normal size is required of delta.c, not a particular
    // rectangle.
    if (!bMaximized)
        QCOMPARE(m_frames.at(0)->geometry(), untouched0);
    QCOMPARE(m_frames.at(3)->geometry(), untouched3);
    if (!bHorizontal && !bMaximized)
        m_pMain->grab().save(QStringLiteral("/tmp/shelldlg-tiled.png"));
}

void WindowListDlgTest::tileRectsCoverTheAreaOnce_data() {
    QTest::addColumn<int>("nCount");
    QTest::addColumn<bool>("bHorizontal");
    for (int n : {1, 2, 3, 4, 5, 7, 10})
        for (bool bHorizontal : {true, false})
            QTest::addRow("%d %s", n, bHorizontal ? "horizontally" : "vertically")
                << n << bHorizontal;
}

// Every pixel of the area belongs to exactly one window, whatever the count.
void WindowListDlgTest::tileRectsCoverTheAreaOnce() {
    QFETCH(int, nCount);
    QFETCH(bool, bHorizontal);
    // Both sides are prime, so none of the counts above 1 divides them evenly, and the origin away
    // from (0, 0) exposes code that forgets the offset.
    const QRect area(3, 5, 101, 67);
    const QList<QRect> rects = CWindowListDlg::TileRects(area, nCount, bHorizontal);
    QCOMPARE(rects.size(), nCount);
    // Rectangles that lie inside the area, never overlap and add up to its 101 * 67 = 6767 pixels
    // must cover each pixel exactly once.
    long long nPixels = 0;
    for (qsizetype i = 0; i < rects.size(); ++i) {
        QVERIFY(area.contains(rects.at(i)));
        QVERIFY(!rects.at(i).isEmpty());
        nPixels += static_cast<long long>(rects.at(i).width()) * rects.at(i).height();
        for (qsizetype j = i + 1; j < rects.size(); ++j)
            QVERIFY(!rects.at(i).intersects(rects.at(j)));
    }
    QCOMPARE(nPixels, static_cast<long long>(area.width()) * area.height());
    if (nCount <= 3) { // a single band: full width rows, or full height columns
        for (const QRect& rect : rects)
            QCOMPARE(bHorizontal ? rect.width() : rect.height(),
                     bHorizontal ? area.width() : area.height());
    }
}

void WindowListDlgTest::saveSavesTheSelectedAndRefills() {
    // Modified: alpha.c, a read-only file and an untitled document; delta.c is not selected.
    m_docs.at(1)->SetChanges(2);
    // Modified but not selected: it must keep its star and stay unsaved.
    m_docs.at(0)->SetChanges(1);
    CMdiChildFrame* pReadOnly = AddWindow(QStringLiteral("locked.c"), true);
    // The file has to exist to be made read-only. That happens after its window was added, so the
    // state must be noticed later than that.
    QFile locked(PathOf(QStringLiteral("locked.c")));
    QVERIFY(locked.open(QIODevice::WriteOnly));
    locked.close();
    QVERIFY(locked.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadUser));
    CMdiChildFrame* pUntitled = AddWindow(QStringLiteral("Untitled3"), true);
    Q_UNUSED(pReadOnly);
    Q_UNUSED(pUntitled);

    QStringList asked;
    ZFileDialogAnswerer previous =
        SetFileDialogAnswerer([&](EFileDialog kind, const QString&, const QString& path) {
            if (kind != EFileDialog::Save)
                return QString();
            asked << path;
            // Only the file name is kept, so the full path of locked.c becomes named-locked.c in
            // the temporary directory.
            return PathOf(QStringLiteral("named-") + QFileInfo(path).fileName());
        });
    CWindowListDlg dlg(m_pMain->MdiArea(), m_pMain.get());
    dlg.show();
    SelectLines(dlg.List(), {"alpha.c*", "locked.c*", "Untitled3*"});
    QTest::mouseClick(dlg.Button(3), Qt::LeftButton);
    // The answerer refers to local variables, so it must not outlive this function.
    SetFileDialogAnswerer(previous);

    QCOMPARE(m_docs.at(1)->m_savedTo, QStringList{PathOf(QStringLiteral("alpha.c"))});
    // Save As starts at the file's own path; the untitled one has none.
    QCOMPARE(asked, (QStringList{PathOf("locked.c"), "Untitled3"}));
    QCOMPARE(m_docs.at(5)->m_savedTo, QStringList{PathOf(QStringLiteral("named-locked.c"))});
    QCOMPARE(m_docs.at(6)->m_savedTo, QStringList{PathOf(QStringLiteral("named-Untitled3"))});
    QVERIFY(m_docs.at(0)->m_savedTo.isEmpty());
    // Saved lines lose their star and take their new names. The order ignores case: named-locked.c
    // comes before named-Untitled3, although "U" sorts before "l" by character code.
    QCOMPARE(Lines(dlg.List()), (QStringList{"alpha.c", "bravo.txt", "charlie.c", "delta.c*",
                                             "echo.h", "named-locked.c", "named-Untitled3"}));

    // A handler of the caller's replaces the framework's save.
    QList<QMdiSubWindow*> handed;
    dlg.SetSaveHandler([&](QMdiSubWindow* pWindow) {
        handed << pWindow;
        return true;
    });
    SelectLines(dlg.List(), {"delta.c*"});
    QTest::mouseClick(dlg.Button(3), Qt::LeftButton);
    QCOMPARE(handed, QList<QMdiSubWindow*>{m_frames.at(0)});
    QVERIFY(m_docs.at(0)->m_savedTo.isEmpty());
}

void WindowListDlgTest::closeRemovesOnlyTheClosedLines() {
    m_docs.at(3)->SetChanges(1); // charlie.c asks, and the answer is Cancel
    CMessageBoxRecorder boxes;
    // One answer is enough, since the unmodified alpha.c and echo.h close without a question.
    boxes.Queue(ZID_CANCEL);
    CWindowListDlg dlg(m_pMain->MdiArea(), m_pMain.get());
    dlg.show();
    SelectLines(dlg.List(), {"alpha.c", "charlie.c*", "echo.h"});
    QTest::mouseClick(dlg.Button(8), Qt::LeftButton);

    QCOMPARE(boxes.Count(), 1);
    QVERIFY(boxes.Last().m_strText.contains(QStringLiteral("charlie.c")));
    QCOMPARE(Lines(dlg.List()), (QStringList{"bravo.txt", "charlie.c*", "delta.c"}));
    // Closed windows are deleted later from the event loop, so the count is retried while events
    // run.
    QTRY_COMPARE(m_pMain->MdiArea()->subWindowList().size(), 3);
    QVERIFY(m_pMain->MdiArea()->subWindowList().contains(m_frames.at(3)));
    // The higher index goes first, so that alpha.c is still at 1. Left in the list, both would be
    // touched again by cleanup after their deletion.
    m_docs.removeAt(2); // echo.h and alpha.c went with their windows
    m_docs.removeAt(1);
    // Lines of windows that are gone are never acted on.
    SelectLines(dlg.List(), {"bravo.txt"});
    QTest::mouseClick(dlg.Button(1096), Qt::LeftButton);
    QCOMPARE(m_pMain->MdiArea()->activeSubWindow(), m_frames.at(4));
}

// Both windows close in one press: the second must still ask for the document's changes.
void WindowListDlgTest::closeBothWindowsOfOneDocumentAsks() {
    // Turns null if the document is deleted, which is how the check after the close can tell.
    QPointer<CListDoc> pDoc = m_docs.at(3); // charlie.c
    pDoc->SetChanges(1);
    // Built by hand because AddWindow would create a second document. The frame gets index 5 in
    // m_frames with no matching entry in m_docs.
    auto* pFrame = new CMdiChildFrame;
    auto* pView = new CView;
    pDoc->AddView(pView);
    pFrame->SetView(pView);
    m_pMain->AddChildFrame(pFrame);
    pFrame->show();
    m_frames << pFrame;

    CMessageBoxRecorder boxes;
    boxes.Queue(ZID_CANCEL);
    CWindowListDlg dlg(m_pMain->MdiArea(), m_pMain.get());
    dlg.show();
    const QList<QListWidgetItem*> both =
        dlg.List()->findItems(QStringLiteral("charlie.c*"), Qt::MatchExactly);
    QCOMPARE(both.size(), 2);
    QListWidget* pList = dlg.List();
    QTest::mouseClick(pList->viewport(), Qt::LeftButton, Qt::NoModifier,
                      pList->visualItemRect(both.at(0)).center());
    QTest::mouseClick(pList->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      pList->visualItemRect(both.at(1)).center());
    QCOMPARE(pList->selectedItems().size(), 2);
    QTest::mouseClick(dlg.Button(8), Qt::LeftButton);

    // One box for two windows: the first may go unasked while the document still has another view,
    // and Cancel then keeps the last one.
    QCOMPARE(boxes.Count(), 1);
    QVERIFY(boxes.Last().m_strText.contains(QStringLiteral("charlie.c")));
    QCOMPARE(Lines(pList).count(QStringLiteral("charlie.c*")), 1);
    // Carries out pending deletions now, so the checks below see the final state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(pDoc);
    QVERIFY(pDoc->IsModified());
    QCOMPARE(pDoc->GetViews().size(), 1);
    // Five windows from init plus the extra one, less the one that closed.
    QCOMPARE(m_pMain->MdiArea()->subWindowList().size(), 5);
    QVERIFY(pDoc->m_savedTo.isEmpty());
}

QTEST_MAIN(WindowListDlgTest)
#include "WindowListDlgTest.moc"
