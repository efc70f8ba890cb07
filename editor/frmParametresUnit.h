#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The test parameters dialog: number, title and the two random-order options. The main window
// fills the controls in, runs the dialog and reads them back when it was accepted.
class TfrmParametres : public QDialog {
    Q_OBJECT
public:
    explicit TfrmParametres(QWidget* owner);

    QLabel* const Label1;
    QLineEdit* const Edit1;
    QLabel* const Label2;
    QLineEdit* const Edit2;
    QCheckBox* const CheckBox1;
    QCheckBox* const CheckBox2;
    QPushButton* const Button1;
    QPushButton* const Button2;

signals:
    // Typing or pasting past what the test file can hold was refused; the reason for the user.
    void inputRefused(const QString& reason);

private:
    void Button1Click();
    void Button2Click();
    void placeControls();
};
