#include "text/TextExport.h"

#include "text/TextStore.h"

#include "TextFixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Keywords bold blue, comments green italic, operators red.
CSyntaxList& Syntaxes() {
    static CSyntaxList list = [] {
        CSyntaxList l;
        CSyntax s;
        s.m_default = {0x000000, 0};
        s.m_szOperators = MakeSynString(";()");
        s.m_operator = {0x0000FF, 0};
        CSynKeywordGroup kw;
        kw.SetKeywords({"if", "return"});
        kw.style = {0xFF0000, CTextStyle::Bold};
        s.m_groups = {kw};
        CSynBlock c;
        c.szStart = MakeSynString("/*");
        c.SetStrings({}, {"*/"}, {});
        c.style = {0x008000, CTextStyle::Italic | CTextStyle::Underline};
        s.m_blocks = {c};
        l.Add(s);
        return l;
    }();
    return list;
}

struct Store {
    explicit Store(const std::string& text, int syntax = 0) {
        SetStoreText(s, text, syntax, &Syntaxes());
    }
    std::string Rtf(int a = 0, int b = -1) {
        CStringTarget t;
        WriteRtf(t, s, a, b < 0 ? s.Length() : b, "Mono");
        return t.Str();
    }
    std::string Html(int a = 0, int b = -1) {
        CStringTarget t;
        WriteHtml(t, s, a, b < 0 ? s.Length() : b);
        return t.Str();
    }
    CTextStore s;
};

const std::string kRtfHead = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fmodern Mono;}}{\\colortbl;";

} // namespace

TEST(RtfExport, PlainTextHasOneColourAndAGroupPerRun) {
    Store st("ab  cd");
    EXPECT_EQ(st.Rtf(), kRtfHead + "\\red0\\green0\\blue0;}\n\\f0\\f20"
                                   "{\\cf1 ab}{\\cf1   }{\\cf1 cd}}");
}

TEST(RtfExport, EscapesControlBytesAndKeepsQuotes) {
    struct Case {
        std::string text, body;
    } cases[] = {
        {"\\", "\\\\"}, {"{", "\\{"}, {"}", "\\}"}, {"\"", "\""}, {"'", "'"}, {"\xe9", "\\'e9"},
    };
    for (const auto& c : cases) {
        Store st(c.text);
        EXPECT_EQ(st.Rtf(), kRtfHead + "\\red0\\green0\\blue0;}\n\\f0\\f20{\\cf1 " + c.body + "}}")
            << c.text;
    }
    Store tabs("a\tb\nc");
    const std::string r = tabs.Rtf();
    EXPECT_NE(r.find("\\tab "), std::string::npos);
    EXPECT_NE(r.find("\\par "), std::string::npos);
    EXPECT_EQ(r.find('\t'), std::string::npos);
}

TEST(RtfExport, ColoursInOrderOfFirstUseAndStyleWords) {
    Store st("if /*c*/ x;", 1);
    EXPECT_EQ(st.Rtf(),
              kRtfHead +
                  "\\red0\\green0\\blue255;\\red0\\green0\\blue0;"
                  "\\red0\\green128\\blue0;\\red255\\green0\\blue0;}\n\\f0\\f20"
                  "{\\cf1 \\b if}{\\cf2  }{\\cf3 \\i \\ul /}{\\cf3 \\i \\ul *}{\\cf3 \\i \\ul c}"
                  "{\\cf3 \\i \\ul */}{\\cf2  }{\\cf2 x}"
                  "{\\cf4 ;}}");
}

TEST(RtfExport, RangeCutsRunsAtItsEnds) {
    Store st("return ab;", 1);
    EXPECT_EQ(st.Rtf(2, 8), kRtfHead + "\\red0\\green0\\blue255;\\red0\\green0\\blue0;}\n\\f0\\f20"
                                       "{\\cf1 \\b turn}{\\cf2  }{\\cf2 a}}");
    EXPECT_EQ(st.Rtf(4, 4), kRtfHead + "}\n\\f0\\f20}");
}

TEST(HtmlExport, EscapesAndSixDigitColours) {
    Store st("a<b>&lt;c");
    EXPECT_EQ(st.Html(), "<pre><font color=#000000>a&lt;b&gt;&amp;lt;c</font></pre>");
}

TEST(HtmlExport, BoldKeywordClosedBeforeTheNextStyle) {
    Store st("if /*c*/;", 1);
    // A block's runs share its style record, so they share one font element.
    EXPECT_EQ(st.Html(), "<pre><font color=#0000ff><b>if</b></font>"
                         "<font color=#000000> </font>"
                         "<font color=#008000><i><u>/*c*/</i></u></font>"
                         "<font color=#ff0000>;</font></pre>");
}

TEST(HtmlExport, EmptyRangeIsAnEmptyPre) {
    Store st("abc");
    EXPECT_EQ(st.Html(1, 1), "<pre></pre>");
    EXPECT_EQ(st.Html(1, 2), "<pre><font color=#000000>b</font></pre>");
}

TEST(HtmlExport, PageNamesItsCharacterSet) {
    Store st("\xe9");
    CStringTarget t;
    WriteHtmlPage(t, st.s);
    EXPECT_EQ(t.Str(), "<html><head><meta charset=\"windows-1252\"></head><body>"
                       "<pre><font color=#000000>\xe9</font></pre></body></html>");
}

TEST(FileTarget, TextFormWritesCrLfAndBinaryFormBytes) {
    const std::string dir = ::testing::TempDir();
    for (bool text : {false, true}) {
        const std::string path = dir + "/export_" + (text ? "t" : "b");
        CFileTarget f;
        ASSERT_TRUE(f.Open(path, text));
        f.Append("a\nb\n", 4);
        std::string big(3 << 20, 'x'); // beyond one buffer block
        big[100] = '\n';
        f.Append(big);
        ASSERT_TRUE(f.Close());
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string want = text ? "a\r\nb\r\n" : "a\nb\n";
        want += text ? big.substr(0, 100) + "\r\n" + big.substr(101) : big;
        EXPECT_EQ(ss.str(), want);
    }
    CFileTarget bad;
    EXPECT_FALSE(bad.Open(dir + "/no/such/folder/x.rtf", false));
}
