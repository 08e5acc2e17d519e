// Choosing a port: the link opens it, the tables and the version are read, the read and write
// actions come on; the bus order behind it; and closing the window with a port open.

#include "link_window_fixture.h"
#include "port_without_permission.h"
#include "settings.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTest>

#include <stdexcept>

namespace {

using namespace std::chrono_literals;

// Listens after the window and the link and notes what reached it.
class LastListener : public TListener {
public:
    // Only the message id is kept, so tests compare the list against ids such as MSG_SET_COM_PORT.
    void Dispatch(TMessage& message) override { received.push_back(message.Msg); }
    std::vector<std::uint32_t> received;
};

// Copies the converter model's default bytes into a TableImage, so it can be compared with what
// the window read from the simulator; it relies on TableImage being at least as long as the byte
// image.
TableImage SimulatorDefaultImage() {
    const ConverterModel::Image bytes = ConverterModel::DefaultImage();
    TableImage image{};
    std::copy(bytes.begin(), bytes.end(), image.begin());
    return image;
}

// Adds nothing to the fixture; it gives these tests one group name.
class PortSelection : public LinkWindowTest {};

TEST_F(PortSelection, TheSimulatorIsListedWithoutBeingSelected) {
    QComboBox* ports = Find<QComboBox>(form.get(), "ComComboBox1");
    // The simulator is the last entry, and an index of -1 means nothing is chosen yet, so no port
    // is open even though the link already holds the name COM1.
    EXPECT_EQ(ports->itemText(ports->count() - 1), "Simulator");
    EXPECT_EQ(ports->currentIndex(), -1);
    EXPECT_FALSE(form->Link()->Connected());
    EXPECT_EQ(form->Link()->Port.PortName(), "COM1");
}

TEST_F(PortSelection, APortThatIsNotThereSaysSoAndChangesNothingElse) {
    // Before any good connection, the label keeps its prefix with an empty version, and both
    // actions stay off.
    ChoosePort("ttyZarniAbsent");
    EXPECT_EQ(Find<QLabel>(form.get(), "LabelFirmware")->text(), "Версия прошивки V ");
    EXPECT_FALSE(Find<QAction>(form.get(), "ActionReadCoverter")->isEnabled());
    EXPECT_FALSE(Find<QAction>(form.get(), "ActionWriteConverter")->isEnabled());
    EXPECT_FALSE(form->Link()->Connected());

    // After a good connection, a bad choice closes the port but leaves what the window shows.
    ChoosePort("Simulator");
    // The second failure closes the simulator port, but the version label and the actions keep
    // what the good connection set.
    ChoosePort("ttyZarniAbsent");
    EXPECT_EQ(Find<QLabel>(form.get(), "LabelFirmware")->text(), "Версия прошивки V 3.6");
    EXPECT_TRUE(Find<QAction>(form.get(), "ActionReadCoverter")->isEnabled());
    EXPECT_TRUE(Find<QAction>(form.get(), "ActionWriteConverter")->isEnabled());
    EXPECT_FALSE(form->Link()->Connected());
    // Each failed choice shows one box, so two absent choices give two identical messages.
    EXPECT_EQ(boxes.Texts(), QStringList(2, kNotPresentMessage));
}

TEST_F(PortSelection, AnOpenFailureOfNoKnownCauseShowsTheSystemsTextAndWhatToCheck) {
    // A directory opens for reading only: the system refuses it for reading and writing.
    ChoosePort("/");
    // The box gives the system's error text, then the English hint, then the Russian hint,
    // separated by blank lines.
    EXPECT_EQ(boxes.Texts(),
              QStringList{"Unable to open com port (Error: 21)\n\n"
                          "The port could not be opened. Check the adapter and its cable, then choose the "
                          "port again.\n\nПорт не открывается. Проверьте адаптер и его кабель, затем "
                          "выберите порт ещё раз."});
    EXPECT_FALSE(form->Link()->Connected());
}

TEST_F(PortSelection, APortWithoutPermissionOrHeldByAnotherSaysWhatToDo) {
    PortWithoutPermission forbidden;
    // Under root the choice is made as an unprivileged user, because root could open the cleared
    // node and no permission error would appear.
    forbidden.ChooseAsUnprivilegedUser([&] { ChoosePort(QString::fromStdString(forbidden.Path())); });
    PortHeldByAnother held;
    ChoosePort(QString::fromStdString(held.Path()));
    // Boxes appear in the order the ports were chosen: the permission hint in two languages, then
    // the message for a port held by another program.
    EXPECT_EQ(
        boxes.Texts(),
        QStringList({kDialoutHint + "\n\nНет прав на этот порт. Добавьте пользователя в группу dialout:\n"
                                    "    sudo usermod -aG dialout $USER\n"
                                    "затем выйдите из системы и войдите снова (или перезагрузитесь) и "
                                    "выберите порт ещё раз.",
                     kHeldMessage}));
    EXPECT_FALSE(form->Link()->Connected());
}

TEST_F(PortSelection, TheSimulatorConnectsReadsTheTablesAndShowsTheVersionWithTheUsersSeparator) {
    // The version's decimal separator follows the default locale: the C locale gives 3.6 and
    // German gives 3,6.
    const struct {
        QLocale locale;
        const char* label;
    } cases[] = {{QLocale::c(), "Версия прошивки V 3.6"},
                 {QLocale(QLocale::German), "Версия прошивки V 3,6"}};
    // The default locale is saved before the loop and restored after it, so later tests do not
    // inherit the German separator.
    const QLocale saved;
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        ChoosePort("Simulator");
        EXPECT_EQ(Find<QLabel>(form.get(), "LabelFirmware")->text(), c.label);
    }
    QLocale::setDefault(saved);
    EXPECT_TRUE(form->Link()->Connected());
    EXPECT_TRUE(Find<QAction>(form.get(), "ActionReadCoverter")->isEnabled());
    EXPECT_TRUE(Find<QAction>(form.get(), "ActionWriteConverter")->isEnabled());
    // The first table set must match the simulator's default image byte for byte.
    EXPECT_EQ(form->WorkingTable()->Model().image(TableSet::First), SimulatorDefaultImage());
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("|").toStdString();
}

