// The Open dialog driven through real clicks and keys: its two extra lists, the folder change
// from "Recent Dirs:", multiple selection, the filter index in and out, and the test seam.
#include "shell/FileDlgExt.h"

#include "framework/Beep.h"
#include "framework/HistoryList.h"
#include "framework/MessageBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Names and patterns alternate between the bars. The index that goes with this text counts from 1,
// so 2 is Text and 5 is All Files, while the dialog's type box counts from 0.
const QString s_filter = QStringLiteral(
    "C (*.c;*.h)| *.c;*.h|Text (*.txt)| *.txt|Syntax Files (*.syn)| *.syn|Difference Files "
    "(*.zvd)| *.zvd|All Files (*.*)| *.*||");

// A failed QVERIFY returns from this helper alone; the failure is recorded, but the caller's next
// line still runs.
void WriteFile(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x\n");
}

// Lets the real dialog run and hands it to pfnDrive once it is shown; whatever the driver
// leaves open is cancelled, so a failed step never hangs the test.
class CRealDialog {
public:
    // The answerer captures this, so the object must stay in place until DoModal has returned. The
    // tests declare it after the dialog, which makes it go first.
    explicit CRealDialog(std::function<void(CFileDlgExt*)> fnDrive)
        : m_fnDrive(std::move(fnDrive)),
          m_fnPrevious(
              SetFileDlgExtAnswerer([this](const CFileDlgExtRequest& request, CFileDlgExt* pDlg) {
                  // Copied, because the tests read the request after DoModal has returned.
                  m_request = request;
                  // The zero timer fires once an event loop runs, which is after this answerer has
                  // returned and the dialog has entered its own loop. With pDlg as context the
                  // call is dropped if the dialog is destroyed first.
                  QTimer::singleShot(0, pDlg, [this, pDlg] {
                      QTRY_VERIFY(pDlg->isVisible());
                      m_fnDrive(pDlg);
                      // A failed check inside m_fnDrive returns only from that function, so
                      // control still gets here and the dialog is closed.
                      if (pDlg->isVisible())
                          pDlg->reject();
                  });
                  // An empty optional means no scripted answer: DoModal goes on to run the dialog
                  // itself.
                  return std::optional<CFileDlgExtAnswer>();
              })) {}
    // Puts the earlier answerer back, so that no later dialog calls into a destroyed object.
    ~CRealDialog() { SetFileDlgExtAnswerer(m_fnPrevious); }
    const CFileDlgExtRequest& Request() const { return m_request; }

private:
    std::function<void(CFileDlgExt*)> m_fnDrive;
    ZFileDlgExtAnswerer m_fnPrevious;
    CFileDlgExtRequest m_request;
};

// Opens a combo box's list with the mouse and clicks the entry with the given text.
void ClickComboEntry(QComboBox* pCombo, const QString& text) {
    QTest::mouseClick(pCombo, Qt::LeftButton);
    QAbstractItemView* pView = pCombo->view();
    QTRY_VERIFY(pView->isVisible());
    // The popup ignores a release that comes within a double-click time of its opening.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // The match is on the full text, and -1 means that the list has no such entry.
    const int nRow = pCombo->findText(text);
    QVERIFY2(nRow >= 0, qPrintable(text));
    const QModelIndex index = pView->model()->index(nRow, 0);
    // An entry scrolled out of view has its rectangle outside the viewport, where the click would
    // miss it.
    pView->scrollTo(index);
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, {}, pView->visualRect(index).center());
    QTRY_VERIFY(!pView->isVisible());
}

// Finds the name box by the object name that Qt's own widget dialog gives it. A native dialog has
// no such child, and the result would be null.
QLineEdit* NameEdit(CFileDlgExt* pDlg) {
    return pDlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

QComboBox* TypeCombo(CFileDlgExt* pDlg) {
    return pDlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
}

// Resolves symbolic links, so that a temporary folder reached through a link compares equal to the
// path the dialog reports. A folder that does not exist gives an empty string.
QString Canonical(const QString& path) {
    return QDir(path).canonicalPath();
}

} // namespace

