// Command routing from ids to handlers, and the update step that enables, checks and names
// the menu items and tool buttons of each id.
#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>

class QAction;
class QEvent;
class QKeyEvent;
class QMenu;
class QTimer;
class QWidget;

// What the update handlers of one command say about it.
class CCmdUI {
public:
    explicit CCmdUI(int nID) : m_nID(nID) {}
    void Enable(bool bOn = true) { m_bEnabled = bOn; }
    void SetCheck(int nCheck = 1) { m_nCheck = nCheck; }
    void SetText(const QString& text) { m_strText = text; }

    int m_nID;
    bool m_bEnabled = true;
    std::optional<int> m_nCheck;
    std::optional<QString> m_strText;
};

// A receiver of commands: a table from ids (or id ranges) to handlers.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    // Runs the handler of nID; false when this target has none.
    virtual bool OnCmdMsg(int nID);
    // Lets this target decide the state of ui's command; false when it has no say.
    virtual bool OnUpdateCmdUI(CCmdUI& ui);
    bool HasCommand(int nID) const;

protected:
    void OnCommand(int nID, std::function<void()> fn);
    void OnCommandRange(int nFirst, int nLast, std::function<void(int)> fn);
    void OnUpdate(int nID, std::function<void(CCmdUI&)> fn);
    void OnUpdateRange(int nFirst, int nLast, std::function<void(CCmdUI&)> fn);

private:
    struct CRange {
        int m_nFirst, m_nLast;
    };
    std::map<int, std::function<void()>> m_commands;
    std::map<int, std::function<void(CCmdUI&)>> m_updates;
    QList<std::pair<CRange, std::function<void(int)>>> m_commandRanges;
    QList<std::pair<CRange, std::function<void(CCmdUI&)>>> m_updateRanges;
};

using CCmdRoute = QList<CCmdTarget*>;

// The first target of the route that has a handler runs it.
bool RouteCommand(const CCmdRoute& route, int nID);
// The first target with an update handler decides; else a target with a command handler
// enables it; a command nobody handles is disabled.
void RouteUpdate(const CCmdRoute& route, CCmdUI& ui);

// One entry of a menu table: a command (id and text), a separator (id 0, no text) or a
// sub-menu (text and items).
struct CMenuEntry {
    int m_nID = 0;
    QString m_strText;
    QList<CMenuEntry> m_items;
};

// Holds one QAction per command id, shared by menus and toolbars, routes their triggers,
// and runs the update step on a timer and before a menu opens. The timer's states are for
// the eye only: a shortcut or a tool button is updated the moment it is used, so a state the
// last timer tick left behind never swallows a key.
class CCmdUIUpdater : public QObject {
    Q_OBJECT
public:
    CCmdUIUpdater(std::function<CCmdRoute()> fnRoute, QWidget* pOwner);

    QAction* Action(int nID, const QString& text = QString());
    QAction* FindAction(int nID) const { return m_actions.value(nID); }
    QMenu* BuildMenu(const QString& title, const QList<CMenuEntry>& items, QWidget* pParent);
    // Updates the menu's actions each time it is about to open.
    void WatchMenu(QMenu* pMenu);

    // Runs the command when its update step leaves it enabled.
    bool Execute(int nID);
    void UpdateAction(int nID);
    void UpdateAll();
    void UpdateMenu(QMenu* pMenu);
    void StartTimer(int nMilliseconds = 1000);
    QTimer* Timer() const { return m_pTimer; }

signals:
    void updated();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // Brings the actions whose shortcuts are this key up to date before Qt matches it.
    void UpdateShortcutsOf(const QKeyEvent* pEvent);
    bool IsMine(QObject* pObject) const;

    std::function<CCmdRoute()> m_fnRoute;
    QWidget* m_pOwner;
    QMap<int, QAction*> m_actions;
    QTimer* m_pTimer = nullptr;
};
