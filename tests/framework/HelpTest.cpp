// Help: keyword lookup to anchors of an HTML file, the opener seam, and the shipped manual's
// anchors and links.
#include "framework/Help.h"

#include "framework/App.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

namespace {
// Each anchor covers one form of the lookup: a name attribute, an id in single quotes, and an id
// behind another attribute. The meta element has a name that must not count. HIDD_DIFF_NEW stands
// before HIDD_DIFF_OPEN, so that a shared prefix has a definite first match.
const char* const s_manual = R"(<!DOCTYPE html>
<html><head><meta name="viewport" content="width=device-width"><title>t</title></head>
<body><h1 id="contents">Manual</h1>
<a name="RegExp"></a><p>patterns</p>
<h2 id='HIDD_DIFF_NEW'>new</h2><h2 id="HIDD_DIFF_OPEN">open</h2>
<span data-x="1" id="ctx8067040D"></span>
<ul id="index"><li>entry</li></ul>
</body></html>
)";

// A failed QVERIFY returns only from this helper. The failure is recorded, but the caller goes on.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

// Each slot works on a program directory of its own, with an opener that records URLs instead of
// showing them.
class HelpTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keywordOpensItsAnchor_data();
    void keywordOpensItsAnchor();
    void missingFilesFailAndOtherFilesOpenAtTheTop();
    void indexAndContextTopics();
    void openerFailureIsReported();
    void withoutADesktopHandlerOurWindowShowsTheManual();
    void shippedManualHasItsAnchorsAndLinks();

private:
    // Created in init() and deleted in cleanup(), which removes the folder and its files.
    QTemporaryDir* m_pDir = nullptr;
    QByteArray m_oldProgramDir;
    QList<QUrl> m_opened;
    // What the recording opener returns; set to false to play an opener that fails.
    bool m_bOpenerResult = true;
    ZHelpOpener m_fnPrevious;
};

void HelpTest::init() {
    m_pDir = new QTemporaryDir;
    QVERIFY(m_pDir->isValid());
    m_oldProgramDir = qgetenv("ZANDREL_PROGRAM_DIR");
    // HelpFilePath() follows this variable, so the lookups read the small manual written below.
    qputenv("ZANDREL_PROGRAM_DIR", m_pDir->path().toUtf8());
    Write(m_pDir->path() + QStringLiteral("/Zandrel.html"), s_manual);
    // Looks like an anchor but is not in an HTML file, so no fragment may come from it.
    Write(m_pDir->path() + QStringLiteral("/notes.txt"), "id=\"RegExp\"\n");
    m_opened.clear();
    m_bOpenerResult = true;
    // The opener captures this object, so cleanup() has to put the previous one back.
    m_fnPrevious = SetHelpOpener([this](const QUrl& url) {
        m_opened << url;
        return m_bOpenerResult;
    });
}

void HelpTest::cleanup() {
    SetHelpOpener(m_fnPrevious);
    qputenv("ZANDREL_PROGRAM_DIR", m_oldProgramDir);
    delete m_pDir;
    m_pDir = nullptr;
}

// An empty fragment means the manual opens at its top. A match yields the spelling in the file, so
// "regexp" gives "RegExp".
void HelpTest::keywordOpensItsAnchor_data() {
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("fragment");
    QTest::newRow("no keyword: contents") << ""
                                          << "";
    QTest::newRow("a name") << "RegExp"
                            << "RegExp";
    QTest::newRow("case ignored") << "regexp"
                                  << "RegExp";
    QTest::newRow("single quotes") << "HIDD_DIFF_NEW"
                                   << "HIDD_DIFF_NEW";
    QTest::newRow("exact before prefix") << "HIDD_DIFF_OPEN"
                                         << "HIDD_DIFF_OPEN";
    // Both HIDD_DIFF anchors begin with this key; the earlier one in the file wins.
    QTest::newRow("prefix: first in file") << "HIDD_DIFF"
                                           << "HIDD_DIFF_NEW";
    QTest::newRow("partial key") << "Reg"
                                 << "RegExp";
    // The key may be a prefix of an anchor, but an anchor may not be a prefix of the key.
    QTest::newRow("longer than any anchor") << "RegExpX"
                                            << "";
    QTest::newRow("meta name is no anchor") << "viewport"
                                            << "";
    QTest::newRow("unknown") << "printf"
                             << "";
}

void HelpTest::keywordOpensItsAnchor() {
    QFETCH(QString, keyword);
    QFETCH(QString, fragment);
    QCOMPARE(HelpFilePath(), m_pDir->path() + QStringLiteral("/Zandrel.html"));
    QVERIFY(ShowHelp(keyword));
    QCOMPARE(m_opened.size(), 1);
    const QUrl url = m_opened.first();
    QVERIFY(url.isLocalFile());
    QCOMPARE(url.toLocalFile(), HelpFilePath());
    QCOMPARE(url.fragment(), fragment);
    // fragment() is empty both for a URL without a fragment and for one ending in a bare "#";
    // hasFragment() tells them apart, and the second form must not occur.
    QCOMPARE(url.hasFragment(), !fragment.isEmpty());
}

