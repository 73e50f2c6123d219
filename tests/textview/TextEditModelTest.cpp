#include "textview/TextEditModel.h"

#include "syntax/SyntaxList.h"
#include "text/PlovDocCore.h"

#include "OwnedBuffer.h"
#include "TextFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

// Texts are written with their marks: '|' is the caret, '^' the anchor of a selection.
// Keys are words: Left Right Up Down Home End PgUp PgDn (each with S- for Shift and C- for
// Ctrl), Del BS Ret Esc Ins Undo Redo C-] S-C-] C-A, the commands Tab S-Tab Tabify Untabify
// Upper Lower TrimL TrimR, and 'text' typed key by key (character by character in UTF-8).
// Options: ai vs utf8 rows=N top=N ts=N.
namespace {

constexpr int kCell = 8;

std::string Lines(int n) {
    std::string t;
    for (int i = 0; i < n; ++i)
        t += "line " + std::to_string(i) + "\n";
    return t;
}

// The text with the caret at pos and, when it differs, the anchor.
std::string Marked(const std::string& text, int caret, int anchor = -1) {
    std::vector<std::pair<int, char>> marks = {{caret, '|'}};
    if (anchor >= 0 && anchor != caret)
        marks.emplace_back(anchor, '^');
    std::sort(marks.begin(), marks.end());
    std::string out;
    int from = 0;
    for (const auto& [pos, mark] : marks) {
        out.append(text, size_t(from), size_t(pos - from));
        out += mark;
        from = pos;
    }
    return out.append(text, size_t(from), std::string::npos);
}

class CModelFixture {
public:
    CModelFixture() {
        CSyntax plain, indenting;
        indenting.m_bAutoIndent = true;
        m_nPlain = m_list.Add(plain);
        m_nIndenting = m_list.Add(indenting);
        m_doc.m_store.SetSyntaxList(&m_list);
        m_model.m_pDoc = &m_doc;
        m_model.m_metrics.SetUniform(kCell, 16);
    }

    // Sets text, marks and options ("ai" auto-indent, "vs" virtual space, "rows=N", "top=N").
    void Start(const std::string& marked, const std::string& opts) {
        const CMarkedText m = ParseMarked(marked);
        const int caret = m.m_nCaret, anchor = m.m_nAnchor;
        m_doc.Clear();
        m_doc.SetText(MallocText(m.m_strText), int(m.m_strText.size()));
        std::istringstream words(opts);
        m_doc.m_store.m_nSyntax = m_nPlain;
        m_model.m_bVirtualSP = false;
        m_model.m_nTopLine = 0;
        m_model.m_nRows = 20;
        m_bOverwrite = false;
        m_doc.m_nTabSize = 4;
        for (std::string w; words >> w;) {
            if (w == "ai")
                m_doc.m_store.m_nSyntax = m_nIndenting;
            else if (w == "vs")
                m_model.m_bVirtualSP = true;
            else if (w == "utf8")
                m_doc.SetEncoding(ETextEncoding::Utf8);
            else if (w.rfind("rows=", 0) == 0)
                m_model.m_nRows = std::stoi(w.substr(5));
            else if (w.rfind("top=", 0) == 0)
                m_model.m_nTopLine = std::stoi(w.substr(4));
            else if (w.rfind("ts=", 0) == 0)
                m_doc.m_nTabSize = std::stoi(w.substr(3));
        }
        m_doc.m_store.Rebuild();
        m_model.m_nCaret = caret;
        m_model.m_nAnchor = anchor < 0 ? caret : anchor;
        m_model.m_nCaretX = m_model.PosToX(caret);
    }

