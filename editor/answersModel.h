#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <string>

class clsTestCase;
class clsTestVariant;

// The answer variants of the question on display, as a list model over the test itself:
// nothing is copied, and a row's text is made only when the view asks for it (the rows it
// paints). Every change to the variants of that question goes through here, so that the
// view hears of it.
class AnswersModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit AnswersModel(clsTestCase& test, QObject* parent = nullptr);

    // Shows the variants of that question (1-based); 0 shows none.
    void showQuestion(std::int32_t question);
    std::int32_t question() const { return shownQuestion; }

    // Appends an empty, unticked variant to the question shown; its row.
    int appendVariant();
    void removeVariant(int row);
    void setVariantText(int row, const std::string& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // A variant was ticked or unticked (by the mouse, the keyboard or assistive technology).
    void tickChanged();

private:
    clsTestVariant* variant(int row) const;

    clsTestCase& test;
    std::int32_t shownQuestion = 0;
    // The rows the view was told of; the test may have lost the question before the view is
    // told, so every look at a variant also checks the test itself.
    int rows = 0;
};
