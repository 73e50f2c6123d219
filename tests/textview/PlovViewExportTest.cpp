// Export to a file and the RTF and HTML copies of the text view, through its menus.
#include "textview/PlovView.h"

#include "framework/AppSettings.h"
#include "framework/FileDialog.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "syntax/SyntaxList.h"
#include "text/PlovDoc.h"
#include "text/TextExport.h"
#include "textview/ViewFonts.h"

#include "ViewFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

// Called directly by the name test below, where nFilter 0 stands for RTF and 1 for HTML.
QString ExportFileName(const QString& chosen, int nFilter);

namespace {

// Keywords bold red (0x0000FF is red in the stored form), comments green.
int CLikeSyntax() {
    // The lambda runs on the first call only. Later calls return the same index and do not add the
    // syntax again.
    static const int n = [] {
        CSyntax s;
        s.m_szExtensions = MakeSynString(".c.");
        s.m_szOperators = MakeSynString(";");
        CSynKeywordGroup kw;
        kw.SetKeywords({"int", "return"});
        kw.style = {0x0000FF, CTextStyle::Bold};
        s.m_groups = {kw};
        CSynBlock c;
        c.szStart = MakeSynString("//");
        c.SetStrings({}, {"\n"}, {});
        // Green is the middle byte, so this value reads the same in either byte order, unlike the
        // red above.
        c.style = {0x008000, 0};
        s.m_blocks = {c};
        return CSyntaxList::App().Add(s);
    }();
    return n;
}

// A file that cannot be opened gives an empty array, just as an empty file does, so a missing
// export fails the content checks of the caller.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class PlovViewExportTest : public QObject {
    Q_OBJECT

    CViewFixture m_view;
    // Both pointers are borrowed from m_view, which owns the objects. Open() sets them anew, and
    // cleanup() closes the fixture, so each test has to call Open() before it uses them.
    CPlovDoc* m_pDoc = nullptr;
    CPlovView* m_pView = nullptr;
    QTemporaryDir m_dir;

    CPlovView& Open(const QByteArray& text, int syntax) {
        CPlovView& v = m_view.Open(text, syntax);
        m_pDoc = m_view.m_pDoc.get();
        m_pView = &v;
        return v;
    }
    bool Enabled(int nID) {
        CCmdUI ui(nID);
        RouteUpdate({m_pView, m_pDoc}, ui);
        return ui.m_bEnabled;
    }
    // Right-clicks the first line and picks the context menu item called text.
    void PickFromContextMenu(const QString& text) {
        // Stays false if the item is missing or disabled, so the check at the end names the item
        // that could not be picked.
        bool found = false;
        CPlovView::s_fnTrackMenu = [&](QMenu* m, const QPoint&) -> QAction* {
            for (QAction* a : m->actions())
                if (a->text() == text && a->isEnabled()) {
                    found = true;
                    return a;
                }
            return nullptr;
        };
        const int lh = m_pView->LineHeight(), cell = m_pView->Metrics().CellWidth();
        // The click falls on the second character of the first line. The selections made before
        // this call start at 0 and reach further than that, so the click lands inside them.
        QTest::mouseClick(m_pView, Qt::RightButton, Qt::NoModifier,
                          QPoint(kTextLeft + cell + 1, lh / 2));
        CPlovView::s_fnTrackMenu = nullptr;
        QVERIFY2(found, qPrintable(text));
    }
    // The text a word processor reads from the RTF file name, trimmed.
    QString ConvertToText(const QString& soffice, const QString& name) {
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        // The profile in the temporary directory keeps the conversion apart from the user's own
        // settings and from an instance that is already running.
        p.start(soffice,
                {"--headless", "-env:UserInstallation=file://" + m_dir.filePath("lo-profile"),
                 "--convert-to", "txt:Text (encoded):UTF8", "--outdir", m_dir.path(),
                 m_dir.filePath(name)});
        // Waits for up to two minutes. The text returned after that matches no document, so the
        // comparison fails with the reason in its message.
        if (!p.waitForFinished(120000))
            return QStringLiteral("(the conversion did not finish)");
        // The converter names its output after the input: "lo.rtf" becomes "lo.txt" in the same
        // directory.
        QString back =
            QString::fromUtf8(ReadAll(m_dir.filePath(QFileInfo(name).baseName() + ".txt")));
        // The byte order mark and the CR LF ends come from the text filter and not from the
        // document, so they are removed before the comparison.
        back.remove(QChar(0xFEFF));
        back.replace("\r\n", "\n");
        return back.trimmed();
    }
    // Runs Export with the dialog answered by name and filter index; returns the written path.
    void Export(const QString& name, int nFilter) {
        // The answerer replaces the file dialog and the previous one is kept, to be put back at
        // the end. The lambda refers to the arguments of this call and must not stay installed
        // after it.
        auto prev = SetFileDialogAnswerer(
            [&](EFileDialog, const QString&, const QString&) { return m_dir.filePath(name); });
        // The filter is answered apart from the path, since the chosen filter decides which format
        // is written. -1 afterwards takes the answer back.
        SetAnsweredFilterIndex(nFilter);
        QVERIFY(m_pView->OnCmdMsg(ID_FILE_EXPORT));
        SetAnsweredFilterIndex(-1);
        SetFileDialogAnswerer(prev);
    }

private slots:
    void cleanup() {
        m_view.Close();
        QApplication::clipboard()->clear();
    }

