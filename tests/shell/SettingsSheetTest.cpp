// The Settings sheet driven by clicks and keys: what OK writes, the autosave switch and its
// copies, the range checks, a colour and a font reaching the open views, the help values and
// the desktop entries.
#include "Pixels.h"
#include "TypeChars.h"
#include "framework/App.h"
#include "framework/AppSettings.h"
#include "framework/ColorButton.h"
#include "framework/ContextHelp.h"
#include "framework/FileDialog.h"
#include "framework/Help.h"
#include "framework/IntField.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "hex/HexDoc.h"
#include "hex/HexFrame.h"
#include "hex/HexView.h"
#include "shell/ChildFrame.h"
#include "shell/PPEditor.h"
#include "shell/PPGeneral.h"
#include "shell/PPHelps.h"
#include "shell/PSSettings.h"
#include "shell/Shortcuts.h"
#include "syntax/SyntaxList.h"
#include "text/PlovDoc.h"
#include "textview/PlovView.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QListView>
#include <QMdiArea>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs fn on the modal dialog of type T as soon as it is up (the click that opens it blocks
// until it closes). fn must close it.
template <class T> void WhenModal(std::function<void(T*)> fn) {
    // Polling works because the dialog runs an event loop of its own inside the blocked click, and
    // timers keep firing there. Call this before the click; afterwards would be too late.
    auto* pTimer = new QTimer;
    pTimer->setInterval(20);
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, fn] {
        // The cast is null while no modal window is up or while another type is, and then the next
        // tick tries again.
        if (auto* pDlg = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // The timer stops before fn runs. The clicks and keys in fn can process events while
            // the dialog is still active, and another tick would start fn a second time.
            pTimer->stop();
            pTimer->deleteLater();
            fn(pDlg);
        }
    });
    pTimer->start();
}

// A check box or radio button is hit on its indicator, which its wide cell may not centre.
void Click(QWidget* pWidget) {
    const bool bIndicator =
        qobject_cast<QCheckBox*>(pWidget) || qobject_cast<QRadioButton*>(pWidget);
    // A wide box can have its centre far right of its label, where a click does nothing. Eight
    // pixels from the left edge at half height falls on the indicator in a left-to-right layout.
    const QPoint at = bIndicator ? QPoint(8, pWidget->height() / 2) : pWidget->rect().center();
    QTest::mouseClick(pWidget, Qt::LeftButton, {}, at);
}

void ClickTab(CPropertySheet& sheet, int nIndex) {
    // The click goes through the real tab bar instead of setting the index, so a page that refuses
    // to be left gets its say.
    QTabBar* pBar = sheet.TabWidget()->tabBar();
    QTest::mouseClick(pBar, Qt::LeftButton, {}, pBar->tabRect(nIndex).center());
}

// Replaces the field's text by keys.
void TypeInto(QLineEdit* pEdit, const QString& text) {
    // The click moves the focus here first, which also makes the field that had it run its leaving
    // checks.
    Click(pEdit);
    RetypeField(pEdit, text);
}

// Empty when the value is not stored, so a test can tell a value that was never written from a
// stored 0.
std::optional<int> StoredSetting(const char* pszName) {
    return AppProfile().QueryInt("Settings", pszName);
}

