/*
 * Turns a style word into buttons, an icon and a default answer, and brings a ZMessageBox call to
 * one of three ends: the installed answerer, the default answer on the offscreen platform, or a
 * modal Qt box. The answerer is one variable shared by the whole process. CMessageBoxRecorder puts
 * its own there when constructed and the previous one back when destroyed, so nested recorders
 * must end in reverse order of their creation.
 */
#include "framework/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <utility>

namespace {

// Built on the first call, so code that runs during static initialisation can already install an
// answerer.
ZMessageAnswerer& Answerer() {
    static ZMessageAnswerer answerer;
    return answerer;
}

QString AnswerText(int nAnswer) {
    switch (nAnswer) {
    case ZID_OK:
        return QStringLiteral("OK");
    case ZID_CANCEL:
        return QStringLiteral("Cancel");
    case ZID_ABORT:
        return QStringLiteral("&Abort");
    case ZID_RETRY:
        return QStringLiteral("&Retry");
    case ZID_IGNORE:
        return QStringLiteral("&Ignore");
    case ZID_YES:
        return QStringLiteral("&Yes");
    case ZID_NO:
        return QStringLiteral("&No");
    }
    return {};
}

// The icons are numbers in one field, not separate flags: ZMB_ICONWARNING (0x30) contains the bits
// of both ZMB_ICONERROR (0x10) and ZMB_ICONQUESTION (0x20), so the masked field has to be compared
// as a whole.
QMessageBox::Icon BoxIcon(unsigned style) {
    switch (style & ZMB_ICONMASK) {
    case ZMB_ICONERROR:
        return QMessageBox::Critical;
    case ZMB_ICONQUESTION:
        return QMessageBox::Question;
    case ZMB_ICONWARNING:
        return QMessageBox::Warning;
    case ZMB_ICONINFORMATION:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

int ShowRealBox(const QString& text, const QString& caption, unsigned style) {
    QMessageBox box(BoxIcon(style), caption, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    const QList<int> answers = MessageBoxAnswers(style);
    const int nDefault = MessageBoxDefaultAnswer(style);
    QList<std::pair<QAbstractButton*, int>> buttons;
    for (int nAnswer : answers) {
        // The role decides where the platform's layout places the button and which one Escape can
        // stand for.
        QMessageBox::ButtonRole role = nAnswer == ZID_CANCEL ? QMessageBox::RejectRole
                                       : nAnswer == ZID_NO   ? QMessageBox::NoRole
                                       : nAnswer == ZID_YES  ? QMessageBox::YesRole
                                                             : QMessageBox::AcceptRole;
        QPushButton* pButton = box.addButton(AnswerText(nAnswer), role);
        buttons.append({pButton, nAnswer});
        if (nAnswer == nDefault)
            box.setDefaultButton(pButton);
    }
    box.exec();
    // With custom buttons the result of exec() is opaque, so the answer is found by looking up the
    // clicked button in the pairs kept above.
    for (const auto& [pButton, nAnswer] : buttons)
        if (box.clickedButton() == pButton)
            return nAnswer;
    // Closed by Escape or the window's close box.
    return answers.contains(ZID_CANCEL) ? ZID_CANCEL : nDefault;
}

} // namespace

QList<int> MessageBoxAnswers(unsigned style) {
    switch (style & ZMB_TYPEMASK) {
    case ZMB_OKCANCEL:
        return {ZID_OK, ZID_CANCEL};
    case ZMB_ABORTRETRYIGNORE:
        return {ZID_ABORT, ZID_RETRY, ZID_IGNORE};
    case ZMB_YESNOCANCEL:
        return {ZID_YES, ZID_NO, ZID_CANCEL};
    case ZMB_YESNO:
        return {ZID_YES, ZID_NO};
    case ZMB_RETRYCANCEL:
        return {ZID_RETRY, ZID_CANCEL};
    }
    // ZMB_OK and unknown types end here, so the list is not empty and front() is valid for its
    // callers.
    return {ZID_OK};
}

int MessageBoxDefaultAnswer(unsigned style) {
    const QList<int> answers = MessageBoxAnswers(style);
    qsizetype index = 0;
    if ((style & ZMB_DEFMASK) == ZMB_DEFBUTTON2)
        index = 1;
    else if ((style & ZMB_DEFMASK) == ZMB_DEFBUTTON3)
        index = 2;
    // A default button the box does not have falls back to the first: ZMB_YESNO | ZMB_DEFBUTTON3
    // gives index 2 in a list of two, hence ZID_YES.
    return answers.value(index, answers.front());
}

int ZMessageBox(const QString& text, const QString& caption, unsigned style) {
    // Asked before the platform check, so an answerer also replaces real boxes on a display. Its
    // answer is returned as it is, even if the style does not offer it.
    if (Answerer())
        return Answerer()(text, caption, style);
    // Headless without an answerer nobody could press a button: take the default
    // instead of hanging, and say so.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fprintf(stderr, "message box without answerer: [%s] %s\n",
                     caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
        return MessageBoxDefaultAnswer(style);
    }
    return ShowRealBox(text, caption, style);
}

ZMessageAnswerer SetMessageAnswerer(ZMessageAnswerer fnAnswerer) {
    return std::exchange(Answerer(), std::move(fnAnswerer));
}

// The lambda holds this, so the recorder must stay at its address while installed. m_fnPrevious is
// declared last, which means m_answers and m_calls already exist when the answerer goes live.
CMessageBoxRecorder::CMessageBoxRecorder(int nDefault)
    : m_nDefault(nDefault),
      m_fnPrevious(
          SetMessageAnswerer([this](const QString& text, const QString& caption, unsigned style) {
              m_calls.append({text, caption, style & ZMB_ICONMASK, style & ZMB_TYPEMASK});
              if (!m_answers.isEmpty())
                  return m_answers.takeFirst();
              return m_nDefault != 0 ? m_nDefault : MessageBoxDefaultAnswer(style);
          })) {}

CMessageBoxRecorder::~CMessageBoxRecorder() {
    SetMessageAnswerer(std::move(m_fnPrevious));
}
