/*
 * Provides the application base: it finds the program folder, runs the start, message loop and
 * exit steps, and owns the document templates.
 */
#include "framework/App.h"

#include "framework/DocTemplate.h"
#include "framework/MdiFrame.h"

#include <QDir>
#include <QFileInfo>
#include <QStatusBar>

QString ProgramDir() {
    QString strOverride = qEnvironmentVariable("ZANDREL_PROGRAM_DIR");
    if (!strOverride.isEmpty())
        return QDir::cleanPath(strOverride);
    // /proc/self/exe is the executable with every link resolved.
    QString strExe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // Without a readable /proc the canonical path is empty, and Qt's own idea of the executable
    // path is used.
    if (strExe.isEmpty())
        strExe = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    return QFileInfo(strExe).absolutePath();
}

CApplication::CApplication(int& argc, char** argv) : QApplication(argc, argv) {
    m_strAppDir = ProgramDir();
}

CApplication::~CApplication() {
    qDeleteAll(m_templates);
}

CApplication* CApplication::Instance() {
    // Gives null when there is no application or it is a plain QApplication, which ShowStatusText
    // relies on.
    return qobject_cast<CApplication*>(qApp);
}

int CApplication::Run() {
    int nResult = 0;
    if (InitInstance())
        nResult = exec();
    // ExitInstance runs even when InitInstance refused to start. A nonzero loop result wins: 3 and
    // 5 give 3, while 0 and 5 give 5.
    int nExit = ExitInstance();
    return nResult != 0 ? nResult : nExit;
}

void CApplication::AddDocTemplate(CDocTemplate* pTemplate) {
    m_templates.append(pTemplate);
}

void ShowStatusText(const QString& text) {
    CApplication* pApp = CApplication::Instance();
    if (pApp && pApp->GetMainWnd())
        pApp->GetMainWnd()->statusBar()->showMessage(text);
}
