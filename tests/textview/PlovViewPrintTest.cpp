// Printing to PDF files read back with pdftotext, Page Setup and the preview, through the
// text view's commands.
#include "textview/PlovView.h"

#include "framework/AppSettings.h"
#include "framework/Ids.h"
#include "framework/MenuButton.h"
#include "framework/MessageBox.h"
#include "text/PlovDoc.h"
#include "textview/PageSetupDlg.h"
#include "textview/PrintPreviewDlg.h"
#include "textview/TextPrinter.h"

#include "ViewFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>
#include <numeric>

namespace {

// A program that cannot be started or writes nothing gives an empty string, so a failure shows up
// in the callers as missing text. The wait is at most 60 seconds, and standard error is not part
// of the result.
QString Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Takes the count from the line that starts with "Pages:", whose six characters mid(6) cuts off.
// Without such a line the result is -1, which cannot pass for a page count.
int PdfPages(const QString& pdf) {
    const QString info = Run("pdfinfo", {pdf});
    for (const QString& line : info.split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// m_dTop grows downwards from the top of the page, so of two words the one with the larger value
// is the lower. PageWords fills the fields by position, so their order counts.
struct CWordBox {
    QString m_strText;
    double m_dLeft = 0, m_dRight = 0, m_dTop = 0;
};

// The words of page 1 with their positions in points, and the page's width.
QList<CWordBox> PageWords(const QString& pdf, double& width) {
    const QString html = Run("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    QList<CWordBox> words;
    static const QRegularExpression page(R"re(<page width="([0-9.]+)")re");
    // Without a match captured(1) is empty and the width becomes 0, which a check such as width >
    // 500 turns into a failure.
    width = page.match(html).captured(1).toDouble();
    // Groups 1 to 3 are xMin, yMin and xMax, group 4 is the text; yMax is matched but not
    // captured. The append below puts them into the order of CWordBox: text, left, right, top.
    static const QRegularExpression word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.append({m.captured(4), m.captured(1).toDouble(), m.captured(3).toDouble(),
                      m.captured(2).toDouble()});
    }
    return words;
}

// Must be called before the command that opens the dialog, because that command does not return
// until the dialog closes. The timer then fires inside the dialog's own event loop, waits until a
// modal widget is active and hands it to f.
template <typename F> void WhenModal(F f) {
    QTimer::singleShot(0, [f] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        f(QApplication::activeModalWidget());
    });
}

} // namespace

// The tests that print go the same way: Open, SetPrint where the format matters, PrintPdf, then
// checks on the returned text or on the word boxes of the saved PDF. Print settings and printer
// are shared by the whole application, so a change stays in force for later tests unless cleanup
// undoes it.
class PlovViewPrintTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    CViewFixture m_view;
    CPlovDoc* m_pDoc = nullptr;
    CPlovView* m_pView = nullptr;

    CPlovView& Open(const QByteArray& text, const QString& name = "print.c") {
        m_pView = &m_view.Open(text);
        m_pDoc = m_view.m_pDoc.get();
        m_pDoc->SetPathName(m_dir.filePath(name));
        return *m_pView;
    }
    void SetPrint(const char* header, const char* footer, double margin = 0.5) {
        AppSettings().ChangeGroup(ESettingsGroup::Print, [&](CSettings& s) {
            s.m_strPrintHeader = header;
            s.m_strPrintFooter = footer;
            s.m_dMargins = {margin, margin, margin, margin};
        });
    }
    // Prints through the Print command into a PDF; its text as pdftotext -layout gives it.
    QString PrintPdf(const QString& name) {
        const QString pdf = m_dir.filePath(name);
        // Stands in for the print dialog: it aims the printer at the PDF, selects the whole
        // document and answers true, as if the user had accepted.
        CPlovView::s_fnPrintDialog = [pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPrintRange(QPrinter::AllPages);
            return true;
        };
        m_pView->OnCmdMsg(ID_FILE_PRINT);
        CPlovView::s_fnPrintDialog = nullptr;
        return Run("pdftotext", {"-layout", pdf, "-"});
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: the PDF read-back is not run");
        // The size is changed on a copy of the layout, which keeps its orientation, and then set
        // back. Upright A4 is 595 points wide, the base for the shares of the width used below.
        QPageLayout layout = AppPrinter().pageLayout();
        layout.setPageSize(QPageSize(QPageSize::A4));
        AppPrinter().setPageLayout(layout);
    }
    // defaultHeaderAndFooter sets no formats of its own and counts on these, or on the
    // application's settings when no test ran before it.
    void cleanup() {
        m_view.Close();
        SetPrint("$F", "$N$R");
    }

