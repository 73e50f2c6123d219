/*
 * Checks how handlers registered by numeric id on command targets drive menu actions. Most tests
 * fill one target, give a CCmdUIUpdater a callback that returns the route, and look at the actions
 * after a full update, an opening menu or a timer tick. One test instead lets a main frame build
 * the route from its active view and document. Handlers capture test locals by reference, so
 * flipping a local changes what the next update sees.
 */
#include "GuiTests.h"

#include "TestDoc.h"

#include "framework/CmdUI.h"
#include "framework/DocTemplate.h"
#include "framework/Ids.h"
#include "framework/MdiFrame.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

// A target whose tables the test fills.
class CTarget : public CCmdTarget {
public:
    using CCmdTarget::OnCommand;
    using CCmdTarget::OnCommandRange;
    using CCmdTarget::OnUpdate;
};

// Re-exports the registration methods as public, so that a test can add handlers at the frame's
// step of the route.
class CTestMainFrame : public CMdiMainFrame {
public:
    using CCmdTarget::OnCommand;
    using CCmdTarget::OnUpdate;
};

} // namespace

void CmdUITest::updateEnablesChecksAndNames() {
    CTarget target;
    int nRuns = 0;
    target.OnCommand(100, [&] { ++nRuns; });
    target.OnCommandRange(200, 209, [&](int) { ++nRuns; });
    target.OnUpdate(101, [](CCmdUI& ui) {
        ui.Enable(false);
        ui.SetCheck(1);
        ui.SetText("Renamed");
    });
    QWidget owner;
    CCmdUIUpdater updater([&] { return CCmdRoute{&target}; }, &owner);
    QAction* pHandled = updater.Action(100, "Handled");
    QAction* pUpdated = updater.Action(101, "Updated");
    // 205 lies inside 200 to 209, so the range handler alone has to enable it.
    QAction* pRange = updater.Action(205, "Range");
    QAction* pOrphan = updater.Action(102, "Orphan");
    updater.UpdateAll();
    QVERIFY(pHandled->isEnabled());
    QVERIFY(!pUpdated->isEnabled());
    QVERIFY(pUpdated->isChecked());
    QCOMPARE(pUpdated->text(), QStringLiteral("Renamed"));
    QVERIFY(pRange->isEnabled());
    QVERIFY(!pOrphan->isEnabled());
    QCOMPARE(updater.Action(100), pHandled); // one action per id
    pHandled->trigger();
    pRange->trigger();
    // One run comes from the single id 100, the other from the range handler through 205.
    QCOMPARE(nRuns, 2);
}

void CmdUITest::routeAsksTheViewBeforeTheFrame() {
    CTestMainFrame frame;
    CDocTemplate tmpl(
        129, "\nUntitled\nSource file", [] { return new CTestDoc; }, nullptr,
        [](QWidget* p) { return new CTestView(p); });
    frame.SetMenus(IDR_MAINFRAME, {});
    frame.show();
    QStringList calls;
    frame.OnCommand(300, [&] { calls << "frame"; });
    frame.OnCommand(301, [&] { calls << "frame301"; });
    CDocument* pDoc = tmpl.OpenDocumentFile(QString(), &frame);
    QVERIFY(pDoc);
    // The cast below needs an active view, so wait until the frame reports one.
    QTRY_VERIFY(frame.GetActiveView() != nullptr);
    auto* pView = static_cast<CTestView*>(frame.GetActiveView());
    pView->OnCommand(300, [&] { calls << "view"; });
    static_cast<CTestDoc*>(pDoc)->OnCommand(301, [&] { calls << "doc301"; });
    // 300 is handled by view and frame, 301 by document and frame, 302 by nobody. The nearer
    // target must win and end the search, which leaves one entry per handled id.
    QVERIFY(frame.CmdUI().Execute(300));
    QVERIFY(frame.CmdUI().Execute(301));
    QVERIFY(!frame.CmdUI().Execute(302));
    QCOMPARE(calls, QStringList({"view", "doc301"}));
    QCOMPARE(frame.CommandRoute().size(), 4); // view, document, child frame, main frame
}

void CmdUITest::disabledCommandDoesNotRun() {
    CTarget target;
    bool bEnabled = false;
    int nRuns = 0;
    target.OnCommand(400, [&] { ++nRuns; });
    target.OnUpdate(400, [&](CCmdUI& ui) { ui.Enable(bEnabled); });
    QWidget owner;
    CCmdUIUpdater updater([&] { return CCmdRoute{&target}; }, &owner);
    // A command handler exists, yet Execute must consult the update handler first and report false
    // when that disables the command.
    QVERIFY(!updater.Execute(400));
    QCOMPARE(nRuns, 0);
    bEnabled = true;
    QVERIFY(updater.Execute(400));
    QCOMPARE(nRuns, 1);
}

void CmdUITest::menuIsUpdatedBeforeItOpens() {
    CTarget target;
    bool bOn = false;
    target.OnCommand(500, [] {});
    target.OnUpdate(500, [&](CCmdUI& ui) { ui.SetCheck(bOn ? 1 : 0); });
    QWidget owner;
    CCmdUIUpdater updater([&] { return CCmdRoute{&target}; }, &owner);
    // The empty braces make a separator and the entry with id 0 a submenu, which gives four
    // actions.
    QMenu* pMenu = updater.BuildMenu(
        "&View",
        {{500, "Whitespaces", {}}, {}, {600, "None", {}}, {0, "Sub", {{501, "Inner", {}}}}},
        &owner);
    QCOMPARE(pMenu->actions().size(), 4);
    QVERIFY(pMenu->actions()[1]->isSeparator());
    QCOMPARE(pMenu->actions()[3]->menu()->actions()[0]->text(), QStringLiteral("Inner"));
    bOn = true;
    QAction* pAction = updater.FindAction(500);
    // Changing the flag alone must not touch the action; the check mark appears only once the menu
    // opens.
    QVERIFY(!pAction->isChecked());
    pMenu->popup(QPoint(10, 10));
    QTRY_VERIFY(pMenu->isVisible());
    QVERIFY(pAction->isChecked());
    QVERIFY(!updater.FindAction(600)->isEnabled());
    pMenu->hide();
}

void CmdUITest::timerRunsTheUpdate() {
    CTarget target;
    bool bEnabled = false;
    target.OnUpdate(700, [&](CCmdUI& ui) { ui.Enable(bEnabled); });
    QWidget owner;
    CCmdUIUpdater updater([&] { return CCmdRoute{&target}; }, &owner);
    QAction* pAction = updater.Action(700, "x");
    updater.StartTimer(20);
    // A QAction is enabled by default, so seeing it disabled shows that an update ran without any
    // explicit call.
    QTRY_VERIFY(!pAction->isEnabled());
    bEnabled = true;
    QTRY_VERIFY(pAction->isEnabled());
    updater.StartTimer();
    QCOMPARE(updater.Timer()->interval(), 1000);
}
