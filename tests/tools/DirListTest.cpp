// The directory list driven as a person uses it: its menu by right click, Delete with the
// question, names edited in place, both views.
#include "GuiTestUtil.h"
#include "TempDir.h"
#include "ToolsGuiTests.h"

#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "tools/DirList.h"

#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTreeView>

#include <filesystem>

namespace {

// Reads the rows through Count and Name in their present order, so one comparison checks filter,
// sort order and letter case together.
QStringList Names(const CDirList& list) {
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Name(i);
    return names;
}

// Matches with letter case, which tells README from readme. A name that is not listed gives -1,
// and MenuChoice takes that as a click off the lines.
int RowOf(const CDirList& list, const QString& name) {
    return int(Names(list).indexOf(name));
}

// Right click on a line of the shown view, then the menu items by their texts.
void MenuChoice(CDirList& list, int nRow, const QStringList& path,
                std::function<void(QMenu*)> fnSeen = {}) {
    // Taken anew on each call, because a choice of "Detail View" swaps the shown view.
    QAbstractItemView* pView = list.CurrentView();
    // Must come before the events below: sendEvent delivers at once, so a menu run inside the
    // handler has to find its answer already waiting.
    WhenPopup(path, std::move(fnSeen));
    // A negative row aims 5 pixels inside the bottom right corner of the viewport, away from the
    // lines as long as the list is short enough to leave that corner empty.
    const QPoint at = nRow >= 0
                          ? RowCenter(pView, nRow)
                          : QPoint(pView->viewport()->width() - 5, pView->viewport()->height() - 5);
    QTest::mouseClick(pView->viewport(), Qt::RightButton, {}, at);
    // The test mouse delivers just press and release to the widget; the context menu event that
    // the window system would add has to be sent by hand, at the same point.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, pView->viewport()->mapToGlobal(at));
    QApplication::sendEvent(pView->viewport(), &event);
}

// Walks the menu depth first: a submenu adds its own checked items at its place and is not listed
// itself. With "By Name" checked inside Sort and "Detail View" checked after it, the result is
// those two texts in that order.
QStringList Checked(QMenu* pMenu) {
    QStringList checked;
    for (QAction* pAction : pMenu->actions()) {
        if (pAction->menu())
            checked += Checked(pAction->menu());
        else if (pAction->isChecked())
            checked << pAction->text();
    }
    return checked;
}

// Into the open name editor: the whole name replaced by text, then Enter; returns once the
// editor has closed.
void TypeName(QAbstractItemView* pView, const char* pszText) {
    QLineEdit* pEdit = nullptr;
    // The editor may open some time after the click that asked for it, so this polls. On a timeout
    // the macro leaves TypeName alone; the calling test runs on, already marked as failed.
    QTRY_VERIFY((pEdit = pView->findChild<QLineEdit*>()) && pEdit->isVisible());
    // The editor holds the old name; with all of it selected, the first typed key replaces it.
    QTest::keyClick(pEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(pEdit, pszText);
    // The view may delete the editor as well as hide it. The guarded pointer turns null on
    // deletion, so the wait below does not touch a dead object.
    const QPointer<QLineEdit> pClosing(pEdit);
    QTest::keyClick(pEdit, Qt::Key_Return);
    QTRY_VERIFY(!pClosing || !pClosing->isVisible());
}

// Clicks are aimed by row position, so the window has a fixed size and is waited for until it is
// exposed.
void ShowList(CDirList& list) {
    list.resize(400, 150);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
}

void ResetSettings() {
    // Writes 1 for "bAsc" and 0 for the other two: "bDetails" fails the test on its second letter,
    // "nSort" on its first. That means list view, ascending, by name.
    for (const char* name : {"bDetails", "bAsc", "nSort"})
        WriteProfileInt(QStringLiteral("DirList"), QString::fromLatin1(name),
                        name[0] == 'b' && name[1] == 'A' ? 1 : 0);
    WriteProfileString(QStringLiteral("DirList"), QStringLiteral("sFilter"), QStringLiteral("*.*"));
}

} // namespace

// Runs before each test function. A CDirList takes its settings from the profile when it is built,
// so the reset has to come before the test makes its list.
void DirListTest::init() {
    ResetSettings();
}

void DirListTest::fillsSortsAndSwitchesViews() {
    CTempDir tree;
    tree.Write("b.txt", std::string(10, 'b'));
    // 1025 and 1024 bytes lie on the two sides of the point where the size column changes from
    // bytes to KB.
    tree.Write("a.c", std::string(1025, 'a'));
    tree.Write("Makefile", std::string(1024, 'm'));
    tree.Write("x.y.C", "x");
    tree.Write("README", "rr");
    tree.Write("readme", "r");
    // A folder among the files; the expected names below leave it out.
    std::filesystem::create_directories(tree.Path() / "subdir.d");
    // Sets the length without writing data: 5 * 2^30 = 5368709120 bytes, more than 32 bits can
    // hold, so a size cut short would show up in both the sort and the size column.
    std::filesystem::resize_file(tree.Write("huge.bin", ""), 5LL << 30);
    CDirList list;
    list.resize(700, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Filled with a slash at the end; GetDir gives the folder without it.
    list.Fill(QString::fromStdString(tree.Str()) + "/");
    QCOMPARE(list.GetDir(), QString::fromStdString(tree.Str()));
    // Letter case kept; README and readme tie by name and stand in reverse reading order.
    QCOMPARE(Names(list),
             QStringList({"a.c", "b.txt", "huge.bin", "Makefile", "readme", "README", "x.y.C"}));
    QVERIFY(list.CurrentView() == list.ListView());
    SaveShot(&list, "dirlist-list-view");

    QStringList checks;
    // The callback sees the menu before the choice takes effect, hence "By Name" is still the
    // checked item while "By Size" is being chosen.
    MenuChoice(list, 0, {"Sort", "By Size"}, [&checks](QMenu* pMenu) { checks = Checked(pMenu); });
    QCOMPARE(checks, QStringList({"By Name"}));
    // Sizes run 1, 1, 2, 10, 1024, 1025 and 5 GB. The two files of one byte, readme and x.y.C,
    // stand in name order.
    QCOMPARE(Names(list),
             QStringList({"readme", "x.y.C", "README", "b.txt", "Makefile", "a.c", "huge.bin"}));
    MenuChoice(list, 0, {"Sort", "Descending"});
    QCOMPARE(Names(list).first(), QStringLiteral("huge.bin"));
    // The direction stays descending when the key changes. Extensions run txt, c, bin and then
    // none, and names within one extension run backwards too.
    MenuChoice(list, 0, {"Sort", "By Extension"});
    // Descending by extension: "x.y.C" beside the other C files, by its lower-case key.
    QCOMPARE(Names(list),
             QStringList({"b.txt", "x.y.C", "a.c", "huge.bin", "readme", "README", "Makefile"}));
    // "Descending" is a toggle, so choosing it again brings back ascending order. With "By Name"
    // after it the list is as it started, which the check marks below rely on.
    MenuChoice(list, 0, {"Sort", "Descending"});
    MenuChoice(list, 0, {"Sort", "By Name"});

    MenuChoice(list, -1, {"Detail View"}, [&checks](QMenu* pMenu) { checks = Checked(pMenu); });
    QCOMPARE(checks, QStringList({"By Name"}));
    QVERIFY(list.CurrentView() == list.DetailView());
    QVERIFY(list.DetailView()->isVisible() && !list.ListView()->isVisible());
    const QAbstractItemModel* pModel = list.Model();
    QCOMPARE(pModel->index(RowOf(list, "a.c"), 1).data().toString(), QStringLiteral("1KB"));
    QCOMPARE(pModel->index(RowOf(list, "Makefile"), 1).data().toString(), QStringLiteral("1024"));
    // 5368709120 / 1024 = 5242880.
    QCOMPARE(pModel->index(RowOf(list, "huge.bin"), 1).data().toString(),
             QStringLiteral("5242880KB"));
    // The time is that of the test run, so its form alone can be checked.
    QVERIFY(QRegularExpression("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d$")
                .match(pModel->index(0, 2).data().toString())
                .hasMatch());
    QCOMPARE(list.DetailView()->columnWidth(0), 200);
    QCOMPARE(list.DetailView()->columnWidth(2), 250);
    SaveShot(&list, "dirlist-detail-view");
    // The same item leads back to the list view. Its check mark is seen here because the menu is
    // read while the detail view is still shown.
    MenuChoice(list, 0, {"Detail View"}, [&checks](QMenu* pMenu) { checks = Checked(pMenu); });
    QCOMPARE(checks, QStringList({"By Name", "Detail View"}));
    QVERIFY(list.ListView()->isVisible() && !list.DetailView()->isVisible());

    // Open and Refresh; closing the menu chooses nothing.
    QSignalSpy opened(&list, &CDirList::openFile);
    MenuChoice(list, RowOf(list, "README"), {"Open"});
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened[0][0].toString(), QString::fromStdString(tree.File("README")));
    // A double click sends the same signal as "Open", and the full path keeps the letter case of
    // the line.
    DoubleClick(list.ListView()->viewport(), RowCenter(list.ListView(), RowOf(list, "readme")));
    QCOMPARE(opened.count(), 2);
    QCOMPARE(opened[1][0].toString(), QString::fromStdString(tree.File("readme")));
    tree.Write("new.txt", "");
    // An empty path closes the menu without a choice. The count stays at 7 although new.txt is on
    // disk, so the new file comes in through Refresh.
    MenuChoice(list, -1, {});
    QCOMPARE(list.Count(), 7);
    MenuChoice(list, -1, {"Refresh"});
    QCOMPARE(list.Count(), 8);
}

void DirListTest::deleteAsksFirst() {
    CTempDir tree;
    // Two names that differ in case alone; the test needs a file system that keeps them apart.
    tree.Write("README", "upper");
    tree.Write("readme", "lower");
    CDirList list;
    ShowList(list);
    list.Fill(QString::fromStdString(tree.Str()));
    QAbstractItemView* pView = list.CurrentView();
    // The Delete key acts on the current line, so readme is clicked first.
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, {},
                      RowCenter(pView, RowOf(list, "readme")));
    CMessageBoxRecorder boxes;
    // Answers are queued before the key that brings the question up.
    boxes.Queue(ZID_CANCEL);
    QTest::keyClick(pView, Qt::Key_Delete);
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().m_strText, QStringLiteral("Do you really want to delete readme"));
    QCOMPARE(boxes.Last().m_strCaption, QStringLiteral("Zandrel"));
    QCOMPARE(boxes.Last().m_nIcon, ZMB_ICONQUESTION);
    QCOMPARE(boxes.Last().m_nButtons, ZMB_OKCANCEL);
    QVERIFY(std::filesystem::exists(tree.File("readme")));
    QCOMPARE(list.Count(), 2);

    // After Cancel the line is still the current one, so the second Delete needs no new click.
    boxes.Queue(ZID_OK);
    QTest::keyClick(pView, Qt::Key_Delete);
    // The file of that letter case went, the other stayed.
    QVERIFY(!std::filesystem::exists(tree.File("readme")));
    QVERIFY(std::filesystem::exists(tree.File("README")));
    QCOMPARE(Names(list), QStringList({"README"}));

    // A file gone from under the list: the error, and the line stays.
    std::filesystem::remove(tree.File("README"));
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, {}, RowCenter(pView, 0));
    boxes.Queue(ZID_OK);
    QTest::keyClick(pView, Qt::Key_Delete);
    // Last() is the error, which comes after the question has been answered.
    QCOMPARE(boxes.Last().m_strText,
             QStringLiteral("Cannot delete %1").arg(QString::fromStdString(tree.File("README"))));
    QCOMPARE(boxes.Last().m_strCaption, QStringLiteral("Error"));
    QCOMPARE(list.Count(), 1);
}

