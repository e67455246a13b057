/*
 * Keeps one hidden ChartView per chart position, built on the first request, and returns its
 * freshly refreshed picture on every call.
 */
#include "windows/ChartPicturesView.h"

#include "windows/ChartView.h"

namespace zaq {

ChartPicturesView::ChartPicturesView(QSize size) : size_(size) {}

ChartPicturesView::~ChartPicturesView() = default;

QImage ChartPicturesView::chartImage(const ChartModel& model, ChartModel::Position chart) {
    std::unique_ptr<ChartView>& view = views_[chart];
    if (!view) {
        view = std::make_unique<ChartView>(model, chart);
        // With this attribute, show() lays the view out without putting a window on screen.
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->resize(size_);
        view->show();
    }
    return view->picture();
}

}  // namespace zaq