    void copiesNeedASelection() {
        CPlovView& v = Open("int x;", CLikeSyntax());
        QVERIFY(!Enabled(ID_EDIT_COPYRTF));
        QVERIFY(!Enabled(ID_EDIT_COPYHTML));
        // Export writes the whole document, so unlike the two copies it needs no selection.
        QVERIFY(Enabled(ID_FILE_EXPORT));
        v.SetSelection(0, 3);
        QVERIFY(Enabled(ID_EDIT_COPYRTF));
        QVERIFY(Enabled(ID_EDIT_COPYHTML));
    }

    void copyAsRtfOffersBothRtfTypes() {
        CPlovView& v = Open("int x; // \xe9t\xe9\n", CLikeSyntax());
        // All 14 bytes: "int x; " is 7, "// " is 3, the word is 3 and the LF is 1.
        v.SetSelection(0, 14);
        PickFromContextMenu("&Copy as RTF");
        const QMimeData* pData = QApplication::clipboard()->mimeData();
        QVERIFY(pData);
        CStringTarget want;
        // Without a "FontName" the table names the face the view shows.
        WriteRtf(want, m_pDoc->Store(), 0, 14, DefaultFixedFace().toStdString());
        QCOMPARE(pData->data("text/rtf"), QByteArray::fromStdString(want.Str()));
        QCOMPARE(pData->data("application/rtf"), QByteArray::fromStdString(want.Str()));
        // The expected text came from WriteRtf() as well, so these two checks pin its contents: é
        // as a hex escape, and the keyword as bold in the first colour of the table.
        QVERIFY(want.Str().find("\\'e9") != std::string::npos);
        QVERIFY(want.Str().find("{\\cf1 \\b int}") != std::string::npos);
    }

    void copyAsHtmlGivesTheSourceAndTheRendering() {
        CPlovView& v = Open("return a<b; // \xe9\n", CLikeSyntax());
        v.SetSelection(0, 17);
        PickFromContextMenu("&Copy as HTML");
        const QMimeData* pData = QApplication::clipboard()->mimeData();
        QVERIFY(pData && pData->hasHtml());
        const QString src = pData->text();
        // The plain text of the clipboard is the HTML source itself, so pasting into an editor
        // gives the tags. The stored colour 0x0000FF is written as #ff0000.
        QVERIFY2(src.startsWith("<pre><font color=#ff0000><b>return</b></font>"), qPrintable(src));
        QVERIFY(src.contains("a&lt;b"));
        QVERIFY(src.contains(QString::fromUtf8("// é")));
        QCOMPARE(pData->html(), src);
    }

