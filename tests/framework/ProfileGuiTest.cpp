#include "GuiTests.h"

#include "framework/HistoryList.h"
#include "framework/Profile.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> g_pDir;
}

void ProfileGuiTest::init() {
    g_pDir = std::make_unique<QTemporaryDir>();
    SetAppProfileDir(g_pDir->path());
}

void ProfileGuiTest::cleanup() {
    SetAppProfileDir(QString());
    g_pDir.reset();
}

void ProfileGuiTest::settingAccessWithClosedKeyOrNoName() {
    CSectionKey closed;
    QVERIFY(!closed.IsOpen());
    QCOMPARE(ReadSettingInt(closed, "TabSize", 4), 4);
    QCOMPARE(ReadSettingString(closed, "FontName", "Courier"), QStringLiteral("Courier"));
    QVERIFY(!WriteSettingInt(closed, "TabSize", 8));
    QVERIFY(!WriteSettingString(closed, "FontName", "x"));

    CSectionKey key = OpenSectionKey("Settings");
    QVERIFY(key.IsOpen());
    QVERIFY(!WriteSettingInt(key, QString(), 8));
    QVERIFY(!WriteSettingString(key, QString(), "x"));
    QVERIFY(WriteSettingInt(key, "TabSize", 8));
    QVERIFY(WriteSettingString(key, "FontName", QStringLiteral("Mono \u00e9")));
    QCOMPARE(ReadSettingInt(key, "TabSize", 4), 8);
    QCOMPARE(ReadSettingString(key, "FontName", "Courier"), QStringLiteral("Mono \u00e9"));
    QCOMPARE(ReadSettingInt(key, "FontName", -7), -7);
    QCOMPARE(GetProfileInt("Settings", "TabSize", 0), 8);

    QVERIFY(WriteProfileString("AutoSave\\/home/u/a.txt", "tmpPath", "/tmp/$Zn1"));
    QCOMPARE(EnumProfileSubkeys("AutoSave"), QStringList{"/home/u/a.txt"});
    QVERIFY(DeleteProfileTree("AutoSave"));
    QVERIFY(EnumProfileSubkeys("AutoSave").isEmpty());
}

void ProfileGuiTest::placementRoundTrip() {
    QWidget w;
    w.setGeometry(120, 130, 400, 300);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(SavePlacement(&w, "Settings", "MainFrmShowCmd"));
    QString strText = GetProfileString("Settings", "MainFrmShowCmd");
    QStringList parts = strText.split(',');
    QCOMPARE(parts.size(), 10);
    QCOMPARE(parts[0], QStringLiteral("0"));
    QCOMPARE(parts[1], QStringLiteral("1"));
    QRect saved = w.geometry();
    QCOMPARE(parts.mid(6), QStringList({QString::number(saved.left()), QString::number(saved.top()),
                                        QString::number(saved.right() + 1),
                                        QString::number(saved.bottom() + 1)}));

    w.showMaximized();
    QTRY_VERIFY(w.isMaximized());
    QVERIFY(SavePlacement(&w, "Settings", "Max"));
    QStringList maxParts = GetProfileString("Settings", "Max").split(',');
    QCOMPARE(maxParts[0], QStringLiteral("2"));
    QCOMPARE(maxParts[1], QStringLiteral("3"));

    QWidget other;
    QVERIFY(RestorePlacement(&other, "Settings", "MainFrmShowCmd"));
    QVERIFY(other.isVisible());
    QVERIFY(!other.isMaximized());
    QCOMPARE(other.geometry(), saved);
    QWidget third;
    QVERIFY(RestorePlacement(&third, "Settings", "Max"));
    QTRY_VERIFY(third.isMaximized());
}

void ProfileGuiTest::malformedPlacementLeavesTheWindow() {
    QWidget w;
    w.setGeometry(50, 60, 200, 100);
    const QRect before = w.geometry();
    for (const char* text : {"", "0,1,-1,-1,-1,-1,10,10,500", "0,1,-1,-1,-1,-1,10,10,500,400,7",
                             "zero,1,-1,-1,-1,-1,10,10,500,400"}) {
        WriteProfileString("Settings", "MainFrmShowCmd", text);
        QVERIFY2(!RestorePlacement(&w, "Settings", "MainFrmShowCmd"), text);
        QCOMPARE(w.geometry(), before);
        QVERIFY(!w.isVisible());
    }
    QVERIFY(!RestorePlacement(&w, "NoSection", "NoValue"));
}

void ProfileGuiTest::historyFillsTheCombo() {
    {
        CHistoryList h;
        h.Load("Search", "Find");
        QVERIFY(h.GetEntries().isEmpty());
        QVERIFY(!h.Add(QString()));
        QVERIFY(h.Add("alpha"));
        QVERIFY(h.Add("beta"));
        QVERIFY(h.Add("alpha"));
        QVERIFY(h.Save());
    }
    CHistoryList h;
    h.Load("Search", "Find");
    QCOMPARE(h.GetEntries(), QStringList({"alpha", "beta"}));
    QComboBox combo;
    combo.addItem("stale");
    h.FillCombo(&combo);
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.currentText(), QStringLiteral("alpha"));
    QCOMPARE(combo.itemText(1), QStringLiteral("beta"));

    CHistoryList unbound; // no prefix: leaves the combo alone and saves nothing
    unbound.FillCombo(&combo);
    QCOMPARE(combo.count(), 2);
    QVERIFY(!unbound.Save());
}

void ProfileGuiTest::profileDirFollowsTheEnvironment() {
    QByteArray saved = qgetenv("ZANDREL_CONFIG_HOME");
    QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("ZANDREL_CONFIG_HOME", "/tmp/zh");
    QCOMPARE(ProfileDir(), QStringLiteral("/tmp/zh"));
    qunsetenv("ZANDREL_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/xdg");
    QCOMPARE(ProfileDir(), QStringLiteral("/tmp/xdg/Vantocell/Zandrel"));
    qputenv("XDG_CONFIG_HOME", "relative/path");
    QCOMPARE(ProfileDir(), QDir::homePath() + "/.config/Vantocell/Zandrel");
    qputenv("ZANDREL_CONFIG_HOME", saved);
    if (savedXdg.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedXdg);
}
