/*
 * Holds what every calculator window shares. Building the window builds its CalculatorMenuBar,
 * which registers the window under its calculator. Closing the window and pressing 退出 both lead to
 * endProgramAfterAsking. The caption gets the version text through versionedCaption.
 */
#include "app/calculator_form.h"
#include "app/run_state.h"

#include "forms/handler.h"
#include "forms/unsaved_work.h"

CalculatorForm::CalculatorForm(const QString& caption, double clientWidth, double clientHeight,
                               Calculator which)
    : forms::Form(caption, clientWidth, clientHeight, forms::BorderStyle::FixedSingle)
    , m_designCaption(caption)
    , m_menu(new CalculatorMenuBar(*this, which))
{
}

void CalculatorForm::Form_Unload(int& cancel)
{
    endProgramAfterAsking();
    // The close is always cancelled. endProgramAfterAsking returns only when the engineer keeps
    // the program running, and in that case this window must stay open.
    cancel = 1;
}

void CalculatorForm::endProgramAfterAsking()
{
    // Every window that holds unsaved work (the result window's text, the
    // segment list's rows) asks first; nothing goes before all have
    // answered.
    forms::endProgramOfferingUnsavedWork();
}

void CalculatorForm::appendVersionToCaption(const QString& designCaption)
{
    setCaption(versionedCaption(designCaption));
}

void CalculatorForm::Exit_Click()
{
    endProgramAfterAsking();
}

void CalculatorForm::putButtonBlock(forms::CommandButton*& calculate, const forms::ControlRow& calculateRow,
                                    forms::CommandButton*& clear, const forms::ControlRow& clearRow,
                                    forms::CommandButton*& exit, const forms::ControlRow& exitRow)
{
    // Each row is taken by value, so the caption is set on a copy and the caller's row is left as
    // it was.
    const auto captioned = [](forms::ControlRow row, const QString& caption) {
        row.caption = caption;
        return row;
    };
    put(calculate, nullptr, captioned(calculateRow, QStringLiteral("计 算")));
    put(clear, nullptr, captioned(clearRow, QStringLiteral("清零")));
    put(exit, nullptr, captioned(exitRow, QStringLiteral("退出")));
    setDefaultButton(calculate);
    setCancelButton(exit);
    // Only 退出 is connected here; the window connects 计 算 and 清零 itself.
    forms::connectHandler(exit, &forms::CommandButton::Click, this, &CalculatorForm::Exit_Click);
}
