#include "windows/SummaryWindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>

#include "core/SummaryActions.h"
#include "forms/SummaryForm.h"

namespace zaq {

// The design's rows and letter heights, each title right-aligned in its column and each value
// beside it in the next, so that no font's wider letters run a title into its value.
SummaryWindow::SummaryWindow(SummaryForm& form, SummaryActions& actions, QWidget* parent)
    : FormView(form.window, parent), actions_(actions) {
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(14);
    const std::pair<const Label*, const Label*> rows[] = {
        {&form.LTemperaturaG, &form.LTG}, {&form.LHumedadG, &form.LHG},
        {&form.LAnemometroG, &form.LAG},  {&form.LLluviaG, &form.LLG},
        {&form.Label1, &form.LBrilloG},
    };
    int row = 0;
    for (const auto& [title, value] : rows) {
        grid->addWidget(label(*title, 19, Qt::AlignRight), row, 0);
        grid->addWidget(label(*value, value == &form.LBrilloG ? 24 : 27, Qt::AlignLeft), row, 1);
        ++row;
    }
    grid->addWidget(label(form.LCieloG, 24, Qt::AlignHCenter), row, 0, 1, 2);
    grid->setRowStretch(row + 1, 1);
    resize(303, 347);
}

// Bold sans-serif at the design's letter height, filling its cell.
QLabel* SummaryWindow::label(const Label& label, int pixelSize, Qt::Alignment alignment) {
    auto* widget = new QLabel(this);
    widget->setAlignment(alignment | Qt::AlignVCenter);
    QFont font = widget->font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    widget->setFont(font);
    bindLabel(widget, label);
    return widget;
}

void SummaryWindow::closeEvent(QCloseEvent* event) {
    FormView::closeEvent(event);
    actions_.FormClose();
}

}  // namespace zaq
