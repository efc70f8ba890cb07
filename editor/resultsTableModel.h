#pragma once

#include "resultsTables.h"

#include <QAbstractTableModel>

// One of the results tables for a view: the text as the CSV writes it for display, the value
// itself (a number as a number, a time as a time) for sorting.
class ResultsTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int SortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    void setTable(ResultsTable table);
    const ResultsTable& table() const { return contents; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    ResultsTable contents;
};
