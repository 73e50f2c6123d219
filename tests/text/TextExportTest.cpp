/*
 * Compares the RTF and HTML written from a CTextStore with exact expected strings, then checks the
 * file target that such output can be sent to. Store loads a text under one of the shared syntaxes
 * and exports a range of it into a string. Colours, styles and run borders come from the syntax,
 * while the store's encoding decides how bytes above 0x7F are written. For the encoding tests
 * RtfText and HtmlText strip the markup so that just the characters are compared.
 */
#include "text/TextExport.h"

#include "text/TextStore.h"

#include "TextFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Keywords bold blue, comments green italic, operators red.
CSyntaxList& Syntaxes() {
    // Built on the first call and kept until the program ends, because each store is given a
    // pointer to this list. The added syntax is the one the tests select as 1; 0 gives plain text.
    static CSyntaxList list = [] {
        CSyntaxList l;
        CSyntax s;
        s.m_default = {0x000000, 0};
        s.m_szOperators = MakeSynString(";()");
        // Red is in the low byte: 0x0000FF comes out as \red255 and as #ff0000, and the keywords'
        // 0xFF0000 as blue.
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
        // A negative b stands for the end of the text. Otherwise the range runs from a up to, but
        // not including, b.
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

// The lone semicolon after \colortbl is the table's empty entry 0, so the first colour used is
// \cf1.
const std::string kRtfHead = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fmodern Mono;}}{\\colortbl;";

} // namespace

TEST(RtfExport, PlainTextHasOneColourAndAGroupPerRun) {
    // The space after \cf1 ends the control word and is not text. The middle group therefore shows
    // three spaces for a run of two.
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
    // Tab and LF become control words, each with its closing space, and no raw tab byte may remain
    // in the output.
    Store tabs("a\tb\nc");
    const std::string r = tabs.Rtf();
    EXPECT_NE(r.find("\\tab "), std::string::npos);
    EXPECT_NE(r.find("\\par "), std::string::npos);
    EXPECT_EQ(r.find('\t'), std::string::npos);
}

TEST(RtfExport, ColoursInOrderOfFirstUseAndStyleWords) {
    // The colour table is filled as runs appear: blue for "if", black for the space, green for the
    // comment, red for the semicolon. The later space and x reuse entry 2 instead of adding black
    // again.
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
    // Positions 2 to 7 are "turn", the space and "a". The cut keyword keeps its bold blue, and red
    // is missing from the table because the semicolon lies outside the range.
    Store st("return ab;", 1);
    EXPECT_EQ(st.Rtf(2, 8), kRtfHead + "\\red0\\green0\\blue255;\\red0\\green0\\blue0;}\n\\f0\\f20"
                                       "{\\cf1 \\b turn}{\\cf2  }{\\cf2 a}}");
    EXPECT_EQ(st.Rtf(4, 4), kRtfHead + "}\n\\f0\\f20}");
}

TEST(HtmlExport, EscapesAndSixDigitColours) {
    // An entity already in the text is ordinary text: its ampersand is escaped too, so "&lt;"
    // becomes "&amp;lt;".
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
    // The empty range writes no font element at all; one character gets a complete one.
    Store st("abc");
    EXPECT_EQ(st.Html(1, 1), "<pre></pre>");
    EXPECT_EQ(st.Html(1, 2), "<pre><font color=#000000>b</font></pre>");
}

TEST(HtmlExport, PageNamesItsCharacterSet) {
    // The byte goes out unchanged, so the page is readable only if its charset names the store's
    // encoding.
    Store st("\xe9");
    CStringTarget t;
    WriteHtmlPage(t, st.s);
    EXPECT_EQ(t.Str(), "<html><head><meta charset=\"windows-1252\"></head><body>"
                       "<pre><font color=#000000>\xe9</font></pre></body></html>");
}

// The texts of an RTF body's groups, their heads and braces left out.
std::string RtfText(const std::string& rtf) {
    // The search string is 7 characters long, so the scan starts at the first group. Skipping 5
    // characters plus the loop's own step also drops the space after \cf1. A brace behind a
    // backslash is text and stays, together with its backslash.
    std::string text;
    for (size_t i = rtf.find("\\f0\\f20") + 7; i < rtf.size(); ++i) {
        if (rtf.compare(i, 5, "{\\cf1") == 0)
            i += 5;
        else if (rtf[i] != '}' || rtf[i - 1] == '\\')
            text += rtf[i];
    }
    return text;
}

// Removes every occurrence of each tag but leaves entities as they are. It knows the black font
// tag alone, so it suits unstyled text.
std::string HtmlText(std::string html) {
    for (const char* tag : {"<pre>", "</pre>", "<font color=#000000>", "</font>"})
        for (size_t at; (at = html.find(tag)) != std::string::npos;)
            html.erase(at, std::strlen(tag));
    return html;
}

