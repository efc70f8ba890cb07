/*
 * Keeps the view's row count and the test's variants in step: each change is made between the
 * model's begin and end calls, or followed by dataChanged, so the view never acts on a stale
 * count. Reads and writes find their variant through variant(), which gives null for a row that is
 * out of range or already gone from the test. Questions are numbered from 1 and rows from 0.
 */
#include "answersModel.h"

#include "mainUnit.h"

AnswersModel::AnswersModel(clsTestCase& test, QObject* parent)
    : QAbstractListModel(parent), test(test) {}

void AnswersModel::showQuestion(std::int32_t question) {
    beginResetModel();
    // A number outside the test shows nothing, like 0. Question 3 of 5 is read from Units[2].
    shownQuestion = question >= 1 && question <= test.UnitCount ? question : 0;
    rows = shownQuestion > 0 ? test.Units[static_cast<std::size_t>(shownQuestion - 1)]->VariantCount
                             : 0;
    endResetModel();
}

clsTestVariant* AnswersModel::variant(int row) const {
    if (shownQuestion < 1 || shownQuestion > test.UnitCount || row < 0 || row >= rows)
        return nullptr;
    clsTestUnit& unit = *test.Units[static_cast<std::size_t>(shownQuestion - 1)];
    if (row >= unit.VariantCount)
        return nullptr;
    return unit.Variants[static_cast<std::size_t>(row)].get();
}

int AnswersModel::appendVariant() {
    if (shownQuestion < 1 || shownQuestion > test.UnitCount)
        return -1;
    clsTestUnit& unit = *test.Units[static_cast<std::size_t>(shownQuestion - 1)];
    // The new row goes after the last: with 4 rows, row 4 is announced, rows becomes 5 and 4 is
    // returned.
    beginInsertRows({}, rows, rows);
    unit.AddVariant();
    ++rows;
    endInsertRows();
    return rows - 1;
}

void AnswersModel::removeVariant(int row) {
    if (variant(row) == nullptr)
        return;
    beginRemoveRows({}, row, row);
    // DeleteVariant counts from 1, hence row + 1.
    test.Units[static_cast<std::size_t>(shownQuestion - 1)]->DeleteVariant(row + 1);
    --rows;
    endRemoveRows();
}

void AnswersModel::setVariantText(int row, const std::string& text) {
    if (clsTestVariant* shown = variant(row)) {
        shown->Text = text;
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }
}

int AnswersModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows;
}

QVariant AnswersModel::data(const QModelIndex& index, int role) const {
    const clsTestVariant* shown = variant(index.row());
    if (shown == nullptr)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return QString::fromStdString(shown->Text);
    case Qt::CheckStateRole:
        return shown->Checked ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool AnswersModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    clsTestVariant* shown = variant(index.row());
    if (shown == nullptr || role != Qt::CheckStateRole)
        return false;
    // A partially checked value counts as unticked.
    const bool ticked = value.toInt() == Qt::Checked;
    // Setting the state it already has succeeds without a signal, so the test is not marked as
    // changed for nothing.
    if (shown->Checked == ticked)
        return true;
    shown->Checked = ticked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit tickChanged();
    return true;
}

Qt::ItemFlags AnswersModel::flags(const QModelIndex& index) const {
    if (variant(index.row()) == nullptr)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
           Qt::ItemNeverHasChildren;
}

QVariant AnswersModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return QStringLiteral("Варианты ответа");
    return QAbstractListModel::headerData(section, orientation, role);
}
