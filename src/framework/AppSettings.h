// The application's settings: the one owner of section "Settings", bound to the profile.
// Views, documents and frames read what they need from it and follow changed().
#pragma once

#include "framework/Settings.h"

#include <QObject>

class CAppSettings : public QObject, public CSettingsOwner {
    Q_OBJECT
public:
    CAppSettings();

signals:
    void changed(ESetting id);
};

// Bound to AppProfile(), read at first use and again whenever the profile moves.
CAppSettings& AppSettings();
void RebindAppSettings();

// "FrameShowCmd": 1 when document windows open maximized; kept until exit writes it.
int FrameShowCmd();
void SetFrameShowCmd(int nShowCmd);