void DirListTest::renameByEditingTheName() {
    CTempDir tree;
    tree.Write("b.txt", "b");
    tree.Write("a.c", "a");
    CDirList list;
    ShowList(list);
    const QString dir = QString::fromStdString(tree.Str());
    list.Fill(dir);
    QAbstractItemView* pView = list.CurrentView();
    CMessageBoxRecorder boxes(ZID_OK);
    // A click on the selected line's name opens its editor.
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, {},
                      RowCenter(pView, RowOf(list, "b.txt")));
    // Longer than the double-click interval, so that the next click counts as a second single
    // click; a double click would open the file.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, {},
                      RowCenter(pView, RowOf(list, "b.txt")));
    TypeName(pView, "Z.md");
    // Z.md sorts after a.c because the order ignores letter case; in byte order "Z" would come
    // first.
    QTRY_COMPARE(Names(list), QStringList({"a.c", "Z.md"}));
    QCOMPARE(boxes.Count(), 0);
    QVERIFY(std::filesystem::exists(tree.File("Z.md")) &&
            !std::filesystem::exists(tree.File("b.txt")));

    // The cases run on the same folder, one after another. The three refused names leave Z.md as
    // it is, so the fourth still finds it. They are a name already taken, a folder that does not
    // exist, and "..", whose error text shows a single dot. Each text holds %1 twice, and one arg
    // call fills both.
    struct {
        const char* newName;
        QString error; // empty: renamed
        QStringList names;
    } cases[] = {
        {"a.c", QStringLiteral("Cannot rename %1/Z.md to %1/a.c").arg(dir), {"a.c", "Z.md"}},
        {"sub/x", QStringLiteral("Cannot rename %1/Z.md to %1/sub/x").arg(dir), {"a.c", "Z.md"}},
        {"..", QStringLiteral("Cannot rename %1/Z.md to %1/.").arg(dir), {"a.c", "Z.md"}},
        {"noext", QString(), {"a.c", "noext"}},
    };
    for (const auto& c : cases) {
        boxes.Clear();
        // The file being renamed sorts behind a.c, so it is the last row in each round.
        list.ListView()->setCurrentIndex(list.Model()->index(list.Count() - 1, 0));
        QTest::keyClick(pView, Qt::Key_F2);
        TypeName(pView, c.newName);
        // In the refused cases the names stay the same and give nothing to poll for; the short
        // wait lets a late change or a further box arrive before the checks.
        QTest::qWait(20);
        QCOMPARE(Names(list), c.names);
        if (c.error.isEmpty()) {
            QCOMPARE(boxes.Count(), 0);
        } else {
            QCOMPARE(boxes.Count(), 1);
            QCOMPARE(boxes.Last().m_strText, c.error);
            QCOMPARE(boxes.Last().m_strCaption, QStringLiteral("Error"));
        }
    }
    // Both files as they were: nothing replaced.
    QCOMPARE(QString::fromStdString(std::to_string(std::filesystem::file_size(tree.File("a.c")))),
             QStringLiteral("1"));
    QVERIFY(std::filesystem::exists(tree.File("noext")));
}

