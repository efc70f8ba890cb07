/*
 * Turns the view's own notifications (current row, selection, data, rows coming and going) into
 * accessibility events, and hands out one accessible interface a row. The interfaces are
 * registered with QAccessible and only their ids are kept, in accessibleRows, keyed by row number.
 * Since a number may mean another variant once rows are inserted, removed or reset, those
 * overrides empty the hash before they call the base class. The row queries and hasRoomFor send no
 * events.
 */
#include "answerListView.h"

#include "accessibleAnswers.h"
#include "mainUnit.h"

#include <QItemSelectionModel>
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

AnswerListView::AnswerListView(QWidget* parent) : QTableView(parent) {
    installAccessibleAnswers();
}

AnswerListView::~AnswerListView() {
    // The hash holds plain ids, so its own destructor would leave the interfaces registered for a
    // view that is gone.
    forgetAccessibleRows();
}

bool AnswerListView::hasRoomFor(const clsTestCase& test) {
    std::int32_t longest = 0;
    for (const auto& unit : test.Units)
        longest = std::max(longest, unit->VariantCount);
    // Room for the header's entries twice over, as it may hold an old and a new list at once.
    // Untouched, the probe takes address space only, never memory pages.
    constexpr std::size_t bytesPerRow = 32;
    // A longest question of 1000 variants asks for 1000 * 32 + 1 = 32001 bytes. The nothrow form
    // gives null where plain new would throw, and the probe is freed on return.
    const std::unique_ptr<char[]> probe(
        new (std::nothrow) char[static_cast<std::size_t>(longest) * bytesPerRow + 1]);
    return probe != nullptr;
}

int AnswerListView::currentRow() const {
    // Without a current index this is -1, the row of an invalid QModelIndex.
    return currentIndex().row();
}

int AnswerListView::selectedRow() const {
    // There is no selection model until a model is set.
    if (selectionModel() == nullptr)
        return -1;
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.constFirst().row();
}

QAccessibleInterface* AnswerListView::accessibleRow(int row) {
    if (model() == nullptr || row < 0 || row >= model()->rowCount())
        return nullptr;
    if (const auto known = accessibleRows.constFind(row); known != accessibleRows.constEnd())
        return QAccessible::accessibleInterface(*known);
    QAccessibleInterface* made = new AccessibleAnswerRow(this, row);
    // QAccessible owns the interface once it is registered, so it is deleted by its id, in
    // forgetAccessibleRows.
    accessibleRows.insert(row, QAccessible::registerAccessibleInterface(made));
    return made;
}

void AnswerListView::forgetAccessibleRows() {
    for (const QAccessible::Id id : std::as_const(accessibleRows))
        QAccessible::deleteAccessibleInterface(id);
    accessibleRows.clear();
}

// The list has one column, where a table's Home and End would stay in the row: they go to the
// first and the last variant, as in a list.
QModelIndex AnswerListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if ((action == MoveHome || action == MoveEnd) && model() != nullptr && model()->rowCount() > 0)
        return model()->index(action == MoveHome ? 0 : model()->rowCount() - 1, 0);
    return QTableView::moveCursor(action, modifiers);
}

// The table would number its cells after its header; screen readers hear of our rows by their
// own numbers (AccessibleAnswerList), so the item view's part is taken without the table's.
void AnswerListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
    QAbstractItemView::currentChanged(current, previous);
}

void AnswerListView::selectionChanged(const QItemSelection& selected,
                                      const QItemSelection& deselected) {
    if (QAccessible::isActive()) {
        // value(0) gives an invalid index for an empty list, so a change that only deselects sends
        // no SelectionAdd. One row is reported for each side, which suits single selection.
        if (const QModelIndex chosen = selected.indexes().value(0); chosen.isValid()) {
            QAccessibleEvent event(this, QAccessible::SelectionAdd);
            event.setChild(chosen.row());
            QAccessible::updateAccessibility(&event);
        }
        if (const QModelIndex left = deselected.indexes().value(0); left.isValid()) {
            QAccessibleEvent event(this, QAccessible::SelectionRemove);
            event.setChild(left.row());
            QAccessible::updateAccessibility(&event);
        }
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}

void AnswerListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                 const QList<int>& roles) {
    QTableView::dataChanged(topLeft, bottomRight, roles);
    if (!QAccessible::isActive() || !topLeft.isValid())
        return;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        QAccessibleInterface* shown = accessibleRow(row);
        if (shown == nullptr)
            continue;
        // An empty role list means that any of the data may have changed, so both events go out; a
        // tick alone (CheckStateRole) sends just the state change.
        if (roles.isEmpty() || roles.contains(Qt::CheckStateRole)) {
            // The bit tells which state has changed, not that it is now on.
            QAccessible::State changed;
            changed.checked = true;
            QAccessibleStateChangeEvent event(shown, changed);
            QAccessible::updateAccessibility(&event);
        }
        if (roles.isEmpty() || roles.contains(Qt::DisplayRole)) {
            QAccessibleEvent event(shown, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void AnswerListView::rowsInserted(const QModelIndex& parent, int start, int end) {
    forgetAccessibleRows();
    QTableView::rowsInserted(parent, start, end);
}

void AnswerListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    forgetAccessibleRows();
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void AnswerListView::reset() {
    forgetAccessibleRows();
    QTableView::reset();
}
