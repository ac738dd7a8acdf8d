// The result window: its size rule, and saving its text when it is closed.
#include "forms/fitted_text.h"
#include "app/results_window_form.h"
#include "textio/testing/write_fault.h"
#include "textio/cp936.h"
#include "shell_test_support.h"
#include "version/version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>

using forms::testing::FormsTest;

namespace {

// The sentence mixes Chinese, Latin letters and digits, all held by code page 936, so saving it
// succeeds; the tests that need a failing save use other text or a broken place instead.
const QString kSentence = QStringLiteral("充实水柱长度 Hm= 12 m，栓口所需压力 Hxh= 0.2 MPa。");

// Every test gets a fresh forms state from FormsTest, a started run and its own temporary folder,
// so files written by one test never meet another's.
class ResultsWindowTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        shell_test::startRun();
    }

    // A writer puts its sentence into the window and shows it.
    ResultsWindowForm& showResult(const QString& text)
    {
        // Form9() hands back the loaded result window; once that window is unloaded, the next call
        // gives a new one, as the reopening test below shows.
        ResultsWindowForm& w = Form9();
        // The window is shown before its text is set, in the order a calculator that writes a
        // result uses.
        w.Show();
        w.Text1->setText(text);
        return w;
    }

    // The engineer closes the window by its close box; true when it closed.
    bool closeByUser(ResultsWindowForm& w)
    {
        // Closing by the close box asks whether to save. The answers must be queued on the
        // platform beforehand, because the question is answered as soon as it is asked.
        w.close();
        // A Cancel, a cancelled save dialog or a failed save leaves the window loaded, so this
        // returns false in those cases.
        return w.isUnloaded();
    }

    // The marker differs from every expected content, even the bare "\r\n" of an empty text, so a
    // missing file always fails the comparison.
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray("<missing>");
        return f.readAll();
    }

    // ASSERT_TRUE in a void helper only leaves the helper; the file is flushed and closed when f
    // goes out of scope.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Checks the index-th message box recorded in this test; the ASSERT_GT keeps the indexing in
    // range.
    void expectSaveQuestion(std::size_t index = 0)
    {
        ASSERT_GT(boxes().size(), index);
        EXPECT_EQ(boxes()[index].text, QStringLiteral("是否保存计算结果？"));
        EXPECT_EQ(boxes()[index].title, QStringLiteral("Vantor_Tools"));
        EXPECT_EQ(boxes()[index].style, forms::vbYesNoCancel | forms::vbCritical);
    }

    QTemporaryDir dir;
};

TEST_F(ResultsWindowTest, OpensAtItsSizeWithTheVersionOnce)
{
    // The window is opened, closed and opened again, so a caption that gained the version a second
    // time, or a size carried over from the first window, would fail here.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        ResultsWindowForm& w = showResult(kSentence);
        EXPECT_EQ(w.Caption(), QStringLiteral("Vantor_Tools输出程序V") + kVersionText);
        EXPECT_EQ(w.Width(), 6900);
        EXPECT_EQ(w.Height(), 6900);
        EXPECT_EQ(w.Frame1->Caption(), QStringLiteral("结果输出："));
        // Positions and sizes are in twips, the same unit as Width() and Height().
        EXPECT_EQ(QRectF(w.Frame1->Left(), w.Frame1->Top(), w.Frame1->Width(), w.Frame1->Height()),
                  QRectF(0, 100, 6800, 6400));
        EXPECT_EQ(QRectF(w.Text1->Left(), w.Text1->Top(), w.Text1->Width(), w.Text1->Height()),
                  QRectF(100, 250, 6600, 6000));
        EXPECT_TRUE(w.Text1->Locked());
        // No is queued so that the close unloads the window without opening a save dialog.
        platform().answerMessageBox(forms::vbNo);
        EXPECT_TRUE(closeByUser(w));
    }
}