void DirListTest::settingsPersist() {
    CTempDir tree;
    tree.Write("a.c", "");
    {
        // The list is destroyed at the end of this block, before the profile is read, so the check
        // holds whether settings are written at each change or on closing.
        CDirList list;
        list.show();
        list.Fill(QString::fromStdString(tree.Str()));
        MenuChoice(list, 0, {"Sort", "By Time"});
        MenuChoice(list, 0, {"Sort", "Descending"});
        MenuChoice(list, 0, {"Detail View"});
    }
    // The default of -1 tells a value that was not stored from a stored 0, as bAsc has here.
    QCOMPARE(GetProfileInt("DirList", "nSort", -1), 2);
    QCOMPARE(GetProfileInt("DirList", "bAsc", -1), 0);
    QCOMPARE(GetProfileInt("DirList", "bDetails", -1), 1);
    QCOMPARE(GetProfileString("DirList", "sFilter"), QStringLiteral("*.*"));
    // Changed behind the list's back: the next CDirList must pick up the new filter from the
    // profile as it is built.
    WriteProfileString(QStringLiteral("DirList"), QStringLiteral("sFilter"), QStringLiteral("*.h"));
    tree.Write("b.h", "");
    CDirList again;
    QCOMPARE(again.m_nSort, 2);
    QVERIFY(!again.m_bAsc && again.m_bDetails);
    again.Fill(QString::fromStdString(tree.Str()));
    // a.c is still in the folder, but the stored "*.h" filters it out.
    QCOMPARE(Names(again), QStringList({"b.h"}));
    QVERIFY(again.CurrentView() == again.DetailView());
}
