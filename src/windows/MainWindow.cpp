/*
 * Builds the main window from the main form. A verdict strip sits above the scroll area; inside
 * it, the readings grid fills the left column and the outputs, indicators and command buttons fill
 * the right. Each label and panel is bound to a form control, so its text, colours, hint,
 * visibility and enabled state follow the form at every refresh. Reading panels call the live
 * panel's handlers on a left click, and the roof and heater panels carry context menus of roof
 * commands. The window ignores close requests, so it stays open until the program ends.
 */
#include "windows/MainWindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/AppContext.h"

namespace zaq {

MainWindow::MainWindow(AppContext& app, QWidget* parent)
    : FormView(app.mainForm.window, parent), app_(app) {
    // The window title, minimize and maximize hints are given under CustomizeWindowHint, and no
    // close button hint is among them.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // The verdict stays in view above what scrolls on a small screen.
    auto* columns = new QHBoxLayout(scrolledContent(buildVerdict()));
    columns->addWidget(buildReadings(), 3);
    auto* right = new QVBoxLayout;
    right->addWidget(buildOutputs());
    right->addWidget(buildIndicators());
    right->addStretch();
    right->addWidget(buildButtons());
    // Stretch factors 3 and 2 split the width between readings and the right column in a 3:2
    // ratio.
    columns->addLayout(right, 2);
    openWithin({1300, 720});
    // Draws once more and applies the form's window state, such as the caption and visibility,
    // before the first timer tick.
    refresh();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open, and, unlike FormView::closeEvent, it leaves the
    // form's window state untouched.
    event->ignore();
}

// A panel is a bold, centred label with a sunken frame and a minimum width of 120, used for the
// values that stand out.
QLabel* MainWindow::panel(const Control& control, QWidget* parent, int pointSize) {
    QLabel* widget = label(control, parent, pointSize, true);
    widget->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    widget->setAlignment(Qt::AlignCenter);
    widget->setMinimumWidth(120);
    return widget;
}

// The font is set before bindLabel, because bindLabel's renderer runs at once and the label is
// drawn with its final font from the start.
QLabel* MainWindow::label(const Control& control, QWidget* parent, int pointSize, bool bold) {
    auto* widget = new QLabel(parent);
    QFont font = widget->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    widget->setFont(font);
    bindLabel(widget, control);
    return widget;
}

// Places the caption in column 0, the value panel in column 1, the maximum in column 2 and the
// minimum in column 3. A null extreme leaves its cell empty, and the value panel is returned so
// the caller can attach a click.
QLabel* MainWindow::addRow(QGridLayout* grid, int row, Label& caption, Panel& value, Control* max,
                           Control* min) {
    QWidget* parent = grid->parentWidget();
    grid->addWidget(label(caption, parent, 12, true), row, 0);
    QLabel* shown = panel(value, parent);
    grid->addWidget(shown, row, 1);
    // Each pair is an extreme and its column; for example {max, 2} puts the max label in column 2
    // of this row.
    for (const auto& [extreme, column] : {std::pair{max, 2}, std::pair{min, 3}}) {
        if (extreme != nullptr) {
            QLabel* shownExtreme = label(*extreme, parent, 14, true);
            shownExtreme->setMinimumWidth(100);
            shownExtreme->setAlignment(Qt::AlignCenter);
            grid->addWidget(shownExtreme, row, column);
        }
    }
    return shown;
}

QWidget* MainWindow::buildReadings() {
    MainForm& f = app_.mainForm;
    LivePanel& live = app_.livePanel;
    auto* group = new QGroupBox(QStringLiteral("Lecturas"), this);
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(3);
    // Row 0 holds the column headings, so data rows start at 1.
    grid->addWidget(new QLabel(QStringLiteral("<b>Max</b>"), group), 0, 2, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("<b>Min</b>"), group), 0, 3, Qt::AlignCenter);
    int r = 1;
    addRow(grid, r++, f.LTemperatura, f.PTempAmbiente, &f.LTemperaturaMax, &f.LTemperaturaMin);
    addRow(grid, r++, f.LHumedad, f.PHumedad, &f.LHumedadMax, &f.LHumedadMin);
    addRow(grid, r++, f.LRocio, f.PPuntoRocio, &f.LRocioMax, &f.LRocioMin);
    addRow(grid, r++, f.LPluviometro, f.PPluviometro, &f.LPluviometroMax, &f.LPluviometroMin);
    // This row uses the Max and Min columns for the year's rainfall and the accumulated total
    // instead of extremes.
    addRow(grid, r++, f.LPluvioMes, f.PPluvioAcumuladoMes, &f.LPluvioAno, &f.PPluvioAcumulado);
    QLabel* wind =
        addRow(grid, r++, f.Lanekmh, f.PVelViento, &f.LAnemometroMecMax, &f.LAnemometroMecMin);
    QLabel* meanWind = addRow(grid, r++, f.Label3, f.PVelVientoMedia, &f.LAnemometroMecMedMax,
                              &f.LAnemometroMecMedMin);
    addRow(grid, r++, f.LVeleta, f.PDirViento, nullptr, nullptr);
    // r - 1 is the row just added, because r++ has already advanced. The direction panel spans the
    // Max and Min cells, which the nullptr extremes left empty.
    grid->addWidget(panel(f.PDirNSEO, group), r - 1, 2, 1, 2);
    QLabel* thermalWind =
        addRow(grid, r++, f.Laneterm, f.PvelOmni, &f.LAnemometroTermMax, &f.LAnemometroTermMin);
    addRow(grid, r++, f.LBarometro, f.PBarometro, &f.LBarometroMax, &f.LBarometroMin);
    addRow(grid, r++, f.LBarometroAbs, f.PBarometroAbs, &f.LBarometroAbsMax, &f.LBarometroAbsMin);
    QLabel* clouds = addRow(grid, r++, f.Lnubes, f.PNublados, &f.LNubesMax, &f.LNubesMin);
    QLabel* skyTemperature = label(f.PNubladosIR, group, 11);
    // The sky temperature label goes into a fifth column of the clouds row, after the minimum.
    grid->addWidget(skyTemperature, r - 1, 4);
    QLabel* rain = addRow(grid, r++, f.Llluvia, f.PLluvia, &f.LLluviaMax, &f.LLluviaMin);
    QLabel* sky = addRow(grid, r++, f.Lmagnitud, f.PMagnitud, &f.LMagnitudVMax, &f.LMagnitudVMin);
    addRow(grid, r++, f.LRadSol, f.PRadSol, &f.LLuzDiaMax, &f.LLuzDiaMin);
    QLabel* supply = addRow(grid, r++, f.Lvfuente, f.PVFuente, &f.LVFuenteMax, &f.LVFuenteMin);

