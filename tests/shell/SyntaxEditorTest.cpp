// The syntax editor driven by clicks and keys: its checks at OK, the extension and escape forms,
// "Add items...", block deletion, the keyword orders, Cancel, and where OK saves.
#include "shell/SyntaxEditor.h"
#include "framework/Beep.h"
#include "framework/ColorButton.h"
#include "framework/MessageBox.h"
#include "shell/SynAddItemsDlg.h"
#include "syntax/LineScanner.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// Runs fn once the modal dialog or pop-up menu of type T is up; fn must close it.
template <class T> void WhenUp(std::function<void(T*)> fn) {
    // The timer lives on the heap because WhenUp returns before the window exists. Callers arm it
    // first and then make the click that opens the window; that click does not return while a
    // modal loop runs, and the timer ticks inside that loop. If no T turns up, it simply goes on
    // polling every 20 ms.
    auto* pTimer = new QTimer;
    pTimer->setInterval(20);
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, fn] {
        // A pop-up is looked for first, since a menu can be open above a modal dialog. A window of
        // another type fails the cast and the polling continues.
        QWidget* pUp = QApplication::activePopupWidget();
        if (!pUp)
            pUp = QApplication::activeModalWidget();
        if (auto* p = qobject_cast<T*>(pUp)) {
            // Stopped before fn runs, because the simulated input in fn can process events and
            // another tick would then run fn a second time. deleteLater is needed as the timer is
            // still emitting the signal that runs this lambda.
            pTimer->stop();
            pTimer->deleteLater();
            fn(p);
        }
    });
    pTimer->start();
}

// Object names are the control numbers in decimal, and several pages use the same number: 1009 is
// a line edit on the general page and another on a block page. Type and visibility together pick
// the one meant, so the right page has to be showing. The result is null if no match is visible.
template <class T> T* Control(QWidget* pParent, int nId) {
    for (T* p : pParent->findChildren<T*>(QString::number(nId)))
        if (p->isVisible())
            return p;
    return nullptr;
}

// Replaces the whole text through real key events, so the dialog sees the edit as it would from a
// user. Select-all and Delete come first; without them the new text would be inserted into the old
// one.
void TypeInto(QLineEdit* pEdit, const QString& text) {
    QTest::mouseClick(pEdit, Qt::LeftButton);
    QTest::keyClick(pEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(pEdit, Qt::Key_Delete);
    QTest::keyClicks(pEdit, text);
}

std::string Str(const CSynString& s) {
    return std::string(SynView(s));
}

// Builds a syntax whose blocks follow from their names: "one" starts at "<one" and ends at ">".
// The second argument of SetStrings is the list of ends. Tests rely on these values, for instance
// "<two" as the start of the second block.
CSyntax Sample(const char* name, std::vector<const char*> blocks) {
    CSyntax s;
    s.m_szName = MakeSynString(name);
    s.m_szExtensions = MakeSynString(".smp.");
    for (const char* b : blocks) {
        CSynBlock block;
        block.szName = MakeSynString(b);
        block.szStart = MakeSynString(std::string("<") + b);
        block.SetStrings({}, {">"}, {});
        s.m_blocks.push_back(block);
    }
    return s;
}

} // namespace

