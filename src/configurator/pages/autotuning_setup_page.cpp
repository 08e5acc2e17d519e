/*
 * Builds the autotuning options page: a menu bar with open and save actions above two columns of
 * group boxes for the O2 reference value and its 11×11 target grid, the air-flow meter direction,
 * the autocorrection intervals, forced idle thresholds, ends interpolation, the sensor type and
 * throttle calibration. The constructor builds every widget first, then binds the shared target
 * grid to the grid widget and connects handlers, so each handler can rely on its widgets existing.
 * Painting, edit masks and cell selection of the grid are forwarded to the shared O2TargetGrid,
 * while the radio handlers push their choices into the working table, the comparison table and the
 * live log's options. A start reads the idle and interval fields strictly through CopyOptionsTo,
 * and the calibrate button runs a start, two prompts and a stop before deriving the throttle range
 * from the stored samples.
 */
#include "autotuning_setup_page.h"

#include "actions.h"
#include "autocorrection.h"
#include "control_factory.h"
#include "digit_boxes.h"
#include "digit_filter.h"
#include "edit_events.h"
#include "file_action.h"
#include "live_processing.h"
#include "log.h"
#include "menu_items.h"
#include "message_presenter.h"
#include "numbers.h"
#include "o2_target_grid.h"
#include "oxygen_sensor.h"
#include "page_layouts.h"
#include "path_text.h"
#include "rxtx.h"
#include "string_grid_delegate.h"
#include "system_locale.h"
#include "table.h"
#include "typed_combo.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>
#include <stdexcept>

namespace {

// All the small numeric option fields share this fixed 48-pixel width.
QLineEdit* OptionEdit(const char* name, const QString& text) {
    auto* edit = NamedEdit(name, text);
    edit->setFixedWidth(48);
    return edit;
}

// A hidden radio keeps its checked state, so the settings file can still save and load a display
// choice the page does not show.
QRadioButton* NamedRadio(const char* name, const QString& caption, bool checked, bool hidden = false) {
    auto* radio = Named<QRadioButton>(name, caption);
    radio->setChecked(checked);
    if (hidden)
        radio->hide();
    return radio;
}

// One row per label and its edit box.
QGridLayout* LabelledRows(QWidget* group, std::initializer_list<std::pair<QLabel*, QLineEdit*>> rows) {
    // The layout is returned so a caller can add cells beside the rows, as the intervals group
    // does with its unit label.
    auto* layout = new QGridLayout(group);
    int row = 0;
    for (auto [label, edit] : rows) {
        layout->addWidget(label, row, 0);
        layout->addWidget(edit, row++, 1);
    }
    return layout;
}

QTableWidget* TargetGridWidget() {
    // Eleven rows and eleven columns; with both headers hidden and the scroll bars off, the fixed
    // size below must fit every cell exactly.
    auto* grid = Named<QTableWidget>("StringGridO2Table", 11, 11);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // Lowering the minimum section size lets the default sizes below apply even where the style's
    // minimum would be larger.
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->horizontalHeader()->setDefaultSectionSize(36);
    grid->verticalHeader()->setDefaultSectionSize(24);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setShowGrid(true);
    // Width is 11 columns of 36 pixels plus the frame on both sides, 396 + 2×frame; height is 11
    // rows of 24 pixels, 264 + 2×frame.
    grid->setFixedSize(11 * 36 + 2 * grid->frameWidth(), 11 * 24 + 2 * grid->frameWidth());
    grid->setStyleSheet("QTableWidget { background-color: #CDCDCD; }");
    return grid;
}

// Start reads its fields strictly: a text that is not a whole number stops it.
int IntegerOf(const QLineEdit* edit) {
    // The exception's message quotes the field's text, so the user sees which value stopped the
    // start.
    const std::optional<int> value = strictInteger(edit->text().toStdString());
    if (!value)
        throw std::invalid_argument(
            QString("'%1' is not a valid integer value").arg(edit->text()).toStdString());
    return *value;
}

} // namespace

// BuildLayout must run before Bind and ConnectHandlers, since both use the widgets it creates.
TAutotuningSetupPage::TAutotuningSetupPage(const Objects& objects) : objects(objects) {
    setObjectName("TabSheetAutotuningSetup");
    BuildLayout();
    // From here on the target grid paints and edits through this widget.
    objects.targetGrid.Bind(StringGridO2Table);
    AddItem(ActionMainMenuBarOptionsSetup, objects.actions.Nastroiki_FileOpen, "Открыть ");
    AddItem(ActionMainMenuBarOptionsSetup, objects.actions.Nastroiki_FileSaveAs, "Сохранить");
    ConnectHandlers();
}