    // A click on a reading panel acknowledges the closing alarm.
    onClick(rain, [&live] { live.PLluviaClick(); });
    onClick(clouds, [&live] { live.PNubladosClick(); });
    // The clouds panel and the sky temperature label call the same handler.
    onClick(skyTemperature, [&live] { live.PNubladosClick(); });
    onClick(sky, [&live] { live.PMagnitudClick(); });
    onClick(wind, [&live] { live.PVelVientoClick(); });
    onClick(meanWind, [&live] { live.PVelVientoMediaClick(); });
    onClick(thermalWind, [&live] { live.PvelOmniClick(); });
    onClick(supply, [&live] { live.PVFuenteClick(); });
    return group;
}

// Large enough to read from across the room; the reasons wrap rather than widen the window.
QWidget* MainWindow::buildVerdict() {
    MainForm& f = app_.mainForm;
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(9, 6, 9, 0);
    // The verdict uses an 18-point font with word wrap, and its minimum height keeps the strip
    // from collapsing when the text is short.
    QLabel* verdict = panel(f.LVeredicto, box, 18);
    verdict->setWordWrap(true);
    verdict->setMinimumHeight(48);
    column->addWidget(verdict);
    auto* row = new QHBoxLayout;
    row->addWidget(label(f.LUltimoMensaje, box, 12, true));
    row->addStretch();
    row->addWidget(label(f.LOrdenPendiente, box, 12, true));
    column->addLayout(row);
    return box;
}