    // Returns false for a word it does not know.
    bool Press(std::string key) {
        CTextEditModel& m = m_model;
        if (key.size() >= 2 && key.front() == '\'' && key.back() == '\'') {
            const std::string typed = key.substr(1, key.size() - 2);
            const int end = int(typed.size());
            for (int p = 0, n = 1; p < end; p += n) {
                n = m_doc.Encoding() == ETextEncoding::Utf8
                        ? Utf8::NextEnd(typed.data(), p, end) - p
                        : 1;
                m.TypeChar(std::string_view(typed.data() + p, size_t(n)), m_bOverwrite);
            }
            return true;
        }
        bool shift = false, ctrl = false;
        for (;;) {
            if (key.rfind("S-", 0) == 0)
                shift = true;
            else if (key.rfind("C-", 0) == 0 && key.size() > 2)
                ctrl = true;
            else
                break;
            key = key.substr(2);
        }
        static const std::pair<const char*, ETextKey> moves[] = {
            {"Left", ETextKey::Left},   {"Right", ETextKey::Right},   {"Up", ETextKey::Up},
            {"Down", ETextKey::Down},   {"Home", ETextKey::Home},     {"End", ETextKey::End},
            {"PgUp", ETextKey::PageUp}, {"PgDn", ETextKey::PageDown},
        };
        for (const auto& [name, move] : moves)
            if (key == name) {
                m.MoveKey(move, shift, ctrl);
                return true;
            }
        static const std::pair<const char*, void (CTextEditModel::*)()> commands[] = {
            {"Tab", &CTextEditModel::Indent},        {"Tabify", &CTextEditModel::Tabify},
            {"Untabify", &CTextEditModel::Untabify}, {"Upper", &CTextEditModel::MakeUpper},
            {"Lower", &CTextEditModel::MakeLower},   {"TrimL", &CTextEditModel::TrimLeft},
            {"TrimR", &CTextEditModel::TrimRight},
        };
        for (const auto& [name, command] : commands)
            if (key == name && !shift) {
                (m.*command)();
                return true;
            }
        if (key == "Tab" && shift)
            m.Unindent();
        else if (key == "Del")
            m.DeleteSelection();
        else if (key == "BS")
            m.Backspace();
        else if (key == "Ret")
            m.TypeChar('\n', m_bOverwrite);
        else if (key == "Esc")
            m.CollapseSelection();
        else if (key == "Ins")
            m_bOverwrite = !m_bOverwrite;
        else if (key == "Undo")
            m.UndoRedo(true);
        else if (key == "Redo")
            m.UndoRedo(false);
        else if (key == "]" && ctrl)
            m_nNoPartner += m.MatchBrace(shift) ? 0 : 1;
        else if (key == "A" && ctrl)
            m.SelectAll();
        else
            return false;
        return true;
    }

    std::string Result() const {
        return Marked(std::string(m_doc.Text(), size_t(m_doc.Length())), m_model.m_nCaret,
                      m_model.m_nAnchor);
    }

    CSyntaxList m_list;
    int m_nPlain = 0, m_nIndenting = 0;
    CPlovDocCore m_doc;
    CTextEditModel m_model;
    bool m_bOverwrite = false;
    int m_nNoPartner = 0;
};

struct CKeyRow {
    std::string before;
    const char* keys;
    std::string after;
    const char* opts = "";
    int x = -1;   // caret x in cells from the text's left edge; -1 unchecked
    int top = -1; // first line in sight; -1 unchecked
};

void RunTable(const std::vector<CKeyRow>& rows) {
    CModelFixture f;
    for (const CKeyRow& r : rows) {
        f.Start(r.before, r.opts);
        std::istringstream keys(r.keys);
        for (std::string k; keys >> k;)
            ASSERT_TRUE(f.Press(k)) << "unknown key " << k;
        EXPECT_EQ(f.Result(), r.after) << r.before << " / " << r.keys;
        if (r.x >= 0) {
            EXPECT_EQ(f.m_model.m_nCaretX, kTextLeft + r.x * kCell) << r.before << " / " << r.keys;
        }
        if (r.top >= 0) {
            EXPECT_EQ(f.m_model.m_nTopLine, r.top) << r.before << " / " << r.keys;
        }
    }
}

} // namespace

TEST(TextEditModel, HomeEndAndTheirSelections) {
    RunTable({
        {"    x|\n   \n\nend", "Home", "    |x\n   \n\nend"},
        {"    x|\n   \n\nend", "Home Home", "|    x\n   \n\nend"},
        {"    x\n  | \n\nend", "Home", "    x\n   |\n\nend"}, // blanks only: their end
        {"    x\n   \n|\nend", "Home", "    x\n   \n|\nend"}, // an empty line
        {"    x|\n   \n\nend", "S-End S-Home", "    |x^\n   \n\nend"},
        {"    x|\n   \n\nend", "S-End S-Home S-Home", "|    x^\n   \n\nend"},
        {"    x|\n   \n\nend", "S-Home C-Home", "|    x\n   \n\nend"},
        {"    x|\n   \n\nend", "C-End", "    x\n   \n\nend|"},
        {"ab|c\nd", "End", "abc|\nd"},
        {"ab|c\nd", "S-C-End", "ab^c\nd|"},
    });
}

