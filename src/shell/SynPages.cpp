/*
 * Provides the pages that edit a syntax: its general settings, one block, one keyword group, and
 * the information pages for blocks and keywords. An editing page works in a pair of calls: Load
 * fills the controls from a record, and Store copies them back into one, so edits stay in the
 * controls until Store is called. Delimiter sequences are shown in escape form and decoded on the
 * way back. String lists sit in a CSynListField, which opens the add-items dialog and remembers
 * whether anything changed, so that Store leaves unedited lists alone.
 */
#include "shell/SynPages.h"

#include "framework/ControlId.h"
#include "framework/Ids.h"
#include "framework/MenuButton.h"
#include "framework/MenuPieces.h"
#include "framework/Unescape.h"
#include "shell/SynAddItemsDlg.h"
#include "shell/SynStyleBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Latin-1 maps each byte to one character, so whatever bytes a syntax holds pass through this
// function and ToSyn unchanged. Text typed outside Latin-1 has no such byte and cannot be kept.
QString FromSyn(std::string_view s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}
std::string ToSyn(const QString& s) {
    return s.toLatin1().toStdString();
}

// The limit counts characters as typed; in a field that shows escape forms, it applies to the
// escaped text.
QLineEdit* NewEdit(int nId, int nMax = 31) {
    auto* pEdit = WithControlId(new QLineEdit, nId);
    pEdit->setMaxLength(nMax);
    return pEdit;
}

// Copies the first n entries; the count is kept apart from the array, and with n of 0 the pointer
// is not read.
std::vector<std::string> Strings(const CSynString* p, uint32_t n) {
    std::vector<std::string> v;
    for (uint32_t i = 0; i < n; ++i)
        v.emplace_back(SynView(p[i]));
    return v;
}

// The field takes the spare width, and the layout makes both widgets children of the new row,
// which the caller places.
QWidget* WithButton(QWidget* pField, QWidget* pButton) {
    auto* pRow = new QWidget;
    auto* pLayout = new QHBoxLayout(pRow);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(pField, 1);
    pLayout->addWidget(pButton);
    return pRow;
}

} // namespace

// The style names stand in the order default, number, operator. Load and Store rely on the same
// order, so a change here must be made in all three places.
CSynGeneralPage::CSynGeneralPage(QWidget* pParent)
    : QWidget(pParent), m_pName(NewEdit(1032)), m_pExtensions(NewEdit(1008, 30)),
      m_pAutoIndent(WithControlId(new QCheckBox(QStringLiteral("Enable Auto-Indent")), 1068)),
      m_pCase(WithControlId(new QCheckBox(QStringLiteral("Case sensitive")), 1069)),
      m_pAutoCase(WithControlId(new QCheckBox(QStringLiteral("Auto-Case-Correction")), 1033)),
      m_pOperators(NewEdit(1009)),
      m_pStyles(new CSynStyleBox({{{"Default text", 1062}, {"Number", 1066}, {"Operator", 1067}},
                                  1007,
                                  1035,
                                  1036,
                                  1073})) {
    setObjectName(QString::number(IDD_SYNTAX_GENERAL));
    auto* pForm = new QFormLayout(this);
    pForm->addRow(QStringLiteral("The name of this syntax is"), m_pName);
    pForm->addRow(QStringLiteral("Associated extensions:"), m_pExtensions);
    pForm->addRow(QString(), new QLabel(QStringLiteral("( example: cpp,c,h )")));
    pForm->addRow(m_pAutoIndent);
    pForm->addRow(m_pCase);
    pForm->addRow(m_pAutoCase);
    pForm->addRow(QStringLiteral("Operators:"), m_pOperators);
    pForm->addRow(m_pStyles);
    // Case correction has no use in a case-sensitive syntax, so the box is greyed. Its tick is
    // kept and still stored.
    connect(m_pCase, &QCheckBox::toggled, m_pAutoCase, &QWidget::setDisabled);
}

void CSynGeneralPage::Load(const CSyntax& s) {
    m_pName->setText(FromSyn(SynView(s.m_szName)));
    // Shown in the field's own form; Store turns it back with FieldToExtensions.
    m_pExtensions->setText(FromSyn(ExtensionsToField(SynView(s.m_szExtensions))));
    m_pAutoIndent->setChecked(s.m_bAutoIndent);
    m_pCase->setChecked(s.m_bCaseSensitive);
    m_pAutoCase->setChecked(s.m_bAutoCase);
    // The toggled signal comes only when the tick changes, so the state is set directly and does
    // not depend on what was loaded before.
    m_pAutoCase->setDisabled(s.m_bCaseSensitive);
    m_pOperators->setText(FromSyn(SynView(s.m_szOperators)));
    m_pStyles->SetStyles({s.m_default, s.m_number, s.m_operator});
}