// A file that cannot be opened reads as an empty string, so a missing file makes the content
// checks fail instead of stopping the run.
QString ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class SettingsSheetTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_home, m_files;
    QMdiArea m_area;
    CPlovView* m_pText = nullptr;
    CHexView* m_pHex = nullptr;
    // Made in initTestCase and kept for the whole run. Tests compare its count with exact numbers,
    // which works because cleanup empties it after each test and after each data row.
    CMessageBoxRecorder* m_pBoxes = nullptr;

    QString Write(const char* name, const QByteArray& bytes) {
        QFile f(m_files.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    // A document in a window of its own, opened as the document template opens it.
    template <class TDoc, class TFrame, class TView> TView* Open(const QString& path, int nLeft) {
        auto* pDoc = new TDoc(&m_area);
        // Null tells initTestCase that the load failed. The path name is set only after a load
        // that worked, and before a view is attached.
        if (!pDoc->OnOpenDocument(path))
            return nullptr;
        pDoc->SetPathName(path);
        auto* pFrame = new TFrame;
        auto* pView = new TView;
        pView->SetDocument(pDoc);
        pFrame->SetView(pView);
        m_area.addSubWindow(pFrame);
        pFrame->resize(420, 300);
        pFrame->move(nLeft, 0);
        pFrame->showNormal();
        pView->OnInitialUpdate();
        return pView;
    }
    CPlovDoc* TextDoc() const { return m_pText->GetDocument(); }
    CHexDoc* HexDoc() const { return m_pHex->GetDocument(); }
    // Docs and Frames both list the text window first and the binary one second, so one index
    // picks a document and its own frame.
    QList<CFileDocument*> Docs() const { return {TextDoc(), HexDoc()}; }
    QList<CFileFrame*> Frames() const {
        return {qobject_cast<CFileFrame*>(CMdiChildFrame::FrameOf(m_pText)),
                qobject_cast<CFileFrame*>(CMdiChildFrame::FrameOf(m_pHex))};
    }
    // The sheet as the command shows it, on its first page.
    std::unique_ptr<CPSSettings> OpenSheet() {
        // The sheet is shown without blocking, so the test itself sends the clicks. OK and Cancel
        // only hide it, and its result and fields can be read until the pointer lets go of it.
        // Null means it never appeared on screen.
        auto pSheet = std::make_unique<CPSSettings>(&m_area);
        pSheet->show();
        if (!QTest::qWaitForWindowExposed(pSheet.get()))
            return nullptr;
        return pSheet;
    }

private slots:
    void initTestCase();
    void cleanup() { m_pBoxes->Clear(); }
    // Qt Test runs the slots in this order, and some lean on what earlier ones leave behind. The
    // first expects the interval of 1 from initTestCase, the autosave test leaves 3, and the
    // interval test finishes on 50. Moving a slot means checking these starting values.
    void acceptingAtOnceRewritesTheGeneralValuesOnly();
    void autosaveOffDeletesTheCopiesAndOnStartsThemAgain();
    void intervalOutOfRangeKeepsTheTypingAndTheSheet_data();
    void intervalOutOfRangeKeepsTheTypingAndTheSheet();
    void tabSizeOutsideOneToTwentyIsRefused_data();
    void tabSizeOutsideOneToTwentyIsRefused();
    void colourChangeRepaintsTextAndBinaryViews();
    void fontChangeRoundTripsTheSizeThroughPoints();
    void helpFileDefaultWritesNothingAndATypedAddressIsStored();
    void shortcutButtonsWriteDesktopEntries();
    void shortcutEntriesAreValid();
    void shortcutFailuresAreReported();
    void contextHelpShowsOurTexts();
    void screenshotsOfThePages();
};

void SettingsSheetTest::initTestCase() {
    m_pBoxes = new CMessageBoxRecorder(ZID_OK);
    // This comes before the first settings change, so the test writes into its own folder and not
    // into the user's profile.
    SetAppProfileDir(m_home.path());
    AppSettings().Change([](CSettings& s) { s.m_nAutoSaveMins = 1; });
    // The Help Files page takes its list from these syntaxes, so they are loaded before a sheet is
    // opened.
    CSyntaxList::App().LoadAll(QFile::encodeName(ProgramDir()).toStdString());
    m_area.resize(900, 600);
    m_area.show();

    // The frames are 420 wide and start at 0 and 440, which leaves a gap of 20. Neither covers the
    // other, so both views are on screen for the colour checks.
    m_pText = Open<CPlovDoc, CChildFrame, CPlovView>(Write("a.txt", "alpha\r\nbeta\r\n"), 0);
    m_pHex = Open<CHexDoc, CHexFrame, CHexView>(Write("c.bin", QByteArray(64, '\x01')), 440);
    QVERIFY(m_pText && m_pHex);
    QVERIFY(QTest::qWaitForWindowExposed(&m_area));
}

// The first page is always shown, so OK writes its values; the others were never opened.
void SettingsSheetTest::acceptingAtOnceRewritesTheGeneralValuesOnly() {
    // The values are removed from the profile only; the settings in memory stay as they are.
    // Whatever is stored after OK was therefore written by OK, and whatever is missing was left
    // alone.
    for (const char* pszName : {"AutoSaveMins", "RestoreLastWnds", "TabSize", "FontName",
                                "FontSize", "BGColor", "VirtualSP"})
        AppProfile().DeleteValue("Settings", pszName);
    auto pSheet = OpenSheet();
    QVERIFY(pSheet);
    QCOMPARE(pSheet->windowTitle(), QStringLiteral("Settings"));
    QCOMPARE(pSheet->TabWidget()->count(), 3);
    QCOMPARE(pSheet->TabWidget()->tabText(0), QStringLiteral("General"));
    QCOMPARE(pSheet->TabWidget()->tabText(1), QStringLiteral("Text Editor"));
    QCOMPARE(pSheet->TabWidget()->tabText(2), QStringLiteral("Help Files"));
    // Return goes to the sheet and not to a button, so this also checks that OK is the default.
    QTest::keyClick(pSheet.get(), Qt::Key_Return);
    QVERIFY(!pSheet->isVisible());
    QCOMPARE(pSheet->result(), int(QDialog::Accepted));
    QCOMPARE(StoredSetting("AutoSaveMins"), std::optional<int>(1));
    QCOMPARE(StoredSetting("RestoreLastWnds"), std::optional<int>(1));
    for (const char* pszName : {"TabSize", "FontSize", "BGColor", "VirtualSP"})
        QVERIFY2(!StoredSetting(pszName), pszName);
    QVERIFY(!AppProfile().QueryString("Settings", "FontName"));
    QVERIFY(!AppProfile().KeyExists("Help"));
    QCOMPARE(m_pBoxes->Count(), 0);
}

void SettingsSheetTest::autosaveOffDeletesTheCopiesAndOnStartsThemAgain() {
    // The caret is still at the start of the file, so the text becomes "unsaved alpha" and the
    // rest follows.
    QTest::keyClicks(m_pText, "unsaved ");
    QTest::keyClicks(m_pHex, "ab");
    // The paths are kept here because switching autosave off empties them in the documents, and
    // the test must still look for the deleted files.
    QList<QString> copies;
    for (CFileDocument* pDoc : Docs()) {
        QVERIFY(pDoc->IsModified());
        pDoc->WriteAutoSave(); // the frame's tick
        QVERIFY(QFileInfo(pDoc->m_strAutoSavePath).size() > 0);
        copies << pDoc->m_strAutoSavePath;
        // A copy has two halves, the file on disk and the profile entry that leads to it. Both
        // must be there now, or their absence later would prove nothing.
        QVERIFY(!ReadAutoSaveEntry(AppProfile(), ToProfile(pDoc->AutoSaveKeyName()))
                     .m_strTmpPath.empty());
    }
    // This constructor copies the bytes, so the later comparison is against the text as it was and
    // not against the document's live buffer.
    const QByteArray text(TextDoc()->Core().Text(), TextDoc()->Core().Length());
    QVERIFY(text.startsWith("unsaved alpha"));

    auto pSheet = OpenSheet();
    CPPGeneral* pPage = pSheet->General();
    QVERIFY(pPage->EnableBox()->isChecked());
    QVERIFY(pPage->IntervalEdit()->isEnabled());
    // The interval field follows the box at once, before OK; the stored value and the copies
    // change only with OK.
    Click(pPage->EnableBox());
    QVERIFY(!pPage->IntervalEdit()->isEnabled());
    Click(pSheet->OkButton());
    QVERIFY(!pSheet->isVisible());
    // Off has no switch of its own in the profile: it is stored as an interval of 0.
    QCOMPARE(StoredSetting("AutoSaveMins"), std::optional<int>(0));
    for (int i = 0; i < 2; ++i) {
        CFileDocument* pDoc = Docs()[i];
        QVERIFY2(!QFileInfo::exists(copies[i]), qPrintable(copies[i]));
        QVERIFY(pDoc->m_strAutoSavePath.isEmpty());
        QVERIFY(ReadAutoSaveEntry(AppProfile(), ToProfile(pDoc->AutoSaveKeyName()))
                    .m_strTmpPath.empty());
        // The unsaved changes stay in their windows.
        QVERIFY(pDoc->IsModified());
        QVERIFY(pDoc->GetTitle().endsWith('*'));
        QVERIFY(!Frames()[i]->AutoSaveTimerActive());
    }
    QCOMPARE(QByteArray(TextDoc()->Core().Text(), TextDoc()->Core().Length()), text);

    // On again, with an interval of 3.
    pSheet = OpenSheet();
    pPage = pSheet->General();
    QVERIFY(!pPage->EnableBox()->isChecked());
    QVERIFY(!pPage->IntervalEdit()->isEnabled());
    // The stored 0 means off and lies outside the range the field accepts, so the field offers 1
    // instead.
    QCOMPARE(pPage->IntervalEdit()->text(), QStringLiteral("1"));
    Click(pPage->EnableBox());
    TypeInto(pPage->IntervalEdit(), "3");
    Click(pSheet->OkButton());
    QVERIFY(!pSheet->isVisible());
    QCOMPARE(StoredSetting("AutoSaveMins"), std::optional<int>(3));
    for (int i = 0; i < 2; ++i) {
        CFileDocument* pDoc = Docs()[i];
        // The file must exist as soon as OK has closed the sheet, before WriteAutoSave is called
        // below and without waiting for the timer.
        QVERIFY(QFileInfo::exists(pDoc->m_strAutoSavePath));
        QCOMPARE(
            FromProfile(
                ReadAutoSaveEntry(AppProfile(), ToProfile(pDoc->AutoSaveKeyName())).m_strTmpPath),
            pDoc->m_strAutoSavePath);
        QVERIFY(Frames()[i]->AutoSaveTimerActive());
        // The expected period comes from the same conversion the frames offer, so the check holds
        // whatever length a minute is given there.
        QCOMPARE(Frames()[i]->AutoSaveInterval(), CFileFrame::s_fnAutoSavePeriod(3));
        pDoc->WriteAutoSave();
        QVERIFY(QFileInfo(pDoc->m_strAutoSavePath).size() > 0);
    }
    QVERIFY(ReadAll(TextDoc()->m_strAutoSavePath).contains("unsaved alpha"));
    QCOMPARE(m_pBoxes->Count(), 0);
}

void SettingsSheetTest::intervalOutOfRangeKeepsTheTypingAndTheSheet_data() {
    QTest::addColumn<QString>("typed");
    // 0 and 101 sit right next to the allowed range of 1 to 100. The negative number and the empty
    // field show that a sign or missing digits are refused with the same message.
    QTest::newRow("0") << "0";
    QTest::newRow("101") << "101";
    QTest::newRow("-5") << "-5";
    QTest::newRow("empty") << "";
}

// Typing is never interrupted; leaving the field and OK both show the range message, keep
// what was typed and keep the sheet open.
void SettingsSheetTest::intervalOutOfRangeKeepsTheTypingAndTheSheet() {
    QFETCH(QString, typed);
    // Read anew for each row: the first row finds the 3 left by the autosave test, later rows find
    // the 50 that the row before them stored.
    const std::optional<int> before = StoredSetting("AutoSaveMins");
    auto pSheet = OpenSheet();
    CPPGeneral* pPage = pSheet->General();
    TypeInto(pPage->IntervalEdit(), typed);
    QCOMPARE(m_pBoxes->Count(), 0);
    QCOMPARE(pPage->IntervalEdit()->text(), typed);
    // Any other control would do; the click takes the focus from the field, which sets off the
    // range check.
    Click(pPage->LastRadio());
    QCOMPARE(m_pBoxes->Count(), 1);
    QCOMPARE(m_pBoxes->Last().m_strText,
             QStringLiteral("Please enter a number between 1 and 100."));
    // The refusal puts the focus back into the field, so the user can correct the number straight
    // away.
    QVERIFY(pPage->IntervalEdit()->hasFocus());
    QCOMPARE(pPage->IntervalEdit()->text(), typed);

    Click(pSheet->OkButton());
    // The count goes from 1 to 2. OK also takes the focus from the field, and the two checks
    // together may show just one message.
    QCOMPARE(m_pBoxes->Count(), 2);
    QVERIFY(pSheet->isVisible());
    QCOMPARE(StoredSetting("AutoSaveMins"), before);
    QCOMPARE(pPage->IntervalEdit()->text(), typed);

    TypeInto(pPage->IntervalEdit(), "50");
    Click(pSheet->OkButton());
    QVERIFY(!pSheet->isVisible());
    // Still 2: a number within range passes both the leaving check and OK without a word.
    QCOMPARE(m_pBoxes->Count(), 2);
    QCOMPARE(StoredSetting("AutoSaveMins"), std::optional<int>(50));
}

void SettingsSheetTest::tabSizeOutsideOneToTwentyIsRefused_data() {
    QTest::addColumn<QString>("typed");
    // The limits are 1 and 20, so 0 and 21 are the nearest refused values. The accepted upper
    // limit is tried at the end of each row.
    QTest::newRow("0") << "0";
    QTest::newRow("21") << "21";
    QTest::newRow("-1") << "-1";
}

void SettingsSheetTest::tabSizeOutsideOneToTwentyIsRefused() {
    QFETCH(QString, typed);
    auto pSheet = OpenSheet();
    ClickTab(*pSheet, 1);
    QCOMPARE(pSheet->GetActiveIndex(), 1);
    CPPEditor* pPage = pSheet->Editor();
    // The page shows the size the open document uses, which ties the field to the live value.
    QCOMPARE(pPage->TabSizeEdit()->text(), QString::number(TextDoc()->Core().m_nTabSize));
    TypeInto(pPage->TabSizeEdit(), typed);
    ClickTab(*pSheet, 0); // leaving the page
    QCOMPARE(m_pBoxes->Count(), 1);
    QCOMPARE(m_pBoxes->Last().m_strText, QStringLiteral("Please enter a number between 1 and 20."));
    // The refused page stays in front although another tab was clicked, so the bad value remains
    // in view.
    QCOMPARE(pSheet->GetActiveIndex(), 1);
    Click(pSheet->OkButton());
    QCOMPARE(m_pBoxes->Count(), 2);
    QVERIFY(pSheet->isVisible());
    QCOMPARE(pPage->TabSizeEdit()->text(), typed);
    QCOMPARE(TextDoc()->Core().m_nTabSize, 4);

    TypeInto(pPage->TabSizeEdit(), "20");
    Click(pSheet->OkButton());
    QVERIFY(!pSheet->isVisible());
    QCOMPARE(StoredSetting("TabSize"), std::optional<int>(20));
    QCOMPARE(TextDoc()->Core().m_nTabSize, 20);
    // The next row expects to find 4 again in the check after its refused OK, so the 20 must not
    // stay.
    AppSettings().Change([](CSettings& s) { s.m_nTabSize = 4; });
}

void SettingsSheetTest::colourChangeRepaintsTextAndBinaryViews() {
    const int clrNew = 0x60C030; // #30c060
    // The colour is absent from both views beforehand; otherwise finding it later would not prove
    // that the change arrived.
    QCOMPARE(PixelsOf(m_pText, FromColorRef(clrNew)), 0);
    QCOMPARE(PixelsOf(m_pHex, FromColorRef(clrNew)), 0);
    auto pSheet = OpenSheet();
    ClickTab(*pSheet, 1);
    CPPEditor* pPage = pSheet->Editor();
    QComboBox* pList = pPage->ColorList();
    QCOMPARE(pList->count(), 6);
    QCOMPARE(pList->itemText(0), QStringLiteral("Backgroud"));
    QCOMPARE(pList->itemText(5), QStringLiteral("WhiteSpace"));
    // The button follows the list.
    pList->setFocus();
    // End and Home choose the last and first entries, WhiteSpace and the background, so the button
    // is seen to follow in both directions.
    QTest::keyClick(pList, Qt::Key_End);
    QCOMPARE(pPage->ColorButton()->GetColor(), AppSettings().Get().m_clrWS);
    QTest::keyClick(pList, Qt::Key_Home);
    QCOMPARE(pPage->ColorButton()->GetColor(), AppSettings().Get().m_clrBG);

    bool bSeen = false;
    // Armed before the button is clicked, because that click does not return until the dialog has
    // closed. For the same reason the reference to bSeen stays valid.
    WhenModal<QColorDialog>([&bSeen](QColorDialog* pDlg) {
        // The dialog has several line edits; the one whose text begins with # takes the colour as
        // a hex code. If none is found bSeen stays false and the test fails after the dialog
        // closes.
        for (QLineEdit* pEdit : pDlg->findChildren<QLineEdit*>())
            if (pEdit->text().startsWith('#')) {
                bSeen = true;
                TypeInto(pEdit, "#30c060");
            }
        QTest::keyClick(pDlg->focusWidget(), Qt::Key_Return);
    });
    Click(pPage->ColorButton());
    QVERIFY(bSeen);
    QCOMPARE(pPage->ColorButton()->GetColor(), clrNew);
    QVERIFY(PixelsOf(pPage->ColorButton(), FromColorRef(clrNew)) > 50);
    // Nothing changes before OK.
    QCOMPARE(PixelsOf(m_pText, FromColorRef(clrNew)), 0);
    Click(pSheet->OkButton());
    QVERIFY(!pSheet->isVisible());
    QApplication::processEvents();
    // More than 1000 pixels means the background is filled with the colour and not just touched by
    // it at an edge.
    QVERIFY(PixelsOf(m_pText, FromColorRef(clrNew)) > 1000);
    QVERIFY(PixelsOf(m_pHex, FromColorRef(clrNew)) > 1000);
    QVERIFY(m_area.grab().save("/tmp/settings_sheet_colour.png"));
    QCOMPARE(StoredSetting("BGColor"), std::optional<int>(clrNew));
    // OK writes the page's other colours as well, so the untouched text colour is stored along
    // with the changed one.
    QCOMPARE(StoredSetting("FGColor"), std::optional<int>(AppSettings().Get().m_clrFG));
    // Back to white, so later tests and screenshots do not inherit the green.
    AppSettings().Change([](CSettings& s) { s.m_clrBG = 0xFFFFFF; });
}

// The page speaks points; the stored value stays the view's pixel height. A size the dialog
// hands back unchanged keeps the stored pixels even where points cannot name them.
void SettingsSheetTest::fontChangeRoundTripsTheSizeThroughPoints() {
    const double dpi = m_area.screen()->logicalDotsPerInchY();
    // Points are pixels times 72 over the dpi, rounded, and stored pixel heights are negative. At
    // 96 dpi 13 pixels are 9.75, so 10 points, and 10 points are 13.33, so -13. 14 points give
    // 18.67, so -19. At 120 dpi 16 pixels are 9.6, so 10 points.
    QCOMPARE(FontSizeToPoints(-13, 96), 10);
    QCOMPARE(PointsToFontSize(10, 96), -13);
    QCOMPARE(PointsToFontSize(14, 96), -19);
    QCOMPARE(FontSizeToPoints(-19, 96), 14);
    QCOMPARE(FontSizeToPoints(-16, 120), 10);

    // At 96 dpi no whole point size gives 14 pixels: 10 points lead to 13 and 11 points to 15. A
    // page that converted back and forth would lose this value.
    AppSettings().Change([](CSettings& s) { s.m_nFontSize = -14; });
    auto pSheet = OpenSheet();
    ClickTab(*pSheet, 1);
    CPPEditor* pPage = pSheet->Editor();
    const int nShown = FontSizeToPoints(-14, dpi);
    QCOMPARE(pPage->FontSizeLabel()->text(), QString::number(nShown));

    // Unchanged: OK in the dialog.
    bool bFixedFirst = false;
    WhenModal<QFontDialog>([&bFixedFirst](QFontDialog* pDlg) {
        auto* pFamilies = pDlg->findChildren<QListView*>().value(0);
        const QAbstractItemModel* pModel = pFamilies->model();
        bool bProportionalSeen = false, bOrdered = pModel->rowCount() > 0;
        for (int i = 0; i < pModel->rowCount(); ++i) {
            const bool bFixed = QFontDatabase::isFixedPitch(pModel->index(i, 0).data().toString());
            // The order is broken once a fixed-pitch face appears below a proportional one.
            bOrdered = bOrdered && !(bFixed && bProportionalSeen);
            bProportionalSeen = bProportionalSeen || !bFixed;
        }
        // The first row is tested as well, because a list of proportional faces alone would also
        // count as ordered.
        bFixedFirst =
            bOrdered && QFontDatabase::isFixedPitch(pModel->index(0, 0).data().toString());
        Click(pDlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    });
    Click(pPage->ChangeFontButton());
    QVERIFY(bFixedFirst);
    QCOMPARE(pPage->FontSizeLabel()->text(), QString::number(nShown));
    // The label shows rounded points, so it cannot reveal a lost pixel. The page's own field is
    // compared for that reason.
    QCOMPARE(pPage->m_nFontSize, -14);

    // Liberation Mono at 14 points.
    WhenModal<QFontDialog>([](QFontDialog* pDlg) {
        auto* pFamilies = pDlg->findChildren<QListView*>().value(0);
        // The face is looked up by its exact name. If it is not installed nothing is clicked, and
        // the check of the name label below fails.
        const QModelIndexList hits =
            pFamilies->model()->match(pFamilies->model()->index(0, 0), Qt::DisplayRole,
                                      "Liberation Mono", 1, Qt::MatchExactly);
        if (!hits.isEmpty()) {
            // A row outside the visible part has no place in the viewport to click, so it is
            // scrolled into view before its rectangle is asked for.
            pFamilies->scrollTo(hits[0]);
            QTest::mouseClick(pFamilies->viewport(), Qt::LeftButton, {},
                              pFamilies->visualRect(hits[0]).center());
        }
        // The size field is recognised as the line edit that can be written to and has a
        // validator; the others only display the choice.
        for (QLineEdit* pEdit : pDlg->findChildren<QLineEdit*>())
            if (!pEdit->isReadOnly() && pEdit->validator())
                TypeInto(pEdit, "14");
        Click(pDlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    });
    Click(pPage->ChangeFontButton());
    QCOMPARE(pPage->FontNameLabel()->text(), QStringLiteral("Liberation Mono"));
    QCOMPARE(pPage->FontSizeLabel()->text(), QStringLiteral("14"));
    const int nLineBefore = m_pText->LineHeight();
    Click(pSheet->OkButton());
    QVERIFY(!pSheet->isVisible());
    // The stored height depends on the screen's dpi, so the expected number is worked out from it
    // and not written as -19.
    QCOMPARE(StoredSetting("FontSize"), std::optional<int>(PointsToFontSize(14, dpi)));
    QCOMPARE(AppProfile().QueryString("Settings", "FontName"),
             std::optional<std::string>("Liberation Mono"));
    QVERIFY(m_pText->LineHeight() > nLineBefore);

    // And back through the dialog: it opens at 14.
    pSheet = OpenSheet();
    ClickTab(*pSheet, 1);
    int nDialogSize = 0;
    WhenModal<QFontDialog>([&nDialogSize](QFontDialog* pDlg) {
        // The size is read as the dialog opens, before anything is touched, and Cancel then leaves
        // the page as it was.
        nDialogSize = pDlg->currentFont().pointSize();
        Click(pDlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel));
    });
    Click(pSheet->Editor()->ChangeFontButton());
    QCOMPARE(nDialogSize, 14);
    Click(pSheet->CancelButton());

    // No face stored: the page names the desktop's fixed-pitch face, and keeps none stored
    // while the dialog hands that face back.
    AppSettings().Change([](CSettings& s) { s.m_strFontName.clear(); });
    pSheet = OpenSheet();
    ClickTab(*pSheet, 1);
    const QString desktopFace = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    QCOMPARE(pSheet->Editor()->FontNameLabel()->text(), desktopFace);
    WhenModal<QFontDialog>([](QFontDialog* pDlg) {
        Click(pDlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    });
    Click(pSheet->Editor()->ChangeFontButton());
    QCOMPARE(pSheet->Editor()->FontNameLabel()->text(), desktopFace);
    Click(pSheet->OkButton());
    // An empty name is stored, not the name the page displayed, so the setting goes on following
    // the desktop's face.
    QCOMPARE(AppProfile().QueryString("Settings", "FontName"), std::optional<std::string>(""));
    // The default face is taken from a fresh CSettings, so this line need not repeat its name.
    AppSettings().Change([](CSettings& s) {
        s.m_nFontSize = -13;
        s.m_strFontName = CSettings().m_strFontName;
    });
}

void SettingsSheetTest::helpFileDefaultWritesNothingAndATypedAddressIsStored() {
    // The page leaves out the entry at index 0, so a list of three syntaxes gives two rows. The
    // test needs both, one for the address and one to switch to.
    QVERIFY(CSyntaxList::App().Count() > 2);
    // With no Help values left, each syntax starts from the default file, and a later KeyExists
    // shows whether the page wrote anything.
    AppProfile().DeleteKey("Help");
    auto pSheet = OpenSheet();
    ClickTab(*pSheet, 2);
    CPPHelps* pPage = pSheet->Helps();
    QComboBox* pList = pPage->SyntaxList();
    QCOMPARE(pList->count(), CSyntaxList::App().Count() - 1);
    QCOMPARE(pList->itemText(0), QString::fromLatin1(SynView(CSyntaxList::App().At(1).m_szName)));
    const QString first = pList->itemText(0);
    QCOMPARE(pPage->HelpEdit()->text(), HelpFilePath());

    // "..." answered with the default help file: nothing is written.
    QStringList asked;
    // The answerer stands in for the file dialog, so no window opens. The captions it collects
    // show that the button asked exactly once.
    SetFileDialogAnswerer([&asked](EFileDialog, const QString& caption, const QString&) {
        asked << caption;
        return HelpFilePath();
    });
    Click(pPage->BrowseButton());
    // Removed straight after the click, so a later file dialog is not answered by this function,
    // whose captured list lives only in this test.
    SetFileDialogAnswerer({});
    QCOMPARE(asked.size(), 1);
    QCOMPARE(pPage->HelpEdit()->text(), HelpFilePath());
    QVERIFY(!AppProfile().KeyExists("Help"));

    // A typed web address is written at once.
    const QString address = QStringLiteral("https://en.cppreference.com/search?q=%s");
    TypeInto(pPage->HelpEdit(), address);
    // Tab takes the focus away, and leaving the field is what writes the value. OK has not been
    // pressed, as the visible sheet shows.
    QTest::keyClick(pPage->HelpEdit(), Qt::Key_Tab);
    QVERIFY(pSheet->isVisible());
    QCOMPARE(AppProfile().QueryString("Help", ToProfile(first)),
             std::optional<std::string>(ToProfile(address)));
    // The next syntax shows its own (the default); the first one shows the address again.
    pList->setFocus();
    QTest::keyClick(pList, Qt::Key_Down);
    QCOMPARE(pPage->HelpEdit()->text(), HelpFilePath());
    TypeInto(pPage->HelpEdit(), "man:");
    QTest::keyClick(pPage->HelpEdit(), Qt::Key_Tab);
    QCOMPARE(AppProfile().QueryString("Help", ToProfile(pList->itemText(1))),
             std::optional<std::string>("man:"));
    pList->setFocus();
    QTest::keyClick(pList, Qt::Key_Up);
    QCOMPARE(pPage->HelpEdit()->text(), address);
    // Cancel keeps what the page wrote.
    Click(pSheet->CancelButton());
    QVERIFY(!pSheet->isVisible());
    QCOMPARE(AppProfile().QueryString("Help", ToProfile(first)),
             std::optional<std::string>(ToProfile(address)));

    // Choosing the default again takes the syntax's own value away.
    pSheet = OpenSheet();
    ClickTab(*pSheet, 2);
    SetFileDialogAnswerer(
        [](EFileDialog, const QString&, const QString&) { return HelpFilePath(); });
    Click(pSheet->Helps()->BrowseButton());
    SetFileDialogAnswerer({});
    // The value is deleted, not overwritten with the default path. The syntax then follows the
    // default again, even if that path changes.
    QVERIFY(!AppProfile().QueryString("Help", ToProfile(first)));
    Click(pSheet->CancelButton());
}

namespace {

// A home of its own with an applications folder under XDG_DATA_HOME and a desktop folder that
// the user's directories file names.
struct CShortcutHome {
    QTemporaryDir m_dir;
    // The initialisers run before the constructor's body, so these hold the values from before the
    // variables are replaced.
    QByteArray m_oldHome = qgetenv("HOME"), m_oldData = qgetenv("XDG_DATA_HOME"),
               m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    CShortcutHome() {
        QDir(m_dir.path()).mkpath("config");
        QDir(m_dir.path()).mkpath("Arbeitsfläche");
        QFile dirs(m_dir.filePath("config/user-dirs.dirs"));
        dirs.open(QIODevice::WriteOnly);
        // The file names the folder relative to $HOME, so it only leads to the temporary folder
        // together with the HOME set below. The umlaut checks that names outside ASCII survive the
        // trip.
        dirs.write("XDG_DESKTOP_DIR=\"$HOME/Arbeitsfläche\"\n");
        dirs.close();
        qputenv("HOME", QFile::encodeName(m_dir.path()));
        // The data folder is named but not made. Creating it is left to the code under test, and
        // the failure test can put a plain file in its place.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath("data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath("config")));
    }
    // A failed check returns early from its test, and the destructor still runs then, so later
    // tests get the real home back.
    ~CShortcutHome() {
        qputenv("HOME", m_oldHome);
        qputenv("XDG_DATA_HOME", m_oldData);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }
    QString MenuEntry() const { return m_dir.filePath("data/applications/zandrel.desktop"); }
    QString DesktopEntry() const { return m_dir.filePath("Arbeitsfläche/zandrel.desktop"); }
};

// Looks the tool up on PATH. Checks that need a desktop tool are made only where it is installed,
// so a bare machine can still run the rest.
bool HasTool(const char* pszName) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(pszName)).isEmpty();
}

} // namespace

void SettingsSheetTest::shortcutButtonsWriteDesktopEntries() {
    CShortcutHome home;
    QCOMPARE(StartMenuFolder(), home.m_dir.filePath("data/applications"));
    if (HasTool("xdg-user-dir"))
        QCOMPARE(DesktopFolder(), home.m_dir.filePath("Arbeitsfläche"));
    auto pSheet = OpenSheet();
    Click(pSheet->General()->StartMenuButton());
    Click(pSheet->General()->DesktopButton());
    QCOMPARE(m_pBoxes->Count(), 0);
    const QString program = ProgramDir() + "/zandrel";
    // Both places must get the same entry, so one set of lines serves for the two files.
    for (const QString& path : {home.MenuEntry(), home.DesktopEntry()}) {
        const QStringList lines = ReadAll(path).split('\n');
        QVERIFY2(lines.contains("[Desktop Entry]"), qPrintable(path));
        QVERIFY(lines.contains("Name=Zandrel"));
        QVERIFY(lines.contains("Exec=" + program + " %F"));
        QVERIFY(lines.contains("Icon=" + ProgramDir() + "/zandrel.svg"));
        QVERIFY(lines.contains("Terminal=false"));
        QVERIFY(lines.contains("Categories=Development;TextEditor;"));
        QVERIFY(lines.contains(
            "MimeType=text/plain;application/x-zandrel-difference;application/x-zandrel-syntax;"));
    }
    QVERIFY(QFileInfo::exists(ProgramDir() + "/zandrel.svg"));
    QVERIFY(QFileInfo::exists(ProgramDir() + "/zandrel-48.png"));
    // Desktops may refuse to start an icon whose file lacks the execute bit. A menu entry needs no
    // such bit and does not get it.
    QVERIFY(QFileInfo(home.DesktopEntry()).isExecutable());
    QVERIFY(!QFileInfo(home.MenuEntry()).isExecutable());
    // This cache is written by update-desktop-database, so its presence shows that the tool was
    // run on the applications folder.
    if (HasTool("update-desktop-database"))
        QVERIFY(QFileInfo::exists(home.m_dir.filePath("data/applications/mimeinfo.cache")));
    // The entry is already there from the click, so this also shows that writing it again
    // succeeds. The result lists the commands that were run, which the click does not hand back.
    const CShortcutResult again = CreateShortcut(EShortcut::Desktop);
    QVERIFY(again.m_strError.isEmpty());
    if (HasTool("gio"))
        QCOMPARE(again.m_tools,
                 QStringList{"gio set " + home.DesktopEntry() + " metadata::trusted true"});
    Click(pSheet->CancelButton());
}

// desktop-file-validate on both entries, also for a program folder whose name must be quoted.
void SettingsSheetTest::shortcutEntriesAreValid() {
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty())
        QSKIP("desktop-file-validate (Debian desktop-file-utils) is not installed; ./test "
              "installs it");
    CShortcutHome home;
    // Kept because the loop points the program folder elsewhere, and the tests after this one need
    // the real one.
    const QByteArray oldProgramDir = qgetenv("ZANDREL_PROGRAM_DIR");
    // A space, a dollar sign, double quotes and a percent sign each need special treatment in an
    // Exec line, so one folder name covers them together.
    QString odd = home.m_dir.filePath("my $tools \"100%\"");
    QDir().mkpath(odd);
    QFile::copy(ProgramDir() + "/zandrel.svg", odd + "/zandrel.svg");
    for (const QString& dir : QStringList{ProgramDir(), odd}) {
        qputenv("ZANDREL_PROGRAM_DIR", QFile::encodeName(dir));
        for (EShortcut where : {EShortcut::StartMenu, EShortcut::Desktop}) {
            const CShortcutResult result = CreateShortcut(where);
            QVERIFY2(result.m_strError.isEmpty(), qPrintable(result.m_strError));
            QProcess check;
            check.start(validator, {result.m_strPath});
            QVERIFY(check.waitForFinished(10000));
            const QString said = check.readAllStandardOutput() + check.readAllStandardError();
            // The exit code alone is not relied on: the output must also be free of the word
            // error. Warnings are let through.
            QVERIFY2(check.exitCode() == 0 && !said.contains("error"), qPrintable(said));
        }
    }
    qputenv("ZANDREL_PROGRAM_DIR", oldProgramDir);
    // The odd folder came last in the loop, so its entry is the one left on disk. Its name must
    // read my \\$tools \\"100%%\\" there: the backslash is doubled because the file format takes
    // one away before the quoting is read, and %% stands for a plain percent sign.
    QVERIFY(ReadAll(home.MenuEntry())
                .contains("Exec=\"" +
                          odd.replace("$", "\\\\$").replace("\"", "\\\\\"").replace("%", "%%") +
                          "/zandrel\" %F"));
}