// Checks the dialog along three paths through DoModal: CRealDialog lets the real window run under
// simulated input, an installed answerer replies in its place, and with no answerer the call is
// cancelled. The two text conversions, NameFiltersOf and RecentDirOf, are tested from tables
// without opening a dialog. Each test starts from the files and history that init sets up, and has
// to leave the answerer as it found it.
class FileDlgExtTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls a slot of this name before each test function and each data row; it is no test
    // itself.
    void init();
    // QtTest pairs a _data slot with the test of the same name and runs that test once per row.
    void filterTextBecomesTheDialogsFilters_data();
    void filterTextBecomesTheDialogsFilters();
    void recentDirOfAPath_data();
    void recentDirOfAPath();
    void extraListsAndRecentDirChangeTheFolder();
    void cancelKeepsHistoryAndTakesOpenAs();
    void missingFileIsNotAccepted();
    void answererSeesTheRequestAndFeedsTheHistory();
    void headlessWithoutAnswererIsCancelled();

private:
    // Lives as long as the test object, so the tests share one folder, which is removed at the
    // end.
    QTemporaryDir m_tmp;
    QString m_strOld, m_strNew;
    CHistoryList m_history;
};

void FileDlgExtTest::init() {
    QVERIFY(m_tmp.isValid());
    m_strOld = Canonical(m_tmp.path()) + QStringLiteral("/old");
    m_strNew = Canonical(m_tmp.path()) + QStringLiteral("/new");
    // mkpath also succeeds on a folder that is already there, so running this before each test
    // does no harm.
    QDir().mkpath(m_strOld);
    QDir().mkpath(m_strNew);
    WriteFile(m_strOld + QStringLiteral("/a.c"));
    WriteFile(m_strOld + QStringLiteral("/b.txt"));
    WriteFile(m_strNew + QStringLiteral("/n.c"));
    // A test that ends with OK reorders the history; a new one keeps the tests independent of
    // their order.
    m_history = CHistoryList();
    m_history.Add(m_strOld);
    m_history.Add(m_strNew); // newest first: new, old
}

void FileDlgExtTest::filterTextBecomesTheDialogsFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    // The patterns' semicolons become spaces, which is how Qt separates them, and "*.*" becomes
    // "*", which also matches names without a dot.
    QTest::newRow("open filter") << s_filter
                                 << QStringList{"C (*.c *.h)", "Text (*.txt)",
                                                "Syntax Files (*.syn)", "Difference Files (*.zvd)",
                                                "All Files (*)"};
    QTest::newRow("no end marks") << "Make (*.mak)| *.mak" << QStringList{"Make (*.mak)"};
    // Patterns missing from the name are added to it in brackets, since Qt reads them from there.
    QTest::newRow("name without patterns") << "Perl| *.pl;*.pm|" << QStringList{"Perl (*.pl *.pm)"};
    QTest::newRow("empty") << "" << QStringList{};
    // A name with no pattern after it is dropped, not turned into a filter that matches nothing.
    QTest::newRow("name without pattern entry") << "Orphan" << QStringList{};
}

void FileDlgExtTest::filterTextBecomesTheDialogsFilters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(CFileDlgExt::NameFiltersOf(filter), expected);
}

// The rule works on the text alone, so these paths need not exist and drive letters can be tested
// on any system. A root keeps its closing slash, as in "C:\", where "C:" alone would mean
// something else.
void FileDlgExtTest::recentDirOfAPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("dir");
    QTest::newRow("folder") << "/home/u/src/a.c"
                            << "/home/u/src";
    QTest::newRow("root") << "/a.c"
                          << "/";
    QTest::newRow("short folder") << "/u/a.c"
                                  << "/u";
    QTest::newRow("drive root") << "C:\\a.c"
                                << "C:\\";
    QTest::newRow("drive folder") << "C:\\src\\a.c"
                                  << "C:\\src";
    QTest::newRow("bare name") << "a.c"
                               << "";
}

