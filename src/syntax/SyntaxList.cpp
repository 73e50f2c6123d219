/*
 * Finds which syntax definition colours a file, from a list read out of two folders. LoadAll fills
 * m_list before m_names, because a names entry is kept only when its syntax has been loaded. The
 * lookups answer with an index into m_list; 0 stands for no colouring, so searches by definition
 * name start at 1.
 */
#include "syntax/SyntaxList.h"

#include "common/CharClass.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

CSyntaxList::CSyntaxList() {
    m_list.push_back(std::make_unique<CSyntax>());
}

CSyntaxList& CSyntaxList::App() {
    static CSyntaxList list;
    return list;
}

namespace {

// An unreadable folder ends the loop through ec instead of throwing, and the names found up to
// then are kept.
void AddSynNames(const std::string& dir, std::vector<std::string>& names) {
    if (dir.empty())
        return;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() == ".syn" && it->is_regular_file(ec))
            names.push_back(p.stem().string());
    }
}

} // namespace

// A definition in userDir takes the place of the one with the same name in dir. With cpp and java
// in dir, and cpp and zig in userDir, the names become cpp, java, zig at 1, 2, 3 if all of them
// load. References got from At or Modify end here, as the old entries are destroyed.
void CSyntaxList::LoadAll(const std::string& dir, const std::string& userDir) {
    m_list.clear();
    m_list.push_back(std::make_unique<CSyntax>());
    std::vector<std::string> names;
    AddSynNames(dir, names);
    AddSynNames(userDir, names);
    // Directory order is unspecified; sorting fixes the indices and puts equal names side by side,
    // which unique needs.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const auto& name : names) {
        auto s = std::make_unique<CSyntax>();
        bool bLoaded = !userDir.empty() && s->Load(userDir, name);
        if (!bLoaded) {
            // Drops whatever the failed attempt left in s before the second one.
            s->Reset();
            bLoaded = s->Load(dir, name);
        }
        if (bLoaded)
            m_list.push_back(std::move(s));
    }
    LoadNames(dir);
}

void CSyntaxList::LoadNames(const std::string& dir) {
    m_names.clear();
    std::ifstream f(fs::path(dir) / kSyntaxNamesFile, std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    // A missing file gives empty text and so no entries.
    for (CSyntaxNameEntry& e : ParseSyntaxNames(text.str()))
        if (IndexOfName(e.m_strSyntax) > 0)
            m_names.push_back(std::move(e));
}

int CSyntaxList::IndexOfName(const std::string& syntaxName) const {
    for (size_t i = 1; i < m_list.size(); ++i)
        if (SynView(m_list[i]->m_szName) == syntaxName)
            return int(i);
    return 0;
}

int CSyntaxList::SyntaxForName(const std::string& fileName, std::string_view firstLine) const {
    for (const CSyntaxNameEntry& e : m_names)
        if (!e.m_bInterpreter && e.m_strValue == fileName)
            return IndexOfName(e.m_strSyntax);
    if (const std::string program = ShebangInterpreter(firstLine); !program.empty())
        for (const CSyntaxNameEntry& e : m_names)
            if (e.m_bInterpreter && e.m_strValue == program)
                return IndexOfName(e.m_strSyntax);
    // a.tar.gz gives gz; a name without a dot gives an empty extension and so entry 0.
    const size_t dot = fileName.rfind('.');
    return SyntaxForExtension(dot == std::string::npos ? std::string() : fileName.substr(dot + 1));
}

int CSyntaxList::Add(const CSyntax& syntax) {
    m_list.push_back(std::make_unique<CSyntax>(syntax));
    return int(m_list.size()) - 1;
}

int CSyntaxList::SyntaxForExtension(std::string ext) const {
    if (ext.empty())
        return 0;
    for (auto& c : ext)
        c = char(CharClass::Fold(static_cast<unsigned char>(c)));
    // The dots on both sides make the match a whole one: .h. is not found inside .hpp. and the
    // first definition in list order wins.
    const std::string key = "." + ext + ".";
    for (size_t i = 0; i < m_list.size(); ++i)
        if (SynView(m_list[i]->m_szExtensions).find(key) != std::string_view::npos)
            return int(i);
    return 0;
}

int CSyntaxList::SyntaxForFile(const std::string& path, const std::string& appDir) const {
    if (appDir.empty() || path.compare(0, appDir.size(), appDir) != 0)
        return -1;
    const std::string base = fs::path(path).stem().string();
    for (size_t i = 1; i < m_list.size(); ++i)
        if (SynView(m_list[i]->m_szName) == base)
            return int(i);
    return -1;
}
