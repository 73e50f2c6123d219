/*
 * Turns text files of VBScript cases into a table of scripts with expected results, and builds the
 * host those scripts run against. Loading finds the case files, cuts each one into cases at "### "
 * headers, and splits each case at "---" into script and expectation. The host side registers
 * script objects and replaces dialogs and clock with fixed answers, so a run gives the same output
 * each time. Echo and both dialogs append to one output list, which keeps their lines in the order
 * the script caused them.
 */
#include "ScriptCases.h"

#include "vbscript/DispatchTable.h"
#include "vbscript/VariantOps.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// A missing argument adds no text but keeps its separator, so 1, missing, 3 joined with a space
// gives "1", two spaces, "3".
std::string Join(const std::vector<CVariant>& vArgs, const char* pszSep) {
    std::string s;
    for (size_t i = 0; i < vArgs.size(); ++i) {
        if (i)
            s += pszSep;
        if (!vArgs[i].IsMissing())
            s += VbToStr(vArgs[i]);
    }
    return s;
}

std::string Describe(const CVariant& v) {
    return v.IsMissing()                     ? "missing"
           : v.IsString()                    ? "String"
           : v.Type() == CVariant::vtInteger ? "Integer"
           : v.Type() == CVariant::vtDouble  ? "Double"
                                             : "other";
}

// A host collection that For Each walks.
class CColors : public CDispatchTable {
public:
    CColors() : CDispatchTable("Colors") {}
    bool Enumerate(std::vector<CVariant>& vItems) override {
        for (const char* psz : {"red", "green", "blue"})
            vItems.push_back(CVariant::String(psz));
        return true;
    }
};

std::shared_ptr<CDispatchTable> MakeDoc() {
    auto doc = std::make_shared<CDispatchTable>("Doc");
    // The Self handler is stored inside doc, so capturing a shared_ptr there would form a cycle
    // and doc would never be freed.
    std::weak_ptr<CDispatchTable> weak = doc;
    // Getter and setter share this string, which lives as long as they do; each MakeDoc call
    // starts again at "untitled".
    auto name = std::make_shared<std::string>("untitled");
    doc->AddMethod("GetSize", [](const std::vector<CVariant>&) { return CVariant::Long(42); });
    doc->AddMethod("Add", [](const std::vector<CVariant>& a) {
        const CVariant& x = ArgOrMissing(a, 0);
        const CVariant& y = ArgOrMissing(a, 1);
        // Only a missing second argument gets a default: 5 alone gives 15, while a missing first
        // with 5 gives "missing+5".
        if (x.IsMissing())
            return CVariant::String("missing+" + VbToStr(y));
        return VbBinary(opAdd, x, y.IsMissing() ? CVariant::Integer(10) : y);
    });
    doc->AddMethod("Describe", [](const std::vector<CVariant>& a) {
        return CVariant::String(Describe(ArgOrMissing(a, 0)) + "," + Describe(ArgOrMissing(a, 1)));
    });
    doc->AddMethod("Fail", [](const std::vector<CVariant>& a) -> CVariant {
        RaiseAutomationError(VbToLong(ArgOrMissing(a, 0)), VbToStr(ArgOrMissing(a, 1)));
    });
    // The fixed text shows that a call reached this member and not VBScript's built-in Len.
    doc->AddMethod("Len",
                   [](const std::vector<CVariant>&) { return CVariant::String("member Len"); });
    doc->AddMethod("Self",
                   [weak](const std::vector<CVariant>&) { return CVariant::Object(weak.lock()); });
    doc->AddProperty(
        "Name", [name](const std::vector<CVariant>&) { return CVariant::String(*name); },
        [name](const std::vector<CVariant>&, const CVariant& v) { *name = VbToStr(v); });
    doc->AddProperty("Items", [](const std::vector<CVariant>& a) {
        return CVariant::String("item" + VbToStr(ArgOrMissing(a, 0)));
    });
    return doc;
}

// Without a "---" line everything is script and no output is expected. An expectation line "!13
// (2, 1) src: text" sets error number 13 and tail "(2, 1) src: text".
void ParseCase(CScriptCase& c, const std::vector<std::string>& vLines) {
    auto sep = std::find(vLines.begin(), vLines.end(), "---");
    for (auto it = vLines.begin(); it != sep; ++it)
        c.m_strScript += *it + "\n";
    for (auto it = sep == vLines.end() ? sep : sep + 1; it != vLines.end(); ++it) {
        if (!it->empty() && (*it)[0] == '!') {
            c.m_bError = true;
            size_t nSpace = it->find(' ');
            c.m_nErrorNumber = std::atoi(it->substr(1, nSpace - 1).c_str());
            c.m_strErrorTail = it->substr(nSpace + 1);
        } else {
            c.m_vOutput.push_back(*it);
        }
    }
    // Blank lines before the next header land in the expected output, so trailing ones are
    // dropped; a case therefore cannot expect output that ends in blank lines.
    while (!c.m_vOutput.empty() && c.m_vOutput.back().empty())
        c.m_vOutput.pop_back();
}

