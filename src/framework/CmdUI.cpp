/*
 * Routes command ids to handlers and keeps the shared actions in step with what those handlers
 * report. A trigger ends in Execute, which fetches the current route, runs the update step on a
 * fresh CCmdUI and passes the id on to the targets only if it is still enabled. The timer, an
 * opening menu, a matching key press and a tool button about to be used all lead to UpdateAction,
 * which copies the same kind of result onto the QAction. Route order is priority: the first target
 * that accepts an id ends the search.
 */
#include "framework/CmdUI.h"

#include "framework/CommandPrompts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

// An exact id wins over a range, and among overlapping ranges the one registered first wins.
bool CCmdTarget::OnCmdMsg(int nID) {
    if (auto it = m_commands.find(nID); it != m_commands.end()) {
        it->second();
        return true;
    }
    for (const auto& [range, fn] : m_commandRanges) {
        if (nID >= range.m_nFirst && nID <= range.m_nLast) {
            fn(nID);
            return true;
        }
    }
    return false;
}

bool CCmdTarget::OnUpdateCmdUI(CCmdUI& ui) {
    if (auto it = m_updates.find(ui.m_nID); it != m_updates.end()) {
        it->second(ui);
        return true;
    }
    for (const auto& [range, fn] : m_updateRanges) {
        if (ui.m_nID >= range.m_nFirst && ui.m_nID <= range.m_nLast) {
            fn(ui);
            return true;
        }
    }
    return false;
}

// Repeats the lookup of OnCmdMsg without running anything. It sees the tables only, so an override
// of OnCmdMsg that takes other ids needs an update handler for them, or RouteUpdate disables the
// command.
bool CCmdTarget::HasCommand(int nID) const {
    if (m_commands.count(nID))
        return true;
    for (const auto& entry : m_commandRanges)
        if (nID >= entry.first.m_nFirst && nID <= entry.first.m_nLast)
            return true;
    return false;
}

// Registering an id again replaces its handler, whereas a repeated range is appended and stays
// hidden behind the earlier one.
void CCmdTarget::OnCommand(int nID, std::function<void()> fn) {
    m_commands[nID] = std::move(fn);
}

void CCmdTarget::OnCommandRange(int nFirst, int nLast, std::function<void(int)> fn) {
    m_commandRanges.append({{nFirst, nLast}, std::move(fn)});
}

void CCmdTarget::OnUpdate(int nID, std::function<void(CCmdUI&)> fn) {
    m_updates[nID] = std::move(fn);
}

void CCmdTarget::OnUpdateRange(int nFirst, int nLast, std::function<void(CCmdUI&)> fn) {
    m_updateRanges.append({{nFirst, nLast}, std::move(fn)});
}

bool RouteCommand(const CCmdRoute& route, int nID) {
    for (CCmdTarget* pTarget : route)
        if (pTarget && pTarget->OnCmdMsg(nID))
            return true;
    return false;
}

void RouteUpdate(const CCmdRoute& route, CCmdUI& ui) {
    // An update handler that accepts the command without calling Enable leaves it enabled, because
    // a CCmdUI starts out that way.
    for (CCmdTarget* pTarget : route)
        if (pTarget && pTarget->OnUpdateCmdUI(ui))
            return;
    bool bHandled = false;
    for (CCmdTarget* pTarget : route)
        bHandled = bHandled || (pTarget && pTarget->HasCommand(ui.m_nID));
    ui.Enable(bHandled);
}

CCmdUIUpdater::CCmdUIUpdater(std::function<CCmdRoute()> fnRoute, QWidget* pOwner)
    : QObject(pOwner), m_fnRoute(std::move(fnRoute)), m_pOwner(pOwner) {
    // Installed on the application, the filter sees the events of all its widgets; eventFilter
    // narrows them down to the owner's.
    qApp->installEventFilter(this);
}

QAction* CCmdUIUpdater::Action(int nID, const QString& text) {
    // The reference points into the map, so the assignment below also stores the new action. Later
    // calls get the same action, and their text is used only while it has none.
    QAction*& pAction = m_actions[nID];
    if (!pAction) {
        pAction = new QAction(text, m_pOwner);
        // UpdateMenu and eventFilter read the id back from here to find the command behind an
        // action.
        pAction->setData(nID);
        if (const char* pszPrompt = CommandPrompt(nID))
            pAction->setStatusTip(QString::fromLatin1(pszPrompt));
        connect(pAction, &QAction::triggered, this, [this, nID] { Execute(nID); });
    } else if (!text.isEmpty() && pAction->text().isEmpty()) {
        pAction->setText(text);
    }
    return pAction;
}