// The menu bar is created here so LayPanelPage can place it above the panel.
void TAutotuningSetupPage::BuildLayout() {
    ActionMainMenuBarOptionsSetup = Named<QMenuBar>("ActionMainMenuBarOptionsSetup");
    LayPanelPage(this, ActionMainMenuBarOptionsSetup, BuildPanel());
}

QWidget* TAutotuningSetupPage::BuildPanel() {
    auto* panel = new QWidget;
    GroupBoxRefO2 =
        Named<QGroupBox>("GroupBoxRefO2", "Опорное значение сигнала лямбда зонда для автокоррекции");
    Label17 = NamedLabel("Label17", "O2Ref", true);
    // This starting value stands only until a sensor is chosen, since ComboBoxO2Change replaces
    // the field's text with the sensor's default.
    MaskEditO2REF = OptionEdit("MaskEditO2REF", "30");
    MaskEditO2REF->setToolTip("Hello");
    ButtonFillLoadTableWithO2RefValue =
        Named<QPushButton>("ButtonFillLoadTableWithO2RefValue", "Заполнить таблицу значением O2Ref");
    StringGridO2Table = TargetGridWidget();
    Label18 = NamedLabel("Label18", "TPS %", true);
    Label19 = NamedLabel("Label19", "RPM", true);
    auto* refLayout = new QGridLayout(GroupBoxRefO2);
    auto* refRow = new QHBoxLayout;
    refRow->addWidget(Label17);
    refRow->addWidget(MaskEditO2REF);
    refRow->addWidget(ButtonFillLoadTableWithO2RefValue);
    refRow->addStretch(1);
    // The reference row spans both columns; the TPS label sits left of the grid and the RPM label
    // below it, marking its two axes.
    refLayout->addLayout(refRow, 0, 0, 1, 2);
    refLayout->addWidget(Label18, 1, 0, Qt::AlignVCenter);
    refLayout->addWidget(StringGridO2Table, 1, 1);
    refLayout->addWidget(Label19, 2, 1, Qt::AlignHCenter);

    GroupBox3 = Named<QGroupBox>("GroupBox3", "Autocorr intervals/Интервалы автокорр-ии");
    Label8 = NamedLabel("Label8", "Fast/Быстрая ");
    MaskEditFast = OptionEdit("MaskEditFast", "2");
    Label10 = NamedLabel("Label10", "Fine/Точная");
    MaskEditFine = OptionEdit("MaskEditFine", "4");
    Label11 = NamedLabel("Label11", "*1/10s");
    // The unit label spans both rows in the third column, so it serves both intervals.
    LabelledRows(GroupBox3, {{Label8, MaskEditFast}, {Label10, MaskEditFine}})
        ->addWidget(Label11, 0, 2, 2, 1);

    GroupBox2 = Named<QGroupBox>("GroupBox2", "Forced Idle/Принудительный ХХ");
    Label2 = NamedLabel("Label2", "RPM>");
    MaskEditForcedIdleRpm = OptionEdit("MaskEditForcedIdleRpm", "1200");
    Label3 = NamedLabel("Label3", "TPS % <");
    MaskEditForcedIdleTps = OptionEdit("MaskEditForcedIdleTps", "2");
    LabelledRows(GroupBox2, {{Label2, MaskEditForcedIdleRpm}, {Label3, MaskEditForcedIdleTps}});

    GroupBox1 = Named<QGroupBox>("GroupBox1", "Ends Interpolation/ Интерполяция концов");
    RadioButtonIntEndsOn = NamedRadio("RadioButtonIntEndsOn", "On/ВКЛ.", false);
    RadioButtonIntEndsOff = NamedRadio("RadioButtonIntEndsOff", "Off/Выкл.", true);
    auto* ends = new QVBoxLayout(GroupBox1);
    ends->addWidget(RadioButtonIntEndsOn);
    ends->addWidget(RadioButtonIntEndsOff);

    GroupBoxO2 = Named<QGroupBox>("GroupBoxO2", "Лямбда зонд");
    LabelO2Type = NamedLabel("LabelO2Type", "Тип");
    ComboBoxO2 = Named<QComboBox>("ComboBoxO2");
    // The box is editable so it can show a name while no item is current.
    ComboBoxO2->setEditable(true);
    ComboBoxO2->addItems({"0-1V Signal", "Innovate MTX-L", "0-5V Signal", "AEM 30-41,42XX", ""});
    // With the index at -1 and only the edit text set, the box reads as the first sensor while
    // SensorType reports -1 until an item is chosen or loaded.
    ComboBoxO2->setCurrentIndex(-1);
    ComboBoxO2->setEditText("0-1V Signal");
    // Both display radios are created hidden; ApplyLanguage and the settings file still use them.
    RadioButtonO2ShowVAFR = NamedRadio("RadioButtonO2ShowVAFR", "Отображать в V/AFR", true, true);
    RadioButtonO2ShowN = NamedRadio("RadioButtonO2ShowN", "Отображать в отсчетах АЦП N", false, true);
    auto* o2 = new QHBoxLayout(GroupBoxO2);
    o2->addWidget(LabelO2Type);
    o2->addWidget(ComboBoxO2, 1);
    o2->addWidget(RadioButtonO2ShowVAFR);
    o2->addWidget(RadioButtonO2ShowN);

    GroupBoxMaf = Named<QGroupBox>("GroupBoxMaf", "Штатный раходомер(VAF): при увеличении расхода воздуха");
    RadioButtonVRise = NamedRadio("RadioButtonVRise", "Выходное напряжение растет", true);
    RadioButtonVFall = NamedRadio("RadioButtonVFall", "Выходное напряжение падает (INVERT)", false);
    auto* maf = new QVBoxLayout(GroupBoxMaf);
    maf->addWidget(RadioButtonVRise);
    maf->addWidget(RadioButtonVFall);

    GroupBox4 = Named<QGroupBox>("GroupBox4", "TPS");
    ButtonCalibrate = Named<QPushButton>("ButtonCalibrate", "Калибровка");
    LabelTpsMin = NamedLabel("LabelTpsMin", "Min=");
    LabelTpsMax = NamedLabel("LabelTpsMax", "Max=");
    RadioButtonTPSN = NamedRadio("RadioButtonTPSN", "Отображать в N", true, true);
    RadioButtonTPSPercent = NamedRadio("RadioButtonTPSPercent", "Отображать в %", false, true);
    auto* tps = new QGridLayout(GroupBox4);
    tps->addWidget(ButtonCalibrate, 0, 0, 2, 1);
    tps->addWidget(LabelTpsMin, 0, 1);
    tps->addWidget(LabelTpsMax, 1, 1);
    tps->addWidget(RadioButtonTPSN, 2, 0);
    tps->addWidget(RadioButtonTPSPercent, 2, 1);

    // Every group listed here got a layout above; a group without one would make layout() return
    // null here.
    for (QGroupBox* group :
         {GroupBoxRefO2, GroupBox3, GroupBox2, GroupBox1, GroupBoxO2, GroupBoxMaf, GroupBox4}) {
        group->layout()->setContentsMargins(6, 2, 6, 2);
        group->layout()->setSpacing(2);
    }
    // Left column holds the reference grid and the air-flow meter; the right column takes the
    // remaining groups and the extra width.
    auto* left = new QVBoxLayout;
    left->addWidget(GroupBoxRefO2);
    left->addWidget(GroupBoxMaf);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    for (QGroupBox* group : {GroupBox3, GroupBox2, GroupBox1, GroupBoxO2, GroupBox4})
        right->addWidget(group);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(left);
    layout->addLayout(right, 1);
    return panel;
}

