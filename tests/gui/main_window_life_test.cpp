// Start-up and closing of the main window, the bus it creates, and the firmware instructions link.

#include "firmware_manual.h"
#include "gui_test_support.h"
#include "main_window.h"
#include "scoped_override.h"

#include <QFile>
#include <QLabel>
#include <QTest>

namespace {

TEST(MainWindowLife, WindowIsTheBussFirstListener) {
    TForm1 form;
    // The form must create its bus before any listener check.
    ASSERT_TRUE(form.Broadcaster());
    ASSERT_FALSE(form.Broadcaster()->Listeners().empty());
    // Compared through the TListener base, so the pointer is the one stored in the list.
    EXPECT_EQ(form.Broadcaster()->Listeners().front(), static_cast<TListener*>(&form));
}

TEST(MainWindowLife, ClosesCleanlyWithNoPortOpen) {
    auto form = std::make_unique<TForm1>();
    form->show();
    // close() returns true only when the close was accepted. Without an open port nothing may veto
    // it.
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
}

TEST(MainWindowLife, FirmwareManualLinkOpensTheShippedInstructions) {
    TForm1 form;
    QUrl opened;
    const ScopedOverride<UrlOpener> opener(FirmwareManualOpener(),
                                           [&](const QUrl& url) { return opened = url, true; });
    auto* link = Find<QLabel>(&form, "LabelFirmwareManual");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->text(), "Инструкция по обновлению прошивки");
    EXPECT_TRUE(link->font().underline());
    QTest::mouseClick(link, Qt::LeftButton);

    // The link must point to a local file that can be read, and the page must cover the jumper,
    // the .enc file and the CRC error.
    ASSERT_TRUE(opened.isLocalFile()) << opened.toString().toStdString();
    QFile page(opened.toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(text.contains("jumper"));
    EXPECT_TRUE(text.contains(".enc"));
    EXPECT_TRUE(text.contains("CRC error"));
}

} // namespace
