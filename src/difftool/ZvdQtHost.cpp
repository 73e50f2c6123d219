/*
 * Connects the file operations to Qt: messages become message boxes, progress goes to a window,
 * and cancellation is read from the shared flag. The progress window repaints and takes clicks
 * only while events run, so long work has to call ServiceMessages regularly.
 */
#include "difftool/ZvdQtHost.h"

#include "difftool/ZvdProgressWnd.h"
#include "framework/MessageBox.h"

#include <QCoreApplication>
#include <QFile>

QString ZvdToQt(const std::string& s) {
    return QFile::decodeName(QByteArray::fromStdString(s));
}

std::string ZvdFromQt(const QString& s) {
    return QFile::encodeName(s).toStdString();
}

void CZvdQtHost::Message(const std::string& strText, EZvdIcon icon) {
    const unsigned nIcon = icon == EZvdIcon::Information ? ZMB_ICONINFORMATION : ZMB_ICONWARNING;
    ZMessageBox(ZvdToQt(strText), QString::fromLatin1(kZvdCaption), ZMB_OK | nIcon);
}

void CZvdQtHost::BeginProgress(int nTimerMs) {
    // An earlier window is closed and the old flag cleared first, or a previous cancellation would
    // abort the new run at once.
    EndProgress();
    ZvdCancelFlag() = false;
    m_pProgress = new CZvdProgressWnd(m_pOwner, nTimerMs);
    m_pProgress->setAttribute(Qt::WA_DeleteOnClose);
    m_pProgress->show();
    QCoreApplication::processEvents();
}

void CZvdQtHost::EndProgress() {
    if (m_pProgress)
        m_pProgress->close();
    // The window deletes itself after closing; the QPointer also turns null by itself when Cancel
    // got there first.
    m_pProgress = nullptr;
}

void CZvdQtHost::SetProgress(int nPercent) {
    if (m_pProgress)
        m_pProgress->Publish(nPercent);
}

void CZvdQtHost::ServiceMessages() {
    QCoreApplication::processEvents();
}

bool CZvdQtHost::CancelPressed() const {
    return ZvdCancelFlag();
}