QMenu* CCmdUIUpdater::BuildMenu(const QString& title, const QList<CMenuEntry>& items,
                                QWidget* pParent) {
    QMenu* pMenu = new QMenu(title, pParent);
    for (const CMenuEntry& entry : items) {
        // Items are tested before the id, so an entry with items becomes a sub-menu whatever its
        // id. The recursion also has each sub-menu watched on its own.
        if (!entry.m_items.isEmpty())
            pMenu->addMenu(BuildMenu(entry.m_strText, entry.m_items, pMenu));
        else if (entry.m_nID == 0)
            pMenu->addSeparator();
        else
            pMenu->addAction(Action(entry.m_nID, entry.m_strText));
    }
    WatchMenu(pMenu);
    return pMenu;
}

void CCmdUIUpdater::WatchMenu(QMenu* pMenu) {
    connect(pMenu, &QMenu::aboutToShow, this, [this, pMenu] { UpdateMenu(pMenu); });
}

bool CCmdUIUpdater::Execute(int nID) {
    // One route serves both steps, so the targets that judged the command are the ones offered it.
    CCmdRoute route = m_fnRoute();
    CCmdUI ui(nID);
    RouteUpdate(route, ui);
    if (!ui.m_bEnabled)
        return false;
    return RouteCommand(route, nID);
}

void CCmdUIUpdater::UpdateAction(int nID) {
    QAction* pAction = m_actions.value(nID);
    if (!pAction)
        return;
    CCmdUI ui(nID);
    RouteUpdate(m_fnRoute(), ui);
    pAction->setEnabled(ui.m_bEnabled);
    // Without SetCheck the action keeps its check state. Any value but 0 counts as checked, so
    // SetCheck(2) shows the same mark as SetCheck(1).
    if (ui.m_nCheck) {
        pAction->setCheckable(true);
        pAction->setChecked(*ui.m_nCheck != 0);
    }
    if (ui.m_strText && pAction->text() != *ui.m_strText)
        pAction->setText(*ui.m_strText);
}

void CCmdUIUpdater::UpdateAll() {
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        UpdateAction(it.key());
    emit updated();
}

void CCmdUIUpdater::UpdateMenu(QMenu* pMenu) {
    // Separators and sub-menu entries carry no data and are passed over.
    for (QAction* pAction : pMenu->actions())
        if (pAction->data().isValid())
            UpdateAction(pAction->data().toInt());
}

void CCmdUIUpdater::StartTimer(int nMilliseconds) {
    // The timer is created and connected once; a further call just restarts it with the new
    // interval, so a tick still runs UpdateAll once.
    if (!m_pTimer) {
        m_pTimer = new QTimer(this);
        connect(m_pTimer, &QTimer::timeout, this, &CCmdUIUpdater::UpdateAll);
    }
    m_pTimer->start(nMilliseconds);
}

bool CCmdUIUpdater::IsMine(QObject* pObject) const {
    auto* pWidget = qobject_cast<QWidget*>(pObject);
    // isAncestorOf stops at window borders, so widgets in a separate dialog do not count even when
    // the owner is its parent.
    return pWidget && m_pOwner && (pWidget == m_pOwner || m_pOwner->isAncestorOf(pWidget));
}

// Qt offers a key to the shortcut map only after the focus widget has seen it as a
// ShortcutOverride, and the map skips disabled actions: updating here decides the state
// from the document as it is now.
bool CCmdUIUpdater::eventFilter(QObject* pWatched, QEvent* pEvent) {
    switch (pEvent->type()) {
    case QEvent::ShortcutOverride:
        // The key can also reach the native window object, which is no QWidget and so fails
        // IsMine.
        if (IsMine(pWatched) || pWatched == static_cast<QObject*>(m_pOwner->windowHandle()))
            UpdateShortcutsOf(static_cast<QKeyEvent*>(pEvent));
        break;
    case QEvent::MouseButtonPress:
    case QEvent::Enter:
        // A tool button greyed by the timer still receives the press here, before the
        // disabled widget would drop it.
        if (auto* pButton = qobject_cast<QToolButton*>(pWatched); pButton && IsMine(pButton))
            if (QAction* pAction = pButton->defaultAction(); pAction && pAction->data().isValid())
                UpdateAction(pAction->data().toInt());
        break;
    default:
        break;
    }
    // The event is passed on, since the filter only refreshes states and consumes nothing.
    return QObject::eventFilter(pWatched, pEvent);
}

void CCmdUIUpdater::UpdateShortcutsOf(const QKeyEvent* pEvent) {
    if (pEvent->key() == 0 || pEvent->key() == Qt::Key_unknown)
        return;
    // Key and modifiers form a one-stroke sequence: Ctrl with S becomes Ctrl+S, and each action
    // listing exactly that shortcut is updated.
    const QKeySequence key(QKeyCombination(pEvent->modifiers(), Qt::Key(pEvent->key())));
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        if (it.value()->shortcuts().contains(key))
            UpdateAction(it.key());
}