void TAutotuningSetupPage::ConnectHandlers() {
    // The delegate calls back into this page for each cell's painting and edit mask, and the page
    // hands both to the target grid.
    new TStringGridDelegate(
        StringGridO2Table,
        [this](QPainter& canvas, int column, int row, const QRect& rect) {
            StringGridO2TableDrawCell(canvas, column, row, rect);
        },
        [this](int column, int row) { return StringGridO2TableGetEditMask(column, row); });
    // Qt reports the row first; the page's selection handler takes the column first, hence the
    // swapped arguments.
    connect(StringGridO2Table, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // A grid without a current cell (cleared) selects nothing.
        if (row >= 0 && column >= 0)
            StringGridO2TableSelectCell(column, row);
    });
    connect(ButtonFillLoadTableWithO2RefValue, &QPushButton::clicked, this,
            &TAutotuningSetupPage::ButtonFillLoadTableWithO2RefValueClick);

    // Choosing a sensor resets the reference field to that sensor's default value.
    BindTypedSelection(*ComboBoxO2, this, [this] { ComboBoxO2Change(); });

    // The reference field gets enter, hover and key hooks; hovering rebuilds its tooltip from the
    // current text and sensor.
    auto* reference = new TEditEvents(MaskEditO2REF);
    reference->OnEnter = [this] { MaskEditDeltaEnter(MaskEditO2REF); };
    reference->OnMouseEnter = [this] { MaskEditO2REFMouseEnter(); };
    reference->OnKeyPress = [this](char32_t& key) { MaskEditO2REFKeyPress(key); };
    // The four integer option fields share one digit-only key filter.
    for (QLineEdit* edit : {MaskEditForcedIdleRpm, MaskEditForcedIdleTps, MaskEditFast, MaskEditFine})
        BindDigitBox(edit, [this](char32_t& key) { MaskEditDeltaKeyPress(key); });

    // Both radios of a pair go to one handler that reads the checked state, so clicking either one
    // gives the same outcome.
    for (QRadioButton* radio : {RadioButtonVRise, RadioButtonVFall})
        connect(radio, &QRadioButton::clicked, this, &TAutotuningSetupPage::RadioButtonVRiseClick);
    for (QRadioButton* radio : {RadioButtonIntEndsOn, RadioButtonIntEndsOff})
        connect(radio, &QRadioButton::clicked, this, &TAutotuningSetupPage::RadioButtonIntEndsOnClick);
    connect(ButtonCalibrate, &QPushButton::clicked, this, &TAutotuningSetupPage::ButtonCalibrateClick);
}

