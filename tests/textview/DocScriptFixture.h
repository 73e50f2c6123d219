// A text document with a view model and a script host that knows it as "Doc".
#pragma once

#include "textview/DocAutomation.h"

#include "syntax/SyntaxList.h"
#include "text/PlovDocCore.h"
#include "textview/TextEditModel.h"
#include "vbscript/ScriptHost.h"
#include "vbscript/VariantOps.h"

#include "OwnedBuffer.h"
#include "TextFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Answers the automation object from plain fields: a test sets the host up by assigning them and
// reads back what was asked of it.
struct CFakeHost : IDocAutomationHost {
    // Not owned. The fixture points it at its own model, and a test sets it to null for a document
    // without a view.
    CTextEditModel* m_pView = nullptr;
    bool m_bVisible = true;
    std::string m_strPath = "/tmp/a.txt";
    // Ids in order of arrival, refused ones included, since RunViewCommand records before it
    // answers.
    std::vector<int> m_vCommands;
    bool m_bHasCommands = true;
    std::vector<std::string> m_vRegErrors;

    CTextEditModel* MacroView() override { return m_pView; }
    bool IsVisible() override { return m_bVisible; }
    void SetVisible(bool b) override { m_bVisible = b; }
    std::string FilePath() override { return m_strPath; }
    void SetFilePath(const std::string& s) override { m_strPath = s; }
    bool RunViewCommand(int nId) override {
        m_vCommands.push_back(nId);
        return m_bHasCommands;
    }
    void ShowRegExpError(const std::string& strText, const std::string& strCaption) override {
        m_vRegErrors.push_back(strCaption + " " + strText);
    }
};

// A document with a view model and a script host that knows "Doc" (members global) and
// "Out.Echo a, b", which writes "a b" as one output line. Texts are written with '|' for the
// caret and '^' for the anchor.
class CDocScriptFixture : public ::testing::Test {
protected:
    // Leaves a working engine but no text yet, so a test calls Start before Run.
    CDocScriptFixture() {
        m_nSyntax = m_list.Add(CSyntax());
        m_doc.m_store.SetSyntaxList(&m_list);
        m_model.m_pDoc = &m_doc;
        m_host.m_pView = &m_model;
        m_script.SetLanguage("VBScript");
        // The last argument makes the members global, so scripts may write GetSize as well as
        // Doc.GetSize. "Out" is added without it and needs its prefix.
        m_script.AddObject("Doc", std::make_shared<CPlovDocAutomation>(m_host), true);
        auto out = std::make_shared<CDispatchTable>();
        out->AddMethod("Echo", [this](const std::vector<CVariant>& a) {
            std::string line;
            for (const CVariant& v : a)
                line += (line.empty() ? "" : " ") + VbToStr(v);
            m_vOutput.push_back(line);
            return CVariant();
        });
        m_script.AddObject("Out", out, false);
    }

    // Without a '|' the caret goes to 0, and without a '^' the anchor goes to the caret, which
    // means no selection.
    void Start(const std::string& marked) {
        const CMarkedText m = ParseMarked(marked);
        const int caret = m.m_nCaret, anchor = m.m_nAnchor;
        m_doc.Clear();
        m_doc.SetText(MallocText(m.m_strText), int(m.m_strText.size()));
        m_doc.m_store.m_nSyntax = m_nSyntax;
        // Comes after both the text and the syntax are set, so that it works from the new values.
        m_doc.m_store.Rebuild();
        m_model.m_nCaret = caret < 0 ? 0 : caret;
        m_model.m_nAnchor = anchor < 0 ? m_model.m_nCaret : anchor;
    }

    // The inverse of Start's notation, with '^' left out when nothing is selected. The later mark
    // goes in first so that the earlier offset still holds: anchor 1 and caret 3 in "abcd" give
    // "abc|d", then "a^bc|d".
    std::string Marked() const {
        std::string t(m_doc.Text(), size_t(m_doc.Length()));
        const int c = m_model.m_nCaret, a = m_model.m_nAnchor;
        if (a != c && a > c)
            t.insert(size_t(a), "^");
        t.insert(size_t(c), "|");
        if (a != c && a < c)
            t.insert(size_t(a), "^");
        return t;
    }

    // Runs the script; "" when it ran, else "number description".
    std::string Run(const std::string& strScript) {
        // Output shows the latest run only; lines of an earlier script would otherwise be joined
        // to it.
        m_vOutput.clear();
        if (m_script.AddCode(strScript))
            return "";
        return std::to_string(m_script.Error().m_nNumber) + " " + m_script.Error().m_strDescription;
    }

    std::string Output() const {
        std::string s;
        for (const std::string& l : m_vOutput)
            s += (s.empty() ? "" : ";") + l;
        return s;
    }

    // Members are destroyed in reverse order, so the list outlives the document that was given its
    // address, and the host outlives the script engine whose "Doc" object refers to it. Keep this
    // order.
    CSyntaxList m_list;
    int m_nSyntax = 0;
    CPlovDocCore m_doc;
    CTextEditModel m_model;
    CFakeHost m_host;
    CScriptHost m_script;
    std::vector<std::string> m_vOutput;
};