    void defaultHeaderAndFooter() {
        Open("first line\nsecond line\n", "report.c");
        const QString text = PrintPdf("default.pdf");
        QCOMPARE(text.split('\n').value(0).trimmed(), QString("report.c"));
        QVERIFY(text.contains("first line"));
        double width = 0;
        const QList<CWordBox> words = PageWords(m_dir.filePath("default.pdf"), width);
        QVERIFY(width > 500);
        QCOMPARE(words.value(0).m_strText, QString("report.c"));
        QVERIFY(words.value(0).m_dLeft < width * 0.15);
        // The footer's page number stands at the right margin, below the text.
        QCOMPARE(words.last().m_strText, QString("1"));
        QVERIFY(words.last().m_dRight > width * 0.85);
        QVERIFY(words.last().m_dTop > words.value(1).m_dTop);
    }

    void alignmentCodes_data() {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("align"); // 0 left, 1 centre, 2 right
        QTest::newRow("centred") << "$F -$C"
                                 << "center.c -" << 1;
        QTest::newRow("right wins") << "x$C$R"
                                    << "x" << 2;
        // The file name itself holds "$N". A second pass over the expanded header would turn that
        // into the page number and print "Inv1.c page".
        QTest::newRow("one pass") << "$F page"
                                  << "Inv$N.c page" << 0;
    }
    void alignmentCodes() {
        QFETCH(QString, header);
        QFETCH(QString, text);
        QFETCH(int, align);
        Open("body\n", text.startsWith("Inv") ? "Inv$N.c" : "center.c");
        // The empty footer keeps the page number out of the word list, which then holds the
        // heading and "body" alone.
        SetPrint(header.toLatin1().constData(), "");
        QCOMPARE(PrintPdf("align.pdf").split('\n').value(0).trimmed(), text);
        double width = 0;
        const QList<CWordBox> words = PageWords(m_dir.filePath("align.pdf"), width);
        // For "center.c -" the one space gives n = 2: words 0 and 1 are the heading and word 2 is
        // "body". For "x" n is 1.
        const int n = int(text.count(' ')) + 1; // the heading's words come first
        const double left = words.value(0).m_dLeft, right = words.value(n - 1).m_dRight;
        const double body = words.value(n).m_dLeft; // "body" starts at the left margin
        if (align == 0)
            QVERIFY(std::abs(left - body) < 1);
        else if (align == 1)
            QVERIFY2(std::abs((left + right) / 2 - width / 2) < width * 0.03,
                     qPrintable(QString("%1 %2 %3").arg(left).arg(right).arg(width)));
        else
            QVERIFY(right > width * 0.85);
    }

    void wrapAndTabs() {
        const QByteArray word(200, 'w');
        Open("\t\tindented\nplain\n" + QByteArray(30, 'a') + " " + QByteArray(30, 'b') + " " +
             QByteArray(30, 'c') + "\n" + word + "\n");
        SetPrint("", "");
        const QStringList lines = PrintPdf("wrap.pdf").split('\n');
        const int indented = int(lines.value(0).indexOf("indented"));
        const int plain = int(lines.value(1).indexOf("plain"));
        QCOMPARE(indented - plain, 8); // two tabs of four
        // The 92-byte line breaks at its last space that fits: the c's start a printed line.
        QVERIFY2(lines.contains(QString(30, 'c')), qPrintable(lines.join('\n')));
        // So a printed row holds at least 61 characters (30 + 1 + 30) and fewer than 92.
        QVERIFY(lines.contains(QString(30, 'a') + " " + QString(30, 'b')));
        // The long word is cut, and every byte of it is printed.
        int ws = 0;
        for (const QString& l : lines)
            if (l.trimmed().startsWith('w'))
                ws += int(l.trimmed().size());
        // The pieces are added up because their length depends on the font; a byte lost or printed
        // twice at a cut would change the sum.
        QCOMPARE(ws, 200);
    }