void FileDlgExtTest::recentDirOfAPath() {
    QFETCH(QString, path);
    QFETCH(QString, dir);
    QCOMPARE(CFileDlgExt::RecentDirOf(path), dir);
}

// Goes through the whole dialog with OK at the end: the starting state, a change of folder, both
// lists, and two typed names. The steps run inside DoModal, and the checks after it see what the
// dialog handed back.
void FileDlgExtTest::extraListsAndRecentDirChangeTheFolder() {
    CFileDlgExt dlg(nullptr, s_filter, &m_history);
    dlg.SetFilterIndex(2);
    CRealDialog real([&](CFileDlgExt* pDlg) {
        QComboBox* pOpenAs = pDlg->OpenAsCombo();
        QComboBox* pRecent = pDlg->RecentDirsCombo();
        QCOMPARE(pOpenAs->objectName(), QStringLiteral("1018"));
        QCOMPARE(pRecent->objectName(), QStringLiteral("1019"));
        QCOMPARE(pDlg->findChild<QLabel*>(QStringLiteral("1045"))->text(), "Open As:");
        bool bRecentLabel = false;
        // The label has no name of its own here, so it is looked for by its text and by the buddy
        // link that ties it to the list.
        for (const QLabel* pLabel : pDlg->findChildren<QLabel*>())
            bRecentLabel |= pLabel->text() == "Recent Dirs:" && pLabel->buddy() == pRecent;
        QVERIFY(bRecentLabel);
        QStringList openAs;
        for (int i = 0; i < pOpenAs->count(); ++i)
            openAs << pOpenAs->itemText(i);
        // The extra parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        QCOMPARE(openAs, (QStringList{"Auto", "Text", "Binary"}));
        QCOMPARE(pOpenAs->currentIndex(), 0);
        QCOMPARE(pRecent->count(), 2);
        QCOMPARE(pRecent->currentText(), m_strNew);
        QCOMPARE(Canonical(pDlg->directory().absolutePath()), m_strNew);
        QCOMPARE(TypeCombo(pDlg)->currentIndex(), 1); // filter 2 of the text

        // Choosing the older folder changes to it and leaves the name box empty.
        ClickComboEntry(pRecent, m_strOld);
        QCOMPARE(Canonical(pDlg->directory().absolutePath()), m_strOld);
        QVERIFY(NameEdit(pDlg)->text().isEmpty());

        // The keyboard way: two steps down from Auto pass Text and stop at Binary.
        pOpenAs->setFocus();
        QTest::keyClick(pOpenAs, Qt::Key_Down);
        QTest::keyClick(pOpenAs, Qt::Key_Down);
        QCOMPARE(pOpenAs->currentText(), QStringLiteral("Binary"));
        // The Text filter would hide a.c; with all files shown the folder lists both entries.
        ClickComboEntry(TypeCombo(pDlg), QStringLiteral("All Files (*)"));

        // Typed names select their entries once the folder has been read.
        auto* pList = pDlg->findChild<QListView*>(QStringLiteral("listView"));
        // The file system model reads folders in the background, so the row count has to be waited
        // for.
        QTRY_COMPARE(pList->model()->rowCount(pList->rootIndex()), 2);
        pDlg->grab().save(QStringLiteral("/tmp/shelldlg-open.png"));
        QLineEdit* pName = NameEdit(pDlg);
        // Focus goes only to a widget in the active window, and a headless platform may not
        // activate the dialog by itself.
        QApplication::setActiveWindow(pDlg);
        pName->setFocus();
        QTRY_VERIFY(pName->hasFocus());
        // Quoted names separated by a blank are how the dialog takes more than one file.
        QTest::keyClicks(pName, QStringLiteral("\"b.txt\" \"a.c\""));
        QTest::keyClick(pName, Qt::Key_Return);
        QTRY_VERIFY(!pDlg->isVisible());
    });
    QCOMPARE(dlg.DoModal(), ZID_OK);
    QCOMPARE(real.Request().m_nFilterIndex, 2);
    // The paths come back in the order typed, not in the order of the list.
    QCOMPARE(dlg.GetPathNames(),
             (QStringList{m_strOld + QStringLiteral("/b.txt"), m_strOld + QStringLiteral("/a.c")}));
    QCOMPARE(dlg.GetOpenAs(), int(OPENAS_BINARY));
    // All Files is entry 4 of the box, so the index handed out is 5.
    QCOMPARE(dlg.GetFilterIndex(), 5);
    // OK moves the folder of the chosen files to the front; it was second and is not entered
    // twice.
    QCOMPARE(m_history.GetEntries(), (QStringList{m_strOld, m_strNew}));
}

