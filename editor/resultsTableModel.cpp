/*
 * Serves one results table to Qt's views, read-only and replaced as a whole by setTable. Each cell
 * is a variant, and data() answers by the type it holds: as text for display, as a comparable
 * value under SortRole. A sorting proxy has to be set to SortRole, or it would compare the
 * displayed texts, where "10" comes before "9".
 */
#include "resultsTableModel.h"

#include <limits>

void ResultsTableModel::setTable(ResultsTable table) {
    // The exchange has to stay between these two calls, so that views and proxies drop indexes
    // into the old table.
    beginResetModel();
    contents = std::move(table);
    endResetModel();
}

int ResultsTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no cell has children, so any valid parent gets 0.
    return parent.isValid() ? 0 : static_cast<int>(contents.rows.size());
}

int ResultsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(contents.headers.size());
}

QVariant ResultsTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= contents.rows.size()) {
        return {};
    }
    const std::vector<TableCell>& row = contents.rows[static_cast<std::size_t>(index.row())];
    // A row shorter than the headers shows blank cells at its end.
    if (static_cast<std::size_t>(index.column()) >= row.size()) {
        return {};
    }
    const TableCell& cell = row[static_cast<std::size_t>(index.column())];
    const bool isNumber = std::holds_alternative<int>(cell) || std::holds_alternative<double>(cell);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (const auto* text = std::get_if<QString>(&cell)) {
            return *text;
        }
        if (const auto* number = std::get_if<int>(&cell)) {
            return QString::number(*number);
        }
        if (const auto* number = std::get_if<double>(&cell)) {
            return decimalText(*number);
        }
        if (const auto* time = std::get_if<QDateTime>(&cell)) {
            return localTimeText(*time);
        }
        // Reached by a blank cell, which displays as empty text.
        return QString();
    case SortRole:
        if (const auto* text = std::get_if<QString>(&cell)) {
            return *text;
        }
        if (const auto* number = std::get_if<int>(&cell)) {
            // Widened to double so that whole numbers, fractions and the blank's minus infinity
            // compare as one type within a column.
            return static_cast<double>(*number);
        }
        if (const auto* number = std::get_if<double>(&cell)) {
            return *number;
        }
        if (const auto* time = std::get_if<QDateTime>(&cell)) {
            return *time;
        }
        // A blank figure sorts below every number.
        return -std::numeric_limits<double>::infinity();
    case Qt::TextAlignmentRole:
        return isNumber ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

QVariant ResultsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        return contents.headers.value(section);
    }
    // Rows are numbered from 1.
    return section + 1;
}