// Gives the text as it stands in the field, which can be read without storing the whole page.
std::string CSynGeneralPage::NameText() const {
    return ToSyn(m_pName->text());
}
std::string CSynGeneralPage::ExtensionsText() const {
    return ToSyn(m_pExtensions->text());
}

void CSynGeneralPage::Store(CSyntax& s) const {
    s.m_szName = MakeSynString(NameText());
    s.m_szExtensions = MakeSynString(FieldToExtensions(ExtensionsText()));
    s.m_bAutoIndent = m_pAutoIndent->isChecked();
    s.m_bCaseSensitive = m_pCase->isChecked();
    s.m_bAutoCase = m_pAutoCase->isChecked();
    s.m_szOperators = MakeSynString(ToSyn(m_pOperators->text()));
    // The indices follow the order in which Load passed the styles.
    const auto& styles = m_pStyles->Styles();
    s.m_default = styles[0];
    s.m_number = styles[1];
    s.m_operator = styles[2];
}

// Any dialog number other than IDD_SYNTAX_BLOCKSINFO gives the keywords text. The page belongs to
// pParent; without one, the caller has to take care of it.
QWidget* NewSynInfoPage(int nDialog, QWidget* pParent) {
    static const char* const kBlocks =
        "Syntax files consist of blocks, keywords, numbers, and default text.\r\n\r\nA block has "
        "a start, and an end-character sequence.. Blocks cannot be overlap.\r\n\r\nTo add a new "
        "block right click on the \"Blocks\" item...";
    static const char* const kKeywords =
        "Syntax files consist of blocks, keywords, numbers, and default text.\r\n\r\nKeywords "
        "organized into groups. Words that belongs to a group can have the same color, and "
        "font-style.\r\n\r\nTo add a new keywords group right-click on the \"Keywords\" item...";
    auto* pPage = new QWidget(pParent);
    pPage->setObjectName(QString::number(nDialog));
    auto* pBox = new QGroupBox(QStringLiteral("About"));
    // The label breaks lines at the line feed alone, so the carriage returns are dropped.
    auto* pText =
        new QLabel(QString::fromLatin1(nDialog == IDD_SYNTAX_BLOCKSINFO ? kBlocks : kKeywords)
                       .remove(QLatin1Char('\r')));
    pText->setWordWrap(true);
    (new QVBoxLayout(pBox))->addWidget(pText);
    auto* pLayout = new QVBoxLayout(pPage);
    pLayout->addWidget(pBox);
    pLayout->addStretch();
    return pPage;
}

// The combo box is both the display and the storage of the list: Items() reads its entries back,
// and which one is selected has no effect on the result.
CSynListField::CSynListField(EAddKind kind, int nList, int nButton, QWidget* pParent)
    : QWidget(pParent), m_kind(kind), m_pList(WithControlId(new QComboBox, nList)) {
    auto* pButton = WithControlId(new CMenuButton, nButton);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pList, 1);
    pLayout->addWidget(pButton);
    connect(pButton, &QPushButton::clicked, this, &CSynListField::OnButton);
}

// Replaces the whole list and marks it unedited, as a fresh load needs. The strings are sorted
// without regard to case, so the order in which they came is lost. An empty list leaves nothing
// selected.
void CSynListField::SetItems(const std::vector<std::string>& items) {
    QStringList list;
    for (const auto& s : items)
        list.append(FromSyn(s));
    list.sort(Qt::CaseInsensitive);
    m_pList->clear();
    m_pList->addItems(list);
    m_pList->setCurrentIndex(list.isEmpty() ? -1 : 0);
    m_bEdited = false;
}

std::vector<std::string> CSynListField::Items() const {
    std::vector<std::string> items;
    for (int i = 0; i < m_pList->count(); ++i)
        items.push_back(ToSyn(m_pList->itemText(i)));
    return items;
}

void CSynListField::OnButton() {
    QStringList items;
    for (int i = 0; i < m_pList->count(); ++i)
        items.append(m_pList->itemText(i));
    CSynAddItemsDlg dlg(m_kind, items, this);
    // Cancelling, or closing without a change, keeps the list and also the edited flag, so an
    // earlier edit still counts.
    if (dlg.exec() != QDialog::Accepted || !dlg.Changed())
        return;
    std::vector<std::string> result;
    for (const QString& s : dlg.Items())
        result.push_back(ToSyn(s));
    SetItems(result);
    // Must follow SetItems, which clears the flag; the other way round, Store would skip the new
    // strings.
    m_bEdited = true;
}