TEST(TextEditModel, ArrowsAndWordMoves) {
    RunTable({
        {"|foo_1 (bar)\nab", "C-Right", "foo_1| (bar)\nab"},
        {"|foo_1 (bar)\nab", "C-Right C-Right", "foo_1 |(bar)\nab"},
        {"|foo_1 (bar)\nab", "C-Right C-Right S-C-Left", "foo_1| ^(bar)\nab"},
        {"|foo_1 (bar)\nab", "C-Right C-Right S-C-Left Left", "foo_|1 (bar)\nab"},
        {"foo_1 (bar)\nab|", "Right", "foo_1 (bar)\nab|"}, // the end of the text
        {"foo_1 (bar)\nab|", "Down", "foo_1 (bar)\nab|"},  // the last line
        {"foo_1 (bar)\nab|", "Up", "fo|o_1 (bar)\nab"},
        {"|ab", "Left", "|ab"},
        {"a|b", "S-Right S-Left S-Left", "|a^b"},
    });
}

TEST(TextEditModel, UpAndDownKeepTheColumn) {
    const std::string x40(40, 'x');
    const std::string t = x40 + "\n\n" + x40 + "\n";
    RunTable({
        {Marked(t, 30), "Down", Marked(t, 41)},
        {Marked(t, 30), "Down Down", Marked(t, 42 + 30)},
        {Marked(t, 30), "Down Down Up Up", Marked(t, 30)},
    });
}

TEST(TextEditModel, VirtualSpaceKeepsTheXAndFillsWithTabsAndSpaces) {
    const std::string x40(40, 'x');
    const std::string t = x40 + "\n\n" + x40 + "\n";
    const std::string filled = x40 + "\n\t\t\t\t\t\t\t  z\n" + x40 + "\n";
    RunTable({
        {Marked(t, 30), "Down", Marked(t, 41), "vs", 30},
        {Marked(t, 30), "Down 'z'", Marked(filled, 51), "vs", 31},
        // Right in virtual space moves the x, not the offset; Left comes back.
        {Marked(t, 30), "Down 'z' End Right Right", Marked(filled, 51), "vs", 33},
        {Marked(t, 30), "Down 'z' End Right Right Left", Marked(filled, 51), "vs", 32},
        {Marked(t, 30), "Down Left", Marked(t, 41), "vs", 29},
        // Without virtual space the x stays too, but typing happens at the line end.
        {Marked(t, 30), "Down 'z'", Marked(x40 + "\nz\n" + x40 + "\n", 42), "", 1},
        {"ab|", "Right Right", "ab|", "vs", 4},
        {"ab|", "Right Right 'c'", "ab\tc|", "vs", 5}, // the gap ends on a tab stop
        {"ab|", "Right 'c'", "ab c|", "vs", 4},
        // A selection is replaced, not filled.
        {"a^b|", "'c'", "ac|", "vs", 2},
    });
}

TEST(TextEditModel, EnterAutoIndentsInOneUndoStep) {
    RunTable({
        {"\tfoo|", "Ret", "\tfoo\n\t|", "ai"},
        {"\tfoo|", "Ret Undo", "\tfoo|", "ai"},
        {"\tfoo|", "Ret Undo Redo", "\tfoo\n\t|", "ai"},
        {"  \t|x", "Ret", "  \t\n  \t|x", "ai"},
        // With a selection the selection becomes a bare line feed.
        {"\t^fo|o", "Ret", "\t\n|o", "ai"},
        // Without auto-indent Enter is a plain line feed.
        {"\tfoo|", "Ret", "\tfoo\n|"},
        // In overwrite mode Enter overwrites.
        {"\tf|oo", "Ins Ret", "\tf\n|o", "ai"},
    });
}

TEST(TextEditModel, TypingReplacesTheSelectionInOneUndoStep) {
    RunTable({
        {"a^bc|d", "'x'", "ax|d"},
        {"a^bc|d", "'x' Undo", "a|bcd"},
        {"a^bc|d", "'x' Undo Redo", "ax|d"},
        {"a|bc^d", "'xy'", "axy|d"},
        {"a|bc^d", "'xy' Undo", "ax|d"}, // the second key is a step of its own
    });
}

