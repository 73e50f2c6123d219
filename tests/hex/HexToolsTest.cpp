// The hex window's find and replace, compare, checksum, insert, go to and properties
// dialogs, driven by real keys and clicks.
#include "../tools/GuiTestUtil.h"
#include "OwnedBuffer.h"
#include "TypeChars.h"
#include "framework/AppSettings.h"
#include "framework/EditCombo.h"
#include "framework/GotoDlg.h"
#include "framework/HistoryList.h"
#include "framework/Ids.h"
#include "framework/MdiFrame.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "hex/HexDoc.h"
#include "hex/HexFindDlg.h"
#include "hex/HexFrame.h"
#include "hex/HexToolDlgs.h"
#include "hex/HexView.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

// Copies the bytes, so a result kept from before an edit still shows the old content after it.
QByteArray Bytes(const CHexDoc& doc) {
    return QByteArray(reinterpret_cast<const char*>(doc.Data()), doc.Size());
}

// Controls are found by object name, which here is a word and the control's number, as in
// Find1061. A miss gives null and a warning with the name.
template <class T> T* Child(QWidget* pDlg, const QString& name) {
    T* p = pDlg->findChild<T*>(name);
    if (!p)
        qWarning("no child %s", qPrintable(name));
    return p;
}

// A disabled button counts as a failure, so a click also proves that the dialog allowed the
// command. The check returns from this helper only; the caller goes on.
void Click(QWidget* pDlg, int nID) {
    auto* p = Child<QPushButton>(pDlg, QStringLiteral("Button%1").arg(nID));
    QVERIFY(p && p->isEnabled());
    QTest::mouseClick(p, Qt::LeftButton);
}

// Replaces the text of a field as a person would: select all, type.
void Type(QWidget* pField, const QString& text) {
    // Anything that is not a line edit is taken to be a combo box, and it must be an editable one,
    // since otherwise it has no line edit to type into.
    QLineEdit* pEdit = qobject_cast<QLineEdit*>(pField);
    RetypeField(pEdit ? pEdit : static_cast<QComboBox*>(pField)->lineEdit(), text);
}

// While it lives, message boxes are answered at once with their default button and their texts are
// collected, so no box can stop a test. The destructor puts the former answerer back.
struct CBoxes {
    QStringList texts;
    ZMessageAnswerer prev;
    CBoxes() {
        // The answerer keeps a pointer to this object, so the object has to stay where it was made
        // until its destructor has put the former one back.
        prev = SetMessageAnswerer([this](const QString& text, const QString&, unsigned style) {
            texts << text;
            return MessageBoxDefaultAnswer(style);
        });
    }
    ~CBoxes() { SetMessageAnswerer(prev); }
};

} // namespace

class HexToolsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // Remade by init and dropped by cleanup for each test, so windows and compare links do not
    // carry over into the next one.
    std::unique_ptr<CMdiMainFrame> m_pMain;

    // A document window in the main frame holding bytes, its view focused.
    CHexView* Open(const QByteArray& bytes, const QString& title) {
        // The view gets its document before the frame gets the view, and OnInitialUpdate runs only
        // once the frame is shown at its size. The window opened last ends up active.
        auto* pDoc = new CHexDoc(m_pMain.get());
        pDoc->SetTitle(title);
        pDoc->AssignData(MallocBytes(bytes.toStdString()), int32_t(bytes.size()));
        auto* pFrame = new CHexFrame;
        auto* pView = new CHexView;
        pView->SetDocument(pDoc);
        pFrame->SetView(pView);
        m_pMain->AddChildFrame(pFrame);
        pFrame->resize(700, 300);
        pFrame->show();
        pView->OnInitialUpdate();
        m_pMain->MdiArea()->setActiveSubWindow(pFrame);
        pView->setFocus();
        return pView;
    }
    void Key(CHexView* pView, int key, Qt::KeyboardModifiers mods = {}) {
        // Several documents may be open, so the view's own window is activated before the key is
        // sent; otherwise the command could act on another document.
        m_pMain->MdiArea()->setActiveSubWindow(CMdiChildFrame::FrameOf(pView));
        pView->setFocus();
        QTest::keyClick(pView, Qt::Key(key), mods);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        SetAppProfileDir(m_home.path());
        AppSettings().Change([](CSettings& s) { s.m_nAutoSaveMins = 0; });
    }
    void init() {
        m_pMain = std::make_unique<CMdiMainFrame>();
        m_pMain->resize(900, 700);
        m_pMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pMain.get()));
        // The find history is reached through a global function and outlives the main frame, so it
        // is loaded from the profile again before each test.
        BinaryFindHistory().Load(QStringLiteral("HexSearch"), QStringLiteral("Find"));
    }
    void cleanup() { m_pMain.reset(); }

    void findDialogAndTheF3Keys() {
        // The pattern AB stands at 2 and 6 in ten bytes, and the caret positions below follow from
        // these two places.
        CHexView* v = Open("xxABxxABxx", "a.bin");
        QSignalSpy status(v, &CHexView::statusMessage);
        Key(v, Qt::Key_F3); // no pattern yet: nothing happens
        Key(v, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(v->m_nCaret, 0);
        QCOMPARE(status.count(), 0);
        // Set up before the key that opens the dialog: the key click returns only when the modal
        // dialog is closed, so the dialog has to be driven from this callback.
        WhenModal<CHexFindDlg>([](CHexFindDlg* pDlg) {
            auto* pNext = Child<QPushButton>(pDlg, "Button1");
            QVERIFY(!pNext->isEnabled()); // empty pattern
            Type(Child<QComboBox>(pDlg, "Find1061"), "AB");
            QVERIFY(pNext->isEnabled());
            SaveShot(pDlg, "hex-find");
            Click(pDlg, 1);
        });
        Key(v, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(v->m_nCaret, 2);
        QCOMPARE(v->m_nAnchor, 4); // the match selected, caret at its start
        QCOMPARE(BinaryFindHistory().GetEntries(), QStringList{"AB"});
        // The next dialog shows the newest entry.
        WhenModal<CHexFindDlg>([](CHexFindDlg* pDlg) {
            QCOMPARE(pDlg->Pattern(), QStringLiteral("AB"));
            // Typing goes to the pattern at once.
            QCOMPARE(pDlg->focusWidget(), Child<QComboBox>(pDlg, "Find1061"));
            Click(pDlg, 2);
        });
        Key(v, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(v->m_nCaret, 2);
        // The dialog before this was cancelled, yet F3 still finds AB: cancelling neither moves
        // the caret nor forgets the pattern.
        Key(v, Qt::Key_F3);
        QCOMPARE(v->m_nCaret, 6);
        Key(v, Qt::Key_F3);
        // A search that finds nothing speaks through the statusMessage signal and opens no message
        // box.
        QCOMPARE(status.count(), 1);
        QCOMPARE(status.last().at(0).toString(), QStringLiteral("No more occurances found"));
        QCOMPARE(v->m_nCaret, 6); // stays at the last match, collapsed
        QCOMPARE(v->m_nAnchor, 6);
        Key(v, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(v->m_nCaret, 2);
        // Shift+F3 from the very end starts where a whole match still fits.
        v->SelectWithinData(10, 10);
        // The data ends at 10 and the pattern has 2 bytes, so 8 is the last start that fits; going
        // back from there meets the match at 6.
        Key(v, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(v->m_nCaret, 6);
    }

    void typeMenuInsertsItsPiece() {
        // The first two bytes are 0x1234 with the low byte first, so u2(0x1234) has to match at 0
        // and select up to 2.
        CHexView* v = Open("\x34\x12zz", "a.bin");
        WhenModal<CHexFindDlg>([](CHexFindDlg* pDlg) {
            // As with a dialog, the answer to the popup is arranged before the click that opens
            // it.
            WhenPopup({"unsigned 2byte"});
            Click(pDlg, 1078);
            auto* pCombo = Child<CEditCombo>(pDlg, "Find1061");
            QCOMPARE(pCombo->currentText(), QStringLiteral("u2()"));
            QTest::keyClicks(pCombo->lineEdit(), "0x1234"); // the caret stands inside
            QCOMPARE(pCombo->currentText(), QStringLiteral("u2(0x1234)"));
            Click(pDlg, 1);
        });
        v->SelectWithinData(0, 0);
        Key(v, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(v->m_nAnchor, 2);
        QCOMPARE(v->m_nCaret, 0);
    }

    void countAllAndMarkAll() {
        // Overlapping matches count: AA starts at 0, 1 and 2 in the four letters and once more at
        // 4 + 28 = 32, which makes four. The caret ends on the last one, the first byte of row 2.
        CHexView* v = Open(QByteArray("AAAA") + QByteArray(28, '.') + "AA", "a.bin");
        CBoxes boxes;
        // Opens the dialog with Ctrl+F, types the pattern again and presses the given button: 1079
        // counts the matches and 1080 marks their rows.
        auto run = [&](int nButton) {
            WhenModal<CHexFindDlg>([nButton](CHexFindDlg* pDlg) {
                Type(Child<QComboBox>(pDlg, "Find1061"), "AA");
                Click(pDlg, nButton);
            });
            Key(v, Qt::Key_F, Qt::ControlModifier);
        };
        run(1079);
        QCOMPARE(boxes.texts, QStringList{"4 occurance found."});
        QCOMPARE(v->m_nCaret, 32);
        const QByteArray before = Bytes(*v->GetDocument());
        run(1080);
        // Three matches in row 0 and one in row 2: one mark per row, no data changed.
        QCOMPARE(v->GetDocument()->Bookmarks().size(), size_t(2));
        QCOMPARE(Bytes(*v->GetDocument()), before);
    }

    void replaceDeletesGrowsAndReplacesAll() {
        // Replacing the first AB by nothing leaves xABxABxAB. The next AB becomes the four zero
        // bytes of u4(0), which gives x, four zeros and xABxAB.
        CHexView* v = Open("ABxABxABxAB", "a.bin");
        QSignalSpy status(v, &CHexView::statusMessage);
        WhenModal<CHexReplaceDlg>([](CHexReplaceDlg* pDlg) {
            QVERIFY(!Child<QRadioButton>(pDlg, "Radio1081")->isEnabled()); // no selection
            QVERIFY(Child<QRadioButton>(pDlg, "Radio1082")->isChecked());
            Type(Child<QComboBox>(pDlg, "Find1061"), "AB");
            Click(pDlg, 1099); // empty Replace with: the match goes
            SaveShot(pDlg, "hex-replace");
            Type(Child<QLineEdit>(pDlg, "With1060"), "u4(0)");
            Click(pDlg, 1099); // the next match grows by two bytes
            Click(pDlg, 2);
        });
        Key(v, Qt::Key_H, Qt::ControlModifier);
        // The zeros come from a counted QByteArray, because a plain string literal would end at
        // the first of them.
        const QByteArray grown = "x" + QByteArray(4, '\0') + "xABxAB";
        QCOMPARE(Bytes(*v->GetDocument()), grown);
        QCOMPARE(v->m_nCaret, 5); // after the inserted bytes
        WhenModal<CHexReplaceDlg>([](CHexReplaceDlg* pDlg) {
            Type(Child<QComboBox>(pDlg, "Find1061"), "AB");
            Type(Child<QLineEdit>(pDlg, "With1060"), "char(-)");
            Click(pDlg, 1100);
            Click(pDlg, 2);
        });
        Key(v, Qt::Key_H, Qt::ControlModifier);
        // Both AB left in the data become a single minus sign, so the document shrinks by two
        // bytes.
        QCOMPARE(Bytes(*v->GetDocument()), "x" + QByteArray(4, '\0') + "x-x-");
        QCOMPARE(status.last().at(0).toString(), QStringLiteral("2 occurances replaced."));
        Key(v, Qt::Key_Z, Qt::ControlModifier); // Replace All is one undo step
        QCOMPARE(Bytes(*v->GetDocument()), grown);
        // In the selection only; the ">" piece of Replace with gets a space before it.
        v->SelectWithinData(5, 8);
        // The selection covers x and AB at 5 to 8, so the AB at 9 has to stay. With a selection
        // present, its radio button is already checked when the dialog opens.
        WhenModal<CHexReplaceDlg>([](CHexReplaceDlg* pDlg) {
            QVERIFY(Child<QRadioButton>(pDlg, "Radio1081")->isChecked());
            Type(Child<QComboBox>(pDlg, "Find1061"), "AB");
            auto* pWith = Child<QLineEdit>(pDlg, "With1060");
            Type(pWith, "Z");
            WhenPopup({"unsigned 1byte"});
            Click(pDlg, 1003);
            QCOMPARE(pWith->text(), QStringLiteral("Z u1()"));
            QTest::keyClicks(pWith, "10");
            QCOMPARE(pWith->text(), QStringLiteral("Z u1(10)"));
            Click(pDlg, 1100);
            Click(pDlg, 2);
        });
        Key(v, Qt::Key_H, Qt::ControlModifier);
        // Z and u1(10) make two bytes, the letter and the value 10, which is the newline in the
        // expected text. The six bytes before the match and those from 8 on are unchanged.
        QCOMPARE(Bytes(*v->GetDocument()), grown.left(6) + "Z\n" + grown.mid(8));
    }

    void compareEqualShiftedAndShorter() {
        CBoxes boxes;
        CHexView* a = Open("0123456789", "a.bin");
        CHexView* b = Open("0123456789", "b.bin");
        // nOther is an index into the dialog's list of the other windows, which leaves out the
        // active one: seen from a, 0 is b, 1 is c and 2 is d.
        auto compare = [&](CHexView* pFrom, int nOther, const QString& off1, const QString& off2) {
            WhenModal<CHexCompareDlg>([=](CHexCompareDlg* pDlg) {
                Type(Child<QLineEdit>(pDlg, "Edit1060"), off1);
                Type(Child<QLineEdit>(pDlg, "Edit1062"), off2);
                Child<QComboBox>(pDlg, "Other1061")->setCurrentIndex(nOther);
                SaveShot(pDlg, "hex-compare");
                Click(pDlg, 1);
            });
            // The command carries no view, so the active window decides which document is compared
            // with the chosen one.
            m_pMain->MdiArea()->setActiveSubWindow(CMdiChildFrame::FrameOf(pFrom));
            m_pMain->CmdUI().Execute(ID_EDIT_COMPARE);
        };
        compare(a, 0, "0", "0");
        QCOMPARE(boxes.texts, QStringList{"No more differences found"});
        // The link runs both ways: each view names the other as its partner.
        QCOMPARE(a->ComparePartner(), b);
        QCOMPARE(b->ComparePartner(), a);
        // Tiled one above the other.
        QCOMPARE(CMdiChildFrame::FrameOf(a)->geometry().top(), 0);
        QCOMPARE(CMdiChildFrame::FrameOf(b)->geometry().top(),
                 CMdiChildFrame::FrameOf(a)->geometry().bottom() + 1);
        CHexView* c = Open("x0123456789", "c.bin");
        boxes.texts.clear();
        // c has one byte more in front, so offset 0 here against offset 1 there gives equal data
        // up to the end of both.
        compare(a, 1, "0", "1");
        QCOMPARE(boxes.texts, QStringList{"No more differences found"});
        QCOMPARE(a->ComparePartner(), c);
        QVERIFY(!b->ComparePartner()); // the old partner let go
        // A shorter partner: each F4 selects the next byte here, the partner stays at its end.
        CHexView* d = Open("0123", "d.bin");
        boxes.texts.clear();
        compare(a, 2, "2", "2");
        // From offset 2 the bytes 2 and 3 agree, then d ends at 4. The byte at 4 counts as the
        // first difference and is selected here, while d gets a collapsed caret at its end.
        QCOMPARE(a->m_nAnchor, 4);
        QCOMPARE(a->m_nCaret, 5);
        QCOMPARE(d->m_nCaret, 4);
        QCOMPARE(d->m_nAnchor, 4);
        Key(a, Qt::Key_F4);
        QCOMPARE(a->m_nAnchor, 5);
        QCOMPARE(d->m_nCaret, 4);
        // From the partner's side this document is the longer one: its bytes are differences.
        d->m_nCmpPos = 4;
        // Both compare positions are set back to 4, so that F4 pressed in d meets the same place
        // again.
        a->m_nCmpPos = 4;
        Key(d, Qt::Key_F4);
        QCOMPARE(a->m_nAnchor, 4);
        QCOMPARE(a->m_nCaret, 5);
        QVERIFY(boxes.texts.isEmpty());
        // Closing the partner clears the link: F4 does nothing.
        delete CMdiChildFrame::FrameOf(d);
        QVERIFY(!a->ComparePartner());
        Key(a, Qt::Key_F4);
        QVERIFY(boxes.texts.isEmpty());
    }

    void checksumsOnSelectionAndWholeFile() {
        // The literal is split because a hex escape takes in every hex digit that follows: without
        // the break, the digits of 123456789 would belong to the second escape.
        CHexView* v = Open("\xFF\x01"
                           "123456789",
                           "a.bin");
        v->SelectWithinData(0, 2);
        WhenModal<CHexCrcDlg>([](CHexCrcDlg* pDlg) {
            QVERIFY(Child<QRadioButton>(pDlg, "Radio1063")->isChecked());
            Click(pDlg, 1101);
            // FF and 01 add up to 0x100. Field 1061 shows that sum in full, and field 1060 shows
            // 0, which is its low byte.
            QCOMPARE(pDlg->Shown(1060), QStringLiteral("0x0"));
            QCOMPARE(pDlg->Shown(1061), QStringLiteral("0x100"));
            SaveShot(pDlg, "hex-crc");
            Click(pDlg, 2);
        });
        m_pMain->CmdUI().Execute(ID_EDIT_CRC);
        // An empty selection, for which the dialog turns its selection choice off and takes the
        // whole file.
        v->SelectWithinData(2, 2);
        WhenModal<CHexCrcDlg>([](CHexCrcDlg* pDlg) {
            QVERIFY(!Child<QRadioButton>(pDlg, "Radio1063")->isEnabled());
            QVERIFY(Child<QRadioButton>(pDlg, "Radio1062")->isChecked());
            Click(pDlg, 1101);
            // FF 01 then the check string: the sums include both.
            QCOMPARE(pDlg->Shown(1061), QString::asprintf("0x%X", 0x100 + 477));
            QVERIFY(pDlg->Shown(1065) != QStringLiteral("0xCBF43926"));
            Click(pDlg, 2);
        });
        m_pMain->CmdUI().Execute(ID_EDIT_CRC);
        // Now just the nine digits are selected. The CRC-32 of 123456789 is the well-known check
        // value 0xCBF43926, which must not appear when the two leading bytes are summed as well.
        v->SelectWithinData(2, 11);
        WhenModal<CHexCrcDlg>([](CHexCrcDlg* pDlg) {
            Click(pDlg, 1101);
            QCOMPARE(pDlg->Shown(1064), QStringLiteral("0x29B1"));
            QCOMPARE(pDlg->Shown(1065), QStringLiteral("0xCBF43926"));
            Click(pDlg, 2);
        });
        m_pMain->CmdUI().Execute(ID_EDIT_CRC);
    }

    void insertWithSelectionAndABadValue() {
        // The selection is bc. Four times 258, which is 0x0102 stored low byte first, makes eight
        // bytes in its place, and the caret ends behind them at 1 + 8 = 9.
        CHexView* v = Open("abcdef", "a.bin");
        v->SelectWithinData(1, 3);
        CBoxes boxes;
        WhenModal<CHexInsertDlg>([&boxes](CHexInsertDlg* pDlg) {
            Type(Child<QLineEdit>(pDlg, "Edit1060"), "4");
            auto* pType = Child<QComboBox>(pDlg, "Type1061");
            pType->setFocus();
            QTest::keyClick(pType, Qt::Key_Down); // uint1
            QTest::keyClick(pType, Qt::Key_Down); // uint2
            QCOMPARE(pType->currentText(), QStringLiteral("uint2"));
            Type(Child<QLineEdit>(pDlg, "Edit1062"), "zz");
            Click(pDlg, 1);
            // The message box is already answered when the click returns, so its text can be
            // checked while the dialog is still open.
            QCOMPARE(boxes.texts, QStringList{"Please fill the form correctly!"});
            QVERIFY(pDlg->isVisible()); // kept open with what was entered
            Type(Child<QLineEdit>(pDlg, "Edit1062"), "258");
            SaveShot(pDlg, "hex-insert");
            Click(pDlg, 1);
        });
        m_pMain->CmdUI().Execute(ID_EDIT_INSERT);
        // The literal is broken before def, since d, e and f are hex digits and would be read as
        // part of the escape.
        QCOMPARE(Bytes(*v->GetDocument()), QByteArray("a\x02\x01\x02\x01\x02\x01\x02\x01"
                                                      "def"));
        QCOMPARE(v->m_nCaret, 9);
        Key(v, Qt::Key_Z, Qt::ControlModifier); // one undo step takes it all back
        QCOMPARE(Bytes(*v->GetDocument()), QByteArray("abcdef"));
        // A bad value, then Cancel: nothing inserted.
        boxes.texts.clear();
        WhenModal<CHexInsertDlg>([&boxes](CHexInsertDlg* pDlg) {
            Type(Child<QLineEdit>(pDlg, "Edit1060"), "x");
            Click(pDlg, 1);
            QVERIFY(pDlg->isVisible()); // not an integer
            Click(pDlg, 2);
        });
        m_pMain->CmdUI().Execute(ID_EDIT_INSERT);
        QCOMPARE(Bytes(*v->GetDocument()), QByteArray("abcdef"));
    }

    void goToInHexAndDecimal() {
        CHexView* v = Open(QByteArray(300, 'z'), "a.bin");
        // Chooses the number base by the text of the radio button, types the position and accepts
        // with Return.
        auto run = [&](bool bHex, const QString& text) {
            WhenModal<CGotoDlg>([=](CGotoDlg* pDlg) {
                for (QRadioButton* p : pDlg->findChildren<QRadioButton*>())
                    if (p->text() == (bHex ? QStringLiteral("Hex.") : QStringLiteral("Dec.")))
                        QTest::mouseClick(p, Qt::LeftButton);
                QLineEdit* pEdit = Child<QLineEdit>(pDlg, "GotoEdit");
                Type(pEdit, text);
                SaveShot(pDlg, "hex-goto");
                QTest::keyClick(pEdit, Qt::Key_Return);
            });
            Key(v, Qt::Key_G, Qt::ControlModifier);
        };
        run(true, "1f");
        // Hex 1f is 1 * 16 + 15 = 31.
        QCOMPARE(v->m_nCaret, 31);
        run(false, "100");
        QCOMPARE(v->m_nCaret, 100);
        run(false, "-5"); // clamped at 0
        QCOMPARE(v->m_nCaret, 0);
        run(false, "99999");
        // 99999 is beyond the 300 bytes, so the caret goes to 300, the place after the last byte,
        // and no selection is left.
        QCOMPARE(v->m_nCaret, 300);
        QCOMPARE(v->m_nAnchor, 300);
        // The text of the last Go To comes back.
        WhenModal<CGotoDlg>([](CGotoDlg* pDlg) {
            QCOMPARE(Child<QLineEdit>(pDlg, "GotoEdit")->text(), QStringLiteral("99999"));
            pDlg->reject();
        });
        Key(v, Qt::Key_G, Qt::ControlModifier);
    }

    void propertiesOfANewDocument() {
        CHexView* v = Open(QByteArray(), "Untitled1");
        // Cleared by hand, so that the check after the dialog shows that OK set it again.
        v->GetDocument()->m_bCanResize = false;
        WhenModal<CHexPropertiesDlg>([](CHexPropertiesDlg* pDlg) {
            QCOMPARE(Child<QLabel>(pDlg, "Label1022")->text(), QStringLiteral("?"));
            QCOMPARE(Child<QLabel>(pDlg, "Label1023")->text(), QStringLiteral("0"));
            SaveShot(pDlg, "hex-properties");
            Click(pDlg, 1);
        });
        m_pMain->CmdUI().Execute(ID_VIEW_PROPERTIES);
        QVERIFY(v->GetDocument()->m_bCanResize); // OK allows size changes again
        QTemporaryDir dir;
        const QString path = dir.filePath("f.bin");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Closed before its date is read, so that the file is complete on disk.
        f.close();
        const QString saved = CHexPropertiesDlg::SavedText(path);
        // The file has just been written, so its saved text must name the current year and month.
        // The C locale gives English month names whatever the language of the machine.
        QVERIFY(saved.endsWith(QString::number(QDate::currentDate().year())));
        QVERIFY(saved.contains(QLocale::c().monthName(QDate::currentDate().month())));
    }
};

QTEST_MAIN(HexToolsTest)
#include "HexToolsTest.moc"