    // A UTF-8 document prints characters, each at its width; a long line of them wraps
    // between characters, and an invalid byte prints as the replacement mark.
    void utf8DocumentPrintsCharacters() {
        // The byte FF occurs in no UTF-8 sequence, so it is the one that must come out as U+FFFD
        // between x and y.
        QByteArray text = "caf\xc3\xa9 \xc3\x9f \xe2\x82\xac \xce\xb1\xce\xb2 \xd0\x96 x\xffy\n";
        // é takes two bytes, so this line is 300 bytes long and the line of e's 150. Measured in
        // bytes they would wrap after different numbers of characters.
        for (int i = 0; i < 150; ++i)
            text += "\xc3\xa9";
        text += "\n" + QByteArray(150, 'e') + "\n";
        Open(text, QString::fromUtf8("caf\xc3\xa9.c"));
        m_pDoc->Core().SetEncoding(ETextEncoding::Utf8);
        SetPrint("$F", "");
        const QString out = PrintPdf("utf8.pdf");
        const QStringList lines = out.split('\n');
        QCOMPARE(lines.value(0).trimmed(), QString::fromUtf8("caf\xc3\xa9.c"));
        QVERIFY2(
            out.contains(QString::fromUtf8("caf\xc3\xa9 \xc3\x9f \xe2\x82\xac \xce\xb1\xce\xb2 "
                                           "\xd0\x96 x\xef\xbf\xbdy")),
            qPrintable(out));
        // In the monospace font é is as wide as e: both lines wrap after as many characters.
        QList<int> accents, plain;
        // Sorts out the pieces of the two long lines. The header and the first line begin with "c"
        // and fall into neither list.
        for (const QString& l : lines) {
            const QString t = l.trimmed();
            if (t.startsWith(QChar(0xE9)))
                accents << int(t.count(QChar(0xE9)));
            else if (!t.isEmpty() && t.count('e') == t.size())
                plain << int(t.size());
        }
        // Two pieces or more show that the line did wrap; otherwise the next comparison could hold
        // without testing a break.
        QVERIFY2(accents.size() >= 2, qPrintable(out));
        QVERIFY2(accents == plain, qPrintable(out));
        QCOMPARE(std::accumulate(accents.begin(), accents.end(), 0), 150);
        QVERIFY(!out.contains(QString::fromUtf8("\xc3\x83")));
        Run("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", m_dir.filePath("utf8.pdf"),
                         "/tmp/zandrel-print-utf8"});
        // The same bytes in a Windows-1252 document are its characters, as before.
        m_pDoc->Core().SetEncoding(ETextEncoding::Windows1252);
        // In that code page C3 is Ã and A9 is ©, so the word prints as cafÃ©.
        QVERIFY(PrintPdf("ansi.pdf").contains(QString::fromUtf8("caf\xc3\x83\xc2\xa9 ")));
    }

    void emptyAndManyPages() {
        Open("");
        PrintPdf("empty.pdf");
        QCOMPARE(PdfPages(m_dir.filePath("empty.pdf")), 1);
        QByteArray many;
        for (int i = 0; i < 10000; ++i)
            many += "int line_" + QByteArray::number(i) + " = " + QByteArray::number(i) + ";\n";
        Open(many);
        PrintPdf("many.pdf");
        const int pages = PdfPages(m_dir.filePath("many.pdf"));
        QVERIFY2(pages > 100, qPrintable(QString::number(pages)));
        // Every line printed once: the last one is on the last page.
        const QString all =
            Run("pdftotext", {"-layout", "-f", QString::number(pages), "-l", QString::number(pages),
                              m_dir.filePath("many.pdf"), "-"});
        QVERIFY(all.contains("int line_9999 = 9999;"));
        QVERIFY(Run("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1",
                                 m_dir.filePath("many.pdf"), "/tmp/zandrel-print-page"})
                    .isEmpty());
    }

    void pageSetupChecksTheMargins() {
        Open("x\n");
        SetPrint("$F", "$N$R");
        CMessageBoxRecorder boxes;
        WhenModal([](QWidget* pDlg) {
            auto* p = static_cast<CPageSetupDlg*>(pDlg);
            QCOMPARE(p->windowTitle(), QString("Page Setup:"));
            p->grab().save("/tmp/zandrel-page-setup.png");
            // Selecting the old value lets the typed digits replace it; 11 is above the limit of
            // 10.
            p->MarginEdit(0)->selectAll();
            QTest::keyClicks(p->MarginEdit(0), "11");
            QTest::keyClick(p->MarginEdit(0), Qt::Key_Return); // refused, stays open
            QVERIFY(p->isVisible());
            // The fields become 0, 5, 0 and then 10. Taken singly they are within 0 to 10, but top
            // and bottom together are refused.
            for (int i = 0; i < 3; ++i) {
                p->MarginEdit(i)->selectAll();
                QTest::keyClicks(p->MarginEdit(i), i == 1 ? "5" : "0");
            }
            p->MarginEdit(3)->selectAll();
            QTest::keyClicks(p->MarginEdit(3), "10"); // top 5, bottom 10: no room for a line
            QTest::keyClick(p->MarginEdit(0), Qt::Key_Return);
            QVERIFY(p->isVisible());
            for (int i : {1, 3}) {
                p->MarginEdit(i)->selectAll();
                QTest::keyClicks(p->MarginEdit(i), "0");
            }
            // ">" appends a code: the third item is "Page Number".
            QTimer::singleShot(0, [] {
                // The menu opened by the click below runs its own event loop, so the keys for it
                // have to be queued first. The first Down selects the first item, so three of them
                // reach the third.
                QTRY_VERIFY(QApplication::activePopupWidget());
                for (int i = 0; i < 3; ++i)
                    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
            });
            QTest::mouseClick(p->HeaderButton(), Qt::LeftButton);
            QCOMPARE(p->HeaderEdit()->text(), QString("$F$N"));
            QTest::keyClick(p->MarginEdit(0), Qt::Key_Return);
        });
        QVERIFY(m_pView->OnCmdMsg(ID_FILE_PAGE_SETUP));
        QCOMPARE(boxes.Count(), 2);
        QCOMPARE(boxes.Calls()[0].m_strText, QString("Please enter a number between 0 and 10."));
        QVERIFY(boxes.Calls()[1].m_strText.startsWith("Please enter a number between 0 and "));
        const CSettings& s = AppSettings().Get();
        QCOMPARE(s.m_dMargins[0], 0.0);
        QCOMPARE(s.m_dMargins[3], 0.0);
        QCOMPARE(s.m_strPrintHeader, std::string("$F$N"));
        // Margins of 0 print to the edges of the printable area.
        const QString text = PrintPdf("edges.pdf");
        double width = 0;
        const QList<CWordBox> words = PageWords(m_dir.filePath("edges.pdf"), width);
        // "$F$N" has nothing between its codes, so the file name and page number 1 read as the one
        // word "print.c1".
        QCOMPARE(words.value(0).m_strText, QString("print.c1"));
        QVERIFY2(words.value(0).m_dLeft < 40, qPrintable(QString::number(words.value(0).m_dLeft)));
    }

    void previewPagesAndZoom() {
        QByteArray many;
        // The clicks below go over pages 1, 2, 3 and back to 2, so the text has to fill three
        // pages at least.
        for (int i = 0; i < 500; ++i)
            many += "line " + QByteArray::number(i) + "\n";
        Open(many);
        WhenModal([](QWidget* pDlg) {
            auto* p = static_cast<CPrintPreviewDlg*>(pDlg);
            QCOMPARE(p->Page(), 1);
            QVERIFY(!p->PrevButton()->isEnabled());
            const QSize size = p->PageImage().size();
            // The page carries its text: dark pixels in its top quarter.
            const QImage top = p->PageImage().copy(0, 0, size.width(), size.height() / 4);
            // One pixel in four is looked at, so 100 dark samples stand for about 400 dark pixels.
            int dark = 0;
            for (int y = 0; y < top.height(); y += 2)
                for (int x = 0; x < top.width(); x += 2)
                    dark += qGray(top.pixel(x, y)) < 128;
            QVERIFY(dark > 100);
            QTest::mouseClick(p->NextButton(), Qt::LeftButton);
            QCOMPARE(p->Page(), 2);
            QTest::mouseClick(p->NextButton(), Qt::LeftButton);
            QTest::mouseClick(p->PrevButton(), Qt::LeftButton);
            QCOMPARE(p->Page(), 2);
            QTest::mouseClick(p->ZoomInButton(), Qt::LeftButton);
            QVERIFY(p->PageImage().width() > size.width());
            QCOMPARE(p->Page(), 2);
            p->grab().save("/tmp/zandrel-preview.png");
            // The bound of 20 ends the loop even if the button stays enabled; the check after it
            // then fails.
            for (int i = 0; i < 20 && p->NextButton()->isEnabled(); ++i)
                QTest::mouseClick(p->NextButton(), Qt::LeftButton);
            QVERIFY(!p->NextButton()->isEnabled());
            const int last = p->Page();
            QTest::mouseClick(p->NextButton(), Qt::LeftButton);
            QCOMPARE(p->Page(), last);
            // Closing ends the dialog's event loop; until then OnCmdMsg below does not return.
            QTest::mouseClick(p->CloseButton(), Qt::LeftButton);
        });
        QVERIFY(m_pView->OnCmdMsg(ID_FILE_PRINT_PREVIEW));
    }
};

QTEST_MAIN(PlovViewPrintTest)
#include "PlovViewPrintTest.moc"