QWidget* MainWindow::buildOutputs() {
    MainForm& f = app_.mainForm;
    RoofControl& roof = app_.roof;
    auto* group = new QGroupBox(QStringLiteral("Control Salidas"), this);
    auto* grid = new QGridLayout(group);
    // The roof panel and the roof button share a 56-pixel minimum height, so they sit level in row
    // 0.
    QLabel* roofPanel = panel(f.PTecho, group, 20);
    roofPanel->setMinimumHeight(56);
    grid->addWidget(roofPanel, 0, 0);
    // The forced opening is offered only in the roof panel's context menu, not as a button.
    onContextMenu(roofPanel,
                  {{QStringLiteral("Abrir Forzando Limites"), [&roof] { roof.Ab1Click(); }}});
    auto* roofButton = new QPushButton(group);
    QFont big = roofButton->font();
    big.setPointSize(16);
    big.setBold(true);
    roofButton->setFont(big);
    roofButton->setMinimumHeight(56);
    bindButton(roofButton, f.BBAbrirObs, [&roof] { roof.BBAbrirObsClick(); });
    grid->addWidget(roofButton, 0, 1);
    QLabel* heater = panel(f.PCalentar, group, 14);
    // The heater panel spans both columns under the roof row, and its menu holds the heater relay
    // and timer commands.
    grid->addWidget(heater, 1, 0, 1, 2);
    onContextMenu(heater, {{QStringLiteral("ROCIO Auto"), [&roof] { roof.CalentadorAUTOClick(); }},
                           {QStringLiteral("Rele ON"), [&roof] { roof.CalentadorONClick(); }},
                           {QStringLiteral("Rele OFF"), [&roof] { roof.CalentadorOFFClick(); }},
                           {QStringLiteral("Timer Status"), [&roof] { roof.TimerStatusClick(); }},
                           {QStringLiteral("Timer ON"), [&roof] { roof.TimerONClick(); }},
                           {QStringLiteral("Timer OFF"), [&roof] { roof.TimerOFFClick(); }}});
    auto* relay = new QHBoxLayout;
    // The relay labels share one row that spans both columns beneath the heater panel.
    for (const Label* l : {&f.Lhon, &f.Lhoraoff, &f.LFuncionRele, &f.Lindice}) {
        relay->addWidget(label(*l, group, 12, true));
    }
    grid->addLayout(relay, 2, 0, 1, 2);
    return group;
}

QWidget* MainWindow::buildIndicators() {
    MainForm& f = app_.mainForm;
    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    auto* leds = new QHBoxLayout;
    // The four indicator labels sit side by side in row 0, across both grid columns.
    for (const Label* l : {&f.LRx, &f.LledCOM, &f.LledWD, &f.LPing}) {
        leds->addWidget(label(*l, group, 14, true));
    }
    grid->addLayout(leds, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Altura Sol:"), group), 1, 0);
    grid->addWidget(label(f.LAlturaSol, group, 14, true), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Rad. Sol acumulada Wh/m2:"), group), 2, 0);
    grid->addWidget(panel(f.PRadSolacumulada, group, 14), 2, 1);
    grid->addWidget(label(f.LRadSolacuPorcent, group, 14, true), 3, 1);
    // A focus request named "PIndicadores" goes to this group box.
    focusTarget(QStringLiteral("PIndicadores"), group);
    return group;
}

QWidget* MainWindow::buildButtons() {
    MainForm& f = app_.mainForm;
    MainActions& actions = app_.actions;
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    // The buttons are laid out left to right in this order, each bound to its form button and its
    // action.
    const std::pair<Button*, std::function<void()>> buttons[] = {
        {&f.BAjustes, [&actions] { actions.BAjustesClick(); }},
        {&f.BMensajes, [&actions] { actions.BMensajesClick(); }},
        {&f.BGraficas, [&actions] { actions.BGraficasClick(); }},
        {&f.BCartel, [&actions] { actions.BCartelClick(); }},
    };
    for (const auto& [button, click] : buttons) {
        auto* widget = new QPushButton(box);
        widget->setMinimumHeight(36);
        bindButton(widget, *button, click);
        row->addWidget(widget);
        // Of these buttons, only the messages button is registered as a focus target, under
        // "BMensajes".
        if (button == &f.BMensajes) {
            focusTarget(QStringLiteral("BMensajes"), widget);
        }
    }
    return box;
}

}  // namespace zaq
