// The View As bar beside a hex view in one window, driven by keys and the mouse.
#include "structview/ViewAsBar.h"
#include "framework/App.h"
#include "framework/MdiFrame.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "hex/HexDoc.h"
#include "hex/HexView.h"
#include "structview/ViewAsList.h"

#include "OwnedBuffer.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <filesystem>
#include <memory>

namespace {

// Copies the bytes, so the result does not change with a later edit of the document.
QByteArray Bytes(const CHexDoc& doc) {
    return QByteArray(reinterpret_cast<const char*>(doc.Data()), doc.Size());
}

// Reads the top-level rows in list order; column 0 holds the names and column 1 the values.
QStringList Column(const CViewAsList* pList, int nCol) {
    QStringList texts;
    for (int i = 0; i < pList->topLevelItemCount(); ++i)
        texts << pList->topLevelItem(i)->text(nCol);
    return texts;
}

// The entries in list order, so a comparison also checks that "General" comes first.
QStringList Entries(const QComboBox* pCombo) {
    QStringList texts;
    for (int i = 0; i < pCombo->count(); ++i)
        texts << pCombo->itemText(i);
    return texts;
}

// In the order of the rows shown for "General", because the tests compare whole columns with it. A
// value column without a view is compared with 11 empty texts, one for each name here.
const QStringList kBasicNames = {"char", "uint1", "uint2", "uint4",  "uint8", "int1",
                                 "int2", "int4",  "int8",  "float4", "float8"};

} // namespace

// QtTest runs the private slots one by one, with initTestCase before the first and cleanup after
// each. A test usually writes a definitions file, calls Open for a fresh document, view and bar,
// and then acts through the helpers with keys and clicks. Results are read back from the list, the
// view's caret and anchor, and the document's bytes. The helpers use QVERIFY and QCOMPARE, which
// on failure return from the helper alone; the test goes on after the call.
class ViewAsBarTest : public QObject {
    Q_OBJECT

private:
    // Holds the app, data and config directories, and is deleted with its contents when the test
    // object goes.
    QTemporaryDir m_dir;
    // Owns the view and the bar as child widgets. It must go before m_pDoc, which the view points
    // to.
    std::unique_ptr<QWidget> m_pHost;
    std::unique_ptr<CHexDoc> m_pDoc;
    // Not owned: this and m_pBar die with m_pHost, and Open sets them anew.
    CHexView* m_pView = nullptr;
    CViewAsBar* m_pBar = nullptr;
    QStringList m_opened; // "path@pos" of each m_fnOpenAt

    // The shipped definitions. They are read as long as there is no UserFile; once that exists it
    // is the one that counts.
    QString ProgramFile() const { return m_dir.path() + "/app/structs.cp"; }
    QString UserFile() const { return m_dir.path() + "/data/structs.cp"; }
    // Replaces the whole file. The text is on disk when this returns, because the QFile closes as
    // it goes out of scope, so PrepareShow can follow at once.
    static void Write(const QString& path, const QByteArray& text) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // A window with the hex view on the left and the bar on the right; the view has the focus.
    void Open(const QByteArray& bytes) {
        // The old view goes before the document it shows is replaced below.
        m_pHost.reset();
        m_pDoc = std::make_unique<CHexDoc>();
        m_pDoc->AssignData(MallocBytes(bytes.toStdString()), int32_t(bytes.size()));
        m_pHost = std::make_unique<QWidget>();
        auto* pLayout = new QHBoxLayout(m_pHost.get());
        m_pView = new CHexView;
        m_pView->SetDocument(m_pDoc.get());
        m_pBar = new CViewAsBar;
        m_pBar->setMinimumSize(220, 320);
        pLayout->addWidget(m_pView, 1);
        pLayout->addWidget(m_pBar);
        m_opened.clear();
        // Stands in for opening an editor: the request is noted as text, such as
        // ".../structs.cp@18", and can be compared.
        m_pBar->m_fnOpenAt = [this](const QString& path, int nPos) {
            m_opened << QStringLiteral("%1@%2").arg(path).arg(nPos);
        };
        // As the main frame does: the focused view's caret updates refresh the bar.
        connect(m_pView, &CHexView::binaryPosition, m_pBar, &CViewAsBar::Refresh);
        m_pHost->resize(900, 400);
        m_pHost->show();
        // The window must be up before keys, clicks and focus are of use.
        QVERIFY(QTest::qWaitForWindowExposed(m_pHost.get()));
        m_pView->OnInitialUpdate();
        m_pView->setFocus();
        m_pBar->SetHexView(m_pView);
        // Loads the definitions, so a file must be written before Open, and a faulty one fails
        // here. A test of a faulty file therefore calls Open first and writes afterwards.
        QVERIFY(m_pBar->PrepareShow());
    }

