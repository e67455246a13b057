#pragma once

#include <array>

#include "windows/FormView.h"

namespace zaq {

class ChartView;
struct AppContext;

// The graphs window (TFGraficas): the six charts of the last 24 hours stacked, and the button
// row below them.
class GraphsWindow final : public FormView {
  public:
    // A chart shorter than this loses its axis numbers.
    static constexpr int kReadableChartHeight = 130;

    explicit GraphsWindow(AppContext& app, QWidget* parent = nullptr);

    ChartView& chartView(int position) { return *charts_[static_cast<std::size_t>(position)]; }

  private:
    QWidget* buildButtons();

    AppContext& app_;
    std::array<ChartView*, 6> charts_{};
};

}  // namespace zaq