// Reads the index, not the text, so a name typed into the editable box does not change it.
int TAutotuningSetupPage::SensorType() const {
    return ComboBoxO2->currentIndex();
}

void TAutotuningSetupPage::SelectSensorTypeQuietly(int index) {
    const QSignalBlocker blocker(ComboBoxO2);
    ComboBoxO2->setCurrentIndex(index);
}

void TAutotuningSetupPage::SetSensorTypeEnabled(bool enabled) {
    ComboBoxO2->setEnabled(enabled);
}

QString TAutotuningSetupPage::SensorName() const {
    return ComboBoxO2->currentText();
}

void TAutotuningSetupPage::CopyOptionsTo(AutocorrOptions& options) const {
    // Taken from the radio before any field is parsed, so it is copied even when a later field
    // throws.
    options.OutputInverted = RadioButtonVFall->isChecked();
    options.IdleRpm = IntegerOf(MaskEditForcedIdleRpm);
    options.IdleTps = IntegerOf(MaskEditForcedIdleTps);
    options.FastInterval = IntegerOf(MaskEditFast);
    options.FineInterval = IntegerOf(MaskEditFine);
}

// The intervals, forced idle and ends interpolation groups carry both languages in one caption, so
// they are not in this list.
void TAutotuningSetupPage::ApplyLanguage(Language language) {
    SetMenuCaptions(ActionMainMenuBarOptionsSetup, {{"Открыть", "Open"}, {"Сохранить", "Save"}}, language);
    SetCaptions(
        {{GroupBoxRefO2,
          {"Опорное значение сигнала лямбда зонда для автокоррекции",
           "Reference value of O2 sensor signal for autocorrection"}},
         {GroupBoxO2, {"Лямбда зонд", "Oxygen sensor"}},
         {LabelO2Type, {"Тип", "Type"}},
         {RadioButtonO2ShowVAFR, {"Отображать в V/AFR", "show as V/AFR"}},
         {RadioButtonO2ShowN, {"Отображать в отсчетах АЦП N", "show as ADC N"}},
         {GroupBoxMaf,
          {"Штатный раходомер(VAF): при увеличении расхода воздуха",
           "Factory airflow meter(VAF): when airwlow rising"}},
         {RadioButtonVRise, {"Выходное напряжение растет", "Output voltage rising"}},
         {RadioButtonVFall, {"Выходное напряжение падает (INVERT)", "Output voltage falling (INVERT)"}},
         {ButtonCalibrate, {"Калибровка", "Calibration"}},
         {RadioButtonTPSN, {"Отображать в N", "Show as ADC N"}},
         {RadioButtonTPSPercent, {"Отображать в %", "Show as % "}},
         {ButtonFillLoadTableWithO2RefValue,
          {"Заполнить таблицу значением O2Ref", "Fill table with O2Ref value"}}},
        language);
}

void TAutotuningSetupPage::ShowCalibration() {
    // Both labels are rebuilt from the target grid, so they follow any calibration set there, not
    // only one made on this page.
    LabelTpsMin->setText("Min=" + QString::number(objects.targetGrid.TpsMin()));
    LabelTpsMax->setText("Max=" + QString::number(objects.targetGrid.TpsMax()));
}

