#pragma once

#include "difftool/ZvdHost.h"
#include "difftool/ZvdProgressWnd.h"

#include <QPointer>
#include <QString>

class QWidget;

QString ZvdToQt(const std::string& s);
std::string ZvdFromQt(const QString& s);

// The host of the file operations inside a dialog: framework message boxes, the progress
// window and the event loop.
class CZvdQtHost : public CZvdHost {
public:
    explicit CZvdQtHost(QWidget* pOwner) : m_pOwner(pOwner) {}
    ~CZvdQtHost() override { EndProgress(); }

    void Message(const std::string& strText, EZvdIcon icon) override;
    void BeginProgress(int nTimerMs) override;
    void EndProgress() override;
    void SetProgress(int nPercent) override;
    void ServiceMessages() override;
    bool CancelPressed() const override;

    CZvdProgressWnd* Progress() const { return m_pProgress; }

private:
    QWidget* m_pOwner;
    QPointer<CZvdProgressWnd> m_pProgress;
};

// Caption of the tool's message boxes.
inline constexpr const char* kZvdCaption = "zvd";
