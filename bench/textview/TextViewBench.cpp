#include "CSample.h"
#include "DocFixtures.h"
#include "framework/Ids.h"
#include "syntax/SyntaxList.h"
#include "text/PlovDoc.h"
#include "textview/CompletePopup.h"
#include "textview/PlovView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStyle>

#include <benchmark/benchmark.h>

#include <QListWidget>

#include <cstring>

namespace {

void LoadC(CPlovDoc& doc, size_t size) {
    static const int idx = CSyntaxList::App().Add(SampleCSyntax());
    SetDocText(doc, QByteArray::fromStdString(SampleCText(size)), idx);
}

// A view of 60 rows by 120 columns.
void SizeView(CPlovView& view) {
    const int sb = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    view.resize(20 + 120 * view.Metrics().CellWidth() + sb, 60 * view.LineHeight() + sb);
}

// A window of 60 rows over the text from line 1000, with a selection across lines, painted
// into an image.
void PaintWindowOf(benchmark::State& state, const QByteArray& text, ETextEncoding e) {
    static const int idx = CSyntaxList::App().Add(SampleCSyntax());
    CPlovDoc doc;
    SetDocText(doc, text, idx);
    doc.Core().SetEncoding(e);
    CPlovView view;
    view.SetDocument(&doc);
    SizeView(view);
    view.SetTopLine(1000);
    view.m_nAnchor = doc.Core().LineStart(1010);
    view.m_nCaret = doc.Core().LineStart(1030) + 9;
    QImage img(view.size(), QImage::Format_RGB32);
    const QRegion client(view.ClientRect());
    for (auto _ : state) {
        QPainter p(&img);
        // The text rows alone; the scroll bars are the style's work.
        view.render(&p, QPoint(), client, QWidget::RenderFlags());
    }
    // Labels rather than counters keep the CSV form readable for bench/compare.
    state.SetLabel(std::to_string(view.m_nPaintedRows / std::max<int64_t>(1, state.iterations())) +
                   " rows painted");
}

// A full window of coloured C.
void BM_PaintFullWindow(benchmark::State& state) {
    PaintWindowOf(state, QByteArray::fromStdString(SampleCText(1 << 20)),
                  ETextEncoding::Windows1252);
}
BENCHMARK(BM_PaintFullWindow)->Unit(benchmark::kMillisecond);

// The sample C page written by a German, French and Japanese hand: its comments and strings
// hold accents and CJK, about as many characters a row as the sample.
QByteArray Utf8C(size_t size) {
    static const char* const page =
        "/* Z\xc3\xa4hlt W\xc3\xb6rter, Zeilen und Bytes \xe2\x80\x94 \xe5\x8d\x98\xe8\xaa\x9e"
        "\xe3\x81\xa8\xe8\xa1\x8c\xe3\x82\x92\xe6\x95\xb0\xe3\x81\x88\xe3\x82\x8b, wie ein "
        "kleines Werkzeug. */\n"
        "static int count_words(const char *text, unsigned len, int *lines) {\n"
        "    int words = 0, inside = 0;\n"
        "    for (unsigned i = 0; i < len; i++) {\n"
        "        char c = text[i];            // das Byte unter dem Cursor: \xe8\xb5\xb0\xe6\x9f"
        "\xbb\xe4\xb8\xad\xe3\x81\xae\xe6\x96\x87\xe5\xad\x97\n"
        "        if (c == '\\n') (*lines)++;\n"
        "        if (c == ' ' || c == '\\t' || c == '\\n') { inside = 0; continue; }\n"
        "        if (!inside) { words++; inside = 1; }\n"
        "    }\n"
        "    printf(\"%d mots en %u octets, %d lignes \xe2\x80\x94 %d \xe8\xaa\x9e "
        "\xc3\xa9t\xc3\xa9\\n\", words, len, *lines);\n"
        "    return words + 0x10 - 16;\n"
        "}\n\n";
    return QByteArray::fromStdString(RepeatedPage(page, size));
}

// The sample C with a comment of accents and CJK added to every line: about twice the
// characters a row.
QByteArray DenseUtf8C(size_t size) {
    const QByteArray c = QByteArray::fromStdString(SampleCText(size));
    const QByteArray note = QByteArray(" // Gr\xc3\xbc\xc3\x9f"
                                       "e, na\xc3\xafve caf\xc3\xa9 "
                                       "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae"
                                       "\xe3\x83\x86\xe3\x82\xad\xe3\x82\xb9\xe3\x83\x88 "
                                       "\xe2\x82\xac 5");
    QByteArray out;
    out.reserve(c.size() * 2);
    for (const QByteArray& line : c.split('\n'))
        out += line + note + '\n';
    return out;
}

// The full window of BM_PaintFullWindow over UTF-8 C with accents and two-cell CJK.
void BM_PaintFullWindowUtf8(benchmark::State& state) {
    PaintWindowOf(state, Utf8C(1 << 20), ETextEncoding::Utf8);
}
BENCHMARK(BM_PaintFullWindowUtf8)->Unit(benchmark::kMillisecond);

// Twice the characters a row; with argument 0 the same bytes shown as Windows-1252 (each
// byte a glyph) for the cost of the glyphs alone.
void BM_PaintFullWindowUtf8Dense(benchmark::State& state) {
    PaintWindowOf(state, DenseUtf8C(1 << 20),
                  state.range(0) ? ETextEncoding::Utf8 : ETextEncoding::Windows1252);
}
BENCHMARK(BM_PaintFullWindowUtf8Dense)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One character typed at the start of 100 MB through the view, until its repaint is done.
void BM_TypeAtStartOf100MB(benchmark::State& state) {
    CPlovDoc doc;
    LoadC(doc, 100u << 20);
    CPlovView view;
    view.SetDocument(&doc);
    SizeView(view);
    view.show();
    view.setFocus();
    QApplication::processEvents();
    // Inside the first comment: the block keeps its extent, one row is repainted.
    for (auto _ : state) {
        view.m_nAnchor = view.m_nCaret = 3;
        view.m_nPaintedRows = 0;
        view.InsertAtCaret("x", 1);
        QApplication::processEvents();
    }
    state.SetLabel(std::to_string(view.m_nPaintedRows) + " rows painted");
}
BENCHMARK(BM_TypeAtStartOf100MB)->Unit(benchmark::kMillisecond)->Iterations(30);

// The physical limit of that insert: moving the 100 MB tail by one byte.
void BM_Memmove100MB(benchmark::State& state) {
    std::vector<char> buf((100u << 20) + 64);
    for (auto _ : state) {
        std::memmove(buf.data() + 1, buf.data(), 100u << 20);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memmove100MB)->Unit(benchmark::kMillisecond)->Iterations(30);

// Ctrl+Space at the end of 100 MB of C, to the popup on the screen: the document words within
// reach of the prefix, the shipped C++ member file (all its rows are tried, no section
// applies) and the keywords. A prefix found nowhere makes the first backward search scan the
// whole document.
void BM_CompleteWordIn100MB(benchmark::State& state) {
    // The member file is read from a data folder of the benchmark's own.
    static const bool dataHome = [] {
        const QString data = QStringLiteral("/tmp/zandrel-textview-bench-data");
        QDir().mkpath(data);
        QFile::remove(data + "/C++.mbr");
        qputenv("ZANDREL_DATA_HOME", data.toUtf8());
        return QFile::copy(QStringLiteral(ZANDREL_MEMBERS_DIR "/C++.mbr"), data + "/C++.mbr");
    }();
    if (!dataHome)
        state.SkipWithError("no member file");
    static const int idx = [] {
        CSyntax s = SampleCSyntax();
        s.m_szName = MakeSynString("C++");
        return CSyntaxList::App().Add(s);
    }();
    const char* tail = state.range(0) ? "\n    co" : "\n    qz";
    CPlovDoc doc;
    SetDocText(doc, QByteArray::fromStdString(SampleCText(100u << 20)) + tail, idx);
    CPlovView view;
    view.SetDocument(&doc);
    SizeView(view);
    view.show();
    view.setFocus();
    view.OnInitialUpdate();
    QApplication::processEvents();
    int shown = 0;
    for (auto _ : state) {
        view.SetSelection(doc.Core().Length(), doc.Core().Length());
        view.OnCmdMsg(ID_EDIT_COMPLETEWORD);
        QApplication::processEvents();
        if (CCompletePopup* pPopup = view.CompletePopup()) {
            shown = pPopup->List()->count();
            pPopup->Close();
        }
        QApplication::processEvents();
    }
    state.SetLabel(std::to_string(shown) + " candidates shown");
}
BENCHMARK(BM_CompleteWordIn100MB)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(20);

// The least a backward scan of 100 MB for one byte costs.
void BM_Memrchr100MB(benchmark::State& state) {
    std::vector<char> buf(100u << 20, 'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(memrchr(buf.data(), 'q', buf.size()));
}
BENCHMARK(BM_Memrchr100MB)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
