/*
 * Shows a picture window whose clicks are counted in RunState. If the dedication letter's Text1
 * holds a nonzero number, a click instead returns to the water supply window and resets Text1 to
 * 0. Starting from a count of 0, clicks one to six only raise the count. The seventh click starts
 * the letter's timer, shows the letter, hides this window and resets the count. Unloading also
 * resets the count.
 */
#include "app/dedication_picture_form.h"
#include "app/run_state.h"

#include "app/dedication_letter_form.h"
#include "app/pictures.h"
#include "app/calculator_menu_bar.h"
#include "app/windows.h"
#include "textio/numtext.h"
#include "forms/handler.h"

DedicationPictureForm& form3()
{
    return forms::defaultInstance<DedicationPictureForm>();
}

DedicationPictureForm::DedicationPictureForm()
    : forms::Form(QStringLiteral("永远的若兰"), 7425, 5055, forms::BorderStyle::FixedSingle)
{
    setObjectName(QStringLiteral("form3"));
    // The picture is drawn unscaled from the top left corner of the window.
    QPalette p = client()->palette();
    p.setBrush(QPalette::Window, QBrush(pictures::seaAtSunset()));
    client()->setPalette(p);
    client()->setAutoFillBackground(true);

    forms::connectHandler(this, &forms::Form::Click, this, &DedicationPictureForm::Form_Click);
}

void DedicationPictureForm::Form_Click()
{
    // The first reading loads the dedication window, hidden.
    DedicationLetterForm& letter = Form4();
    // Text that is not a number reads as 0, so it takes the counting path.
    if (textio::readNumber(letter.Text1->Text()).value_or(0) != 0) {
        calculatorWindow(Calculator::WaterSupply).Show();
        Hide();
        letter.Text1->setText(QStringLiteral("0"));
        return;
    }
    const double clicks = RunState::dedicationViews();
    if (clicks < 6) {
        RunState::setDedicationViews(clicks + 1);
        return;
    }
    letter.Timer1->setEnabled(true);
    letter.Show();
    Hide();
    RunState::setDedicationViews(0);
}

void DedicationPictureForm::Form_Unload(int&)
{
    calculatorWindow(Calculator::WaterSupply).Show();
    // Resetting the count here means every visit starts counting from 0 again.
    RunState::setDedicationViews(0);
}