void SettingsSheetTest::shortcutFailuresAreReported() {
    CShortcutHome home;
    // The data folder is a file, and the named desktop folder is missing.
    QFile blocker(home.m_dir.filePath("data"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(QDir(home.m_dir.filePath("Arbeitsfläche")).removeRecursively());
    auto pSheet = OpenSheet();
    Click(pSheet->General()->StartMenuButton());
    QCOMPARE(m_pBoxes->Count(), 1);
    QCOMPARE(m_pBoxes->Last().m_strCaption, QStringLiteral("Error"));
    QCOMPARE(m_pBoxes->Last().m_nIcon, ZMB_ICONERROR);
    QCOMPARE(m_pBoxes->Last().m_strText,
             "The folder " + home.m_dir.filePath("data/applications") + " could not be made.");
    Click(pSheet->General()->DesktopButton());
    QCOMPARE(m_pBoxes->Count(), 2);
    // Only the start is compared; the message goes on after these words, and the whole text is
    // printed if the check fails.
    QVERIFY2(m_pBoxes->Last().m_strText.startsWith("There is no desktop folder "),
             qPrintable(m_pBoxes->Last().m_strText));
    QVERIFY(pSheet->isVisible());
    Click(pSheet->CancelButton());
}

void SettingsSheetTest::contextHelpShowsOurTexts() {
    auto pSheet = OpenSheet();
    QVERIFY(pSheet->windowFlags() & Qt::WindowContextHelpButtonHint);
    CPPGeneral* pGeneral = pSheet->General();
    QVERIFY(ContextHelpText(pGeneral->EnableBox()).contains("Switching this off deletes"));
    QVERIFY(ContextHelpText(pGeneral->IntervalEdit()).contains("1 to 100"));
    // A control without a topic of its own gets its page's.
    QCOMPARE(ContextHelpText(pGeneral->StartMenuButton()), pGeneral->whatsThis());
    QVERIFY(!pGeneral->whatsThis().isEmpty());

    // F1 is sent to the sheet, so the focus decides which control the help is about.
    pGeneral->EnableBox()->setFocus();
    QTest::keyClick(pSheet.get(), Qt::Key_F1);
    QWidget* pBubble = nullptr;
    // The bubble is a window of its own and belongs to a class private to Qt, so it can only be
    // found by class name among the top-level widgets. The lookup is repeated until it is up or
    // the time runs out.
    QTRY_VERIFY((pBubble = [] {
        for (QWidget* p : QApplication::topLevelWidgets())
            if (p->isVisible() && p->inherits("QWhatsThat"))
                return p;
        return static_cast<QWidget*>(nullptr);
    }()));
    QVERIFY(pBubble->grab().save("/tmp/settings_sheet_help.png"));
    // The bubble is closed before the next tab click, which it could otherwise take for itself.
    QTest::keyClick(pBubble, Qt::Key_Escape);

    ClickTab(*pSheet, 1);
    QVERIFY(ContextHelpText(pSheet->Editor()->VirtualSpaceBox()).contains("past the end"));
    Click(pSheet->CancelButton());
}

void SettingsSheetTest::screenshotsOfThePages() {
    auto pSheet = OpenSheet();
    const char* names[] = {"general", "editor", "helps"};
    for (int i = 0; i < 3; ++i) {
        ClickTab(*pSheet, i);
        QCOMPARE(pSheet->GetActiveIndex(), i);
        // The page just switched to is laid out and painted before it is grabbed.
        QApplication::processEvents();
        QVERIFY(pSheet->grab().save(QStringLiteral("/tmp/settings_sheet_%1.png").arg(names[i])));
    }
    Click(pSheet->CancelButton());
}

int main(int argc, char** argv) {
    // The application must exist before the test object, whose QMdiArea member is a widget. The
    // message recorder is made later, in initTestCase.
    QApplication app(argc, argv);
    SettingsSheetTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SettingsSheetTest.moc"