TEST_F(ResultsWindowTest, TheFrameRunsPastTheWindowsRightAndBottomEdgesAroundTheWholeText)
{
    ResultsWindowForm& w = showResult(kSentence);
    // 6900 twips outside are 6780 x 6450 inside: the frame, 6800 x 6400 from
    // top 100, ends 20 twips past the right edge and 50 past the bottom one,
    // so that neither of those edges of it shows.
    EXPECT_EQ(w.ScaleWidth(), 6780);
    EXPECT_EQ(w.ScaleHeight(), 6450);
    // The frame's parent is the window's client area, whose size in pixels is compared with the
    // frame's geometry.
    const QWidget* client = w.Frame1->parentWidget();
    const QRect frame = w.Frame1->geometry();
    // QRect::right() is left + width - 1, so right() >= client width puts at least one pixel of
    // the frame beyond the client's right edge.
    EXPECT_GE(frame.right(), client->width()) << frame.right() << " " << client->width();
    EXPECT_GE(frame.bottom(), client->height()) << frame.bottom() << " " << client->height();
    // The text box's geometry is relative to the frame, so it is moved by the frame's top left
    // into client coordinates before the containment check.
    EXPECT_TRUE(client->rect().contains(w.Text1->geometry().translated(frame.topLeft())));
    platform().answerMessageBox(forms::vbNo);
    EXPECT_TRUE(closeByUser(w));
}

// The frame is 100 twips narrower and 500 lower than the window, the text 300 narrower and 900
// lower: 8000 x 7000 gives 7900 x 6500 and 7700 x 6100. Width and height are handled on their own;
// a window under 300 wide keeps the last widths, one under 900 high the last heights, so 5000 x
// 899 changes only the widths.
TEST_F(ResultsWindowTest, ResizingFollowsTheMarginsAndNeverGoesBelowZero)
{
    struct Row {
        double width, height;
        double frameWidth, frameHeight, textWidth, textHeight;
    };
    // Each row resizes the window left by the row before.
    const std::vector<Row> rows = {
        {8000, 7000, 7900, 6500, 7700, 6100},
        {300, 900, 200, 400, 0, 0},
        {299, 899, 200, 400, 0, 0},   // below the margins: last sizes kept
        {120, 450, 200, 400, 0, 0},   // minimised to its border
        {5000, 899, 4900, 400, 4700, 0},
        {299, 3000, 4900, 2500, 4700, 2100},
        {6900, 6900, 6800, 6400, 6600, 6000},
    };
    ResultsWindowForm& w = showResult(kSentence);
    for (const Row& r : rows) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(r.width).arg(r.height).toStdString());
        // Width is set before height, each as a separate resize, so each row exercises both rules
        // one after the other.
        w.setWidth(r.width);
        w.setHeight(r.height);
        EXPECT_EQ(w.Frame1->Width(), r.frameWidth);
        EXPECT_EQ(w.Frame1->Height(), r.frameHeight);
        EXPECT_EQ(w.Text1->Width(), r.textWidth);
        EXPECT_EQ(w.Text1->Height(), r.textHeight);
        // The frame and text box never move when the window is resized; only their sizes change.
        EXPECT_EQ(w.Frame1->Left(), 0);
        EXPECT_EQ(w.Frame1->Top(), 100);
        EXPECT_EQ(w.Text1->Left(), 100);
        EXPECT_EQ(w.Text1->Top(), 250);
    }
}

TEST_F(ResultsWindowTest, YesSavesTheTextInCodePage936WithCrLf)
{
    struct Row {
        const char* name;
        QString text;
        QString fileName;
    };
    // An empty text still yields a file holding just CRLF, and a name without an extension is used
    // as given, with no .txt added.
    const std::vector<Row> rows = {
        {"sentence", kSentence, QStringLiteral("hydrant.txt")},
        {"two lines", QStringLiteral("建筑面积为1000平方米，\r\n配置MF/ABC4灭火器2具。"), QStringLiteral("ext.dat")},
        {"empty", QString(), QStringLiteral("empty.txt")},
        {"no extension", kSentence, QStringLiteral("result")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = dir.filePath(row.fileName);
        ResultsWindowForm& w = showResult(row.text);
        platform().answerMessageBox(forms::vbYes);
        platform().answerFileDialog(path);
        EXPECT_TRUE(closeByUser(w));
        // The text's own CRLF inside the two-line row is kept, and one CRLF is always appended at
        // the end.
        const QByteArray expected = textio::encodeCp936(row.text).bytes + QByteArrayLiteral("\r\n");
        EXPECT_EQ(bytesOf(path), expected);
    }
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("empty.txt"))), QByteArrayLiteral("\r\n"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("result.txt"))));

    // One save dialog per row was opened; the first request shows the settings every save uses.
    ASSERT_EQ(platform().fileDialogs().size(), rows.size());
    const forms::FileDialogRequest& request = platform().fileDialogs().front();
    EXPECT_EQ(request.mode, forms::FileDialogRequest::Mode::Save);
    // The filter uses pipe-separated description and pattern pairs; index 1 selects the *.txt
    // entry.
    EXPECT_EQ(request.filter, QStringLiteral("(*.txt)|*.txt|(*.dat)|*.dat"));
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_EQ(request.initialDir, QCoreApplication::applicationDirPath());
    EXPECT_TRUE(request.fileName.isEmpty());
    EXPECT_TRUE(request.overwritePrompt);
    // Each close asked the save question first, so the box at index i belongs to row i.
    for (std::size_t i = 0; i < rows.size(); ++i)
        expectSaveQuestion(i);
}

