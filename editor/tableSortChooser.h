#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QTableView;

// The column a table is sorted by, and the order, chosen from the keyboard or by assistive
// technology as a click on a column's header chooses them; the two stay in step.
class TableSortChooser : public QWidget {
    Q_OBJECT
public:
    TableSortChooser(QTableView* table, const QString& caption, const QString& name,
                     QWidget* parent = nullptr);

private:
    void fillColumns();
    void sortAsChosen();
    void showSorting(int column, Qt::SortOrder order);

    QTableView* table;
    QComboBox* columns = nullptr;
    QCheckBox* descending = nullptr;
    bool filling = false;
};