// A UTF-8 document's characters: \uN? in RTF (N signed 16-bit, surrogate pairs past U+FFFF),
// the UTF-8 itself in HTML; a byte outside any sequence is U+FFFD in both.
TEST(Utf8Export, CharactersInBothFormats) {
    // Values above 0x7FFF wrap by 65536: U+FF21 is 65313 - 65536 = -223, and U+FFFD gives -3.
    // U+1D11E is split into D834 and DD1E, which become -10188 and -8930. The question mark is
    // what a reader without Unicode support shows instead.
    struct Case {
        std::string text, rtf, html;
    } cases[] = {
        {"caf\xc3\xa9", "caf\\u233?", "caf\xc3\xa9"},
        {"\xe2\x82\xac", "\\u8364?", "\xe2\x82\xac"},
        {"\xe6\x97\xa5", "\\u26085?", "\xe6\x97\xa5"},
        {"\xef\xbc\xa1", "\\u-223?", "\xef\xbc\xa1"},                    // U+FF21, above 0x7FFF
        {"\xf0\x9d\x84\x9e", "\\u-10188?\\u-8930?", "\xf0\x9d\x84\x9e"}, // U+1D11E
        {"a\xff"
         "b",
         "a\\u-3?b",
         "a\xef\xbf\xbd"
         "b"},
        {"\xc3", "\\u-3?", "\xef\xbf\xbd"}, // cut at the end
        {"{\xc3\xa9}<", "\\{\\u233?\\}<", "{\xc3\xa9}&lt;"},
        {"\xef\xbb\xbfx\xc3\xa9", "x\\u233?", "x\xc3\xa9"}, // the mark is the file's
    };
    for (const auto& c : cases) {
        Store st(c.text);
        // The encoding is set after loading, so the same bytes are exported twice and any
        // difference comes from the export.
        st.s.m_eEncoding = ETextEncoding::Utf8;
        EXPECT_EQ(RtfText(st.Rtf()), c.rtf) << st.Rtf();
        EXPECT_EQ(HtmlText(st.Html()), c.html) << c.text;
        // Windows-1252 documents keep every byte as \'hh and as it is.
        st.s.m_eEncoding = ETextEncoding::Windows1252;
        EXPECT_EQ(st.Rtf().find("\\u"), std::string::npos);
        // One row holds a character that HTML must escape; the others come back byte for byte,
        // including the leading mark, which the UTF-8 export leaves out.
        EXPECT_EQ(HtmlText(st.Html()), c.text == "{\xc3\xa9}<" ? "{\xc3\xa9}&lt;" : c.text);
    }
}

TEST(Utf8Export, SequenceCutByTheRangeIsReplacementAndPageSaysUtf8) {
    Store st("\xc3\xa9t\xc3\xa9");
    st.s.m_eEncoding = ETextEncoding::Utf8;
    // From inside the first character its second byte stands alone; so does the last one's
    // first byte when the range ends inside it.
    EXPECT_EQ(HtmlText(st.Html(1, 4)), "\xef\xbf\xbdt\xef\xbf\xbd");
    // The range ends between the last character's two bytes, so the first character is whole and
    // the last one becomes U+FFFD.
    EXPECT_EQ(RtfText(st.Rtf(0, 4)), "\\u233?t\\u-3?");
    CStringTarget t;
    WriteHtmlPage(t, st.s);
    EXPECT_EQ(t.Str(), "<html><head><meta charset=\"utf-8\"></head><body>"
                       "<pre><font color=#000000>\xc3\xa9t\xc3\xa9</font></pre></body></html>");
}

TEST(FileTarget, TextFormWritesCrLfAndBinaryFormBytes) {
    const std::string dir = ::testing::TempDir();
    // Both modes get the same input. Text mode puts a CR before each LF; binary mode writes the
    // bytes as given.
    for (bool text : {false, true}) {
        const std::string path = dir + "/export_" + (text ? "t" : "b");
        CFileTarget f;
        ASSERT_TRUE(f.Open(path, text));
        f.Append("a\nb\n", 4);
        std::string big(3 << 20, 'x'); // beyond one buffer block
        // An LF inside the large block shows that the conversion also works there, not just in
        // short appends.
        big[100] = '\n';
        f.Append(big);
        ASSERT_TRUE(f.Close());
        // Opened as binary so that reading does not translate the line ends under test.
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string want = text ? "a\r\nb\r\n" : "a\nb\n";
        want += text ? big.substr(0, 100) + "\r\n" + big.substr(101) : big;
        EXPECT_EQ(ss.str(), want);
    }
    // Open does not create missing folders; it reports failure.
    CFileTarget bad;
    EXPECT_FALSE(bad.Open(dir + "/no/such/folder/x.rtf", false));
}
