/*
 * Splits the macro file's text into lines and, in one pass, collects the procedures and builds the
 * code for the script. A comment block directly below a Sub line becomes that procedure's
 * description. The other functions find an entry by the start of its name and compose the text of
 * a new procedure in the same layout the parser reads.
 */
#include "tools/MacroFile.h"

#include "common/CharClass.h"

namespace {

std::string_view TrimLeft(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    return s.substr(i);
}

// The next line of text from nPos without its line end; nPos moves past it.
std::string_view NextLine(std::string_view text, size_t& nPos) {
    const size_t nEnd = text.find('\n', nPos);
    std::string_view line = text.substr(nPos, nEnd == std::string_view::npos ? nEnd : nEnd - nPos);
    // A last line without LF moves nPos beyond the end: for "abc" it becomes 4, which ends the
    // loop in ParseMacroFile().
    nPos = nEnd == std::string_view::npos ? text.size() + 1 : nEnd + 1;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

std::string ProcName(std::string_view rest) {
    size_t n = 0;
    while (n < rest.size() && CharClass::IsWord(static_cast<unsigned char>(rest[n])))
        ++n;
    return std::string(rest.substr(0, n));
}

} // namespace

CMacroFile ParseMacroFile(std::string_view text) {
    CMacroFile file;
    CMacroProc* pOpen = nullptr; // the procedure whose description is still being read
    for (size_t nPos = 0; nPos <= text.size();) {
        if (nPos == text.size())
            break; // a last line end is not followed by another line
        const std::string_view line = NextLine(text, nPos);
        file.m_strCode += '\n';
        file.m_strCode += line;
        const std::string_view t = TrimLeft(line);
        if (t.substr(0, 4) == "Sub ") {
            file.m_vProcs.push_back({ProcName(TrimLeft(t.substr(4))), {}});
            // push_back() may move the entries, so the pointer is taken anew after each one.
            pOpen = &file.m_vProcs.back();
        } else if (pOpen && !t.empty() && t[0] == '\'') {
            pOpen->m_strDescription.append(t.substr(1)).append("\r\n");
        } else {
            // Any other line, even a blank one, closes the description; later comments are code
            // only.
            pOpen = nullptr;
        }
    }
    return file;
}

int MacroIndexOf(const std::vector<CMacroProc>& vProcs, std::string_view strName) {
    // An empty name would match every entry as a prefix.
    if (strName.empty())
        return 0;
    for (size_t i = 0; i < vProcs.size(); ++i)
        if (std::string_view(vProcs[i].m_strName).substr(0, strName.size()) == strName)
            return int(i);
    return 0;
}

CNewMacroText NewMacroText(std::string_view strName, std::string_view strDescription) {
    CNewMacroText t;
    t.m_strHead = "\nSub ";
    // For name "A" and description "x", CR LF, "y", the head is "\nSub A()\n\t'x\n\t'y\n\t": each
    // description line gets its own apostrophe, and the caret lands on an indented line.
    t.m_strHead.append(strName).append("()\n\t'");
    for (size_t i = 0; i < strDescription.size(); ++i) {
        const char c = strDescription[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < strDescription.size() && strDescription[i + 1] == '\n')
                ++i;
            t.m_strHead += "\n\t'";
        } else {
            t.m_strHead += c;
        }
    }
    t.m_strHead += "\n\t";
    t.m_strTail = "\nEnd Sub\n";
    return t;
}
