/*
 * Ties the edit core to the framework's document: commands go down to m_core, and the core's
 * notices come back through the listener methods and go on to the views as hints and signals. The
 * document is itself a listener of its member m_core, from the constructor to the destructor.
 */
#include "text/PlovDoc.h"

#include "text/TextPropertiesDlg.h"

#include "framework/AppSettings.h"
#include "framework/Ids.h"
#include "framework/View.h"

CPlovDoc::CPlovDoc(QObject* pParent) : CFileDocument(pParent) {
    m_core.m_nTabSize = AppSettings().Get().m_nTabSize;
    connect(&AppSettings(), &CAppSettings::changed, this, [this](ESetting id) {
        if (id != ESetting::TabSize)
            return;
        m_core.m_nTabSize = AppSettings().Get().m_nTabSize;
        m_core.RedrawLines(0, -1);
    });
    m_core.AddListener(this);
    RegisterCommands();
}

CPlovDoc::~CPlovDoc() {
    m_core.RemoveListener(this);
}

void CPlovDoc::RegisterCommands() {
    OnCommand(ID_VIEW_BIGGERFONT, [this] { m_core.EnlargeFont(); });
    OnCommand(ID_BOOKMARK_REMOVEALL, [this] { m_core.RemoveAllBookmarks(); });
    OnCommand(ID_FILE_SAVE, [this] { DoFileSave(); });
    OnCommand(ID_FILE_SAVE_AS, [this] { DoSave(QString()); });
    OnCommand(ID_VIEW_PROPERTIES, [this] {
        QWidget* pParent = GetViews().isEmpty() ? nullptr : GetViews().first()->window();
        CTextPropertiesDlg(this, pParent).exec();
    });
    // Undo and Redo in the core need a caller's selection, so only their enabled state is handled
    // here.
    OnUpdate(ID_EDIT_UNDO, [this](CCmdUI& ui) { ui.Enable(m_core.CanUndo()); });
    OnUpdate(ID_EDIT_REDO, [this](CCmdUI& ui) { ui.Enable(m_core.CanRedo()); });
}

void CPlovDoc::OnRedrawLines(int first, int last) {
    // The range lives on the stack, so a view must not keep the hint pointer after its update
    // returns.
    CLineRange range{first, last};
    UpdateAllViews(nullptr, HintRedrawLines, &range);
    emit linesChanged(first, last);
}

void CPlovDoc::OnLayoutChanged() {
    UpdateAllViews(nullptr, HintLayout);
    emit layoutChanged();
}

void CPlovDoc::OnFontsChanged() {
    UpdateAllViews(nullptr, HintFonts);
    emit fontsChanged();
}

void CPlovDoc::OnEncodingChanged() {
    UpdateAllViews(nullptr, HintEncoding);
}

void CPlovDoc::OnTextChanged(const CChange& change) {
    // The cast only fits the hint parameter's type; views must treat the change as read-only.
    UpdateAllViews(nullptr, HintTextChanged, const_cast<CChange*>(&change));
}

void CPlovDoc::OnChangeCount(int nChanges) {
    SetChanges(nChanges);
}

void CPlovDoc::SetCounter(int nChanges) {
    m_core.m_nChanges = nChanges;
    SetChanges(nChanges);
}

void CPlovDoc::DeleteContents() {
    m_core.Clear();
    // Clear sets the core's count to 0 without calling OnChangeCount, so the framework has to be
    // told here.
    SetChanges(0);
}
