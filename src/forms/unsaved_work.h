// Work a window holds that the end of the program would lose: a result text
// not saved, segments not exported. A window that can hold some derives from
// UnsavedWork as well; while it exists it says whether it holds some, the
// question that offers it and how it is saved. The end of the program asks
// every such window, in a fixed order, before it lets anything go, as an
// editor does with several unsaved documents (endProgramOfferingUnsavedWork()).
#pragma once

#include "textio/refusal.h"

namespace forms {

class UnsavedWork {
public:
    UnsavedWork(const UnsavedWork&) = delete;
    UnsavedWork& operator=(const UnsavedWork&) = delete;

    // Whether the window holds work the end of the program would lose.
    virtual bool hasUnsavedWork() const = 0;
    // The question that offers the work for saving, with Yes, No and Cancel.
    virtual textio::Notice saveQuestion() const = 0;
    // Saves the work at once, through the window's save dialog. False when
    // the dialog was cancelled or the save failed (the window said why).
    virtual bool saveWork() = 0;
    // The program ends now, every question answered: the window lets its
    // work go without a word. Nothing by default: the work goes with the
    // program.
    virtual void letWorkGo() {}

protected:
    // `endOrder`: where the end of the program asks this window, lowest
    // first.
    explicit UnsavedWork(int endOrder);
    virtual ~UnsavedWork();

private:
    int m_endOrder;
};

// Ends the program once every window that holds unsaved work has asked its
// question, in their order, and at once where none holds any. Yes saves at
// once; No goes on to the next, the work staying where it is until the
// program does end; Cancel, or a save cancelled or failed, asks nothing
// further and returns: the program keeps running, every window and its work
// as they were (what a Yes saved stays saved).
void endProgramOfferingUnsavedWork();

} // namespace forms