void TAutotuningSetupPage::ComboBoxO2Change() {
    // Whatever reference the user had typed is overwritten by the default for the chosen index.
    MaskEditO2REF->setText(FromUtf8(defaultO2Reference(ComboBoxO2->currentIndex())));
}

void TAutotuningSetupPage::MaskEditO2REFMouseEnter() {
    // The hint depends on the text, the sensor index and the locale's decimal separator; when
    // there is no hint the previous tooltip stays.
    const std::optional<std::string> hint =
        O2ReferenceHint(MaskEditO2REF->text().toStdString(), ComboBoxO2->currentIndex(), DecimalSeparator());
    if (hint)
        MaskEditO2REF->setToolTip(QString::fromStdString(*hint));
}

void TAutotuningSetupPage::MaskEditO2REFKeyPress(char32_t& key) {
    // o2ReferenceKeyAccepted takes the key by reference and decides whether it stays; a refused
    // key also brings up RefuseKey's message over the window.
    if (!o2ReferenceKeyAccepted(key))
        ShowMessage(RefuseKey(key), window());
}

void TAutotuningSetupPage::MaskEditDeltaKeyPress(char32_t& key) {
    if (!digitKeyAccepted(key))
        ShowMessage(RefuseKey(key), window());
}

// The mask depends only on the row, so every cell in a row edits the same way.
QString TAutotuningSetupPage::StringGridO2TableGetEditMask(int, int row) {
    return O2TargetGrid::EditMaskFor(row);
}

void TAutotuningSetupPage::StringGridO2TableDrawCell(QPainter& canvas, int column, int row,
                                                     const QRect& rect) {
    objects.targetGrid.DrawCell(canvas, column, row, rect);
}

void TAutotuningSetupPage::StringGridO2TableSelectCell(int column, int row) {
    // The sensor index goes along with the cell, so the grid can treat the selection according to
    // the chosen sensor.
    objects.targetGrid.SelectCell(column, row, ComboBoxO2->currentIndex());
}

void TAutotuningSetupPage::ButtonFillLoadTableWithO2RefValueClick() {
    // The reference text is read with leadingInteger here, not with the strict parse a start uses.
    objects.targetGrid.FillTargets(leadingInteger(MaskEditO2REF->text().toStdString()));
}

void TAutotuningSetupPage::RadioButtonVRiseClick() {
    // Both tables and the live options take the same flag, so the shown tables and a running read
    // agree on the direction.
    const bool falling = RadioButtonVFall->isChecked();
    objects.workingTable.SetInvert(falling);
    objects.comparisonTable.SetInvert(falling);
    objects.log.Live().Options.OutputInverted = falling;
}

void TAutotuningSetupPage::RadioButtonIntEndsOnClick() {
    // Only the two tables take this choice; the live options are left as they are.
    const bool on = RadioButtonIntEndsOn->isChecked();
    objects.workingTable.SetEndsInterpolation(on);
    objects.comparisonTable.SetEndsInterpolation(on);
}

void TAutotuningSetupPage::ButtonCalibrateClick() {
    // Without a connection the button does nothing: no run, no prompts, no change to the
    // calibration.
    if (!objects.link.Connected())
        return;
    // The start runs through its action so it takes the same path, with its checks and messages,
    // as a start from the menu.
    objects.actions.ActionStart->trigger();
    // A start that failed (a field that is not a number, a port failure) has told the user why; the
    // samples of an earlier run must not pass for a calibration.
    if (!objects.log.Live().ReaderRunning())
        return;
    // Samples for the released pedal and then the fully pressed pedal are gathered while the two
    // prompts wait for OK.
    ShowMessage(
        "Release accelerator pedal fully, then press OK\n\nПоностью отпустите педаль акселератора и нажмите "
        "OK");
    ShowMessage(
        "Depress accelerator pedal down to the floor , then press OK\nTo reset calibration to 0-255 values "
        "don't tuch accelerator pedal and press OK\n\nВыжмите педаль акселератора до пола и нажмите ОК\nДля "
        "сброса калибровок в значения0-255 не трогайте педаль акселератора и нажмите ОК");
    // Stopping before the calibration means the stored samples no longer grow while
    // calibrateThrottle reads them under the store's lock.
    objects.actions.ActionStop->trigger();
    const ThrottleRange range = calibrateThrottle(objects.log.Store().lock());
    // The grid keeps the range, and ShowCalibration then shows it on the labels.
    objects.targetGrid.SetCalibration(range.min, range.max);
    ShowCalibration();
}
