// The command line's print forms, run through the built editor: "/p" and "/pt" print the file
// and end the process; a printer name ending in ".pdf" writes that file.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Runs the editor as a child process on a one-line source file, then turns the resulting PDF back
// into text to see what was printed. Input, output and the child's home directory all sit in
// m_dir, which goes away with the test object.
class ShellPrintEndToEndTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void printsToTheNamedPdfAndEnds() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: the PDF read-back is not run");
        const QString file = m_dir.filePath("printed.c");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("int printed_from_the_command_line = 1;\n");
        // Closing flushes the buffered line to disk before the child opens the file.
        f.close();
        const QString pdf = m_dir.filePath("out.pdf");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZANDREL_CONFIG_HOME", m_dir.filePath("home"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QDir().mkpath(m_dir.filePath("home"));
        p.setProcessEnvironment(env);
        p.start(qEnvironmentVariable("ZANDREL_PROGRAM_DIR") + "/zandrel",
                {"/pt", file, pdf, "driver", "port"});
        // False after 30 seconds or if the program could not start, so an editor that stays open
        // after printing fails here.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(QFile::exists(pdf), p.readAllStandardError().constData());
        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(text.waitForFinished(30000));
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(out.contains("int printed_from_the_command_line = 1;"), qPrintable(out));
        // The file's own text has no "printed.c", so this match must come from something printing
        // adds to the page.
        QVERIFY(out.contains("printed.c"));
    }
};

QTEST_GUILESS_MAIN(ShellPrintEndToEndTest)
#include "ShellPrintEndToEndTest.moc"