void LoadFile(const std::filesystem::path& path, std::vector<CScriptCase>& vCases) {
    std::ifstream in(path);
    std::string line;
    std::vector<std::string> vLines;
    CScriptCase c;
    // Closes the current case and starts an empty one. An empty name means no header has been read
    // yet, so text above the first header is discarded.
    auto flush = [&] {
        if (!c.m_strName.empty()) {
            ParseCase(c, vLines);
            vCases.push_back(c);
        }
        vLines.clear();
        c = CScriptCase();
        c.m_strFile = path.filename().string();
    };
    while (std::getline(in, line)) {
        if (line.rfind("### ", 0) == 0) {
            flush();
            c.m_strName = line.substr(4);
            const std::string tag = " [engine]";
            // The tag counts only at the end of the name and after at least one other character:
            // "Foo [engine]" becomes "Foo" with the flag set.
            if (c.m_strName.size() > tag.size() &&
                c.m_strName.compare(c.m_strName.size() - tag.size(), tag.size(), tag) == 0) {
                c.m_bEngineOnly = true;
                c.m_strName.resize(c.m_strName.size() - tag.size());
            }
        } else {
            vLines.push_back(line);
        }
    }
    // No header follows the last case, so it must be closed here.
    flush();
}

} // namespace

std::vector<CScriptCase> LoadScriptCases() {
    const char* pszSource = std::getenv("ZANDREL_SOURCE_DIR");
    std::filesystem::path dir =
        std::filesystem::path(pszSource ? pszSource : ".") / "tests/vbscript/cases";
    std::vector<std::filesystem::path> vFiles;
    std::error_code ec;
    // With the error code overload, a directory that cannot be opened yields an empty case list
    // instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().string().ends_with(".vbs.txt"))
            vFiles.push_back(e.path());
    // Directory iteration order is unspecified; sorting keeps the case order stable.
    std::sort(vFiles.begin(), vFiles.end());
    std::vector<CScriptCase> vCases;
    for (const auto& f : vFiles)
        LoadFile(f, vCases);
    return vCases;
}

// The handlers capture this, so the object must stay at its address while scripts can run; a
// copy's handlers would still write to the original.
CTestHost::CTestHost() {
    m_host.SetLanguage("VBScript");
    m_host.SetSourceName("vbsrun");
    auto wscript = std::make_shared<CDispatchTable>("WScript");
    wscript->AddMethod("Echo", [this](const std::vector<CVariant>& a) {
        m_vOutput.push_back(Join(a, " "));
        return CVariant();
    });
    m_host.AddObject("WScript", wscript, false);
    m_host.AddObject("Doc", MakeDoc(), true);
    m_host.AddObject("Colors", std::make_shared<CColors>(), false);
    CVbRuntime& rt = m_host.Runtime();
    rt.m_fnMsgBox = [this](const std::string& strPrompt, int nButtons,
                           const std::string& strTitle) {
        m_vOutput.push_back("MsgBox " + strPrompt + "|" + std::to_string(nButtons) + "|" +
                            strTitle);
        // The match is exact: 4 answers 6, but 4 combined with another flag, such as 36, answers
        // 1.
        return nButtons == 4 ? 6 : 1;
    };
    rt.m_fnInputBox = [this](const std::string& strPrompt, const std::string& strTitle,
                             const std::string& strDefault) -> std::optional<std::string> {
        m_vOutput.push_back("InputBox " + strPrompt + "|" + strTitle + "|" + strDefault);
        // The prompt is logged before this test, so a cancelled box still leaves its output line.
        if (strPrompt == "cancel")
            return std::nullopt;
        return "typed " + strDefault;
    };
    // Time is the fraction of a day: 09:30:15 is 34215 seconds, about 0.396. Dividing by the
    // integer 86400 would truncate it to 0.
    rt.m_fnClock = [] { return VbMakeDate(2024, 3, 5) + (9 * 3600 + 30 * 60 + 15) / 86400.0; };
}