TEST_F(PortSelection, TheSimulatorIsStartedOnceAndChoosingAPortAgainReopensIt) {
    ChoosePort("Simulator");
    // The same pointer after a second choice shows the simulator was not started again, and the
    // link reopens its pseudo-terminal slave path.
    SimulatorServer* simulator = form->Link()->Simulator();
    ASSERT_TRUE(simulator);
    ChoosePort("Simulator");
    EXPECT_EQ(form->Link()->Simulator(), simulator);
    EXPECT_TRUE(form->Link()->Connected());
    EXPECT_EQ(form->Link()->Port.PortName(), simulator->SlavePath());
}

TEST_F(PortSelection, ASilentConverterShowsBothNoReplyMessagesThenVersionZero) {
    // A silent converter gives one no-reply box for the 512-byte table read and one for the 1-byte
    // version read; the version then shows 0, yet both actions are still enabled.
    ChooseOwnConverter({.silent = true});
    EXPECT_EQ(boxes.Texts(), QStringList({NoReplyText + "0 of/из 512 Recieved/Получено",
                                          NoReplyText + "0 of/из 1 Recieved/Получено"}));
    EXPECT_EQ(Find<QLabel>(form.get(), "LabelFirmware")->text(), "Версия прошивки V 0");
    EXPECT_TRUE(Find<QAction>(form.get(), "ActionReadCoverter")->isEnabled());
    EXPECT_TRUE(Find<QAction>(form.get(), "ActionWriteConverter")->isEnabled());
}

TEST_F(PortSelection, ABroadcastReachesTheWindowThenTheLinkThenLaterListeners) {
    // The window must come first and the link second, so the link handles a port message before
    // any listener added later.
    const std::vector<TListener*>& listeners = form->Broadcaster()->Listeners();
    ASSERT_GE(listeners.size(), 2u);
    EXPECT_EQ(listeners[0], static_cast<TListener*>(form.get()));
    EXPECT_EQ(listeners[1], static_cast<TListener*>(form->Link()));

    LastListener last;
    form->Broadcaster()->AddListener(&last);
    TMsgSetComPort simulator("Simulator");
    form->Broadcaster()->Broadcast(simulator);
    EXPECT_TRUE(form->Link()->Connected()); // the link had opened it when the last listener was reached
    EXPECT_EQ(last.received, std::vector<std::uint32_t>{MSG_SET_COM_PORT});

    // The link's failure ends the broadcast before the later listeners and reaches the sender.
    TMsgSetComPort absent("ttyZarniAbsent");
    // The link's ESerialError leaves Broadcast, so the last listener is not reached again and
    // keeps its single message.
    EXPECT_THROW(form->Broadcaster()->Broadcast(absent), ESerialError);
    EXPECT_EQ(last.received.size(), 1u);
}

TEST_F(PortSelection, ClosingWithAPortOpenStopsTheConverter) {
    ChooseOwnConverter({});
    LastListener last;
    form->Broadcaster()->AddListener(&last);
    const std::uint8_t startStream[] = {'s', 'l'};
    // Writing these two bytes puts the converter into streaming; the wait gives it up to 2000 ms.
    form->Link()->Write(startStream, 2);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return converter->WithModel([](auto& m) { return m.Streaming(); }); }, 2000));

    form->show();
    EXPECT_TRUE(form->close());
    // Closing with a port open broadcasts MSG_LOG_STOP exactly once, and the converter then leaves
    // streaming.
    EXPECT_EQ(last.received, std::vector<std::uint32_t>{MSG_LOG_STOP});
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !converter->WithModel([](auto& m) { return m.Streaming(); }); }, 2000));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(PortSelection, ClosingWithTheLineGoneStillClosesAndSavesTheSettings) {
    ChooseOwnConverter({});
    converter.reset(); // the adapter is pulled out
    // The settings file is removed first, so if it exists after closing, closing must have written
    // it.
    QFile::remove(TSettings::UserSettingsFile());
    Find<QLineEdit>(form.get(), "MaskEditFast")->setText("5");
    form->show();
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    QFile saved(TSettings::UserSettingsFile());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << "the stop failed, the settings are saved all the same";
    // The value 5 typed into MaskEditFast must appear in the saved file.
    EXPECT_EQ(saved.readAll().at(254), 5);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(" | ").toStdString();
}

TEST_F(PortSelection, ClosingWithNoPortOpenBroadcastsAndSendsNothing) {
    LastListener last;
    form->Broadcaster()->AddListener(&last);
    form->show();
    EXPECT_TRUE(form->close());
    // With no port open, closing broadcasts nothing to later listeners.
    EXPECT_TRUE(last.received.empty());
}

TEST_F(PortSelection, AFailureOtherThanTheSerialLayersGoesToTheStandardErrorBox) {
    // An error the serial layer does not define shows its own text with a critical icon, while an
    // ESerialError shows the fixed port message whatever text it carries.
    form->Link()->ReportPortError(std::runtime_error("Out of memory"));
    form->Link()->ReportPortError(ESerialError(kReadFailedText, 5));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Out of memory");
    EXPECT_EQ(boxes.Boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.Boxes()[1].text, "COM port doesn't open or used by other application \n"
                                     "COM порт не выбран или используется  другим приложением");
}

} // namespace
