#pragma once

#include "syntax/Syntax.h"
#include "syntax/SyntaxNames.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The application's syntax list: entry 0 stands for no colouring; indices stay fixed once loaded.
class CSyntaxList {
public:
    CSyntaxList();

    // Clears the list and loads every *.syn of dir, in name order so that indices are stable.
    void LoadAll(const std::string& dir);
    // Appends a definition (tests, the syntax editor); returns its index.
    int Add(const CSyntax& syntax);

    int Count() const { return int(m_list.size()); }
    // Entry 0 for an index out of range.
    const CSyntax& At(int index) const {
        return *m_list[index < 0 || index >= Count() ? 0 : size_t(index)];
    }
    CSyntax& Modify(int index) { return *m_list.at(size_t(index)); }

    int SyntaxForExtension(std::string ext) const;
    // By the file's whole name, then by the "#!" interpreter of its first line, then by its
    // extension.
    int SyntaxForName(const std::string& fileName, std::string_view firstLine) const;
    // Index of the definition whose file path is given, or -1 when it is none of ours.
    int SyntaxForFile(const std::string& path, const std::string& appDir) const;

    // The list the application loads at start.
    static CSyntaxList& App();

private:
    void LoadNames(const std::string& dir);
    int IndexOfName(const std::string& syntaxName) const;

    std::vector<std::unique_ptr<CSyntax>> m_list;
    std::vector<CSyntaxNameEntry> m_names;
};
