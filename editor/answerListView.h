#pragma once

#include <QAccessible>
#include <QHash>
#include <QTableView>

class clsTestCase;

// The list of the shown question's answer variants: a view over AnswersModel that paints only
// the rows in sight, one line each. For screen readers its rows are check boxes
// (accessibleAnswers.h); it keeps their accessible interfaces, made as they are asked for.
class AnswerListView : public QTableView {
    Q_OBJECT
public:
    explicit AnswerListView(QWidget* parent = nullptr);
    ~AnswerListView() override;

    // Whether the list has the memory to show each question of the test. Qt's row header keeps an
    // entry for every row, and a failure to allocate them ends the program; a test whose longest
    // question does not fit is refused as one that does not fit in memory.
    static bool hasRoomFor(const clsTestCase& test);

    int currentRow() const;
    // The selected row, or -1.
    int selectedRow() const;

    // The accessible interface of a row, made on the first request; null outside the rows.
    QAccessibleInterface* accessibleRow(int row);

    void reset() override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    // The rows' interfaces describe rows by number: once rows come or go they are let go.
    void forgetAccessibleRows();

    QHash<int, QAccessible::Id> accessibleRows;
};
