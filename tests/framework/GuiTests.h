// The Qt Test classes of the framework, run one after another by GuiTestMain.cpp.
#pragma once

#include <QObject>

// Qt Test finds tests through the private slots and runs them in the order of declaration. A slot
// ending in _data is no test itself: it fills the table for the slot of the same name, which then
// runs once per row.
class MessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void recorderRecordsAndAnswersFromItsQueue();
    void defaultAnswerFollowsTheStyle_data();
    void defaultAnswerFollowsTheStyle();
    void recordersNestAndRestore();
    void beepAndWaitCursor();
};

class CmdUITest : public QObject {
    Q_OBJECT
private slots:
    void updateEnablesChecksAndNames();
    void routeAsksTheViewBeforeTheFrame();
    void disabledCommandDoesNotRun();
    void menuIsUpdatedBeforeItOpens();
    void timerRunsTheUpdate();
};

// Covers titles, views, closing and saving; the window tests need a main frame.
class DocumentTest : public QObject {
    Q_OBJECT
private slots:
    void titleHasStarExactlyWhileChanged_data();
    void titleHasStarExactlyWhileChanged();
    void updateAllViewsSkipsTheSender();
    void templateNumbersUntitledDocuments();
    void closingAModifiedWindowAsks();
    void closingAWindowAsksOnlyWhenItHoldsAllViews();
    void closingBothWindowsInOnePassAsksOnce();
    void saveAsksForANameWhenThereIsNone();
};

// init() and cleanup() are reserved names, run before and after each test slot.
class ProfileGuiTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void settingAccessWithClosedKeyOrNoName();
    void placementRoundTrip();
    void malformedPlacementLeavesTheWindow();
    void historyFillsTheCombo();
    void profileDirFollowsTheEnvironment();
};
