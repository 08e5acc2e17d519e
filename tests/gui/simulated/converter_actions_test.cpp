// Reading and writing the converter through the window's actions, the live commands of the working
// table, and every message the exchanges show, against the simulated converter.

#include "link_window_fixture.h"
#include "table_graph_page.h"

#include <QAction>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <climits>

namespace {

using namespace std::chrono_literals;

// The exact text the window shows when an exchange meets a line that is gone; the lost-line test
// expects it once for each failed exchange.
const QString PortErrorText = "COM port doesn't open or used by other application \n"
                              "COM порт не выбран или используется  другим приложением";

// Tests against the simulator that `ChoosePort("Simulator")` selects, except where
// `ChooseOwnConverter` gives a test its own faulty converter.
class ConverterActions : public LinkWindowTest {
protected:
    // Hands `f` to the simulator's `WithModel` and returns whatever `f` returns; `decltype(auto)`
    // keeps a reference as a reference. The live-command test uses this to return a `bool` from
    // inside the model.
    template <class F> decltype(auto) Simulator(F&& f) {
        return form->Link()->Simulator()->WithModel(std::forward<F>(f));
    }
    // Always the first table set of the working table, which the read and write actions fill and
    // send.
    const TableImage& Image() const { return form->WorkingTable()->Model().image(TableSet::First); }
};

TEST_F(ConverterActions, ReadBringsBackTheConvertersTablesAndParameters) {
    ChoosePort("Simulator");
    SetBoxText("MaskEditSmoothMaf", "50");
    // Puts 7 into cell 100 so the read has something to overwrite; the simulator's image holds 100
    // there.
    form->WorkingTable()->SetActiveTableValue(100, 7, 0, false);
    Find<QAction>(form.get(), "ActionReadCoverter")->trigger();
    EXPECT_EQ(BoxText("MaskEditSmoothMaf"), "100");
    EXPECT_EQ(Image()[100], 100);
    form->WorkingTable()->Undo(); // the read is the undo point
    EXPECT_EQ(Image()[100], 100);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
}

TEST_F(ConverterActions, WriteShowsTheProgressWindowStoresTheTablesAndSaysNothing) {
    ChoosePort("Simulator");
    SetBoxText("MaskEditSmoothMaf", "50");
    SetBoxText("MaskEditEnrichmentFactor", "10");
    bool progressShown = false;
    int highest = -1;
    // Polls every 20 ms during the write. It can only fire if the write lets the event loop run
    // while `trigger()` blocks, so `progressShown` also shows that the write kept the window
    // responsive.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        progressShown = progressShown || progress->isVisible();
        highest = std::max(highest, progress->ProgressBar1->value());
    });
    watch.start(20);
    const auto start = std::chrono::steady_clock::now();
    Find<QAction>(form.get(), "ActionWriteConverter")->trigger();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    watch.stop();

    EXPECT_TRUE(progressShown);
    EXPECT_GT(highest, 0);
    // 512 cells counted from 0 to 511, so both the maximum and the final value are 511.
    EXPECT_EQ(progress->ProgressBar1->maximum(), 511);
    EXPECT_EQ(progress->ProgressBar1->value(), 511);
    EXPECT_FALSE(progress->isVisible());
    // The write spends at least 5 ms per cell: 512 × 5 ms = 2.56 s.
    EXPECT_GE(elapsed, 512 * 5ms);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
    Simulator([](const ConverterModel& device) {
        EXPECT_EQ(device.StoredImage()[260], 64);  // 50 %
        EXPECT_EQ(device.StoredImage()[258], 141); // 128 + 10 %
    });
    // The box is changed to 20 after the write, so getting 50 back proves the parameter was stored
    // on the converter.
    SetBoxText("MaskEditSmoothMaf", "20");
    Find<QAction>(form.get(), "ActionReadCoverter")->trigger();
    EXPECT_EQ(BoxText("MaskEditSmoothMaf"), "50");
}

TEST_F(ConverterActions, AParameterAbove255FailsTheVerificationAndKeepsTheTable) {
    ChoosePort("Simulator");
    SetBoxText("MaskEditSmoothMaf", "999");
    Find<QAction>(form.get(), "ActionWriteConverter")->trigger();
    EXPECT_EQ(boxes.Texts(),
              QStringList({"VerificationError", "Verification error.\n\nОшибка верификации.\n\n\n"}));
    // The verification failed, so the working table's cell 260 keeps its earlier value instead of
    // taking the converter's.
    EXPECT_EQ(Image()[260], 1279);
    EXPECT_FALSE(progress->isVisible());
}