TEST(TextEditModel, BackspaceDeleteAndOverwrite) {
    RunTable({
        {"|abcd^ef", "BS", "|abcd^ef"}, // a selection with the caret at 0: nothing
        {"abc|def", "BS", "ab|def"},
        {"abc|def", "BS Del", "ab|ef"},
        {"a^be|f", "BS", "a|f"},
        {"a^be|f", "Del", "a|f"},
        {"abc|", "Del", "abc|"},
        {"|", "BS Del", "|"},
        // Overwrite replaces the character at the caret and appends at the end.
        {"a|f", "Ins 'XYZ'", "aXYZ|"},
        {"a|bcd", "Ins 'XY'", "aXY|d"},
        {"a|bcd", "Ins 'XY' Undo", "aX|cd"},
        // A selection is replaced by the key; the byte after it stays.
        {"a^bc|d", "Ins 'X'", "aX|d"},
        {"a^bc|d", "Ins 'X' Undo", "a|bcd"},
    });
}

TEST(TextEditModel, BracesEscapeAndSelectAll) {
    RunTable({
        {"f|(a(b))\nf(a(b)", "C-]", "f(a(b)|)\nf(a(b)"},
        {"f|(a(b))\nf(a(b)", "C-] S-C-]", "f|(a(b)^)\nf(a(b)"},
        {"f|(a(b))\nf(a(b)", "C-] S-C-] Esc", "f|(a(b))\nf(a(b)"},
        {"f(a(b))\nf|(a(b)", "C-]", "f(a(b))\nf|(a(b)"},
        {"f(a(b))\nf|(a(b)", "C-A", "^f(a(b))\nf(a(b)|"},
    });
    CModelFixture f;
    f.Start("f(a(b))\nf|(a(b)", "");
    f.Press("C-]");
    EXPECT_EQ(f.m_nNoPartner, 1);
}

TEST(TextEditModel, PageKeysMoveTheTopLineAndTheCaret) {
    const std::string t = Lines(100);
    auto lineStart = [&](int line) {
        size_t p = 0;
        for (int i = 0; i < line; ++i)
            p = t.find('\n', p) + 1;
        return int(p);
    };
    RunTable({
        {Marked(t, 0), "PgDn", Marked(t, lineStart(10)), "rows=10", -1, 10},
        {Marked(t, 0), "PgDn S-PgDn", Marked(t, lineStart(20), lineStart(10)), "rows=10", -1, 20},
        {Marked(t, 0), "PgDn S-PgDn PgUp PgUp", Marked(t, 0), "rows=10", -1, 0},
        {Marked(t, 3), "PgUp", Marked(t, 0), "rows=10", -1, 0}, // at the top: offset 0
        // The top cannot move: the end of the text.
        {Marked(t, lineStart(99)), "PgDn", Marked(t, int(t.size())), "rows=10 top=99", -1, 99},
        // Down at the bottom row scrolls by one; Ctrl+Up scrolls and keeps the caret's row.
        {Marked(t, lineStart(9)), "Down", Marked(t, lineStart(10)), "rows=10", -1, 1},
        {Marked(t, lineStart(5)), "C-Down", Marked(t, lineStart(5)), "rows=10", -1, 1},
        {Marked(t, lineStart(5)), "C-Up", Marked(t, lineStart(5)), "rows=10 top=3", -1, 2},
        {Marked(t, lineStart(3)), "Up", Marked(t, lineStart(2)), "rows=10 top=3", -1, 2},
    });
}

// Two models on one document: each follows the other's edits and undo, and an edit made
// through the document alone.
TEST(TextEditModel, ModelsOfOneDocumentFollowEachOther) {
    struct CForward : CTextDocListener {
        std::vector<CTextEditModel*> models;
        void OnRedrawLines(int, int) override {}
        void OnLayoutChanged() override {}
        void OnChangeCount(int) override {}
        void OnTextChanged(const CChange& c) override {
            for (auto* m : models)
                m->FollowChange(c);
        }
    };
    CModelFixture f;
    f.Start("abc\ndef\n|ghi\n", "");
    CTextEditModel b;
    b.m_pDoc = &f.m_doc;
    b.m_metrics = f.m_model.m_metrics;
    b.m_nAnchor = b.m_nCaret = 9; // on the h
    CForward fwd;
    fwd.models = {&f.m_model, &b};
    f.m_doc.AddListener(&fwd);
    f.m_model.m_nCaret = f.m_model.m_nAnchor = 1;
    f.Press("'xy'");
    EXPECT_EQ(b.m_nCaret, 11);
    f.Press("Undo");
    EXPECT_EQ(b.m_nCaret, 9);
    EXPECT_EQ(f.Result(), "a|bc\ndef\nghi\n");
    f.m_doc.InsertText(0, "XY", 2);
    EXPECT_EQ(b.m_nCaret, 11);
    EXPECT_EQ(f.Result(), "XYa|bc\ndef\nghi\n");
    b.TypeChar('Z', false);
    EXPECT_EQ(std::string(f.m_doc.Text()), "XYabc\ndef\ngZhi\n");
    EXPECT_EQ(f.Result(), "XYa|bc\ndef\ngZhi\n");
    f.m_doc.RemoveListener(&fwd);
}