// After Cancel there are no paths and the history keeps its order, yet the Open As choice is still
// taken over.
void FileDlgExtTest::cancelKeepsHistoryAndTakesOpenAs() {
    CFileDlgExt dlg(nullptr, s_filter, &m_history);
    CRealDialog real([&](CFileDlgExt* pDlg) {
        QCOMPARE(TypeCombo(pDlg)->currentIndex(), 0); // filter 0: the first
        ClickComboEntry(pDlg->OpenAsCombo(), QStringLiteral("Text"));
        QTest::keyClick(pDlg, Qt::Key_Escape);
        QTRY_VERIFY(!pDlg->isVisible());
    });
    QCOMPARE(dlg.DoModal(), ZID_CANCEL);
    QVERIFY(dlg.GetPathNames().isEmpty());
    QCOMPARE(dlg.GetOpenAs(), int(OPENAS_TEXT));
    QCOMPARE(m_history.GetEntries(), (QStringList{m_strNew, m_strOld}));
}

// The file must exist: a typed name that does not leaves Open disabled, and Return only warns.
// A folder that has gone from the recent list beeps and leaves the dialog where it was.
void FileDlgExtTest::missingFileIsNotAccepted() {
    // The missing folder is added first, so that the existing one is newest and becomes the
    // starting folder.
    CHistoryList history;
    history.Add(m_strNew + QStringLiteral("/gone"));
    history.Add(m_strNew);
    CBeepCounter beeps;
    CFileDlgExt dlg(nullptr, s_filter, &history);
    CRealDialog real([&](CFileDlgExt* pDlg) {
        ClickComboEntry(pDlg->RecentDirsCombo(), m_strNew + QStringLiteral("/gone"));
        QCOMPARE(beeps.Count(), 1);
        QCOMPARE(Canonical(pDlg->directory().absolutePath()), m_strNew);
        QLineEdit* pName = NameEdit(pDlg);
        QApplication::setActiveWindow(pDlg);
        pName->setFocus();
        QTRY_VERIFY(pName->hasFocus());
        QPushButton* pOpen = pDlg->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                                 ->button(QDialogButtonBox::Open);
        QTest::keyClicks(pName, QStringLiteral("nothere.c"));
        QTRY_VERIFY(!pOpen->isEnabled());
        // Return asks the dialog itself, which warns and stays open.
        QString warning;
        // Return opens the warning in a modal loop of its own, so keyClick does not come back
        // until the box is closed. This timer keeps running in that loop, notes the text and
        // closes the box.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            // The cast gives null while the active modal window is the file dialog itself.
            if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                warning = pBox->text();
                pBox->close();
            }
        });
        closer.start(20);
        QTest::keyClick(pName, Qt::Key_Return);
        QTRY_VERIFY(!warning.isEmpty());
        closer.stop();
        QVERIFY(warning.contains(QStringLiteral("nothere.c")));
        QVERIFY(pDlg->isVisible());
        pName->clear();
        QTest::keyClicks(pName, QStringLiteral("n.c"));
        QTRY_VERIFY(pOpen->isEnabled());
        // Nothing accepts the dialog here; CRealDialog cancels it afterwards, hence the ZID_CANCEL
        // below.
        QVERIFY(pDlg->isVisible());
    });
    QCOMPARE(dlg.DoModal(), ZID_CANCEL);
    // The folder that could not be entered stays in the history.
    QCOMPARE(history.GetEntries().size(), 2);
}

