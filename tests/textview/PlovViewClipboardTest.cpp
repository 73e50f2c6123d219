// Copy, Cut and Paste of the text view, driven by their keys on a view over a document.
#include "textview/PlovView.h"

#include "framework/Ids.h"
#include "text/PlovDoc.h"

#include "ViewFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QTest>

#include <memory>

// The data tables below keep values of these types in QVariant columns, for which the meta-type
// system has to know them.
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class PlovViewClipboardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CPlovDoc> m_pDoc;
    // Declared after the document, so it is destroyed before it. cleanup() resets the two in the
    // same order.
    std::unique_ptr<CPlovView> m_pView;

    CPlovView& Open(const QByteArray& text) { return OpenDocView(m_pDoc, m_pView, text); }
    void Select(int anchor, int caret) { m_pView->SetSelection(anchor, caret); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods) { QTest::keyClick(m_pView.get(), key, mods); }
    static QClipboard* Clip() { return QApplication::clipboard(); }
    // Gets the state of a command by routing an update through the view and the document, without
    // running the command.
    bool Enabled(int nID) {
        CCmdUI ui(nID);
        RouteUpdate({m_pView.get(), m_pDoc.get()}, ui);
        return ui.m_bEnabled;
    }
    // A failed QVERIFY returns from this helper only: the test is marked as failed, but its next
    // statements still run.
    void Undo() { QVERIFY(m_pView->OnCmdMsg(ID_EDIT_UNDO)); }
    void Redo() { QVERIFY(m_pView->OnCmdMsg(ID_EDIT_REDO)); }