// Switched to UTF-8, a caret or anchor inside a character goes to its start; the bytes stay.
// Back to Windows-1252 nothing moves: every byte is a character there.
TEST(TextEditModel, EncodingSwitchPutsCaretAndAnchorOnCharacterStarts) {
    struct CCase {
        const char* marked; // as Windows-1252
        const char* result; // as UTF-8
    };
    const CCase cases[] = {
        {"a\xC3|\xA9"
         "b\n",
         "a|\xC3\xA9"
         "b\n"},
        {"\xE6\x97|\xA5\n", "|\xE6\x97\xA5\n"},
        {"x\xE6^\x97\xA5y\xF0\x9F\x98|\x80\n", "x^\xE6\x97\xA5y|\xF0\x9F\x98\x80\n"},
        {"\xC3\xA9|\xFF^\x80z\n", "\xC3\xA9|\xFF^\x80z\n"}, // invalid bytes are characters
        {"\xE6\x97|\n", "\xE6\x97|\n"},                     // a cut sequence
    };
    for (const CCase& c : cases) {
        CModelFixture f;
        f.Start(c.marked, "");
        const std::string bytes = f.m_doc.Text();
        f.m_doc.SetEncoding(ETextEncoding::Utf8);
        f.m_model.FollowEncoding();
        EXPECT_EQ(f.Result(), c.result) << c.marked;
        EXPECT_EQ(f.m_model.m_nCaretX, f.m_model.PosToX(f.m_model.m_nCaret)) << c.marked;
        f.m_doc.SetEncoding(ETextEncoding::Windows1252);
        f.m_model.FollowEncoding();
        EXPECT_EQ(f.Result(), c.result) << c.marked;
        EXPECT_EQ(f.m_doc.Text(), bytes);
        EXPECT_EQ(f.m_doc.m_nChanges, 0);
    }
}

TEST(TextEditModel, IndentAndUnindentWholeLines) {
    RunTable({
        // Three whole lines, ending at the start of the fourth.
        {"^a\nb\nc\n|d", "Tab", "^\ta\n\tb\n\tc\n|d"},
        {"a\nb|\nc\n^d", "Tab", "a\n^\tb\n\tc\n|d"}, // backwards
        {"a^b\ncd|", "Tab", "^\tab\n\tcd|"},         // the last line of the text
        {"a|b", "Tab", "a\t|b"},                     // no selection: a tab
        {"a^bc|d", "Tab", "a\t|d"},                  // inside one line: replaced
        {"^a\nb\nc\n|d", "Tab Undo", "|a\nb\nc\nd"},
        {"^a\nb\nc\n|d", "Tab Undo Redo", "\ta\n\tb\n\t|c\nd"},
        {"^\ta\n  b\n\tc\n|d", "S-Tab", "^a\n  b\nc\n|d"},
        {"^\ta\n\tb\n|c", "S-Tab Undo", "|\ta\n\tb\nc"},
        // Inside one line Unindent takes one leading tab off, or does nothing.
        {"\t\tab|c", "S-Tab", "\tab|c"},
        {"\tx^y|", "S-Tab", "x^y|"},
        {"  ab|c", "S-Tab", "  ab|c"},
        {"ab|c", "S-Tab Undo", "ab|c"},
    });
}

