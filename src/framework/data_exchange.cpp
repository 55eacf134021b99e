/*
 * Moves values between dialog controls and members in the direction CDataExchange gives. Saving
 * reads the controls into the reference, and loading writes the reference into the controls
 * through CControlSet.
 */
#include "framework/data_exchange.h"

#include <QAbstractButton>

#include "framework/control_set.h"

void DDX_Radio(CDataExchange& dx, int firstId, int& value) {
    const auto group = dx.Controls().RadioGroup(firstId);
    if (dx.Saving()) {
        // Saving reports the position of the first checked radio, or -1 when none is checked.
        value = -1;
        for (size_t i = 0; i < group.size(); ++i) {
            if (group[i]->isChecked()) {
                value = static_cast<int>(i);
                break;
            }
        }
        return;
    }
    // Loading checks the radio at position value and clears the rest, so -1 or any value outside
    // the group clears them all. Each radio is addressed by the ctrlId that Build gave it.
    for (size_t i = 0; i < group.size(); ++i) {
        dx.Controls().SetChecked(group[i]->property("ctrlId").toInt(),
                                 static_cast<int>(i) == value);
    }
}

void DDX_Text(CDataExchange& dx, int id, std::string& value) {
    if (dx.Saving()) {
        value = dx.Controls().Text(id).toStdString();
    } else {
        dx.Controls().SetText(id, QString::fromStdString(value));
    }
}

void DDX_Check(CDataExchange& dx, int id, int& value) {
    if (dx.Saving()) {
        value = dx.Controls().IsChecked(id) ? 1 : 0;
    } else {
        dx.Controls().SetChecked(id, value != 0);
    }
}
