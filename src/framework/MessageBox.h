// Every message box of Zandrel goes through ZMessageBox. Tests install an answerer that
// records the boxes and picks the answers, so no real box ever opens under test.
#pragma once

#include "framework/Beep.h"
#include "framework/WaitCursor.h"

#include <QList>
#include <QString>

#include <functional>

// Buttons (low four bits of the style).
constexpr unsigned ZMB_OK = 0x0;
constexpr unsigned ZMB_OKCANCEL = 0x1;
constexpr unsigned ZMB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned ZMB_YESNOCANCEL = 0x3;
constexpr unsigned ZMB_YESNO = 0x4;
constexpr unsigned ZMB_RETRYCANCEL = 0x5;
constexpr unsigned ZMB_TYPEMASK = 0xF;
// Icons.
constexpr unsigned ZMB_ICONERROR = 0x10;
constexpr unsigned ZMB_ICONQUESTION = 0x20;
constexpr unsigned ZMB_ICONWARNING = 0x30;
constexpr unsigned ZMB_ICONINFORMATION = 0x40;
constexpr unsigned ZMB_ICONMASK = 0xF0;
// Default button (otherwise the first).
constexpr unsigned ZMB_DEFBUTTON2 = 0x100;
constexpr unsigned ZMB_DEFBUTTON3 = 0x200;
constexpr unsigned ZMB_DEFMASK = 0xF00;

// Answers.
constexpr int ZID_OK = 1;
constexpr int ZID_CANCEL = 2;
constexpr int ZID_ABORT = 3;
constexpr int ZID_RETRY = 4;
constexpr int ZID_IGNORE = 5;
constexpr int ZID_YES = 6;
constexpr int ZID_NO = 7;

int ZMessageBox(const QString& text, const QString& caption, unsigned style = ZMB_OK);

// The answers a style offers, in button order, and the one its default button gives.
QList<int> MessageBoxAnswers(unsigned style);
int MessageBoxDefaultAnswer(unsigned style);

using ZMessageAnswerer =
    std::function<int(const QString& text, const QString& caption, unsigned style)>;
// Installs an answerer (empty: real boxes again); returns the previous one.
ZMessageAnswerer SetMessageAnswerer(ZMessageAnswerer fnAnswerer);

struct CMessageRecord {
    QString m_strText;
    QString m_strCaption;
    unsigned m_nIcon = 0;    // style & ZMB_ICONMASK
    unsigned m_nButtons = 0; // style & ZMB_TYPEMASK
};

// For tests: while alive, answers every message box from a queue and records it. With the
// queue empty it gives nDefault, or the box's default button when nDefault is 0.
class CMessageBoxRecorder {
public:
    explicit CMessageBoxRecorder(int nDefault = 0);
    ~CMessageBoxRecorder();
    CMessageBoxRecorder(const CMessageBoxRecorder&) = delete;
    CMessageBoxRecorder& operator=(const CMessageBoxRecorder&) = delete;

    void Queue(int nAnswer) { m_answers.append(nAnswer); }
    const QList<CMessageRecord>& Calls() const { return m_calls; }
    int Count() const { return static_cast<int>(m_calls.size()); }
    const CMessageRecord& Last() const { return m_calls.back(); }
    void Clear() { m_calls.clear(); }

private:
    int m_nDefault;
    QList<int> m_answers;
    QList<CMessageRecord> m_calls;
    ZMessageAnswerer m_fnPrevious;
};