    void exportNamesFollowTheFilter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("written");
        QTest::newRow("htm kept") << "page.htm" << 1 << "page.htm";
        // Extensions are compared without regard to case, and the spelling typed is kept.
        QTest::newRow("HTML in capitals kept") << "page.HTML" << 1 << "page.HTML";
        QTest::newRow("none gets .html") << "page" << 1 << "page.html";
        // An extension that does not belong to the filter stays in the name and the right one is
        // added behind it. The last row shows the same for .rtf under the HTML filter.
        QTest::newRow("txt gets .rtf") << "page.txt" << 0 << "page.txt.rtf";
        QTest::newRow("rtf kept") << "page.Rtf" << 0 << "page.Rtf";
        QTest::newRow("rtf under html") << "page.rtf" << 1 << "page.rtf.html";
    }
    void exportNamesFollowTheFilter() {
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(QString, written);
        QCOMPARE(ExportFileName(typed, filter), written);
        Open("int x;\n", CLikeSyntax());
        Export(typed, filter);
        // The name is checked twice: as the function returns it, and as the file the whole command
        // leaves on disk.
        QVERIFY2(QFile::exists(m_dir.filePath(written)), qPrintable(written));
    }

    void exportKeepsTheDocumentAndWritesItsLineEnds() {
        Open("int a;\n// b\n", CLikeSyntax());
        // The dot in the directory name shows that only the extension of the file itself is
        // dropped: "src.d/file.c" is proposed as "src.d/file".
        m_pDoc->SetPathName(m_dir.filePath("src.d/file.c"));
        // The document counts as changed before the export. The star in the title and the count of
        // 2 must both remain, because an export is not a save.
        m_pDoc->SetChanges(2);
        QString proposed;
        auto prev = SetFileDialogAnswerer([&](EFileDialog, const QString&, const QString& path) {
            proposed = path;
            return m_dir.filePath("out.html");
        });
        SetAnsweredFilterIndex(1);
        QVERIFY(m_pView->OnCmdMsg(ID_FILE_EXPORT));
        SetAnsweredFilterIndex(-1);
        SetFileDialogAnswerer(prev);
        QCOMPARE(proposed, m_dir.filePath("src.d/file"));
        QVERIFY(m_pDoc->GetTitle().endsWith("*"));
        QCOMPARE(m_pDoc->GetChanges(), 2);
        const QByteArray html = ReadAll(m_dir.filePath("out.html"));
        QVERIFY(html.startsWith("<html><head><meta charset=\"windows-1252\"></head><body><pre>"));
        QVERIFY2(html.contains("<font color=#ff0000><b>int</b></font>"), html.constData());
        // Text form: each of the two LFs went out as CR LF.
        QCOMPARE(html.count("\r\n"), 2);
        // As many line feeds as CR LF pairs, so none stands without its CR.
        QCOMPARE(html.count('\n'), 2);
        // With this flag set the line ends are written as a bare LF, and the RTF must not contain
        // a single CR.
        m_pDoc->Store().m_bUnix = true;
        Export("unix.rtf", 0);
        const QByteArray rtf = ReadAll(m_dir.filePath("unix.rtf"));
        QVERIFY(rtf.contains("}\n\\f0\\f20") && !rtf.contains('\r'));
    }

    void exportedHtmlReadsBackWithItsColours() {
        Open("return x; // note & <tag>\n", CLikeSyntax());
        Export("read.html", 1);
        QTextDocument doc;
        doc.setHtml(QString::fromLatin1(ReadAll(m_dir.filePath("read.html"))));
        QCOMPARE(doc.toPlainText().trimmed(), QString("return x; // note & <tag>"));
        QTextCursor c(&doc);
        // charFormat() describes the character before the position, so 2 looks at the "e" of
        // "return" and 14 at the "n" of "note" in the comment.
        c.setPosition(2);
        QCOMPARE(c.charFormat().foreground().color(), QColor(0xff, 0, 0));
        QVERIFY(c.charFormat().fontWeight() >= QFont::Bold);
        c.setPosition(14);
        QCOMPARE(c.charFormat().foreground().color(), QColor(0, 0x80, 0));
    }

    void exportedRtfReadsBackInAWordProcessor() {
        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed: the RTF read-back is not run");
        // Braces and backslashes are control characters in RTF and come back only if they were
        // escaped. The quotes, the tab and the second line have to survive too.
        const QByteArray text = "int x = 1; // caf\xe9 {a} \\ \"q\" 'c'\n\treturn x;\n";
        Open(text, CLikeSyntax());
        m_pDoc->Store().m_bUnix = true;
        Export("lo.rtf", 0);
        // Both sides are trimmed, so the final line end does not count. Latin-1 is enough to
        // decode the text, as é is its only byte above ASCII.
        QCOMPARE(ConvertToText(soffice, "lo.rtf"), QString::fromLatin1(text).trimmed());
    }

    // A UTF-8 document: the HTML page says utf-8 and reads back as its characters, the copy
    // as HTML gives characters, and a word processor reads the RTF's \u escapes back.
    void utf8DocumentExportsItsCharacters() {
        const QByteArray text = "int caf\xc3\xa9 = 1; // \xe6\x97\xa5\xe6\x9c\xac \xe2\x82\xac "
                                "\xf0\x9d\x84\x9e {q}\n\treturn \xc3\x9f;\n";
        CPlovView& v = Open(text, CLikeSyntax());
        m_pDoc->Core().SetEncoding(ETextEncoding::Utf8);
        m_pDoc->Store().m_bUnix = true;
        const QString want = QString::fromUtf8(text).trimmed();
        Export("utf8.html", 1);
        const QByteArray html = ReadAll(m_dir.filePath("utf8.html"));
        // Kept for a look in a browser.
        QFile::remove("/tmp/zandrel-export-utf8.html");
        // copy() does not overwrite an existing file, which is why the one from an earlier run is
        // removed first.
        QFile::copy(m_dir.filePath("utf8.html"), "/tmp/zandrel-export-utf8.html");
        QVERIFY(html.startsWith("<html><head><meta charset=\"utf-8\"></head><body><pre>"));
        QTextDocument doc;
        doc.setHtml(QString::fromUtf8(html));
        QCOMPARE(doc.toPlainText().trimmed(), want);
        // Positions count bytes: the ten characters take 11, and an end at 10 would lose the "=".
        v.SetSelection(0, 11); // "int café =" with its two-byte é
        PickFromContextMenu("&Copy as HTML");
        const QMimeData* pData = QApplication::clipboard()->mimeData();
        QVERIFY(pData && pData->text().contains(QString::fromUtf8(" caf\xc3\xa9 =</font></pre>")));

        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed: the RTF read-back is not run");
        Export("utf8.rtf", 0);
        const QByteArray rtf = ReadAll(m_dir.filePath("utf8.rtf"));
        // RTF writes each UTF-16 unit as a signed 16-bit number. U+1D11E is the pair 0xD834
        // 0xDD1E, and 55348 - 65536 gives -10188, 56606 - 65536 gives -8930. The question mark is
        // what a reader without Unicode shows.
        QVERIFY2(rtf.contains("\\u233?") && rtf.contains("\\u-10188?\\u-8930?") &&
                     !rtf.contains("{\\cf2 }"),
                 rtf.constData());
        QCOMPARE(ConvertToText(soffice, "utf8.rtf"), want);
    }

    void unwritablePathSaysSo() {
        Open("int x;", CLikeSyntax());
        CMessageBoxRecorder rec;
        // The folders do not exist, so the file cannot be opened. The command still has to report
        // itself as handled, since Export() checks its result, and the failure shows only in the
        // one message box.
        Export("no/such/folder/x.rtf", 0);
        QCOMPARE(rec.Count(), 1);
        QCOMPARE(
            rec.Last().m_strText,
            QString("Cannot open \" %1 \" for write").arg(m_dir.filePath("no/such/folder/x.rtf")));
        QCOMPARE(rec.Last().m_strCaption, QString("Error"));
        QCOMPARE(rec.Last().m_nIcon, ZMB_ICONERROR);
    }
};

QTEST_MAIN(PlovViewExportTest)
#include "PlovViewExportTest.moc"
