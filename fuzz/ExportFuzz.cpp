// The RTF and HTML writers over a coloured text, read back: what a plain reader takes from
// them is the text, byte for byte (after the scanner's case correction of keywords).
#include "CSample.h"
#include "FuzzInput.h"
#include "TextFixtures.h"
#include "text/TextExport.h"

namespace {

// The text of the writer's RTF: control words skipped but \tab and \par, escapes decoded.
std::string ReadRtf(const std::string& rtf) {
    const size_t body = rtf.find("}\n\\f0\\f20");
    FUZZ_CHECK(body != std::string::npos);
    std::string out;
    for (size_t i = body + 9; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{' || c == '}' || c == '\n' || c == '\r')
            continue;
        if (c != '\\') {
            out += c;
            continue;
        }
        FUZZ_CHECK(i + 1 < rtf.size());
        const char d = rtf[++i];
        if (d == '\\' || d == '{' || d == '}') {
            out += d;
        } else if (d == '\'') {
            FUZZ_CHECK(i + 2 < rtf.size());
            out += char(std::stoi(rtf.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            size_t j = i;
            while (j < rtf.size() &&
                   ((rtf[j] >= 'a' && rtf[j] <= 'z') || (rtf[j] >= '0' && rtf[j] <= '9')))
                ++j;
            const std::string word = rtf.substr(i, j - i);
            FUZZ_CHECK(!word.empty());
            if (word == "tab")
                out += '\t';
            else if (word == "par")
                out += '\n';
            i = j < rtf.size() && rtf[j] == ' ' ? j : j - 1;
        }
    }
    return out;
}

// The text of the writer's HTML: tags dropped, the three entities decoded.
std::string ReadHtml(const std::string& html) {
    FUZZ_CHECK(html.rfind("<pre>", 0) == 0);
    std::string out;
    for (size_t i = 0; i < html.size(); ++i) {
        if (html[i] == '<') {
            const size_t e = html.find('>', i);
            FUZZ_CHECK(e != std::string::npos);
            i = e;
        } else if (html[i] == '&') {
            const size_t e = html.find(';', i);
            FUZZ_CHECK(e != std::string::npos);
            const std::string ent = html.substr(i, e - i + 1);
            FUZZ_CHECK(ent == "&lt;" || ent == "&gt;" || ent == "&amp;");
            out += ent == "&lt;" ? '<' : ent == "&gt;" ? '>' : '&';
            i = e;
        } else {
            out += html[i];
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CFuzzInput in(data, size);
    static CSyntaxList list = [] {
        CSyntaxList l;
        CSyntax c = SampleCSyntax();
        c.m_bCaseSensitive = false;
        c.m_bAutoCase = true; // the scanner corrects keywords in the text as it goes
        l.Add(c);
        return l;
    }();
    const int syntax = int(in.Int(1));
    std::string text = in.Bytes(1500);
    for (char& c : text)
        if (!c || c == '\r')
            c = ' '; // the buffer holds neither
    const int n = int(text.size());
    const int start = int(in.Int(uint32_t(n))), end = start + int(in.Int(uint32_t(n - start)));
    CTextStore store;
    SetStoreText(store, text, syntax, &list);
    CStringTarget rtf, html;
    WriteRtf(rtf, store, start, end, "Courier New");
    WriteHtml(html, store, start, end);
    const std::string want(store.Text() + start, size_t(end - start));
    FUZZ_CHECK(ReadRtf(rtf.Str()) == want);
    FUZZ_CHECK(ReadHtml(html.Str()) == want);
    return 0;
}