// The three list fields share one class and differ in their kind, which settles what the add-items
// dialog accepts. The styles are ordered default, number, keyword, as in Load and Store.
CSynBlockPage::CSynBlockPage(QWidget* pParent)
    : QWidget(pParent), m_pName(NewEdit(1009)), m_pStart(NewEdit(1026)),
      m_pEnd(new CSynListField(EAddKind::EndSequence, 1061, 1003)),
      m_pNotEnd(new CSynListField(EAddKind::NotEndSequence, 1063, 1004)),
      m_pKeywords(new CSynListField(EAddKind::Keyword, 1064, 1008)),
      m_pStyles(new CSynStyleBox({{{"Default text", 1062}, {"Number", 1066}, {"Keyword", 1065}},
                                  1005,
                                  1030,
                                  1031,
                                  1073})) {
    setObjectName(QString::number(IDD_SYNTAX_BLOCK));
    auto* pStartMenu = WithControlId(new CMenuButton, 1002);
    connect(pStartMenu, &QPushButton::clicked, this, [this, pStartMenu] {
        if (const CMenuPiece* pPiece = ChooseMenuPiece(IDM_ESCAPES, pStartMenu))
            AppendPiece(m_pStart, *pPiece);
    });
    auto* pForm = new QFormLayout(this);
    pForm->addRow(QStringLiteral("Block name:"), m_pName);
    pForm->addRow(QStringLiteral("Start:"), WithButton(m_pStart, pStartMenu));
    pForm->addRow(QStringLiteral("End:"), m_pEnd);
    pForm->addRow(QStringLiteral("NotEnd:"), m_pNotEnd);
    pForm->addRow(QStringLiteral("Keywords:"), m_pKeywords);
    pForm->addRow(m_pStyles);
}

// The start, end and not-end sequences are escaped for display, while keywords are shown as they
// are. Store has to decode exactly the same fields, or a block would change by being loaded and
// stored.
void CSynBlockPage::Load(const CSynBlock& b) {
    m_pName->setText(FromSyn(SynView(b.szName)));
    m_pStart->setText(FromSyn(EscapeSequence(SynView(b.szStart))));
    // Takes its list by value, so the strings are changed in a copy and the block keeps its own.
    auto escaped = [](std::vector<std::string> v) {
        for (auto& s : v)
            s = EscapeSequence(s);
        return v;
    };
    m_pEnd->SetItems(escaped(Strings(b.Ends(), b.nEnd)));
    m_pNotEnd->SetItems(escaped(Strings(b.NotEnds(), b.nNotEnd)));
    m_pKeywords->SetItems(Strings(b.Keywords(), b.nKeywords));
    m_pStyles->SetStyles({b.style, b.number, b.keyword});
}

// The name, the start sequence and the styles are written on each call, the three string lists
// only after an edit.
void CSynBlockPage::Store(CSynBlock& b) const {
    b.szName = MakeSynString(ToSyn(m_pName->text()));
    b.szStart = MakeSynString(Unescape(ToSyn(m_pStart->text())));
    const auto& styles = m_pStyles->Styles();
    b.style = styles[0];
    b.number = styles[1];
    b.keyword = styles[2];
    // SetStrings takes the three lists together, so an edit to one writes all of them, the other
    // two from their fields. With no edit, the block keeps its strings in their own order and not
    // in the sorted order of the fields.
    if (m_pEnd->Edited() || m_pNotEnd->Edited() || m_pKeywords->Edited()) {
        // The sequences are listed in their escape form.
        auto decoded = [](std::vector<std::string> v) {
            for (auto& s : v)
                s = Unescape(s);
            return v;
        };
        // Not-end comes before end here, unlike the order on the page. The arguments have the same
        // type, so a swap would compile without complaint.
        b.SetStrings(decoded(m_pNotEnd->Items()), decoded(m_pEnd->Items()), m_pKeywords->Items());
    }
}

// A group has a single style, so the style box gets no names and the style is found at index 0.
CSynGroupPage::CSynGroupPage(QWidget* pParent)
    : QWidget(pParent), m_pName(NewEdit(1007)),
      m_pKeywords(new CSynListField(EAddKind::Keyword, 1064, 1008)),
      m_pStyle(new CSynStyleBox({{}, 1005, 1010, 1011, 1074})) {
    setObjectName(QString::number(IDD_SYNTAX_GROUP));
    auto* pForm = new QFormLayout(this);
    pForm->addRow(QStringLiteral("Name of this group:"), m_pName);
    pForm->addRow(QStringLiteral("Keywords:"), m_pKeywords);
    pForm->addRow(m_pStyle);
}

void CSynGroupPage::Load(const CSynKeywordGroup& g) {
    m_pName->setText(FromSyn(SynView(g.szName)));
    // The count decides how many entries of the array are in use.
    m_pKeywords->SetItems(Strings(g.keywords.data(), g.nKeywords));
    m_pStyle->SetStyles({g.style});
}

void CSynGroupPage::Store(CSynKeywordGroup& g) const {
    g.szName = MakeSynString(ToSyn(m_pName->text()));
    g.style = m_pStyle->Styles()[0];
    // Unedited keywords stay as they are in the group, which keeps their order from being replaced
    // by the sorted one.
    if (m_pKeywords->Edited())
        g.SetKeywords(m_pKeywords->Items());
}
