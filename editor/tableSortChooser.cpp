/*
 * Ties a combo box and a check box to a table's sorting in both directions. A choice made in them
 * goes through sortAsChosen to the table, and a change of the header's sort indicator comes back
 * through showSorting. While the code itself sets the two widgets, the filling flag is held, so
 * that their change signals are not taken for a new choice and sent to the table again.
 */
#include "tableSortChooser.h"

#include "scopedFlag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

TableSortChooser::TableSortChooser(QTableView* table, const QString& caption, const QString& name,
                                   QWidget* parent)
    : QWidget(parent), table(table) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption, this);
    columns = new QComboBox(this);
    columns->setObjectName(name);
    columns->setAccessibleName(caption);
    label->setBuddy(columns);
    descending = new QCheckBox(QStringLiteral("по убыванию"), this);
    descending->setObjectName(name + QStringLiteral("Descending"));
    layout->addWidget(label);
    layout->addWidget(columns);
    layout->addWidget(descending);
    layout->addStretch(1);

    connect(columns, &QComboBox::currentIndexChanged, this, &TableSortChooser::sortAsChosen);
    connect(descending, &QCheckBox::toggled, this, &TableSortChooser::sortAsChosen);
    connect(table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &TableSortChooser::showSorting);
    // These connections are to the model the table has now, so it must be set before the chooser
    // is built.
    connect(table->model(), &QAbstractItemModel::modelReset, this, &TableSortChooser::fillColumns);
    connect(table->model(), &QAbstractItemModel::headerDataChanged, this,
            &TableSortChooser::fillColumns);
    fillColumns();
}

void TableSortChooser::fillColumns() {
    const ScopedFlag guard(filling);
    const QAbstractItemModel* model = table->model();
    QStringList names;
    for (int column = 0; column < model->columnCount(); ++column) {
        names.append(model->headerData(column, Qt::Horizontal).toString());
    }
    QStringList listed;
    for (int i = 0; i < columns->count(); ++i) {
        listed.append(columns->itemText(i));
    }
    // Rebuilt only when the names differ, since header changes can come without a new name.
    if (names != listed) {
        columns->clear();
        columns->addItems(names);
    }
    showSorting(table->horizontalHeader()->sortIndicatorSection(),
                table->horizontalHeader()->sortIndicatorOrder());
}

void TableSortChooser::sortAsChosen() {
    if (filling || columns->currentIndex() < 0) {
        return;
    }
    table->sortByColumn(columns->currentIndex(),
                        descending->isChecked() ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TableSortChooser::showSorting(int column, Qt::SortOrder order) {
    const ScopedFlag guard(filling);
    // A section past the end of the list shows no choice: with three columns, section 3 gives -1,
    // which sortAsChosen ignores.
    columns->setCurrentIndex(column < columns->count() ? column : -1);
    descending->setChecked(order == Qt::DescendingOrder);
}
