// The built programs started as a person starts them, each run with a settings folder and a
// program folder of its own.
#pragma once

#include "framework/ProfileStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

inline QString BuiltDir() {
    return qEnvironmentVariable("ZANDREL_PROGRAM_DIR");
}

inline QString DriverPath() {
    return QCoreApplication::applicationDirPath() + "/zandrel_driver";
}

// A program folder of its own: the editor, two syntaxes and a stand-in difference tool that
// notes how it was started.
class CPlace {
public:
    CPlace() {
        QDir().mkpath(AppDir());
        QDir().mkpath(Home());
        QFile::copy(BuiltDir() + "/zandrel", AppDir() + "/zandrel");
        for (const char* syn : {"C++.syn", "Python.syn"})
            QFile::copy(BuiltDir() + "/" + syn, AppDir() + "/" + syn);
        QFile zvd(AppDir() + "/zvd");
        zvd.open(QIODevice::WriteOnly);
        zvd.write("#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/zvd-started\"\n");
        zvd.close();
        zvd.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~CPlace() {
        for (QProcess* p : m_processes) {
            p->kill();
            p->waitForFinished(3000);
            delete p;
        }
    }
    QString Dir() const { return m_dir.path(); }
    QString AppDir() const { return m_dir.path() + "/app"; }
    QString Home() const { return m_dir.path() + "/home"; }
    // The editors' temporary folder, where their autosave copies go.
    QString Tmp() const { return m_tmp.path(); }
    QStringList Copies() const { return QDir(Tmp()).entryList({"$Zn*"}, QDir::Files); }
    QString Data() const { return m_dir.path() + "/data"; }
    void Ship(const QString& name) const {
        QFile::copy(BuiltDir() + "/" + name, AppDir() + "/" + name);
    }
    QString File(const QString& name, const QByteArray& bytes) const {
        QFile f(m_dir.path() + "/" + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    // The user's own "macros.vbs", which the editor reads before the shipped one.
    void UserMacros(const QByteArray& text) const {
        QDir().mkpath(Data());
        QFile own(Data() + "/macros.vbs");
        own.open(QIODevice::WriteOnly);
        own.write(text);
    }
    CProfileStore Store() const { return CProfileStore(Home().toStdString()); }

    // home: a settings folder other than Home(), for a second editor beside the first;
    // workDir: the current folder of the started program (empty: the test's).
    QProcess* Start(const QString& program, const QStringList& args,
                    const QString& home = QString(), const QString& workDir = QString()) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZANDREL_CONFIG_HOME", home.isEmpty() ? Home() : home);
        env.insert("TMPDIR", Tmp());
        env.insert("ZANDREL_DATA_HOME", Data());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        for (const QString& key : m_extraEnv.keys())
            env.insert(key, m_extraEnv.value(key));
        // The editor finds its folder from where it runs; the driver is told.
        if (program == DriverPath())
            env.insert("ZANDREL_PROGRAM_DIR", AppDir());
        else
            env.remove("ZANDREL_PROGRAM_DIR");
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::SeparateChannels);
        if (!workDir.isEmpty())
            p->setWorkingDirectory(workDir);
        p->start(program, args);
        m_processes.append(p);
        return p;
    }
    QProcess* Editor(const QStringList& args = {}, const QString& workDir = QString()) {
        return Start(AppDir() + "/zandrel", args, QString(), workDir);
    }
    QProcess* Driver(const QString& script, const QStringList& args = {},
                     const QString& home = QString(), const QString& workDir = QString()) {
        return Start(DriverPath(), QStringList{script} + args, home, workDir);
    }
    // The running editor has written its program folder, after it registered the channel.
    bool WaitUntilRunning() {
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            if (!Store().GetString("Settings", "AppDir", "").empty())
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    // Set for the programs started from now on (as a display for another platform).
    QProcessEnvironment m_extraEnv;

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_tmp{"/tmp/zp-XXXXXX"}; // short: the channel's socket is made below it
    QList<QProcess*> m_processes;
};

inline QStringList Output(QProcess* p) {
    return QString::fromLocal8Bit(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

inline QStringList Finish(QProcess* p) {
    if (!p->waitForFinished(20000))
        return {"not finished"};
    return Output(p);
}

inline QStringList DocLines(const QStringList& lines) {
    return lines.filter(QRegularExpression("^doc "));
}

inline QStringList HexLines(const QStringList& lines) {
    return lines.filter(QRegularExpression("^hex "));
}

inline bool WaitFor(const std::function<bool()>& fn, int nMs = 10000) {
    QDeadlineTimer deadline(nMs);
    while (!deadline.hasExpired()) {
        if (fn())
            return true;
        QTest::qWait(50);
    }
    return false;
}

// Reads the lines of a running program until one equals line.
inline bool WaitForLine(QProcess* p, const QString& line, QStringList& lines) {
    return WaitFor([&] {
        p->waitForReadyRead(50);
        while (p->canReadLine())
            lines << QString::fromLocal8Bit(p->readLine()).trimmed();
        return lines.contains(line);
    });
}