    CViewAsList* List() const { return m_pBar->List(); }
    // Looks for the whole name in column 0 and gives the first match, or nullptr.
    QTreeWidgetItem* Row(const QString& name) const {
        const QList<QTreeWidgetItem*> found = List()->findItems(name, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.front();
    }
    // A missing row gets a text of its own, because an empty value is a real result: the rows are
    // empty once the view is gone.
    QString Value(const QString& name) const {
        QTreeWidgetItem* pRow = Row(name);
        return pRow ? pRow->text(1) : QStringLiteral("<no row>");
    }
    // The point is in viewport coordinates, so the clicks are sent to List()->viewport() and not
    // to the list. The section's position and half its width pick the column, half the row's
    // height the line.
    QPoint CellCentre(QTreeWidgetItem* pRow, int nCol) const {
        return List()->visualItemRect(pRow).topLeft() +
               QPoint(List()->header()->sectionPosition(nCol) +
                          List()->header()->sectionSize(nCol) / 2,
                      List()->visualItemRect(pRow).height() / 2);
    }
    void ClickRow(const QString& name) {
        QTreeWidgetItem* pRow = Row(name);
        QVERIFY2(pRow, qPrintable(name));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, CellCentre(pRow, 0));
    }
    // Double-click on the value, type the text, Enter.
    void EditRow(const QString& name, const QString& text) {
        QTreeWidgetItem* pRow = Row(name);
        QVERIFY2(pRow, qPrintable(name));
        const QPoint pt = CellCentre(pRow, 1);
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, pt);
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, pt);
        // The double-click must have put the focus into the cell's editor. If no editor opened,
        // the check below ends the edit before a key is sent.
        auto* pEdit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(pEdit);
        // Selected text is replaced by the typing; otherwise the new digits would be added to the
        // old value.
        pEdit->selectAll();
        QTest::keyClicks(pEdit, text);
        QTest::keyClick(pEdit, Qt::Key_Return);
        QTest::qWait(20); // the editor commits after the key, the bar after the editor
    }
    // Picks a Type entry with the keys, as a person would.
    void ChooseType(const QString& text) {
        QComboBox* pType = m_pBar->TypeList();
        pType->setFocus();
        // Moves down only, so the wanted entry must lie at or below the current one. The index
        // test ends the loop at the last entry, and the comparison after it reports a name that
        // was not found.
        while (pType->currentText() != text && pType->currentIndex() < pType->count() - 1)
            QTest::keyClick(pType, Qt::Key_Down);
        QCOMPARE(pType->currentText(), text);
    }
    void ChooseAlign(int nIndex) {
        QComboBox* pAlign = m_pBar->AlignList();
        pAlign->setFocus();
        // Home first, so nIndex counts from the top whatever was chosen before: 2 gives "4-byte"
        // and 3 "8-byte".
        QTest::keyClick(pAlign, Qt::Key_Home);
        for (int i = 0; i < nIndex; ++i)
            QTest::keyClick(pAlign, Qt::Key_Down);
        QCOMPARE(pAlign->currentIndex(), nIndex);
    }
    // Focus back to the hex view and the caret to offset nPos by keys.
    void CaretTo(int nPos) {
        // Also makes the view the focused one again, so the rows are next read from this offset
        // and not from the one it had when a list or an editor took the focus.
        m_pView->setFocus();
        // Starts from offset 0, after which each Right moves the caret one byte.
        QTest::keyClick(m_pView, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < nPos; ++i)
            QTest::keyClick(m_pView, Qt::Key_Right);
        QCOMPARE(m_pView->m_nCaret, nPos);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QDir().mkpath(m_dir.path() + "/app");
        QDir().mkpath(m_dir.path() + "/data");
        // Points the program and data directories into m_dir before the first bar exists, so the
        // tests use neither installed definitions nor those of the person running them.
        qputenv("ZANDREL_PROGRAM_DIR", QFile::encodeName(m_dir.path() + "/app"));
        qputenv("ZANDREL_DATA_HOME", QFile::encodeName(m_dir.path() + "/data"));
        SetAppProfileDir(m_dir.path() + "/config");
        WriteProfileInt("Settings", "AutoSaveMins", 0);
    }
    void cleanup() {
        // The host first, as in Open: its view still points to the document.
        m_pHost.reset();
        m_pDoc.reset();
        // The next test starts without definitions. Removing a file that was not written just
        // returns false.
        QFile::remove(ProgramFile());
        QFile::remove(UserFile());
    }

    void withoutAFileTheBasicRowsWork() {
        Open(QByteArray::fromHex("41ff7f8000008040"));
        QCOMPARE(Entries(m_pBar->TypeList()), QStringList{"General"});
        QCOMPARE(Column(List(), 0), kBasicNames);
        // All rows read from offset 0. uint2 is 41 FF, 0xFF41 or 65345, and as int2 65345 - 65536
        // = -191. The float4 0x807FFF41 is a tiny negative number, which six decimals show as
        // -0.000000.
        QCOMPARE(Column(List(), 1),
                 QStringList({"A", "65", "65345", "2155872065", "4647714817602223937", "65", "-191",
                              "-2139095231", "4647714817602223937", "-0.000000",
                              "5.120002450942776E+02"}));
        QCOMPARE(m_pBar->DescriptionLabel()->text(), QString("Type:  basic"));
        // The caret moves: the values follow.
        QTest::keyClick(m_pView, Qt::Key_Right);
        // One byte further the first byte is FF: 255 unsigned, -1 signed, and no character to
        // show.
        QCOMPARE(Value("uint1"), QString("255"));
        QCOMPARE(Value("int1"), QString("-1"));
        QCOMPARE(Value("char"), QString("?"));
        // Checks that the picture could be written, not what it shows.
        QVERIFY(m_pBar->grab().save("/tmp/zandrel-viewas-general.png"));
    }

    void lastByteShowsOnlyTheOneByteTypes() {
        Open(QByteArray::fromHex("0102038041"));
        m_pView->setFocus();
        // Ctrl+End puts the caret behind the last byte, at 5, so one Left brings it to the 41 at
        // offset 4.
        QTest::keyClick(m_pView, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(m_pView, Qt::Key_Left);
        QCOMPARE(m_pView->m_nCaret, 4);
        QCOMPARE(Value("char"), QString("A"));
        QCOMPARE(Value("uint1"), QString("65"));
        QCOMPARE(Value("int1"), QString("65"));
        for (const char* name :
             {"uint2", "uint4", "uint8", "int2", "int4", "int8", "float4", "float8"})
            QCOMPARE(Value(name), QString("?"));
        // 0x80 as char is "?"; as numbers it is 128 and -128.
        QTest::keyClick(m_pView, Qt::Key_Left);
        QCOMPARE(Value("char"), QString("?"));
        QCOMPARE(Value("uint1"), QString("128"));
        QCOMPARE(Value("int1"), QString("-128"));
        // A caret at the very end: nothing fits.
        QTest::keyClick(m_pView, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(Value("uint1"), QString("?"));
    }

    void rowSelectsItsBytesWithinTheData() {
        Open(QByteArray::fromHex("00112233445566778899"));
        CaretTo(6);
        ClickRow("uint2");
        QCOMPARE(m_pView->m_nCaret, 6);
        // The caret stays at the start of the row's bytes and the anchor goes behind them: 6 + 2 =
        // 8.
        QCOMPARE(m_pView->m_nAnchor, 8);
        QCOMPARE(m_pBar->DescriptionLabel()->text(),
                 QString("Type: uint2\nAn unsigned 2-byte number."));
        // The reference stays at the caret the view had when it lost the focus.
        QCOMPARE(m_pView->m_nLastPos, 6);
        // Past the end: a look, not an edit; the data keeps its size.
        ClickRow("float8");
        QCOMPARE(m_pDoc->Size(), 10);
        QCOMPARE(m_pView->m_nCaret, 6);
        // A float8 at 6 would reach 14; the selection is cut at the data size, 10.
        QCOMPARE(m_pView->m_nAnchor, 10);
        QVERIFY(!m_pDoc->CanUndo());
    }

    void structureLayoutFollowsTheAlignment() {
        // The comments are part of the test: the text after // becomes the description of the
        // structure or member before it, leading space included.
        Write(ProgramFile(), "struct Pair // a byte and a number\n{ u1 a; // first\n u4 b; };\n");
        Open(QByteArray::fromHex("aa0102030405060708090a"));
        QCOMPARE(Entries(m_pBar->TypeList()), QStringList({"General", "Pair"}));
        CaretTo(1);
        ChooseType("Pair");
        QCOMPARE(Column(List(), 0), QStringList({"a", "b"}));
        // With the first alignment the members lie side by side: a is the 01 at offset 1, b the 02
        // 03 04 05 at offset 2, 0x05040302.
        QCOMPARE(Column(List(), 1), QStringList({"1", "84148994"}));
        // The Type chosen with no row: the whole structure is selected and described.
        QCOMPARE(m_pView->m_nCaret, 1);
        // One byte for a and four for b: 1 + 5 = 6.
        QCOMPARE(m_pView->m_nAnchor, 6);
        QCOMPARE(m_pBar->DescriptionLabel()->text(), QString("Type: struct\n a byte and a number"));
        ClickRow("b");
        QCOMPARE(m_pView->m_nCaret, 2);
        QCOMPARE(m_pView->m_nAnchor, 6);
        // b has no comment in the file, so nothing follows the line break.
        QCOMPARE(m_pBar->DescriptionLabel()->text(), QString("Type: uint4\n"));
        // Dropping the Type list down selects the row's bytes again.
        m_pView->SelectWithinData(0, 0);
        QTest::keyClick(m_pBar->TypeList(), Qt::Key_F4);
        QCOMPARE(m_pView->m_nCaret, 2);
        QCOMPARE(m_pView->m_nAnchor, 6);
        // The open list is a popup with its own window, so Escape goes there if there is one. It
        // must close the list without changing the choice.
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                          : m_pBar->TypeList(),
                        Qt::Key_Escape);
        QCOMPARE(m_pBar->TypeList()->currentText(), QString("Pair"));
        ChooseAlign(2); // "4-byte": the u1 takes four bytes
        QCOMPARE(m_pBar->AlignList()->currentText(), QString("4-byte"));
        // The slot of a now covers offsets 1 to 4, so b starts at 5 and reads 05 06 07 08,
        // 0x08070605.
        QCOMPARE(Column(List(), 1), QStringList({"1", "134678021"}));
        ClickRow("b");
        QCOMPARE(m_pView->m_nCaret, 5);
        QCOMPARE(m_pView->m_nAnchor, 9);
        ClickRow("a");
        QCOMPARE(m_pBar->DescriptionLabel()->text(), QString("Type: uint1\n first"));
        // The selection covers the whole slot, not just the one byte of the value.
        QCOMPARE(m_pView->m_nAnchor - m_pView->m_nCaret, 4);
        ChooseAlign(3); // "8-byte": b starts 8 bytes on and no longer fits
        // b would start at 1 + 8 = 9 and run past the 11 bytes, while the slot of a ends at 9 and
        // still fits.
        QCOMPARE(Column(List(), 1), QStringList({"1", "?"}));
        m_pBar->resize(260, 320);
        QVERIFY(m_pBar->grab().save("/tmp/zandrel-viewas-struct.png"));
    }

    void editingWritesTheRowAsOneUndoStep() {
        Open(QByteArray::fromHex("0011223344556677"));
        CaretTo(2);
        EditRow("uint4", "4294967295");
        // Four bytes from the caret at 2 are overwritten, offsets 2 to 5, and the size stays 8.
        QCOMPARE(Bytes(*m_pDoc).toHex(), QByteArray("0011ffffffff6677"));
        QCOMPARE(Value("uint4"), QString("4294967295"));
        QCOMPARE(m_pDoc->Size(), 8);
        m_pView->setFocus();
        QTest::keyClick(m_pView, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Bytes(*m_pDoc).toHex(), QByteArray("0011223344556677"));
        // One undo brought all four bytes back and none is left, so the edit was a single step.
        QVERIFY(!m_pDoc->CanUndo());

        // Hexadecimal for a signed type.
        CaretTo(0);
        EditRow("int2", "0x7fff");
        // 0x7fff is stored low byte first, as ff 7f.
        QCOMPARE(Bytes(*m_pDoc).toHex(), QByteArray("ff7f223344556677"));
        QCOMPARE(Value("int2"), QString("32767"));
        // Text without a number changes nothing.
        EditRow("int4", "none");
        QCOMPARE(Bytes(*m_pDoc).toHex(), QByteArray("ff7f223344556677"));
        // char takes the first character.
        EditRow("char", "Zebra");
        QCOMPARE(Bytes(*m_pDoc).toHex(), QByteArray("5a7f223344556677"));
    }

    // The edit goes to the row's own bytes, whatever the hex view has selected by then.
    void editingReplacesTheRowsOwnRange() {
        Open(QByteArray::fromHex("00112233445566778899"));
        CaretTo(4);
        ClickRow("uint1");
        // Selects all ten bytes after the row was clicked. An edit that replaced the selection
        // would wipe them out instead of changing the byte at 4.
        m_pView->SelectWithinData(0, 10);
        // Opens the editor by row index; a click on the row would select its bytes again and undo
        // the line above.
        List()->EditValue(List()->indexOfTopLevelItem(Row("uint1")));
        auto* pEdit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(pEdit);
        pEdit->selectAll();
        QTest::keyClicks(pEdit, "255");
        QTest::keyClick(pEdit, Qt::Key_Return);
        QTest::qWait(20);
        QCOMPARE(Bytes(*m_pDoc).toHex(), QByteArray("00112233ff5566778899"));
        // A row past the end extends the data as an edit, in one undo step.
        CaretTo(8);
        EditRow("uint4", "1");
        // The row covers offsets 8 to 11: 88 and 99 are replaced and two bytes are added, which
        // makes 12.
        QCOMPARE(Bytes(*m_pDoc).toHex(), QByteArray("00112233ff55667701000000"));
        m_pView->setFocus();
        QTest::keyClick(m_pView, Qt::Key_Z, Qt::ControlModifier);
        // A single undo takes back both the overwriting and the added bytes.
        QCOMPARE(Bytes(*m_pDoc).toHex(), QByteArray("00112233ff5566778899"));
        // A document of fixed size keeps its size; a row inside it is overwritten.
        m_pDoc->m_bCanResize = false;
        CMessageBoxRecorder boxes;
        EditRow("uint4", "2");
        // The row at 8 would need 12 bytes. The full comparison below also shows 88 and 99
        // untouched, so no part of the value was written.
        QCOMPARE(m_pDoc->Size(), 10);
        CaretTo(0);
        EditRow("uint2", "65535");
        QCOMPARE(Bytes(*m_pDoc).toHex(), QByteArray("ffff2233ff5566778899"));
    }

    void errorInTheFileKeepsTheBarHiddenUntilFixed() {
        CMessageBoxRecorder boxes;
        // Opened while there is no file, because Open itself needs PrepareShow to succeed.
        Open(QByteArray(16, '\0'));
        Write(ProgramFile(), "struct A {\n  u4 x\n};\n");
        QVERIFY(!m_pBar->PrepareShow());
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().m_strText, QString("Line: 3, Pos: 18: Error: ';' expected"));
        QCOMPARE(boxes.Last().m_strCaption, QString("Error"));
        QCOMPARE(boxes.Last().m_nIcon, ZMB_ICONERROR);
        // Opened for editing as the user's own copy, at the offending token.
        QCOMPARE(m_opened, QStringList{UserFile() + "@18"});
        QFile copy(UserFile());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("struct A {\n  u4 x\n};\n"));
        copy.close();
        // Nothing of a file with an error is kept, only the built-in entry.
        QCOMPARE(Entries(m_pBar->TypeList()), QStringList{"General"});
        // Unchanged, it is loaded again and fails again.
        QVERIFY(!m_pBar->PrepareShow());
        QCOMPARE(boxes.Count(), 2);
        // Fixed in the user's copy: it loads.
        Write(UserFile(), "struct A {\n  u4 x;\n};\n");
        // The program's file still has the error, so success shows that the user's copy is read in
        // its place.
        QVERIFY(m_pBar->PrepareShow());
        QCOMPARE(boxes.Count(), 2);
        QCOMPARE(Entries(m_pBar->TypeList()), QStringList({"General", "A"}));
    }

    void reloadsWhenTimeOrSizeChanged() {
        Write(ProgramFile(), "struct One { u1 a; };");
        Open(QByteArray(8, '\0'));
        QCOMPARE(Entries(m_pBar->TypeList()), QStringList({"General", "One"}));
        ChooseType("One");
        // Unchanged: no reload, the choice stays.
        QVERIFY(m_pBar->PrepareShow());
        QCOMPARE(m_pBar->TypeList()->currentText(), QString("One"));
        // The same path serves all the time stamps below, since removing the file comes last.
        const std::filesystem::path path = QFile::encodeName(ProgramFile()).toStdString();
        const auto time = std::filesystem::last_write_time(path);
        // Another size at the very same time.
        Write(ProgramFile(), "struct Three { u1 a; };");
        // Writing changed the time as well; putting the old one back leaves the size as the only
        // difference.
        std::filesystem::last_write_time(path, time);
        QVERIFY(m_pBar->PrepareShow());
        QCOMPARE(Entries(m_pBar->TypeList()), QStringList({"General", "Three"}));
        // The same size, one nanosecond later.
        Write(ProgramFile(), "struct Tres2 { u1 a; };");
        // "Tres2" is as long as "Three", so now the time alone differs. This needs a file system
        // that keeps nanoseconds.
        std::filesystem::last_write_time(path, time + std::chrono::nanoseconds(1));
        QVERIFY(m_pBar->PrepareShow());
        QCOMPARE(Entries(m_pBar->TypeList()), QStringList({"General", "Tres2"}));
        // Gone: the structures go with it.
        QFile::remove(ProgramFile());
        QVERIFY(m_pBar->PrepareShow());
        QCOMPARE(Entries(m_pBar->TypeList()), QStringList{"General"});
        QCOMPARE(Column(List(), 0), kBasicNames);
    }

    void contextMenuOffersHelpAndTheUsersCopy() {
        Write(ProgramFile(), "struct Shipped { u1 a; };\n");
        Open(QByteArray(4, '\0'));
        auto menuAt = [this](QWidget* pControl) {
            // The geometry of a control is in the coordinates of its parent, the bar, which is
            // what the event for the bar needs.
            const QPoint pt = pControl->geometry().center();
            QContextMenuEvent ev(QContextMenuEvent::Mouse, pt, m_pBar->mapToGlobal(pt));
            // sendEvent returns after the bar has handled the event, so the menu is ready to be
            // read on the next line.
            QApplication::sendEvent(m_pBar, &ev);
            QMenu* pMenu = m_pBar->ContextMenu();
            // The menu is hidden again, or it would stay open as a popup over the following steps.
            pMenu->hide();
            return pMenu;
        };
        QLabel* pAlignLabel = m_pBar->findChild<QLabel*>("AlignLabel1037");
        QVERIFY(pAlignLabel);
        QMenu* pMenu = menuAt(pAlignLabel);
        QCOMPARE(pMenu->actions().value(0)->text(), QString("What's This?"));
        QVERIFY(pMenu->actions().value(0)->isEnabled());
        QCOMPARE(menuAt(m_pBar->DescriptionLabel())->actions().value(0)->isEnabled(), true);
        QCOMPARE(menuAt(m_pBar->AlignList())->actions().value(0)->isEnabled(), false);
        // Asked for again, because the calls in between opened the menu for other controls.
        pMenu = menuAt(pAlignLabel);
        QAction* pEdit = pMenu->actions().value(2);
        QCOMPARE(pEdit->text(), QString("&Edit Structure Definitions"));
        pEdit->trigger();
        // Position 0: there is no error to go to. The copy did not exist before, so choosing the
        // entry also made it.
        QCOMPARE(m_opened, QStringList{UserFile() + "@0"});
        QFile copy(UserFile());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("struct Shipped { u1 a; };\n"));
    }

    void resizingKeepsTheControlsInPlace() {
        Open(QByteArray(4, '\0'));
        m_pHost->hide();
        // As a window of its own the bar gets exactly the size set here, not one from the host's
        // layout.
        m_pBar->setParent(nullptr);
        m_pBar->resize(300, 400);
        m_pBar->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pBar));
        // QRect::right() is the last column inside, hence the + 1: 300 less a margin of 5 gives
        // 295.
        QCOMPARE(m_pBar->AlignList()->geometry().right() + 1, 295);
        QCOMPARE(m_pBar->TypeList()->geometry().right() + 1, 295);
        const QRect list = m_pBar->List()->geometry();
        QCOMPARE(list.right() + 1, 295);
        QCOMPARE(list.bottom() + 1, 360);
        // The label starts 5 below the list's end at 360 and is 30 high, so it ends at 395, again
        // 5 from the edge of 400.
        QCOMPARE(m_pBar->DescriptionLabel()->geometry(), QRect(list.left(), 365, list.width(), 30));
        // Without a parent the bar is no longer deleted with the host.
        delete m_pBar;
    }

    void viewGoneLeavesTheValuesEmpty() {
        Open(QByteArray::fromHex("01020304"));
        QCOMPARE(Value("uint1"), QString("1"));
        int nGone = 0;
        m_pBar->m_fnViewGone = [&nGone] { ++nGone; };
        // A view the bar followed before goes: the bar is told, the values stay.
        auto* pOther = new CHexView(m_pHost.get());
        pOther->SetDocument(m_pDoc.get());
        // Each view is set twice on purpose: deleting pOther must still be reported once, not once
        // for each time it was followed.
        m_pBar->SetHexView(pOther);
        m_pBar->SetHexView(m_pView);
        m_pBar->SetHexView(pOther);
        m_pBar->SetHexView(m_pView);
        delete pOther;
        QCOMPARE(nGone, 1);
        QCOMPARE(Value("uint1"), QString("1"));
        delete m_pView;
        // This was the view being followed, so besides the second report the bar must drop its
        // pointer and empty the values.
        QCOMPARE(nGone, 2);
        QVERIFY(!m_pBar->HexView());
        QCOMPARE(Column(List(), 1), QStringList(11, QString()));
        ClickRow("uint4"); // nothing to select, nothing breaks
        // The editor still opens, as EditRow checks, but the typed 5 has nowhere to go and the
        // document stays as it was.
        EditRow("uint4", "5");
        QCOMPARE(Bytes(*m_pDoc).toHex(), QByteArray("01020304"));
    }
};

int main(int argc, char** argv) {
    // Comes before any widget and, as the first local, is destroyed last, after the test object
    // and the frame.
    CApplication app(argc, argv);
    // The error message needs a main window to stand over.
    CMdiMainFrame frame;
    app.SetMainWnd(&frame);
    ViewAsBarTest test;
    // The result is the number of failed tests, so 0 means success to the caller.
    return QTest::qExec(&test, argc, argv);
}

#include "ViewAsBarTest.moc"
