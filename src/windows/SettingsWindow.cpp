/*
 * Builds the settings window as two tabs over the shared AppContext. The station-and-PC page is a
 * grid of group boxes with reload, text and save buttons below it. The services page is generated
 * from the zaq.ini key list. Every widget is bound to a field of app.settingsForm through the
 * FormView bind helpers, and clicks go to the matching action object (pcSettings, stationSettings,
 * servicesPage, ipVideo and others). The helpers group, addEdit, addCheck, checkRow and buttonRow
 * build the rows the section builders share. The station column also hands stationSettings a
 * callback that refreshes the window and repaints the ping label at once.
 */
#include "windows/SettingsWindow.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/AppContext.h"

namespace zaq {

SettingsWindow::SettingsWindow(AppContext& app, QWidget* parent)
    : FormView(app.settingsForm.window, parent), app_(app) {
    QWidget* content = scrolledContent();
    // The tab widget fills the scrolled content through its own vertical layout.
    auto* pages = new QTabWidget(content);
    (new QVBoxLayout(content))->addWidget(pages);
    // The station page is added as the first tab while still empty, and it is filled below, after
    // the services page has been built.
    auto* station = new QWidget(pages);
    pages->addTab(station, QStringLiteral("Estación y PC"));
    pages->addTab(buildServices(pages), QStringLiteral("Servicios"));
    auto* layout = new QVBoxLayout(station);
    // Column 0 stacks communication, directories and options. Column 1 has the site group above
    // the cameras group, which spans rows 1 and 2. The station column spans all three rows of
    // column 2.
    auto* columns = new QGridLayout;
    columns->addWidget(buildCommunication(), 0, 0);
    columns->addWidget(buildDirectories(), 1, 0);
    columns->addWidget(buildOptions(), 2, 0);
    columns->addWidget(buildSite(), 0, 1);
    columns->addWidget(buildCameras(), 1, 1, 2, 1);
    columns->addWidget(buildStation(), 0, 2, 3, 1);
    layout->addLayout(columns);
    auto* buttons = new QHBoxLayout;
    auto* reloadExtremes = new QPushButton(this);
    bindButton(reloadExtremes, app_.settingsForm.BIniExtremas,
               [this] { app_.extremesFile.BIniExtremasClick(); });
    buttons->addWidget(reloadExtremes);
    auto* insertText = new QPushButton(this);
    bindButton(insertText, app_.settingsForm.T, [this] { app_.overlay.TClick(); });
    buttons->addWidget(insertText);
    buttons->addStretch();
    auto* save = new QPushButton(this);
    bindButton(save, app_.settingsForm.BOkDirectorio,
               [this] { app_.pcSettings.BOkDirectorioClick(); });
    buttons->addWidget(save);
    layout->addLayout(buttons);
    // refresh() runs before the content's size hint is read; 4 pixels are added to that hint in
    // each direction.
    refresh();
    openWithin(content->sizeHint() + QSize(4, 4));
}

// Returns the group box and hands back its form layout through the reference, which the caller
// then fills with rows.
QGroupBox* SettingsWindow::group(const QString& title, QFormLayout*& form) {
    auto* box = new QGroupBox(title, this);
    form = new QFormLayout(box);
    return box;
}

// A password shows as dots, and as text while "Ver" is pressed in.
void SettingsWindow::addEdit(QFormLayout* form, const QString& caption, Edit& edit) {
    auto* widget = new QLineEdit(form->parentWidget());
    widget->setMinimumWidth(180);
    bindEdit(widget, edit);
    // A plain field is a single form row; only a secret one gets the composite row with the Ver
    // button below.
    if (!edit.secret) {
        form->addRow(caption, widget);
        return;
    }
    widget->setEchoMode(QLineEdit::Password);
    auto* row = new QWidget(form->parentWidget());
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    // The line edit is moved into the row widget, so the row, and not the edit, becomes the form's
    // field.
    widget->setParent(row);
    auto* reveal = new QToolButton(row);
    reveal->setText(QStringLiteral("Ver"));
    reveal->setCheckable(true);
    // The line edit is the connection's context object, so the connection ends when the edit is
    // destroyed.
    connect(reveal, &QToolButton::toggled, widget, [widget](bool shown) {
        widget->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    line->addWidget(widget);
    line->addWidget(reveal);
    form->addRow(caption, row);
}

// One group per section of zaq.ini, one control per key, and "Guardar".
QWidget* SettingsWindow::buildServices(QWidget* parent) {
    SettingsForm& f = app_.settingsForm;
    auto* page = new QWidget(parent);
    auto* column = new QWidget(page);
    column->setMaximumWidth(460);  // the other page's width would hide "Guardar" to the right
    (new QHBoxLayout(page))->addWidget(column, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* layout = new QVBoxLayout(column);
    QString section;
    QFormLayout* form = nullptr;
    QFormLayout* notifications = nullptr;
    QFormLayout* history = nullptr;
    // Keys are read in iniKeys() order, and a new group starts whenever the section changes. Each
    // section's keys must therefore be consecutive, or a section that comes back later would get a
    // second group.
    for (const IniKey& key : iniKeys()) {
        if (section != QLatin1String(key.section)) {
            section = QLatin1String(key.section);
            QGroupBox* box = group(section, form);
            box->setParent(column);
            layout->addWidget(box);
            // These lines remember the forms of the Notifications and History groups; for any
            // other section, the ternaries keep the previous value.
            notifications = section == QLatin1String("Notifications") ? form : notifications;
            history = section == QLatin1String("History") ? form : history;
        }
        // A key with a check box in serviceChecks becomes a check row. Any other key must have an
        // edit in serviceEdits, since at() throws std::out_of_range for a missing path.
        if (const auto check = f.serviceChecks.find(key.path()); check != f.serviceChecks.end()) {
            addCheck(form, check->second);
        } else {
            addEdit(form, QString::fromUtf8(key.caption), f.serviceEdits.at(key.path()));
        }
    }
    // The test button and its result label go last in the Notifications group, after all its keys;
    // with no such section, neither is built.
    if (notifications != nullptr) {
        auto* test = new QPushButton(column);
        bindButton(test, f.BProbarAvisos, [this] { app_.servicesPage.BProbarAvisosClick(); });
        auto* result = new QLabel(column);
        result->setWordWrap(true);
        bindLabel(result, f.LResultadoAvisos);
        notifications->addRow(test, result);
    }
    // The History group ends with a state label, which is skipped when there is no History
    // section.
    if (history != nullptr) {
        auto* state = new QLabel(column);
        state->setWordWrap(true);
        bindLabel(state, f.LEstadoHistorico);
        history->addRow(QStringLiteral("Estado:"), state);
    }
    auto* save = new QPushButton(column);
    bindButton(save, f.BGuardarServicios, [this] { app_.servicesPage.BGuardarServiciosClick(); });
    layout->addWidget(save, 0, Qt::AlignRight);
    return page;
}

// Returns the new widget so a caller can attach more handling to it, as buildCommunication does
// for CBmaster.
QCheckBox* SettingsWindow::addCheck(QFormLayout* form, CheckBox& box) {
    auto* widget = new QCheckBox(form->parentWidget());
    bindCheck(widget, box);
    form->addRow(widget);
    return widget;
}

QWidget* SettingsWindow::checkRow(QWidget* parent, std::initializer_list<CheckBox*> boxes) {
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    for (CheckBox* box : boxes) {
        auto* widget = new QCheckBox(row);
        bindCheck(widget, *box);
        line->addWidget(widget);
    }
    // The trailing stretch keeps the boxes packed at the left of the row.
    line->addStretch();
    return row;
}

QWidget* SettingsWindow::buttonRow(QWidget* parent,
                                   std::vector<std::pair<Button&, std::function<void()>>> buttons,
                                   std::vector<std::reference_wrapper<const Label>> labels) {
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    // Each button is capped at 50 pixels wide, and its click function is moved into the binding,
    // which is possible because the vector is a by-value copy.
    for (auto& [button, click] : buttons) {
        auto* widget = new QPushButton(row);
        widget->setMaximumWidth(50);
        bindButton(widget, button, std::move(click));
        line->addWidget(widget);
    }
    // The labels follow all the buttons, in the order given.
    for (const Label& label : labels) {
        auto* widget = new QLabel(row);
        bindLabel(widget, label);
        line->addWidget(widget);
    }
    line->addStretch();
    return row;
}

QGroupBox* SettingsWindow::buildCommunication() {
    SettingsForm& f = app_.settingsForm;
    QFormLayout* form = nullptr;
    QGroupBox* box = group(QStringLiteral("Comunicación"), form);
    addEdit(form, QStringLiteral("Puerto Serie: "), f.EPuerto);
    addCheck(form, f.CBDatosUDP);
    addEdit(form, QStringLiteral("Estacion en IP:"), f.EDirCOR);
    addEdit(form, QStringLiteral("Port"), f.EPuertoEth);
    // The space bar toggles the box: a key on it gets a warning.
    onKeyPress(addCheck(form, f.CBmaster), [this] { app_.stationSettings.CBmasterKeyPress(); });
    addCheck(form, f.CBPingInternet);
    addEdit(form, QStringLiteral("Host ping:"), f.EPingInternet);
    // LdirIP_WD takes a captionless full-width row at the end of the group.
    auto* wd = new QLabel(box);
    bindLabel(wd, f.LdirIP_WD);
    form->addRow(wd);
    return box;
}

QGroupBox* SettingsWindow::buildDirectories() {
    SettingsForm& f = app_.settingsForm;
    QFormLayout* form = nullptr;
    QGroupBox* box = group(QStringLiteral("Directorios"), form);
    addEdit(form, QStringLiteral("1   Datos:"), f.EDirectorio);
    addEdit(form, QStringLiteral("2   Graficas y Log:"), f.Ejpg);
    addEdit(form, QStringLiteral("3   Capturas camara acumuladas:"), f.EFich5sg);
    return box;
}

QGroupBox* SettingsWindow::buildSite() {
    SettingsForm& f = app_.settingsForm;
    QFormLayout* form = nullptr;
    QGroupBox* box = group(QStringLiteral("Estación"), form);
    addEdit(form, QStringLiteral("Estación:"), f.Eident);
    // Builds one row of three edits (degrees, minutes and side letter) under the caption. The side
    // edit is recognised by address and kept at 30 pixels wide, the other two at 60.
    const auto coordinate = [&](const QString& caption, Edit& degrees, Edit& minutes, Edit& side) {
        auto* row = new QWidget(box);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        for (Edit* edit : {&degrees, &minutes, &side}) {
            auto* widget = new QLineEdit(row);
            widget->setMaximumWidth(edit == &side ? 30 : 60);
            bindEdit(widget, *edit);
            line->addWidget(widget);
        }
        line->addStretch();
        form->addRow(caption, row);
    };
    // Example: the latitude row holds ELatGrad, ELatMin and Ens side by side.
    coordinate(QStringLiteral("Latitud º ' N/S:"), f.ELatGrad, f.ELatMin, f.Ens);
    coordinate(QStringLiteral("Longitud º ' E/O:"), f.ELongHoras, f.ELongMin, f.Eeo);
    addEdit(form, QStringLiteral("Hora UTC+"), f.EHorasTU);
    return box;
}

QGroupBox* SettingsWindow::buildCameras() {
    SettingsForm& f = app_.settingsForm;
    QFormLayout* form = nullptr;
    QGroupBox* box = group(QStringLiteral("Cámaras"), form);
    // Two camera sections share this group: the IPvideo 9100 one, down to its button row, and then
    // the Camara IP one.
    form->addRow(new QLabel(QStringLiteral("IPvideo 9100"), box));
    addEdit(form, QStringLiteral("Dirección:"), f.EdirIPcamara);
    form->addRow(QStringLiteral("Canales:"),
                 checkRow(box, {&f.CBipvideo1, &f.CBipvideo2, &f.CBipvideo3, &f.CBipvideo4}));
    form->addRow(checkRow(box, {&f.CBCapturarIPcam, &f.CBalmacenar}));
    addEdit(form, QStringLiteral("minutos"), f.EtiempoTomasIPcam);
    IpVideoCapture& video = app_.ipVideo;
    // The three channel buttons call ipVideo, and LNumCanal and LStatusIPcam follow them on the
    // same line.
    form->addRow(buttonRow(box,
                           {{f.BcamaraIP, [&video] { video.BcamaraIPClick(); }},
                            {f.BSetChanel, [&video] { video.BSetChanelClick(); }},
                            {f.RdCh, [&video] { video.RdChClick(); }}},
                           {f.LNumCanal, f.LStatusIPcam}));
    form->addRow(new QLabel(QStringLiteral("Camara IP"), box));
    addEdit(form, QStringLiteral("Dirección:"), f.EdirCamaraPI);
    addEdit(form, QStringLiteral("User:"), f.EUserPI);
    addEdit(form, QStringLiteral("Pass:"), f.EPassPI);
    addEdit(form, QStringLiteral("Fich.Salida:"), f.EjpgPI);
    form->addRow(checkRow(box, {&f.CBCapturarPI, &f.CBalmacenarPI}));
    addEdit(form, QStringLiteral("minutos"), f.EtiempoTomasPI);
    SingleBoardCapture& cameras = app_.singleBoard;
    form->addRow(
        buttonRow(box, {{f.Bpi, [&cameras] { cameras.BpiClick(); }}}, {f.LStatusCamPI, f.LTamJpg}));
    return box;
}

QGroupBox* SettingsWindow::buildOptions() {
    SettingsForm& f = app_.settingsForm;
    QFormLayout* form = nullptr;
    QGroupBox* box = group(QStringLiteral("Opciones"), form);
    addCheck(form, f.CB1minuto);
    addCheck(form, f.CB5sg);
    addCheck(form, f.CBAlarmaAcustica);
    addCheck(form, f.CBAutoShutDawn);
    addCheck(form, f.CBDatalogger);
    addCheck(form, f.CBAperturaAuto);
    // The caption sits on its own row and the edit's row is captioned min., so the setting reads
    // across two rows.
    form->addRow(new QLabel(QStringLiteral("Graficas jpg cada"), box));
    addEdit(form, QStringLiteral("min."), f.ETiempoJpg);
    return box;
}

}  // namespace zaq

namespace zaq {

// "Niveles de Cierre" and "Calibración": a click on a field (or on a check box's row label)
// marks or unmarks it; the colours are the fields' states.
QGroupBox* SettingsWindow::buildStationGroup(Panel& group,
                                             const std::vector<StationSettings::Row>& rows,
                                             Button& save, std::function<void()> saveClick,
                                             Button& read, std::function<void()> readClick) {
    // The group's caption and tooltip come from the Panel's text and hint.
    auto* box = new QGroupBox(group.text, this);
    box->setToolTip(group.hint);
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    int line = 0;
    // Each Row entry gets one grid row, with its label in column 0 and its control in column 1. A
    // non-null row.box chooses a check box; otherwise row.edit names the edit. Both are pointers
    // to members of settingsForm.
    for (const StationSettings::Row& row : rows) {
        auto* label = new QLabel(row.label, box);
        grid->addWidget(label, line, 0);
        if (row.box != nullptr) {
            CheckBox& check = app_.settingsForm.*row.box;
            auto* widget = new QCheckBox(box);
            bindCheck(widget, check);
            // Clicking the row's label toggles the box's mark. The capture refers into
            // app_.settingsForm, not to a local.
            onClick(label, [&check] { StationSettings::toggleMark(check); });
            grid->addWidget(widget, line, 1);
        } else {
            Edit& edit = app_.settingsForm.*row.edit;
            auto* widget = new QLineEdit(box);
            widget->setMaximumWidth(90);
            bindEdit(widget, edit);
            // A click on the edit itself toggles its mark.
            onClick(
                widget, [&edit] { StationSettings::toggleMark(edit); }, false);
            grid->addWidget(widget, line, 1);
        }
        ++line;
    }
    auto* buttons = new QHBoxLayout;
    auto* saveButton = new QPushButton(box);
    bindButton(saveButton, save, std::move(saveClick));
    auto* readButton = new QPushButton(box);
    bindButton(readButton, read, std::move(readClick));
    buttons->addWidget(saveButton);
    buttons->addWidget(readButton);
    // The save and read buttons share the row after the last entry, spanning both columns.
    grid->addLayout(buttons, line, 0, 1, 2);
    return box;
}

QWidget* SettingsWindow::buildStation() {
    SettingsForm& f = app_.settingsForm;
    StationSettings& s = app_.stationSettings;
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // The two groups differ only in their rows and buttons. Limits save with BGrabar and read with
    // BLeer; calibration saves with BAjuste_Meteo_Flash and reads with BLeerOffsets.
    layout->addWidget(buildStationGroup(
        f.GBNiveles, StationSettings::limitRows(), f.BGrabar, [&s] { s.BGrabarClick(); }, f.BLeer,
        [&s] { s.BLeerClick(); }));
    layout->addWidget(buildStationGroup(
        f.GBCalibracion, StationSettings::calibrationRows(), f.BAjuste_Meteo_Flash,
        [&s] { s.BAjuste_Meteo_FlashClick(); }, f.BLeerOffsets, [&s] { s.BLeerOffsetsClick(); }));
    auto* tools = new QHBoxLayout;
    auto* clock = new QPushButton(column);
    bindButton(clock, f.Brtc, [&s] { s.BrtcClick(); });
    auto* ping = new QPushButton(column);
    bindButton(ping, f.BTestPing, [&s] { s.BTestPingClick(); });
    auto* pingState = new QLabel(column);
    // The ping state label is bound to the main form's LPing, not to a settings field.
    bindLabel(pingState, app_.mainForm.LPing);
    // stationSettings gets a callback that runs refresh() and then repaints the ping label.
    // repaint() paints at once, instead of waiting for the event loop as update() would.
    s.setRepaintNow([this, pingState] {
        refresh();
        pingState->repaint();
    });
    tools->addWidget(clock);
    tools->addWidget(ping);
    tools->addWidget(pingState);
    layout->addLayout(tools);
    // The stretch pushes both groups and the tool row to the top of the column.
    layout->addStretch();
    return column;
}

}  // namespace zaq
