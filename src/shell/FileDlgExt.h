// The Open dialog: a non-native file dialog with the "Open As" and "Recent Dirs" lists below
// the standard controls (template 162).
//
//   CFileDlgExt dlg(pMainWnd, strFilter, &m_recentDirs);
//   dlg.SetFilterIndex(m_nOpenFilter);
//   if (dlg.DoModal() == ZID_OK)
//       ... dlg.GetPathNames(), dlg.GetFilterIndex(), dlg.GetOpenAs() ...
//
// The filter text has the form "Name (*.c;*.h)| *.c;*.h|...|All Files (*.*)| *.*||".
// Filter indices count from 1 like the entries of that text; 0 selects the first.
// Tests install an answerer (SetFileDlgExtAnswerer) so no real dialog opens.
#pragma once

#include <QFileDialog>
#include <QStringList>

#include <functional>
#include <optional>

class CFileDlgExt;
class CHistoryList;
class QComboBox;

enum EOpenAs { OPENAS_AUTO = 0, OPENAS_TEXT = 1, OPENAS_BINARY = 2 };

// What the dialog was asked to show.
struct CFileDlgExtRequest {
    QStringList m_nameFilters; // the filters as shown, one per entry of the filter text
    int m_nFilterIndex = 0;    // as given to SetFilterIndex
    QString m_strInitialDir;   // the newest recent directory; empty when there is none
    QStringList m_recentDirs;
};

// What the user chose; m_bOk false means cancelled.
struct CFileDlgExtAnswer {
    bool m_bOk = false;
    QStringList m_paths;
    int m_nFilterIndex = 1;
    int m_nOpenAs = OPENAS_AUTO;
};

// Returns the answer, or nothing to let the real dialog run (tests that drive the dialog).
using ZFileDlgExtAnswerer = std::function<std::optional<CFileDlgExtAnswer>(
    const CFileDlgExtRequest& request, CFileDlgExt* pDlg)>;
ZFileDlgExtAnswerer SetFileDlgExtAnswerer(ZFileDlgExtAnswerer fn); // returns the previous

class CFileDlgExt : public QFileDialog {
    Q_OBJECT
public:
    // pRecentDirs may be null; it is not owned and must outlive the dialog.
    CFileDlgExt(QWidget* pParent, const QString& strFilter, CHistoryList* pRecentDirs);

    void SetFilterIndex(int nIndex);
    // The folder shown first, in place of the newest recent directory.
    void SetInitialDir(const QString& dir);
    // ZID_OK or ZID_CANCEL. Headless without an answerer it is cancelled at once.
    int DoModal();

    QStringList GetPathNames() const { return m_paths; }
    int GetFilterIndex() const { return m_nFilterIndex; }
    int GetOpenAs() const { return m_nOpenAs; } // EOpenAs

    QComboBox* OpenAsCombo() const { return m_pOpenAs; }
    QComboBox* RecentDirsCombo() const { return m_pRecentDirs; }

    // "Name (*.c;*.h)| *.c;*.h|..." to the dialog's filters "Name (*.c *.h)".
    static QStringList NameFiltersOf(const QString& strFilter);
    // The folder kept in the recent-directory list for a chosen path; empty without one.
    static QString RecentDirOf(const QString& path);

private:
    CHistoryList* m_pHistory;
    QComboBox* m_pOpenAs;
    QComboBox* m_pRecentDirs;
    QStringList m_nameFilters;
    int m_nInitialFilter = 0;
    QString m_strInitialDir;
    QStringList m_paths;
    int m_nFilterIndex = 1;
    int m_nOpenAs = OPENAS_AUTO;

    void AddExtraControls();
    void OnRecentDir(int nIndex);
    void TakeAnswer(const CFileDlgExtAnswer& answer);
    CFileDlgExtRequest Request() const;
};