TEST_F(ResultsWindowTest, SavingOverAReadOnlyFileReplacesItAndClearsTheAttribute)
{
    const QString readOnly = dir.filePath(QStringLiteral("locked.txt"));
    writeFile(readOnly, QByteArrayLiteral("old result\r\n"));
    // Owner and group may only read, so the save must lift the read-only state to replace the
    // file.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    ResultsWindowForm& w = showResult(kSentence);
    platform().answerMessageBox(forms::vbYes);
    platform().answerFileDialog(readOnly);
    EXPECT_TRUE(closeByUser(w));
    EXPECT_EQ(bytesOf(readOnly), textio::encodeCp936(kSentence).bytes + QByteArrayLiteral("\r\n"));
    EXPECT_TRUE(QFile::permissions(readOnly).testFlag(QFileDevice::WriteOwner));

    // A writable file keeps its permissions.
    const QString plain = dir.filePath(QStringLiteral("plain.txt"));
    writeFile(plain, QByteArrayLiteral("old\r\n"));
    // Permissions are taken before saving, to show that a file that was already writable gets
    // nothing added or removed.
    const QFileDevice::Permissions before = QFile::permissions(plain);
    ResultsWindowForm& again = showResult(kSentence);
    platform().answerMessageBox(forms::vbYes);
    platform().answerFileDialog(plain);
    EXPECT_TRUE(closeByUser(again));
    EXPECT_EQ(QFile::permissions(plain), before);
}

TEST_F(ResultsWindowTest, CancelAndNo)
{
    // Cancel in the question: the window stays with its text.
    ResultsWindowForm& w = showResult(kSentence);
    platform().answerMessageBox(forms::vbCancel);
    EXPECT_FALSE(closeByUser(w));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Text1->Text(), kSentence);
    // Cancel in the question opens no save dialog.
    EXPECT_TRUE(platform().fileDialogs().empty());

    // Cancel in the file dialog after Yes: the result is kept as well.
    platform().answerMessageBox(forms::vbYes);
    platform().answerFileDialog(std::nullopt);
    EXPECT_FALSE(closeByUser(w));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Text1->Text(), kSentence);
    // A cancelled save dialog adds no message box of its own: only the two questions were shown.
    EXPECT_EQ(boxes().size(), 2u);

    // No: the window closes without a file.
    platform().answerMessageBox(forms::vbNo);
    EXPECT_TRUE(closeByUser(w));
    // The single dialog is the cancelled one; No opens none, and the folder stays empty.
    EXPECT_EQ(platform().fileDialogs().size(), 1u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

TEST_F(ResultsWindowTest, AFailedSaveSaysSoAndKeepsTheWindowAndTheFile)
{
    struct Row {
        const char* name;
        QString text;
        QString path;
    };
    const QString existing = dir.filePath(QStringLiteral("existing.txt"));
    writeFile(existing, QByteArrayLiteral("kept\r\n"));
    // The existing file is made read-only, so the code page failure can also show whether its
    // attribute was touched.
    ASSERT_TRUE(QFile::setPermissions(existing, QFileDevice::ReadOwner));
    const std::vector<Row> rows = {
        {"folder missing", kSentence, dir.filePath(QStringLiteral("no/such/folder/result.txt"))},
        {"folder is the name", kSentence, dir.path()},
        {"character outside the code page", QStringLiteral("压力 0.2 MPa \U0001F600"), existing},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResultsWindowForm& w = showResult(row.text);
        const std::size_t before = boxes().size();
        platform().answerMessageBox(forms::vbYes);
        platform().answerFileDialog(row.path);
        // OK is queued for the failure message shown after the question.
        platform().answerMessageBox(forms::vbOK);
        EXPECT_FALSE(closeByUser(w));
        // Each failed attempt adds exactly two boxes: the question and the failure message.
        ASSERT_EQ(boxes().size(), before + 2);
        const auto& failure = boxes().back();
        EXPECT_TRUE(failure.text.endsWith(QStringLiteral("计算结果未保存。"))) << failure.text.toStdString();
        EXPECT_EQ(failure.title, QStringLiteral("Vantor_Tools"));
        EXPECT_EQ(failure.style, forms::vbCritical);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.Text1->Text(), row.text);
    }
    // The refused text touched neither the file nor its read-only state.
    EXPECT_EQ(bytesOf(existing), QByteArrayLiteral("kept\r\n"));
    EXPECT_FALSE(QFile::permissions(existing).testFlag(QFileDevice::WriteOwner));

    // With a text the code page holds, saving to a writable place closes it.
    Form9().Text1->setText(kSentence);
    platform().answerMessageBox(forms::vbYes);
    platform().answerFileDialog(dir.filePath(QStringLiteral("fine.txt")));
    EXPECT_TRUE(closeByUser(Form9()));
}

