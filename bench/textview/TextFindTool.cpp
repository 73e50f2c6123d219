// The search commands of a text window on a file, timed, for the side-by-side run:
//   textview_find count WORD FILE            Count All of a plain word
//   textview_find replace WHAT WITH re|plain FILE OUT
//                                            Replace All with its repaint, then one Undo;
//                                            the replaced text is written to OUT (untimed)
//   textview_find inc WORD FILE              incremental search: one keystroke per letter
// Prints the count, then milliseconds: the operation (and the undo, or the slowest keystroke).
#include "framework/HistoryList.h"
#include "framework/Ids.h"
#include "framework/MessageBox.h"
#include "regexp/RegExp.h"
#include "text/PlovDoc.h"
#include "textview/PlovView.h"
#include "textview/TextFind.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QStyle>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

bool Load(CPlovDoc& doc, const char* pszPath) {
    QFile file(QString::fromLocal8Bit(pszPath));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 n = file.size();
    char* p = static_cast<char*>(std::malloc(size_t(n) + 1));
    if (!p || file.read(p, n) != n)
        return false;
    p[n] = 0;
    doc.Core().SetText(p, int(n));
    doc.Store().Rebuild();
    return true;
}

// A shown view of 60 rows, as the window the command runs in.
void Show(CPlovView& view, CPlovDoc& doc) {
    view.SetDocument(&doc);
    const int sb = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    view.resize(20 + 120 * view.Metrics().CellWidth() + sb, 60 * view.LineHeight() + sb);
    view.show();
    view.setFocus();
    view.OnInitialUpdate();
    QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int nArgs = 1;
    QApplication app(nArgs, argv);
    CMessageBoxRecorder boxes;
    CHistoryList history;
    CPlovView::s_pSearchHistory = &history;
    const std::string strMode = argc > 1 ? argv[1] : "";
    CPlovDoc doc;
    CPlovView view;
    if (strMode == "count" && argc == 4 && Load(doc, argv[3])) {
        Show(view, doc);
        history.Add(QString::fromLatin1(argv[2]));
        view.m_nFindMode = 6;
        view.m_nFindFlags = REG_OPT_FORWARD | REG_OPT_MATCHCASE;
        const auto t0 = Clock::now();
        view.RunFind(0);
        const double ms = Ms(t0);
        std::printf("%s %.1f\n", boxes.Last().m_strText.section(' ', 0, 0).toLatin1().data(), ms);
        return 0;
    }
    if (strMode == "replace" && argc == 7 && Load(doc, argv[5])) {
        Show(view, doc);
        CRegExp re;
        re.m_bMatchCase = true;
        CTextSearch search{argv[2], REG_OPT_FORWARD | REG_OPT_MATCHCASE, nullptr};
        const bool bPattern = std::strcmp(argv[4], "re") == 0;
        if (bPattern && !re.Compile(argv[2]))
            return 2;
        if (bPattern)
            search.m_pRegExp = &re;
        // What the Replace dialog's Replace All does, and the repaint after it.
        const auto t0 = Clock::now();
        const std::string_view text(doc.Core().Text(), size_t(doc.Core().Length()));
        const CReplaceAllResult r =
            BuildReplaceAll(text, 0, int(text.size()), search, argv[3], bPattern);
        view.ReplaceSpan(
            r.m_nSpanStart, r.m_nSpanOldEnd - r.m_nSpanStart, r.m_strSpan,
            [&r](int p) { return r.MapPos(p); }, r.m_nLastEnd);
        view.repaint();
        const double msReplace = Ms(t0);
        QFile out(QString::fromLocal8Bit(argv[6]));
        if (out.open(QIODevice::WriteOnly))
            out.write(doc.Core().Text(), doc.Core().Length());
        const auto t1 = Clock::now();
        view.OnCmdMsg(ID_EDIT_UNDO);
        const double msUndoAlone = Ms(t1);
        view.repaint();
        const double msUndo = Ms(t1);
        if (qEnvironmentVariableIsSet("ZANDREL_BENCH_DETAIL"))
            std::fprintf(stderr, "undo without the repaint: %.1f ms\n", msUndoAlone);
        std::printf("%d %.1f %.1f\n", r.m_nCount, msReplace, msUndo);
        return 0;
    }
    if (strMode == "inc" && argc == 4 && Load(doc, argv[3])) {
        Show(view, doc);
        // The caret in the middle of the text, where a common word is a few lines away.
        const int nAt = doc.Core().LineStart(doc.Core().LineOfPos(doc.Core().Length() / 2));
        view.SetSelection(nAt, nAt);
        view.OnCmdMsg(ID_EDIT_INCSEARCH);
        double msWorst = 0;
        for (const char* p = argv[2]; *p; ++p) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar::fromLatin1(*p)));
            const auto t0 = Clock::now();
            QApplication::sendEvent(&view, &key);
            view.repaint();
            msWorst = std::max(msWorst, Ms(t0));
        }
        std::printf("%d %.3f\n", view.SelStart(), msWorst);
        return 0;
    }
    std::fprintf(stderr, "usage: textview_find count WORD FILE | replace WHAT WITH re|plain "
                         "FILE OUT | inc WORD FILE\n");
    return 2;
}
