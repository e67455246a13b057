/*
 * Builds the graphs window: a row of buttons held below a scroll area, with one ChartView per
 * chart position stacked inside it at equal stretch. A single renderer refreshes every chart
 * whenever the form refreshes, so the charts follow the model on the same 100 ms tick as the
 * controls. The buttons and the radio group are bound to the graphs form and forward their clicks
 * to the graphs actions.
 */
#include "windows/GraphsWindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "windows/ChartView.h"

namespace zaq {

GraphsWindow::GraphsWindow(AppContext& app, QWidget* parent)
    : FormView(app.graphsForm.window, parent), app_(app) {
    // The buttons stay in view below the charts.
    QWidget* content = scrolledContent(nullptr, buildButtons());
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    // Each index of charts_ is cast to a ChartModel::Position, so the array's six slots are the
    // chart positions 0 to 5.
    for (int position = 0; position < static_cast<int>(charts_.size()); ++position) {
        auto* view =
            new ChartView(app.chartModel, static_cast<ChartModel::Position>(position), content);
        // The six share the height the screen gives, never less than a readable chart with its
        // axis numbers; on a small screen the rest scrolls.
        view->setMinimumSize(200, kReadableChartHeight);
        charts_[static_cast<std::size_t>(position)] = view;
        layout->addWidget(view, 1);
    }
    addRenderer([this] {
        for (ChartView* view : charts_) {
            view->refresh();
        }
    });
    // The window is sized last, once all charts are in the layout.
    openWithin({1366, 740});
}

QWidget* GraphsWindow::buildButtons() {
    GraphsForm& f = app_.graphsForm;
    GraphsActions& actions = app_.graphsActions;
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 0, 4, 0);
    // Returns the created widget, so a caller can also register it as a focus target.
    const auto addButton = [&](Button& button, std::function<void()> click) {
        auto* widget = new QPushButton(panel);
        bindButton(widget, button, std::move(click));
        row->addWidget(widget);
        return widget;
    };
    // The first button answers the focus name "PBotones", which lets the logic put the focus on
    // the button row.
    focusTarget(QStringLiteral("PBotones"),
                addButton(f.Button1, [&actions] { actions.Button1Click(); }));
    addButton(f.Button3, [&actions] { actions.Button3Click(); });

    // The group box caption and tooltip are read only once here, so unlike bound controls they do
    // not change at refresh.
    auto* range = new QGroupBox(f.RGCielo.text, panel);
    range->setToolTip(f.RGCielo.hint);
    auto* ranges = new QHBoxLayout(range);
    ranges->setContentsMargins(6, 0, 6, 0);
    std::vector<QRadioButton*> items;
    for (const QString& item : f.RGCielo.items) {
        auto* radio = new QRadioButton(item, range);
        items.push_back(radio);
        ranges->addWidget(radio);
    }
    // Only the chosen index goes to the actions; the radios are then redrawn from
    // RGCielo.itemIndex.
    bindRadioGroup(items, f.RGCielo, [&actions](int item) { actions.RGCieloClick(item); });
    row->addWidget(range);

    addButton(f.Bv1min, [&actions] { actions.Bv1minClick(); });
    addButton(f.BRSolarPrevista, [&actions] { actions.BRSolarPrevistaClick(); });
    row->addStretch(1);
    return panel;
}

}  // namespace zaq
