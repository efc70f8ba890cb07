/*
 * Builds a fixed-size dialog of two text fields, two check boxes and two buttons. The constructor
 * creates the controls, sets font and size, has placeControls lay them out, then attaches the
 * input limits, tab order and button handlers. No separate copy of the values is kept: they live
 * in the public controls, where the owner writes them before running the dialog and reads them
 * after it was accepted. Refused input is passed out through inputRefused, which leaves showing
 * the reason to the owner.
 */
#include "frmParametresUnit.h"

#include "dpiScale.h"
#include "storableInput.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// One scale serves the font, the window size and the control positions; a number that bypasses it
// would fall out of proportion with the rest.
constexpr LayoutScale px(96);

} // namespace

TfrmParametres::TfrmParametres(QWidget* owner)
    : QDialog(owner), Label1(new QLabel(QStringLiteral("Номер"), this)), Edit1(new QLineEdit(this)),
      Label2(new QLabel(QStringLiteral("Название"), this)), Edit2(new QLineEdit(this)),
      CheckBox1(new QCheckBox(QStringLiteral("Выводить тесты в случайном порядке"), this)),
      CheckBox2(
          new QCheckBox(QStringLiteral("Выводить варианты ответов в случайном порядке"), this)),
      Button1(new QPushButton(QStringLiteral("ОК"), this)),
      Button2(new QPushButton(QStringLiteral("Отмена"), this)) {
    setObjectName(QStringLiteral("frmParametres"));
    setWindowTitle(QStringLiteral("Параметры"));
    QFont dialogFont(QStringLiteral("MS Sans Serif"));
    dialogFont.setPixelSize(px(11));
    setFont(dialogFont);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(px(313), px(158));
    placeControls();

    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));

    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);
    // The accessible names are copied once from the visible captions, so a caption changed after
    // this point needs its name set again.
    Edit1->setAccessibleName(Label1->text());
    Edit2->setAccessibleName(Label2->text());
    CheckBox1->setAccessibleName(CheckBox1->text());
    CheckBox2->setAccessibleName(CheckBox2->text());
    Button1->setAccessibleName(Button1->text());
    Button2->setAccessibleName(Button2->text());

    for (QLineEdit* edit : {Edit1, Edit2})
        keepToStorableText(*edit,
                           QStringLiteral("Номер и название теста не могут быть длиннее 255 "
                                          "знаков: лишнее не принято"),
                           [this](const QString& hint) { emit inputRefused(hint); });

    // The options come first: the dialog opens with the focus on them, then the number and
    // the title, then the buttons.
    setTabOrder(CheckBox1, CheckBox2);
    setTabOrder(CheckBox2, Edit1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Button1);
    setTabOrder(Button1, Button2);
    CheckBox1->setFocus();

    // Enter in either text field presses this button.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TfrmParametres::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmParametres::Button2Click);
}

// Needs the fixed size already set: the centring at the end subtracts the middle of rect(). In
// unscaled units the last row ends at 128 + 25 = 153 of 158, and Button2 ends at 216 + 89 = 305 of
// 313.
void TfrmParametres::placeControls() {
    const int editHeight = 21;
    Label1->setGeometry(px.rect(8, 8, 76, editHeight));
    Edit1->setGeometry(px.rect(88, 8, 209, editHeight));
    Label2->setGeometry(px.rect(8, 40, 76, editHeight));
    Edit2->setGeometry(px.rect(88, 40, 209, editHeight));
    CheckBox1->setGeometry(px.rect(8, 72, 289, 17));
    CheckBox2->setGeometry(px.rect(8, 96, 289, 17));
    Button1->setGeometry(px.rect(8, 128, 89, 25));
    Button2->setGeometry(px.rect(216, 128, 89, 25));

    // Centred on the desktop rather than over the main window.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmParametres::Button1Click() {
    accept();
}

void TfrmParametres::Button2Click() {
    reject();
}
