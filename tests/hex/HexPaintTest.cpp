/*
 * Puts a CHexView into one state, paints it twice with SetCellPainting switched between the two,
 * and looks for the first pixel that differs. Open builds the document and view that the fixture
 * holds, and Reference takes the glyph picture and leaves cell painting on for the next grab.
 * CellRowsPainted is checked beside the pictures, because two glyph pictures would be equal as
 * well. The other cases vary the target: an image with alpha, a child widget at an offset, a
 * scaled painter and the window on the screen. The view goes before its document at teardown.
 */
#include "OwnedBuffer.h"
#include "framework/Profile.h"
#include "hex/HexDoc.h"
#include "hex/HexView.h"

#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Rows composed from pre-drawn cells must give the very pixels of drawing every
// glyph with the painter; each case paints a view both ways and compares.

namespace {

// The value wraps after 0xFF, so the byte at offset p is p & 0xFF: offset 0x101 holds 01 again.
QByteArray Counting(int n) {
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b.append(char(i & 0xFF));
    return b;
}

// Every byte value, and in row 16 characters between others: the glyph of an
// underscore may reach into the next cell.
QByteArray Sample(int n) {
    QByteArray b = Counting(n);
    // The sixteen characters fill offsets 0x101 to 0x110, so the last underscore is the first byte
    // of the next row. Sixteen bytes replace sixteen, which keeps the length at n; a size of 0
    // skips this.
    if (n > 0x120)
        b.replace(0x101, 16, "under_score__ok_");
    return b;
}

// Empty when equal, else where and how the two pictures first differ.
QString FirstDifference(const QImage& a, const QImage& b) {
    // Checked first, because the loops below take their bounds from the first picture and would
    // read outside a smaller second one.
    if (a.size() != b.size())
        return QString("sizes %1x%2 and %3x%4")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height());
    // Both are brought to one 32-bit format without an alpha channel, so pictures of different
    // source formats can be compared value by value.
    QImage x = a.convertToFormat(QImage::Format_RGB32);
    QImage y = b.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            if (x.pixel(col, row) != y.pixel(col, row))
                return QString("pixel (%1, %2): %3 against %4")
                    .arg(col)
                    .arg(row)
                    .arg(x.pixel(col, row), 8, 16)
                    .arg(y.pixel(col, row), 8, 16);
    return {};
}

// Unlike grab(), this lets the caller choose the pixel format of the target, which is what the
// alpha part of the test needs.
QImage Rendered(CHexView& v, QImage::Format format) {
    QImage img(v.size(), format);
    img.fill(Qt::green); // shows any pixel the view leaves unpainted
    QPainter p(&img);
    v.render(&p);
    return img;
}

} // namespace

class HexPaintTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // Declared before the view, which holds a plain pointer to it: members are destroyed in
    // reverse order, so the view goes first.
    std::unique_ptr<CHexDoc> m_pDoc;
    std::unique_ptr<CHexView> m_pView;
    std::unique_ptr<QWidget> m_pOther;

    CHexView& Open(const QByteArray& bytes, const CHexViewOptions& opts) {
        // The old view must go before the next line replaces the document it points to.
        m_pView.reset();
        m_pDoc = std::make_unique<CHexDoc>();
        m_pDoc->AssignData(MallocBytes(bytes.toStdString()), int32_t(bytes.size()));
        m_pView = std::make_unique<CHexView>();
        m_pView->SetDocument(m_pDoc.get());
        m_pView->SetOptions(opts);
        m_pView->resize(640, 260);
        m_pView->show();
        m_pView->activateWindow();
        m_pView->setFocus();
        // Only a warning, since QVERIFY leaves by a return without a value and this function
        // returns a reference.
        if (!QTest::qWaitForWindowActive(m_pView.get()))
            qWarning("view window did not become active");
        m_pView->OnInitialUpdate();
        return *m_pView;
    }
    // A failed check here ends this helper, not the calling test, which goes on with the failure
    // recorded.
    void LoseFocus() {
        m_pOther = std::make_unique<QWidget>();
        m_pOther->setFocusPolicy(Qt::StrongFocus);
        m_pOther->resize(50, 50);
        m_pOther->show();
        m_pOther->activateWindow();
        m_pOther->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(m_pOther.get()));
        // The focus change arrives through the event loop, so it is polled for; the view paints
        // differently without the focus.
        QTRY_VERIFY(!m_pView->hasFocus());
    }
    // The view painted glyph by glyph.
    QImage Reference(CHexView& v) {
        v.SetCellPainting(false);
        // grab() has the view paint itself anew and does not copy the screen, so the picture holds
        // glyph painting even where cells were shown before.
        QImage img = v.grab().toImage();
        v.SetCellPainting(true);
        return img;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        // Moves the profile into the temporary directory first, so that the setting written next
        // lands there too.
        SetAppProfileDir(m_home.path());
        WriteProfileInt("Settings", "AutoSaveMins", 0);
    }
    void cleanup() {
        m_pOther.reset();
        m_pView.reset();
        m_pDoc.reset();
    }

    // In the rows, pane 1 is the hex digits and 0 the characters, a bookmark of -1 means none, and
    // hscroll is the horizontal offset the document must end up with.
    void cellsGiveTheGlyphPicture_data() {
        QTest::addColumn<int>("bytesPerCol");
        QTest::addColumn<bool>("showPos");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("selFrom");
        QTest::addColumn<int>("selTo");
        QTest::addColumn<int>("pane");
        QTest::addColumn<int>("bookmark");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<int>("hscroll");
        QTest::addColumn<int>("topRow");
        QTest::addColumn<bool>("colours");
        QTest::newRow("offsets, hex caret, selection over rows, bookmark")
            << 8 << true << 700 << 21 << 87 << 1 << 40 << true << 0 << 0 << false;
        QTest::newRow("no offsets, character caret")
            << 8 << false << 700 << 3 << 9 << 0 << 0 << true << 0 << 0 << false;
        QTest::newRow("unfocused: the red reference line")
            << 4 << true << 700 << 50 << 70 << 1 << 100 << false << 0 << 0 << false;
        // 301 bytes are 18 full rows of 16 and a row of 13. With row 10 on top, the short row 18,
        // which also has the bookmark and the selection up to the end of the data, is followed by
        // empty rows.
        QTest::newRow("groups of five, data ending inside a row, rows past the end")
            << 5 << true << 301 << 290 << 301 << 1 << 288 << true << 0 << 10 << false;
        QTest::newRow("scrolled right part of a cell")
            << 8 << true << 700 << 0 << 33 << 1 << 16 << true << 43 << 0 << false;
        QTest::newRow("scrolled right past the gutter, unfocused")
            << 2 << false << 700 << 17 << 18 << 0 << -1 << false << 130 << 3 << false;
        QTest::newRow("own colours")
            << 8 << true << 700 << 30 << 200 << 1 << 64 << true << 0 << 0 << true;
        QTest::newRow("empty document")
            << 8 << true << 0 << 0 << 0 << 1 << -1 << true << 0 << 0 << false;
    }
    void cellsGiveTheGlyphPicture() {
        QFETCH(int, bytesPerCol);
        QFETCH(bool, showPos);
        QFETCH(int, size);
        QFETCH(int, selFrom);
        QFETCH(int, selTo);
        QFETCH(int, pane);
        QFETCH(int, bookmark);
        QFETCH(bool, focused);
        QFETCH(int, hscroll);
        QFETCH(int, topRow);
        QFETCH(bool, colours);
        CHexViewOptions opts;
        opts.m_nHexBytesPerCol = bytesPerCol;
        opts.m_bHexShowPos = showPos;
        if (colours) {
            opts.m_clrBG = QColor(0x10, 0x20, 0x40);
            opts.m_clrFG = QColor(0xF0, 0xE0, 0x30);
            opts.m_clrSelBg = QColor(0x80, 0xC0, 0xFF);
            opts.m_clrSelFg = QColor(0x60, 0x00, 0x20);
            opts.m_clrGutter = QColor(0x33, 0x99, 0x33);
        }
        CHexView& v = Open(Sample(size), opts);
        if (bookmark >= 0) {
            // The bookmark is toggled at the caret, so the caret goes there first; the selection
            // is made afterwards because this overwrites both of its ends.
            v.m_nCaret = v.m_nAnchor = bookmark;
            v.OnBookmarkToggle();
        }
        v.m_nPane = pane;
        v.SelectRange(selFrom, selTo);
        if (!focused)
            LoseFocus();
        v.SetTopRow(topRow);
        // ScrollHorz takes a distance and not a target, hence the difference: from 0 to 43 it is
        // 43. The check after it shows that the view did not stop short of the wanted offset.
        m_pDoc->ScrollHorz(hscroll - m_pDoc->m_nHScroll);
        QCOMPARE(m_pDoc->m_nHScroll, hscroll);

        QImage ref = Reference(v);
        QImage cells = v.grab().toImage();
        QVERIFY2(v.CellRowsPainted() > 0, "the cells were not used");
        QString diff = FirstDifference(ref, cells);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // An image with alpha takes cells of its own format.
        v.SetCellPainting(false);
        QImage refAlpha = Rendered(v, QImage::Format_ARGB32_Premultiplied);
        v.SetCellPainting(true);
        QImage cellsAlpha = Rendered(v, QImage::Format_ARGB32_Premultiplied);
        QVERIFY(v.CellRowsPainted() > 0);
        diff = FirstDifference(refAlpha, cellsAlpha);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // A view placed inside another widget paints through a moved painter.
    void childViewAtAnOffset() {
        QWidget parent;
        parent.resize(500, 300);
        auto* pView = new CHexView(&parent);
        // Declared after the parent and so destroyed before it, while the parent would delete its
        // child view only later. That is why the view is deleted by hand at the end.
        CHexDoc doc;
        QByteArray bytes = Sample(2000);
        doc.AssignData(MallocBytes(bytes.toStdString()), int32_t(bytes.size()));
        pView->SetDocument(&doc);
        pView->setGeometry(13, 7, 470, 280);
        pView->SelectRange(250, 300);
        parent.show();
        // Being exposed is enough here: both pictures are taken in the same focus state, whichever
        // that is.
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        pView->SetCellPainting(false);
        QImage ref = parent.grab().toImage();
        pView->SetCellPainting(true);
        QImage cells = parent.grab().toImage();
        QVERIFY(pView->CellRowsPainted() > 0);
        QString diff = FirstDifference(ref, cells);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        delete pView; // before the document it shows
    }

    // A target the cells cannot copy into is painted glyph by glyph.
    void scaledTargetsDrawGlyphs() {
        CHexView& v = Open(Counting(300), {});
        // Twice the view's size in both directions, so that the doubled picture fits.
        QImage img(v.width() * 2, v.height() * 2, QImage::Format_RGB32);
        QPainter p(&img);
        p.scale(2, 2);
        v.render(&p);
        // Open has already shown the view, which may have painted cell rows then; zero is expected
        // because the count speaks of the latest painting.
        QCOMPARE(v.CellRowsPainted(), 0);
        v.grab();
        QVERIFY(v.CellRowsPainted() > 0);
    }

    // The window as the paint events left it, after scrolls (which move pixels and
    // repaint only the exposed rows), typing and a selection made with keys.
    void windowAfterKeysMatchesAFreshPainting() {
        CHexView& v = Open(Counting(4000), {});
        QTest::keyClick(&v, Qt::Key_PageDown);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(&v, Qt::Key_Down);
        // From here on typed digits insert: 5 adds a byte, f sets its lower half and 3 adds a
        // second byte, so the rows after them shift by two bytes.
        QTest::keyClick(&v, Qt::Key_Insert);
        QTest::keyClicks(&v, "5f3");
        QTest::keyClick(&v, Qt::Key_Up);
        // Twenty steps are more than a row of 16, so the selection crosses a row border.
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(&v, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(&v, Qt::Key_F2, Qt::ControlModifier);
        QTest::keyClick(&v, Qt::Key_Up, Qt::ShiftModifier);
        // The scroll bar's arrows move the rows and repaint only the exposed one.
        auto* pBar = v.findChildren<QScrollBar*>().value(0);
        QVERIFY(pBar && pBar->orientation() == Qt::Vertical);
        // Three pixels from the ends of the bar, to hit its arrows and not the groove or the
        // slider.
        QPoint down(pBar->width() / 2, pBar->height() - 3);
        QPoint up(pBar->width() / 2, 3);
        int nTop = v.m_nTopRow;
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(pBar, Qt::LeftButton, {}, down);
        QTest::mouseClick(pBar, Qt::LeftButton, {}, up);
        QCOMPARE(v.m_nTopRow, nTop + 2);
        QTest::qWait(50);
        // Reads the pixels on the screen. A grab() would paint the view afresh and hide a row that
        // scrolling had left stale, so Reference comes only after this.
        QImage shown = v.screen()->grabWindow(v.winId()).toImage();
        QVERIFY(v.CellRowsPainted() > 0);
        QImage ref = Reference(v);
        QString diff = FirstDifference(ref, shown);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
};

// The class with Q_OBJECT stands in a source file, so the moc output has to be included after it
// for the slots to be found.
QTEST_MAIN(HexPaintTest)
#include "HexPaintTest.moc"