void HelpTest::missingFilesFailAndOtherFilesOpenAtTheTop() {
    QVERIFY(!ShowHelpFile(m_pDir->path() + QStringLiteral("/absent.html"), "RegExp"));
    // The folder exists, so a check for existence alone would not be enough.
    QVERIFY(!ShowHelpFile(m_pDir->path(), "RegExp")); // a folder is no help file
    QVERIFY(HelpUrl(m_pDir->path() + QStringLiteral("/absent.html")).isEmpty());
    // The failures have to be noticed before the opener is called.
    QVERIFY(m_opened.isEmpty());

    // Not HTML: opened as it is, the keyword cannot be looked up in it.
    QVERIFY(ShowHelpFile(m_pDir->path() + QStringLiteral("/notes.txt"), "RegExp"));
    QCOMPARE(m_opened.size(), 1);
    QVERIFY(!m_opened.first().hasFragment());

    QFile::remove(HelpFilePath());
    QVERIFY(!ShowHelp());
    QCOMPARE(m_opened.size(), 1);
}

void HelpTest::indexAndContextTopics() {
    QVERIFY(ShowHelpIndex());
    // The context number becomes an anchor made of "ctx" and eight uppercase hex digits, here
    // ctx8067040D.
    QVERIFY(ShowHelpContext(0x8067040Du));
    QVERIFY(ShowHelpContext(0x80000001u)); // no topic: the manual's top
    QCOMPARE(m_opened.size(), 3);
    QCOMPARE(m_opened.at(0).fragment(), QStringLiteral("index"));
    QCOMPARE(m_opened.at(1).fragment(), QStringLiteral("ctx8067040D"));
    QVERIFY(!m_opened.at(2).hasFragment());
}

void HelpTest::openerFailureIsReported() {
    m_bOpenerResult = false;
    QVERIFY(!ShowHelp(QStringLiteral("RegExp")));
    // The URL did reach the opener; only its result made the call fail.
    QCOMPARE(m_opened.size(), 1);
}

void HelpTest::withoutADesktopHandlerOurWindowShowsTheManual() {
    // Without an opener set, help tries the desktop first and then falls back to its own window.
    // The desktop opener below refuses, which forces that fallback.
    SetHelpOpener(nullptr);
    int nDesktopTries = 0;
    ZHelpOpener previous = SetDesktopHelpOpener([&](const QUrl&) {
        ++nDesktopTries;
        return false;
    });
    QVERIFY(ShowHelp());
    QTextBrowser* pWindow = HelpWindow();
    QVERIFY(pWindow);
    QVERIFY(pWindow->isVisible());
    QCOMPARE(pWindow->source(), HelpUrl(HelpFilePath()));
    QVERIFY(!pWindow->toPlainText().isEmpty());
    // A keyword lookup goes to the same window, without asking the desktop again.
    QVERIFY(ShowHelp(QStringLiteral("RegExp")));
    QCOMPARE(HelpWindow(), pWindow);
    QCOMPARE(pWindow->source().fragment(), HelpUrl(HelpFilePath(), "RegExp").fragment());
    QVERIFY(!pWindow->source().fragment().isEmpty());
    // Still one try: the second lookup went straight to the open window.
    QCOMPARE(nDesktopTries, 1);
    pWindow->grab().save(QStringLiteral("/tmp/zandrel-help-window.png"));
    pWindow->close();
    SetDesktopHelpOpener(previous);
}

// The manual shipped in the program directory: the topics the programs ask for exist, and
// every link inside it leads somewhere.
void HelpTest::shippedManualHasItsAnchorsAndLinks() {
    const QString path =
        qEnvironmentVariable("ZANDREL_SOURCE_DIR") + QStringLiteral("/data/help/Zandrel.html");
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QString html = QString::fromUtf8(file.readAll());

    // Comparing with the topic itself demands an exact anchor. A prefix match would also find
    // something, but with a different fragment.
    for (const char* pszTopic : {"HIDD_DIFF_NEW", "HIDD_DIFF_OPEN", "RegExp", "index", "contents",
                                 "ctx8067040D", "ctx8067040E", "ctx8067041F"})
        QCOMPARE(HelpUrl(path, QString::fromLatin1(pszTopic)).fragment(),
                 QString::fromLatin1(pszTopic));

    QSet<QString> ids;
    // The whitespace before id keeps attributes such as data-id from matching.
    static const QRegularExpression s_id(QStringLiteral("\\sid=\"([^\"]+)\""));
    for (const QRegularExpressionMatch& match : s_id.globalMatch(html)) {
        // An id used twice would make the target of a link ambiguous.
        QVERIFY2(!ids.contains(match.captured(1)), qPrintable(match.captured(1)));
        ids.insert(match.captured(1));
    }
    static const QRegularExpression s_link(QStringLiteral("href=\"#([^\"]+)\""));
    int nLinks = 0;
    for (const QRegularExpressionMatch& match : s_link.globalMatch(html)) {
        QVERIFY2(ids.contains(match.captured(1)), qPrintable(match.captured(1)));
        ++nLinks;
    }
    // Without a minimum the loop would also pass if the pattern matched no link at all.
    QVERIFY(nLinks > 20);
}

QTEST_MAIN(HelpTest)
#include "HelpTest.moc"
