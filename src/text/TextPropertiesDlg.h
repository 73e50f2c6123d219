// The Properties dialog of a text document (template 156): file name, saved date and size,
// and the language, encoding, tab size and UNIX flag the user may change. Each field explains
// itself with "What's This?" (right click, or F1 on the field).
#pragma once

#include <QDialog>

#include <functional>

class CPlovDoc;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CTextPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTextPropertiesDlg(CPlovDoc* pDoc, QWidget* pParent = nullptr);

    // "%A, %B %d, %Y" in English, or "?" without a path or when the file is missing.
    static QString SavedText(const QString& path);

    // OK: a tab size outside 1 to 20 keeps the dialog open with a message; otherwise the
    // values go to the document.
    void OnOK();
    // The control under a point of the dialog that has a help text, or nullptr.
    QWidget* HelpControlAt(const QPoint& pos) const;

    QComboBox* Language() const { return m_pLanguage; }
    // "Windows-1252" (index 0) or "UTF-8" (index 1).
    QComboBox* Encoding() const { return m_pEncoding; }
    QLineEdit* TabSize() const { return m_pTabSize; }
    QCheckBox* Unix() const { return m_pUnix; }

    // Shows the menu of "What's This?" at a global point; returns whether it was chosen.
    static std::function<bool(QWidget* pDialog, const QPoint& global)> s_fnWhatsThisMenu;

protected:
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void Apply(int nTabSize);
    void ShowHelpOf(QWidget* pControl, const QPoint& global);

    CPlovDoc* m_pDoc;
    QComboBox* m_pLanguage;
    QComboBox* m_pEncoding;
    QLineEdit* m_pTabSize;
    QCheckBox* m_pUnix;
};