TEST_F(ConverterActions, AShortReadBackShowsTheCountTheCodeThenTheNoReplyMessage) {
    // `shortReplies` cuts the table reply to 300 of 512 bytes and gives no byte for a one-byte
    // reply; connecting alone produces both messages.
    ChooseOwnConverter({.shortReplies = true});
    EXPECT_EQ(boxes.Texts(), QStringList({NoReplyText + "300 of/из 512 Recieved/Получено",
                                          NoReplyText + "0 of/из 1 Recieved/Получено"}));
    boxes.Clear();
    Find<QAction>(form.get(), "ActionWriteConverter")->trigger();
    // A failed write shows the received count, then the connect-error text, then the same no-reply
    // message the read gives.
    EXPECT_EQ(boxes.Texts(),
              QStringList({"300", "ErrorConnect=", NoReplyText + "300 of/из 512 Recieved/Получено"}));
    EXPECT_FALSE(progress->isVisible());
}

TEST_F(ConverterActions, AShortTablesReplyLeavesTheTableAsItWas) {
    ChooseOwnConverter({.shortReplies = true});
    SetBoxText("MaskEditSmoothMaf", "50");
    // Copies the boxes into the table first, so `before` already holds 50 and a failed read can be
    // compared against it.
    form->WorkingTable()->ReadParameters(TableSet::First);
    const TableImage before = Image();
    boxes.Clear();
    Find<QAction>(form.get(), "ActionReadCoverter")->trigger();
    EXPECT_EQ(boxes.Texts(), QStringList({NoReplyText + "300 of/из 512 Recieved/Получено"}));
    EXPECT_EQ(Image(), before);
    EXPECT_EQ(BoxText("MaskEditSmoothMaf"), "50");
}

TEST_F(ConverterActions, ReadingWhileTheLoggerReadsIsRefused) {
    ChoosePort("Simulator");
    SetBoxText("MaskEditSmoothMaf", "50");
    // Marks the port as busy with the logger; it is set back right after the trigger so later
    // steps and teardown find the port free.
    form->Link()->PortFreeFlag() = false;
    Find<QAction>(form.get(), "ActionReadCoverter")->trigger();
    form->Link()->PortFreeFlag() = true;
    EXPECT_EQ(boxes.Texts(), QStringList({"Waiting  for a dataloger's stop.\nPlease try again.\n\n"
                                          "Ждем остановки даталогера\nПожалуйста попробуйте еще раз"}));
    EXPECT_EQ(BoxText("MaskEditSmoothMaf"), "50");
}

TEST_F(ConverterActions, ALostLineShowsThePortMessage) {
    ChooseOwnConverter({});
    converter.reset(); // the far end hangs up
    Find<QAction>(form.get(), "ActionReadCoverter")->trigger();
    // A failed version read returns 0 instead of throwing.
    EXPECT_EQ(form->WorkingTable()->ReadVersion(), 0);
    Find<QAction>(form.get(), "ActionWriteConverter")->trigger();
    form->WorkingTable()->SendTablesLive(LiveStream::Stopped);
    EXPECT_EQ(boxes.Texts(), QStringList({PortErrorText, PortErrorText, PortErrorText, PortErrorText}));
    EXPECT_FALSE(progress->isVisible());
    // The short commands leave their failure to the caller.
    EXPECT_THROW(form->WorkingTable()->SendCorrection(1), ESerialError);
    EXPECT_THROW(form->WorkingTable()->SendWindow(), ESerialError);
}

// No port is chosen in this test, so every exchange must return at once without messages or
// changes.
TEST_F(ConverterActions, WithNoPortOpenEveryExchangeIsSilent) {
    Table* table = form->WorkingTable();
    const TableImage before = Image();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(table->ReadVersion(), 0);
    form->TableGraphPage()->ActionReadCoverterExecute();
    form->TableGraphPage()->ActionWriteConverterExecute();
    table->SendTablesLive(LiveStream::Stopped);
    table->SendCorrection(-5);
    table->SendWindow();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 200ms); // nothing was waited for
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
    EXPECT_EQ(Image(), before);
    EXPECT_FALSE(progress->isVisible());
}

TEST_F(ConverterActions, TheLiveTableCorrectionAndWindowReachTheConverterUnanswered) {
    ChoosePort("Simulator");
    SetBoxText("MaskEditSmoothMaf", "50");
    Table* table = form->WorkingTable();
    // These sends expect no reply, so the test polls the model for up to 2 s until the simulator
    // has applied them.
    table->SendTablesLive(LiveStream::Stopped);
    table->SendCorrection(-5);
    table->SendWindow();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return Simulator([](const ConverterModel& device) {
                return device.WorkingImage()[260] == 64 && device.Correction() == -5;
            });
        },
        2000));
    Simulator([](const ConverterModel& device) {
        EXPECT_EQ(device.StoredImage()[260], 128); // live only, not stored
        // The window bounds on the converter after `SendWindow`: 0 and 255.
        EXPECT_EQ(device.WindowLow(), 0);
        EXPECT_EQ(device.WindowHigh(), 255);
    });
    EXPECT_EQ(Image()[260], 64); // the boxes were read into the table first
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
}

} // namespace