private slots:
    // The clipboard belongs to the whole application, so it is emptied here to keep the text of
    // one test out of the next.
    void cleanup() {
        m_pView.reset();
        m_pDoc.reset();
        Clip()->clear();
    }

    void copyKeysPutTheSelectedBytes_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("expected");
        const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("two lines give a bare LF")
            << Qt::Key_C << ctrl << QByteArray("one\ntwo\nthree") << 0 << 7 << QString("one\ntwo");
        // Anchor 13 is the end of the text and caret 4 the start of "two". The copy takes the
        // bytes between them in document order, whichever end the caret is at.
        QTest::newRow("Ctrl+Insert, right to left")
            << Qt::Key_Insert << ctrl << QByteArray("one\ntwo\nthree") << 13 << 4
            << QString("two\nthree");
        // In Windows-1252 0xE9 is é, 0x80 is € and 0x93 and 0x94 are the curly quotes. 0x81 has no
        // character there and comes out as U+0081, so 12 bytes give 12 characters.
        QTest::newRow("code page bytes")
            << Qt::Key_C << ctrl << QByteArray("caf\xe9 \x80 \x93q\x94 \x81") << 0 << 12
            << QString::fromUtf8("café € “q” \u0081");
        QTest::newRow("lone CR kept as held")
            << Qt::Key_C << ctrl << QByteArray("a\rb\nc") << 0 << 5 << QString("a\rb\nc");
    }
    void copyKeysPutTheSelectedBytes() {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(QByteArray, text);
        QFETCH(int, anchor);
        QFETCH(int, caret);
        QFETCH(QString, expected);
        CPlovView& v = Open(text);
        // Text that the copy has to replace: a key that did nothing would leave "before" and fail
        // the comparison.
        Clip()->setText("before");
        Select(anchor, caret);
        Key(key, mods);
        QCOMPARE(Clip()->text(), expected);
        QCOMPARE(DocText(*m_pDoc), text);
        QCOMPARE(v.m_nAnchor, anchor);
        QCOMPARE(v.m_nCaret, caret);
        // Copying is not an edit, so the change count stays at 0.
        QCOMPARE(m_pDoc->Core().m_nChanges, 0);
    }

    void copyAndCutWithoutSelectionChangeNothing() {
        CPlovView& v = Open("abc");
        Clip()->setText("kept");
        Select(1, 1);
        Key(Qt::Key_C, Qt::ControlModifier);
        Key(Qt::Key_X, Qt::ControlModifier);
        // Without a selection this key must not act as a plain delete, which would take the "b"
        // after position 1.
        Key(Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(Clip()->text(), QString("kept"));
        QCOMPARE(DocText(*m_pDoc), QByteArray("abc"));
        QCOMPARE(v.m_nCaret, 1);
    }

    void cutKeysMoveTheSelectionToTheClipboard_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::newRow("Ctrl+X") << Qt::Key_X << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("Shift+Delete") << Qt::Key_Delete << Qt::KeyboardModifiers(Qt::ShiftModifier);
    }
    void cutKeysMoveTheSelectionToTheClipboard() {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        CPlovView& v = Open("alpha\nbeta\ngamma\n");
        Select(13, 3); // right to left, across two line ends
        Key(key, mods);
        // Bytes 3 to 12 are cut, ten in all: "ha", LF, "beta", LF and "ga". What is left, "alp"
        // and "mma", joins into one line.
        QCOMPARE(Clip()->text(), QString("ha\nbeta\nga"));
        QCOMPARE(DocText(*m_pDoc), QByteArray("alpmma\n"));
        QCOMPARE(v.m_nAnchor, 3);
        QCOMPARE(v.m_nCaret, 3);
        // The status text counts from 1, so offset 3 of the first line is column 4. Each number is
        // padded to five characters.
        QCOMPARE(v.StatusText(), QString("Ln 1     Col 4    "));
        Undo();
        QCOMPARE(DocText(*m_pDoc), QByteArray("alpha\nbeta\ngamma\n"));
        QCOMPARE(m_pDoc->Core().m_nChanges, 0);
    }

    void pasteMakesLineEndsLineFeeds_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QByteArray>("inserted");
        const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
        const auto shift = Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("CR LF") << Qt::Key_V << ctrl << QString("a\r\nb\r\n")
                               << QByteArray("a\nb\n");
        QTest::newRow("lone CR, Shift+Insert")
            << Qt::Key_Insert << shift << QString("a\rb\r") << QByteArray("a\nb\n");
        // The first CR stands alone and the second pairs with the LF, so the three characters give
        // two line feeds.
        QTest::newRow("CR CR LF") << Qt::Key_V << ctrl << QString("a\r\r\nb")
                                  << QByteArray("a\n\nb");
        // LF before CR is not a pair: each of them ends a line.
        QTest::newRow("LF CR") << Qt::Key_V << ctrl << QString("a\n\rb") << QByteArray("a\n\nb");
        // é and € have bytes in the code page, while ✓ and 😀 have none and give one question mark
        // each, although the emoji takes two UTF-16 units in the QString. U+0081 goes back to byte
        // 0x81.
        QTest::newRow("code page and outside it")
            << Qt::Key_V << ctrl << QString::fromUtf8("é€ ✓ 😀 \u0081")
            << QByteArray("\xe9\x80 ? ? \x81");
        // The explicit length of 5 carries the NUL and "cd" into the QString. The paste stops at
        // the NUL and inserts two bytes.
        QTest::newRow("ends at a NUL")
            << Qt::Key_V << ctrl << QString::fromUtf16(u"ab\0cd", 5) << QByteArray("ab");
    }
    void pasteMakesLineEndsLineFeeds() {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(QString, clip);
        QFETCH(QByteArray, inserted);
        CPlovView& v = Open("[]");
        // The caret stands between the brackets, so anything lost or added on either side of the
        // pasted text shows up.
        Select(1, 1);
        Clip()->setText(clip);
        Key(key, mods);
        QCOMPARE(DocText(*m_pDoc), "[" + inserted + "]");
        // The caret ends behind the bytes inserted, not behind the clipboard's characters:
        // "a\r\nb\r\n" has six but inserts four, which puts the caret at 5.
        QCOMPARE(v.m_nCaret, 1 + int(inserted.size()));
        QCOMPARE(v.m_nAnchor, v.m_nCaret);
        QCOMPARE(Clip()->text(), clip); // the clipboard keeps its text
        Undo();
        QCOMPARE(DocText(*m_pDoc), QByteArray("[]"));
    }

    void pasteOverASelectionIsOneUndoStep() {
        CPlovView& v = Open("hello world\nend\n");
        Select(11, 6); // "world", right to left
        Clip()->setText("there\r\nmy friend");
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(DocText(*m_pDoc), QByteArray("hello there\nmy friend\nend\n"));
        // The selection began at 6 and "there", LF and "my friend" make 15 bytes, so the caret is
        // at 21. The second line starts at 12, which makes that column 10.
        QCOMPARE(v.m_nCaret, 21);
        QCOMPARE(v.m_nAnchor, 21);
        QCOMPARE(v.StatusText(), QString("Ln 2     Col 10   "));
        // A single Undo takes back the insertion and also returns the replaced "world".
        Undo();
        QCOMPARE(DocText(*m_pDoc), QByteArray("hello world\nend\n"));
        QCOMPARE(m_pDoc->Core().m_nChanges, 0);
        Redo();
        QCOMPARE(DocText(*m_pDoc), QByteArray("hello there\nmy friend\nend\n"));
        // An empty clipboard text leaves the selection and the text alone.
        Select(0, 5);
        Clip()->setText(QString());
        Key(Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(DocText(*m_pDoc), QByteArray("hello there\nmy friend\nend\n"));
        QCOMPARE(v.SelEnd() - v.SelStart(), 5);
    }

    void copyThenPasteGivesTheBytesBack() {
        // 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in Windows-1252, so a conversion that
        // replaced unknown bytes would not survive the round trip.
        const QByteArray bytes("x\x80\x81\x8d\x8f\x90\x9d\xff\ty\n");
        CPlovView& v = Open(bytes);
        v.SelectAll();
        Key(Qt::Key_C, Qt::ControlModifier);
        // Drops the selection and moves to the end, so that the paste appends instead of replacing
        // the text.
        Select(int(bytes.size()), int(bytes.size()));
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(DocText(*m_pDoc), bytes + bytes);
    }

    void commandStatesFollowSelectionAndClipboard() {
        Open("some text");
        Clip()->clear();
        Select(2, 2);
        for (int nID :
             {ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE, ID_EDIT_COPYHTML, ID_EDIT_COPYRTF})
            QVERIFY(!Enabled(nID));
        Select(2, 4);
        for (int nID : {ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_COPYHTML, ID_EDIT_COPYRTF})
            QVERIFY(Enabled(nID));
        // The selection does not matter for Paste: its state depends on the clipboard, which is
        // still empty.
        QVERIFY(!Enabled(ID_EDIT_PASTE));
        Clip()->setText("x");
        QVERIFY(Enabled(ID_EDIT_PASTE));
        auto* pImage = new QMimeData;
        pImage->setData("image/png", QByteArray("\x89PNG", 4));
        // The clipboard takes ownership of the object, so it is not deleted here. It now holds an
        // image and no text.
        Clip()->setMimeData(pImage);
        QVERIFY(!Enabled(ID_EDIT_PASTE));
        // Without text on the clipboard Paste changes nothing.
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(DocText(*m_pDoc), QByteArray("some text"));
    }

    void contextMenuCopiesTheSelection() {
        CPlovView& v = Open("first line\nsecond line\n");
        Select(6, 17); // "line\nsecond"
        QMap<QString, bool> enabled;
        // Takes the place of showing the menu, so no popup waits for input. The action returned is
        // the one carried out, and null would pick nothing.
        CPlovView::s_fnTrackMenu = [&](QMenu* m, const QPoint&) -> QAction* {
            QAction* pCopy = nullptr;
            for (QAction* a : m->actions()) {
                enabled[a->text()] = a->isEnabled();
                if (a->text() == "&Copy to Clipboard")
                    pCopy = a;
            }
            m->adjustSize();
            m->grab().save("/tmp/zandrel-clip-menu.png");
            return pCopy;
        };
        const int lh = v.LineHeight(), cell = v.Metrics().CellWidth();
        // One pixel past the third cell of the second row is the "o" of "second", byte 14. That is
        // inside the selection from 6 to 17, and a click there must leave it as it is.
        QTest::mouseClick(&v, Qt::RightButton, Qt::NoModifier,
                          QPoint(kTextLeft + 3 * cell + 1, lh + lh / 2)); // inside "second"
        // The hook is static and its lambda refers to local variables, so it must be gone before
        // they are.
        CPlovView::s_fnTrackMenu = nullptr;
        QVERIFY(enabled.value("&Copy to Clipboard"));
        QVERIFY(enabled.value("&Copy as HTML"));
        QVERIFY(enabled.value("&Copy as RTF"));
        QCOMPARE(Clip()->text(), QString("line\nsecond"));
        QCOMPARE(v.SelStart(), 6);
        QCOMPARE(v.SelEnd(), 17);
    }

    void otherModifiersAreNotClipboardKeys() {
        CPlovView& v = Open("abc");
        Clip()->setText("zz");
        // With all the text selected, a copy would replace "zz" and a paste would replace "abc",
        // so either key taking effect would be seen.
        Select(0, 3);
        Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        Key(Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(Clip()->text(), QString("zz"));
        QCOMPARE(DocText(*m_pDoc), QByteArray("abc"));
        // Plain Insert still toggles overwrite mode and leaves the text.
        const bool bOverwrite = CPlovView::s_bOverwrite;
        Key(Qt::Key_Insert, Qt::NoModifier);
        QCOMPARE(CPlovView::s_bOverwrite, !bOverwrite);
        // The mode is a static member and would outlast this view, so its earlier value is put
        // back.
        CPlovView::s_bOverwrite = bOverwrite;
        QCOMPARE(v.SelEnd(), 3);
    }
};

QTEST_MAIN(PlovViewClipboardTest)
#include "PlovViewClipboardTest.moc"