TEST(TextEditModel, TabifyAndUntabify) {
    RunTable({
        {"^        x|", "Tabify", "^\t\tx|", "ts=4"},
        {"^\t    x|", "Tabify", "^\t\tx|", "ts=4"}, // the x stays at column 8
        {"^abc x|", "Tabify", "^abc x|", "ts=4"},   // one space before a stop stays
        {"^ab  x|", "Tabify", "^ab\tx|", "ts=4"},
        {"  ^  x|", "Tabify", "  ^\tx|", "ts=4"}, // the run from before the selection
        {"^    a\n    b|\n    c", "Tabify", "^\ta\n\tb|\n    c", "ts=4"},
        {"^        x|", "Tabify", "^\tx|", "ts=8"},
        {"^        x|", "Tabify", "^\t\tx|", "ts=0"}, // a tab size of 0 is the default
        {"^        x|", "Tabify Undo", "|        x", "ts=4"},
        {"^ab\tc|", "Untabify", "^ab  c|", "ts=4"}, // a tab at column 2
        {"a^b\tc|", "Untabify", "a^b  c|", "ts=4"}, // columns from the line start
        {"^\tx\n\t\ty|", "Untabify", "^    x\n        y|", "ts=4"},
        {"^\tx|", "Untabify", "^  x|", "ts=2"},
        {"^ab\tc|", "Untabify Undo", "ab|\tc", "ts=4"},
    });
}

TEST(TextEditModel, TrimAndCase) {
    RunTable({
        {"^  a\n\tb\n|c", "TrimL", "^a\nb\n|c"}, // from offset 0
        {"  a^b\n  c|", "TrimL", "  a^b\nc|"},   // a line starting before the selection
        {"^ab   |", "TrimR", "^ab|"},
        {"^a  \nb\t\n|c", "TrimR", "^a\nb\n|c"},
        {"^a  \nb\t\n|c", "TrimR Undo", "a|  \nb\t\nc"},
        {"x^abc \xe9|y", "Upper", "xABC \xc9|y"},
        {"^\xc0"
         "B\x8a|",
         "Lower",
         "\xe0"
         "b\x9a|"},
        {"^abc|", "Upper Undo", "|abc"},
    });
}

namespace {

std::string ManyLines(int n, const std::string& line) {
    std::string t;
    for (int i = 0; i < n; ++i)
        t += line;
    return t;
}

} // namespace

// Above a few hundred pieces the change goes to the ring as one replaced span: one Undo takes
// it back exactly, and the older records still fit the text.
TEST(TextEditModel, LargeCommandsAreOneUndoStepAndOlderEditsStillUndo) {
    struct CCase {
        const char* line;
        void (CTextEditModel::*command)();
        const char* head; // the first line "zhead" after the command
        const char* changed;
    };
    const CCase cases[] = {
        {"        x\n", &CTextEditModel::Tabify, "zhead\n", "\t\tx\n"},
        {"\t\tx\n", &CTextEditModel::Untabify, "zhead\n", "        x\n"},
        {"x   \n", &CTextEditModel::TrimRight, "zhead\n", "x\n"},
        {"  x\n", &CTextEditModel::TrimLeft, "zhead\n", "x\n"},
        {"\tx\n", &CTextEditModel::Unindent, "zhead\n", "x\n"},
        {"x\n", &CTextEditModel::Indent, "\tzhead\n", "\tx\n"},
    };
    for (const CCase& c : cases) {
        CModelFixture f;
        const std::string text = "head\n" + ManyLines(3000, c.line);
        const std::string after = c.head + ManyLines(3000, c.changed);
        f.Start("|" + text, "ts=4");
        f.Press("'z'"); // an older edit
        f.Press("C-A");
        (f.m_model.*c.command)();
        const std::string t1(f.m_doc.Text());
        EXPECT_TRUE(t1 == after) << c.line << t1.substr(0, 60);
        f.Press("Undo");
        EXPECT_TRUE(std::string(f.m_doc.Text()) == "z" + text) << c.line;
        f.Press("Undo");
        EXPECT_TRUE(std::string(f.m_doc.Text()) == text) << c.line;
        EXPECT_FALSE(f.m_doc.CanUndo()) << c.line;
        f.Press("Redo");
        f.Press("Redo");
        EXPECT_TRUE(std::string(f.m_doc.Text()) == after) << c.line;
    }
}