// Each test works on m_list, which init rebuilds, and drives a dialog made by Open through the
// helpers below. A fresh CSyntaxList already holds one entry, so the sample "Three" sits at index
// 1, and passing Count() as the index opens the editor on a new syntax.
class SyntaxEditorTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Answers message boxes with OK and keeps them, so that a refused OK click comes back to the
    // test, which can then check text, icon and number of messages.
    CMessageBoxRecorder m_boxes{ZID_OK};
    CSyntaxList m_list;

    QString SaveDir() const { return m_dir.filePath("user"); }
    // Shows the dialog without exec, so the test keeps control and can read result() after it
    // closes. The save folder is set before any click, which keeps files written by OK inside the
    // temporary directory. Waiting for exposure matters because the clicks are aimed by widget
    // geometry.
    std::unique_ptr<CSyntaxEditor> Open(int index) {
        auto p = std::make_unique<CSyntaxEditor>(m_list, index);
        p->SetSaveDir(SaveDir());
        p->resize(640, 420);
        p->show();
        QTest::qWaitForWindowExposed(p.get());
        return p;
    }
    // Top-level items by position: 0 is the general page, 1 the parent of the blocks, 2 the parent
    // of the keyword groups.
    QTreeWidgetItem* Top(CSyntaxEditor& dlg, int n) { return dlg.Tree()->topLevelItem(n); }
    void ClickItem(CSyntaxEditor& dlg, QTreeWidgetItem* pItem) {
        // The click goes to the viewport, which is where an item view takes its mouse input and
        // what visualItemRect is relative to. The item must not be hidden in a collapsed branch,
        // or it has no rectangle to click.
        QTreeWidget* pTree = dlg.Tree();
        QTest::mouseClick(pTree->viewport(), Qt::LeftButton, {},
                          pTree->visualItemRect(pItem).center());
    }
    // Right-click on the item and take the one command of its menu.
    void MenuCommand(CSyntaxEditor& dlg, QTreeWidgetItem* pItem, const QString& expected) {
        QString seen;
        // Armed before the right-click, since the menu may run its own loop inside it. The text is
        // stored before the keys close the menu; Down highlights the first entry and Return
        // triggers it.
        WhenUp<QMenu>([&seen](QMenu* pMenu) {
            seen = pMenu->actions().value(0)->text();
            QTest::keyClick(pMenu, Qt::Key_Down);
            QTest::keyClick(pMenu, Qt::Key_Return);
        });
        QTreeWidget* pTree = dlg.Tree();
        const QPoint at = pTree->visualItemRect(pItem).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, pTree->viewport()->mapToGlobal(at));
        QTest::mouseClick(pTree->viewport(), Qt::RightButton, {}, at);
        if (seen.isEmpty()) // no context event from the synthetic click: send the one it makes
            QApplication::sendEvent(pTree->viewport(), &event);
        // Retries while processing events, so a menu that opens only after the click has returned
        // is still handled by the timer.
        QTRY_COMPARE(seen, expected);
    }
    void ClickOk(CSyntaxEditor& dlg) {
        auto* pBox = dlg.findChild<QDialogButtonBox*>();
        QTest::mouseClick(pBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }
    void ClickCancel(CSyntaxEditor& dlg) {
        auto* pBox = dlg.findChild<QDialogButtonBox*>();
        QTest::mouseClick(pBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    }
    // Adds the texts through the ">" button nButton; the texts refused leave messages.
    void AddItems(CSyntaxEditor& dlg, int nButton, const QStringList& texts) {
        // The dialog is modal: the click at the end returns only after this function has pressed
        // Close.
        WhenUp<CSynAddItemsDlg>([texts](CSynAddItemsDlg* pDlg) {
            auto* pEntry = pDlg->findChild<QLineEdit*>("1060");
            for (const QString& text : texts) {
                QTest::keyClicks(pEntry, text);
                // Return submits the entry. The clear after it matters for refused texts, so that
                // whatever is left of "2nd" cannot run into the following "ok_1".
                QTest::keyClick(pEntry, Qt::Key_Return);
                pEntry->clear();
            }
            for (QPushButton* p : pDlg->findChildren<QPushButton*>())
                if (p->text() == "&Close")
                    QTest::mouseClick(p, Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(&dlg, nButton), Qt::LeftButton);
    }
    QStringList ListItems(CSyntaxEditor& dlg, int nId) {
        QStringList items;
        // With no such box visible the loop is skipped and the list stays empty, so a comparison
        // fails instead of reading through null.
        QComboBox* pBox = Control<QComboBox>(&dlg, nId);
        for (int i = 0; pBox && i < pBox->count(); ++i)
            items.append(pBox->itemText(i));
        return items;
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so messages,
    // saved files and edits of one run do not reach the next.
    void init() {
        m_boxes.Clear();
        QDir(SaveDir()).removeRecursively();
        m_list = CSyntaxList();
        m_list.Add(Sample("Three", {"one", "two", "three"}));
    }
    void newSyntaxWithoutNameStaysOpenAndCancelLeavesTheList();
    void extensionsAreStoredWithDotsAndShownWithCommas();
    void addItemsAcceptsDelimitersAndIdentifiersOnly();
    void escapesOfTheStartSequence();
    void deletingTheFirstBlockKeepsTheOthersTheirPages();
    void keywordOrdersOfTheTwoCaseModes_data();
    void keywordOrdersOfTheTwoCaseModes();
    void cancelAfterEditingTwoBlocksChangesNothing();
    void emptyStartAndDuplicateNameAreRefused();
    void saveGoesToTheUserFolderAndAFailureKeepsTheDialog();
    void definitionFromScratchColoursASample();
    void screenshots();
};

void SyntaxEditorTest::newSyntaxWithoutNameStaysOpenAndCancelLeavesTheList() {
    auto pDlg = Open(m_list.Count());
    ClickOk(*pDlg);
    QCOMPARE(m_boxes.Count(), 1);
    QCOMPARE(m_boxes.Last().m_strText, QStringLiteral("Please set a name for the new syntax."));
    QVERIFY(pDlg->isVisible());
    QCOMPARE(QApplication::focusWidget(), Control<QLineEdit>(pDlg.get(), 1032));
    // A name that is no file name is refused the same way.
    TypeInto(Control<QLineEdit>(pDlg.get(), 1032), "a/b");
    ClickOk(*pDlg);
    QCOMPARE(m_boxes.Last().m_strText, QStringLiteral("Please set a name for the new syntax."));
    // A valid name lets the checks go on to the extensions, which shows their order: name first,
    // then extensions, with the focus put in the field at fault each time.
    TypeInto(Control<QLineEdit>(pDlg.get(), 1032), "Mine");
    ClickOk(*pDlg);
    QCOMPARE(m_boxes.Last().m_strText,
             QStringLiteral("Please set the file extension(s) assigned to this syntax."));
    QCOMPARE(QApplication::focusWidget(), Control<QLineEdit>(pDlg.get(), 1008));
    ClickCancel(*pDlg);
    QVERIFY(!pDlg->isVisible());
    // Still the initial entry and "Three": the new syntax would be appended only by an OK that
    // succeeds.
    QCOMPARE(m_list.Count(), 2);
    QVERIFY(!QFile::exists(SaveDir() + "/Mine.syn"));
}

void SyntaxEditorTest::extensionsAreStoredWithDotsAndShownWithCommas() {
    auto pDlg = Open(m_list.Count());
    TypeInto(Control<QLineEdit>(pDlg.get(), 1032), "Mine");
    TypeInto(Control<QLineEdit>(pDlg.get(), 1008), "cpp, h");
    ClickOk(*pDlg);
    QCOMPARE(m_boxes.Count(), 0);
    QCOMPARE(pDlg->result(), int(QDialog::Accepted));
    QCOMPARE(m_list.Count(), 3);
    // "cpp, h" loses its comma and blank, and each extension gets a dot on both sides, neighbours
    // sharing one: ".cpp.h.".
    QCOMPARE(Str(m_list.At(2).m_szExtensions), ".cpp.h.");
    // Reading the file back by name shows that OK wrote it, besides changing the list in memory.
    CSyntax saved;
    QVERIFY(saved.Load(SaveDir().toStdString(), "Mine"));
    QCOMPARE(Str(saved.m_szExtensions), ".cpp.h.");
    auto pAgain = Open(2);
    QCOMPARE(Control<QLineEdit>(pAgain.get(), 1008)->text(), QStringLiteral("cpp,h"));
    QCOMPARE(pAgain->windowTitle(), QStringLiteral("Mine"));
}

void SyntaxEditorTest::addItemsAcceptsDelimitersAndIdentifiersOnly() {
    auto pDlg = Open(1);
    ClickItem(*pDlg, Top(*pDlg, 1)->child(0));
    // "end" begins like an identifier and is refused, "//" is taken; hence exactly one message and
    // one new entry beside the sample's ">".
    AddItems(*pDlg, 1003, {"end", "//"});
    QCOMPARE(m_boxes.Count(), 1);
    QVERIFY(m_boxes.Last().m_strText.startsWith("Block delimiters must not start with"));
    QCOMPARE(m_boxes.Last().m_nIcon, ZMB_ICONINFORMATION);
    QCOMPARE(ListItems(*pDlg, 1061), (QStringList{"//", ">"}));
    // The Delete key removes the selected item; Cancel keeps the page's list.
    for (const char* pszButton : {"Cancel", "&Close"}) {
        // Both passes delete "//" inside the dialog. The first ends with Cancel, so the page keeps
        // "//" and the second pass can find it again; the second ends with Close, which hands the
        // shortened list to the page.
        WhenUp<CSynAddItemsDlg>([pszButton](CSynAddItemsDlg* pAdd) {
            auto* pList = pAdd->findChild<QListWidget*>("1070");
            QListWidgetItem* pItem = pList->findItems("//", Qt::MatchExactly).value(0);
            QTest::mouseClick(pList->viewport(), Qt::LeftButton, {},
                              pList->visualItemRect(pItem).center());
            QTest::keyClick(pList, Qt::Key_Delete);
            QCOMPARE(pAdd->Items(), QStringList{">"});
            for (QPushButton* p : pAdd->findChildren<QPushButton*>())
                if (p->text() == pszButton)
                    QTest::mouseClick(p, Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(pDlg.get(), 1003), Qt::LeftButton);
        QCOMPARE(ListItems(*pDlg, 1061),
                 std::string(pszButton) == "Cancel" ? (QStringList{"//", ">"}) : QStringList{">"});
    }
    // Put back because the Close pass removed it; the saved block is expected to have two ends.
    AddItems(*pDlg, 1003, {"//"});
    AddItems(*pDlg, 1008, {"2nd", "ok_1"});
    QCOMPARE(m_boxes.Last().m_strText, QStringLiteral("A valic C-style identifier please!"));
    QCOMPARE(ListItems(*pDlg, 1064), QStringList{"ok_1"});
    // An empty entry only beeps.
    CBeepCounter beeps;
    AddItems(*pDlg, 1004, {""});
    QCOMPARE(beeps.Count(), 1);
    ClickOk(*pDlg);
    const CSynBlock& b = m_list.At(1).m_blocks[0];
    QCOMPARE(b.nEnd, 2u);
    QCOMPARE(Str(b.Ends()[0]), std::string("//"));
    QCOMPARE(b.nKeywords, 1u);
    QCOMPARE(Str(b.Keywords()[0]), std::string("ok_1"));
}

void SyntaxEditorTest::escapesOfTheStartSequence() {
    auto pDlg = Open(1);
    ClickItem(*pDlg, Top(*pDlg, 1)->child(0));
    // The C++ literal doubles the backslash. This types \n, two characters, stored as one line
    // feed; the next block gets \\n, three characters, stored as a backslash and an n.
    TypeInto(Control<QLineEdit>(pDlg.get(), 1026), "\\n");
    ClickItem(*pDlg, Top(*pDlg, 1)->child(1));
    TypeInto(Control<QLineEdit>(pDlg.get(), 1026), "\\\\n");
    // The ">" beside "Start:" appends the chosen escape; a closed menu changes nothing.
    ClickItem(*pDlg, Top(*pDlg, 1)->child(2));
    QLineEdit* pStart = Control<QLineEdit>(pDlg.get(), 1026);
    TypeInto(pStart, "x");
    // With the cursor in front of "x", the later result shows that the escape is appended at the
    // end and not inserted at the cursor.
    pStart->setCursorPosition(0);
    WhenUp<QMenu>([](QMenu* pMenu) { QTest::keyClick(pMenu, Qt::Key_Escape); });
    QTest::mouseClick(Control<QPushButton>(pDlg.get(), 1002), Qt::LeftButton);
    QCOMPARE(pStart->text(), QStringLiteral("x"));
    // Two Downs reach the second entry, the line feed escape.
    WhenUp<QMenu>([](QMenu* pMenu) {
        QTest::keyClick(pMenu, Qt::Key_Down);
        QTest::keyClick(pMenu, Qt::Key_Down);
        QTest::keyClick(pMenu, Qt::Key_Return);
    });
    QTest::mouseClick(Control<QPushButton>(pDlg.get(), 1002), Qt::LeftButton);
    QCOMPARE(pStart->text(), QStringLiteral("x\\n"));
    ClickOk(*pDlg);
    QCOMPARE(Str(m_list.At(1).m_blocks[2].szStart), std::string("x\n"));
    QCOMPARE(Str(m_list.At(1).m_blocks[0].szStart), std::string("\n"));
    QCOMPARE(Str(m_list.At(1).m_blocks[1].szStart), std::string("\\n"));
    // Opening again checks the way back: the stored line feed is shown as \n, and the stored
    // backslash plus n as \\n, so an OK without edits would not change their meaning.
    auto pAgain = Open(1);
    ClickItem(*pAgain, Top(*pAgain, 1)->child(0));
    QCOMPARE(Control<QLineEdit>(pAgain.get(), 1026)->text(), QStringLiteral("\\n"));
    ClickItem(*pAgain, Top(*pAgain, 1)->child(1));
    QCOMPARE(Control<QLineEdit>(pAgain.get(), 1026)->text(), QStringLiteral("\\\\n"));
}

void SyntaxEditorTest::deletingTheFirstBlockKeepsTheOthersTheirPages() {
    auto pDlg = Open(1);
    QTreeWidgetItem* pBlocks = Top(*pDlg, 1);
    MenuCommand(*pDlg, pBlocks->child(0), "Delete block");
    QCOMPARE(pBlocks->childCount(), 2);
    // "three" was child 2 and is now child 1. A page still tied to the old position would show
    // "two" here, and "one" for child 0.
    ClickItem(*pDlg, pBlocks->child(1));
    QCOMPARE(Control<QLineEdit>(pDlg.get(), 1009)->text(), QStringLiteral("three"));
    ClickItem(*pDlg, pBlocks->child(0));
    QCOMPARE(Control<QLineEdit>(pDlg.get(), 1009)->text(), QStringLiteral("two"));
    QCOMPARE(Control<QLineEdit>(pDlg.get(), 1026)->text(), QStringLiteral("<two"));
    ClickOk(*pDlg);
    QCOMPARE(m_list.At(1).m_blocks.size(), size_t(2));
    QCOMPARE(Str(m_list.At(1).m_blocks[0].szName), std::string("two"));
}

// The same three words are saved in two orders. Case-sensitive order goes by character code, where
// "B" (66) and "Z" (90) precede "a" (97); ignoring case, "alpha" comes first.
void SyntaxEditorTest::keywordOrdersOfTheTwoCaseModes_data() {
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QStringList>("saved");
    QTest::newRow("case sensitive") << true << QStringList{"Beta", "Zeta", "alpha"};
    QTest::newRow("ignoring case") << false << QStringList{"alpha", "Beta", "Zeta"};
}

void SyntaxEditorTest::keywordOrdersOfTheTwoCaseModes() {
    QFETCH(bool, caseSensitive);
    QFETCH(QStringList, saved);
    auto pDlg = Open(1);
    QCheckBox* pCase = Control<QCheckBox>(pDlg.get(), 1069);
    QCheckBox* pAutoCase = Control<QCheckBox>(pDlg.get(), 1033);
    QVERIFY(pCase->isChecked());
    QVERIFY(!pAutoCase->isEnabled());
    if (!caseSensitive) {
        // Aimed at the box at the left edge, because a check box can be wider than its label and
        // its centre may then not react to a click.
        QTest::mouseClick(pCase, Qt::LeftButton, {}, QPoint(8, pCase->height() / 2));
        QVERIFY(pAutoCase->isEnabled());
    }
    MenuCommand(*pDlg, Top(*pDlg, 2), "Add a new keyword group");
    QLineEdit* pName = Control<QLineEdit>(pDlg.get(), 1007);
    QCOMPARE(Top(*pDlg, 2)->child(0)->text(0), QStringLiteral("new_keywd_group"));
    QCOMPARE(pName->text(), QStringLiteral("name_here"));
    // The placeholder must be selected, since the typing below does not clear the field: only then
    // does "words" replace it.
    QCOMPARE(pName->selectedText(), QStringLiteral("name_here"));
    QTest::keyClicks(pName, "words");
    AddItems(*pDlg, 1008, {"Zeta", "alpha", "Beta"});
    ClickOk(*pDlg);
    QCOMPARE(m_boxes.Count(), 0);
    const CSynKeywordGroup& g = m_list.At(1).m_groups.at(0);
    QCOMPARE(Str(g.szName), std::string("words"));
    QStringList words;
    for (const CSynString& k : g.keywords)
        words.append(QString::fromStdString(Str(k)));
    QCOMPARE(words, saved);
}

void SyntaxEditorTest::cancelAfterEditingTwoBlocksChangesNothing() {
    // The serialized bytes cover the syntax as a whole, so a change in a part the test does not
    // name would show up too.
    const std::vector<unsigned char> before = m_list.At(1).SaveBytes();
    auto pDlg = Open(1);
    for (int i : {0, 1}) {
        ClickItem(*pDlg, Top(*pDlg, 1)->child(i));
        TypeInto(Control<QLineEdit>(pDlg.get(), 1009), "changed");
        TypeInto(Control<QLineEdit>(pDlg.get(), 1026), "#");
    }
    // Leaving the block page puts its edits into the dialog's working state, as the new tree text
    // proves. Cancel therefore has real changes to drop.
    ClickItem(*pDlg, Top(*pDlg, 0));
    QCOMPARE(Top(*pDlg, 1)->child(0)->text(0), QStringLiteral("changed"));
    ClickCancel(*pDlg);
    QVERIFY(m_list.At(1).SaveBytes() == before);
    QVERIFY(!QFile::exists(SaveDir() + "/Three.syn"));
    // Nor does a later OK after an unrelated edit carry them along.
    auto pAgain = Open(1);
    // On the general page, which is the one first shown, 1009 is the operators field and not a
    // block name.
    TypeInto(Control<QLineEdit>(pAgain.get(), 1009), ":+-");
    ClickOk(*pAgain);
    QCOMPARE(Str(m_list.At(1).m_blocks[0].szName), std::string("one"));
    QCOMPARE(Str(m_list.At(1).m_blocks[1].szStart), std::string("<two"));
}

void SyntaxEditorTest::emptyStartAndDuplicateNameAreRefused() {
    // Lands at index 2 and provides the name that the rename of "Three" will collide with.
    m_list.Add(Sample("Other", {}));
    auto pDlg = Open(1);
    MenuCommand(*pDlg, Top(*pDlg, 1), "Add a new block");
    // New blocks go to the end, after the three of the sample.
    QCOMPARE(Top(*pDlg, 1)->child(3)->text(0), QStringLiteral("new_block"));
    QTest::keyClicks(Control<QLineEdit>(pDlg.get(), 1009), "fresh");
    ClickOk(*pDlg);
    QCOMPARE(m_boxes.Count(), 1);
    QCOMPARE(m_boxes.Last().m_strText,
             QStringLiteral("Please set the start sequence of this block."));
    QCOMPARE(QApplication::focusWidget(), Control<QLineEdit>(pDlg.get(), 1026));
    QTest::keyClicks(Control<QLineEdit>(pDlg.get(), 1026), "@@");
    ClickItem(*pDlg, Top(*pDlg, 0));
    TypeInto(Control<QLineEdit>(pDlg.get(), 1032), "Other");
    ClickOk(*pDlg);
    QCOMPARE(m_boxes.Count(), 2);
    QVERIFY(m_boxes.Last().m_strText.startsWith("Another syntax already has this name"));
    QCOMPARE(QApplication::focusWidget(), Control<QLineEdit>(pDlg.get(), 1032));
    QVERIFY(pDlg->isVisible());
    // Going back to its own name is accepted, so the duplicate check does not count the entry
    // being edited.
    TypeInto(Control<QLineEdit>(pDlg.get(), 1032), "Three");
    ClickOk(*pDlg);
    QCOMPARE(m_boxes.Count(), 2);
    QCOMPARE(Str(m_list.At(1).m_blocks[3].szStart), std::string("@@"));
    QCOMPARE(Str(m_list.At(2).m_szName), std::string("Other"));
}

void SyntaxEditorTest::saveGoesToTheUserFolderAndAFailureKeepsTheDialog() {
    const QString home = m_dir.filePath("data-home");
    qputenv("ZANDREL_DATA_HOME", home.toLocal8Bit());
    {
        // Built directly and not through Open, because the default folder is under test: without
        // SetSaveDir, the file goes to the folder named by the environment variable.
        CSyntaxEditor dlg(m_list, 1);
        dlg.show();
        ClickOk(dlg);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    QVERIFY(QFile::exists(home + "/Three.syn"));
    // A folder that cannot be made: the message, and the dialog stays.
    QFile blocker(m_dir.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto pDlg = Open(1);
    pDlg->SetSaveDir(blocker.fileName() + "/sub");
    TypeInto(Control<QLineEdit>(pDlg.get(), 1009), "+");
    ClickOk(*pDlg);
    QCOMPARE(m_boxes.Count(), 1);
    QCOMPARE(
        m_boxes.Last().m_strText,
        QStringLiteral("Cannot open \" %1/sub/Three.syn \" for writing.").arg(blocker.fileName()));
    QVERIFY(pDlg->isVisible());
    // The typed "+" has not reached the list: the entry is replaced only once the file has been
    // written.
    QCOMPARE(Str(m_list.At(1).m_szOperators), std::string());
    // The variable belongs to the whole process and would otherwise carry over into later tests.
    qunsetenv("ZANDREL_DATA_HOME");
}

void SyntaxEditorTest::definitionFromScratchColoursASample() {
    auto pDlg = Open(m_list.Count());
    TypeInto(Control<QLineEdit>(pDlg.get(), 1032), "Scratch");
    TypeInto(Control<QLineEdit>(pDlg.get(), 1008), "zx");
    struct Block {
        const char* name;
        const char* start;
        const char* end;
        int nBold; // the style box of the block page
    };
    // Style box 1031 makes the comment italic and 1030 makes the string bold, which the flags at
    // the end confirm.
    for (const Block& b : {Block{"comment", "/*", "*/", 1031}, Block{"string", "\"", "\"", 1030}}) {
        MenuCommand(*pDlg, Top(*pDlg, 1), "Add a new block");
        QTest::keyClicks(Control<QLineEdit>(pDlg.get(), 1009), b.name);
        TypeInto(Control<QLineEdit>(pDlg.get(), 1026), b.start);
        AddItems(*pDlg, 1003, {b.end});
        QCheckBox* pBox = Control<QCheckBox>(pDlg.get(), b.nBold);
        QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(8, pBox->height() / 2));
    }
    MenuCommand(*pDlg, Top(*pDlg, 2), "Add a new keyword group");
    QTest::keyClicks(Control<QLineEdit>(pDlg.get(), 1007), "kw");
    AddItems(*pDlg, 1008, {"if"});
    WhenUp<QColorDialog>([](QColorDialog* pColors) {
        // Relies on Qt's own colour dialog, whose hex field is recognised by the leading "#" of
        // its text.
        for (QLineEdit* pEdit : pColors->findChildren<QLineEdit*>())
            if (pEdit->text().startsWith('#'))
                TypeInto(pEdit, "#30c060");
        QTest::keyClick(pColors->focusWidget(), Qt::Key_Return);
    });
    QTest::mouseClick(Control<QPushButton>(pDlg.get(), 1005), Qt::LeftButton);
    ClickOk(*pDlg);
    QCOMPARE(m_boxes.Count(), 0);
    QCOMPARE(m_list.Count(), 3);
    const CSyntax& syn = m_list.At(m_list.SyntaxForExtension("zx"));
    QCOMPARE(Str(syn.m_szName), std::string("Scratch"));
    QCOMPARE(syn.m_groups.at(0).style.color, uint32_t(RefFromColor(QColor("#30c060"))));

    // Byte positions used below: "if" is 0 to 1, the comment 3 to 9, the string 11 to 13 and "x"
    // 15, 16 bytes in all. The terminating zero is left out of the length.
    char text[] = "if /* c */ \"s\" x";
    CBlockStructure blocks;
    blocks.Rebuild(syn, text, int(sizeof text) - 1);
    // Shared with the scanner, which moves m_nPos forward; each run is the stretch between the
    // position before and after NextRun.
    CSynCursor cursor;
    CSynScanner scanner(cursor, text, blocks, syn);
    scanner.Seek(0);
    // The style of every byte; runs may be cut finer than the words.
    const int n = int(sizeof text) - 1;
    // The filler matches none of the styles expected below, so a byte that no run covers makes its
    // check fail.
    std::vector<CTextStyle> styles(size_t(n), CTextStyle{0xDEAD, 99});
    // Normally ends when a run makes no progress; the bound of 4 * 16 = 64 steps keeps a scanner
    // that never settles from hanging the test.
    for (int guard = 0; guard < 4 * n; ++guard) {
        const int from = cursor.m_nPos;
        const CTextStyle* pStyle = scanner.NextRun();
        if (cursor.m_nPos <= from)
            break;
        // A run may reach past the text, so the copy is clipped to n.
        for (int i = from; i < cursor.m_nPos && i < n; ++i)
            styles[size_t(i)] = *pStyle;
    }
    // Tests the half-open range from..to, so 3, 10 covers bytes 3 to 9. The blanks between the
    // words are not looked at.
    auto all = [&](int from, int to, auto pred) {
        for (int i = from; i < to; ++i)
            if (!pred(styles[size_t(i)]))
                return false;
        return true;
    };
    const uint32_t green = uint32_t(RefFromColor(QColor("#30c060")));
    QVERIFY(all(0, 2, [&](const CTextStyle& st) { return st.color == green; })); // if
    QVERIFY(
        all(3, 10, [](const CTextStyle& st) { return st.flags == CTextStyle::Italic; })); // /* c */
    QVERIFY(all(11, 14, [](const CTextStyle& st) { return st.flags == CTextStyle::Bold; })); // "s"
    QVERIFY(all(15, 16, [](const CTextStyle& st) { return st.flags == 0 && st.color == 0; })); // x
}

void SyntaxEditorTest::screenshots() {
    auto pDlg = Open(1);
    pDlg->grab().save("/tmp/syneditor-general.png");
    ClickItem(*pDlg, Top(*pDlg, 1));
    pDlg->grab().save("/tmp/syneditor-blocksinfo.png");
    ClickItem(*pDlg, Top(*pDlg, 1)->child(0));
    pDlg->grab().save("/tmp/syneditor-block.png");
    MenuCommand(*pDlg, Top(*pDlg, 2), "Add a new keyword group");
    pDlg->grab().save("/tmp/syneditor-group.png");
    // Adding the group switched pages. Button 1003 belongs to the block page, and Control finds
    // visible widgets only.
    ClickItem(*pDlg, Top(*pDlg, 1)->child(0));
    WhenUp<CSynAddItemsDlg>([](CSynAddItemsDlg* pAdd) {
        // Typed but not submitted, so the picture shows a filled entry; Escape then closes the
        // dialog.
        QTest::keyClicks(pAdd->findChild<QLineEdit*>("1060"), "*/");
        pAdd->grab().save("/tmp/syneditor-additems.png");
        QTest::keyClick(pAdd, Qt::Key_Escape);
    });
    QTest::mouseClick(Control<QPushButton>(pDlg.get(), 1003), Qt::LeftButton);
    QVERIFY(QFile::exists("/tmp/syneditor-additems.png"));
    ClickCancel(*pDlg);
}

int main(int argc, char** argv) {
    // The application object has to exist before any widget is made and outlive the tests. The
    // result of qExec becomes the exit code, nonzero when a test fails.
    QApplication app(argc, argv);
    SyntaxEditorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SyntaxEditorTest.moc"
