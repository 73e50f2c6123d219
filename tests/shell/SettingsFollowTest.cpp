// Every open view follows the settings owner: a changed tab size, colour or whitespace switch
// repaints the text views of two documents (one of them split) and the colour reaches the
// binary view, without anyone walking the windows.
#include "Pixels.h"
#include "framework/AppSettings.h"
#include "framework/MessageBox.h"
#include "framework/Profile.h"
#include "hex/HexDoc.h"
#include "hex/HexFrame.h"
#include "hex/HexView.h"
#include "shell/ChildFrame.h"
#include "text/PlovDoc.h"
#include "textview/PlovView.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

namespace {

// Counts the paint events a widget receives.
class CPaintCounter : public QObject {
public:
    // The counter is a child of the widget it watches, so it goes when the widget goes and the
    // test need not delete it.
    explicit CPaintCounter(QWidget* pWidget) : QObject(pWidget) {
        pWidget->installEventFilter(this);
    }
    // Reading also resets, so each check sees just the paints since the check before it.
    int Take() { return std::exchange(m_n, 0); }

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Paint)
            ++m_n;
        // False lets the event travel on; returning true would swallow the paint and leave the
        // widget blank.
        return false;
    }

private:
    int m_n = 0;
};

} // namespace

class SettingsFollowTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_home, m_files;
    QMdiArea m_area;
    // Holds both views of the split document and the view of the other one. m_counters follows the
    // same order with the binary view's counter last, and VerifyAllRepainted relies on that to
    // tell the two kinds apart by index.
    QList<CPlovView*> m_textViews;
    CHexView* m_pHexView = nullptr;
    QList<CPaintCounter*> m_counters;

    // The file is flushed and closed as f goes out of scope, so the caller can open the returned
    // full path at once.
    QString Write(const char* name, const QByteArray& bytes) {
        QFile f(m_files.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    // Returns null when the document cannot be loaded. The view gets its document before it goes
    // into the frame, and its initial update comes last, once the frame has its size and is shown.
    CPlovView* OpenText(const QString& path) {
        auto* pDoc = new CPlovDoc(&m_area);
        if (!pDoc->OnOpenDocument(path))
            return nullptr;
        auto* pFrame = new CChildFrame;
        auto* pView = new CPlovView;
        pView->SetDocument(pDoc);
        pFrame->SetView(pView);
        m_area.addSubWindow(pFrame);
        pFrame->resize(400, 200);
        pFrame->showNormal();
        pView->OnInitialUpdate();
        return pView;
    }
    // Every text view (and the binary one) painted again.
    void VerifyAllRepainted(bool bHexToo = false) {
        // A changed setting only queues repaints; they are delivered here, before the counts are
        // read.
        QApplication::processEvents();
        for (int i = 0; i < m_counters.size(); ++i) {
            // Every counter is taken, even the binary one when it is not checked, so its paints
            // cannot leak into a later check that does ask for it.
            const int n = m_counters[i]->Take();
            if (i < m_textViews.size() || bHexToo)
                QVERIFY(n > 0);
        }
    }

private slots:
    void initTestCase() {
        // The profile folder is redirected before the first change, so the settings written here
        // land in the temporary folder.
        SetAppProfileDir(m_home.path());
        AppSettings().Change([](CSettings& s) { s.m_nAutoSaveMins = 0; });
        m_area.resize(900, 700);
        m_area.show();
        CPlovView* pFirst = OpenText(Write("a.txt", "\tx y\r\n"));
        CPlovView* pSecond = OpenText(Write("b.txt", "\tz w\r\n"));
        QVERIFY(pFirst && pSecond);
        auto* pFrame = qobject_cast<CChildFrame*>(CMdiChildFrame::FrameOf(pFirst));
        CPlovView* pSplit = pFrame->SplitView();
        QVERIFY(pSplit);
        m_textViews = {pFirst, pSplit, pSecond};

        auto* pHexDoc = new CHexDoc(&m_area);
        QVERIFY(pHexDoc->OnOpenDocument(Write("c.bin", QByteArray(64, '\x01'))));
        auto* pHexFrame = new CHexFrame;
        m_pHexView = new CHexView;
        m_pHexView->SetDocument(pHexDoc);
        pHexFrame->SetView(m_pHexView);
        m_area.addSubWindow(pHexFrame);
        pHexFrame->resize(400, 200);
        pHexFrame->showNormal();
        m_pHexView->OnInitialUpdate();
        // Widgets get no dependable paint events until the window is exposed, so counting starts
        // after this.
        QVERIFY(QTest::qWaitForWindowExposed(&m_area));
        for (QWidget* pView : m_textViews)
            m_counters.append(new CPaintCounter(pView));
        m_counters.append(new CPaintCounter(m_pHexView));
        // Paints left over from opening and laying out the windows are delivered and thrown away.
        // Otherwise the first test could pass on them without any repaint of its own.
        QApplication::processEvents();
        for (CPaintCounter* pCounter : m_counters)
            pCounter->Take();
    }

    void colourRepaintsEveryView() {
        const int clrBefore = AppSettings().Get().m_clrBG;
        // Red is the low byte of a stored colour, so 0x30C060 has red 0x60, green 0xC0 and blue
        // 0x30, which is #60c030 on screen.
        const int clrNew = 0x30C060;
        for (CPlovView* pView : m_textViews)
            QCOMPARE(PixelsOf(pView, FromColorRef(clrNew)), 0);
        AppSettings().Change([clrNew](CSettings& s) { s.m_clrBG = clrNew; });
        VerifyAllRepainted(true);
        for (CPlovView* pView : m_textViews)
            QVERIFY(PixelsOf(pView, FromColorRef(clrNew)) > 1000);
        QVERIFY(PixelsOf(m_pHexView, FromColorRef(clrNew)) > 1000);
        QVERIFY(m_area.grab().save("/tmp/settings_follow_colour.png"));
        QCOMPARE(GetProfileInt("Settings", "BGColor", -1), clrNew);
        AppSettings().Change([clrBefore](CSettings& s) { s.m_clrBG = clrBefore; });
        VerifyAllRepainted(true);
    }

    void whitespaceSwitchRepaintsEveryTextView() {
        // A colour nothing else on the screen has.
        AppSettings().Change([](CSettings& s) { s.m_clrWS = 0x0000F0; });
        // The colour of the marks repaints the views even while the marks are switched off; the
        // next check finds no pixel of it yet.
        VerifyAllRepainted();
        const QRgb ws = FromColorRef(0x0000F0);
        for (CPlovView* pView : m_textViews)
            QCOMPARE(PixelsOf(pView, ws), 0);
        AppSettings().Change([](CSettings& s) { s.m_bViewWhite = true; });
        VerifyAllRepainted();
        // Both text files hold a tab and a space, so each view has marks to draw.
        for (CPlovView* pView : m_textViews)
            QVERIFY(PixelsOf(pView, ws) > 0);
        QCOMPARE(GetProfileInt("Settings", "ViewWhite", -1), 1);
        AppSettings().Change([](CSettings& s) { s.m_bViewWhite = false; });
        VerifyAllRepainted();
        for (CPlovView* pView : m_textViews)
            QCOMPARE(PixelsOf(pView, ws), 0);
    }

    void tabSizeMovesTheTextOfEveryView() {
        const int cell = m_textViews[0]->Metrics().CellWidth();
        // Position 1 is just behind the leading tab, so its x is the left margin plus one whole
        // tab: 4 cells now and 8 after the change.
        for (CPlovView* pView : m_textViews)
            QCOMPARE(pView->PosToX(1), kTextLeft + 4 * cell);
        AppSettings().Change([](CSettings& s) { s.m_nTabSize = 8; });
        VerifyAllRepainted();
        for (CPlovView* pView : m_textViews) {
            QCOMPARE(pView->GetDocument()->Core().m_nTabSize, 8);
            QCOMPARE(pView->PosToX(1), kTextLeft + 8 * cell);
        }
        QCOMPARE(GetProfileInt("Settings", "TabSize", -1), 8);
        // A document opened now starts with the new size.
        CPlovView* pThird = OpenText(Write("d.txt", "\tq\r\n"));
        QCOMPARE(pThird->PosToX(1), kTextLeft + 8 * cell);
        AppSettings().Change([](CSettings& s) { s.m_nTabSize = 4; });
        // No events are processed between the change and this check, so the new tab size must
        // already count when PosToX is asked, not only after the next paint.
        QCOMPARE(pThird->PosToX(1), kTextLeft + 4 * cell);
    }
};

int main(int argc, char** argv) {
    // The application object comes first because the test holds a QMdiArea as a member, and no
    // widget may be built before it.
    QApplication app(argc, argv);
    CMessageBoxRecorder boxes(ZID_OK);
    SettingsFollowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SettingsFollowTest.moc"
