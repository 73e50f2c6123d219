// A text view over a UTF-8 document, driven by real keys, mouse and clipboard: characters go in
// and come out as UTF-8 while the document stays bytes; Windows-1252 documents as before.
#include "textview/PlovView.h"

#include "framework/AnsiText.h"
#include "text/PlovDoc.h"
#include "text/TextPropertiesDlg.h"
#include "textview/RowPainter.h"

#include "TypeChars.h"
#include "ViewFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class PlovViewUtf8Test : public QObject {
    Q_OBJECT

    std::unique_ptr<CPlovDoc> m_pDoc;
    std::unique_ptr<CPlovView> m_pView;
    QTemporaryDir m_dir;

    CPlovView& Open(const QByteArray& text, ETextEncoding e = ETextEncoding::Utf8, int syntax = 0) {
        CPlovView& v = OpenDocView(m_pDoc, m_pView, text, syntax);
        m_pDoc->Core().SetEncoding(e);
        QApplication::processEvents();
        return v;
    }
    // A view over the file holding bytes, opened as the editor opens files.
    CPlovView& OpenFile(const QByteArray& bytes) {
        const QString path = FilePath();
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write the test file");
        f.close();
        m_pView.reset();
        m_pDoc = std::make_unique<CPlovDoc>();
        if (!m_pDoc->OnOpenDocument(path))
            qFatal("cannot open the test file");
        m_pView = std::make_unique<CPlovView>();
        m_pView->SetDocument(m_pDoc.get());
        m_pView->resize(600, 300);
        m_pView->show();
        m_pView->activateWindow();
        m_pView->setFocus();
        m_pView->OnInitialUpdate();
        QApplication::processEvents();
        return *m_pView;
    }
    QString FilePath() const { return m_dir.filePath(QStringLiteral("utf8.txt")); }
    QByteArray SavedBytes() {
        if (!m_pDoc->OnSaveDocument(FilePath()))
            return "<not saved>";
        QFile f(FilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    // The client point inside the character at pos (dx pixels right of its left edge).
    QPoint At(int pos, int dx = 1) const {
        const CPlovView& v = *m_pView;
        const int line = m_pDoc->Core().LineOfPos(pos);
        return QPoint(v.PosToX(pos) + dx - v.m_nScrollX,
                      (line - v.m_nTopLine) * v.LineHeight() + v.LineHeight() / 2);
    }
    int Cell() const { return m_pView->Metrics().CellWidth(); }
    // The client rectangle of the characters [lo, hi) of one line.
    QRect CellRect(int lo, int hi) const {
        const QPoint a = At(lo, 0), b = At(hi, 0);
        const int lh = m_pView->LineHeight();
        return QRect(QPoint(a.x(), a.y() - lh / 2), QPoint(b.x() - 1, a.y() - lh / 2 + lh - 1));
    }
    // Pixels of rect that differ from (bDiffer) or equal colour.
    static int CountPixels(const QImage& img, const QRect& rect, QRgb colour, bool bDiffer) {
        int n = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                n += (img.pixel(x, y) != colour) == bDiffer ? 1 : 0;
        return n;
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(m_pView.get(), key, mods);
    }
    static QClipboard* Clip() { return QApplication::clipboard(); }
    void TypeChars(const QString& text) { ::TypeChars(m_pView.get(), text); }

private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void cleanup() {
        m_pView.reset();
        m_pDoc.reset();
        Clip()->clear();
        CPlovView::s_bOverwrite = false;
    }

    // A well-formed multi-byte file opens as UTF-8; typed characters are saved as their UTF-8
    // bytes, and the caret steps over them whole.
    void typedCharactersAreSavedAsUtf8() {
        CPlovView& v = OpenFile("caf\xc3\xa9\n");
        QCOMPARE(m_pDoc->Core().Encoding(), ETextEncoding::Utf8);
        QTest::keyClick(&v, Qt::Key_End);
        QCOMPARE(v.m_nCaret, 5);
        TypeChars(QString::fromUtf8(" é ß € 日本"));
        QCOMPARE(DocText(*m_pDoc), QByteArray("caf\xc3\xa9 \xc3\xa9 \xc3\x9f \xe2\x82\xac "
                                              "\xe6\x97\xa5\xe6\x9c\xac\n"));
        const int end = 5 + 1 + 2 + 1 + 2 + 1 + 3 + 1 + 6;
        QCOMPARE(v.m_nCaret, end);
        Key(Qt::Key_Left);
        QCOMPARE(v.m_nCaret, end - 3); // over 本
        Key(Qt::Key_Left);
        QCOMPARE(v.m_nCaret, end - 6); // over 日
        Key(Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(v.SelStart(), end - 7);
        QCOMPARE(v.SelEnd(), end - 6);
        Key(Qt::Key_Right);
        Key(Qt::Key_Right);
        Key(Qt::Key_Backspace);
        QCOMPARE(DocText(*m_pDoc), QByteArray("caf\xc3\xa9 \xc3\xa9 \xc3\x9f \xe2\x82\xac "
                                              "\xe6\x9c\xac\n")); // 日 went
        Key(Qt::Key_Home);
        Key(Qt::Key_Right);
        Key(Qt::Key_Right);
        Key(Qt::Key_Right);
        Key(Qt::Key_Delete); // é, two bytes
        QCOMPARE(DocText(*m_pDoc), QByteArray("caf \xc3\xa9 \xc3\x9f \xe2\x82\xac "
                                              "\xe6\x9c\xac\n"));
        QCOMPARE(SavedBytes(), QByteArray("caf \xc3\xa9 \xc3\x9f \xe2\x82\xac \xe6\x9c\xac\n"));
        QCOMPARE(m_pDoc->Core().m_nChanges, 0);
    }

    // Overwrite mode replaces a whole character; the x is kept across lines of wide text.
    void overwriteAndUpDownKeepTheColumn() {
        CPlovView& v = Open("\xe6\x97\xa5\xe6\x9c\xac\nabcdef\n");
        QCOMPARE(v.PosToX(3) - v.PosToX(0), 2 * Cell()); // 日 takes two cells
        Key(Qt::Key_Right);
        Key(Qt::Key_Down);
        QCOMPARE(v.m_nCaret, 7 + 2);
        Key(Qt::Key_Up);
        QCOMPARE(v.m_nCaret, 3);
        Key(Qt::Key_Insert);
        QVERIFY(CPlovView::s_bOverwrite);
        TypeChars(QStringLiteral("x"));
        QCOMPARE(DocText(*m_pDoc), QByteArray("\xe6\x97\xa5x\nabcdef\n"));
        TypeChars(QString::fromUtf8("é"));
        QCOMPARE(DocText(*m_pDoc), QByteArray("\xe6\x97\xa5x\xc3\xa9"
                                              "abcdef\n")); // the line end went as a byte does
    }

    // A press on the right half of a wide character and a drag over others select whole
    // characters: the ends land on sequence starts.
    void mouseSelectsWholeWideCharacters() {
        CPlovView& v = Open("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xc3\xa9z\n");
        QTest::mousePress(&v, Qt::LeftButton, Qt::NoModifier, At(3, 2 * Cell() - 2)); // 本
        QTest::mouseMove(&v, At(9, 1));                                               // é
        QTest::mouseRelease(&v, Qt::LeftButton, Qt::NoModifier, At(9, 1));
        QCOMPARE(v.SelStart(), 3);
        QCOMPARE(v.SelEnd(), 9);
        QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, At(0, Cell() + 1));
        QCOMPARE(v.m_nCaret, 0); // inside 日, on its second cell
        QCOMPARE(v.HasSelection(), false);
        QTest::mouseDClick(&v, Qt::LeftButton, Qt::NoModifier, At(9, 1));
        QCOMPARE(v.SelStart(), 9); // a non-word character alone, whole
        QCOMPARE(v.SelEnd(), 11);
    }

    // Copy gives the characters; another program's UTF-8 text goes in as its bytes.
    void copyAndPasteCarryUtf8() {
        CPlovView& v = Open("na\xc3\xafve \xe6\x97\xa5\xe6\x9c\xac \xff!\n");
        v.SetSelection(0, 15);
        Key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Clip()->text(), QString::fromUtf8("naïve 日本 \uFFFD"));
        QCOMPARE(DocText(*m_pDoc), QByteArray("na\xc3\xafve \xe6\x97\xa5\xe6\x9c\xac \xff!\n"));
        // Another program offers plain text as UTF-8 bytes.
        auto* pData = new QMimeData;
        pData->setData(QStringLiteral("text/plain"),
                       QByteArray("\xc3\xbc\xe2\x82\xac\xf0\x9f\x98\x80"));
        Clip()->setMimeData(pData);
        v.SetSelection(15, 15);
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(DocText(*m_pDoc), QByteArray("na\xc3\xafve \xe6\x97\xa5\xe6\x9c\xac \xff\xc3\xbc"
                                              "\xe2\x82\xac\xf0\x9f\x98\x80!\n"));
        QCOMPARE(v.m_nCaret, 15 + 9);
        // The same paste in a Windows-1252 document: the code page's bytes, '?' for the rest.
        Open("x\n", ETextEncoding::Windows1252);
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(DocText(*m_pDoc), QByteArray("\xfc\x80?x\n"));
    }

    // Copied in a UTF-8 document, an invalid byte comes back as it was when pasted into one;
    // other programs, and Windows-1252 documents, get the characters.
    void copiedInvalidBytesPasteBackWhole() {
        CPlovView& v = Open("a\xff\xe6\x97\xa5\n");
        v.SetSelection(0, 5);
        Key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Clip()->text(), QString::fromUtf8("a\uFFFD日"));
        v.SetSelection(6, 6);
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(DocText(*m_pDoc), QByteArray("a\xff\xe6\x97\xa5\na\xff\xe6\x97\xa5"));
        Open("\n", ETextEncoding::Windows1252);
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(DocText(*m_pDoc), QByteArray("a??\n"));
        // Bytes that no longer stand for the text beside them are not taken.
        auto* pData = new QMimeData;
        pData->setText(QStringLiteral("new"));
        pData->setData(QStringLiteral("application/x-zandrel-utf8-bytes"), "old\xff");
        Clip()->setMimeData(pData);
        Open("\n");
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(DocText(*m_pDoc), QByteArray("new\n"));
    }

    // The primary selection and drops take characters the same way.
    void primarySelectionAndDropsCarryUtf8() {
        CPlovView& v = Open("ab\n");
        QString published;
        const auto oldGet = CPlovView::s_fnGetPrimary;
        const auto oldSet = CPlovView::s_fnSetPrimary;
        CPlovView::s_fnGetPrimary = [] { return QString::fromUtf8("é日"); };
        CPlovView::s_fnSetPrimary = [&](const QString& s) { published = s; };
        QTest::mouseClick(&v, Qt::MiddleButton, Qt::NoModifier, At(1, 1));
        QCOMPARE(DocText(*m_pDoc), QByteArray("a\xc3\xa9\xe6\x97\xa5"
                                              "b\n"));
        QTest::mousePress(&v, Qt::LeftButton, Qt::NoModifier, At(1, 1));
        QTest::mouseMove(&v, At(6, 1));
        QTest::mouseRelease(&v, Qt::LeftButton, Qt::NoModifier, At(6, 1));
        QApplication::processEvents();
        QCOMPARE(published, QString::fromUtf8("é日"));
        CPlovView::s_fnGetPrimary = oldGet;
        CPlovView::s_fnSetPrimary = oldSet;

        QMimeData data;
        data.setText(QString::fromUtf8("ü"));
        const QPoint at = At(0, 1);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(&v, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(&v, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(&v, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(DocText(*m_pDoc), QByteArray("\xc3\xbc"
                                              "a\xc3\xa9\xe6\x97\xa5"
                                              "b\n"));
    }

    // An input method's commit string is typed as UTF-8; the preedit alone types nothing.
    void inputMethodCommitsAreTyped() {
        CPlovView& v = Open("\n");
        QVERIFY(v.testAttribute(Qt::WA_InputMethodEnabled));
        QInputMethodEvent preedit(QString::fromUtf8("にほ"), {});
        QApplication::sendEvent(&v, &preedit);
        QCOMPARE(DocText(*m_pDoc), QByteArray("\n"));
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8("日本"));
        QApplication::sendEvent(&v, &commit);
        QCOMPARE(DocText(*m_pDoc), QByteArray("\xe6\x97\xa5\xe6\x9c\xac\n"));
        QCOMPARE(v.m_nCaret, 6);
        QCOMPARE(static_cast<QWidget&>(v).inputMethodQuery(Qt::ImCursorRectangle).toRect(),
                 v.CaretRect());
    }

    // An invalid byte shows as U+FFFD, is stepped over alone and is saved as it was; the byte
    // order mark stays at the start of the file.
    void invalidBytesAndTheMarkAreKept() {
        CPlovView& v = OpenFile("\xef\xbb\xbf\xff"
                                "a\xc3\xa9\n");
        QCOMPARE(m_pDoc->Core().Encoding(), ETextEncoding::Utf8);
        QCOMPARE(v.PosToX(3) - v.PosToX(0), Cell()); // the mark's cell
        Key(Qt::Key_Right);
        QCOMPARE(v.m_nCaret, 3);
        Key(Qt::Key_Right);
        QCOMPARE(v.m_nCaret, 4);
        TypeChars(QString::fromUtf8("€"));
        QCOMPARE(SavedBytes(), QByteArray("\xef\xbb\xbf\xff\xe2\x82\xac"
                                          "a\xc3\xa9\n"));
        // The invalid byte's cell shows a mark: not only background.
        const QImage shot = m_pView->grab().toImage();
        QVERIFY(shot.save("/tmp/zandrel-utf8-invalid.png"));
        const QRgb bg = shot.pixel(CellRect(3, 4).left(), CellRect(3, 4).top());
        QVERIFY(CountPixels(shot, CellRect(3, 4), bg, true) > 3);
    }

    // The same keys in a Windows-1252 document: one byte a character, as always.
    void windows1252DocumentsStayBytes() {
        CPlovView& v = OpenFile("caf\xe9\n");
        QCOMPARE(m_pDoc->Core().Encoding(), ETextEncoding::Windows1252);
        Key(Qt::Key_End);
        TypeChars(QString::fromUtf8("é€"));
        Key(Qt::Key_Left);
        QCOMPARE(v.m_nCaret, 5);
        QCOMPARE(SavedBytes(), QByteArray("caf\xe9\xe9\x80\n"));
        OpenFile("a\xc3\xa9\xff\n"); // not well-formed: Windows-1252
        QCOMPARE(m_pDoc->Core().Encoding(), ETextEncoding::Windows1252);
        Key(Qt::Key_End);
        Key(Qt::Key_Backspace);
        Key(Qt::Key_Backspace);
        QCOMPARE(DocText(*m_pDoc), QByteArray("a\xc3\n"));
    }

    // The Properties dialog shows the encoding; a change lays the text out again at once and
    // leaves the bytes and the change count alone.
    void propertiesChangeTheEncodingWithoutChangingABit() {
        const QByteArray text = Lines(10) + "\xc3\xa9\xe6\x97\xa5x\n" + Lines(30);
        CPlovView& v = Open(text, ETextEncoding::Windows1252);
        const int at = m_pDoc->Core().LineStart(10) + 6;
        v.SetSelection(at, at);
        v.SetTopLine(5);
        QCOMPARE(v.PosToX(at), kTextLeft + 6 * Cell()); // a cell a byte
        CTextPropertiesDlg dlg(m_pDoc.get(), &v);
        dlg.show();
        QCOMPARE(dlg.Encoding()->currentText(), QStringLiteral("Windows-1252"));
        dlg.Encoding()->setFocus();
        QTest::keyClick(dlg.Encoding(), Qt::Key_Down);
        QCOMPARE(dlg.Encoding()->currentText(), QStringLiteral("UTF-8"));
        QVERIFY(dlg.grab().save("/tmp/zandrel-utf8-properties.png"));
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(m_pDoc->Core().Encoding(), ETextEncoding::Utf8);
        QCOMPARE(DocText(*m_pDoc), text);
        QCOMPARE(m_pDoc->Core().m_nChanges, 0);
        QCOMPARE(v.PosToX(at), kTextLeft + 4 * Cell()); // é, 日 in two cells, x
        QCOMPARE(v.m_nCaretX, kTextLeft + 4 * Cell());
        QCOMPARE(v.m_nTopLine, 5); // the view stays where it was
        v.activateWindow();
        v.setFocus();
        QApplication::processEvents();
        QCOMPARE(v.CaretRect().left(), kTextLeft + 4 * Cell() - v.m_nScrollX);
        QCOMPARE(v.CaretRect().top(), 5 * v.LineHeight());

        CTextPropertiesDlg back(m_pDoc.get(), &v);
        QCOMPARE(back.Encoding()->currentText(), QStringLiteral("UTF-8"));
        back.Encoding()->setCurrentIndex(0);
        back.OnOK();
        QCOMPARE(m_pDoc->Core().Encoding(), ETextEncoding::Windows1252);
        QCOMPARE(m_pDoc->Core().m_nChanges, 0);
        QCOMPARE(v.m_nCaretX, kTextLeft + 6 * Cell());
    }

    // A switch to UTF-8 takes every view's caret and anchor off the inside of a character, so the
    // next key steps and deletes whole characters; the bytes and the change count stay.
    void encodingSwitchPutsEveryViewOnCharacterStarts() {
        const QByteArray text = "ab\xc3\xa9\xe6\x97\xa5x\n"; // a b é(2) 日(4) x(7)
        CPlovView& a = Open(text, ETextEncoding::Windows1252);
        CPlovView b;
        b.SetDocument(m_pDoc.get());
        b.resize(a.size());
        b.show();
        b.OnInitialUpdate();
        for (int i = 0; i < 3; ++i)
            Key(Qt::Key_Right); // into é
        for (int i = 0; i < 2; ++i)
            Key(Qt::Key_Right, Qt::ShiftModifier); // into 日
        QCOMPARE(a.m_nAnchor, 3);
        QCOMPARE(a.m_nCaret, 5);
        b.setFocus();
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(&b, Qt::Key_Right);
        QCOMPARE(b.m_nCaret, 6);

        CTextPropertiesDlg dlg(m_pDoc.get(), &a);
        dlg.show();
        dlg.Encoding()->setFocus();
        QTest::keyClick(dlg.Encoding(), Qt::Key_Down);
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
        QCOMPARE(m_pDoc->Core().Encoding(), ETextEncoding::Utf8);
        QCOMPARE(DocText(*m_pDoc), text);
        QCOMPARE(m_pDoc->Core().m_nChanges, 0);
        QCOMPARE(a.m_nAnchor, 2);
        QCOMPARE(a.m_nCaret, 4);
        QCOMPARE(a.m_nCaretX, kTextLeft + 3 * Cell());
        QCOMPARE(b.m_nAnchor, 4);
        QCOMPARE(b.m_nCaret, 4);
        QCOMPARE(b.m_nCaretX, kTextLeft + 3 * Cell());

        a.setFocus();
        Key(Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(a.m_nCaret, 7); // over the whole 日
        b.setFocus();
        QTest::keyClick(&b, Qt::Key_Delete);
        QCOMPARE(DocText(*m_pDoc), QByteArray("ab\xc3\xa9x\n"));
    }

    // The view's position report: the byte column always, the character column in UTF-8.
    void positionReportAddsTheCharacterColumnInUtf8() {
        const QByteArray text = "\xe6\x97\xa5\xc3\xa9x\n";
        CPlovView& v = Open(text);
        QSignalSpy spy(&v, &CPlovView::textPosition);
        Key(Qt::Key_End);
        QCOMPARE(v.StatusText(), QStringLiteral("Ln 1     Col 7    Char 4    "));
        QCOMPARE(spy.last(), (QVariantList{0, 6, 0, 3}));
        Key(Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(v.StatusText(), QStringLiteral("Len 1             "));
        Open(text, ETextEncoding::Windows1252);
        QSignalSpy spy1252(m_pView.get(), &CPlovView::textPosition);
        Key(Qt::Key_End);
        QCOMPARE(m_pView->StatusText(), QStringLiteral("Ln 1     Col 7    "));
        QCOMPARE(spy1252.last(), (QVariantList{0, 6, 0, -1}));
    }

    // Text bytes and characters in both encodings; invalid UTF-8 never hides a byte.
    void docTextConversions_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QString>("chars");
        QTest::addColumn<QByteArray>("back");
        QTest::newRow("utf8 accents and CJK")
            << QByteArray("\xc3\xa9\xe2\x82\xac\xe6\x97\xa5") << true << QString::fromUtf8("é€日")
            << QByteArray("\xc3\xa9\xe2\x82\xac\xe6\x97\xa5");
        QTest::newRow("utf8 four bytes")
            << QByteArray("\xf0\x9f\x98\x80") << true << QString::fromUtf8("😀")
            << QByteArray("\xf0\x9f\x98\x80");
        QTest::newRow("utf8 invalid bytes each one mark")
            << QByteArray("a\xff\xc3z\xe6\x97") << true
            << QString::fromUtf8("a\uFFFD\uFFFDz\uFFFD\uFFFD")
            << QByteArray("a\xef\xbf\xbd\xef\xbf\xbdz\xef\xbf\xbd\xef\xbf\xbd");
        QTest::newRow("code page") << QByteArray("caf\xe9 \x80") << false
                                   << QString::fromUtf8("café €") << QByteArray("caf\xe9 \x80");
        QTest::newRow("code page UTF-8 bytes")
            << QByteArray("\xc3\xa9") << false << QString::fromUtf8("Ã©") << QByteArray("\xc3\xa9");
    }
    void docTextConversions() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        QFETCH(QString, chars);
        QFETCH(QByteArray, back);
        const ETextEncoding e = utf8 ? ETextEncoding::Utf8 : ETextEncoding::Windows1252;
        QCOMPARE(DocTextToQString(bytes.constData(), bytes.size(), e), chars);
        QCOMPARE(QByteArray::fromStdString(DocTextFromQString(chars, e)), back);
    }
    void docTextFromCharactersTheCodePageLacks() {
        QCOMPARE(DocTextFromQString(QString::fromUtf8("日é"), ETextEncoding::Windows1252),
                 std::string("?\xe9"));
    }

    // A character the face lacks comes from the face the desktop falls back to, at whole cells
    // of the fixed face; the face's own characters stay in it.
    void charactersTheFaceLacksComeFromAFallback() {
        CViewFonts fonts;
        CViewMetrics m;
        fonts.Create(QStringLiteral("Liberation Mono"), -13, m);
        QCOMPARE(fonts.Face(), QStringLiteral("Liberation Mono"));
        QCOMPARE(m.m_pCharWidths, static_cast<const CCharWidths*>(&fonts));
        const int cell = m.CellWidth();
        QCOMPARE(fonts.CharGlyph(0, 0xE9).nRaw, -1); // é is Liberation's
        QCOMPARE(m.CharWidth(0, 0xE9), cell);
        for (uint32_t cp : {0x2713u, 0xFFFDu}) {
            const CViewFonts::CCharGlyph& g = fonts.CharGlyph(0, cp);
            QVERIFY2(g.nRaw >= 0, qPrintable(QString::number(cp, 16)));
            QVERIFY(fonts.FallbackRaw(g.nRaw).familyName() != QStringLiteral("Liberation Mono"));
            QVERIFY(g.glyph != 0);
            QVERIFY(g.width > 0 && g.width % cell == 0);
            QCOMPARE(&fonts.CharGlyph(0, cp), &g); // looked up once
        }
        QCOMPARE(m.CharWidth(0, 0x65E5), 2 * cell); // a wide character, with or without glyph

        // Painted through the view: each character's cells hold ink.
        AppSettings().Change([](CSettings& s) { s.m_strFontName = "Liberation Mono"; });
        CPlovView& v = Open("a\xe2\x9c\x93\xff\xc3\xa9\n");
        const QImage shot = v.grab().toImage();
        AppSettings().Change([](CSettings& s) { s.m_strFontName.clear(); });
        QVERIFY(shot.save("/tmp/zandrel-utf8-fallback.png"));
        const QRgb bg = shot.pixel(CellRect(0, 1).left(), CellRect(0, 1).top());
        for (const auto& [lo, hi] : {std::pair(1, 4), std::pair(4, 5), std::pair(5, 7)})
            QVERIFY2(CountPixels(shot, CellRect(lo, hi), bg, true) > 3,
                     qPrintable(QString::number(lo)));
    }

    // A source with accents, CJK, an invalid byte and a selection, for a look.
    void screenshotOfAUtf8Source() {
        CPlovView& v = OpenFile("// Grüße, naïve café: \xe2\x82\xac 5\n"
                                "const char* s = \"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\"; // CJK\n"
                                "int bad = 1; /* \xff invalid */\n"
                                "\tx = \"\xc3\xa9t\xc3\xa9\";\n");
        QCOMPARE(m_pDoc->Core().Encoding(), ETextEncoding::Windows1252); // the FF
        m_pDoc->Core().SetEncoding(ETextEncoding::Utf8);
        v.SetSelection(m_pDoc->Core().LineStart(1) + 17, m_pDoc->Core().LineStart(1) + 23);
        QApplication::processEvents();
        const QImage shot = v.grab().toImage();
        QVERIFY(shot.save("/tmp/zandrel-utf8-source.png"));
        // The selected 本 (two cells) is painted on the selection colour, 語 after it is not.
        const uint32_t sel = CPaintColors(AppSettings().Get()).m_clrSelBg;
        const QColor selColor(int(sel & 0xFF), int((sel >> 8) & 0xFF), int((sel >> 16) & 0xFF));
        const int pos = m_pDoc->Core().LineStart(1) + 20;
        const QRect selected = CellRect(pos, pos + 3), after = CellRect(pos + 3, pos + 6);
        QCOMPARE(selected.width(), 2 * Cell());
        const auto corner = [&](const QRect& r) { return shot.pixel(r.right() - 1, r.top() + 1); };
        QCOMPARE(corner(selected), selColor.rgb());
        QVERIFY(corner(after) != selColor.rgb());
    }
};

QTEST_MAIN(PlovViewUtf8Test)
#include "PlovViewUtf8Test.moc"