// An answer takes the place of the window but goes through the same steps after it: the paths,
// filter index and Open As are taken over and the history gets the folder.
void FileDlgExtTest::answererSeesTheRequestAndFeedsTheHistory() {
    CFileDlgExtRequest seen;
    ZFileDlgExtAnswerer previous =
        SetFileDlgExtAnswerer([&](const CFileDlgExtRequest& request, CFileDlgExt*) {
            seen = request;
            CFileDlgExtAnswer answer;
            answer.m_bOk = true;
            answer.m_paths = {QStringLiteral("/srv/x/one.c"), QStringLiteral("/srv/x/two.c")};
            answer.m_nFilterIndex = 3;
            answer.m_nOpenAs = OPENAS_TEXT;
            return std::optional<CFileDlgExtAnswer>(answer);
        });
    CFileDlgExt dlg(nullptr, s_filter, &m_history);
    dlg.SetFilterIndex(4);
    const int nResult = dlg.DoModal();
    // Put back before the checks, because a failed check leaves the function while the answerer
    // still refers to its locals.
    SetFileDlgExtAnswerer(previous);

    QCOMPARE(nResult, ZID_OK);
    QCOMPARE(seen.m_nFilterIndex, 4);
    QCOMPARE(seen.m_nameFilters.size(), 5);
    QCOMPARE(seen.m_strInitialDir, m_strNew);
    QCOMPARE(seen.m_recentDirs, (QStringList{m_strNew, m_strOld}));
    QCOMPARE(dlg.GetPathNames().size(), 2);
    QCOMPARE(dlg.GetFilterIndex(), 3);
    QCOMPARE(dlg.GetOpenAs(), int(OPENAS_TEXT));
    // The folder comes from the answered paths and goes in front of the two that were there.
    QCOMPARE(m_history.GetEntries().first(), QStringLiteral("/srv/x"));

    // Without a history the dialog still works and sets no initial folder.
    previous = SetFileDlgExtAnswerer([&](const CFileDlgExtRequest& request, CFileDlgExt* pDlg) {
        // The reply depends on the recent list: empty gives the default answer, which cancels, and
        // anything else gives OK. The ZID_CANCEL below therefore also shows that the list was
        // empty.
        seen = request;
        return std::optional<CFileDlgExtAnswer>(pDlg->RecentDirsCombo()->count() == 0
                                                    ? CFileDlgExtAnswer{}
                                                    : CFileDlgExtAnswer{true, {}, 1, 0});
    });
    CFileDlgExt bare(nullptr, s_filter, nullptr);
    QCOMPARE(bare.DoModal(), ZID_CANCEL);
    SetFileDlgExtAnswerer(previous);
    QVERIFY(seen.m_strInitialDir.isEmpty());
}

// Without an answerer DoModal cancels and the window stays hidden, unlike an answerer that returns
// an empty optional. An answerer left behind by an earlier test would change this result.
void FileDlgExtTest::headlessWithoutAnswererIsCancelled() {
    CFileDlgExt dlg(nullptr, s_filter, &m_history);
    QCOMPARE(dlg.DoModal(), ZID_CANCEL);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(m_history.GetEntries().size(), 2);
}

// Supplies main with a QApplication. The moc file is included below because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(FileDlgExtTest)
#include "FileDlgExtTest.moc"
