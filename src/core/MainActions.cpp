/*
 * Answers the main window's buttons by showing the other windows, and presets the download range
 * of the messages window from the clock.
 */
#include "core/MainActions.h"

#include "forms/GraphsForm.h"
#include "forms/MainForm.h"
#include "forms/MessagesForm.h"
#include "forms/SettingsForm.h"
#include "forms/SummaryForm.h"
#include "state/Clock.h"

namespace zaq {

void MainActions::BAjustesClick() {
    p_.settings.window.show();
}

void MainActions::presetDownloadDays() {
    const QDate today = p_.clock.now().date();
    // The range starts on the first of the month and counts days in three digits: on the 15th the
    // count is "014", and on the 1st it is "000".
    p_.messages.DTP1.date = QDate(today.year(), today.month(), 1);
    p_.messages.ENumDias.text = QString::asprintf("%03i", today.day() - 1);
}

void MainActions::BMensajesClick() {
    presetDownloadDays();
    p_.messages.window.show();
    p_.messages.window.focus(QStringLiteral("PMensajes"));
}

void MainActions::BGraficasClick() {
    p_.graphs.window.show();
    p_.graphs.window.focus(QStringLiteral("PBotones"));
}

void MainActions::BCartelClick() {
    p_.summary.window.show();
    p_.main.window.hide();
}

}  // namespace zaq