// In a UTF-8 document every key steps over whole characters; the same bytes in Windows-1252
// step byte by byte. é is C3 A9, € E2 82 AC, 日 E6 97 A5 (two cells wide), FF is invalid.
TEST(TextEditModel, Utf8KeysStepOverWholeCharacters) {
    RunTable({
        {"a\xc3\xa9|b", "Left",
         "a|\xc3\xa9"
         "b",
         "utf8", 1},
        {"\xe6\x97\xa5|", "Left", "|\xe6\x97\xa5", "utf8", 0},
        {"|\xe6\x97\xa5z", "Right", "\xe6\x97\xa5|z", "utf8", 2},
        {"|\xe6\x97\xa5z", "S-Right S-Right", "^\xe6\x97\xa5z|", "utf8", 3},
        {"|\xe6\x97\xa5z", "S-Right S-Right S-Left", "^\xe6\x97\xa5|z", "utf8", 2},
        {"a\xe6\x97\xa5|", "BS", "a|", "utf8"},
        {"a\xe6\x97\xa5|", "BS Undo", "a|\xe6\x97\xa5", "utf8"},
        {"a|\xe2\x82\xac"
         "b",
         "Del", "a|b", "utf8"},
        {"a|\xff\x80"
         "b",
         "Del",
         "a|\x80"
         "b",
         "utf8"}, // an invalid byte is a character of its own
        {"\xff|\xe6\x97\xa5", "Right", "\xff\xe6\x97\xa5|", "utf8"},
        {"\xff\xe6\x97\xa5|", "Left Left", "|\xff\xe6\x97\xa5", "utf8"},
        // Word moves take a non-word character whole.
        {"ab|\xc3\xa9"
         "cd",
         "C-Right", "ab\xc3\xa9|cd", "utf8"},
        {"ab\xc3\xa9|cd", "C-Left",
         "ab|\xc3\xa9"
         "cd",
         "utf8"},
        // Typing puts in the character's bytes; Backspace takes them out again.
        {"|", "'\xc3\xa9\xc3\x9f\xe2\x82\xac\xe6\x97\xa5\xe6\x9c\xac'",
         "\xc3\xa9\xc3\x9f\xe2\x82\xac\xe6\x97\xa5\xe6\x9c\xac|", "utf8", 7},
        {"|", "'\xc3\xa9\xe6\x97\xa5' BS", "\xc3\xa9|", "utf8", 1},
        // Overwrite replaces a whole character, whatever the two lengths.
        {"|\xe6\x97\xa5z", "Ins 'x'", "x|z", "utf8"},
        {"|xyz", "Ins '\xe2\x82\xac'", "\xe2\x82\xac|yz", "utf8"},
        {"|\xc3\xa9z", "Ins '\xe6\x97\xa5'", "\xe6\x97\xa5|z", "utf8"},
        {"|\xc3\xa9z", "Ins '\xe6\x97\xa5' Undo", "|\xc3\xa9z", "utf8"},
        {"a|", "Ins '\xc3\xa9'", "a\xc3\xa9|", "utf8"}, // appends at the end
        // Up and Down keep the x: two cells of 日 are two columns.
        {"\xe6\x97\xa5|x\nabcd", "Down", "\xe6\x97\xa5x\nab|cd", "utf8", 2},
        {"abc|d\nx\xe6\x97\xa5y", "Down", "abcd\nx\xe6\x97\xa5|y", "utf8", 3},
        // The same bytes in Windows-1252: one byte a step.
        {"a\xc3\xa9|b", "Left",
         "a\xc3|\xa9"
         "b"},
        {"a\xe6\x97\xa5|", "BS", "a\xe6\x97|"},
    });
}

// Tabify and Untabify count a UTF-8 character as one column (a wide one as two); case changes
// touch ASCII letters only and leave the sequences whole.
TEST(TextEditModel, Utf8FormatCommandsKeepCharactersWhole) {
    RunTable({
        {"^\xc3\xa9\tx|", "Untabify", "^\xc3\xa9   x|", "utf8 ts=4"},
        {"^\xe6\x97\xa5\tx|", "Untabify", "^\xe6\x97\xa5  x|", "utf8 ts=4"},
        {"^\xc3\xa9\tx|", "Untabify", "^\xc3\xa9  x|", "ts=4"}, // two bytes, two columns
        {"^\xc3\xa9   x|", "Tabify", "^\xc3\xa9\tx|", "utf8 ts=4"},
        {"^ab\xc3\xa9\xc3\x89|", "Upper", "AB\xc3\xa9\xc3\x89|", "utf8"},
        {"^AB\xc3\x89|", "Lower", "ab\xc3\x89|", "utf8"},
    });
}
