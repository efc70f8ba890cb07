#pragma once

#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <QPointer>

class AnswerListView;

// What screen readers are told of the answer list: a list whose rows are check boxes, each
// named by its variant's text, "checked" while ticked, with a toggle action that ticks it as
// Space does. Qt's own table tells them of plain cells with no toggle.

// Installs the factory that gives every AnswerListView these interfaces; once is enough.
void installAccessibleAnswers();

class AccessibleAnswerList : public QAccessibleWidget {
public:
    explicit AccessibleAnswerList(AnswerListView* view);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    AnswerListView* view() const;
};

class AccessibleAnswerRow : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleAnswerRow(AnswerListView* view, int row);

    int row() const { return shownRow; }

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    bool ticked() const;

    QPointer<AnswerListView> view;
    int shownRow;
};
