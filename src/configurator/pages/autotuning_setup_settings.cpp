// The autotuning page's share of the settings file: what it saves, and the loading steps the loader
// runs between the language switch and the other pages' fields.

#include "autotuning_setup_page.h"

#include "o2_target_grid.h"
#include "settings_file.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include <optional>
#include <utility>

// Display choices are saved as the checked state of one radio per pair; the target grid's model
// writes its own share between the reference and the intervals.
void TAutotuningSetupPage::SaveTo(SettingsValues& values) const {
    // The index can be -1 when no sensor item is current.
    values.sensorType = ComboBoxO2->currentIndex();
    values.showVafr = RadioButtonO2ShowVAFR->isChecked();
    values.vafRises = RadioButtonVRise->isChecked();
    values.tpsRaw = RadioButtonTPSN->isChecked();
    values.o2Reference = settingsNumber(MaskEditO2REF->text().toStdString(), 3);
    objects.targetGrid.Model().SaveTo(values);
    values.fastInterval = settingsNumber(MaskEditFast->text().toStdString(), 2);
    values.fineInterval = settingsNumber(MaskEditFine->text().toStdString(), 2);
    values.idleRpm = settingsNumber(MaskEditForcedIdleRpm->text().toStdString(), 4);
    values.idleTps = settingsNumber(MaskEditForcedIdleTps->text().toStdString(), 2);
}

void TAutotuningSetupPage::LoadSensorType(const SettingsRead& read) {
    // Without a stored type the selection and the reference field are left untouched.
    if (!read.sensorType)
        return;
    {
        // An index the list does not hold selects nothing; the handler runs once, below.
        const QSignalBlocker blocker(ComboBoxO2);
        const int index = *read.sensorType;
        // For example, with the five items of the box a stored index of 7 or -3 selects nothing.
        ComboBoxO2->setCurrentIndex(index >= 0 && index < ComboBoxO2->count() ? index : -1);
    }
    // Because this sets the sensor's default reference, a stored reference only survives if
    // LoadO2Reference runs after this step.
    ComboBoxO2Change();
}

void TAutotuningSetupPage::LoadDisplayChoices(const SettingsRead& read) {
    // Each entry pairs a stored flag with the radio it checks when true and the partner it checks
    // when false.
    const struct {
        const std::optional<bool>& stored;
        QRadioButton* button;
        QRadioButton* partner;
    } choices[] = {{read.showVafr, RadioButtonO2ShowVAFR, RadioButtonO2ShowN},
                   {read.vafRises, RadioButtonVRise, RadioButtonVFall},
                   {read.tpsRaw, RadioButtonTPSN, RadioButtonTPSPercent}};
    for (const auto& choice : choices) {
        if (choice.stored)
            (*choice.stored ? choice.button : choice.partner)->setChecked(true);
    }
    // Only the air-flow direction reaches the tables and live options; the other two choices only
    // change which radio is checked.
    if (read.vafRises)
        RadioButtonVRiseClick();
}

void TAutotuningSetupPage::LoadO2Reference(const SettingsRead& read) {
    if (read.o2Reference)
        MaskEditO2REF->setText(QString::number(*read.o2Reference));
}

void TAutotuningSetupPage::LoadIntervals(const SettingsRead& read) {
    // Each stored value goes to its edit; a value the file did not hold leaves that edit's text as
    // it was.
    const std::pair<const std::optional<int>&, QLineEdit*> fields[] = {{read.fastInterval, MaskEditFast},
                                                                       {read.fineInterval, MaskEditFine},
                                                                       {read.idleRpm, MaskEditForcedIdleRpm},
                                                                       {read.idleTps, MaskEditForcedIdleTps}};
    for (const auto& [stored, edit] : fields) {
        if (stored)
            edit->setText(QString::number(*stored));
    }
}
