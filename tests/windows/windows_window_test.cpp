// The cross-built configurator's window on Windows, run under wine: the COM port named by
// ZARNI_TEST_COM_PORT (wine's mapping of the pseudo-terminal converter-sim serves) is listed from the
// registry and chosen as a user chooses it; the window reads the converter's tables and version.

#include "gui_test_support.h"
#include "main_window.h"
#include "message_box_recorder.h"
#include "table.h"

#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(ConfiguratorOnWindows, ReadsTheConvertersTablesAndVersionThroughAComPort) {
    const char* name = std::getenv("ZARNI_TEST_COM_PORT");
    if (!name || !*name)
        GTEST_SKIP() << "ZARNI_TEST_COM_PORT names no COM port served by converter-sim";
    MessageBoxRecorder boxes;
    TForm1 form;
    QComboBox* ports = Find<QComboBox>(&form, "ComComboBox1");
    ASSERT_NE(ports, nullptr);
    QStringList listed;
    for (int i = 0; i < ports->count(); ++i)
        listed << ports->itemText(i);
    const int index = ports->findText(name);
    ASSERT_GE(index, 0) << name << " is not among the listed ports: " << listed.join(", ").toStdString();

    ports->setCurrentIndex(index);
    emit ports->activated(index);

    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join("\n").toStdString();
    EXPECT_EQ(Find<QLabel>(&form, "LabelFirmware")->text(), "Версия прошивки V 3.6");
    // The simulated converter holds the one-to-one table.
    const TableImage& table = form.WorkingTable()->Model().content().set1;
    for (int maf : {0, 1, 100, 255})
        EXPECT_EQ(table[maf], maf) << "MAF " << maf;
}

} // namespace
