// The result window `Form9`: a plain-text window into which the fire
// protection calculators write their result sentence. Closing it offers to
// save the text (code page 936, CR LF) to a file of the engineer's choosing;
// so does the end of the program while the text is not saved.
#pragma once

#include "forms/form.h"
#include "forms/unsaved_work.h"

namespace forms {
class FittedFrame;
}

class ResultsWindowForm : public forms::Form, public forms::UnsavedWork {
    Q_OBJECT
public:
    ResultsWindowForm();

    void Form_Load() override;
    void Form_Resize() override;
    // Asks whether to save; Cancel, a cancelled file dialog or a failed
    // save keep the window open with its text.
    void Form_Unload(int& cancel) override;

    // A text not saved since it was written is work the end of the program
    // would lose; the end asks "是否保存计算结果？" as closing does.
    bool hasUnsavedWork() const override;
    textio::Notice saveQuestion() const override;
    // The save dialog, then the text written to the file chosen.
    bool saveWork() override;
    // The program ends: the window closes without its question.
    void letWorkGo() override;

    forms::FittedFrame* Frame1;
    forms::MultiLineTextBox* Text1;

private:
    // Writes the text to `path`; on failure says so and returns false.
    bool saveText(const QString& path);

    // The text as it was last saved.
    QString m_savedText;
    // True while the window closes as the program ends.
    bool m_lettingGo = false;
};
