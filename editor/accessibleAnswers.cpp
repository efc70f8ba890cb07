/*
 * Describes the answer list to assistive technology through Qt's accessibility interfaces. The
 * factory wraps a view in an AccessibleAnswerList, which obtains its row interfaces from the
 * view's accessibleRow(). A row stores just a guarded view pointer and a row number, and reads
 * text and tick from the model whenever it is asked. Toggling goes the other way, into the model
 * through setData(). Since a row interface can outlive its row or the whole view, its methods
 * check for that before using them.
 */
#include "accessibleAnswers.h"

#include "answerListView.h"

#include <QWidget>
#include <QWindow>

namespace {

// Qt offers class names from the object's own class upwards; nullptr leaves the object to other
// factories. The name and widget checks are what justify the static_cast.
QAccessibleInterface* answersFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("AnswerListView") && object != nullptr && object->isWidgetType())
        return new AccessibleAnswerList(static_cast<AnswerListView*>(object));
    return nullptr;
}

} // namespace

void installAccessibleAnswers() {
    // The static's initializer runs once, so later calls install nothing.
    static const bool installed = [] {
        QAccessible::installFactory(answersFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

AccessibleAnswerList::AccessibleAnswerList(AnswerListView* view)
    : QAccessibleWidget(view, QAccessible::List) {}

AnswerListView* AccessibleAnswerList::view() const {
    return static_cast<AnswerListView*>(widget());
}

int AccessibleAnswerList::childCount() const {
    return view()->model() != nullptr ? view()->model()->rowCount() : 0;
}

QAccessibleInterface* AccessibleAnswerList::child(int index) const {
    return view()->accessibleRow(index);
}

// The parent check turns away rows of another answer list, whose numbers would mean nothing here.
// It works because Qt keeps one interface per view and parent() returns that very object.
int AccessibleAnswerList::indexOfChild(const QAccessibleInterface* child) const {
    const auto* row = dynamic_cast<const AccessibleAnswerRow*>(child);
    return row != nullptr && row->parent() == this ? row->row() : -1;
}

// Screen readers give screen coordinates, while indexAt() expects those of the viewport. A point
// beneath the last row gives an invalid index, so accessibleRow() is then asked for row -1.
QAccessibleInterface* AccessibleAnswerList::childAt(int x, int y) const {
    const QPoint at = view()->viewport()->mapFromGlobal(QPoint(x, y));
    return view()->accessibleRow(view()->indexAt(at).row());
}

QAccessibleInterface* AccessibleAnswerList::focusChild() const {
    if (!view()->hasFocus())
        return nullptr;
    return view()->accessibleRow(view()->currentRow());
}

AccessibleAnswerRow::AccessibleAnswerRow(AnswerListView* view, int row)
    : view(view), shownRow(row) {}

// The number is not adjusted when rows are inserted or removed. With three rows 0 to 2 are valid;
// if row 0 goes, this object for row 1 describes what was row 2, and the one for row 2 becomes
// invalid.
bool AccessibleAnswerRow::isValid() const {
    return view != nullptr && view->model() != nullptr && shownRow >= 0 &&
           shownRow < view->model()->rowCount();
}

// A row is no QObject, so it is reached through its parent and its number.
QObject* AccessibleAnswerRow::object() const {
    return nullptr;
}

QWindow* AccessibleAnswerRow::window() const {
    return view != nullptr ? view->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleAnswerRow::parent() const {
    return view != nullptr ? QAccessible::queryAccessibleInterface(view.data()) : nullptr;
}

QAccessibleInterface* AccessibleAnswerRow::child(int) const {
    return nullptr;
}

int AccessibleAnswerRow::childCount() const {
    return 0;
}

int AccessibleAnswerRow::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

QAccessibleInterface* AccessibleAnswerRow::childAt(int, int) const {
    return nullptr;
}

QString AccessibleAnswerRow::text(QAccessible::Text kind) const {
    if (!isValid() || kind != QAccessible::Name)
        return {};
    return view->model()->index(shownRow, 0).data(Qt::DisplayRole).toString();
}

void AccessibleAnswerRow::setText(QAccessible::Text, const QString&) {}

// visualRect() is relative to the viewport and has to be moved to the screen: a row at (0, 40) in
// a viewport whose corner is at (100, 200) is reported at (100, 240).
QRect AccessibleAnswerRow::rect() const {
    if (!isValid())
        return {};
    const QRect shown = view->visualRect(view->model()->index(shownRow, 0));
    return QRect(view->viewport()->mapToGlobal(shown.topLeft()), shown.size());
}

QAccessible::Role AccessibleAnswerRow::role() const {
    return QAccessible::CheckBox;
}

// Anything but Qt::Checked counts as not ticked, an invalid row included. state() and doAction()
// both rely on this, so what is announced and what the toggle does agree.
bool AccessibleAnswerRow::ticked() const {
    return isValid() &&
           view->model()->index(shownRow, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

QAccessible::State AccessibleAnswerRow::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.checkable = true;
    state.checked = ticked();
    state.focusable = true;
    state.selectable = true;
    // Selection and focus are separate: a row can stay selected while the keyboard is elsewhere,
    // but is focused only while the view has the focus.
    state.selected = view->selectedRow() == shownRow;
    state.focused = view->hasFocus() && view->currentRow() == shownRow;
    const QRect shown = view->visualRect(view->model()->index(shownRow, 0));
    // A row that is partly scrolled out still intersects the viewport and so counts as visible.
    if (!view->isVisible() || !view->viewport()->rect().intersects(shown))
        state.invisible = state.offscreen = true;
    return state;
}

void* AccessibleAnswerRow::interface_cast(QAccessible::InterfaceType type) {
    // The cast is needed because the result is a void pointer: the action base lies at a different
    // address within the object than the first base, and a plain "this" would be misread by the
    // caller.
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList AccessibleAnswerRow::actionNames() const {
    return {toggleAction()};
}

void AccessibleAnswerRow::doAction(const QString& actionName) {
    // An unknown action or a row that has since gone is ignored.
    if (actionName != toggleAction() || !isValid())
        return;
    view->model()->setData(view->model()->index(shownRow, 0),
                           ticked() ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

QStringList AccessibleAnswerRow::keyBindingsForAction(const QString& actionName) const {
    if (actionName == toggleAction())
        return {QStringLiteral("Space")};
    return {};
}
