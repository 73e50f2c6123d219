// The Qt Test classes of the tools, run one after another by ToolsGuiMain.cpp.
#pragma once

#include <QObject>

// Qt Test finds the private slots through the meta-object and runs them in the order declared, so
// a new test needs its slot here.
class PaneTest : public QObject {
    Q_OBJECT
private slots:
    void buttonsStandBesideTheSelectedPane();
    void outputListShowsHitsAndCopies();
    void millionHitsScroll();
    void toolOutputAppendsAtTheEnd();
};

class FindInFilesTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and cleanupTestCase once after the last, so
    // neither is a test itself.
    void init();
    void cleanupTestCase();
    void dialogSearchesTheTree();
    void menuButtonInsertsPieces();
    void emptyTextSearchesThePreviousOne();
    void badPatternKeepsTheDialog();
    void browseAddsTheFolder();
    void escapeStopsTheSearch();
    void secondSearchStopsTheFirst();
    void utf8AndCodePageFiles();
    void unopenableHitIsReported();
};

class DirListTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void fillsSortsAndSwitchesViews();
    void deleteAsksFirst();
    void renameByEditingTheName();
    void settingsPersist();
};