TEST_F(ResultsWindowTest, SavingOnAFullDiskKeepsTheOldFileAndSaysWhy)
{
    const QString existing = dir.filePath(QStringLiteral("result.txt"));
    writeFile(existing, QByteArrayLiteral("old result\r\n"));
    const QString fresh = dir.filePath(QStringLiteral("fresh.txt"));
    for (const QString& path : {existing, fresh}) {
        SCOPED_TRACE(path.toStdString());
        ResultsWindowForm& w = showResult(kSentence);
        platform().answerMessageBox(forms::vbYes);
        platform().answerFileDialog(path);
        platform().answerMessageBox(forms::vbOK);
        {
            // The write fault holds only inside this block, so the checks after it run with normal
            // writes.
            const textio::ScopedWriteFault full(textio::WriteFault::NoSpace, 10);
            EXPECT_FALSE(closeByUser(w));
        }
        const auto& failure = boxes().back();
        // The message names the full disk and the chosen file's name rather than a generic unknown
        // error.
        EXPECT_TRUE(failure.text.contains(QStringLiteral("磁盘已满"))) << failure.text.toStdString();
        EXPECT_TRUE(failure.text.contains(QFileInfo(path).fileName())) << failure.text.toStdString();
        EXPECT_FALSE(failure.text.contains(QStringLiteral("未知错误")));
        EXPECT_EQ(failure.title, QStringLiteral("Vantor_Tools"));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.Text1->Text(), kSentence);
    }
    // The old file keeps its content and the fresh file is never created, so a failed write leaves
    // nothing behind at the chosen place.
    EXPECT_EQ(bytesOf(existing), QByteArrayLiteral("old result\r\n"));
    EXPECT_FALSE(QFile::exists(fresh));
}

TEST_F(ResultsWindowTest, ReopenedAfterClosingItStartsAfresh)
{
    // QPointer turns null if the first window is deleted, so the pointer can be compared safely
    // after it is unloaded.
    QPointer<ResultsWindowForm> first = &showResult(kSentence);
    first->setWidth(9000);
    platform().answerMessageBox(forms::vbNo);
    EXPECT_TRUE(closeByUser(*first));
    ResultsWindowForm& second = showResult(QStringLiteral("建筑面积为500平方米。"));
    // The second window is another object, and the 9000 width set on the first is not carried
    // over.
    EXPECT_NE(&second, first.data());
    EXPECT_EQ(second.Width(), 6900);
    EXPECT_EQ(second.Caption(), QStringLiteral("Vantor_Tools输出程序V") + kVersionText);
    EXPECT_EQ(second.Text1->Text(), QStringLiteral("建筑面积为500平方米。"));
}

TEST_F(ResultsWindowTest, OpensCentredOnTheScreen)
{
    ResultsWindowForm& w = showResult(kSentence);
    // Centring subtracts the 6900-twip size from the screen size and halves it, for both axes.
    EXPECT_DOUBLE_EQ(w.Left(), (forms::Form::ScreenWidth() - 6900) / 2);
    EXPECT_DOUBLE_EQ(w.Top(), (forms::Form::ScreenHeight() - 6900) / 2);
    platform().answerMessageBox(forms::vbNo);
    EXPECT_TRUE(closeByUser(w));
}

} // namespace
